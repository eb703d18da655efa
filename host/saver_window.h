// The window that shows the clock, full screen or in the preview. Its procedure hands each
// message on: the saver's protocol (input, activation, power, close) to saver_protocol, the
// displays' changes to display_follower, the faces of the picture's changes to
// picture_schedule; the tick and the paint of the clocks are its own.
#pragma once
#include <windows.h>

enum {
    // From the face job to the window: wParam the job's number, lParam a clock, or -1 at its end.
    FaceDrawnMessage = WM_APP + 1,
    // The same from the job drawing the faces of the next change ahead of it.
    NextFaceDrawnMessage = WM_APP + 2
};

enum {
    // A new face fades in over the old one in FadeSteps paints (render/clock_math.h): the first
    // with the tick's paint of the change, the others FadeStepMs apart on this timer's WM_TIMER
    // (while no fade runs, this id ticks as any other). The next tick ends a fade still running.
    FadeTimerId = 2
};

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the saver window's class (host.windowClassName); 0 on failure.
ATOM RegisterSaverClass(HINSTANCE instance);

// Creates the saver window for host.runMode (Saver: topmost over the whole virtual screen;
// Preview: a child filling host.parentWindow's client area), shows it and paints it once.
// NULL when it could not be created, or when its tick could not be started (the window is
// then destroyed again).
HWND CreateSaverWindow(HINSTANCE instance, int showCommand);
