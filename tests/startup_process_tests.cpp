// tickabee.scr started as the system starts it: the fatal start-up message and the
// exit codes of the run modes.
#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "support/test_support.h"

namespace {

const DWORD timeLimitMs = 20000;

// A copy of the saver beside a gdiplus.dll whose GdiplusStartup fails. Windows looks in
// the program's folder first; Wine prefers its own gdiplus.dll unless the program's
// AppDefaults say otherwise, so the copy has a name of its own.
const wchar_t gdiplusFailsCopy[] = L"tests\\stand-ins\\gdiplus-fails\\tickabee-gdiplus-fails.scr";
const wchar_t gdiplusFailsOverridesKey[] = L"Software\\Wine\\AppDefaults\\tickabee-gdiplus-fails.scr\\DllOverrides";

class StartupProcess : public CleanRegistryTest {
protected:
    void TearDown() override
    {
        KillChild(&child);
        RegDeleteKeyW(HKEY_CURRENT_USER, gdiplusFailsOverridesKey);
        CleanRegistryTest::TearDown();
    }

    // Starts `program` with `arguments`, waits for the message box, checks its text and
    // caption, presses OK and returns the exit code.
    DWORD ExpectFatalMessage(const std::wstring &program, const wchar_t *arguments, const char *text)
    {
        EXPECT_TRUE(StartChild(CommandLineOf(program, arguments), &child));
        HWND box = WaitForProcessWindow(child.info.dwProcessId, "#32770", "Tickabee", timeLimitMs);
        EXPECT_NE(box, nullptr);
        if (box == NULL)
            return STILL_ACTIVE;
        EXPECT_EQ(MessageBoxText(box), text);
        EXPECT_EQ(WindowTextA(box), "Tickabee");
        // One OK button and the error icon.
        EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
        EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return WaitChild(&child, timeLimitMs);
    }

    DWORD ExpectDamagedRegistryMessage(const wchar_t *arguments)
    {
        return ExpectFatalMessage(BuildPath(L"tickabee.scr"), arguments,
                                  "Registry information is damaged. Please reinstall screen saver");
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

// An install path that names no folder of its own would have the clock look at the root of
// the current drive: it is the missing install folder, in the saver and its options alike.
TEST_F(StartupProcess, AnEmptyOrRelativeInstallPathIsMissingToo)
{
    const wchar_t *folders[] = {L"", L"\\", L"Tickabee", L"C:Tickabee"};
    for (const wchar_t *folder : folders) {
        SCOPED_TRACE(std::string(folder, folder + wcslen(folder)));
        SetInstallPath(folder);
        EXPECT_EQ(ExpectDamagedRegistryMessage(L"/s"), 1u);
        EXPECT_EQ(ExpectDamagedRegistryMessage(L"/c"), 1u);
    }
}

TEST_F(StartupProcess, FailedGdiplusStartEndsEveryModeWithTheMessage)
{
    SetInstallPath(L"C:\\");
    const wchar_t nativeFirst[] = L"native,builtin";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, gdiplusFailsOverridesKey, L"gdiplus", REG_SZ, nativeFirst,
                              sizeof(nativeFirst)),
              ERROR_SUCCESS);
    HWND live = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    std::wstring liveHandle = std::to_wstring((long)(LONG_PTR)live);
    // Each of these would do something else were the command line read first.
    const std::wstring argumentSets[] = {L"", L"/s", L"/c:" + liveHandle, L"/c", L"/p " + liveHandle, L"/p 0",
                                         L"/a " + liveHandle};
    for (const std::wstring &arguments : argumentSets) {
        SCOPED_TRACE(std::string(arguments.begin(), arguments.end()));
        EXPECT_EQ(ExpectFatalMessage(BuildPath(gdiplusFailsCopy), arguments.c_str(), "Error loading GDI+ library."),
                  1u);
    }
    DestroyWindow(live);
}

// /c as the Screen Saver Settings' button starts it, and no argument at all as Explorer's
// Configure verb does ("%1" alone).
TEST_F(StartupProcess, ConfigureOpensTheOptionsDialogAndExitsWithZero)
{
    SetInstallPath(L"C:\\");
    for (const wchar_t *arguments : {L"/c", L""}) {
        SCOPED_TRACE(Narrow(arguments));
        ASSERT_TRUE(StartChild(SaverCommandLine(arguments), &child));
        HWND dialog = WaitForProcessWindow(child.info.dwProcessId, "#32770", "Options of Tickabee", timeLimitMs);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(WaitForProcessWindow(child.info.dwProcessId, "TICKABEE", NULL, 0), nullptr) << "no saver window";
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
    }
}

}  // namespace
