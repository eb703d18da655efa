// The saver window: its clocks' buffers, the tick and the paint, and its procedure, which
// hands each message on to the part that follows it.
#include "host/saver_window.h"

#include "host/display_follower.h"
#include "host/picture_schedule.h"
#include "host/process_state.h"
#include "host/saver_protocol.h"
#include "host/saver_window_testing.h"
#include "render/clock_math.h"
#include "render/clock_screen.h"

enum {
    TickTimerId = 1,
    TickPeriodMs = 1000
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
    ClockScreen screen;           // the clocks: their places and buffers, from creation to tear-down
    DWORD runStart;               // GetTickCount at the window's creation: the run's start, for the dimming
    SYSTEMTIME framesTime;        // the time the frames were last brought to
    BOOL framesStale;             // something but the time changed (a face, the displays): frames to draw
    BOOL framesDimmed;            // the frames were last drawn dimmed
    int fadeStep;                 // the fade's paints drawn so far (FadeSteps); 0: no fade runs
    BOOL closing;                 // set by TearDown: nothing is drawn or ticked after it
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
    SetSaverProtocolMode(InSaverMode());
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

void SetSaverRunStart(DWORD tickCount)
{
    saverWindow.runStart = tickCount;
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
    return CurrentFacesJobDone() && !ClockScreenHasFacesToDraw(&saverWindow.screen);
}

int SaverFacesAhead(void)
{
    return FacesDrawnAhead();
}

BOOL SaverFading(void)
{
    return ClockScreenFading(&saverWindow.screen);
}

int SaverFadeStep(void)
{
    return saverWindow.fadeStep;
}

// The clocks show something new: their frames are drawn again at the next paint, whole.
static void RedrawClocks(HWND window)
{
    saverWindow.framesStale = TRUE;
    InvalidateRect(window, NULL, FALSE);
}

// Whether a change's new faces may fade in: the clocks are shown as they are drawn (neither
// dimmed, whose frames are dark, nor with the display off, when nothing is painted).
static BOOL ChangesMayFade(void)
{
    return !saverWindow.closing && !SaverDisplayOff() && !RunDimmed();
}

// Ends a fade where it is: its timer stops and the old faces are released; the clocks' frames
// are then drawn whole from their new faces. Nothing happens when no fade runs.
static void StopFade(HWND window)
{
    if (saverWindow.fadeStep > 0)
        KillTimer(window, FadeTimerId);
    saverWindow.fadeStep = 0;
    EndClockScreenFade(&saverWindow.screen);
}

// The next paint of a fade: its step's blend, the frames drawn whole from it. After the last,
// or once the screen no longer fades (dimmed meanwhile), its timer stops.
static void StepFade(HWND window)
{
    ++saverWindow.fadeStep;
    StepClockScreenFade(&saverWindow.screen, FadeLevelAtStep(saverWindow.fadeStep, FadeSteps));
    if (!ClockScreenFading(&saverWindow.screen))
        StopFade(window);
    saverWindow.framesStale = TRUE;
    InvalidateRect(window, NULL, FALSE);
}

// A change went in fading (FadeInNextFaces): its first step is drawn with this paint, the
// others by the fade's timer. Without the timer the new faces show at once.
static void StartFade(HWND window)
{
    if (!ClockScreenFading(&saverWindow.screen))
        return;
    saverWindow.fadeStep = 0;
    StepFade(window);
    if (saverWindow.fadeStep > 0 && SetTimer(window, FadeTimerId, FadeStepMs, NULL) == 0)
        StopFade(window);
}

// Gives up the clocks: their buffers are released, by the face job if it still draws into them.
static void ReleaseClocks(HWND window)
{
    StopFade(window);
    GiveUpFaces(&saverWindow.screen);
    ReleaseClockScreen(&saverWindow.screen);
}

// Releases every clock's buffers (each at most once), stops the tick and the display's
// notifications, and ends the message loop.
static void TearDown(HWND window)
{
    saverWindow.closing = TRUE;
    KillTimer(window, TickTimerId);
    KillTimer(window, FadeTimerId);
    saverWindow.fadeStep = 0;
    StopSaverProtocol();
    StopPictureSchedule(&saverWindow.screen);
    ReleaseClockScreen(&saverWindow.screen);
    PostQuitMessage(0);
}

// Makes every clock afresh (their faces are drawn at the next paint): full screen one a
// monitor of `display` (or the main one only), in the preview one clock in buffers enlarged
// from the client size. A clock whose buffers cannot be made stays black; the others draw.
static void BuildClocks(HWND window, const DisplayLayout *display)
{
    ReleaseClocks(window);
    FollowDisplaysOf(display);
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
    saverWindow.framesStale = TRUE;
    SYSTEMTIME now;
    ReadSaverTime(&now);
    DrawFacesOf(window, &saverWindow.screen, &now);
}

// The tick cannot go without its timer: the window is not made (WM_CREATE's -1), and start-up
// says so as for a window that cannot be made.
static LRESULT OnCreate(HWND window)
{
    DisplayLayout display;
    ZeroMemory(&display, sizeof(display));
    if (InSaverMode())
        ReadSaverDisplays(&display);
    SYSTEMTIME now;
    ReadSaverTime(&now);
    StartPictureSchedule(&saverWindow.settings, saverWindow.look.typeface, InSaverMode(), &now);
    BuildClocks(window, &display);
    saverWindow.closing = FALSE;
    saverWindow.runStart = GetTickCount();
    // The system then destroys the window: WM_DESTROY tears down what was made.
    if (SetTimer(window, TickTimerId, TickPeriodMs, NULL) == 0)
        return -1;
    StartSaverProtocol(window);
    return 0;
}

static BOOL SameSecond(const SYSTEMTIME *a, const SYSTEMTIME *b)
{
    return a->wSecond == b->wSecond && a->wMinute == b->wMinute && a->wHour == b->wHour && a->wDay == b->wDay
        && a->wMonth == b->wMonth && a->wYear == b->wYear;
}

// Brings every clock to one reading of the time, so that all of them show the same second,
// and invalidates what changed: at a new second only the hands' areas, at a new minute (or
// a new face, or after ForgetClockFrames) the whole clocks. The frames always hold the whole
// current picture, so a paint copies its update region from them.
static void UpdateClocks(HWND window, const SYSTEMTIME *now, BOOL dimmed)
{
    if (saverWindow.closing || SaverDisplayOff())
        return;
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &saverWindow.look;
    // Full screen only, and only where the user (or a policy) has not turned the address off.
    inputs.homePageOverlay = InSaverMode() && saverWindow.settings.showHomePage != HomePageHidden;
    inputs.dimmed = dimmed;
    // Dimmed, each face is darkened once; the frames then copy the dark face.
    if (inputs.dimmed)
        DimClockScreen(&saverWindow.screen);
    DrawClockScreenFrames(&saverWindow.screen, &inputs, now);
    saverWindow.framesTime = *now;
    saverWindow.framesStale = FALSE;
    saverWindow.framesDimmed = dimmed;
    HRGN changed = CreateClockScreenChangesRegion(&saverWindow.screen);
    if (changed != NULL) {
        InvalidateRgn(window, changed, FALSE);
        DeleteObject(changed);
    }
}

static LRESULT OnPaint(HWND window)
{
    // A paint at a second the frames do not show yet, or after something but the time
    // changed, brings them to it first (and adds what that changed to the update region);
    // another paint (the window uncovered) copies the frames as they are.
    SYSTEMTIME now;
    ReadSaverTime(&now);
    BOOL dimmed = RunDimmed();
    if (saverWindow.framesStale || dimmed != saverWindow.framesDimmed || !SameSecond(&now, &saverWindow.framesTime))
        UpdateClocks(window, &now, dimmed);
    PAINTSTRUCT paint;
    ZeroMemory(&paint, sizeof(paint));
    HDC paintDC = BeginPaint(window, &paint);
    // After TearDown the buffers are gone, and with the display off nobody sees them: a
    // paint then only validates the window.
    if (!saverWindow.closing && !SaverDisplayOff()) {
        // Each clock's frame to its place, one to one full screen, shrunk into the client area
        // in the preview; held to the update region by the paint.
        RECT client;
        ZeroMemory(&client, sizeof(client));
        GetClientRect(window, &client);
        PresentClockScreen(&saverWindow.screen, paintDC, &client);
    }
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
    TakeCursorReference();
    RedrawClocks(window);
}

// Follows the displays when they differ from those the clocks were made for.
static BOOL FollowChangedDisplays(HWND window)
{
    DisplayLayout display;
    if (!ReadChangedDisplays(&display))
        return FALSE;
    FollowDisplays(window, &display);
    return TRUE;
}

static LRESULT OnDisplayChange(HWND window)
{
    if (InSaverMode() && !saverWindow.closing)
        FollowChangedDisplays(window);
    return 0;
}

// Each tick reads the time once: the displays first (full screen), then the faces follow it
// and the clocks are brought to it. A fade's own timer draws its next step instead; a fade
// still running at the next tick ends there, so that it never outlasts its second.
static LRESULT OnTimer(HWND window, WPARAM timerId)
{
    if (saverWindow.closing)
        return 0;
    if (timerId == FadeTimerId && saverWindow.fadeStep > 0) {
        StepFade(window);
        return 0;
    }
    if (saverWindow.fadeStep > 0 || SaverFading()) {
        StopFade(window);
        RedrawClocks(window);
    }
    if (InSaverMode() && TickWantsDisplaysRead() && FollowChangedDisplays(window))
        return 0;
    SYSTEMTIME now;
    ReadSaverTime(&now);
    if (FollowFacesAtTick(window, &saverWindow.screen, &now, ChangesMayFade()))
        RedrawClocks(window);
    StartFade(window);
    UpdateClocks(window, &now, RunDimmed());
    return 0;
}

// Draws every clock whole as soon as the messages waiting are taken, for the time it is then
// (and that minute's place). A flood of these merges into one paint.
static void RedrawNow(HWND window)
{
    if (saverWindow.closing || SaverDisplayOff())
        return;
    StopFade(window);
    if (FacesFollowTime()) {
        SYSTEMTIME now;
        ReadSaverTime(&now);
        FollowFaces(window, &saverWindow.screen, &now, FALSE);
    }
    ForgetClockFrames(&saverWindow.screen);
    RedrawClocks(window);
}

static LRESULT OnFaceDrawn(HWND window, WPARAM number, LPARAM index)
{
    if (ScheduleFaceDrawn(&saverWindow.screen, number, index))
        RedrawClocks(window);
    return 0;
}

static LRESULT OnNextFaceDrawn(HWND window, WPARAM number, LPARAM index)
{
    // The time only for the job's end, after which the faces follow it.
    SYSTEMTIME now;
    ZeroMemory(&now, sizeof(now));
    if (index < 0)
        ReadSaverTime(&now);
    if (ScheduleNextFaceDrawn(window, &saverWindow.screen, number, index, &now, index < 0 && ChangesMayFade())) {
        RedrawClocks(window);
        StartFade(window);
    }
    return 0;
}

// The display off: the tick stops and nothing is drawn. On or dimmed again: the tick goes on
// and the clocks are drawn at once, not behind the messages waiting (only the system sends
// it). Back from sleep: drawn at once.
static LRESULT OnPowerBroadcast(HWND window, WPARAM wParam, LPARAM lParam)
{
    SaverPowerChange change = PowerNoChange;
    LRESULT result = OnSaverPowerBroadcast(window, wParam, lParam, &change);
    switch (change) {
    case PowerDisplayOff:
        KillTimer(window, TickTimerId);
        StopFade(window);
        break;
    case PowerDisplayOn:
        if (!saverWindow.closing)
            SetTimer(window, TickTimerId, TickPeriodMs, NULL);
        RedrawNow(window);
        UpdateWindow(window);
        break;
    case PowerResumed:
        RedrawNow(window);
        break;
    default:
        break;
    }
    return result;
}

static LRESULT OnTimeChange(HWND window)
{
    RedrawNow(window);
    return 0;
}

static LRESULT OnClose(HWND window)
{
    if (SaverMayClose())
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
    case WM_TIMER:          return OnTimer(window, wParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:    return OnSaverInput(window);
    case WM_MOUSEMOVE:      return OnSaverMouseMove(window);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:     return OnSaverActivation(window, message, wParam, lParam);
    case WM_SETCURSOR:      return OnSaverSetCursor();
    case WM_SYSCOMMAND:     return OnSaverSysCommand(window, wParam, lParam);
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
