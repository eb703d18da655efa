// The saver window: buffers, tick, paint and the rules that dismiss the saver.
#include "host/saver_window.h"

#include <stddef.h>
#include <stdlib.h>

#include "host/face_worker.h"
#include "host/password.h"
#include "host/process_state.h"
#include "render/clock_screen.h"
#include "settings/picture_cycle.h"

// The console display's state (off, on, dimmed), as the power notifications name it.
static const GUID consoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

enum {
    DisplayStateOff = 0,             // the console display's power state: off (1 on, 2 dimmed)
    NextFaceLeadSeconds = 20,        // the faces of a change are drawn this long before it
    TickTimerId = 1,
    TickPeriodMs = 1000,
    DisplayReadTicks = 60,           // the tick reads the displays whole once in this many ticks
    MovementThreshold = 10     // a jump of more than this many pixels on one axis dismisses
};

// The saver window's own state. What it takes from start-up (the run mode, the parent, the
// look and the settings it follows) is copied in when the window is made: nothing of the
// process-wide record is read while it runs.
struct SaverWindowState {
    RunMode runMode;              // Saver (full screen) or Preview
    HWND parentWindow;            // the preview's parent; NULL full screen
    ClockLook look;               // what the clocks show, from the settings
    BOOL mainOnly;                // a clock on the main monitor alone (monitors)
    BOOL shift;                   // the pictures move a little every minute (shift)
    DWORD dimAfter;               // minutes of a run before the clocks dim; 0 never
    Settings settings;            // the settings the picture's change and the date follow
    DisplayLayout display;        // the displays the clocks were made for (full screen)
    int ticksSinceDisplayRead;    // ticks since the tick last read the displays whole
    ClockScreen screen;           // the clocks: their places and buffers, from creation to tear-down
    FaceJob *faceJob;             // the job drawing the clocks' faces; NULL once it has ended
    WPARAM faceJobNumber;         // the current job's number: messages of earlier jobs are stale
    PictureCycle cycle;           // the pictures the middle one changes through, those that failed marked
    FaceKey faceKey;              // what the clocks' faces show (their change slot and date)
    BOOL faceKeyStale;            // a face failed to show its picture: faces for now are drawn again
    int facePictures[MaxMonitors];    // the cycle's picture each clock's face shows (-1: the chosen one)
    ClockScreen nextFaces;        // the faces of the next change, drawn ahead (face buffers only)
    FaceKey nextKey;              // what they show
    int nextPictures[MaxMonitors];
    FaceJob *nextJob;             // the job drawing them; NULL once it has ended
    WPARAM nextJobNumber;
    BOOL nextReady;               // every one of them is drawn: they go in at the change
    POINT lastCursorPos;          // reference for the movement rule: taken at creation, moved by every small move
    DWORD runStart;               // GetTickCount at the window's creation: the run's start, for the dimming
    BOOL displayOff;              // the system reported the display off: no tick, nothing drawn
    HPOWERNOTIFY displayNotification;   // the registration for the display's power state (full screen)
    BOOL passwordCheckActive;     // the platform's password check runs: close requests are ignored
    BOOL closing;                 // set by TearDown: nothing is drawn or ticked after it
    DisplayReader displayReader;  // a test's stand-in for ReadDisplays; NULL for the system's
    TimeReader timeReader;        // a test's stand-in for GetLocalTime; NULL for the system's
};

static SaverWindowState saverWindow;

static BOOL InSaverMode(void)
{
    return saverWindow.runMode == RunModeSaver;
}

// What the window takes from start-up, before it is made.
static void TakeStartupRecord(void)
{
    saverWindow.runMode = host.runMode;
    saverWindow.parentWindow = host.parentWindow;
    ClockLookFromSettings(&host.settings, &host.typeface, &saverWindow.look);
    saverWindow.mainOnly = host.settings.monitors == MonitorsMainOnly;
    saverWindow.shift = host.settings.shift == ShiftMove;
    saverWindow.dimAfter = host.settings.dimAfter;
    saverWindow.settings = host.settings;
}

static void SendCloseRequest(HWND window)
{
    SendMessageW(window, WM_CLOSE, 0, 0);
}

BOOL IsCursorJump(POINT reference, POINT position)
{
    int dx = abs(position.x - reference.x);
    int dy = abs(position.y - reference.y);
    return dx > MovementThreshold || dy > MovementThreshold;
}

static BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    DisplayLayout *display = (DisplayLayout *)data;
    if (display->count == MaxMonitors)
        return FALSE;
    MONITORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        display->mainIndex = display->count;
    display->monitors[display->count++] = info.rcMonitor;
    return TRUE;
}

// The system's displays; with no monitor enumerated, the virtual screen as the one monitor.
static void ReadDisplays(DisplayLayout *display)
{
    ZeroMemory(display, sizeof(*display));
    HDC screenDC = GetDC(NULL);
    if (screenDC != NULL) {
        display->bitsPerPixel = GetDeviceCaps(screenDC, BITSPIXEL) * GetDeviceCaps(screenDC, PLANES);
        ReleaseDC(NULL, screenDC);
    }
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    SetRect(&display->virtualScreen, x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EnumDisplayMonitors(NULL, NULL, AddMonitor, (LPARAM)display);
    // Without an answer, the whole virtual screen is taken for one monitor.
    if (display->count == 0) {
        display->monitors[0] = display->virtualScreen;
        display->count = 1;
    }
}

static void ReadSaverDisplays(DisplayLayout *display)
{
    if (saverWindow.displayReader != NULL)
        saverWindow.displayReader(display);
    else
        ReadDisplays(display);
}

static BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT rect, LPARAM data)
{
    DisplayLayout *display = (DisplayLayout *)data;
    if (display->count == MaxMonitors)
        return FALSE;
    if (rect != NULL)
        display->monitors[display->count++] = *rect;
    return TRUE;
}

// The monitors' rectangles alone, from one enumeration (a test's stand-in gives its whole
// reading). Under Wine every call about the displays costs its server a few round trips,
// and ReadDisplays makes ten of them.
static void ReadSaverMonitorRects(DisplayLayout *display)
{
    ZeroMemory(display, sizeof(*display));
    if (saverWindow.displayReader != NULL)
        saverWindow.displayReader(display);
    else
        EnumDisplayMonitors(NULL, NULL, AddMonitorRect, (LPARAM)display);
}

void SetDisplayReader(DisplayReader reader)
{
    saverWindow.displayReader = reader;
}

void SetTimeReader(TimeReader reader)
{
    saverWindow.timeReader = reader;
}

static void ReadSaverTime(SYSTEMTIME *time)
{
    ZeroMemory(time, sizeof(*time));
    if (saverWindow.timeReader != NULL)
        saverWindow.timeReader(time);
    else
        GetLocalTime(time);
}

void SetPasswordCheckActive(BOOL active)
{
    saverWindow.passwordCheckActive = active;
}

void SetSaverRunStart(DWORD tickCount)
{
    saverWindow.runStart = tickCount;
}

BOOL SaverWatchesTheDisplay(void)
{
    return saverWindow.displayNotification != NULL;
}

// Whether the run has lasted long enough for the clocks to dim (never with dimAfter 0).
static BOOL RunDimmed(void)
{
    DWORD minutes = saverWindow.dimAfter;
    if (minutes == 0)
        return FALSE;
    return GetTickCount() - saverWindow.runStart >= minutes * 60000u;
}

const ClockBuffers *SaverClock(int index, ClockPlace *place)
{
    if (index < 0 || index >= saverWindow.screen.layout.clockCount)
        return NULL;
    if (place != NULL)
        *place = saverWindow.screen.layout.clocks[index];
    return &saverWindow.screen.clocks[index];
}

BOOL SaverFacesDrawn(void)
{
    return saverWindow.faceJob == NULL && !ClockScreenHasFacesToDraw(&saverWindow.screen);
}

int SaverFacesAhead(void)
{
    int count = 0;
    for (int i = 0; i < saverWindow.nextFaces.layout.clockCount; ++i)
        count += saverWindow.nextFaces.clocks[i].faceDC != NULL ? 1 : 0;
    return count;
}

// Gives up the clocks: their buffers are released, by the face job if it still draws into them.
static void ReleaseNextFaces(void)
{
    if (saverWindow.nextJob != NULL)
        AbandonFaceJob(saverWindow.nextJob, &saverWindow.nextFaces);
    saverWindow.nextJob = NULL;
    saverWindow.nextReady = FALSE;
    ReleaseClockScreen(&saverWindow.nextFaces);
}

static void ReleaseClocks(void)
{
    ReleaseNextFaces();
    if (saverWindow.faceJob != NULL)
        AbandonFaceJob(saverWindow.faceJob, &saverWindow.screen);
    saverWindow.faceJob = NULL;
    ReleaseClockScreen(&saverWindow.screen);
}

// Releases every clock's buffers (each at most once), stops the tick and the display's
// notifications, and ends the message loop.
static void TearDown(HWND window)
{
    saverWindow.closing = TRUE;
    KillTimer(window, TickTimerId);
    if (saverWindow.displayNotification != NULL)
        UnregisterPowerSettingNotification(saverWindow.displayNotification);
    saverWindow.displayNotification = NULL;
    ReleaseClocks();
    ReleasePictureCycle(&saverWindow.cycle);
    PostQuitMessage(0);
}

// The looks of every clock of `screen` at `time` (each clock's picture of the change slot), and
// the cycle's picture each shows.
static void LooksAt(const ClockScreen *screen, const SYSTEMTIME *time, ClockLook *looks, int *pictures)
{
    BOOL changes = PictureChanges(&saverWindow.settings, InSaverMode());
    long long slot = ChangeSlot(time, saverWindow.settings.changeEvery);
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        ClockLookAt(&saverWindow.settings, saverWindow.look.typeface, &saverWindow.cycle, InSaverMode(), time, i, &looks[i]);
        pictures[i] = changes ? CyclePictureIndex(saverWindow.cycle.count, saverWindow.cycle.chosen,
                                                  saverWindow.cycle.failed, slot, i)
                              : -1;
    }
}

// Marks the cycle's pictures a job's faces could not show: no face tries them again this run.
// Whether there was one.
static BOOL MarkFailedPictures(const FaceJob *job, int clockCount, const int *pictures)
{
    BOOL any = FALSE;
    for (int i = 0; i < clockCount; ++i) {
        int index = pictures[i];
        if (FaceJobPictureFailed(job, i) && index >= 0 && index < saverWindow.cycle.count) {
            saverWindow.cycle.failed[index] = 1;
            any = TRUE;
        }
    }
    return any;
}

// Makes every clock afresh (their faces are drawn at the next paint): full screen one a
// monitor of `display` (or the main one only), in the preview one clock in buffers enlarged
// from the client size. A clock whose buffers cannot be made stays black; the others draw.
static void BuildClocks(HWND window, const DisplayLayout *display)
{
    ReleaseClocks();
    saverWindow.display = *display;
    saverWindow.ticksSinceDisplayRead = 0;
    HDC windowDC = GetDC(window);
    if (InSaverMode()) {
        BuildMonitorClocks(windowDC, display, saverWindow.mainOnly, saverWindow.shift, &saverWindow.screen);
    } else {
        RECT client;
        ZeroMemory(&client, sizeof(client));
        GetClientRect(window, &client);
        BuildPreviewClock(windowDC, client.right, client.bottom, &saverWindow.screen);
    }
    ReleaseDC(window, windowDC);
    SYSTEMTIME now;
    ReadSaverTime(&now);
    saverWindow.faceKey = FaceKeyAt(&saverWindow.settings, InSaverMode(), &now);
    saverWindow.faceKeyStale = FALSE;
    static ClockLook looks[MaxMonitors];   // only ever used here, on the window's thread
    LooksAt(&saverWindow.screen, &now, looks, saverWindow.facePictures);
    // The faces are drawn away from this thread; each shows once it is drawn.
    saverWindow.faceJob = StartFaceJob(window, FaceDrawnMessage, ++saverWindow.faceJobNumber, &saverWindow.screen,
                                       looks);
}

// The current job has ended: each face it drew shows, also one whose message was lost.
static void EndCurrentFaceJob(HWND window)
{
    // A picture that could not be shown is skipped: the next tick draws the faces for now again.
    if (PictureChanges(&saverWindow.settings, InSaverMode())
        && MarkFailedPictures(saverWindow.faceJob, saverWindow.screen.layout.clockCount, saverWindow.facePictures))
        saverWindow.faceKeyStale = TRUE;
    EndFaceJob(saverWindow.faceJob, &saverWindow.screen);
    saverWindow.faceJob = NULL;
    InvalidateRect(window, NULL, FALSE);
}

// A face of the current job is drawn (its clock's frames may be drawn now), or the job ended.
static LRESULT OnFaceDrawn(HWND window, WPARAM number, LPARAM index)
{
    if (number != saverWindow.faceJobNumber || saverWindow.faceJob == NULL)
        return 0;
    if (index < 0) {
        EndCurrentFaceJob(window);
        return 0;
    }
    MarkClockFaceDrawn(&saverWindow.screen, (int)index);
    InvalidateRect(window, NULL, FALSE);
    return 0;
}

// Starts drawing, away from this thread, the faces every clock shows at `time` (whose key is
// `key`) into face buffers of their own; the clocks go on showing their faces meanwhile.
static void StartNextFaces(HWND window, const SYSTEMTIME *time, const FaceKey *key)
{
    ReleaseNextFaces();
    HDC windowDC = GetDC(window);
    BuildNextFaces(windowDC, &saverWindow.screen, &saverWindow.nextFaces);
    ReleaseDC(window, windowDC);
    saverWindow.nextKey = *key;
    static ClockLook looks[MaxMonitors];   // only ever used here, on the window's thread
    LooksAt(&saverWindow.nextFaces, time, looks, saverWindow.nextPictures);
    saverWindow.nextJob = StartFaceJob(window, NextFaceDrawnMessage, ++saverWindow.nextJobNumber,
                                       &saverWindow.nextFaces, looks);
    // Without a thread they were drawn here and now.
    saverWindow.nextReady = saverWindow.nextJob == NULL;
}

// The faces of the change go in: the clocks show them from this paint on.
static void SwapInFaces(void)
{
    SwapInNextFaces(&saverWindow.screen, &saverWindow.nextFaces);
    for (int i = 0; i < MaxMonitors; ++i)
        saverWindow.facePictures[i] = saverWindow.nextPictures[i];
    saverWindow.faceKey = saverWindow.nextKey;
    saverWindow.faceKeyStale = FALSE;
    saverWindow.nextReady = FALSE;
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

// Once a tick (and after a time change or a resume): at a change whose faces are drawn, they
// go in; a change that came unforeseen (a time change, a resume, a picture that failed) has
// its faces drawn now, the old ones shown meanwhile; and some seconds ahead of the next
// change its faces are drawn.
static void FollowFaces(HWND window)
{
    if (saverWindow.faceJob != NULL || saverWindow.closing)
        return;
    BOOL fullScreen = InSaverMode();
    if (!PictureChanges(&saverWindow.settings, fullScreen) && saverWindow.settings.showDate != DateShown)
        return;
    SYSTEMTIME now;
    ReadSaverTime(&now);
    FaceKey key = FaceKeyAt(&saverWindow.settings, fullScreen, &now);
    if (!SameFaceKey(&key, &saverWindow.faceKey) || saverWindow.faceKeyStale) {
        if (SameFaceKey(&key, &saverWindow.nextKey) && (saverWindow.nextReady || saverWindow.nextJob != NULL)) {
            if (saverWindow.nextReady)
                SwapInFaces();
            return;
        }
        StartNextFaces(window, &now, &key);
        if (saverWindow.nextReady)
            SwapInFaces();
        return;
    }
    int seconds = SecondsToNextFace(&saverWindow.settings, fullScreen, &now);
    if (seconds < 0 || seconds > NextFaceLeadSeconds)
        return;
    SYSTEMTIME then = TimeAfter(&now, seconds);
    FaceKey nextKey = FaceKeyAt(&saverWindow.settings, fullScreen, &then);
    if (SameFaceKey(&nextKey, &saverWindow.nextKey) && (saverWindow.nextReady || saverWindow.nextJob != NULL))
        return;
    StartNextFaces(window, &then, &nextKey);
}

// A face of the next change is drawn, or the job ended: all of them are then ready, unless a
// picture failed, whose faces are drawn again without it.
static LRESULT OnNextFaceDrawn(HWND window, WPARAM number, LPARAM index)
{
    if (number != saverWindow.nextJobNumber || saverWindow.nextJob == NULL)
        return 0;
    if (index >= 0) {
        MarkClockFaceDrawn(&saverWindow.nextFaces, (int)index);
        return 0;
    }
    BOOL failed = PictureChanges(&saverWindow.settings, InSaverMode())
        && MarkFailedPictures(saverWindow.nextJob, saverWindow.nextFaces.layout.clockCount, saverWindow.nextPictures);
    EndFaceJob(saverWindow.nextJob, &saverWindow.nextFaces);
    saverWindow.nextJob = NULL;
    saverWindow.nextReady = !failed;
    if (failed)
        ReleaseClockScreen(&saverWindow.nextFaces);
    // Late for its change (or the change came unforeseen): in at once.
    FollowFaces(window);
    InvalidateRect(window, NULL, FALSE);
    return 0;
}

static LRESULT OnCreate(HWND window)
{
    DisplayLayout display;
    ZeroMemory(&display, sizeof(display));
    if (InSaverMode())
        ReadSaverDisplays(&display);
    ReleasePictureCycle(&saverWindow.cycle);
    if (PictureChanges(&saverWindow.settings, InSaverMode()))
        ReadPictureCycle(&saverWindow.settings, &saverWindow.cycle);
    BuildClocks(window, &display);
    saverWindow.closing = FALSE;
    saverWindow.displayOff = FALSE;
    saverWindow.runStart = GetTickCount();
    SetTimer(window, TickTimerId, TickPeriodMs, NULL);
    GetCursorPos(&saverWindow.lastCursorPos);
    // Full screen, the saver rests while the system has the display off.
    if (InSaverMode() && saverWindow.displayNotification == NULL)
        saverWindow.displayNotification =
            RegisterPowerSettingNotification(window, &consoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
    return 0;
}

// Brings every clock to one reading of the time, so that all of them show the same second,
// and invalidates what changed: at a new second only the hands' areas, at a new minute (or
// a new face, or after ForgetClockFrames) the whole clocks. The frames always hold the whole
// current picture, so a paint copies its update region from them.
static void UpdateClocks(HWND window)
{
    if (saverWindow.closing || saverWindow.displayOff)
        return;
    SYSTEMTIME now;
    ReadSaverTime(&now);
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &saverWindow.look;
    inputs.homePageOverlay = InSaverMode();
    inputs.dimmed = RunDimmed();
    // Dimmed, each face is darkened once; the frames then copy the dark face.
    if (inputs.dimmed)
        DimClockScreen(&saverWindow.screen);
    DrawClockScreenFrames(&saverWindow.screen, &inputs, &now);
    HRGN changed = CreateClockScreenChangesRegion(&saverWindow.screen);
    if (changed != NULL) {
        InvalidateRgn(window, changed, FALSE);
        DeleteObject(changed);
    }
}

// Copies each clock's frame to its place, one to one full screen, shrunk into the client area
// in the preview; held to the update region by the paint.
static void PaintClocks(HWND window, HDC paintDC)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    PresentClockScreen(&saverWindow.screen, paintDC, &client);
}

static LRESULT OnPaint(HWND window)
{
    // A paint at a second the frames do not show yet brings them to it first (and adds what
    // that changed to the update region).
    UpdateClocks(window);
    PAINTSTRUCT paint;
    ZeroMemory(&paint, sizeof(paint));
    HDC paintDC = BeginPaint(window, &paint);
    // After TearDown the buffers are gone, and with the display off nobody sees them: a
    // paint then only validates the window.
    if (!saverWindow.closing && !saverWindow.displayOff)
        PaintClocks(window, paintDC);
    EndPaint(window, &paint);
    return 0;
}

// Monitors added, removed or resized: the window moves over the new virtual screen and
// every clock is made again for its monitor. The cursor may have been moved by the
// change, so its position is taken again as the movement rule's reference.
static void FollowDisplays(HWND window, const DisplayLayout *display)
{
    const RECT *screen = &display->virtualScreen;
    SetWindowPos(window, HWND_TOPMOST, screen->left, screen->top, screen->right - screen->left,
                 screen->bottom - screen->top, SWP_NOACTIVATE);
    BuildClocks(window, display);
    GetCursorPos(&saverWindow.lastCursorPos);
    InvalidateRect(window, NULL, FALSE);
}

// Follows the displays when they differ from those the clocks were made for. A change of
// monitors comes as two or three WM_DISPLAYCHANGE messages, and the tick notices it too:
// the clocks (and the job drawing their faces) are made again once, not for each.
static BOOL FollowChangedDisplays(HWND window)
{
    DisplayLayout display;
    ReadSaverDisplays(&display);
    if (SameDisplays(&display, &saverWindow.display))
        return FALSE;
    FollowDisplays(window, &display);
    return TRUE;
}

// The tick's look at the displays: the monitors' rectangles at every tick, and the whole
// reading when they changed or once a minute (a colour depth that changed alone shows in
// nothing else).
static BOOL TickFollowsDisplays(HWND window)
{
    DisplayLayout monitors;
    ReadSaverMonitorRects(&monitors);
    if (++saverWindow.ticksSinceDisplayRead < DisplayReadTicks && SameMonitorRects(&monitors, &saverWindow.display))
        return FALSE;
    saverWindow.ticksSinceDisplayRead = 0;
    return FollowChangedDisplays(window);
}

static LRESULT OnDisplayChange(HWND window)
{
    if (InSaverMode() && !saverWindow.closing)
        FollowChangedDisplays(window);
    return 0;
}

// Each tick also compares the displays with those the clocks were made for: the system
// sends WM_DISPLAYCHANGE with a time limit, and a saver busy past it never gets the message.
// A job whose end message was lost is ended here.
static LRESULT OnTimer(HWND window)
{
    if (saverWindow.closing)
        return 0;
    if (InSaverMode() && TickFollowsDisplays(window))
        return 0;
    if (FaceJobEnded(saverWindow.faceJob))
        EndCurrentFaceJob(window);
    FollowFaces(window);
    UpdateClocks(window);
    return 0;
}

static LRESULT OnInput(HWND window)
{
    if (InSaverMode())
        SendCloseRequest(window);
    return 0;
}

static LRESULT OnMouseMove(HWND window)
{
    if (!InSaverMode())
        return 0;
    // The message's own coordinates are client-relative; the rule uses the screen's.
    POINT position;
    ZeroMemory(&position, sizeof(position));
    GetCursorPos(&position);
    if (IsCursorJump(saverWindow.lastCursorPos, position))
        SendCloseRequest(window);
    else
        saverWindow.lastCursorPos = position;
    return 0;
}

static LRESULT OnActivation(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The whole wParam counts: inactive-and-minimised (non-zero high word) stays.
    if (wParam == 0)
        SendCloseRequest(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

static LRESULT OnSetCursor(void)
{
    if (InSaverMode())
        SetCursor(NULL);
    return 0;
}

static LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Only monitor power goes on; starting another saver, closing or switching is swallowed.
    if (InSaverMode() && wParam == SC_MONITORPOWER)
        return DefWindowProcW(window, WM_SYSCOMMAND, wParam, lParam);
    return 0;
}

// Draws every clock whole as soon as the messages waiting are taken, for the time it is then
// (and that minute's place). A flood of these merges into one paint.
static void RedrawNow(HWND window)
{
    if (saverWindow.closing || saverWindow.displayOff)
        return;
    FollowFaces(window);
    ForgetClockFrames(&saverWindow.screen);
    InvalidateRect(window, NULL, FALSE);
}

BOOL CommittedReadableMemory(const void *address, SIZE_T size)
{
    MEMORY_BASIC_INFORMATION region;
    ZeroMemory(&region, sizeof(region));
    if (address == NULL || VirtualQuery(address, &region, sizeof(region)) != sizeof(region))
        return FALSE;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ
        | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (region.State != MEM_COMMIT || !(region.Protect & readable) || (region.Protect & PAGE_GUARD))
        return FALSE;
    // The region runs from its base to base + size; the bytes asked for must end inside it.
    ULONG_PTR start = (ULONG_PTR)address;
    ULONG_PTR end = (ULONG_PTR)region.BaseAddress + region.RegionSize;
    return start >= (ULONG_PTR)region.BaseAddress && start < end && size <= end - start;
}

BOOL PowerSettingReadable(const POWERBROADCAST_SETTING *setting)
{
    // The header first: only then is DataLength read, and the whole record checked with it.
    const SIZE_T header = offsetof(POWERBROADCAST_SETTING, Data);
    if (!CommittedReadableMemory(setting, header))
        return FALSE;
    DWORD length = setting->DataLength;
    return length <= (SIZE_T)-1 - header && CommittedReadableMemory(setting, header + length);
}

// The display went off: the tick stops and nothing is drawn. On or dimmed again: the tick
// goes on and the clocks are drawn at once. Any program can send the message, with any
// pointer: the record is read only once it is this process's readable memory whole, and only
// for the one setting the window registered for.
static LRESULT OnPowerSetting(HWND window, const POWERBROADCAST_SETTING *setting)
{
    if (saverWindow.displayNotification == NULL || !PowerSettingReadable(setting)
        || !IsEqualGUID(setting->PowerSetting, consoleDisplayState) || setting->DataLength < sizeof(DWORD))
        return TRUE;
    DWORD state = 0;
    CopyMemory(&state, setting->Data, sizeof(state));
    if (state == DisplayStateOff) {
        saverWindow.displayOff = TRUE;
        KillTimer(window, TickTimerId);
    } else if (saverWindow.displayOff) {
        saverWindow.displayOff = FALSE;
        if (!saverWindow.closing)
            SetTimer(window, TickTimerId, TickPeriodMs, NULL);
        // Only the system sends it: drawn at once, not behind the messages waiting.
        RedrawNow(window);
        UpdateWindow(window);
    }
    return TRUE;
}

static LRESULT OnPowerBroadcast(HWND window, WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case PBT_APMQUERYSUSPEND:
        return 1;
    case PBT_APMSUSPEND:
        SendCloseRequest(window);
        return 0;
    case PBT_POWERSETTINGCHANGE:
        // The system sends it; a posted one (any program may post it) carries no record.
        if (!InSendMessage())
            return TRUE;
        return OnPowerSetting(window, (const POWERBROADCAST_SETTING *)lParam);
    case PBT_APMRESUMEAUTOMATIC:
    case PBT_APMRESUMESUSPEND:
        // Back from sleep: the right time (and place) at once, not at the next tick.
        RedrawNow(window);
        return 0;
    default:
        return 0;
    }
}

static LRESULT OnTimeChange(HWND window)
{
    RedrawNow(window);
    return 0;
}

static LRESULT OnClose(HWND window)
{
    if (saverWindow.passwordCheckActive)
        return 0;
    if (VerifySaverPassword(&saverWindow.passwordCheckActive) == 0)
        return 0;
    TearDown(window);
    return 0;
}

static LRESULT OnDestroy(HWND window)
{
    TearDown(window);
    return 0;
}

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:         return OnCreate(window);
    case WM_PAINT:          return OnPaint(window);
    case WM_TIMER:          return OnTimer(window);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:    return OnInput(window);
    case WM_MOUSEMOVE:      return OnMouseMove(window);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:     return OnActivation(window, message, wParam, lParam);
    case WM_SETCURSOR:      return OnSetCursor();
    case WM_SYSCOMMAND:     return OnSysCommand(window, wParam, lParam);
    case WM_POWERBROADCAST: return OnPowerBroadcast(window, wParam, lParam);
    case WM_TIMECHANGE:     return OnTimeChange(window);
    case WM_DISPLAYCHANGE:  return OnDisplayChange(window);
    case FaceDrawnMessage:  return OnFaceDrawn(window, wParam, lParam);
    case NextFaceDrawnMessage: return OnNextFaceDrawn(window, wParam, lParam);
    case WM_CLOSE:          return OnClose(window);
    case WM_DESTROY:        return OnDestroy(window);
    default:                return DefWindowProcW(window, message, wParam, lParam);
    }
}

ATOM RegisterSaverClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = SaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = host.windowClassName;
    return RegisterClassExW(&windowClass);
}

HWND CreateSaverWindow(HINSTANCE instance, int showCommand)
{
    TakeStartupRecord();
    DWORD exStyle = 0;
    DWORD style = WS_CHILD | WS_VISIBLE;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = NULL;
    if (InSaverMode()) {
        exStyle = WS_EX_TOPMOST;
        style = WS_POPUP | WS_VISIBLE;
        // The whole virtual screen: every monitor gets a clock or black.
        DisplayLayout display;
        ReadSaverDisplays(&display);
        x = display.virtualScreen.left;
        y = display.virtualScreen.top;
        width = display.virtualScreen.right - x;
        height = display.virtualScreen.bottom - y;
    } else {
        RECT client;
        ZeroMemory(&client, sizeof(client));
        GetClientRect(saverWindow.parentWindow, &client);
        width = client.right;
        height = client.bottom;
        parent = saverWindow.parentWindow;
    }
    HWND window = CreateWindowExW(exStyle, host.windowClassName, host.productName, style,
                                  x, y, width, height, parent, NULL, instance, NULL);
    if (window == NULL)
        return NULL;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return window;
}
