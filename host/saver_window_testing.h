// What the tests of the saver window reach into and put in place: stand-ins for the system's
// displays and the local time, the password check's flag, the clocks' buffers and the run's
// start. Only tests include this header.
#pragma once
#include <windows.h>

#include "render/clock_buffers.h"
#include "render/monitor_layout.h"

// The displays the window reads: the system's (the virtual-screen metrics and each monitor's
// rcMonitor), unless a test put another reader in place (NULL puts the system's back).
typedef void (*DisplayReader)(DisplayLayout *display);
void SetDisplayReader(DisplayReader reader);

// The local time each tick and paint draws, read once a tick and once a paint: GetLocalTime,
// unless a test put another reader in place (NULL puts GetLocalTime back).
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

// Whether a change's new faces fade in over the old ones, and how many of the fade's paints
// have been drawn (0 when none runs).
BOOL SaverFading(void);
int SaverFadeStep(void);
