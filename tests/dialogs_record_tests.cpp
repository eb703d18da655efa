// The options dialog edits the record its creator hands it, keeps its state with its window,
// and hands back what OK stored.
#include "dialogs_fixture.h"

#include "dialogs/dialogs.h"
#include "settings/settings.h"
#include "settings/string_table.h"

namespace {

class DialogRecord : public DialogsTest {
protected:
    // A modeless options dialog on the fixture's pictures, handed `settings`; OK leaves what it
    // stored in `chosen`.
    HWND OpenOn(const Settings *settings, Settings *chosen)
    {
        HINSTANCE instance = GetModuleHandleW(NULL);
        OptionsDialogInputs inputs = {instance, installFolder.c_str(), NULL, settings, chosen};
        HWND opened = CreateDialogIndirectParamW(instance, LoadDialogTemplate(instance, IDD_OPTIONS), NULL,
                                                 OptionsDialogProc, (LPARAM)&inputs);
        if (opened != NULL) {
            ShowWindow(opened, SW_SHOW);
            UpdateWindow(opened);
            PumpDialogMessages(opened, 50);
        }
        return opened;
    }

    static Settings Record(const wchar_t *text, const wchar_t *picture, COLORREF color)
    {
        Settings s;
        ZeroMemory(&s, sizeof(s));
        SetDefaultSettings(&s);
        StringCchCopyW(s.text, ARRAYSIZE(s.text), text);
        StringCchCopyW(s.fileDial, ARRAYSIZE(s.fileDial), picture);
        s.baseColor = color;
        return s;
    }

    static std::wstring TextOf(HWND window)
    {
        WCHAR text[SettingsTextChars] = L"";
        GetDlgItemTextW(window, IDC_TEXT_EDIT, text, ARRAYSIZE(text));
        return text;
    }

    static std::wstring SelectedPicture(HWND window)
    {
        HWND list = GetDlgItem(window, IDC_IMAGE_LIST);
        LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        return selected == LB_ERR ? L"<none>" : ListText(list, (int)selected);
    }
};

// What start-up read is shown, not the registry read again: the dialog opens on the record.
TEST_F(DialogRecord, TheDialogShowsTheRecordItIsHandedAndOkHandsBackWhatItStored)
{
    SetUserString(L"text", L"In the registry");
    Settings handed = Record(L"Handed in", L"02.bmp", 0x00FF00);
    Settings chosen;
    memset(&chosen, 0x55, sizeof(chosen));
    Settings untouched = chosen;
    dialog = OpenOn(&handed, &chosen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog), L"Handed in");
    EXPECT_EQ(SelectedPicture(dialog), L"02.bmp");

    Click(IDCANCEL);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(memcmp(&chosen, &untouched, sizeof(chosen)), 0) << "Cancel hands back nothing";
    EXPECT_EQ(UserString(L"text"), L"In the registry");
    CloseEnded();

    dialog = OpenOn(&handed, &chosen);
    ASSERT_NE(dialog, nullptr);
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"Changed");
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"text"), L"Changed");
    EXPECT_STREQ(chosen.text, L"Changed");
    EXPECT_STREQ(chosen.fileDial, L"02.bmp");
    EXPECT_EQ(chosen.baseColor, 0x00FF00u);
    EXPECT_STREQ(chosen.installFolder, installFolder.c_str());
    EXPECT_STREQ(handed.text, L"Handed in") << "the creator's record is only read";
}

// Two dialogs open at once (each state is its window's): each shows, edits and stores its
// own record, and one closing leaves the other working.
TEST_F(DialogRecord, TwoDialogsAtOnceKeepTheirOwnRecords)
{
    Settings first = Record(L"First", L"02.bmp", 0x0000FF);
    Settings second = Record(L"Second", L"Bee.bmp", 0xFF0000);
    Settings firstChosen, secondChosen;
    ZeroMemory(&firstChosen, sizeof(firstChosen));
    ZeroMemory(&secondChosen, sizeof(secondChosen));
    HWND one = OpenOn(&first, &firstChosen);
    HWND two = OpenOn(&second, &secondChosen);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(TextOf(one), L"First");
    EXPECT_EQ(TextOf(two), L"Second");
    EXPECT_EQ(SelectedPicture(one), L"02.bmp");
    EXPECT_EQ(SelectedPicture(two), L"Bee.bmp");

    // Set to default in the second leaves the first as it was.
    SendMessageW(GetDlgItem(two, IDC_SET_DEFAULT), BM_CLICK, 0, 0);
    PumpDialogMessages(two, 50);
    EXPECT_EQ(TextOf(two), L"Hello Baby!");
    EXPECT_EQ(TextOf(one), L"First");

    // OK in the first stores the first's record, colour and all.
    SendMessageW(GetDlgItem(one, IDOK), BM_CLICK, 0, 0);
    PumpDialogMessages(one, 50);
    EXPECT_FALSE(IsWindowVisible(one));
    EXPECT_EQ(UserString(L"text"), L"First");
    EXPECT_EQ(UserString(L"fileDial"), L"02.bmp");
    EXPECT_EQ(firstChosen.baseColor, 0x0000FFu);
    DestroyWindow(one);

    // The second still draws its items and stores its own.
    dialog = two;
    EXPECT_TRUE(WaitForThumbnails(two, thumbnailLimitMs));
    Surface surface;
    ASSERT_TRUE(MakeSurface(&surface, 100, 100, white));
    DrawItem(&surface, IDC_IMAGE_LIST, L"Bee.bmp", ODA_DRAWENTIRE, 0);
    FreeSurface(&surface);
    SetDlgItemTextW(two, IDC_TEXT_EDIT, L"Second again");
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"text"), L"Second again");
    EXPECT_STREQ(secondChosen.text, L"Second again");
    EXPECT_STREQ(secondChosen.fileDial, L"01.bmp") << "the default its Set to default chose";
    EXPECT_EQ(secondChosen.baseColor, defaultBaseColor);
}

}  // namespace
