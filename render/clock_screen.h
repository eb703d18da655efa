// A screen of clocks: every clock one window shows (one a monitor full screen, or the one
// clock of the preview), each in buffers of its own, drawn for one time and shown at its
// place, black wherever no clock is. The saver window, the render tool and the benchmark
// all draw through it, so that they draw the same.
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/monitor_layout.h"

// What the last drawing of a screen changed: for each clock, the areas of its frame drawn
// again (in the frame's pixels); none where nothing changed.
struct ClockScreenChanges {
    int clockCount;
    ClockAreas frames[MaxMonitors];
};

struct ClockScreen {
    MonitorLayout layout;               // each clock's place in the target, and how many there are
    ClockBuffers clocks[MaxMonitors];   // each clock's buffers; not made where they could not be
    BOOL blackPending;                  // what no clock shows is still to be painted black
    ClockFrameRecord frames[MaxMonitors];   // what each clock's frame shows, for the next drawing
    ClockScreenChanges changes;         // what the last DrawClockScreenFrames changed
    // For each clock, 1 + the index of an earlier clock of the same size whose face holds the
    // same pixels (0: none, or not known): while both frames show the same, its seconds are
    // copied from that clock's frame instead of drawn again. Known from the clock's first
    // drawing after its face changed; forgotten when either face changes.
    int faceTwins[MaxMonitors];
    BOOL facesCompared[MaxMonitors];    // compared since the clock's face last changed
    // A fade from the faces a change replaced (FadeInNextFaces): clock i's old face, blended in
    // place a step nearer its new face at each StepClockScreenFade, its frames drawn from the
    // blend until the fade ends. NULL where the clock does not fade.
    HDC fadeDC[MaxMonitors];
    HBITMAP fadeBitmap[MaxMonitors];
    int fadeLevel;                      // the new faces' share the blends hold, of 255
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
// Clock `index`'s face alone, where it has a face buffer (faces drawn ahead have no frame).
void MarkClockFaceDirty(ClockScreen *screen, int index);

// Clock `index`'s face has been drawn (by the face job): its frames may be drawn now, whole
// at first.
void MarkClockFaceDrawn(ClockScreen *screen, int index);

// Forgets what every frame shows: the next drawing draws each frame whole (after a change of
// the time, back from sleep, with the display on again).
void ForgetClockFrames(ClockScreen *screen);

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
// frames then copy it, whole at first, dimmed afresh where the clock dims), and releases `next` with the faces
// it took. How many clocks got their new face.
int SwapInNextFaces(ClockScreen *screen, ClockScreen *next);
// The same, but each face put away is kept as its clock's fade (at level 0: its frames show the
// old face with the hands of the time they are drawn for) instead of released: the new face then
// fades in over it with StepClockScreenFade. A fade under way ends first. How many clocks fade.
int FadeInNextFaces(ClockScreen *screen, ClockScreen *next);

// Whether some clock fades from an old face to its new one.
BOOL ClockScreenFading(const ClockScreen *screen);
// Blends every fading clock's old face in place towards its new face until it holds `level` (of
// 255) of it (FadeStepAlpha), its frame then drawn whole from the blend; at 255 the fade ends
// (EndClockScreenFade), and the frames are drawn from the new faces alone. A level not above
// the one reached blends nothing.
void StepClockScreenFade(ClockScreen *screen, int level);
// Ends the fade: the old faces are released and the frames are drawn whole from the new faces
// at the next drawing. Nothing happens when no clock fades.
void EndClockScreenFade(ClockScreen *screen);

// Darkens every drawn face that is not dimmed yet (once a face: its frames then dim too, with
// inputs->dimmed set). A face is marked dimmed only when it was darkened. A fade ends first:
// the dimmed clocks show their new faces at once.
void DimClockScreen(ClockScreen *screen);

// Where a clock's picture is during the minute of `time`: its move a minute where its face has
// the margin for it, home otherwise.
POINT ClockOffsetAt(const ClockBuffers *clock, const SYSTEMTIME *time);

// Brings the frame of every clock whose face is drawn to the one `time` and that minute's
// offset (inputs->pictures is not used), each from what it showed (DrawClockFrameSince): at a
// new second of the same minute only the hands' areas are drawn again, at a new minute, a new
// face, a fade's step or anything else the whole frame. A fading clock's frame is drawn from
// its blend of the old and the new face. Returns what changed (screen->changes), for the
// window to invalidate and the benchmark to count.
const ClockScreenChanges *DrawClockScreenFrames(ClockScreen *screen, const ClockInputs *inputs,
                                                const SYSTEMTIME *time);

// All of it: the faces not drawn yet, their darkening when inputs->dimmed, then every frame.
const ClockScreenChanges *DrawClockScreen(ClockScreen *screen, const ClockInputs *inputs, const SYSTEMTIME *time);

// The region of the target that the last drawing changed: each clock's changed areas at its
// place, or its whole place where it is shown shrunk (the preview). NULL when nothing changed
// (or the region could not be made).
HRGN CreateClockScreenChangesRegion(const ClockScreen *screen);

// The pixels the last drawing restored in the frames, and those it gives the target to show.
long long ClockScreenRestoredPixels(const ClockScreen *screen);
long long ClockScreenPresentedPixels(const ClockScreen *screen);

// Copies the frame of each clock whose face is drawn to its place in `target`, whose drawing
// area is `area`; the first time after a build, also paints black what no such clock shows.
void PresentClockScreen(ClockScreen *screen, HDC target, const RECT *area);

// The same, held to what the last drawing changed (CreateClockScreenChangesRegion): what a
// window's paint copies after a tick.
void PresentClockScreenChanges(ClockScreen *screen, HDC target, const RECT *area);
