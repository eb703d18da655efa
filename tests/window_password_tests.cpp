// The password hooks in the whole program. Copies of the saver sit beside stand-ins
// for PASSWORD.CPL and MPR.DLL (tests/stand-ins); Wine reports the Windows 9x family
// to tickabee-win98.scr through its AppDefaults version.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "window_stand_in.h"

namespace {

const DWORD timeLimitMs = 20000;
const DWORD settleMs = 700;
const POINT startCursor = {400, 300};
const wchar_t win98Copy[] = L"tickabee-win98.scr";
const wchar_t appDefaultsKey[] = L"Software\\Wine\\AppDefaults\\tickabee-win98.scr";
const wchar_t desktopKey[] = L"Control Panel\\Desktop";
const wchar_t usePasswordValue[] = L"ScreenSaveUsePassword";

std::wstring StandIn(const wchar_t *relative)
{
    return BuildPath((std::wstring(L"tests\\stand-ins\\") + relative).c_str());
}

void SetAppDefaultsVersion(const wchar_t *version)
{
    SetRegistryString(HKEY_CURRENT_USER, appDefaultsKey, L"Version", version);
}

void SetUsePasswordRaw(DWORD type, const void *data, DWORD size)
{
    SetRegistryValue(HKEY_CURRENT_USER, desktopKey, usePasswordValue, type, data, size);
}

void SetUsePassword(DWORD value)
{
    SetUsePasswordRaw(REG_DWORD, &value, sizeof(value));
}

void DeleteUsePassword()
{
    DeleteRegistryValue(HKEY_CURRENT_USER, desktopKey, usePasswordValue);
}

std::string ReadStandInTextValue(const char *name)
{
    char buffer[64];
    buffer[0] = '\0';
    DWORD size = sizeof(buffer);
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Tickabee Tests\\Stand-ins", name, RRF_RT_REG_SZ, NULL, buffer,
                     &size) != ERROR_SUCCESS)
        return "(missing)";
    return buffer;
}

// Wine's own MPR.DLL is a builtin: the saver's AppDefaults choose it disabled ("")
// or native ("n", our stand-in beside the program) for the programs named tickabee.scr.
const wchar_t saverDllOverridesKey[] = L"Software\\Wine\\AppDefaults\\tickabee.scr\\DllOverrides";

void SetSaverMprOverride(const wchar_t *loadOrder)
{
    SetRegistryString(HKEY_CURRENT_USER, saverDllOverridesKey, L"mpr", loadOrder);
}

void DeleteSaverMprOverride()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, saverDllOverridesKey);
}

class PasswordProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        SetInstallPath(BuildPath(L"pictures").c_str());
        SetAppDefaultsVersion(L"win98");
        DeleteUsePassword();
        ClearStandIn();
    }
    void TearDown() override
    {
        KillChild(&child);
        RegDeleteKeyW(HKEY_CURRENT_USER, appDefaultsKey);
        DeleteSaverMprOverride();
        DeleteUsePassword();
        ClearStandIn();
        DeleteInstallPath();
        DeleteUserSettings();
    }

    HWND StartSaver(const std::wstring &program, const wchar_t *arguments)
    {
        SetCursorPos(startCursor.x, startCursor.y);
        EXPECT_TRUE(StartChild(CommandLineOf(program, arguments), &child));
        HWND window = WaitForProcessWindow(child.info.dwProcessId, "TICKABEE", NULL, timeLimitMs);
        EXPECT_NE(window, nullptr);
        PumpMessages(settleMs);
        return window;
    }

    bool StillRunning()
    {
        return child.info.hProcess != NULL && WaitForSingleObject(child.info.hProcess, settleMs) == WAIT_TIMEOUT;
    }

    // Presses a key; returns true when the saver ended (with exit code 0).
    bool KeyEndsSaver(HWND window)
    {
        PostMessageA(window, WM_KEYDOWN, 'K', 0);
        if (StillRunning())
            return false;
        EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
        return true;
    }

    ChildProcess child = {};
};

TEST_F(PasswordProcess, WindowsNineXFamilyWithPasswordOnAsksAndARefusalKeepsTheSaver)
{
    SetUsePassword(1);
    WriteStandInValue(L"answer", 0);
    HWND window = StartSaver(StandIn(L"verify\\tickabee-win98.scr"), L"/s");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(KeyEndsSaver(window));
    EXPECT_EQ(ReadStandInValue(L"verifyCalls", 0), 1u);
    EXPECT_EQ(ReadStandInValue(L"verifyWindow", 99), 0u) << "the platform's dialog has no owner";

    // The flag is clear again and the reference stayed: a jump of the cursor asks anew
    // (the system's own mouse-move for the jump may ask once more).
    SetCursorPos(startCursor.x + 50, startCursor.y);
    PostMessageA(window, WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(StillRunning());
    DWORD calls = ReadStandInValue(L"verifyCalls", 0);
    EXPECT_GE(calls, 2u);

    WriteStandInValue(L"answer", 1);
    EXPECT_TRUE(KeyEndsSaver(window));
    EXPECT_EQ(ReadStandInValue(L"verifyCalls", 0), calls + 1);
}

TEST_F(PasswordProcess, CloseRequestsDuringTheCheckAreIgnored)
{
    SetUsePassword(1);
    WriteStandInValue(L"answer", 0);
    WriteStandInValue(L"nest", 1);
    HWND window = StartSaver(StandIn(L"verify\\tickabee-win98.scr"), L"/s");
    ASSERT_NE(window, nullptr);
    // The stand-in sends a key, a button, a deactivation and a close from inside the check.
    EXPECT_FALSE(KeyEndsSaver(window));
    EXPECT_EQ(ReadStandInValue(L"nestedSent", 0), 1u);
    EXPECT_EQ(ReadStandInValue(L"verifyCalls", 0), 1u) << "no nested check";

    WriteStandInValue(L"nest", 0);
    WriteStandInValue(L"answer", 1);
    EXPECT_TRUE(KeyEndsSaver(window));
    EXPECT_EQ(ReadStandInValue(L"verifyCalls", 0), 2u);
}

struct NeverAskCase {
    const char *name;
    const wchar_t *program;   // under tests\stand-ins
    const wchar_t *arguments;
};

const NeverAskCase neverAskCases[] = {
    {"Windows NT family", L"verify\\tickabee.scr", L"/s"},
    {"Preview", L"verify\\tickabee-win98.scr", L"/p 0"},
};

TEST_F(PasswordProcess, PreviewAndTheNtFamilyNeverAsk)
{
    SetUsePassword(1);
    WriteStandInValue(L"answer", 0);
    for (const NeverAskCase &c : neverAskCases) {
        SCOPED_TRACE(c.name);
        HWND window = StartSaver(StandIn(c.program), c.arguments);
        ASSERT_NE(window, nullptr);
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitChild(&child, timeLimitMs), 0u);
        EXPECT_EQ(ReadStandInValue(L"verifyCalls", 0), 0u);
    }
}

struct ValueCase {
    const char *name;
    bool present;
    DWORD type;
    const char *data;
    DWORD size;
    bool asks;
};

const ValueCase valueCases[] = {
    {"missing", false, REG_DWORD, "", 0, false},
    {"0", true, REG_DWORD, "\0\0\0\0", 4, false},
    {"1", true, REG_DWORD, "\1\0\0\0", 4, true},
    {"one byte 1", true, REG_BINARY, "\1", 1, true},
    {"the text 1", true, REG_SZ, "1", 2, true},
    {"eight bytes", true, REG_BINARY, "\1\1\1\1\1\1\1\1", 8, false},
    {"the text 12345", true, REG_SZ, "12345", 6, false},
};

TEST_F(PasswordProcess, ThePasswordValueDecidesWhetherToAsk)
{
    WriteStandInValue(L"answer", 0);
    for (const ValueCase &c : valueCases) {
        SCOPED_TRACE(c.name);
        DeleteUsePassword();
        if (c.present) {
            if (c.type == REG_SZ)
                RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "ScreenSaveUsePassword", REG_SZ,
                                c.data, c.size);
            else
                SetUsePasswordRaw(c.type, c.data, c.size);
        }
        WriteStandInValue(L"verifyCalls", 0);
        HWND window = StartSaver(StandIn(L"verify\\tickabee-win98.scr"), L"/s");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(KeyEndsSaver(window), !c.asks);
        EXPECT_EQ(ReadStandInValue(L"verifyCalls", 0), c.asks ? 1u : 0u);
        KillChild(&child);
    }
}

TEST_F(PasswordProcess, WithoutPasswordCplTheSaverCloses)
{
    SetUsePassword(1);
    HWND window = StartSaver(StandIn(L"no-cpl\\tickabee-win98.scr"), L"/s");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(KeyEndsSaver(window));
}

// A message box's error icon: Windows keeps it in control 0x14, Wine in 0x440.
bool ShowsAnIcon(HWND box)
{
    const int iconIds[] = {0x14, 0x440};
    for (int id : iconIds) {
        HWND icon = GetDlgItem(box, id);
        if (icon != NULL && IsWindowVisible(icon) && (GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return true;
    }
    return false;
}

struct ChangeCase {
    const char *name;
    const wchar_t *program;       // under the build tree
    const wchar_t *mprLoadOrder;  // Wine's choice for MPR.DLL in the saver's process
    const char *message;          // NULL: no message
    DWORD exitCode;
};

const ChangeCase changeCases[] = {
    {"MPR.DLL missing", L"tickabee.scr", L"",
     "File MPR.DLL not found! (This file needed for change password.)", 1},
    {"PwdChangePasswordA missing", L"tests\\stand-ins\\mpr-without\\tickabee.scr", L"n",
     "Function PwdChangePasswordA in file MPR.DLL not fount! (This function needed for change password.)", 1},
    {"PwdChangePasswordA present", L"tests\\stand-ins\\mpr-with\\tickabee.scr", L"n", NULL,
     0},
};

TEST_F(PasswordProcess, ChangePasswordMessagesAndExitCodes)
{
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(owner, nullptr);
    std::wstring arguments = L"/a " + std::to_wstring((long)(LONG_PTR)owner);
    for (const ChangeCase &c : changeCases) {
        SCOPED_TRACE(c.name);
        ClearStandIn();
        SetSaverMprOverride(c.mprLoadOrder);
        ASSERT_TRUE(StartChild(CommandLineOf(BuildPath(c.program), arguments), &child));
        if (c.message != NULL) {
            HWND box = WaitForProcessWindow(child.info.dwProcessId, "#32770", "Tickabee", timeLimitMs);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(MessageBoxText(box), c.message);
            EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr) << "no owner window";
            EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
            EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
            EXPECT_TRUE(ShowsAnIcon(box));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        EXPECT_EQ(WaitChild(&child, timeLimitMs), c.exitCode);
        EXPECT_EQ(ReadStandInValue(L"changeCalls", 0), c.message == NULL ? 1u : 0u);
    }
    // What the present function was called with.
    EXPECT_EQ(ReadStandInTextValue("changeProvider"), "SCRSAVE");
    EXPECT_EQ(ReadStandInValue(L"changeWindow", 0), (DWORD)(UINT_PTR)owner);
    EXPECT_EQ(ReadStandInValue(L"changeReserved1", 99), 0u);
    EXPECT_EQ(ReadStandInValue(L"changeReserved2", 99), 0u);
    DestroyWindow(owner);
}

}  // namespace
