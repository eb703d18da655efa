// The options dialog's live preview: the clock as the dialog's current choices draw it, at
// the shape of the main monitor, drawn through the same screen of clocks as the saver's
// preview (render/clock_screen). Its face is drawn on a thread of its own (render/face_worker),
// so that the dialog answers while a picture is decoded; the hands are drawn here each second.
// A change of the choices is taken up a moment later, so that typing draws one face, not one a
// key. The dialog procedure hands its messages for the preview here. One dialog at a time: a
// second dialog's preview takes over from the first, whose closing leaves it alone.
#pragma once
#include <windows.h>

#include "settings/settings.h"

enum {
    ClockPreviewChangeTimer = 20,               // the dialog's timer: the choices changed a moment ago
    ClockPreviewTickTimer = 21,                 // the dialog's timer: the hands' next second
    ClockPreviewFaceMessage = WM_APP + 40       // posted by the face's thread (wParam its job's number)
};

// Where the clock is drawn in a box of boxWidth x boxHeight: as large as fits with the
// monitor's proportions, in the box's middle.
RECT FitPreviewToMonitor(int boxWidth, int boxHeight, int monitorWidth, int monitorHeight);

// Opens the preview in the owner-drawn control `previewId` of `dialog`; the clock's text is
// drawn in Tickabee's own typeface, from the resources of `typefaceModule`.
void OpenClockPreview(HWND dialog, int previewId, HMODULE typefaceModule);
// Stops the preview; a face still being drawn is waited for.
void CloseClockPreview(HWND dialog);

// The choices may have changed: the preview takes them up after a moment, when the change
// timer's message comes: ClockPreviewChangeDue is TRUE for it, and the dialog then calls
// ShowChoicesInPreview with the choices of its controls.
void ClockPreviewChoicesChanged(HWND dialog);
BOOL ClockPreviewChangeDue(HWND dialog, WPARAM timerId);
// Draws the clock for `settings` (the dialog's record with the controls' choices) when its
// look differs from the one shown, or always when `force` (its size changed).
void ShowChoicesInPreview(HWND dialog, const Settings *settings, BOOL force);

// The control's WM_DRAWITEM (FALSE for another control's), the tick timer (FALSE for another timer) and the face thread's message.
BOOL DrawClockPreview(const DRAWITEMSTRUCT *item);
BOOL ClockPreviewOnTimer(HWND dialog, WPARAM timerId);
BOOL ClockPreviewOnFace(HWND dialog, WPARAM number, LPARAM clockIndex);

// Where the clock shows in the preview control (its client coordinates); FALSE when closed.
BOOL ClockPreviewPlace(RECT *place);
// Whether a change waits to be taken up or a face to be drawn.
BOOL ClockPreviewDrawing();
// For tests: the time the preview shows (NULL: the time now, as the dialog does).
void SetClockPreviewTime(const SYSTEMTIME *time);
