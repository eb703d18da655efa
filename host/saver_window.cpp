// The saver window: buffers, tick, paint and the rules that dismiss the saver.
#include "host/saver_window.h"

#include <stdlib.h>

#include "host/password.h"
#include "host/process_state.h"
#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/monitor_layout.h"

enum {
    TickTimerId = 1,
    TickPeriodMs = 1000,
    MovementThreshold = 10     // a jump of more than this many pixels on one axis dismisses
};

// The saver window's own state.
struct SaverWindowState {
    DisplayLayout display;              // the displays the clocks were made for (full screen)
    MonitorLayout layout;               // the clocks: their buffers' sizes and places in the client area
    ClockBuffers clocks[MaxMonitors];   // each clock's face and frame, from creation to tear-down
    BOOL paintBlack;                    // the client area outside the clocks still to be painted black
    POINT lastCursorPos;    // reference for the movement rule: taken at creation, moved by every small move
    BOOL closing;           // set by TearDown: nothing is drawn or ticked after it
    DisplayReader displayReader;        // a test's stand-in for ReadDisplays; NULL for the system's
};

static SaverWindowState saverWindow;

static BOOL InSaverMode(void)
{
    return host.runMode == RunModeSaver;
}

static void SendCloseRequest(HWND window)
{
    SendMessageA(window, WM_CLOSE, 0, 0);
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
    if (!GetMonitorInfoA(monitor, &info))
        return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        display->mainIndex = display->count;
    display->monitors[display->count++] = info.rcMonitor;
    return TRUE;
}

void ReadDisplays(DisplayLayout *display)
{
    ZeroMemory(display, sizeof(*display));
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

void ReadSaverDisplays(DisplayLayout *display)
{
    if (saverWindow.displayReader != NULL)
        saverWindow.displayReader(display);
    else
        ReadDisplays(display);
}

void SetDisplayReader(DisplayReader reader)
{
    saverWindow.displayReader = reader;
}

const ClockBuffers *SaverClock(int index, ClockPlace *place)
{
    if (index < 0 || index >= saverWindow.layout.clockCount)
        return NULL;
    if (place != NULL)
        *place = saverWindow.layout.clocks[index];
    return &saverWindow.clocks[index];
}

static void ReleaseClocks(void)
{
    for (int i = 0; i < MaxMonitors; ++i)
        ReleaseClockBuffers(&saverWindow.clocks[i]);
}

// Releases every clock's buffers (each at most once) and ends the message loop.
static void TearDown(void)
{
    saverWindow.closing = TRUE;
    ReleaseClocks();
    PostQuitMessage(0);
}

// The clocks' places: full screen one a monitor of `display` (or the main one only); in
// the preview one clock in buffers enlarged from the client size.
static void ChooseClocks(HWND window, const DisplayLayout *display, MonitorLayout *layout)
{
    ZeroMemory(layout, sizeof(*layout));
    if (InSaverMode()) {
        ComputeMonitorLayout(&display->virtualScreen, display->monitors, display->count, display->mainIndex,
                             host.settings.monitors == MonitorsMainOnly, layout);
        return;
    }
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    layout->clockCount = 1;
    ChooseBufferSize(TRUE, client.right, client.bottom, &layout->clocks[0].width, &layout->clocks[0].height);
}

// Makes every clock's buffers afresh (their faces are drawn again at the next paint).
static void BuildClocks(HWND window, const DisplayLayout *display)
{
    // A window created again in the same process must not leak the earlier buffers.
    ReleaseClocks();
    saverWindow.display = *display;
    ChooseClocks(window, display, &saverWindow.layout);
    HDC windowDC = GetDC(window);
    for (int i = 0; i < saverWindow.layout.clockCount; ++i) {
        const ClockPlace *clock = &saverWindow.layout.clocks[i];
        CreateClockBuffers(windowDC, clock->width, clock->height, &saverWindow.clocks[i]);
    }
    ReleaseDC(window, windowDC);
    saverWindow.paintBlack = TRUE;
    host.clockBuffers = &saverWindow.clocks[0];
}

static LRESULT OnCreate(HWND window)
{
    DisplayLayout display;
    ZeroMemory(&display, sizeof(display));
    if (InSaverMode())
        ReadSaverDisplays(&display);
    BuildClocks(window, &display);
    saverWindow.closing = FALSE;
    SetTimer(window, TickTimerId, TickPeriodMs, NULL);
    GetCursorPos(&saverWindow.lastCursorPos);
    return 0;
}

// Paints black what no clock covers.
static void PaintUncovered(HWND window, HDC paintDC)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    int saved = SaveDC(paintDC);
    for (int i = 0; i < saverWindow.layout.clockCount; ++i) {
        const ClockPlace *clock = &saverWindow.layout.clocks[i];
        ExcludeClipRect(paintDC, clock->x, clock->y, clock->x + clock->width, clock->y + clock->height);
    }
    FillRect(paintDC, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RestoreDC(paintDC, saved);
}

// Copies a clock's frame to the window: one to one at its place full screen, shrunk
// into the client area in the preview.
static void ShowFrame(HWND window, HDC paintDC, int index)
{
    const ClockBuffers *buffers = &saverWindow.clocks[index];
    if (InSaverMode()) {
        const ClockPlace *clock = &saverWindow.layout.clocks[index];
        PresentFrame(paintDC, clock->x, clock->y, clock->width, clock->height, buffers);
        return;
    }
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    PresentFrame(paintDC, 0, 0, client.right, client.bottom, buffers);
}

// Draws and shows each clock in turn: DrawClock draws into host.clockBuffers.
static void PaintClocks(HWND window, HDC paintDC)
{
    if (saverWindow.paintBlack && InSaverMode())
        PaintUncovered(window, paintDC);
    saverWindow.paintBlack = FALSE;
    for (int i = 0; i < saverWindow.layout.clockCount; ++i) {
        ClockBuffers *buffers = &saverWindow.clocks[i];
        host.clockBuffers = buffers;
        DrawClock(buffers->width, buffers->height);
        ShowFrame(window, paintDC, i);
        buffers->faceDirty = FALSE;
    }
    host.clockBuffers = &saverWindow.clocks[0];
}

static LRESULT OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    ZeroMemory(&paint, sizeof(paint));
    HDC paintDC = BeginPaint(window, &paint);
    // After TearDown the buffers are gone: a late paint only validates the window.
    if (!saverWindow.closing)
        PaintClocks(window, paintDC);
    EndPaint(window, &paint);
    return 0;
}

BOOL SameDisplays(const DisplayLayout *a, const DisplayLayout *b)
{
    if (!EqualRect(&a->virtualScreen, &b->virtualScreen) || a->count != b->count || a->mainIndex != b->mainIndex)
        return FALSE;
    for (int i = 0; i < a->count && i < MaxMonitors; ++i) {
        if (!EqualRect(&a->monitors[i], &b->monitors[i]))
            return FALSE;
    }
    return TRUE;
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

static LRESULT OnDisplayChange(HWND window)
{
    if (!InSaverMode() || saverWindow.closing)
        return 0;
    DisplayLayout display;
    ReadSaverDisplays(&display);
    FollowDisplays(window, &display);
    return 0;
}

// Each tick also compares the displays with those the clocks were made for: the system
// sends WM_DISPLAYCHANGE with a time limit, and a saver busy past it never gets the message.
static LRESULT OnTimer(HWND window)
{
    if (saverWindow.closing)
        return 0;
    if (InSaverMode()) {
        DisplayLayout display;
        ReadSaverDisplays(&display);
        if (!SameDisplays(&display, &saverWindow.display)) {
            FollowDisplays(window, &display);
            return 0;
        }
    }
    InvalidateRect(window, NULL, FALSE);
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
    return DefWindowProcA(window, message, wParam, lParam);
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
        return DefWindowProcA(window, WM_SYSCOMMAND, wParam, lParam);
    return 0;
}

static LRESULT OnPowerBroadcast(HWND window, WPARAM wParam)
{
    switch (wParam) {
    case PBT_APMQUERYSUSPEND:
        return 1;
    case PBT_APMSUSPEND:
        SendCloseRequest(window);
        return 0;
    default:
        return 0;
    }
}

static LRESULT OnClose(void)
{
    if (passwordCheckActive)
        return 0;
    if (VerifySaverPassword() == 0)
        return 0;
    TearDown();
    return 0;
}

static LRESULT OnDestroy(void)
{
    TearDown();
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
    case WM_POWERBROADCAST: return OnPowerBroadcast(window, wParam);
    case WM_DISPLAYCHANGE:  return OnDisplayChange(window);
    case WM_CLOSE:          return OnClose();
    case WM_DESTROY:        return OnDestroy();
    default:                return DefWindowProcA(window, message, wParam, lParam);
    }
}
