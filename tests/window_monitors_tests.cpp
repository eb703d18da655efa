// tickabee.scr full screen on two monitors, started as the system starts it, under a
// Wine session that shows two monitors (tests/window_monitors_tests.sh sets it up):
//   SideBySide.*      1024 x 768 at 0,0 (main) beside 800 x 600 at 1024,0
//   MainOnTheRight.*  the same two, the 800 x 600 one the main: virtual screen from x = -1024
//   DisplayChange.*   one 1280 x 1024 monitor that can change to 1024 x 768 and back, through
//                     the 64-bit helper named by TICKABEE_DISPLAY_MODE_HELPER
// The clocks are read back from the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/test_support.h"
#include "tools/process_usage.h"
#include "window_ring.h"

namespace {

const DWORD timeLimitMs = 20000;
const DWORD settleMs = 1500;   // the rest of the first paint of two clocks, wallpaper fills included

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info))
        ((std::vector<MONITORINFO> *)data)->push_back(info);
    return TRUE;
}

std::vector<MONITORINFO> Monitors()
{
    std::vector<MONITORINFO> monitors;
    EnumDisplayMonitors(NULL, NULL, AddMonitor, (LPARAM)&monitors);
    return monitors;
}

RECT VirtualScreen()
{
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    RECT r = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return r;
}

std::string Describe(const RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(NULL);
    COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(NULL, screen);
    return pixel;
}

// The ring point of the clock a monitor of that rectangle shows, in screen coordinates.
POINT MonitorRingPoint(const RECT &monitor)
{
    POINT ring = RingPoint(monitor.right - monitor.left, monitor.bottom - monitor.top);
    ring.x += monitor.left;
    ring.y += monitor.top;
    return ring;
}

// The screen pixel at `point` once it is the ring's blue, or the last one seen after `ms`.
COLORREF WaitForRingBlue(POINT point, DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        COLORREF pixel = ScreenPixel(point.x, point.y);
        if (IsRingBlue(pixel) || GetTickCount() - start >= ms)
            return pixel;
        PumpMessages(100);
    }
}

class TwoMonitors : public CleanRegistryTest {
protected:
    void SetUp() override
    {
        CleanRegistryTest::SetUp();
        SetInstallPath(BuildPath(L"pictures").c_str());
    }
    void TearDown() override
    {
        KillChild(&child);
        CleanRegistryTest::TearDown();
    }

    // The session's monitors: the main one first, the other second.
    void ExpectSession(const RECT &virtualScreen, const RECT &main, const RECT &other)
    {
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "the session shows two monitors";
        RECT actual = VirtualScreen();
        ASSERT_TRUE(EqualRect(&actual, &virtualScreen)) << Describe(actual);
        std::vector<MONITORINFO> monitors = Monitors();
        ASSERT_EQ(monitors.size(), 2u);
        for (const MONITORINFO &m : monitors) {
            const RECT &expected = (m.dwFlags & MONITORINFOF_PRIMARY) ? main : other;
            EXPECT_TRUE(EqualRect(&m.rcMonitor, &expected)) << Describe(m.rcMonitor);
        }
        this->main = main;
        this->other = other;
    }

    // Starts the saver full screen with the cursor at `cursor`; returns its window.
    HWND StartSaver(POINT cursor)
    {
        SetCursorPos(cursor.x, cursor.y);
        PumpMessages(50);
        EXPECT_TRUE(StartChild(L"\"" + BuildPath(L"tickabee.scr") + L"\" /s", &child));
        HWND window = WaitForProcessWindow(child.info.dwProcessId, "TICKABEE", NULL, timeLimitMs);
        EXPECT_NE(window, nullptr);
        // The first paint has begun once the main monitor shows its ring; the others follow.
        WaitForRingBlue(MonitorRingPoint(main), timeLimitMs);
        PumpMessages(settleMs);
        return window;
    }

    bool StillRunning()
    {
        return child.info.hProcess != NULL && WaitForSingleObject(child.info.hProcess, 700) == WAIT_TIMEOUT;
    }

    DWORD EndWithKey(HWND window)
    {
        PostMessageA(window, WM_KEYDOWN, 'Q', 0);
        return WaitChild(&child, timeLimitMs);
    }

    // One window over the virtual screen, and each monitor's own clock on it.
    void ExpectAClockOnEachMonitor(HWND window)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        RECT virtualScreen = VirtualScreen();
        EXPECT_TRUE(EqualRect(&rect, &virtualScreen)) << Describe(rect);
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
        const RECT *monitors[] = {&main, &other};
        for (const RECT *monitor : monitors) {
            SCOPED_TRACE(Describe(*monitor));
            POINT ring = MonitorRingPoint(*monitor);
            COLORREF pixel = ScreenPixel(ring.x, ring.y);
            EXPECT_TRUE(IsRingBlue(pixel)) << std::hex << pixel;
            EXPECT_EQ(WindowFromPoint(ring), window);
        }
    }

    ChildProcess child = {};
    RECT main = {};
    RECT other = {};
};

class SideBySide : public TwoMonitors {
protected:
    void SetUp() override
    {
        TwoMonitors::SetUp();
        ExpectSession({0, 0, 1824, 768}, {0, 0, 1024, 768}, {1024, 0, 1824, 600});
    }
};

TEST_F(SideBySide, OneWindowOverTheVirtualScreenWithAClockOnEachMonitor)
{
    HWND window = StartSaver({400, 300});
    ASSERT_NE(window, nullptr);
    ExpectAClockOnEachMonitor(window);
    // Below the smaller monitor no monitor shows anything; the window is black there.
    EXPECT_EQ(ScreenPixel(1400, 700), RGB(0, 0, 0));
    EXPECT_EQ(EndWithKey(window), 0u);
}

TEST_F(SideBySide, MainOnlyLeavesTheOtherMonitorBlack)
{
    DWORD mainOnly = MonitorsMainOnly;
    SetUserValueRaw(L"monitors", REG_DWORD, &mainOnly, sizeof(mainOnly));
    HWND window = StartSaver({400, 300});
    ASSERT_NE(window, nullptr);
    POINT ring = MonitorRingPoint(main);
    COLORREF pixel = ScreenPixel(ring.x, ring.y);
    EXPECT_TRUE(IsRingBlue(pixel)) << std::hex << pixel;
    // The other monitor: black at its ring, its centre and its corners.
    ring = MonitorRingPoint(other);
    const POINT blacks[] = {ring, {1424, 300}, {1026, 2}, {1821, 597}};
    for (const POINT &p : blacks)
        EXPECT_EQ(ScreenPixel(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    EXPECT_EQ(EndWithKey(window), 0u);
}

struct JumpCase {
    const char *name;
    int dx;
    int dy;
    bool ends;
};

const JumpCase jumpCases[] = {
    {"10 and 10 pixels", 10, 10, false},
    {"11 pixels right", 11, 0, true},
    {"11 pixels up", 0, -11, true},
};

TEST_F(SideBySide, TheMovementRuleHoldsOnTheSecondMonitor)
{
    const POINT start = {1424, 300};
    for (const JumpCase &c : jumpCases) {
        SCOPED_TRACE(c.name);
        HWND window = StartSaver(start);
        ASSERT_NE(window, nullptr);
        SetCursorPos(start.x + c.dx, start.y + c.dy);
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_MOUSEMOVE, 0, 0, SMTO_NORMAL, 5000, &result);
        if (c.ends) {
            EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
        } else {
            EXPECT_TRUE(StillRunning());
            EXPECT_EQ(EndWithKey(window), 0u);
        }
    }
}

class MainOnTheRight : public TwoMonitors {
protected:
    void SetUp() override
    {
        TwoMonitors::SetUp();
        ExpectSession({-1024, 0, 800, 768}, {0, 0, 800, 600}, {-1024, 0, 0, 768});
    }
};

TEST_F(MainOnTheRight, BothClocksAreWhereTheMonitorsAre)
{
    HWND window = StartSaver({400, 300});
    ASSERT_NE(window, nullptr);
    ExpectAClockOnEachMonitor(window);
    EXPECT_EQ(ScreenPixel(400, 700), RGB(0, 0, 0)) << "below the main monitor";
    EXPECT_EQ(EndWithKey(window), 0u);
}

class DisplayChange : public TwoMonitors {};

// Changes the display mode through the helper; true when the system took the mode.
// Changes the display mode through the helper: its exit code, 100 when the mode changed
// (ChangeDisplaySettingsEx's DISP_CHANGE_ code plus 100 otherwise), STILL_ACTIVE when it did
// not start or end in time, 0 without a helper.
DWORD ChangeMode(int width, int height)
{
    wchar_t helper[MAX_PATH] = L"";
    if (GetEnvironmentVariableW(L"TICKABEE_DISPLAY_MODE_HELPER", helper, MAX_PATH) == 0)
        return 0;
    ChildProcess change = {};
    if (!StartChild(L"\"" + std::wstring(helper) + L"\" " + std::to_wstring(width) + L" " + std::to_wstring(height),
                    &change))
        return STILL_ACTIVE;
    return WaitChild(&change, timeLimitMs);
}

// Whether the window gets the expected rectangle within `ms`; `rect` is the last one seen.
bool WaitForWindowRect(HWND window, const RECT &expected, DWORD ms, RECT *rect)
{
    DWORD start = GetTickCount();
    for (;;) {
        GetWindowRect(window, rect);
        if (EqualRect(rect, &expected))
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        PumpMessages(50);
    }
}

SIZE_T PrivateBytes(HANDLE process)
{
    SIZE_T privateBytes = 0;
    SIZE_T workingSet = 0;
    ReadMemoryUsage(process, &privateBytes, &workingSet);
    return privateBytes;
}

TEST_F(DisplayChange, TheWindowFollowsTwentyModeChangesAndRedrawsTheClock)
{
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    RECT start = VirtualScreen();
    const RECT large = {0, 0, 1280, 1024};
    ASSERT_TRUE(EqualRect(&start, &large)) << Describe(start);
    main = large;
    HWND window = StartSaver({400, 300});
    ASSERT_NE(window, nullptr);
    const RECT small = {0, 0, 1024, 768};
    SIZE_T privateAfterTwo = 0;
    for (int change = 0; change < 20; ++change) {
        SCOPED_TRACE("change " + std::to_string(change));
        const RECT &mode = change % 2 == 0 ? small : large;
        DWORD changed = ChangeMode(mode.right, mode.bottom);
        ASSERT_EQ(changed, 100u) << "the helper ended with " << changed
                                 << ": 100 + ChangeDisplaySettingsEx's result, 259 if it did not start or end in time";
        // The message, or else the next tick, moves the window; on a loaded machine either
        // may take a few seconds.
        RECT rect = {};
        ASSERT_TRUE(WaitForWindowRect(window, mode, 15000, &rect))
            << "the window takes the new size; it is " << Describe(rect) << " on a virtual screen of "
            << Describe(VirtualScreen());
        // The next paint draws the face again. The screen may show the old clock's ring for
        // a while, so the pixel is read after a pause, and waited for only on a slow machine.
        PumpMessages(1200);
        COLORREF pixel = WaitForRingBlue(RingPoint(mode.right, mode.bottom), 10000);
        EXPECT_TRUE(IsRingBlue(pixel)) << std::hex << pixel;
        ASSERT_TRUE(StillRunning()) << "a display change is no reason to close";
        if (change == 1)
            privateAfterTwo = PrivateBytes(child.info.hProcess);
    }
    // The buffers are made afresh at each change (10 MB at 1280 x 1024): a leak of them shows.
    SIZE_T privateAfterTwenty = PrivateBytes(child.info.hProcess);
    EXPECT_LE(privateAfterTwenty, privateAfterTwo + (4u << 20))
        << privateAfterTwo / 1024 << " KB -> " << privateAfterTwenty / 1024 << " KB";
    EXPECT_EQ(EndWithKey(window), 0u);
}

}  // namespace
