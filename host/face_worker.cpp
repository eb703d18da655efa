#include "host/face_worker.h"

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
    BOOL pictureFailed[MaxMonitors];    // written by the job before its last message
};

static LONG runningJobs;                 // job threads that have not ended yet
static FaceJobHook volatile faceJobHook;

static void ReleaseFaceJob(FaceJob *job)
{
    if (InterlockedDecrement(&job->references) == 0)
        HeapFree(GetProcessHeap(), 0, job);
}

static BOOL JobRunning(FaceJob *job)
{
    return InterlockedCompareExchange(&job->state, FaceJobRunning, FaceJobRunning) == FaceJobRunning;
}

static DWORD WINAPI DrawJobFaces(void *parameter)
{
    FaceJob *job = (FaceJob *)parameter;
    ClockPictures pictures;
    ZeroMemory(&pictures, sizeof(pictures));
    const ClockLook *decoded = NULL;   // the look whose middle picture `pictures` holds
    for (int i = 0; i < job->clockCount && JobRunning(job); ++i) {
        if (!job->toDraw[i])
            continue;
        FaceJobHook hook = faceJobHook;
        if (hook != NULL)
            hook(i);
        if (!JobRunning(job))
            break;
        // The wallpaper is decoded once for every clock of the job, a middle picture once for
        // the clocks that show it one after the other.
        const ClockLook *look = &job->looks[i];
        HoldClockPictures(look, &decoded, &pictures);
        job->pictureFailed[i] = look->pictureName[0] != L'\0' && pictures.picture == NULL;
        ClockInputs inputs;
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = look;
        inputs.pictures = &pictures;
        const ClockBuffers *clock = &job->clocks[i];
        DrawClockFaceAt(clock->faceDC, clock->width, clock->height, clock->margin, &inputs);
        PostMessageA(job->window, job->message, job->number, i);
    }
    ReleaseClockPictures(&pictures);
    if (InterlockedCompareExchange(&job->state, FaceJobFinished, FaceJobRunning) == FaceJobAbandoned) {
        for (int i = 0; i < job->clockCount; ++i)
            ReleaseClockBuffers(&job->clocks[i]);
    } else {
        PostMessageA(job->window, job->message, job->number, (LPARAM)-1);
    }
    ReleaseFaceJob(job);
    InterlockedDecrement(&runningJobs);
    return 0;
}

FaceJob *StartFaceJob(HWND window, UINT message, WPARAM number, ClockScreen *screen, const ClockLook *looks)
{
    if (!ClockScreenHasFacesToDraw(screen))
        return NULL;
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
    for (int i = 0; i < job->clockCount; ++i) {
        job->looks[i] = looks[i];
        job->clocks[i] = screen->clocks[i];
        job->toDraw[i] = ClockFaceToDraw(screen, i);
    }
    InterlockedIncrement(&runningJobs);
    HANDLE thread = CreateThread(NULL, 0, DrawJobFaces, job, 0, NULL);
    if (thread == NULL) {
        InterlockedDecrement(&runningJobs);
        HeapFree(GetProcessHeap(), 0, job);
        DrawClockScreenFacesEach(screen, looks);
        return NULL;
    }
    CloseHandle(thread);
    return job;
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

void EndFaceJob(FaceJob *job)
{
    if (job != NULL)
        ReleaseFaceJob(job);
}

BOOL WaitForFaceJobs(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (InterlockedCompareExchange(&runningJobs, 0, 0) != 0) {
        if (GetTickCount() - start >= timeoutMs)
            return FALSE;
        Sleep(5);
    }
    return TRUE;
}

void SetFaceJobHook(FaceJobHook hook)
{
    faceJobHook = hook;
}
