// A setting added as a new one is added: built on a copy of settings/, dialogs/ and the
// resources whose only edits are one row of the settings table ("madeUp", a number shown by a
// check box), its field and bit in the record and its control in the template
// (tests/settings_row.cmake). The table's loops load it, save it, let a policy fix it and show
// it in the options dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "settings/setting_values.h"
#include "settings/settings.h"
#include "settings/string_table.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

class MadeUpSetting : public CleanRegistryTest {};

Settings Loaded()
{
    Settings s;
    ZeroMemory(&s, sizeof(s));
    LoadSettings(&s);
    return s;
}

void SetUserNumber(DWORD number)
{
    SetUserValueRaw(L"madeUp", REG_DWORD, &number, sizeof(number));
}

// The user's stored "madeUp": whether it is there as a 4-byte REG_DWORD, and its number.
bool UserNumber(DWORD *number)
{
    DWORD type = REG_NONE;
    DWORD size = sizeof(*number);
    *number = 0xDEAD;
    LONG result = RegGetValueW(HKEY_CURRENT_USER, settingsKeyPath, L"madeUp", RRF_RT_ANY, &type, number, &size);
    return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(*number);
}

// The options dialog on the copy's template and code, with no picture folders, handed the
// settings as start-up reads them.
HWND OpenDialog()
{
    HINSTANCE instance = GetModuleHandleW(NULL);
    Settings settings = Loaded();
    OptionsDialogInputs inputs = {instance, NULL, NULL, &settings, NULL};
    return CreateDialogIndirectParamW(instance, LoadDialogTemplate(instance, IDD_OPTIONS), NULL, OptionsDialogProc,
                                      (LPARAM)&inputs);
}

TEST_F(MadeUpSetting, IsARowOfTheTableAndHasItsDefault)
{
    const SettingValue *row = NULL;
    for (const SettingValue &value : settingValues) {
        if (wcscmp(value.name, L"madeUp") == 0)
            row = &value;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->control.id, IDC_MADE_UP);
    Settings s;
    memset(&s, 0x55, sizeof(s));
    SetDefaultSettings(&s);
    EXPECT_EQ(s.madeUp, 0u);
    EXPECT_STREQ(s.fileDial, L"01.bmp") << "the other rows are as they were";
    EXPECT_EQ(s.showDate, (DWORD)DateHidden);
}

TEST_F(MadeUpSetting, IsLoadedAsAFourByteDwordAndSaved)
{
    SetUserNumber(1);
    EXPECT_EQ(Loaded().madeUp, 1u);
    SetUserNumber(7);
    EXPECT_EQ(Loaded().madeUp, 0u) << "what its row's reader makes of another number";
    SetUserString(L"madeUp", L"1");
    EXPECT_EQ(Loaded().madeUp, 0u) << "a string is no number";

    Settings s = Loaded();
    s.madeUp = 1;
    ASSERT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);
    DWORD stored = 0;
    ASSERT_TRUE(UserNumber(&stored));
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(Loaded().madeUp, 1u);
}

TEST_F(MadeUpSetting, APolicyInItsRangeFixesItAndSaveLeavesTheUsersValue)
{
    SetUserNumber(0);
    ASSERT_TRUE(SetPolicyDword(HKEY_LOCAL_MACHINE, L"madeUp", 2));
    Settings s = Loaded();
    EXPECT_EQ(s.madeUp, 0u) << "2 is outside the row's range";
    EXPECT_EQ(s.managed & ManagedMadeUp, 0u);

    ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"madeUp", 1));
    s = Loaded();
    EXPECT_EQ(s.madeUp, 1u);
    EXPECT_NE(s.managed & ManagedMadeUp, 0u);
    ASSERT_EQ(SaveSettings(&s), (DWORD)ERROR_SUCCESS);
    DWORD stored = 0xDEAD;
    ASSERT_TRUE(UserNumber(&stored));
    EXPECT_EQ(stored, 0u) << "the user's own value is left alone";
}

TEST_F(MadeUpSetting, TheDialogShowsItsCheckBoxAndStoresIt)
{
    SetUserNumber(1);
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_MADE_UP), (UINT)BST_CHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MADE_UP)));
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDC_MANAGED), GWL_STYLE) & WS_VISIBLE, 0)
        << "no line says some settings are managed";
    CheckDlgButton(dialog, IDC_MADE_UP, BST_UNCHECKED);
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    DestroyWindow(dialog);
    DWORD stored = 0xDEAD;
    ASSERT_TRUE(UserNumber(&stored));
    EXPECT_EQ(stored, 0u);

    // Set to default unchecks it again after a click.
    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_MADE_UP), (UINT)BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MADE_UP, BST_CHECKED);
    SendMessageW(dialog, WM_COMMAND, IDC_SET_DEFAULT, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_MADE_UP), (UINT)BST_UNCHECKED);
    DestroyWindow(dialog);
}

TEST_F(MadeUpSetting, TheDialogShowsAPolicysValueDisabledAndDoesNotStoreIt)
{
    SetUserNumber(0);
    ASSERT_TRUE(SetPolicyDword(HKEY_LOCAL_MACHINE, L"madeUp", 1));
    HWND dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_MADE_UP), (UINT)BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MADE_UP)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SHOW_DATE)));
    EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, IDC_MANAGED), GWL_STYLE) & WS_VISIBLE, 0)
        << "the line that says some settings are managed";
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    DestroyWindow(dialog);
    DWORD stored = 0xDEAD;
    ASSERT_TRUE(UserNumber(&stored));
    EXPECT_EQ(stored, 0u);
}

}  // namespace
