// tickabee.scr started in its options mode, as the Display control panel starts it:
// the dialog opens with its title, owned by the window the command line names, shows
// the install folder's pictures, and writes the registry on OK only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_support.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace {

const DWORD timeLimitMs = 20000;
const char optionsTitle[] = "Options of Tickabee";

class DialogsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        DeleteInstallPath();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        MakePictureFolder(&pictures, BuildPath(L"tests\\dialogs-process\\") + Widen(name));
        AddSubFolder(&pictures, L"Image");
        AddSubFolder(&pictures, L"Wall paper");
        AddBitmapFile(&pictures, L"Image\\b.bmp", 20, 20, [](int, int) { return RGB(0, 0, 255); });
        AddBitmapFile(&pictures, L"Image\\a.bmp", 20, 20, [](int, int) { return RGB(255, 0, 0); });
        AddBitmapFile(&pictures, L"Wall paper\\w2.bmp", 8, 8, [](int, int) { return RGB(0, 255, 0); });
        AddBitmapFile(&pictures, L"Wall paper\\w1.bmp", 8, 8, [](int, int) { return RGB(0, 0, 0); });
        SetInstallPath(pictures.root.c_str());
    }

    void TearDown() override
    {
        KillChild(&child);
        if (owner != NULL)
            DestroyWindow(owner);
        DeleteUserSettings();
        DeleteInstallPath();
        RemovePictureFolder(&pictures);
    }

    // Starts the saver with `arguments` and waits for its options dialog.
    HWND StartOptions(const std::wstring &arguments)
    {
        if (!StartChild(SaverCommandLine(arguments), &child))
            return NULL;
        return WaitForProcessWindow(child.info.dwProcessId, "#32770", optionsTitle, timeLimitMs);
    }

    // The control with the keyboard focus in the saver's dialog thread.
    HWND FocusOf(HWND dialog)
    {
        GUITHREADINFO info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info);
        return info.hwndFocus != NULL ? info.hwndFocus : dialog;
    }

    PictureFolder pictures;
    ChildProcess child = {};
    HWND owner = NULL;
};

TEST_F(DialogsProcess, OptionsSwitchWithAHandleOpensTheDialogOwnedByThatWindow)
{
    owner = CreateWindowExA(0, "STATIC", "Display Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            10, 10, 300, 200, NULL, NULL, GetModuleHandleW(NULL), NULL);
    ASSERT_NE(owner, nullptr);
    HWND dialog = StartOptions(L"/c:" + std::to_wstring((unsigned long long)(ULONG_PTR)owner));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(WaitChildPumping(&child, timeLimitMs), 0u);
    EXPECT_FALSE(UserSettingsKeyExists());
}

TEST_F(DialogsProcess, OptionsSwitchAloneOpensTheDialogAndListsTheFolders)
{
    HWND dialog = StartOptions(L"/c");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowTextA(dialog), optionsTitle);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_IMAGE_LIST, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_WALLPAPER_LIST, LB_GETCOUNT, 0, 0), 2);
    // Stored names that name no file select the first item: a.bmp, w1.bmp.
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_IMAGE_LIST, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_WALLPAPER_LIST, LB_GETCURSEL, 0, 0), 0);
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_EQ(WaitChildPumping(&child, timeLimitMs), 0u);
}

TEST_F(DialogsProcess, OkWritesTheFourValuesEachStringValueIn520Bytes)
{
    const wchar_t longText[] = L"A text longer than twenty characters";
    SetUserString(L"text", longText);
    SetUserString(L"fileDial", L"B");
    HWND dialog = StartOptions(L"/c");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_IMAGE_LIST, LB_GETCURSEL, 0, 0), 1);
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(WaitChildPumping(&child, timeLimitMs), 0u);

    EXPECT_EQ(UserString(L"text"), longText);
    EXPECT_EQ(UserString(L"fileDial"), L"b.bmp");
    EXPECT_EQ(UserString(L"fileBack"), L"w1.bmp");
    ExpectStringValuesStoredWhole();
    DWORD type = REG_NONE;
    std::vector<BYTE> color;
    ASSERT_TRUE(QueryUserValue(L"baseColor", &type, &color));
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    ASSERT_EQ(color.size(), 4u);
    EXPECT_EQ(*(const DWORD *)color.data(), 0xFF8000u);
}

struct CancelCase {
    const char *how;
};

TEST_F(DialogsProcess, CancelEscAndTheCloseBoxWriteNothing)
{
    const CancelCase cases[] = {{"Cancel"}, {"Esc"}, {"close box"}};
    for (const CancelCase &c : cases) {
        SCOPED_TRACE(c.how);
        DeleteUserSettings();
        HWND dialog = StartOptions(L"/c");
        ASSERT_NE(dialog, nullptr);
        std::string how = c.how;
        if (how == "Cancel") {
            PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        } else if (how == "Esc") {
            HWND focus = FocusOf(dialog);
            PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
        } else {
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        EXPECT_EQ(WaitChildPumping(&child, timeLimitMs), 0u);
        EXPECT_FALSE(UserSettingsKeyExists());
    }
}

}  // namespace
