// tickabee.scr started as the system starts it, full screen and as a preview: the
// window it opens, the screen-saver-running state, and what ends it with which code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "window_ring.h"

namespace {

const DWORD timeLimitMs = 20000;
const DWORD settleMs = 700;           // long enough for a posted message to have been handled
const POINT startCursor = {400, 300};

// The system's screen-saver-running state, asked by a fresh process: 0 off, 1 on.
DWORD ScreenSaverRunningState()
{
    ChildProcess probe = {};
    if (!StartChild(L"\"" + BuildPath(L"tests\\window_running_probe.exe") + L"\"", &probe))
        return 3;
    return WaitChild(&probe, timeLimitMs);
}

LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
    return (LRESULT)result;
}

class SaverProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        SetInstallPath(BuildPath(L"pictures").c_str());
        SetCursorPos(startCursor.x, startCursor.y);
        PumpMessages(50);
    }
    void TearDown() override
    {
        KillChild(&child);
        DeleteInstallPath();
        DeleteUserSettings();
    }

    // Starts the saver and waits for its window of the class TICKABEE.
    HWND StartSaver(const wchar_t *arguments)
    {
        SetCursorPos(startCursor.x, startCursor.y);
        EXPECT_TRUE(StartChild(SaverCommandLine(arguments), &child));
        HWND window = WaitForProcessWindow(child.info.dwProcessId, "TICKABEE", NULL, timeLimitMs);
        EXPECT_NE(window, nullptr);
        // Let the first paint reach the screen and the message loop start.
        PumpMessages(settleMs);
        return window;
    }

    bool StillRunning(DWORD ms = settleMs)
    {
        return child.info.hProcess != NULL && WaitForSingleObject(child.info.hProcess, ms) == WAIT_TIMEOUT;
    }

    // Ends a saver that is still running with a key and returns its exit code.
    DWORD EndWithKey(HWND window)
    {
        PostMessageA(window, WM_KEYDOWN, 'Q', 0);
        return WaitChild(&child, timeLimitMs);
    }

    ChildProcess child = {};
};

TEST_F(SaverProcess, FullScreenTopmostPopupThatPaintsTheClock)
{
    // No argument opens the options instead (startup_process_tests).
    const wchar_t *argumentSets[] = {L"/s", L"-S"};
    for (const wchar_t *arguments : argumentSets) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        HWND window = StartSaver(arguments);
        ASSERT_NE(window, nullptr);
        LONG style = GetWindowLongA(window, GWL_STYLE);
        EXPECT_TRUE(style & WS_POPUP);
        EXPECT_FALSE(style & WS_CHILD);
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(WindowTextA(window), "Tickabee");
        RECT rect;
        GetWindowRect(window, &rect);
        int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, 0);
        EXPECT_EQ(rect.right, screenWidth);
        EXPECT_EQ(rect.bottom, screenHeight);

        // The face is drawn on a thread of its own, the window black until it is there: the
        // ring shows within the time limit.
        POINT ring = RingPoint(screenWidth, screenHeight);
        COLORREF pixel = 0;
        for (DWORD start = GetTickCount(); GetTickCount() - start < timeLimitMs; PumpMessages(50)) {
            HDC screen = GetDC(NULL);
            pixel = GetPixel(screen, ring.x, ring.y);
            ReleaseDC(NULL, screen);
            if (IsRingBlue(pixel))
                break;
        }
        EXPECT_TRUE(IsRingBlue(pixel)) << std::hex << pixel;

        EXPECT_EQ(EndWithKey(window), 0u);
    }
}

TEST_F(SaverProcess, HidesTheCursorOverItsWindow)
{
    HWND window = StartSaver(L"/s");
    ASSERT_NE(window, nullptr);
    // A small move within the threshold makes the system ask the window for a cursor.
    SetCursorPos(startCursor.x + 3, startCursor.y + 3);
    PumpMessages(settleMs);
    POINT position = {startCursor.x + 3, startCursor.y + 3};
    EXPECT_EQ(WindowFromPoint(position), window);
    // Under Wine a thread starts without a cursor, so this alone cannot tell the
    // hiding apart; window_tests shows WM_SETCURSOR taking a shown cursor away.
    CURSORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(info.hCursor, nullptr);
    EXPECT_TRUE(StillRunning());
    EXPECT_EQ(EndWithKey(window), 0u);
}

TEST_F(SaverProcess, ScreenSaverRunningStateIsOnWhileItRunsAndOffAfter)
{
    ASSERT_EQ(ScreenSaverRunningState(), 0u) << "off before the saver starts";
    HWND window = StartSaver(L"/s");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ScreenSaverRunningState(), 1u);
    EXPECT_EQ(EndWithKey(window), 0u);
    EXPECT_EQ(ScreenSaverRunningState(), 0u);
}

typedef void (*Action)(HWND window);

void PressKey(HWND window) { PostMessageA(window, WM_KEYDOWN, 'K', 0x001E0001); }
void PressAlt(HWND window) { PostMessageA(window, WM_SYSKEYDOWN, VK_MENU, 0x20380001); }
void PressLeft(HWND window) { PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)); }
void PressRight(HWND window) { PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10)); }
void PressMiddle(HWND window) { PostMessageA(window, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10)); }
void ReleaseLeft(HWND window) { PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10)); }
void TurnWheel(HWND window) { PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); }

void MoveCursorBy(HWND window, int dx, int dy)
{
    SetCursorPos(startCursor.x + dx, startCursor.y + dy);
    SendWithin(window, WM_MOUSEMOVE, 0, 0);
}

void Jump11(HWND window) { MoveCursorBy(window, 11, 0); }
void Move10And10(HWND window) { MoveCursorBy(window, 10, 10); MoveCursorBy(window, 20, 20); }

void Move100InStepsOf5(HWND window)
{
    for (int step = 1; step <= 20; ++step)
        MoveCursorBy(window, 5 * step, 0);
}

void StartScreenSaverCommand(HWND window) { SendWithin(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0); }
void Suspend(HWND window) { SendWithin(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0); }

struct DismissCase {
    const char *name;
    Action action;
    bool ends;
};

const DismissCase dismissCases[] = {
    {"a key", PressKey, true},
    {"the Alt key", PressAlt, true},
    {"the left button", PressLeft, true},
    {"the right button", PressRight, true},
    {"the middle button", PressMiddle, true},
    {"an 11-pixel jump", Jump11, true},
    {"a suspend notice", Suspend, true},
    {"10 and 10 pixels, twice", Move10And10, false},
    {"100 pixels in steps of 5", Move100InStepsOf5, false},
    {"a button release", ReleaseLeft, false},
    {"the wheel", TurnWheel, false},
    {"the start-screen-saver command", StartScreenSaverCommand, false},
};

TEST_F(SaverProcess, WhatEndsTheSaverAndWhatDoesNot)
{
    for (const DismissCase &c : dismissCases) {
        SCOPED_TRACE(c.name);
        HWND window = StartSaver(L"/s");
        ASSERT_NE(window, nullptr);
        c.action(window);
        if (c.ends) {
            EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
        } else {
            EXPECT_TRUE(StillRunning());
            EXPECT_EQ(EndWithKey(window), 0u);
        }
    }
}

TEST_F(SaverProcess, PowerQueryIsGrantedAndTheSaverGoesOn)
{
    HWND window = StartSaver(L"/s");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendWithin(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 1);
    EXPECT_TRUE(StillRunning());
    EXPECT_EQ(EndWithKey(window), 0u);
}

// The preview host: a window of WIDTH x HEIGHT client pixels that starts the saver
// with /p and its handle, as the Display control panel does.
class PreviewProcess : public SaverProcess {
protected:
    void TearDown() override
    {
        KillChild(&previewHost);
        if (saverProcess != NULL) {
            if (WaitForSingleObject(saverProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(saverProcess, 99);
            CloseHandle(saverProcess);
        }
        SaverProcess::TearDown();
    }

    // Starts the host; returns the saver's window inside it.
    HWND StartPreviewHost(int width, int height)
    {
        std::wstring line = L"\"" + BuildPath(L"tests\\window_preview_host.exe") + L"\" "
                            + std::to_wstring(width) + L" " + std::to_wstring(height) + L" \""
                            + BuildPath(L"tickabee.scr") + L"\" 60000";
        EXPECT_TRUE(StartChild(line, &previewHost));
        hostWindow = WaitForProcessWindow(previewHost.info.dwProcessId, "TickabeePreviewHost", NULL, timeLimitMs);
        if (hostWindow == NULL)
            return NULL;
        HWND saver = WaitForChildWindow(hostWindow, "TICKABEE", timeLimitMs);
        if (saver == NULL)
            return NULL;
        DWORD saverId = 0;
        GetWindowThreadProcessId(saver, &saverId);
        saverProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, saverId);
        PumpMessages(settleMs);
        return saver;
    }

    bool SaverStillRunning()
    {
        return saverProcess != NULL && WaitForSingleObject(saverProcess, settleMs) == WAIT_TIMEOUT;
    }

    ChildProcess previewHost = {};
    HWND hostWindow = NULL;
    HANDLE saverProcess = NULL;
};

struct HostSize {
    int width;
    int height;
};

TEST_F(PreviewProcess, ChildOfTheHostWithItsClientSizeEndedByDestroyingTheHost)
{
    const HostSize sizes[] = {{152, 112}, {768, 600}};
    for (const HostSize &size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        HWND saver = StartPreviewHost(size.width, size.height);
        ASSERT_NE(saver, nullptr);
        EXPECT_EQ(GetParent(saver), hostWindow);
        LONG style = GetWindowLongA(saver, GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_FALSE(style & WS_POPUP);
        EXPECT_FALSE(GetWindowLongA(saver, GWL_EXSTYLE) & WS_EX_TOPMOST);
        RECT client;
        GetClientRect(saver, &client);
        EXPECT_EQ(client.right, size.width);
        EXPECT_EQ(client.bottom, size.height);
        EXPECT_EQ(ScreenSaverRunningState(), 0u) << "a preview never switches the state on";

        // The host's own window destroys itself on WM_CLOSE; its exit code is the saver's.
        PostMessageA(hostWindow, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitChild(&previewHost, timeLimitMs), 0u);
        ASSERT_EQ(WaitForSingleObject(saverProcess, timeLimitMs), WAIT_OBJECT_0);
        DWORD saverExit = 99;
        GetExitCodeProcess(saverProcess, &saverExit);
        EXPECT_EQ(saverExit, 0u);
        CloseHandle(saverProcess);
        saverProcess = NULL;
    }
}

TEST_F(PreviewProcess, InputDoesNothingInThePreview)
{
    HWND saver = StartPreviewHost(152, 112);
    ASSERT_NE(saver, nullptr);
    SendWithin(saver, WM_KEYDOWN, 'K', 0);
    SendWithin(saver, WM_SYSKEYDOWN, VK_MENU, 0x20000000);
    SendWithin(saver, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendWithin(saver, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    SendWithin(saver, WM_MBUTTONDOWN, MK_MBUTTON, 0);
    SendWithin(saver, WM_SYSCOMMAND, SC_CLOSE, 0);
    MoveCursorBy(saver, 200, 150);
    EXPECT_TRUE(SaverStillRunning());
    PostMessageA(hostWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitChild(&previewHost, timeLimitMs), 0u);
}

// The control panel may close just before the preview starts: without a live window to
// go in, the preview ends at once, with no window (a screen-sized child of the desktop
// would take no input and never end).
TEST_F(SaverProcess, PreviewWithoutALiveWindowEndsAtOnceWithoutAWindow)
{
    HWND dead = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(dead, nullptr);
    DestroyWindow(dead);
    std::wstring deadArguments = L"/p " + std::to_wstring((long)(LONG_PTR)dead);
    // The desktop as the parent would give a full-screen clock that nothing ends.
    std::wstring desktopArguments = L"/p " + std::to_wstring((DWORD)(ULONG_PTR)GetDesktopWindow());
    const std::wstring argumentSets[] = {L"/p",           L"/p 0",       L"/p abc",        L"/p -1",
                                         L"/p 99999999999", deadArguments, desktopArguments};
    for (const std::wstring &arguments : argumentSets) {
        SCOPED_TRACE(std::string(arguments.begin(), arguments.end()));
        ASSERT_TRUE(StartChild(SaverCommandLine(arguments), &child));
        bool windowSeen = false;
        DWORD start = GetTickCount();
        while (WaitForSingleObject(child.info.hProcess, 20) == WAIT_TIMEOUT && GetTickCount() - start < timeLimitMs) {
            if (WaitForProcessWindow(child.info.dwProcessId, NULL, NULL, 0) != NULL)
                windowSeen = true;
        }
        EXPECT_FALSE(windowSeen);
        EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
    }
}

}  // namespace
