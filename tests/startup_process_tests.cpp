// tickabee.scr started as the system starts it: the fatal start-up message and the
// exit codes of the run modes.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "support/test_support.h"

namespace {

const DWORD timeLimitMs = 20000;

class StartupProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteInstallPath();
        DeleteUserSettings();
    }
    void TearDown() override
    {
        KillChild(&child);
        DeleteInstallPath();
        DeleteUserSettings();
    }

    // Starts the saver with `arguments`, waits for the message box, checks its text
    // and caption, presses OK and returns the exit code.
    DWORD ExpectDamagedRegistryMessage(const wchar_t *arguments)
    {
        EXPECT_TRUE(StartChild(SaverCommandLine(arguments), &child));
        HWND box = WaitForProcessWindow(child.info.dwProcessId, "#32770", "Tickabee", timeLimitMs);
        EXPECT_NE(box, nullptr);
        if (box == NULL)
            return STILL_ACTIVE;
        EXPECT_EQ(MessageBoxText(box), "Registry information is damaged. Please reinstall screen saver");
        EXPECT_EQ(WindowTextA(box), "Tickabee");
        // One OK button and the error icon.
        EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
        EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return WaitChild(&child, timeLimitMs);
    }

    ChildProcess child = {};
};

TEST_F(StartupProcess, MissingInstallPathEndsEveryModeWithTheMessage)
{
    const wchar_t *argumentSets[] = {L"", L"/s", L"/c:1234", L"/p 0", L"/a 0"};
    for (const wchar_t *arguments : argumentSets) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        EXPECT_EQ(ExpectDamagedRegistryMessage(arguments), 1u);
    }
}

TEST_F(StartupProcess, ExpandableInstallPathIsDamagedToo)
{
    const wchar_t folder[] = L"%ProgramFiles%\\Tickabee";
    SetInstallPathRaw(REG_EXPAND_SZ, folder, sizeof(folder));
    EXPECT_EQ(ExpectDamagedRegistryMessage(L""), 1u);
}

TEST_F(StartupProcess, ConfigureOpensTheOptionsDialogAndExitsWithZero)
{
    SetInstallPath(L"C:\\");
    ASSERT_TRUE(StartChild(SaverCommandLine(L"/c"), &child));
    HWND dialog = WaitForProcessWindow(child.info.dwProcessId, "#32770", "Options of Tickabee", timeLimitMs);
    ASSERT_NE(dialog, nullptr);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
}

}  // namespace
