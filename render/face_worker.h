// The clocks' faces drawn on a thread of their own, so that a key, a click or a jump of the
// mouse is answered at once while a large picture is decoded and drawn: the window keeps its
// messages flowing and shows black (or the last frame) until a face is drawn.
//
// A job draws the faces of one screen of clocks: the look's pictures are decoded once for
// all of them, each face is drawn into its buffers and reported to the window with a posted
// message (wParam the job's number, lParam the clock's index; -1 when the job ends). The
// window owns the buffers as long as it keeps the job; a screen it gives up while its job
// still draws (a display change, the tear-down) is released by the job when it is done.
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "render/clock_screen.h"

struct FaceJob;

// Starts drawing the faces of `screen` that are still to be drawn (faceDirty), clock i's for
// looks[i] (one look a clock of the screen), reporting to `window` with `message`. `number`
// comes back as the messages' wParam. The screen's clocks may have face buffers only (faces
// drawn ahead of a change). NULL when there is nothing to draw or the thread could not be
// started (the faces are then drawn here and now, and nothing is posted). Jobs decode and
// draw one at a time, in turn.
FaceJob *StartFaceJob(HWND window, UINT message, WPARAM number, ClockScreen *screen, const ClockLook *looks);
// The same for faces drawn ahead of their showing: clock i's face is not drawn at all when its
// middle picture cannot be shown and skipFailed[i] is set (its clock is to take another picture,
// so that face would never be shown). skipFailed NULL: every face is drawn.
FaceJob *StartFaceJobSkippingFailed(HWND window, UINT message, WPARAM number, ClockScreen *screen,
                                    const ClockLook *looks, const BOOL *skipFailed);

// StartFaceJob, but the job's decoded pictures are kept when it is done, for the next job started
// so: that one decodes only a picture whose name or file changed since, or a middle picture
// for another box (a new colour or text is drawn without decoding anything). The pictures are
// kept until ReleaseKeptFacePictures, which waits for a job drawing.
FaceJob *StartFaceJobKeepingPictures(HWND window, UINT message, WPARAM number, ClockScreen *screen,
                                     const ClockLook *looks);
void ReleaseKeptFacePictures();

// Whether clock `clockIndex`'s middle picture could not be shown (its look names one, and it
// is gone, too large or undecodable): known once the job's last message came. Its face was
// drawn without it, unless the job was to skip it.
BOOL FaceJobPictureFailed(const FaceJob *job, int clockIndex);

// Gives up a job: its faces are no longer wanted. The job stops before its next face and
// releases the screen's buffers (which it took when it started) once it is done with them;
// `screen` is emptied here, ready to be built again. NULL is ignored.
void AbandonFaceJob(FaceJob *job, ClockScreen *screen);

// Whether the job has drawn clock `clockIndex`'s face (its message may be on its way): a
// message that says so is believed only then, as any program can post one.
BOOL FaceJobDrewFace(FaceJob *job, int clockIndex);

// Whether a job has finished with its faces (its end message may still be on its way, or lost).
BOOL FaceJobEnded(FaceJob *job);

// Forgets a job that has ended (its end message came, or FaceJobEnded): every face it drew is
// marked drawn in `screen`, whose buffers the window keeps. NULL is ignored.
void EndFaceJob(FaceJob *job, ClockScreen *screen);

// Waits up to timeoutMs for the thread of every job started to end (by its handle: a thread
// that has ended has left GDI+ and the program's code). FALSE when one still runs. Called on
// the thread that starts the jobs.
BOOL WaitForFaceJobs(DWORD timeoutMs);
