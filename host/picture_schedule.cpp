#include "host/picture_schedule.h"

#include "render/face_worker.h"
#include "host/saver_window.h"
#include "settings/picture_cycle.h"

enum {
    NextFaceLeadSeconds = 20         // the faces of a change are drawn this long before it
};

static struct {
    // What the faces follow, fixed for the run.
    Settings settings;            // the settings the picture's change and the date follow
    const ClockTypeface *typeface;
    BOOL fullScreen;              // Saver mode: the picture may change (the preview shows the chosen one)
    BOOL changes;                 // PictureChanges: the middle picture changes through the cycle
    BOOL followsTime;             // the faces change with the time at all (a change, or the date)
    BOOL stopped;                 // set by the tear-down: no face is drawn again
    PictureCycle cycle;           // the pictures the middle one changes through, those that failed marked
    BOOL failuresChanged;         // a picture failed since the user's failed pictures were saved
    // The current faces.
    FaceJob *faceJob;             // the job drawing the clocks' faces; NULL once it has ended
    WPARAM faceJobNumber;         // the current job's number: messages of earlier jobs are stale
    FaceKey faceKey;              // what the clocks' faces show (their change slot and date)
    BOOL faceKeyStale;            // a face failed to show its picture: faces for now are drawn again
    BOOL staleClocks[MaxMonitors];    // the clocks whose faces failed (the others keep theirs)
    int facePictures[MaxMonitors];    // the cycle's picture each clock's face shows (-1: the chosen one)
    // The next faces.
    ClockScreen nextFaces;        // the faces of the next change, drawn ahead (face buffers only; none
                                  // for a clock that keeps its face)
    FaceKey nextKey;              // what they show
    SYSTEMTIME nextTime;          // the time they are drawn for
    int nextPictures[MaxMonitors];
    FaceJob *nextJob;             // the job drawing them; NULL once it has ended
    WPARAM nextJobNumber;
    BOOL nextReady;               // every one of them is drawn: they go in at the change
    ClockLook scratchLook;        // a picture's look, checked before it is chosen
} schedule;

void StartPictureSchedule(const Settings *settings, const ClockTypeface *typeface, BOOL fullScreen,
                          const SYSTEMTIME *now)
{
    schedule.settings = *settings;
    schedule.typeface = typeface;
    schedule.fullScreen = fullScreen;
    schedule.changes = PictureChanges(settings, fullScreen);
    schedule.followsTime = schedule.changes || settings->showDate == DateShown;
    schedule.stopped = FALSE;
    ReleasePictureCycle(&schedule.cycle);
    if (schedule.changes) {
        ReadPictureCycle(settings, &schedule.cycle);
        // Those that failed in earlier runs (and were not replaced since) are not tried again.
        // Saved again once the first faces go up: records of files replaced or gone since are let go.
        LoadCycleFailures(&schedule.cycle);
        schedule.failuresChanged = TRUE;
        // From where the last run left off, or from the picture chosen since.
        static SlideshowPlace place;   // only ever used here, on the window's thread
        LoadSlideshowPlace(&place);
        StartPictureCycle(&schedule.cycle, &place, settings, now);
    }
}

// Picture `index` of the cycle could not be shown: no face tries it again this run.
static void MarkPictureFailed(int index)
{
    if (index >= 0 && index < schedule.cycle.count && schedule.cycle.failed[index] == PictureNotFailed) {
        schedule.cycle.failed[index] = PictureFailedNow;
        schedule.failuresChanged = TRUE;
    }
}

// Remembers for the user the pictures that failed, when some failed since the last time.
static void SaveFailures(void)
{
    if (!schedule.changes || !schedule.failuresChanged)
        return;
    SaveCycleFailures(&schedule.cycle);
    schedule.failuresChanged = FALSE;
}

// Whether picture `index` is shown by a clock of `clockCount` other than `clock`.
static BOOL ShownElsewhere(int index, const int *pictures, int clockCount, int clock)
{
    for (int j = 0; j < clockCount; ++j) {
        if (j != clock && pictures[j] == index)
            return TRUE;
    }
    return FALSE;
}

// The picture clock `clock` takes at `time` in place of one that failed, the others keeping
// theirs (`pictures`): the first from its place on in the order that no other clock shows (its
// own place's when every one is shown). A file whose first bytes show it is no picture is
// marked failed on the way.
static int ReplacementPicture(const SYSTEMTIME *time, int clock, const int *pictures, int clockCount)
{
    int first = -1;
    for (int offset = 0, tries = 0; tries <= schedule.cycle.count + clockCount; ++tries) {
        int index = CyclePictureAt(&schedule.cycle, time, schedule.settings.changeEvery, clock + offset);
        if (index < 0)
            return -1;
        if (ShownElsewhere(index, pictures, clockCount, clock)) {
            if (first < 0)
                first = index;
            ++offset;
            continue;
        }
        ClockLook *look = &schedule.scratchLook;
        ClockLookShowing(&schedule.settings, schedule.typeface, &schedule.cycle, index, time, look);
        if (ClockPictureMayDecode(look))
            return index;
        // Failed: the same place now holds the next picture.
        MarkPictureFailed(index);
    }
    return first;
}

// The looks of every clock of `screen` at `time` (each clock's picture of the change slot), and
// the cycle's picture each shows. With `only`, the clocks it marks alone take a picture, in
// place of one that failed; the others keep theirs (`pictures` holds them already).
static void LooksAt(const ClockScreen *screen, const SYSTEMTIME *time, ClockLook *looks, int *pictures,
                    const BOOL *only)
{
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        if (only != NULL && !only[i]) {
            ClockLookShowing(&schedule.settings, schedule.typeface, &schedule.cycle, pictures[i], time, &looks[i]);
            continue;
        }
        if (only != NULL && schedule.changes) {
            pictures[i] = ReplacementPicture(time, i, pictures, screen->layout.clockCount);
            ClockLookShowing(&schedule.settings, schedule.typeface, &schedule.cycle, pictures[i], time, &looks[i]);
            continue;
        }
        // A file whose first bytes show it is no picture is marked failed before any face is
        // drawn for it, and the next one taken: failed pictures cost no drawing.
        for (int tries = 0; tries <= schedule.cycle.count; ++tries) {
            pictures[i] = schedule.changes ? CyclePictureAt(&schedule.cycle, time, schedule.settings.changeEvery, i)
                                           : -1;
            ClockLookShowing(&schedule.settings, schedule.typeface, &schedule.cycle, pictures[i], time, &looks[i]);
            if (pictures[i] < 0 || ClockPictureMayDecode(&looks[i]))
                break;
            MarkPictureFailed(pictures[i]);
        }
    }
}

// Remembers for the user where the pictures stand once every clock of `clockCount` shows its
// picture of `time`: the next run goes on from there.
static void SaveCyclePlace(const SYSTEMTIME *time, int clockCount)
{
    if (!schedule.changes || schedule.cycle.count == 0)
        return;
    static SlideshowPlace place;   // only ever used here, on the window's thread
    CyclePlaceAt(&schedule.cycle, time, schedule.settings.changeEvery, clockCount, schedule.settings.fileDial,
                 &place);
    SaveSlideshowPlace(&place);
    SaveFailures();
}

// Marks the cycle's pictures a job's faces could not show, and their clocks in `clocks`: no
// face tries them again this run. Whether there was one.
static BOOL MarkFailedPictures(const FaceJob *job, int clockCount, const int *pictures, BOOL *clocks)
{
    for (int i = 0; i < MaxMonitors; ++i)
        clocks[i] = FALSE;
    if (!schedule.changes)
        return FALSE;
    BOOL any = FALSE;
    for (int i = 0; i < clockCount && i < MaxMonitors; ++i) {
        int index = pictures[i];
        if (FaceJobPictureFailed(job, i) && index >= 0 && index < schedule.cycle.count) {
            MarkPictureFailed(index);
            clocks[i] = TRUE;
            any = TRUE;
        }
    }
    return any;
}

static void ReleaseNextFaces(void)
{
    if (schedule.nextJob != NULL)
        AbandonFaceJob(schedule.nextJob, &schedule.nextFaces);
    schedule.nextJob = NULL;
    schedule.nextReady = FALSE;
    ReleaseClockScreen(&schedule.nextFaces);
}

void GiveUpFaces(ClockScreen *screen)
{
    ReleaseNextFaces();
    // Before a job that still draws takes the clocks' buffers: the old faces are the window's.
    EndClockScreenFade(screen);
    if (schedule.faceJob != NULL)
        AbandonFaceJob(schedule.faceJob, screen);
    schedule.faceJob = NULL;
}

void StopPictureSchedule(ClockScreen *screen)
{
    schedule.stopped = TRUE;
    GiveUpFaces(screen);
    SaveFailures();
    ReleasePictureCycle(&schedule.cycle);
}

void DrawFacesOf(HWND window, ClockScreen *screen, const SYSTEMTIME *now)
{
    schedule.faceKey = FaceKeyAt(&schedule.settings, schedule.fullScreen, now);
    schedule.faceKeyStale = FALSE;
    static ClockLook looks[MaxMonitors];   // only ever used here, on the window's thread
    LooksAt(screen, now, looks, schedule.facePictures, NULL);
    SaveCyclePlace(now, screen->layout.clockCount);
    // The faces are drawn away from this thread; each shows once it is drawn.
    schedule.faceJob = StartFaceJob(window, FaceDrawnMessage, ++schedule.faceJobNumber, screen, looks);
}

// The current job has ended: each face it drew shows, also one whose message was lost.
static void EndCurrentFaceJob(ClockScreen *screen)
{
    // A picture that could not be shown is skipped: the next tick draws the faces of those
    // clocks again, with the next pictures.
    if (MarkFailedPictures(schedule.faceJob, screen->layout.clockCount, schedule.facePictures,
                           schedule.staleClocks))
        schedule.faceKeyStale = TRUE;
    EndFaceJob(schedule.faceJob, screen);
    schedule.faceJob = NULL;
}

BOOL ScheduleFaceDrawn(ClockScreen *screen, WPARAM number, LPARAM index)
{
    // Only what the job has done: any program can post these messages, with any numbers.
    if (number != schedule.faceJobNumber || schedule.faceJob == NULL)
        return FALSE;
    if (index < 0) {
        if (!FaceJobEnded(schedule.faceJob))
            return FALSE;
        EndCurrentFaceJob(screen);
        return TRUE;
    }
    if (index >= MaxMonitors || !FaceJobDrewFace(schedule.faceJob, (int)index))
        return FALSE;
    MarkClockFaceDrawn(screen, (int)index);
    return TRUE;
}

// Starts the job drawing the next faces still to be drawn (with `only`, the clocks it marks
// take a picture in place of one that failed).
static void StartNextFaceJob(HWND window, const SYSTEMTIME *time, const BOOL *only)
{
    static ClockLook looks[MaxMonitors];   // only ever used here, on the window's thread
    LooksAt(&schedule.nextFaces, time, looks, schedule.nextPictures, only);
    // A face whose picture of the cycle fails is not drawn: its clock takes the next picture.
    static BOOL skipFailed[MaxMonitors];   // only ever used here, on the window's thread
    for (int i = 0; i < MaxMonitors; ++i)
        skipFailed[i] = schedule.changes && i < schedule.nextFaces.layout.clockCount && schedule.nextPictures[i] >= 0;
    schedule.nextJob = StartFaceJobSkippingFailed(window, NextFaceDrawnMessage, ++schedule.nextJobNumber,
                                                  &schedule.nextFaces, looks, skipFailed);
    // Without a thread they were drawn here and now.
    schedule.nextReady = schedule.nextJob == NULL;
}

// Starts drawing, away from this thread, the faces every clock shows at `time` (whose key is
// `key`) into face buffers of their own; the clocks go on showing their faces meanwhile. With
// `only`, just the clocks it marks get new faces, with the next pictures in place of those that
// failed; the others keep their faces and pictures.
static void StartNextFaces(HWND window, const ClockScreen *screen, const SYSTEMTIME *time, const FaceKey *key,
                           const BOOL *only)
{
    ReleaseNextFaces();
    HDC windowDC = GetDC(window);
    BuildNextFaces(windowDC, screen, &schedule.nextFaces);
    ReleaseDC(window, windowDC);
    if (only != NULL) {
        for (int i = 0; i < schedule.nextFaces.layout.clockCount; ++i) {
            schedule.nextPictures[i] = schedule.facePictures[i];
            if (!only[i])
                ReleaseClockBuffers(&schedule.nextFaces.clocks[i]);
        }
    }
    schedule.nextKey = *key;
    schedule.nextTime = *time;
    StartNextFaceJob(window, time, only);
}

// The faces of the change (those for `time`) go in: the clocks show them from this paint on,
// with `fade` fading in over the faces they replace.
static void SwapInFaces(ClockScreen *screen, const SYSTEMTIME *time, BOOL fade)
{
    SaveCyclePlace(time, schedule.nextFaces.layout.clockCount);
    if (fade)
        FadeInNextFaces(screen, &schedule.nextFaces);
    else
        SwapInNextFaces(screen, &schedule.nextFaces);
    for (int i = 0; i < MaxMonitors; ++i)
        schedule.facePictures[i] = schedule.nextPictures[i];
    schedule.faceKey = schedule.nextKey;
    schedule.faceKeyStale = FALSE;
    schedule.nextReady = FALSE;
}

// `time` plus `seconds`, as the local clock counts.
static SYSTEMTIME TimeAfter(const SYSTEMTIME *time, int seconds)
{
    FILETIME file;
    ZeroMemory(&file, sizeof(file));
    SystemTimeToFileTime(time, &file);
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    ticks.QuadPart += (ULONGLONG)seconds * 10000000ull;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME later = *time;
    FileTimeToSystemTime(&file, &later);
    return later;
}

// Whether the next faces are for `key`, drawn or being drawn.
static BOOL NextFacesFor(const FaceKey *key)
{
    return SameFaceKey(key, &schedule.nextKey) && (schedule.nextReady || schedule.nextJob != NULL);
}

void FollowFaces(HWND window, ClockScreen *screen, const SYSTEMTIME *now, BOOL fade)
{
    if (schedule.faceJob != NULL || schedule.stopped || !schedule.followsTime)
        return;
    FaceKey key = FaceKeyAt(&schedule.settings, schedule.fullScreen, now);
    if (!SameFaceKey(&key, &schedule.faceKey) || schedule.faceKeyStale) {
        if (NextFacesFor(&key)) {
            if (schedule.nextReady)
                SwapInFaces(screen, now, fade);
            return;
        }
        // A face that failed at the faces' own key: that clock's alone is drawn again.
        BOOL sameKey = SameFaceKey(&key, &schedule.faceKey);
        StartNextFaces(window, screen, now, &key, sameKey ? schedule.staleClocks : NULL);
        if (schedule.nextReady)
            SwapInFaces(screen, now, fade);
        return;
    }
    int seconds = SecondsToNextFace(&schedule.settings, schedule.fullScreen, now);
    if (seconds < 0 || seconds > NextFaceLeadSeconds)
        return;
    SYSTEMTIME then = TimeAfter(now, seconds);
    FaceKey nextKey = FaceKeyAt(&schedule.settings, schedule.fullScreen, &then);
    if (NextFacesFor(&nextKey))
        return;
    StartNextFaces(window, screen, &then, &nextKey, NULL);
}

BOOL FollowFacesAtTick(HWND window, ClockScreen *screen, const SYSTEMTIME *now, BOOL fade)
{
    BOOL ended = FaceJobEnded(schedule.faceJob);
    if (ended)
        EndCurrentFaceJob(screen);
    FollowFaces(window, screen, now, fade);
    return ended;
}

BOOL ScheduleNextFaceDrawn(HWND window, ClockScreen *screen, WPARAM number, LPARAM index, const SYSTEMTIME *now,
                           BOOL fade)
{
    if (number != schedule.nextJobNumber || schedule.nextJob == NULL)
        return FALSE;
    if (index >= 0) {
        if (index < MaxMonitors && FaceJobDrewFace(schedule.nextJob, (int)index))
            MarkClockFaceDrawn(&schedule.nextFaces, (int)index);
        return FALSE;
    }
    if (!FaceJobEnded(schedule.nextJob))
        return FALSE;
    // All of them are ready, unless a picture failed: those clocks' faces alone are drawn again,
    // with the next pictures, the others kept as drawn.
    static BOOL failedClocks[MaxMonitors];   // only ever used here, on the window's thread
    BOOL failed = MarkFailedPictures(schedule.nextJob, schedule.nextFaces.layout.clockCount, schedule.nextPictures,
                                     failedClocks);
    EndFaceJob(schedule.nextJob, &schedule.nextFaces);
    schedule.nextJob = NULL;
    schedule.nextReady = !failed;
    if (failed) {
        for (int i = 0; i < schedule.nextFaces.layout.clockCount; ++i) {
            if (failedClocks[i])
                MarkClockFaceDirty(&schedule.nextFaces, i);
        }
        StartNextFaceJob(window, &schedule.nextTime, failedClocks);
        if (!schedule.nextReady)
            return TRUE;
    }
    // Late for its change (or the change came unforeseen): in at once.
    FollowFaces(window, screen, now, fade);
    return TRUE;
}

BOOL FacesFollowTime(void)
{
    return schedule.followsTime && !schedule.stopped;
}

BOOL CurrentFacesJobDone(void)
{
    return schedule.faceJob == NULL;
}

int FacesDrawnAhead(void)
{
    int count = 0;
    for (int i = 0; i < schedule.nextFaces.layout.clockCount; ++i)
        count += schedule.nextFaces.clocks[i].faceDC != NULL ? 1 : 0;
    return count;
}
