// What the saver window hands on to the default window procedure: the monitor-power
// system command in Saver mode only, the screen-saver command never. This program is
// linked with its import of DefWindowProcW wrapped (window.cmake), so every call the
// window procedure makes to it is recorded here before it goes on to the real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <strsafe.h>

#include <vector>

#include "host/process_state.h"
#include "host/saver_window.h"
#include "support/test_support.h"

namespace {

struct DefaultCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<DefaultCall> defaultCalls;

}  // namespace

typedef LRESULT(WINAPI *WindowProcedure)(HWND, UINT, WPARAM, LPARAM);

extern "C" LRESULT WINAPI RecordingDefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The import slot the linker gives every call of DefWindowProcW, and the real one.
extern "C" WindowProcedure wrappedDefWindowProcW asm(WRAPPED_SLOT);
extern "C" WindowProcedure realDefWindowProcW asm(REAL_SLOT);
WindowProcedure wrappedDefWindowProcW = RecordingDefWindowProcW;

extern "C" LRESULT WINAPI RecordingDefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DefaultCall call = {window, message, wParam, lParam};
    defaultCalls.push_back(call);
    return realDefWindowProcW(window, message, wParam, lParam);
}

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

class DefaultProcedure : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host.instance = GetModuleHandleA(NULL);
        StringCchCopyW(host.productName, ARRAYSIZE(host.productName), L"Tickabee");
        StringCchCopyW(host.windowClassName, ARRAYSIZE(host.windowClassName), L"TICKABEE");
        SetDefaultSettings(&host.settings);
        ASSERT_NE(RegisterSaverClass(host.instance), 0);
    }
    void TearDown() override
    {
        if (window != NULL)
            DestroyWindow(window);
        if (parent != NULL)
            DestroyWindow(parent);
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    HWND Open(RunMode mode)
    {
        host.runMode = mode;
        host.parentWindow = NULL;
        if (mode == RunModePreview) {
            parent = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 20, 20, 152, 112, NULL, NULL,
                                     host.instance, NULL);
            host.parentWindow = parent;
        }
        window = CreateSaverWindow(host.instance, SW_SHOWNORMAL);
        return window;
    }

    // The system commands the window passed on since the last call.
    std::vector<DefaultCall> SystemCommandsPassedOn()
    {
        std::vector<DefaultCall> passed;
        for (const DefaultCall &call : defaultCalls)
            if (call.window == window && call.message == WM_SYSCOMMAND)
                passed.push_back(call);
        defaultCalls.clear();
        return passed;
    }

    HWND window = NULL;
    HWND parent = NULL;
};

TEST_F(DefaultProcedure, MonitorPowerReachesItUnchangedInSaverModeOnly)
{
    struct { RunMode mode; bool passedOn; } cases[] = {{RunModeSaver, true}, {RunModePreview, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode == RunModeSaver ? "saver" : "preview");
        ASSERT_NE(Open(c.mode), nullptr);
        SystemCommandsPassedOn();
        EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, (LPARAM)-1), 0);
        std::vector<DefaultCall> passed = SystemCommandsPassedOn();
        if (c.passedOn) {
            ASSERT_EQ(passed.size(), 1u);
            EXPECT_EQ(passed[0].wParam, (WPARAM)SC_MONITORPOWER);
            EXPECT_EQ(passed[0].lParam, (LPARAM)-1);
        } else {
            EXPECT_TRUE(passed.empty());
        }
        DestroyWindow(window);
        window = NULL;
        if (parent != NULL)
            DestroyWindow(parent);
        parent = NULL;
    }
}

TEST_F(DefaultProcedure, TheScreenSaverCommandAndTheOthersNeverReachIt)
{
    const RunMode modes[] = {RunModeSaver, RunModePreview};
    // The low four bits are not masked: 0xF171 is not monitor power.
    const WPARAM commands[] = {SC_SCREENSAVE, SC_CLOSE, SC_NEXTWINDOW, SC_PREVWINDOW, SC_MONITORPOWER + 1};
    for (RunMode mode : modes) {
        SCOPED_TRACE(mode == RunModeSaver ? "saver" : "preview");
        ASSERT_NE(Open(mode), nullptr);
        SystemCommandsPassedOn();
        for (WPARAM command : commands)
            EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, command, 0), 0) << std::hex << command;
        EXPECT_TRUE(SystemCommandsPassedOn().empty());
        EXPECT_TRUE(IsWindow(window));
        DestroyWindow(window);
        window = NULL;
        if (parent != NULL)
            DestroyWindow(parent);
        parent = NULL;
    }
}

}  // namespace
