// A screen of clocks: every clock one window shows (one a monitor full screen, or the one
// clock of the preview), each in buffers of its own, drawn for one time and shown at its
// place, black wherever no clock is. The saver window, the render tool and the benchmark
// all draw through it, so that they draw the same.
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/monitor_layout.h"

struct ClockScreen {
    MonitorLayout layout;               // each clock's place in the target, and how many there are
    ClockBuffers clocks[MaxMonitors];   // each clock's buffers; not made where they could not be
    BOOL blackPending;                  // what no clock shows is still to be painted black
};

// Full screen: a clock for each monitor of `display` (or for the main one only), in buffers of
// the monitor's size compatible with `pattern`, placed as the monitor lies in the virtual
// screen. shift: the pictures move a little each minute (their faces get the margin they move
// within). FALSE when the buffers of some clock could not be made: that monitor stays black
// while the others draw.
BOOL BuildMonitorClocks(HDC pattern, const DisplayLayout *display, BOOL mainOnly, BOOL shift, ClockScreen *screen);

// The preview: one clock in buffers enlarged from the client size (ChooseBufferSize), shown
// shrunk into the whole client area; it never moves. FALSE when its buffers could not be made.
BOOL BuildPreviewClock(HDC pattern, int clientWidth, int clientHeight, ClockScreen *screen);

// Releases every clock's buffers; safe to call again.
void ReleaseClockScreen(ClockScreen *screen);

// Marks every face as not drawn yet: the next drawing draws them all again.
void MarkClockFacesDirty(ClockScreen *screen);

// Whether clock `index` has buffers and its face drawn: its frames can be drawn and shown.
BOOL ClockFaceDrawn(const ClockScreen *screen, int index);

// Whether clock `index` has a face buffer whose face is still to be drawn (faceDirty), and
// whether any clock of the screen has.
BOOL ClockFaceToDraw(const ClockScreen *screen, int index);
BOOL ClockScreenHasFacesToDraw(const ClockScreen *screen);

// Draws the faces not drawn yet, with the look's pictures decoded once for all of them. Each
// face is marked drawn before it is drawn, so that a drawing that fails is not repeated.
void DrawClockScreenFaces(ClockScreen *screen, const ClockLook *look);
// The same with a look of its own for each clock (looks[i] for clock i): the wallpaper decoded
// once, a middle picture once for the clocks that show it one after the other.
void DrawClockScreenFacesEach(ClockScreen *screen, const ClockLook *looks);

// Faces drawn ahead of a change: `next` gets the layout of `screen` and, for each clock of it
// that has buffers, a face buffer of the same size and margin (no frame), still to be drawn.
// FALSE when one could not be made (`next` then holds those that could).
BOOL BuildNextFaces(HDC pattern, const ClockScreen *screen, ClockScreen *next);

// Puts each face of `next` that is drawn in place of its clock's face in `screen` (whose
// frames then copy it, dimmed afresh where the clock dims), and releases `next` with the faces
// it took. How many clocks got their new face.
int SwapInNextFaces(ClockScreen *screen, ClockScreen *next);

// Darkens every drawn face that is not dimmed yet (once a face: its frames then dim too, with
// inputs->dimmed set).
void DimClockScreen(ClockScreen *screen);

// Where a clock's picture is during the minute of `time`: its move a minute where its face has
// the margin for it, home otherwise.
POINT ClockOffsetAt(const ClockBuffers *clock, const SYSTEMTIME *time);

// Draws the frame of every clock whose face is drawn, all for the one `time` and at that
// minute's offset (inputs->pictures is not used).
void DrawClockScreenFrames(ClockScreen *screen, const ClockInputs *inputs, const SYSTEMTIME *time);

// All of it: the faces not drawn yet, their darkening when inputs->dimmed, then every frame.
void DrawClockScreen(ClockScreen *screen, const ClockInputs *inputs, const SYSTEMTIME *time);

// Copies the frame of each clock whose face is drawn to its place in `target`, whose drawing
// area is `area`; the first time after a build, also paints black what no such clock shows.
void PresentClockScreen(ClockScreen *screen, HDC target, const RECT *area);
