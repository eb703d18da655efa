// tickabee.scr full screen on two monitors, started as the system starts it, under a
// Wine session that shows two monitors (tests/window_monitors_tests.sh sets it up):
//   SideBySide.*      1024 x 768 at 0,0 (main) beside 800 x 600 at 1024,0
//   MainOnTheRight.*  the same two, the 800 x 600 one the main: virtual screen from x = -1024
// The clocks are read back from the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"
#include "support/test_support.h"
#include "window_ring.h"

namespace {

const DWORD timeLimitMs = 20000;
const DWORD settleMs = 1500;   // the first paint of two clocks, wallpaper fills included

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

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        SetInstallPath(BuildPath(L"pictures").c_str());
    }
    void TearDown() override
    {
        KillChild(&child);
        DeleteInstallPath();
        DeleteUserSettings();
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

}  // namespace
