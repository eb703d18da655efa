// The options dialog over the organization's policies: the settings a policy fixes show its
// values in disabled controls, one line says they are managed, OK writes only the others and
// Set to default leaves the managed ones as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace {

class ManagedDialog : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        DeletePolicies();
    }
    void TearDown() override
    {
        DialogsTest::TearDown();
        DeletePolicies();
    }

    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    // Chooses a style as the user does: the drop-down's item, then its notification.
    void ChooseStyle(DWORD style)
    {
        HWND combo = GetDlgItem(dialog, IDC_STYLE);
        SendMessageW(combo, CB_SETCURSEL, style, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_STYLE, CBN_SELCHANGE), (LPARAM)combo);
    }
    bool ManagedLineShown() { return IsWindowVisible(GetDlgItem(dialog, IDC_MANAGED)) != FALSE; }

    std::wstring Selected(int listId)
    {
        LRESULT index = SendMessageW(List(listId), LB_GETCURSEL, 0, 0);
        if (index == LB_ERR)
            return L"<none>";
        WCHAR text[MAX_PATH] = L"";
        SendMessageW(List(listId), LB_GETTEXT, (WPARAM)index, (LPARAM)text);
        return text;
    }

    std::wstring EditText()
    {
        WCHAR text[SettingsTextChars] = L"";
        GetDlgItemTextW(dialog, IDC_TEXT_EDIT, text, ARRAYSIZE(text));
        return text;
    }

    std::wstring DimText(int comboId = IDC_DIM_AFTER)
    {
        HWND combo = GetDlgItem(dialog, comboId);
        WCHAR text[64] = L"";
        SendMessageW(combo, CB_GETLBTEXT, (WPARAM)SendMessageW(combo, CB_GETCURSEL, 0, 0), (LPARAM)text);
        return text;
    }

    // What a control shows of its setting, as text.
    std::wstring Shown(const wchar_t *name)
    {
        std::wstring setting = name;
        if (setting == L"fileDial")
            return Selected(IDC_IMAGE_LIST);
        if (setting == L"fileBack")
            return Selected(IDC_WALLPAPER_LIST);
        if (setting == L"baseColor")
            return std::to_wstring((UINT)ShownColor(dialog));
        if (setting == L"text")
            return EditText();
        if (setting == L"monitors")
            return IsDlgButtonChecked(dialog, IDC_EVERY_MONITOR) == BST_CHECKED ? L"every" : L"main";
        if (setting == L"shift")
            return IsDlgButtonChecked(dialog, IDC_SHIFT) == BST_CHECKED ? L"moves" : L"still";
        if (setting == L"changeEvery")
            return DimText(IDC_CHANGE_EVERY);
        if (setting == L"changeOwnOnly")
            return IsDlgButtonChecked(dialog, IDC_CHANGE_OWN_ONLY) == BST_CHECKED ? L"own" : L"all";
        if (setting == L"showDate")
            return IsDlgButtonChecked(dialog, IDC_SHOW_DATE) == BST_CHECKED ? L"date" : L"no date";
        if (setting == L"showHomePage")
            return IsDlgButtonChecked(dialog, IDC_SHOW_HOME_PAGE) == BST_CHECKED ? L"address" : L"no address";
        if (setting == L"style")
            return DimText(IDC_STYLE);
        if (setting == L"dialSize")
            return DimText(IDC_DIAL_SIZE);
        if (setting == L"wallpaperFit")
            return IsDlgButtonChecked(dialog, IDC_WALLPAPER_FIT) == BST_CHECKED ? L"fill" : L"tile";
        return DimText();
    }
};

// Each setting, a valid policy of the machine's and an invalid one: the controls it fixes and
// the value they show; what OK then stores.
struct ManagedCase {
    const wchar_t *name;
    std::vector<int> controls;   // disabled where the policy fixes the setting
    DWORD type;
    std::vector<BYTE> policy;    // a valid value
    std::wstring shown;          // what the controls show of it
    std::vector<BYTE> invalid;   // a value of the wrong type, size or range
    DWORD invalidType;
    std::wstring shownWithout;   // what they show without a valid policy (the default)
};

std::vector<BYTE> Bytes(const wchar_t *text)
{
    return std::vector<BYTE>((const BYTE *)text, (const BYTE *)(text + wcslen(text) + 1));
}

std::vector<BYTE> Bytes(DWORD value)
{
    return std::vector<BYTE>((const BYTE *)&value, (const BYTE *)&value + sizeof(value));
}

const ManagedCase managedCases[] = {
    {L"fileDial", {IDC_IMAGE_LIST, IDC_ADD_PICTURES}, REG_SZ, Bytes(L"02.bmp"), L"02.bmp", Bytes(L"..\\02.bmp"),
     REG_SZ, L"01.bmp"},
    {L"fileBack", {IDC_WALLPAPER_LIST, IDC_ADD_WALLPAPERS}, REG_SZ, Bytes(L"Stripes.bmp"), L"Stripes.bmp",
     Bytes(1), REG_DWORD, L"31.bmp"},
    {L"baseColor", {IDC_COLOR_BUTTON}, REG_DWORD, Bytes(0x00FF00), L"65280", Bytes(0x01000000), REG_DWORD,
     L"16744448"},
    {L"text", {IDC_TEXT_EDIT}, REG_SZ, Bytes(L"Welcome!"), L"Welcome!", Bytes(L"Hi"), REG_EXPAND_SZ,
     L"Hello Baby!"},
    {L"monitors", {IDC_EVERY_MONITOR}, REG_DWORD, Bytes(1), L"main", Bytes(2), REG_DWORD, L"every"},
    {L"shift", {IDC_SHIFT}, REG_DWORD, Bytes((DWORD)0), L"still", {0, 0}, REG_DWORD, L"moves"},
    {L"dimAfter", {IDC_DIM_AFTER}, REG_DWORD, Bytes(60), L"after 60 minutes", Bytes(1441), REG_DWORD, L"never"},
    {L"changeEvery", {IDC_CHANGE_EVERY}, REG_DWORD, Bytes(90), L"every 90 minutes", Bytes(1441), REG_DWORD,
     L"never"},
    {L"changeOwnOnly", {IDC_CHANGE_OWN_ONLY}, REG_DWORD, Bytes((DWORD)0), L"all", Bytes(2), REG_DWORD, L"own"},
    {L"showDate", {IDC_SHOW_DATE}, REG_DWORD, Bytes(1), L"date", Bytes(1), REG_SZ, L"no date"},
    {L"showHomePage", {IDC_SHOW_HOME_PAGE}, REG_DWORD, Bytes((DWORD)0), L"no address", Bytes(2), REG_DWORD,
     L"address"},
    {L"style", {IDC_STYLE, IDC_STYLE_LABEL}, REG_DWORD, Bytes(1), L"Photo", Bytes(2), REG_DWORD, L"Dial"},
    {L"dialSize", {IDC_DIAL_SIZE, IDC_DIAL_SIZE_LABEL}, REG_DWORD, Bytes(2), L"Large", Bytes(3), REG_DWORD,
     L"Medium"},
    {L"wallpaperFit", {IDC_WALLPAPER_FIT}, REG_DWORD, Bytes(1), L"fill", Bytes(2), REG_DWORD, L"tile"},
};

const int everyControl[] = {IDC_IMAGE_LIST, IDC_ADD_PICTURES, IDC_WALLPAPER_LIST, IDC_ADD_WALLPAPERS,
                            IDC_COLOR_BUTTON, IDC_TEXT_EDIT, IDC_EVERY_MONITOR, IDC_SHIFT, IDC_DIM_AFTER,
                            IDC_CHANGE_EVERY, IDC_CHANGE_OWN_ONLY, IDC_SHOW_DATE, IDC_SHOW_HOME_PAGE,
                            IDC_STYLE_LABEL,  IDC_STYLE,           IDC_DIAL_SIZE_LABEL, IDC_DIAL_SIZE,
                            IDC_WALLPAPER_FIT, IDC_WALLPAPER_LABEL};

TEST_F(ManagedDialog, EachManagedSettingShowsThePolicysValueDisabledAndOkLeavesItsUserValueAlone)
{
    for (const ManagedCase &c : managedCases) {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            for (bool valid : {true, false}) {
                SCOPED_TRACE(Narrow(c.name) + (root == HKEY_LOCAL_MACHINE ? ", the machine's" : ", the user's")
                             + (valid ? " valid policy" : " invalid policy"));
                DeleteUserSettings();
                DeletePolicies();
                const std::vector<BYTE> &data = valid ? c.policy : c.invalid;
                ASSERT_TRUE(SetPolicyValueRaw(root, c.name, valid ? c.type : c.invalidType, data.data(),
                                              (DWORD)data.size()));
                ASSERT_NE(Open(), nullptr);
                EXPECT_EQ(Shown(c.name), valid ? c.shown : c.shownWithout);
                for (int id : everyControl) {
                    bool fixed = valid && std::find(c.controls.begin(), c.controls.end(), id) != c.controls.end();
                    // "Only my own pictures" applies only where the picture changes (by default never),
                    // the clock's size only in the photo style (by default the dial), the
                    // wallpaper and its fill only in the dial style.
                    bool photo = valid && wcscmp(c.name, L"style") == 0;
                    bool applies = true;
                    if (id == IDC_CHANGE_OWN_ONLY)
                        applies = valid && wcscmp(c.name, L"changeEvery") == 0;
                    if (id == IDC_DIAL_SIZE || id == IDC_DIAL_SIZE_LABEL)
                        applies = photo;
                    if (id == IDC_WALLPAPER_LABEL || id == IDC_WALLPAPER_LIST || id == IDC_ADD_WALLPAPERS
                        || id == IDC_WALLPAPER_FIT)
                        applies = !photo;
                    EXPECT_EQ(Enabled(id), !fixed && applies) << "control " << id;
                }
                EXPECT_EQ(ManagedLineShown(), valid);
                Click(IDOK);
                EXPECT_TRUE(Ended());
                // A managed setting's value of the user's is not written at all; the others are.
                DWORD type = REG_NONE;
                std::vector<BYTE> stored;
                EXPECT_EQ(QueryUserValue(c.name, &type, &stored), !valid) << "the managed value was written";
                std::wstring other = wcscmp(c.name, L"text") == 0 ? L"fileDial" : L"text";
                EXPECT_TRUE(QueryUserValue(other.c_str(), &type, &stored)) << "the other values are written";
                CloseEnded();
            }
        }
    }
}

// The wallpaper and its fill are the dial style's: while the photo style is chosen their
// controls are disabled (the list takes no drops), and the dial enables them again unless a
// policy fixes them. Their values are kept: OK after the switching stores the user's own
// wallpaper and fill unchanged (or leaves them alone where a policy fixes them).
TEST_F(ManagedDialog, TheWallpaperAndItsFillApplyToTheDialStyleOnlyAndKeepTheirValues)
{
    const struct {
        const char *name;
        bool wallpaperManaged;
        bool fitManaged;
    } cases[] = {
        {"no policy", false, false},
        {"the wallpaper's policy", true, false},
        {"the fill's policy", false, true},
        {"both policies", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DeleteUserSettings();
        DeletePolicies();
        SetUserString(L"fileBack", L"Stripes.bmp");
        DWORD fill = WallpaperFill;
        SetUserValueRaw(L"wallpaperFit", REG_DWORD, &fill, sizeof(fill));
        if (c.wallpaperManaged) {
            ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"fileBack", L"tile.bmp"));
        }
        if (c.fitManaged) {
            ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"wallpaperFit", WallpaperTile));
        }
        ASSERT_NE(Open(), nullptr);
        const std::wstring wallpaper = c.wallpaperManaged ? L"tile.bmp" : L"Stripes.bmp";
        const bool filled = !c.fitManaged;
        // Opened in the dial style; then the photo style, the dial again, the photo again.
        const DWORD styles[] = {StyleDial, StylePhoto, StyleDial, StylePhoto};
        for (size_t step = 0; step < ARRAYSIZE(styles); ++step) {
            DWORD style = styles[step];
            SCOPED_TRACE(style == StylePhoto ? "photo" : "dial");
            if (step > 0)
                ChooseStyle(style);
            bool dial = style == StyleDial;
            EXPECT_EQ(Shown(L"style"), dial ? L"Dial" : L"Photo");
            EXPECT_EQ(Enabled(IDC_WALLPAPER_LABEL), dial);
            EXPECT_EQ(Enabled(IDC_WALLPAPER_LIST), dial && !c.wallpaperManaged);
            EXPECT_EQ(Enabled(IDC_ADD_WALLPAPERS), dial && !c.wallpaperManaged);
            EXPECT_EQ(GetWindowLongW(List(IDC_WALLPAPER_LIST), GWL_EXSTYLE) & WS_EX_ACCEPTFILES ? true : false,
                      dial && !c.wallpaperManaged)
                << "drops taken";
            EXPECT_EQ(Enabled(IDC_WALLPAPER_FIT), dial && !c.fitManaged);
            EXPECT_EQ(Enabled(IDC_DIAL_SIZE), !dial);
            EXPECT_EQ(Shown(L"fileBack"), wallpaper) << "the choice is kept";
            EXPECT_EQ(Shown(L"wallpaperFit"), filled ? L"fill" : L"tile");
            // The tab order skips what is disabled, as the dialog manager does.
            EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_WALLPAPER_LIST), FALSE)
                          == GetDlgItem(dialog, IDC_ADD_WALLPAPERS),
                      dial && !c.wallpaperManaged);
        }
        EXPECT_EQ(ManagedLineShown(), c.wallpaperManaged || c.fitManaged);
        Click(IDOK);
        EXPECT_TRUE(Ended());
        EXPECT_EQ(UserString(L"fileBack"), L"Stripes.bmp");
        DWORD type = REG_NONE;
        std::vector<BYTE> stored;
        ASSERT_TRUE(QueryUserValue(L"wallpaperFit", &type, &stored));
        ASSERT_EQ(stored.size(), sizeof(DWORD));
        EXPECT_EQ(*(const DWORD *)stored.data(), (DWORD)WallpaperFill);
        ASSERT_TRUE(QueryUserValue(L"style", &type, &stored));
        EXPECT_EQ(*(const DWORD *)stored.data(), (DWORD)StylePhoto);
        CloseEnded();
    }
}

// Two settings managed, the machine's and the user's policy, over values the user had stored.
TEST_F(ManagedDialog, TwoManagedSettingsStayTheUsersAndTheOthersAreStoredAndReset)
{
    SetUserString(L"text", L"Mine");
    DWORD fifteen = 15;
    SetUserValueRaw(L"dimAfter", REG_DWORD, &fifteen, sizeof(fifteen));
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"text", L"Welcome to class!"));
    ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"dimAfter", 30));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(EditText(), L"Welcome to class!");
    EXPECT_EQ(DimText(), L"after 30 minutes");
    EXPECT_FALSE(Enabled(IDC_TEXT_EDIT));
    EXPECT_FALSE(Enabled(IDC_DIM_AFTER));
    EXPECT_TRUE(Enabled(IDC_EVERY_MONITOR));
    EXPECT_TRUE(Enabled(IDC_SHIFT));
    EXPECT_TRUE(ManagedLineShown());
    char line[128] = "";
    GetDlgItemTextA(dialog, IDC_MANAGED, line, sizeof(line));
    EXPECT_STREQ(line, "Some settings are managed by your organization.");

    // Set to default: the free ones go back to their defaults, the managed ones stay.
    Click(IDC_SHIFT);
    Click(IDC_EVERY_MONITOR);
    Click(IDC_SET_DEFAULT);
    EXPECT_EQ(EditText(), L"Welcome to class!");
    EXPECT_EQ(DimText(), L"after 30 minutes");
    EXPECT_FALSE(Enabled(IDC_TEXT_EDIT));
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SHIFT), (UINT)BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EVERY_MONITOR), (UINT)BST_CHECKED);

    // OK: the free ones are stored; the user's own text and dimming stay as they were.
    Click(IDC_SHIFT);
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"text"), L"Mine");
    DWORD type = REG_NONE;
    std::vector<BYTE> stored;
    ASSERT_TRUE(QueryUserValue(L"dimAfter", &type, &stored));
    EXPECT_EQ(*(const DWORD *)stored.data(), 15u);
    ASSERT_TRUE(QueryUserValue(L"shift", &type, &stored));
    EXPECT_EQ(*(const DWORD *)stored.data(), (DWORD)ShiftStill);
    EXPECT_EQ(UserString(L"fileDial"), L"01.bmp");
}

// A picture a policy gives by its full path is none of the lists': nothing is selected there,
// and the list takes no dropped picture of the user's.
TEST_F(ManagedDialog, APictureGivenByAFullPathSelectsNothingInItsDisabledList)
{
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"fileDial", L"\\\\server\\share\\school.png"));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Selected(IDC_IMAGE_LIST), L"<none>");
    EXPECT_FALSE(Enabled(IDC_IMAGE_LIST));
    EXPECT_FALSE(Enabled(IDC_ADD_PICTURES));
    EXPECT_TRUE(Enabled(IDC_WALLPAPER_LIST));
    EXPECT_TRUE(ManagedLineShown());
    EXPECT_EQ(GetWindowLongW(List(IDC_IMAGE_LIST), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    EXPECT_NE(GetWindowLongW(List(IDC_WALLPAPER_LIST), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    Click(IDOK);
    EXPECT_TRUE(Ended());
    DWORD type = REG_NONE;
    std::vector<BYTE> stored;
    EXPECT_FALSE(QueryUserValue(L"fileDial", &type, &stored));
}

// An empty picture policy names no picture: it is no policy, and the user's choice holds. A
// policy's name that is none of the list's files selects nothing, rather than another picture
// shown as the organization's choice.
TEST_F(ManagedDialog, AnEmptyPicturePolicyIsNoneAndAMissingOneSelectsNothing)
{
    SetUserString(L"fileDial", L"02.bmp");
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"fileDial", L""));
    ASSERT_TRUE(SetPolicyString(HKEY_CURRENT_USER, L"fileBack", L"31"));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Selected(IDC_IMAGE_LIST), L"02.bmp");
    EXPECT_TRUE(Enabled(IDC_IMAGE_LIST));
    EXPECT_EQ(Selected(IDC_WALLPAPER_LIST), L"<none>") << "31.bmp begins with the policy's name";
    EXPECT_FALSE(Enabled(IDC_WALLPAPER_LIST));
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"fileDial"), L"02.bmp");
    DWORD type = REG_NONE;
    std::vector<BYTE> stored;
    EXPECT_FALSE(QueryUserValue(L"fileBack", &type, &stored));
    CloseEnded();

    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    ApplyPolicies(&settings);
    EXPECT_EQ(settings.managed & ManagedFileDial, 0u);
    EXPECT_STREQ(settings.fileDial, L"01.bmp");
    EXPECT_NE(settings.managed & ManagedFileBack, 0u);
}

}  // namespace
