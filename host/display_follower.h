// Following the displays full screen: what the monitors are, and whether they changed since
// the clocks were made for them. A change of monitors comes as two or three WM_DISPLAYCHANGE
// messages, and the tick looks too (the system sends WM_DISPLAYCHANGE with a time limit, and
// a saver busy past it never gets the message): the clocks are made again once, not for each.
#pragma once
#include <windows.h>

#include "render/monitor_layout.h"

// The system's displays (the virtual-screen metrics and each monitor's rcMonitor); with no
// monitor enumerated, the virtual screen as the one monitor.
void ReadSaverDisplays(DisplayLayout *display);

// The clocks were made for `display`: the displays compared from now on.
void FollowDisplaysOf(const DisplayLayout *display);

// Reads the displays whole: TRUE, with the reading, when they differ from those followed.
BOOL ReadChangedDisplays(DisplayLayout *display);

// The tick's look: the monitors' rectangles at every tick (one enumeration: under Wine every
// call about the displays costs its server a few round trips), and TRUE when they changed or
// once a minute, for the whole reading (a colour depth that changed alone shows in nothing else).
BOOL TickWantsDisplaysRead(void);
