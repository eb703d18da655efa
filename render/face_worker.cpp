#include "render/face_worker.h"

#include <strsafe.h>
#include <wchar.h>

#include "render/face_worker_testing.h"
#include "render/picture_path.h"

// What a job is doing, changed only with interlocked operations: the window abandons a
// running job, or the job finishes; whichever comes second knows who releases the buffers.
enum FaceJobState {
    FaceJobRunning,
    FaceJobAbandoned,   // the window gave the buffers up: the job releases them when done
    FaceJobFinished     // the job is done with the buffers: the window keeps them
};

struct FaceJob {
    LONG references;                 // the window's and the thread's: the last one frees the job
    LONG state;                      // a FaceJobState
    HWND window;
    UINT message;
    WPARAM number;
    int clockCount;
    ClockLook looks[MaxMonitors];       // what each clock shows
    ClockBuffers clocks[MaxMonitors];   // the screen's buffers (the same handles)
    BOOL toDraw[MaxMonitors];
    BOOL skipFailed[MaxMonitors];       // no face drawn where the picture fails
    BOOL pictureFailed[MaxMonitors];    // written by the job before its last message
    volatile LONG drawn[MaxMonitors];   // set by the job once a face is drawn, before its message
    BOOL keepPictures;                  // its pictures are kept for the next job that keeps them
};

enum {
    MaxJobThreads = MAXIMUM_WAIT_OBJECTS   // job threads that may not have ended yet
};

// The threads of every job started (on the window's thread only), until they have ended: the
// exit waits for them by handle, so that GDI+ is never shut down under a thread still leaving.
static HANDLE jobThreads[MaxJobThreads];
static int jobThreadCount;
// One job decodes and draws at a time: a job given up for a newer one (display changes in a
// row) never decodes its large pictures beside the newer job's.
static SRWLOCK faceDrawing = SRWLOCK_INIT;
static FaceJobHook volatile faceJobHook;
static FaceJobHook volatile faceDrawnHook;
static LONG picturesDecoded;   // for the tests: how many pictures the jobs decoded

// Which file a look's picture was decoded from, and how that file was when it was: a picture
// kept is used again only while its file is still the same.
struct PictureSource {
    WCHAR path[PicturePathChars];
    FILETIME written;
    DWORD sizeHigh;
    DWORD sizeLow;
    BOOL known;    // the file was there; a picture without one is never used again
};

// The pictures the last job that keeps them decoded (the options dialog's preview: a new
// colour or text draws a face again with the same pictures), with the files they came from.
// Only a job holding faceDrawing touches them.
static struct {
    ClockPictures wallpaper;   // its wallpaper and what it was decoded for (no middle picture)
    PictureSource wallpaperSource;
    ClockPictures middle;   // its middle picture and what it was decoded for (wallpaper NULL)
    PictureSource middleSource;
} kept;

static void ReadPictureSource(const ClockLook *look, const WCHAR *subfolder, const WCHAR *name, BOOL isPath,
                              PictureSource *source)
{
    ZeroMemory(source, sizeof(*source));
    BOOL found = isPath ? SUCCEEDED(StringCchCopyW(source->path, ARRAYSIZE(source->path), name))
                        : FindPicturePath(source->path, ARRAYSIZE(source->path), look->userFolder,
                                          look->installFolder, subfolder, name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (found && name[0] != L'\0' && GetFileAttributesExW(source->path, GetFileExInfoStandard, &data)) {
        source->written = data.ftLastWriteTime;
        source->sizeHigh = data.nFileSizeHigh;
        source->sizeLow = data.nFileSizeLow;
        source->known = TRUE;
    }
}

static BOOL SameSource(const PictureSource *a, const PictureSource *b)
{
    return a->known && b->known && wcscmp(a->path, b->path) == 0 && CompareFileTime(&a->written, &b->written) == 0
        && a->sizeHigh == b->sizeHigh && a->sizeLow == b->sizeLow;
}

static void ReleaseKeptWallpaper()
{
    ReleaseClockWallpaper(&kept.wallpaper);
    ZeroMemory(&kept.wallpaperSource, sizeof(kept.wallpaperSource));
}

// The wallpaper fields of `from` moved into `to` (whose own are empty); `from` keeps none.
static void MoveWallpaper(ClockPictures *from, ClockPictures *to)
{
    to->wallpaper = from->wallpaper;
    to->wallpaperWidth = from->wallpaperWidth;
    to->wallpaperHeight = from->wallpaperHeight;
    to->wallpaperAreaWidth = from->wallpaperAreaWidth;
    to->wallpaperAreaHeight = from->wallpaperAreaHeight;
    to->wallpaperLoaded = from->wallpaperLoaded;
    from->wallpaper = NULL;
    ReleaseClockWallpaper(from);
}

static void ReleaseKeptMiddle()
{
    ReleaseClockPicture(&kept.middle);
    ZeroMemory(&kept.middleSource, sizeof(kept.middleSource));
}

// The kept wallpaper into `pictures` when it is the one `look` shows (and still its file's);
// whether it serves each face as decoded is for HoldClockWallpaper to tell.
static void TakeKeptWallpaper(const ClockLook *look, ClockPictures *pictures)
{
    PictureSource source;
    ReadPictureSource(look, wallpaperFolderName, look->wallpaperName, look->wallpaperIsPath, &source);
    if (kept.wallpaper.wallpaper != NULL && SameSource(&source, &kept.wallpaperSource))
        MoveWallpaper(&kept.wallpaper, pictures);
    ReleaseKeptWallpaper();
}

// The middle picture fields of `from` (its photo style's blurred copy too) moved into `to`
// (whose own are empty); `from` keeps none.
static void MoveMiddlePicture(ClockPictures *from, ClockPictures *to)
{
    to->picture = from->picture;
    to->pictureWidth = from->pictureWidth;
    to->pictureHeight = from->pictureHeight;
    to->pictureTarget = from->pictureTarget;
    to->blurred = from->blurred;
    from->picture = NULL;
    from->blurred = NULL;
    ReleaseClockPicture(from);
}

// The kept middle picture into `pictures` when it is the one `look` shows decoded for `target`;
// TRUE when it was taken.
static BOOL TakeKeptMiddle(const ClockLook *look, const PictureTarget *target, ClockPictures *pictures)
{
    PictureSource source;
    ReadPictureSource(look, imageFolderName, look->pictureName, look->pictureIsPath, &source);
    BOOL taken = kept.middle.picture != NULL && SameSource(&source, &kept.middleSource)
              && ClockPictureServesTarget(&kept.middle, target);
    if (taken)
        MoveMiddlePicture(&kept.middle, pictures);
    ReleaseKeptMiddle();
    return taken;
}

// What a job that keeps its pictures leaves for the next: the wallpaper of `wallpaperLook` and
// the middle picture of `middleLook` (NULL: none was decoded).
static void KeepPictures(const ClockLook *wallpaperLook, const ClockLook *middleLook, ClockPictures *pictures)
{
    ReleaseKeptWallpaper();
    ReleaseKeptMiddle();
    if (pictures->wallpaper != NULL) {
        ReadPictureSource(wallpaperLook, wallpaperFolderName, wallpaperLook->wallpaperName,
                          wallpaperLook->wallpaperIsPath, &kept.wallpaperSource);
        MoveWallpaper(pictures, &kept.wallpaper);
    }
    if (middleLook != NULL && pictures->picture != NULL) {
        ReadPictureSource(middleLook, imageFolderName, middleLook->pictureName, middleLook->pictureIsPath,
                          &kept.middleSource);
        MoveMiddlePicture(pictures, &kept.middle);
    }
}

static void ReleaseFaceJob(FaceJob *job)
{
    if (InterlockedDecrement(&job->references) == 0)
        HeapFree(GetProcessHeap(), 0, job);
}

static BOOL JobRunning(FaceJob *job)
{
    return InterlockedCompareExchange(&job->state, FaceJobRunning, FaceJobRunning) == FaceJobRunning;
}

// Tells a debugger (Wine 8 logs it in its seh channel) of each face drawn, or skipped as its
// picture failed: the benchmark counts them in the running saver, and a user's debug viewer
// shows when a picture failed.
static void ReportFace(int clockIndex, BOOL drawn, BOOL pictureFailed)
{
    WCHAR line[64];
    if (SUCCEEDED(StringCchPrintfW(line, ARRAYSIZE(line), L"Tickabee: face %d %ls%ls\n", clockIndex,
                                   drawn ? L"drawn" : L"not drawn", pictureFailed ? L", its picture failed" : L"")))
        OutputDebugStringW(line);
}

// Draws the job's faces, each reported once it is drawn and flushed: GDI batches calls per
// thread, and the window copies the face as soon as it hears of it.
static void DrawFaces(FaceJob *job)
{
    ClockPictures pictures;
    ZeroMemory(&pictures, sizeof(pictures));
    // The wallpaper is decoded once for every clock of the job (all show the same one; a
    // filling one once for each size of face it fills), a middle picture once for the clocks
    // that show it one after the other; a job given up meanwhile stops before the next decoding.
    // A job that keeps its pictures first takes those the last one kept, where they are the
    // ones it shows.
    const ClockLook *decoded = NULL;   // the look whose middle picture `pictures` holds
    if (job->keepPictures && job->clockCount > 0) {
        TakeKeptWallpaper(&job->looks[0], &pictures);
        const ClockBuffers *first = &job->clocks[0];
        PictureTarget target = ClockPictureTarget(&job->looks[0], first->width, first->height, first->margin);
        if (TakeKeptMiddle(&job->looks[0], &target, &pictures))
            decoded = &job->looks[0];
    }
    for (int i = 0; i < job->clockCount && JobRunning(job); ++i) {
        if (!job->toDraw[i])
            continue;
        FaceJobHook hook = faceJobHook;
        if (hook != NULL)
            hook(i);
        if (!JobRunning(job))
            break;
        const ClockLook *look = &job->looks[i];
        const ClockBuffers *clock = &job->clocks[i];
        int faceWidth = clock->width + 2 * clock->margin, faceHeight = clock->height + 2 * clock->margin;
        if (!ClockWallpaperServes(&pictures, &job->looks[0], faceWidth, faceHeight))
            InterlockedIncrement(&picturesDecoded);
        HoldClockWallpaper(&job->looks[0], faceWidth, faceHeight, &pictures);
        if (!JobRunning(job))
            break;
        // Decoded at the size this clock draws it; again for a clock of another size that shows it next.
        PictureTarget target = ClockPictureTarget(look, clock->width, clock->height, clock->margin);
        if (decoded == NULL || !SameClockPicture(decoded, look) || !ClockPictureServesTarget(&pictures, &target)) {
            ReleaseClockPicture(&pictures);
            LoadClockMiddlePictureFor(look, &target, &pictures);
            InterlockedIncrement(&picturesDecoded);
            decoded = look;
            if (!JobRunning(job))
                break;
        }
        job->pictureFailed[i] = look->pictureName[0] != L'\0' && pictures.picture == NULL;
        if (job->pictureFailed[i] && job->skipFailed[i]) {
            ReportFace(i, FALSE, TRUE);
            continue;
        }
        ClockInputs inputs;
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = look;
        inputs.pictures = &pictures;
        DrawClockFaceAt(clock->faceDC, clock->width, clock->height, clock->margin, &inputs);
        GdiFlush();
        ReportFace(i, TRUE, job->pictureFailed[i]);
        FaceJobHook drawnHook = faceDrawnHook;
        if (drawnHook != NULL)
            drawnHook(i);
        InterlockedExchange(&job->drawn[i], TRUE);
        PostMessageW(job->window, job->message, job->number, i);
    }
    if (job->keepPictures && job->clockCount > 0)
        KeepPictures(&job->looks[0], decoded, &pictures);
    ReleaseClockPictures(&pictures);
}

static DWORD WINAPI DrawJobFaces(void *parameter)
{
    FaceJob *job = (FaceJob *)parameter;
    AcquireSRWLockExclusive(&faceDrawing);
    DrawFaces(job);
    ReleaseSRWLockExclusive(&faceDrawing);
    if (InterlockedCompareExchange(&job->state, FaceJobFinished, FaceJobRunning) == FaceJobAbandoned) {
        for (int i = 0; i < job->clockCount; ++i)
            ReleaseClockBuffers(&job->clocks[i]);
    } else {
        PostMessageW(job->window, job->message, job->number, (LPARAM)-1);
    }
    ReleaseFaceJob(job);
    return 0;
}

// Closes the handles of the job threads that have ended; with `timeoutMs`, first waits that
// long for all of them. Returns how many still run.
static int ForgetEndedJobThreads(DWORD timeoutMs)
{
    if (jobThreadCount > 0 && timeoutMs > 0)
        WaitForMultipleObjects((DWORD)jobThreadCount, jobThreads, TRUE, timeoutMs);
    int kept = 0;
    for (int i = 0; i < jobThreadCount; ++i) {
        if (WaitForSingleObject(jobThreads[i], 0) == WAIT_OBJECT_0)
            CloseHandle(jobThreads[i]);
        else
            jobThreads[kept++] = jobThreads[i];
    }
    jobThreadCount = kept;
    return kept;
}

static FaceJob *StartJob(HWND window, UINT message, WPARAM number, ClockScreen *screen, const ClockLook *looks,
                         const BOOL *skipFailed, BOOL keepPictures)
{
    if (!ClockScreenHasFacesToDraw(screen))
        return NULL;
    // Every slot taken by a thread still running (given-up jobs waiting their turn): the
    // oldest ends first, as they take their turns in order.
    if (ForgetEndedJobThreads(0) == MaxJobThreads) {
        WaitForSingleObject(jobThreads[0], INFINITE);
        ForgetEndedJobThreads(0);
    }
    FaceJob *job = (FaceJob *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(FaceJob));
    if (job == NULL) {
        DrawClockScreenFacesEach(screen, looks);
        return NULL;
    }
    job->references = 2;
    job->state = FaceJobRunning;
    job->window = window;
    job->message = message;
    job->number = number;
    job->clockCount = screen->layout.clockCount;
    job->keepPictures = keepPictures;
    for (int i = 0; i < job->clockCount; ++i) {
        job->looks[i] = looks[i];
        job->clocks[i] = screen->clocks[i];
        job->toDraw[i] = ClockFaceToDraw(screen, i);
        job->skipFailed[i] = skipFailed != NULL && skipFailed[i];
    }
    HANDLE thread = CreateThread(NULL, 0, DrawJobFaces, job, 0, NULL);
    if (thread == NULL) {
        HeapFree(GetProcessHeap(), 0, job);
        DrawClockScreenFacesEach(screen, looks);
        return NULL;
    }
    jobThreads[jobThreadCount++] = thread;
    return job;
}

FaceJob *StartFaceJob(HWND window, UINT message, WPARAM number, ClockScreen *screen, const ClockLook *looks)
{
    return StartJob(window, message, number, screen, looks, NULL, FALSE);
}

FaceJob *StartFaceJobSkippingFailed(HWND window, UINT message, WPARAM number, ClockScreen *screen,
                                    const ClockLook *looks, const BOOL *skipFailed)
{
    return StartJob(window, message, number, screen, looks, skipFailed, FALSE);
}

FaceJob *StartFaceJobKeepingPictures(HWND window, UINT message, WPARAM number, ClockScreen *screen,
                                     const ClockLook *looks)
{
    return StartJob(window, message, number, screen, looks, NULL, TRUE);
}

void ReleaseKeptFacePictures()
{
    AcquireSRWLockExclusive(&faceDrawing);
    ReleaseKeptWallpaper();
    ReleaseKeptMiddle();
    ReleaseSRWLockExclusive(&faceDrawing);
}

BOOL FaceJobPictureFailed(const FaceJob *job, int clockIndex)
{
    if (job == NULL || clockIndex < 0 || clockIndex >= job->clockCount)
        return FALSE;
    return job->pictureFailed[clockIndex];
}

void AbandonFaceJob(FaceJob *job, ClockScreen *screen)
{
    if (job == NULL)
        return;
    if (InterlockedCompareExchange(&job->state, FaceJobAbandoned, FaceJobRunning) == FaceJobRunning)
        ZeroMemory(screen, sizeof(*screen));   // the job's now: it releases them once it is done
    else
        ReleaseClockScreen(screen);
    ReleaseFaceJob(job);
}

BOOL FaceJobDrewFace(FaceJob *job, int clockIndex)
{
    if (job == NULL || clockIndex < 0 || clockIndex >= job->clockCount)
        return FALSE;
    return InterlockedCompareExchange(&job->drawn[clockIndex], 0, 0) != 0;
}

BOOL FaceJobEnded(FaceJob *job)
{
    return job != NULL && InterlockedCompareExchange(&job->state, FaceJobFinished, FaceJobFinished) == FaceJobFinished;
}

void EndFaceJob(FaceJob *job, ClockScreen *screen)
{
    if (job == NULL)
        return;
    // Each face the job drew is shown, also one whose own message was lost.
    for (int i = 0; i < job->clockCount && i < screen->layout.clockCount; ++i) {
        if (job->drawn[i] != 0 && screen->clocks[i].faceDirty)
            MarkClockFaceDrawn(screen, i);
    }
    ReleaseFaceJob(job);
}

BOOL WaitForFaceJobs(DWORD timeoutMs)
{
    return ForgetEndedJobThreads(timeoutMs) == 0;
}

void SetFaceJobHook(FaceJobHook hook)
{
    faceJobHook = hook;
}

void SetFaceDrawnHook(FaceJobHook hook)
{
    faceDrawnHook = hook;
}

LONG FaceJobPicturesDecoded()
{
    return InterlockedCompareExchange(&picturesDecoded, 0, 0);
}
