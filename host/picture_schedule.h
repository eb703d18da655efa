// The picture-change schedule: which faces the clocks show (their change slot's middle
// pictures and, with the date, their day, together a FaceKey), the faces of the next change
// drawn ahead of it on a thread of their own, and the pictures that failed to show. Its state
// is the current faces' and the next faces'; the window gives it the clocks (a ClockScreen it
// owns) and the time, and redraws what it reports.
//
// The current faces:
//   drawing    - the face job draws the faces of faceKey (faceJob set)
//   shown      - the faces show faceKey
//   fading     - shown, the new faces fading in over those they replaced (the screen holds the
//                old ones, ClockScreenFading); the window steps the fade
//   stale      - shown, but a face failed to show its picture: the faces of those clocks alone
//                are drawn again, with the next pictures no other clock shows (faceKeyStale)
// The next faces (nextFaces, for nextKey):
//   none       - no faces ahead
//   ahead      - their job draws them (nextJob set)
//   ready      - drawn, waiting for their change (nextReady)
//
//   state            event                                         goes to
//   any              clocks made (creation, a display change)      drawing; next none; no fade
//   drawing          its job ends (its message, or the tick sees)   shown, or stale if a picture failed
//   shown, stale     a tick at another key (or stale), next ready   fading (with fade; else shown): the
//                                                                  next faces go in; next none
//     "              the same, next ahead for that key              as it was, until they are ready
//     "              the same, no next faces for it                 next ahead for now (when stale at the
//                                                                  same key, only the failed clocks'
//                                                                  faces); in at once if drawn here
//   shown            a tick within 20 s of the next key's change    next ahead for that key
//   next ahead       its job ends, every picture shown              next ready (in at once if late, fading
//                                                                  with fade)
//   next ahead       its job ends, a picture failed                 next ahead: a job for those clocks
//                                                                  alone, with the next pictures
//   fading           the window's fade steps, the last one          shown (the old faces released)
//   fading           the next tick, a redraw at once, the dimming,  shown: the fade ends on the new faces
//                    the display off, another change
//   any              the tear-down                                  stopped: nothing is drawn again
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "render/clock_screen.h"
#include "settings/settings.h"

// At the window's creation: what the faces follow (the settings, the typeface, full screen or
// the preview), fixed for the run, and the pictures the middle one changes through, started at
// `now` from where the user's last run left off (or from the picture chosen since).
void StartPictureSchedule(const Settings *settings, const ClockTypeface *typeface, BOOL fullScreen,
                          const SYSTEMTIME *now);
// At the tear-down: every job given up and the pictures' list released.
void StopPictureSchedule(ClockScreen *screen);

// The clocks were made afresh: their faces for `now` are drawn away from the window's thread,
// each shown once it is (FaceDrawnMessage to `window`).
void DrawFacesOf(HWND window, ClockScreen *screen, const SYSTEMTIME *now);
// Before the clocks are released or made again: the jobs drawing into them are given up, and
// the faces drawn ahead and a fade's old faces released. `screen` is emptied, ready to be built again.
void GiveUpFaces(ClockScreen *screen);

// Once a tick: a job whose end message was lost is ended, then the faces follow the time
// (FollowFaces). Whether the clocks show a new face.
BOOL FollowFacesAtTick(HWND window, ClockScreen *screen, const SYSTEMTIME *now, BOOL fade);
// At a change whose faces are drawn, they go in (with `fade` fading in over the faces they
// replace, FadeInNextFaces); a change that came unforeseen (a time change, a resume, a picture
// that failed) has its faces drawn now, the old ones shown meanwhile; and some seconds ahead of
// the next change its faces are drawn.
void FollowFaces(HWND window, ClockScreen *screen, const SYSTEMTIME *now, BOOL fade);

// Whether the faces change with the time at all (the picture changes, or the date shows).
BOOL FacesFollowTime(void);

// FaceDrawnMessage and NextFaceDrawnMessage: whether the clocks are to be drawn again. Any
// program can post these messages with any numbers: only what the job has done is acted on.
BOOL ScheduleFaceDrawn(ClockScreen *screen, WPARAM number, LPARAM index);
// `now` and `fade` are read for the job's end (index -1) only, when the faces may go in.
BOOL ScheduleNextFaceDrawn(HWND window, ClockScreen *screen, WPARAM number, LPARAM index, const SYSTEMTIME *now,
                           BOOL fade);

// Whether no job draws the current faces; how many faces are held drawn (or being drawn) ahead.
BOOL CurrentFacesJobDone(void);
int FacesDrawnAhead(void);
