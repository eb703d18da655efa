// The saver window: buffers, tick, paint and the rules that dismiss the saver.
#include "host/saver_window.h"

#include <stdlib.h>

#include "host/password.h"
#include "host/process_state.h"
#include "render/clock.h"
#include "render/clock_buffers.h"

enum {
    TickTimerId = 1,
    TickPeriodMs = 1000,
    MovementThreshold = 10     // a jump of more than this many pixels on one axis dismisses
};

// The saver window's own state.
struct SaverWindowState {
    ClockBuffers buffers;       // face and frame, from creation to tear-down
    POINT lastCursorPos;        // reference for the movement rule: taken at creation, moved by every small move
    BOOL closing;               // set by TearDown: nothing is drawn or ticked after it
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

// Releases both buffers (each at most once) and ends the message loop.
static void TearDown(void)
{
    saverWindow.closing = TRUE;
    ReleaseClockBuffers(&saverWindow.buffers);
    PostQuitMessage(0);
}

static LRESULT OnCreate(HWND window)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    int width = 0;
    int height = 0;
    ChooseBufferSize(!InSaverMode(), client.right, client.bottom, &width, &height);
    // A window created again in the same process must not leak the earlier buffers,
    // and draws its face again into the new ones.
    ReleaseClockBuffers(&saverWindow.buffers);
    HDC windowDC = GetDC(window);
    CreateClockBuffers(windowDC, width, height, &saverWindow.buffers);
    ReleaseDC(window, windowDC);
    saverWindow.closing = FALSE;
    host.clockBuffers = &saverWindow.buffers;
    SetTimer(window, TickTimerId, TickPeriodMs, NULL);
    GetCursorPos(&saverWindow.lastCursorPos);
    return 0;
}

// Copies the frame to the window: one to one full screen, shrunk into the client area
// in the preview.
static void ShowFrame(HWND window, HDC paintDC)
{
    const ClockBuffers *buffers = &saverWindow.buffers;
    if (InSaverMode()) {
        PresentFrame(paintDC, 0, 0, buffers->width, buffers->height, buffers);
        return;
    }
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    PresentFrame(paintDC, 0, 0, client.right, client.bottom, buffers);
}

static LRESULT OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    ZeroMemory(&paint, sizeof(paint));
    HDC paintDC = BeginPaint(window, &paint);
    // After TearDown the buffers are gone: a late paint only validates the window.
    if (!saverWindow.closing) {
        DrawClock(saverWindow.buffers.width, saverWindow.buffers.height);
        ShowFrame(window, paintDC);
        saverWindow.buffers.faceDirty = FALSE;
    }
    EndPaint(window, &paint);
    return 0;
}

static LRESULT OnTimer(HWND window)
{
    if (!saverWindow.closing)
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
    case WM_CLOSE:          return OnClose();
    case WM_DESTROY:        return OnDestroy();
    default:                return DefWindowProcA(window, message, wParam, lParam);
    }
}
