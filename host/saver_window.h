// The window that shows the clock, full screen or in the preview.
#pragma once
#include <windows.h>

#include "render/clock_buffers.h"
#include "render/monitor_layout.h"

enum {
    // From the face job to the window: wParam the job's number, lParam a clock, or -1 at its end.
    FaceDrawnMessage = WM_APP + 1,
    // The same from the job drawing the faces of the next change ahead of it.
    NextFaceDrawnMessage = WM_APP + 2
};

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the saver window's class (host.windowClassName); 0 on failure.
ATOM RegisterSaverClass(HINSTANCE instance);

// Creates the saver window for host.runMode (Saver: topmost over the whole virtual screen;
// Preview: a child filling host.parentWindow's client area), shows it and paints it once.
// NULL when it could not be created.
HWND CreateSaverWindow(HINSTANCE instance, int showCommand);

// The movement rule: true when the cursor moved more than 10 pixels on either axis
// from the reference (exactly 10 on both axes is no jump).
BOOL IsCursorJump(POINT reference, POINT position);

// Whether `size` bytes at `address` are committed, readable memory of this process, all in
// one region (VirtualQuery): what a pointer another program sent may be read for.
BOOL CommittedReadableMemory(const void *address, SIZE_T size);
// Whether a power setting's record, its header and its DataLength bytes of data, may be read.
BOOL PowerSettingReadable(const POWERBROADCAST_SETTING *setting);

// The displays the window reads: the system's (the virtual-screen metrics and each monitor's
// rcMonitor), unless a test put another reader in place (NULL puts the system's back).
typedef void (*DisplayReader)(DisplayLayout *display);
void SetDisplayReader(DisplayReader reader);

// The local time each paint draws, read once a paint: GetLocalTime, unless a test put
// another reader in place (NULL puts GetLocalTime back).
typedef void (*TimeReader)(SYSTEMTIME *time);
void SetTimeReader(TimeReader reader);

// Whether the platform's password check runs (close requests are ignored meanwhile). The
// password hooks set it around the check; tests set it to stand in for a check under way.
void SetPasswordCheckActive(BOOL active);

// The saver window's clock `index` and its place, or NULL past the last clock (and after
// the clocks were released).
const ClockBuffers *SaverClock(int index, ClockPlace *place);

// The run's start as GetTickCount gives it (set at the window's creation): the clocks dim
// once the settings' dimAfter minutes have passed since. Tests move it back.
void SetSaverRunStart(DWORD tickCount);

// Whether the window is registered for the display's power state (full screen, until the
// tear-down).
BOOL SaverWatchesTheDisplay(void);

// Whether every clock that has buffers has its face drawn (the faces are drawn on a thread
// of their own and shown once they are).
BOOL SaverFacesDrawn(void);

// How many faces are held drawn (or being drawn) ahead of the next change: one a clock while
// a change comes, none otherwise.
int SaverFacesAhead(void);
