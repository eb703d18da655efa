// The options dialog and the about box run in this process on the saver's own
// resources, driven as a user drives them: the lists and their thumbnails, the stored
// names and text, OK and Cancel, "Set to default", the colour chooser and the about box,
// and the drawn thumbnails the dialog keeps so that a repaint does not decode again.
// Each nested modal dialog is ended by a timer at the latest after nestedLimitMs.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/clock_preview.h"
#include "dialogs/dialogs.h"
#include "dialogs/thumbnail.h"
#include "dialogs/thumbnail_cache.h"
#include "dialogs_controls.h"
#include "dialogs_fixture.h"
#include "dialogs_support.h"
#include "render/clock.h"
#include "render/gdiplus_flat.h"
#include "render/picture_path.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "support/surface.h"
#include "support/test_support.h"
#include "tools/process_usage.h"
#include "version.h"

#include <strsafe.h>

namespace {

void SetUserColor(COLORREF color)
{
    SetUserValueRaw(L"baseColor", REG_DWORD, &color, sizeof(color));
}

// A stored REG_DWORD of 4 bytes, or false.
bool UserDword(const wchar_t *name, DWORD *value)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!QueryUserValue(name, &type, &data) || type != REG_DWORD || data.size() != 4)
        return false;
    *value = *(const DWORD *)data.data();
    return true;
}

DWORD UserColor()
{
    DWORD color = 0;
    return UserDword(L"baseColor", &color) ? color : 0xFFFFFFFF;
}

// What "monitors" holds: its number, or "missing" and "not a 4-byte REG_DWORD" told apart.
std::string UserMonitors()
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!QueryUserValue(L"monitors", &type, &data))
        return "<missing>";
    DWORD value = 0;
    if (!UserDword(L"monitors", &value))
        return "<type " + std::to_string(type) + ", " + std::to_string(data.size()) + " bytes>";
    return std::to_string(value);
}

void SetUserMonitors(DWORD value)
{
    SetUserValueRaw(L"monitors", REG_DWORD, &value, sizeof(value));
}

::testing::Environment *const gdiplus = UseGdiplusInTests();


TEST_F(DialogsTest, OpensWithItsTitleAndBothListsHoldTheirFoldersFilesSorted)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(WindowTextA(dialog), "Options of Tickabee");
    std::vector<std::wstring> images = {L"01.bmp", L"02.bmp", L"10.bmp", L"apple.bmp", L"Bee.bmp", L"notes.txt"};
    EXPECT_EQ(ListTexts(List(IDC_IMAGE_LIST)), images);
    std::vector<std::wstring> wallpapers = {L"31.bmp", L"Stripes.bmp", L"tile.bmp"};
    EXPECT_EQ(ListTexts(List(IDC_WALLPAPER_LIST)), wallpapers);
}

// Any program can post the dialog a message. One that carries a pointer is refused by the
// platform where it knows the message (owner-drawn items); WM_INITDIALOG it does not know,
// and the dialog reads its pointer only from the dialog manager's one WM_INITDIALOG.
TEST_F(DialogsTest, PostedMessagesWithPointersAreNotRead)
{
    ASSERT_NE(Open(), nullptr);
    int count = (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0);
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(dialog, WM_DRAWITEM, IDC_IMAGE_LIST, (LPARAM)0x10));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MESSAGE_SYNC_ONLY);
    EXPECT_FALSE(PostMessageW(dialog, WM_MEASUREITEM, IDC_IMAGE_LIST, (LPARAM)0x10));
    EXPECT_TRUE(PostMessageW(dialog, WM_INITDIALOG, 0, (LPARAM)0x10));
    PumpDialog(100);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), count) << "the lists were filled again";
    Click(IDOK);
    EXPECT_TRUE(Ended());
}

// Each item is as high as the list: its picture's square, and a line for its name under it.
TEST_F(DialogsTest, ListItemsAreAsHighAsTheListASquareOverTheName)
{
    ASSERT_NE(Open(), nullptr);
    for (int id : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
        RECT client, item;
        ZeroMemory(&client, sizeof(client));
        ZeroMemory(&item, sizeof(item));
        GetClientRect(List(id), &client);
        SendMessageW(List(id), LB_GETITEMRECT, 0, (LPARAM)&item);
        EXPECT_EQ(SendMessageW(List(id), LB_GETITEMHEIGHT, 0, 0), item.bottom - item.top) << id;
        EXPECT_GT(item.bottom - item.top, 100) << id;
        EXPECT_LE(item.bottom - item.top, client.bottom) << id;
        // The name's strip: at least a line of the dialog's font.
        TEXTMETRICW metrics;
        HDC dc = GetDC(List(id));
        HGDIOBJ previous = SelectObject(dc, (HGDIOBJ)SendMessageW(List(id), WM_GETFONT, 0, 0));
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(List(id), dc);
        int strip = (item.bottom - item.top) - (item.right - item.left);
        EXPECT_GE(strip, metrics.tmHeight) << id;
        EXPECT_LE(strip, 2 * metrics.tmHeight) << id;
        RECT second;
        ZeroMemory(&second, sizeof(second));
        SendMessageW(List(id), LB_GETITEMRECT, 1, (LPARAM)&second);
        EXPECT_EQ(second.left, item.right) << id;
    }
}

// Every item of both lists shows its file's name without the extension under its picture, in
// the list's font, the window-text colour on the window colour, centred, and a name too long
// for the item cut with an ellipsis: the strip inside the frame is what DrawText draws there.
TEST_F(DialogsTest, EveryItemShowsItsNameUnderItsPicture)
{
    AddBitmapFile(&pictures, L"Image\\A very long name for the picture of our garden.bmp", 20, 20,
                  [](int, int) { return green; });
    const struct {
        const wchar_t *file;
        const wchar_t *name;
    } names[] = {
        {L"01.bmp", L"01"}, {L"02.bmp", L"02"}, {L"10.bmp", L"10"}, {L"apple.bmp", L"apple"}, {L"Bee.bmp", L"Bee"},
        {L"notes.txt", L"notes"}, {L"A very long name for the picture of our garden.bmp",
                                   L"A very long name for the picture of our garden"},
        {L"tile.bmp", L"tile"}, {L"31.bmp", L"31"}, {L"Stripes.bmp", L"Stripes"},
    };
    ASSERT_NE(Open(), nullptr);
    ThumbnailSizes sizes = ThumbnailSizesFor(96);
    int drawn = 0;
    bool cut = false;
    for (int listId : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
        HWND list = List(listId);
        int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int index = 0; index < count; ++index) {
            std::wstring file = ListText(list, index);
            SCOPED_TRACE(Narrow(file));
            const wchar_t *name = NULL;
            for (const auto &entry : names)
                if (file == entry.file)
                    name = entry.name;
            ASSERT_NE(name, nullptr);
            SendMessageW(list, LB_SETTOPINDEX, (WPARAM)index, 0);
            RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
            RECT client, item;
            GetClientRect(list, &client);
            SendMessageW(list, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
            ASSERT_TRUE(item.left >= 0 && item.right <= client.right) << "item " << index << " not in view";
            int side = item.right - item.left;
            int inset = sizes.frameWidth + sizes.focusWidth;
            RECT text = {item.left + inset, item.top + side, item.right - inset, item.bottom - inset};
            int width = text.right - text.left, height = text.bottom - text.top;
            ASSERT_GT(height, 0);
            // What the name looks like drawn there.
            Surface expected;
            MakeSurface(&expected, width, height, GetSysColor(COLOR_WINDOW));
            HGDIOBJ previous = SelectObject(expected.dc, (HGDIOBJ)SendMessageW(list, WM_GETFONT, 0, 0));
            SetTextColor(expected.dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkMode(expected.dc, TRANSPARENT);
            RECT box = {0, 0, width, height};
            DrawTextW(expected.dc, name, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            RECT whole = {0, 0, 0, 0};
            DrawTextW(expected.dc, name, -1, &whole, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            cut = cut || whole.right > width;
            SelectObject(expected.dc, previous);
            Surface shown;
            ReadListFromScreen(&shown, list);
            int ink = 0, differ = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    COLORREF want = SurfacePixel(expected, x, y);
                    if (want != GetSysColor(COLOR_WINDOW))
                        ++ink;
                    if (SurfacePixel(shown, text.left + x, text.top + y) != want)
                        ++differ;
                }
            }
            EXPECT_GT(ink, 10) << "nothing to compare";
            EXPECT_EQ(differ, 0) << "pixels of the name's strip differ from the name drawn there";
            ++drawn;
            FreeSurface(&shown);
            FreeSurface(&expected);
        }
    }
    EXPECT_EQ(drawn, (int)ARRAYSIZE(names));
    EXPECT_TRUE(cut) << "the long name fits: the ellipsis is not tested";
}

// The text box as it shows now, read back through its own painting.
void PrintTextBox(Surface *surface, HWND edit)
{
    RECT client;
    GetClientRect(edit, &client);
    MakeSurface(surface, client.right, client.bottom, RGB(1, 2, 3));
    PrintWindow(edit, surface->dc, PW_CLIENTONLY);
}

int PixelsThatDiffer(const Surface &a, const Surface &b)
{
    int differ = 0;
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x)
            if (SurfacePixel(a, x, y) != SurfacePixel(b, x, y))
                ++differ;
    return differ;
}

// Typed into the text box, Japanese, Greek and Cyrillic show as themselves: the box's font has
// a glyph for every character (none is the missing glyph, an empty box), and two different
// texts of one script and length look different. Latin text keeps the dialog's own font.
TEST_F(DialogsTest, TextBoxShowsJapaneseGreekAndCyrillicAsTyped)
{
    ASSERT_NE(Open(), nullptr);
    HWND edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
    const struct {
        const char *script;
        const wchar_t *first;
        const wchar_t *second;
    } cases[] = {
        {"Japanese", L"\x3053\x3093\x306B\x3061\x306F", L"\x65E5\x672C\x8A9E\x3067\x3059"},
        {"Japanese, katakana", L"\x30AB\x30BF\x30AB\x30CA", L"\x30C6\x30B9\x30C8\x30AF"},
        {"Greek", L"\x039A\x03B1\x03BB\x03B7\x03BC", L"\x0395\x03BB\x03BB\x03AC\x03C2"},
        {"Cyrillic", L"\x041F\x0440\x0438\x0432\x0435\x0442", L"\x041C\x043E\x0441\x043A\x0432\x0430"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        Surface shown[2];
        const wchar_t *texts[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            // Typed, as the keyboard types: the box emptied, then a character at a time.
            SetWindowTextW(edit, L"");
            for (const wchar_t *character = texts[i]; *character != L'\0'; ++character)
                SendMessageW(edit, WM_CHAR, (WPARAM)*character, 1);
            PumpDialog(30);
            EXPECT_EQ(ControlText(dialog, IDC_TEXT_EDIT), std::wstring(texts[i]));
            HDC dc = GetDC(edit);
            HGDIOBJ previous = SelectObject(dc, (HGDIOBJ)SendMessageW(edit, WM_GETFONT, 0, 0));
            WORD glyphs[16];
            int length = lstrlenW(texts[i]);
            ASSERT_NE(GetGlyphIndicesW(dc, texts[i], length, glyphs, GGI_MARK_NONEXISTING_GLYPHS), GDI_ERROR);
            for (int g = 0; g < length; ++g)
                EXPECT_NE(glyphs[g], 0xFFFF) << "character " << g << " has no glyph in the box's font";
            SelectObject(dc, previous);
            ReleaseDC(edit, dc);
            RedrawWindow(edit, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
            PrintTextBox(&shown[i], edit);
        }
        EXPECT_GT(PixelsThatDiffer(shown[0], shown[1]), 20) << "two texts look alike";
        FreeSurface(&shown[0]);
        FreeSurface(&shown[1]);
    }
    SetWindowTextW(edit, L"Hello Baby!");
    PumpDialog(30);
    EXPECT_EQ((HFONT)SendMessageW(edit, WM_GETFONT, 0, 0), (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0));
}

// A stored picture far along its list shows whole when the dialog opens: the list scrolls to it.
TEST_F(DialogsTest, StoredPictureFarAlongItsListShowsWholeAtOpening)
{
    SetUserString(L"fileDial", L"notes.txt");
    SetUserString(L"fileBack", L"tile.bmp");
    ASSERT_NE(Open(), nullptr);
    for (int id : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
        HWND list = List(id);
        RECT client, item;
        ZeroMemory(&client, sizeof(client));
        ZeroMemory(&item, sizeof(item));
        GetClientRect(list, &client);
        LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        ASSERT_EQ(selected, SendMessageW(list, LB_GETCOUNT, 0, 0) - 1) << id;
        SendMessageW(list, LB_GETITEMRECT, (WPARAM)selected, (LPARAM)&item);
        EXPECT_GE(item.left, 0) << id;
        EXPECT_LE(item.right, client.right) << id;
    }
}

struct SelectionCase {
    const wchar_t *storedDial;
    const wchar_t *storedBack;
    const wchar_t *selectedDial;
    const wchar_t *selectedBack;
};

const SelectionCase selectionCases[] = {
    {L"10.bmp", L"tile.bmp", L"10.bmp", L"tile.bmp"},
    // A name that matches no file selects the first item.
    {L"missing.bmp", L"nothing.png", L"01.bmp", L"31.bmp"},
    // A prefix selects the first match in sorted order, case ignored.
    {L"0", L"s", L"01.bmp", L"Stripes.bmp"},
    {L"A", L"TILE.BMP", L"apple.bmp", L"tile.bmp"},
    {L"b", L"3", L"Bee.bmp", L"31.bmp"},
    {L"NOTES", L"31.bmp", L"notes.txt", L"31.bmp"},
};

TEST_F(DialogsTest, StoredNamesSelectTheirItemsAndOkStoresTheSelectedNames)
{
    for (const SelectionCase &c : selectionCases) {
        SCOPED_TRACE(std::string("stored ") + std::string(c.storedDial, c.storedDial + wcslen(c.storedDial)));
        DeleteUserSettings();
        SetUserString(L"fileDial", c.storedDial);
        SetUserString(L"fileBack", c.storedBack);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), c.selectedDial);
        EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), c.selectedBack);
        Click(IDOK);
        EXPECT_TRUE(Ended());
        EXPECT_EQ(UserString(L"fileDial"), c.selectedDial);
        EXPECT_EQ(UserString(L"fileBack"), c.selectedBack);
        DestroyWindow(dialog);
        dialog = NULL;
    }
}

TEST_F(DialogsTest, WithoutStoredSettingsTheDefaultsShow)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ControlText(dialog, IDC_TEXT_EDIT), L"Hello Baby!");
    EXPECT_EQ((UINT)ShownColor(dialog), 0xFF8000u);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01.bmp");
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"31.bmp");
}

TEST_F(DialogsTest, OkWritesTheFourValuesWithWhatTheUserChose)
{
    ASSERT_NE(Open(), nullptr);
    ClickItem(IDC_IMAGE_LIST, 4);
    ClickItem(IDC_WALLPAPER_LIST, 2);
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"Good night!");
    EXPECT_FALSE(UserSettingsKeyExists());
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"fileDial"), L"Bee.bmp");
    EXPECT_EQ(UserString(L"fileBack"), L"tile.bmp");
    EXPECT_EQ(UserString(L"text"), L"Good night!");
    EXPECT_EQ(UserColor(), 0xFF8000u);
    ExpectStringValuesStoredWhole();
}

TEST_F(DialogsTest, CancelStoresNothing)
{
    ASSERT_NE(Open(), nullptr);
    ClickItem(IDC_IMAGE_LIST, 3);
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"Changed");
    Click(IDCANCEL);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(UserSettingsKeyExists());
}

TEST_F(DialogsTest, EscCancels)
{
    SetUserString(L"text", L"Kept");
    ASSERT_NE(Open(), nullptr);
    SetFocus(GetDlgItem(dialog, IDC_TEXT_EDIT));
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"Changed");
    PostEscape(dialog);
    PumpDialog(100);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"text"), L"Kept");
    EXPECT_EQ(UserString(L"fileDial"), L"<missing>");
}

TEST_F(DialogsTest, LongStoredTextShowsWholeAndIsSavedWholeButTypingStopsAtTwenty)
{
    const wchar_t longText[] = L"Twenty-five characters!!!";
    ASSERT_EQ(wcslen(longText), 25u);
    SetUserString(L"text", longText);
    ASSERT_NE(Open(), nullptr);
    HWND edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
    EXPECT_EQ(ControlText(dialog, IDC_TEXT_EDIT), longText);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 20);
    Click(IDOK);
    EXPECT_EQ(UserString(L"text"), longText);
    DestroyWindow(dialog);
    dialog = NULL;

    // Typed from empty, the edit takes 20 characters and no more.
    ASSERT_NE(Open(), nullptr);
    edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 0);
    for (int i = 0; i < 30; i++)
        SendMessageW(edit, WM_CHAR, L'a' + i % 26, 0);
    EXPECT_EQ(ControlText(dialog, IDC_TEXT_EDIT), L"abcdefghijklmnopqrst");
}

TEST_F(DialogsTest, SetToDefaultShowsTheDefaultsAndStoresNothingUntilOk)
{
    SetUserString(L"text", L"Stored text");
    SetUserString(L"fileDial", L"Bee.bmp");
    SetUserString(L"fileBack", L"tile.bmp");
    SetUserColor(RGB(10, 20, 30));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ((UINT)ShownColor(dialog), (UINT)RGB(10, 20, 30));
    HBITMAP swatch = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(Hex(BitmapPixel(swatch, 2, 2)), Hex(RGB(10, 20, 30)));

    Click(IDC_SET_DEFAULT);
    EXPECT_FALSE(Ended());
    EXPECT_EQ((UINT)ShownColor(dialog), 16744448u);
    EXPECT_EQ(ControlText(dialog, IDC_COLOR_BUTTON), L"Base color");
    swatch = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(Hex(BitmapPixel(swatch, 2, 2)), Hex(RGB(0, 128, 255)));
    EXPECT_EQ(ControlText(dialog, IDC_TEXT_EDIT), L"Hello Baby!");
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01.bmp");
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"31.bmp");
    // Nothing reached the registry.
    EXPECT_EQ(UserString(L"text"), L"Stored text");
    EXPECT_EQ(UserString(L"fileDial"), L"Bee.bmp");
    EXPECT_EQ(UserColor(), (DWORD)RGB(10, 20, 30));

    Click(IDCANCEL);
    EXPECT_EQ(UserString(L"text"), L"Stored text");
    EXPECT_EQ(UserString(L"fileBack"), L"tile.bmp");
    EXPECT_EQ(UserColor(), (DWORD)RGB(10, 20, 30));
    DestroyWindow(dialog);
    dialog = NULL;

    // Followed by OK, the defaults are stored.
    ASSERT_NE(Open(), nullptr);
    Click(IDC_SET_DEFAULT);
    Click(IDOK);
    EXPECT_EQ(UserString(L"text"), L"Hello Baby!");
    EXPECT_EQ(UserString(L"fileDial"), L"01.bmp");
    EXPECT_EQ(UserString(L"fileBack"), L"31.bmp");
    EXPECT_EQ(UserColor(), 0xFF8000u);
}

bool EveryMonitorChecked(HWND dialog)
{
    return IsDlgButtonChecked(dialog, IDC_EVERY_MONITOR) == BST_CHECKED;
}

struct MonitorsStoredCase {
    const char *what;
    DWORD type;            // REG_NONE: no value at all
    std::vector<BYTE> data;
    bool checked;          // the check box after opening
    std::string afterOk;   // "monitors" once OK stored the unchanged dialog
};

TEST_F(DialogsTest, EveryMonitorBoxShowsTheStoredValueAndOkStoresWhatItShows)
{
    const MonitorsStoredCase cases[] = {
        {"missing", REG_NONE, {}, true, "0"},
        {"0", REG_DWORD, {0, 0, 0, 0}, true, "0"},
        {"1", REG_DWORD, {1, 0, 0, 0}, false, "1"},
        {"2", REG_DWORD, {2, 0, 0, 0}, true, "0"},
        {"0xFFFFFFFF", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, true, "0"},
        {"1 as binary", REG_BINARY, {1, 0, 0, 0}, true, "0"},
        {"1 in 2 bytes", REG_DWORD, {1, 0}, true, "0"},
    };
    for (const MonitorsStoredCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool ok : {false, true}) {
            DeleteUserSettings();
            SetUserString(L"text", L"Kept");
            if (c.type != REG_NONE)
                SetUserValueRaw(L"monitors", c.type, c.data.data(), (DWORD)c.data.size());
            std::string before = UserMonitors();
            ASSERT_NE(Open(), nullptr);
            EXPECT_EQ(EveryMonitorChecked(dialog), c.checked);
            Click(ok ? IDOK : IDCANCEL);
            EXPECT_TRUE(Ended());
            EXPECT_EQ(UserMonitors(), ok ? c.afterOk : before) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(UserString(L"text"), L"Kept");
            CloseEnded();
        }
    }
}

TEST_F(DialogsTest, ClickingEveryMonitorBoxIsStoredByOkAndNotByCancel)
{
    // Unchecked by a click, then Cancel: nothing is written.
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(EveryMonitorChecked(dialog));
    Click(IDC_EVERY_MONITOR);
    EXPECT_FALSE(EveryMonitorChecked(dialog));
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(UserSettingsKeyExists());
    Click(IDCANCEL);
    EXPECT_FALSE(UserSettingsKeyExists());
    CloseEnded();

    // Unchecked, then OK: the main monitor only; the other values are stored as usual.
    ASSERT_NE(Open(), nullptr);
    Click(IDC_EVERY_MONITOR);
    Click(IDOK);
    EXPECT_EQ(UserMonitors(), "1");
    EXPECT_EQ(UserString(L"text"), L"Hello Baby!");
    EXPECT_EQ(UserColor(), 0xFF8000u);
    CloseEnded();

    // Opens unchecked; checked again, then OK: every monitor.
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(EveryMonitorChecked(dialog));
    Click(IDC_EVERY_MONITOR);
    EXPECT_TRUE(EveryMonitorChecked(dialog));
    Click(IDOK);
    EXPECT_EQ(UserMonitors(), "0");
}

TEST_F(DialogsTest, SetToDefaultChecksEveryMonitorAndStoresNothingUntilOk)
{
    SetUserMonitors(MonitorsMainOnly);
    ASSERT_NE(Open(), nullptr);
    ASSERT_FALSE(EveryMonitorChecked(dialog));
    Click(IDC_SET_DEFAULT);
    EXPECT_TRUE(EveryMonitorChecked(dialog));
    EXPECT_EQ(UserMonitors(), "1");
    Click(IDCANCEL);
    EXPECT_EQ(UserMonitors(), "1");
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    Click(IDC_SET_DEFAULT);
    Click(IDOK);
    EXPECT_EQ(UserMonitors(), "0");
}

// The controls added after the first ones, each clear of every other control and inside the dialog.
const int addedControls[] = {IDC_SHIFT,        IDC_DIM_AFTER,       IDC_CHANGE_EVERY_LABEL, IDC_CHANGE_EVERY,
                             IDC_CHANGE_OWN_ONLY, IDC_SHOW_DATE,   IDC_SHOW_HOME_PAGE,     IDC_ADD_PICTURES,
                             IDC_ADD_WALLPAPERS,  IDC_MANAGED,     IDC_WALLPAPER_FIT};

TEST_F(DialogsTest, ControlsSitWhereTheTemplatePutsThemWithTheCheckBoxAfterTheText)
{
    ASSERT_NE(Open(), nullptr);
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const DialogControl &expected : optionsControls) {
        SCOPED_TRACE(std::string(expected.className) + " " + std::to_string(expected.id)
                     + (expected.text != NULL ? std::string(" ") + expected.text : std::string()));
        ASSERT_NE(child, nullptr);
        char className[64];
        GetClassNameA(child, className, ARRAYSIZE(className));
        EXPECT_EQ(lstrcmpiA(className, expected.className), 0) << className;
        EXPECT_EQ(GetDlgCtrlID(child), expected.id);
        if (expected.text != NULL) {
            EXPECT_EQ(WindowTextA(child), expected.text);
        }
        // The dialog maps the position and the size each on its own, as here.
        RECT want = {expected.x, expected.y, expected.width, expected.height};
        MapDialogRect(dialog, &want);
        want.right += want.left;
        want.bottom += want.top;
        RECT got;
        ZeroMemory(&got, sizeof(got));
        GetWindowRect(child, &got);
        MapWindowPoints(NULL, dialog, (POINT *)&got, 2);
        // A drop-down list's window is its closed box, as high as its text; the template's
        // height is for the list it drops.
        if (lstrcmpiA(className, "ComboBox") == 0)
            want.bottom = got.bottom;
        EXPECT_TRUE(EqualRect(&got, &want)) << got.left << "," << got.top << " " << got.right << "," << got.bottom
                                            << " not " << want.left << "," << want.top << " " << want.right << ","
                                            << want.bottom;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "more controls than the template has";

    HWND box = GetDlgItem(dialog, IDC_EVERY_MONITOR);
    LONG style = GetWindowLongW(box, GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_TEXT_EDIT), FALSE), box);
    EXPECT_EQ(GetNextDlgTabItem(dialog, box, FALSE), GetDlgItem(dialog, IDC_SHIFT));
    // Inside the dialog, and over no other control.
    RECT client, boxRect;
    GetClientRect(dialog, &client);
    GetWindowRect(box, &boxRect);
    MapWindowPoints(NULL, dialog, (POINT *)&boxRect, 2);
    RECT inside;
    EXPECT_TRUE(IntersectRect(&inside, &boxRect, &client) && EqualRect(&inside, &boxRect));
    for (HWND other = GetWindow(dialog, GW_CHILD); other != NULL; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == box)
            continue;
        RECT otherRect, overlap;
        GetWindowRect(other, &otherRect);
        MapWindowPoints(NULL, dialog, (POINT *)&otherRect, 2);
        EXPECT_FALSE(IntersectRect(&overlap, &boxRect, &otherRect)) << "over control " << GetDlgCtrlID(other);
    }
}

// Each control added to the dialog lies inside it and over no other control (a drop-down
// list by its closed box, which is what it covers until it is opened).
TEST_F(DialogsTest, AddedControlsLieInsideTheDialogAndOverNoOtherControl)
{
    ASSERT_NE(Open(), nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    for (int id : addedControls) {
        SCOPED_TRACE(id);
        HWND control = GetDlgItem(dialog, id);
        ASSERT_NE(control, nullptr);
        RECT rect, inside;
        GetWindowRect(control, &rect);
        MapWindowPoints(NULL, dialog, (POINT *)&rect, 2);
        EXPECT_TRUE(IntersectRect(&inside, &rect, &client) && EqualRect(&inside, &rect));
        for (HWND other = GetWindow(dialog, GW_CHILD); other != NULL; other = GetWindow(other, GW_HWNDNEXT)) {
            if (other == control)
                continue;
            RECT otherRect, overlap;
            GetWindowRect(other, &otherRect);
            MapWindowPoints(NULL, dialog, (POINT *)&otherRect, 2);
            EXPECT_FALSE(IntersectRect(&overlap, &rect, &otherRect)) << "over control " << GetDlgCtrlID(other);
        }
    }
    // The managed line shows only where a setting is managed.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_MANAGED)));
}

bool ShiftChecked(HWND dialog)
{
    return IsDlgButtonChecked(dialog, IDC_SHIFT) == BST_CHECKED;
}

// A drop-down's selected text (the dim drop-down's unless told).
std::string DimText(HWND dialog, int comboId = IDC_DIM_AFTER)
{
    HWND combo = GetDlgItem(dialog, comboId);
    LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return "<none>";
    char text[64] = "";
    SendMessageA(combo, CB_GETLBTEXT, (WPARAM)selected, (LPARAM)text);
    return text;
}

std::string UserDwordText(const wchar_t *name)
{
    DWORD value = 0;
    if (!UserDword(name, &value))
        return "<missing>";
    return std::to_string(value);
}

void SelectDim(HWND dialog, int index, int comboId = IDC_DIM_AFTER)
{
    HWND combo = GetDlgItem(dialog, comboId);
    SendMessageW(combo, CB_SETCURSEL, (WPARAM)index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), (LPARAM)combo);
}

// The change drop-down's selected text.
std::string ChangeText(HWND dialog)
{
    return DimText(dialog, IDC_CHANGE_EVERY);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

TEST_F(DialogsTest, TheChangeDropDownOffersNeverAndFiveIntervalsAndTheBoxesTheirTexts)
{
    ASSERT_NE(Open(), nullptr);
    HWND combo = GetDlgItem(dialog, IDC_CHANGE_EVERY);
    const struct {
        const char *text;
        DWORD minutes;
    } items[] = {{"never", 0}, {"every minute", 1}, {"every 5 minutes", 5}, {"every 15 minutes", 15},
                 {"every 30 minutes", 30}, {"every 60 minutes", 60}};
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), (LRESULT)ARRAYSIZE(items));
    for (int i = 0; i < (int)ARRAYSIZE(items); ++i) {
        char text[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        EXPECT_STREQ(text, items[i].text);
        EXPECT_EQ((DWORD)SendMessageW(combo, CB_GETITEMDATA, (WPARAM)i, 0), items[i].minutes);
    }
    EXPECT_EQ(GetWindowLongW(combo, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    // The defaults: never, the user's own pictures, no date.
    EXPECT_EQ(ChangeText(dialog), "never");
    EXPECT_TRUE(Checked(dialog, IDC_CHANGE_OWN_ONLY));
    EXPECT_FALSE(Checked(dialog, IDC_SHOW_DATE));
    const struct {
        int id;
        const char *text;
    } texts[] = {{IDC_CHANGE_EVERY_LABEL, "&Change the picture:"}, {IDC_CHANGE_OWN_ONLY, "&Only my own pictures"},
                 {IDC_SHOW_DATE, "S&how the date"}};
    for (const auto &t : texts) {
        char text[64] = "";
        GetDlgItemTextA(dialog, t.id, text, sizeof(text));
        EXPECT_STREQ(text, t.text);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, t.id)));
    }
    // "Only my own pictures" applies only while the picture changes: disabled with "never",
    // its choice still shown; enabled once an interval is chosen, disabled again with "never".
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY)));
    SelectDim(dialog, 0, IDC_CHANGE_EVERY);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY)));
    SelectDim(dialog, 1, IDC_CHANGE_EVERY);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY)));
    // The label comes just before its drop-down, the boxes after it, in the tab order.
    EXPECT_EQ(GetWindow(GetDlgItem(dialog, IDC_CHANGE_EVERY_LABEL), GW_HWNDNEXT), combo);
    EXPECT_EQ(GetNextDlgTabItem(dialog, combo, FALSE), GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY), FALSE),
              GetDlgItem(dialog, IDC_SHOW_DATE));
}

struct ChangeAndDateCase {
    const char *what;
    bool everyStored;
    DWORD every;
    bool ownStored;
    DWORD own;
    bool dateStored;
    std::vector<BYTE> date;
    DWORD dateType;
    std::string changeShown;
    bool ownChecked;
    bool dateChecked;
    std::string everyAfterOk, ownAfterOk, dateAfterOk;
};

std::vector<BYTE> DwordBytes(DWORD value)
{
    return std::vector<BYTE>((const BYTE *)&value, (const BYTE *)&value + sizeof(value));
}

TEST_F(DialogsTest, ChangeDropDownAndBoxesShowTheStoredValuesAndOkStoresWhatTheyShow)
{
    const ChangeAndDateCase cases[] = {
        {"nothing stored", false, 0, false, 0, false, {}, REG_NONE, "never", true, false, "0", "1", "0"},
        {"every 5, all pictures, the date", true, 5, true, 0, true, DwordBytes(1), REG_DWORD, "every 5 minutes",
         false, true, "5", "0", "1"},
        {"every 7, not a choice of the list", true, 7, false, 0, false, {}, REG_NONE, "every 7 minutes", true,
         false, "7", "1", "0"},
        {"every day", true, 1440, false, 0, false, {}, REG_NONE, "every 1440 minutes", true, false, "1440", "1", "0"},
        {"past a day: never", true, 1441, false, 0, false, {}, REG_NONE, "never", true, false, "0", "1", "0"},
        {"own only 2: own", false, 0, true, 2, false, {}, REG_NONE, "never", true, false, "0", "1", "0"},
        {"date 2: none", false, 0, false, 0, true, DwordBytes(2), REG_DWORD, "never", true, false, "0", "1", "0"},
        {"date as a string: none", false, 0, false, 0, true, {'1', 0, 0, 0}, REG_SZ, "never", true, false, "0", "1",
         "0"},
        {"date too short: none", false, 0, false, 0, true, {1, 0}, REG_DWORD, "never", true, false, "0", "1", "0"},
    };
    for (const ChangeAndDateCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool ok : {false, true}) {
            DeleteUserSettings();
            SetUserString(L"text", L"Kept");
            if (c.everyStored)
                SetUserValueRaw(L"changeEvery", REG_DWORD, &c.every, sizeof(c.every));
            if (c.ownStored)
                SetUserValueRaw(L"changeOwnOnly", REG_DWORD, &c.own, sizeof(c.own));
            if (c.dateStored)
                SetUserValueRaw(L"showDate", c.dateType, c.date.data(), (DWORD)c.date.size());
            std::string everyBefore = UserDwordText(L"changeEvery");
            std::string ownBefore = UserDwordText(L"changeOwnOnly");
            std::string dateBefore = UserDwordText(L"showDate");
            ASSERT_NE(Open(), nullptr);
            EXPECT_EQ(ChangeText(dialog), c.changeShown);
            EXPECT_EQ(Checked(dialog, IDC_CHANGE_OWN_ONLY), c.ownChecked);
            EXPECT_EQ(Checked(dialog, IDC_SHOW_DATE), c.dateChecked);
            Click(ok ? IDOK : IDCANCEL);
            EXPECT_TRUE(Ended());
            EXPECT_EQ(UserDwordText(L"changeEvery"), ok ? c.everyAfterOk : everyBefore) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(UserDwordText(L"changeOwnOnly"), ok ? c.ownAfterOk : ownBefore) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(UserDwordText(L"showDate"), ok ? c.dateAfterOk : dateBefore) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(UserString(L"text"), L"Kept");
            CloseEnded();
        }
    }
}

TEST_F(DialogsTest, ChangeAndDateChosenAreStoredByOkNotByCancelAndSetToDefaultPutsTheDefaultsBack)
{
    ASSERT_NE(Open(), nullptr);
    SelectDim(dialog, 2, IDC_CHANGE_EVERY);
    Click(IDC_CHANGE_OWN_ONLY);
    Click(IDC_SHOW_DATE);
    EXPECT_EQ(ChangeText(dialog), "every 5 minutes");
    EXPECT_FALSE(Checked(dialog, IDC_CHANGE_OWN_ONLY));
    EXPECT_TRUE(Checked(dialog, IDC_SHOW_DATE));
    Click(IDCANCEL);
    EXPECT_FALSE(UserSettingsKeyExists());
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    SelectDim(dialog, 5, IDC_CHANGE_EVERY);
    Click(IDC_CHANGE_OWN_ONLY);
    Click(IDC_SHOW_DATE);
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"changeEvery"), "60");
    EXPECT_EQ(UserDwordText(L"changeOwnOnly"), "0");
    EXPECT_EQ(UserDwordText(L"showDate"), "1");
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ChangeText(dialog), "every 60 minutes");
    EXPECT_FALSE(Checked(dialog, IDC_CHANGE_OWN_ONLY));
    EXPECT_TRUE(Checked(dialog, IDC_SHOW_DATE));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY))) << "stored: every 60 minutes";
    Click(IDC_SET_DEFAULT);
    EXPECT_EQ(ChangeText(dialog), "never");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_CHANGE_OWN_ONLY))) << "the default never changes";
    EXPECT_TRUE(Checked(dialog, IDC_CHANGE_OWN_ONLY));
    EXPECT_FALSE(Checked(dialog, IDC_SHOW_DATE));
    EXPECT_EQ(UserDwordText(L"showDate"), "1") << "Set to default stores nothing";
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"changeEvery"), "0");
    EXPECT_EQ(UserDwordText(L"changeOwnOnly"), "1");
    EXPECT_EQ(UserDwordText(L"showDate"), "0");
}

// The style and the clock's size: two drop-downs of fixed texts, the dial and the medium clock by
// default; the size applies (and is enabled) only in the photo style; OK stores what is chosen,
// Cancel nothing, and Set to default puts the defaults back without storing them.
TEST_F(DialogsTest, StyleAndClockSizeAreChosenStoredByOkAndTheSizeAppliesToThePhotoStyleOnly)
{
    ASSERT_NE(Open(), nullptr);
    const struct {
        int id;
        std::vector<std::string> items;
    } combos[] = {{IDC_STYLE, {"Dial", "Photo"}}, {IDC_DIAL_SIZE, {"Small", "Medium", "Large"}}};
    for (const auto &c : combos) {
        HWND combo = GetDlgItem(dialog, c.id);
        EXPECT_EQ(GetWindowLongW(combo, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
        ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), (LRESULT)c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            char text[64] = "";
            SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
            EXPECT_EQ(text, c.items[i]);
        }
    }
    EXPECT_EQ(DimText(dialog, IDC_STYLE), "Dial");
    EXPECT_EQ(DimText(dialog, IDC_DIAL_SIZE), "Medium");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE))) << "the dial style has no clock size";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE_LABEL)));
    SelectDim(dialog, StylePhoto, IDC_STYLE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE_LABEL)));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_STYLE), FALSE), GetDlgItem(dialog, IDC_DIAL_SIZE));
    SelectDim(dialog, DialLarge, IDC_DIAL_SIZE);
    Click(IDCANCEL);
    EXPECT_FALSE(UserSettingsKeyExists());
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    SelectDim(dialog, StylePhoto, IDC_STYLE);
    SelectDim(dialog, DialSmall, IDC_DIAL_SIZE);
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"style"), "1");
    EXPECT_EQ(UserDwordText(L"dialSize"), "0");
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(DimText(dialog, IDC_STYLE), "Photo");
    EXPECT_EQ(DimText(dialog, IDC_DIAL_SIZE), "Small");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE))) << "stored: the photo style";
    // Back to the dial: the size keeps its choice, disabled, and is stored as it is.
    SelectDim(dialog, StyleDial, IDC_STYLE);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE)));
    SelectDim(dialog, StylePhoto, IDC_STYLE);
    Click(IDC_SET_DEFAULT);
    EXPECT_EQ(DimText(dialog, IDC_STYLE), "Dial");
    EXPECT_EQ(DimText(dialog, IDC_DIAL_SIZE), "Medium");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIAL_SIZE))) << "the default is the dial";
    EXPECT_EQ(UserDwordText(L"style"), "1") << "Set to default stores nothing";
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"style"), "0");
    EXPECT_EQ(UserDwordText(L"dialSize"), "1");
}

// A stored number past the drop-downs' items shows what it stands for: the dial, the medium clock.
TEST_F(DialogsTest, StoredStyleAndSizeOutOfRangeShowWhatTheyStandFor)
{
    DWORD two = 2, nine = 9;
    SetUserValueRaw(L"style", REG_DWORD, &two, sizeof(two));
    SetUserValueRaw(L"dialSize", REG_DWORD, &nine, sizeof(nine));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(DimText(dialog, IDC_STYLE), "Dial");
    EXPECT_EQ(DimText(dialog, IDC_DIAL_SIZE), "Medium");
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"style"), "0");
    EXPECT_EQ(UserDwordText(L"dialSize"), "1");
}

// The home-page address: shown by default, its box after the date's in the tab order with its
// access key; unticked and OK stores 0, which the next opening shows; Set to default ticks it again.
TEST_F(DialogsTest, TheHomePageAddressIsOnByDefaultAndOffOnceUntickedAndStored)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Checked(dialog, IDC_SHOW_HOME_PAGE));
    char text[64] = "";
    GetDlgItemTextA(dialog, IDC_SHOW_HOME_PAGE, text, sizeof(text));
    EXPECT_STREQ(text, "Show the home page add&ress");
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_SHOW_DATE), FALSE),
              GetDlgItem(dialog, IDC_SHOW_HOME_PAGE));
    Click(IDC_SHOW_HOME_PAGE);
    EXPECT_FALSE(Checked(dialog, IDC_SHOW_HOME_PAGE));
    Click(IDCANCEL);
    EXPECT_FALSE(UserSettingsKeyExists());
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    Click(IDC_SHOW_HOME_PAGE);
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"showHomePage"), "0");
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Checked(dialog, IDC_SHOW_HOME_PAGE));
    Click(IDC_SET_DEFAULT);
    EXPECT_TRUE(Checked(dialog, IDC_SHOW_HOME_PAGE));
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"showHomePage"), "1");
}

// "Fill the screen with the wallpaper": off by default, its box after "Add wallpapers..." in the
// tab order with its access key; ticked, the wallpaper list draws again and its thumbnails show
// each picture whole (fitted, not the tiles' corner); OK stores 1, Cancel nothing, and Set to
// default unticks it.
TEST_F(DialogsTest, FillTheScreenIsOffByDefaultStoredByOkAndShowsWholeWallpapersInTheList)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Checked(dialog, IDC_WALLPAPER_FIT));
    char text[64] = "";
    GetDlgItemTextA(dialog, IDC_WALLPAPER_FIT, text, sizeof(text));
    EXPECT_STREQ(text, "&Fill the screen with the wallpaper");
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDC_ADD_WALLPAPERS), FALSE),
              GetDlgItem(dialog, IDC_WALLPAPER_FIT));

    // Stripes.bmp is 300 x 300, pixel (x, y) of colour (x % 256, y % 256, 50): tiled, item pixel
    // 50, 50 shows picture pixel 50, 50; fitted into 92 x 92 at 4, 4, about picture pixel 151, 151.
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"Stripes.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), RGB(50, 50, 50))) << Hex(SurfacePixel(surface, 50, 50));
    HWND list = List(IDC_WALLPAPER_LIST);
    UpdateWindow(list);
    EXPECT_FALSE(GetUpdateRect(list, NULL, FALSE));
    SendMessageW(GetDlgItem(dialog, IDC_WALLPAPER_FIT), BM_CLICK, 0, 0);
    EXPECT_TRUE(Checked(dialog, IDC_WALLPAPER_FIT));
    EXPECT_TRUE(GetUpdateRect(list, NULL, FALSE)) << "the list is to draw again";
    PumpDialog(50);
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"Stripes.bmp", ODA_DRAWENTIRE, 0);
    ThumbnailRect fit = FitThumbnail(100, 100, 300, 300);
    int shown = (50 - fit.x) * 300 / fit.width;
    EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), RGB(shown, shown, 50)))
        << Hex(SurfacePixel(surface, 50, 50)) << " for picture pixel " << shown;
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 2, 50))) << "inside the margin";
    // The corner of the picture at the corner of the fit, its far side at the far side.
    EXPECT_TRUE(Near(SurfacePixel(surface, fit.x + 1, fit.y + 1), RGB(3, 3, 50), 12))
        << Hex(SurfacePixel(surface, fit.x + 1, fit.y + 1));
    Click(IDCANCEL);
    EXPECT_EQ(UserDwordText(L"wallpaperFit"), "<missing>");
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    Click(IDC_WALLPAPER_FIT);
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"wallpaperFit"), "1");
    CloseEnded();

    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Checked(dialog, IDC_WALLPAPER_FIT));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"Stripes.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), RGB(shown, shown, 50))) << "whole from the start";
    Click(IDC_SET_DEFAULT);
    EXPECT_FALSE(Checked(dialog, IDC_WALLPAPER_FIT));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"Stripes.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), RGB(50, 50, 50))) << "tiled again";
    EXPECT_EQ(UserDwordText(L"wallpaperFit"), "1") << "Set to default stores nothing";
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"wallpaperFit"), "0");
    FreeSurface(&surface);
}

TEST_F(DialogsTest, TheDimDropDownOffersNeverAndFourWaits)
{
    ASSERT_NE(Open(), nullptr);
    HWND combo = GetDlgItem(dialog, IDC_DIM_AFTER);
    const struct {
        const char *text;
        DWORD minutes;
    } items[] = {{"never", 0}, {"after 15 minutes", 15}, {"after 30 minutes", 30}, {"after 60 minutes", 60},
                 {"after 120 minutes", 120}};
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), (LRESULT)ARRAYSIZE(items));
    for (int i = 0; i < (int)ARRAYSIZE(items); ++i) {
        char text[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        EXPECT_STREQ(text, items[i].text);
        EXPECT_EQ((DWORD)SendMessageW(combo, CB_GETITEMDATA, (WPARAM)i, 0), items[i].minutes);
    }
    EXPECT_EQ(DimText(dialog), "never");
    EXPECT_TRUE(ShiftChecked(dialog));
}

struct MovesAndDimsCase {
    const char *what;
    bool shiftStored;
    DWORD shift;
    bool dimStored;
    DWORD dimAfter;
    bool shiftChecked;       // after opening
    std::string dimShown;
    std::string shiftAfterOk;
    std::string dimAfterOk;
};

TEST_F(DialogsTest, MoveBoxAndDimDropDownShowTheStoredValuesAndOkStoresWhatTheyShow)
{
    const MovesAndDimsCase cases[] = {
        {"nothing stored", false, 0, false, 0, true, "never", "1", "0"},
        {"still", true, 0, false, 0, false, "never", "0", "0"},
        {"moves, 2", true, 2, false, 0, true, "never", "1", "0"},
        {"dims after 30", false, 0, true, 30, true, "after 30 minutes", "1", "30"},
        {"dims after 45, not a choice of the list", false, 0, true, 45, true, "after 45 minutes", "1", "45"},
        {"dims after a day", false, 0, true, 1440, true, "after 1440 minutes", "1", "1440"},
        {"dims after more than a day: never", false, 0, true, 1441, true, "never", "1", "0"},
    };
    for (const MovesAndDimsCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool ok : {false, true}) {
            DeleteUserSettings();
            SetUserString(L"text", L"Kept");
            if (c.shiftStored)
                SetUserValueRaw(L"shift", REG_DWORD, &c.shift, sizeof(c.shift));
            if (c.dimStored)
                SetUserValueRaw(L"dimAfter", REG_DWORD, &c.dimAfter, sizeof(c.dimAfter));
            std::string shiftBefore = UserDwordText(L"shift");
            std::string dimBefore = UserDwordText(L"dimAfter");
            ASSERT_NE(Open(), nullptr);
            EXPECT_EQ(ShiftChecked(dialog), c.shiftChecked);
            EXPECT_EQ(DimText(dialog), c.dimShown);
            Click(ok ? IDOK : IDCANCEL);
            EXPECT_TRUE(Ended());
            EXPECT_EQ(UserDwordText(L"shift"), ok ? c.shiftAfterOk : shiftBefore) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(UserDwordText(L"dimAfter"), ok ? c.dimAfterOk : dimBefore) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(UserString(L"text"), L"Kept");
            CloseEnded();
        }
    }
}

TEST_F(DialogsTest, MoveAndDimChosenAreStoredByOkNotByCancelAndSetToDefaultPutsTheDefaultsBack)
{
    // Changed, then Cancel: nothing is written.
    ASSERT_NE(Open(), nullptr);
    Click(IDC_SHIFT);
    SelectDim(dialog, 3);
    EXPECT_FALSE(ShiftChecked(dialog));
    EXPECT_EQ(DimText(dialog), "after 60 minutes");
    Click(IDCANCEL);
    EXPECT_FALSE(UserSettingsKeyExists());
    CloseEnded();

    // Changed, then OK: stored.
    ASSERT_NE(Open(), nullptr);
    Click(IDC_SHIFT);
    SelectDim(dialog, 4);
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"shift"), "0");
    EXPECT_EQ(UserDwordText(L"dimAfter"), "120");
    CloseEnded();

    // Opens as stored; Set to default shows the defaults, stored only by OK.
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(ShiftChecked(dialog));
    EXPECT_EQ(DimText(dialog), "after 120 minutes");
    Click(IDC_SET_DEFAULT);
    EXPECT_TRUE(ShiftChecked(dialog));
    EXPECT_EQ(DimText(dialog), "never");
    EXPECT_EQ(UserDwordText(L"shift"), "0");
    Click(IDOK);
    EXPECT_EQ(UserDwordText(L"shift"), "1");
    EXPECT_EQ(UserDwordText(L"dimAfter"), "0");
}

// The box is reached from the text with Tab and toggled with the space bar, as a user does.
TEST_F(DialogsTest, TabFromTheTextReachesTheCheckBoxAndSpaceTogglesIt)
{
    ASSERT_NE(Open(), nullptr);
    HWND edit = GetDlgItem(dialog, IDC_TEXT_EDIT);
    HWND box = GetDlgItem(dialog, IDC_EVERY_MONITOR);
    SetFocus(edit);
    PostMessageW(edit, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageW(edit, WM_KEYUP, VK_TAB, 0xC00F0001);
    PumpDialog(100);
    ASSERT_EQ(GetFocus(), box);
    PostMessageW(box, WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(box, WM_KEYUP, VK_SPACE, 0xC0390001);
    PumpDialog(100);
    EXPECT_FALSE(EveryMonitorChecked(dialog));
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(UserSettingsKeyExists());
}

// Draws into a 100 x 100 item, the size the thumbnail arithmetic is stated for.
TEST_F(DialogsTest, PictureThumbnailIsFittedInsideTheMargin)
{
    ASSERT_NE(Open(), nullptr);
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"01.bmp", ODA_DRAWENTIRE, 0);
    // 400 x 200, left half red and right half blue: 92 x 46 at 4, 27.
    EXPECT_EQ(Hex(SurfacePixel(surface, 20, 50)), Hex(red));
    EXPECT_EQ(Hex(SurfacePixel(surface, 80, 50)), Hex(blue));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 50, 25))) << Hex(SurfacePixel(surface, 50, 25));
    EXPECT_FALSE(IsWhite(SurfacePixel(surface, 20, 28)));
    EXPECT_FALSE(IsWhite(SurfacePixel(surface, 20, 71)));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 20, 74))) << Hex(SurfacePixel(surface, 20, 74));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 2, 50)));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 97, 50)));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 0, 0)));   // not selected: no frame

    // 29 x 29 comes out 91 x 91 at 4, 4: column 95 stays white.
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"10.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(red));
    EXPECT_FALSE(IsWhite(SurfacePixel(surface, 93, 50)));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 95, 50))) << Hex(SurfacePixel(surface, 95, 50));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 50, 95))) << Hex(SurfacePixel(surface, 50, 95));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 2, 2)));

    // 46 x 23 is enlarged to 92 x 46 at 4, 27.
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"02.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(blue));
    EXPECT_FALSE(IsWhite(SurfacePixel(surface, 6, 30)));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 50, 25)));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, 50, 75)));
    FreeSurface(&surface);
}

TEST_F(DialogsTest, WallpaperThumbnailTilesFromTheItemsCornerInsideAWhiteMargin)
{
    ASSERT_NE(Open(), nullptr);
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"tile.bmp", ODA_DRAWENTIRE, 0);
    // Item pixel (x, y) and the pixel of the 10 x 10 picture it shows.
    const int points[][4] = {{4, 4, 4, 4},   {9, 4, 9, 4},   {4, 9, 4, 9},   {10, 10, 0, 0},
                             {15, 23, 5, 3}, {50, 50, 0, 0}, {95, 95, 5, 5}, {37, 88, 7, 8}};
    for (const auto &p : points) {
        COLORREF expected = PatternPixel(p[2], p[3]);
        COLORREF actual = SurfacePixel(surface, p[0], p[1]);
        EXPECT_TRUE(Near(actual, expected)) << p[0] << "," << p[1] << ": " << Hex(actual) << " not " << Hex(expected);
    }
    for (int i = 0; i < 100; i += 7) {
        EXPECT_TRUE(IsWhite(SurfacePixel(surface, i, 2))) << i;
        EXPECT_TRUE(IsWhite(SurfacePixel(surface, 2, i))) << i;
        EXPECT_TRUE(IsWhite(SurfacePixel(surface, i, 97))) << i;
        EXPECT_TRUE(IsWhite(SurfacePixel(surface, 97, i))) << i;
    }

    // A picture larger than the item shows its region from 4, 4 on.
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"Stripes.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_TRUE(Near(SurfacePixel(surface, 4, 4), RGB(4, 4, 50))) << Hex(SurfacePixel(surface, 4, 4));
    EXPECT_TRUE(Near(SurfacePixel(surface, 90, 60), RGB(90, 60, 50))) << Hex(SurfacePixel(surface, 90, 60));
    FreeSurface(&surface);
}

// Whether the selection frame, `width` pixels of the highlight colour, runs along every edge
// of the item at (left, top).
bool ShowsSelectionFrame(const Surface &surface, int left, int top, int itemWidth, int itemHeight, int width)
{
    COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);
    int side = itemWidth < itemHeight ? itemWidth : itemHeight;
    for (int d = 0; d < width; ++d) {
        for (int along : {width, side / 3, side / 2, side - 1 - width}) {
            const POINT points[] = {{left + along, top + d},
                                    {left + along, top + itemHeight - 1 - d},
                                    {left + d, top + along},
                                    {left + itemWidth - 1 - d, top + along}};
            for (const POINT &p : points) {
                if (SurfacePixel(surface, p.x, p.y) != frame)
                    return false;
            }
        }
    }
    return true;
}

// The selected item: a frame three pixels wide at 96 DPI in the system's highlight colour,
// inside the white margin, the picture untouched; the focus rectangle inside the frame where
// the list has the focus and the keyboard cues show.
TEST_F(DialogsTest, SelectedItemIsFramedInTheHighlightColourAndTheFocusedOneShowsTheFocusInside)
{
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char *what;
        UINT state;
        bool framed;
        bool focusShown;
    };
    const Case cases[] = {
        {"selected", ODS_SELECTED, true, false},
        {"selected, focused", ODS_SELECTED | ODS_FOCUS, true, true},
        {"selected, focused, cues hidden", ODS_SELECTED | ODS_FOCUS | ODS_NOFOCUSRECT, true, false},
        {"focused only", ODS_FOCUS, false, true},
        {"neither", 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Surface surface;
        MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
        DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"apple.bmp", ODA_DRAWENTIRE, c.state);
        EXPECT_EQ(ShowsSelectionFrame(surface, 0, 0, 100, 100, 3), c.framed);
        // Not wider than three pixels: the fourth ring is the margin or the focus.
        EXPECT_NE(SurfacePixel(surface, 50, 3), GetSysColor(COLOR_HIGHLIGHT));
        if (!c.framed) {
            EXPECT_TRUE(IsWhite(SurfacePixel(surface, 0, 50)) && IsWhite(SurfacePixel(surface, 2, 2)));
        }
        EXPECT_EQ(RingShowsSomething(surface, 0, 0, 100, 100, 3), c.focusShown);
        EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), green));
        EXPECT_TRUE(Near(SurfacePixel(surface, 5, 5), green));
        FreeSurface(&surface);
    }
}

// A selection or focus change alone draws the item whole, with or without its cues: the old
// frame goes at once, and the new one shows at once.
TEST_F(DialogsTest, SelectionAndFocusChangesDrawTheItemWithItsCues)
{
    ASSERT_NE(Open(), nullptr);
    struct Case {
        UINT action;
        UINT state;
        bool framed;
        bool focusShown;
    };
    const Case cases[] = {{ODA_SELECT, ODS_SELECTED, true, false},
                          {ODA_SELECT, 0, false, false},
                          {ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, true, true},
                          {ODA_FOCUS, ODS_SELECTED, true, false},
                          {ODA_FOCUS, 0, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << ", state " << c.state);
        Surface surface;
        MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
        DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"apple.bmp", c.action, c.state);
        EXPECT_EQ(ShowsSelectionFrame(surface, 0, 0, 100, 100, 3), c.framed);
        EXPECT_EQ(RingShowsSomething(surface, 0, 0, 100, 100, 3), c.focusShown);
        EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), green));
        FreeSurface(&surface);
    }
}

// On the screen, the frame is on item `framed` of the list and on none of `others`.
void ExpectFrameOn(HWND list, int framed, std::initializer_list<int> others)
{
    Surface surface;
    ReadListFromScreen(&surface, list);
    for (int index : others) {
        if (index == framed)
            continue;
        RECT item;
        ZeroMemory(&item, sizeof(item));
        SendMessageW(list, LB_GETITEMRECT, index, (LPARAM)&item);
        if (item.left < 0 || item.left + 3 > surface.width)
            continue;   // scrolled out of view
        int middleY = (item.top + item.bottom) / 2;
        for (int d = 0; d < 3; ++d) {
            EXPECT_TRUE(IsWhite(SurfacePixel(surface, item.left + d, middleY)))
                << "item " << index << " still framed: " << Hex(SurfacePixel(surface, item.left + d, middleY));
        }
    }
    RECT item;
    ZeroMemory(&item, sizeof(item));
    SendMessageW(list, LB_GETITEMRECT, framed, (LPARAM)&item);
    EXPECT_TRUE(ShowsSelectionFrame(surface, item.left, item.top, item.right - item.left, item.bottom - item.top, 3))
        << "item " << framed << " not framed on the screen";
    FreeSurface(&surface);
}

// A click and the keys (arrows, Home, End) move the selection, and the frame on the screen
// moves with it at once: from the item left to the item chosen, with no repaint of the list.
TEST_F(DialogsTest, ClickAndArrowKeysMoveTheFrameOnTheScreenAtOnce)
{
    ASSERT_NE(Open(), nullptr);
    for (int listId : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
        SCOPED_TRACE(listId);
        HWND list = List(listId);
        int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
        ASSERT_GE(count, 3);
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        SendMessageW(list, LB_SETTOPINDEX, 0, 0);
        RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
        ExpectFrameOn(list, 0, {1, 2});

        ClickItem(listId, 1);
        EXPECT_FALSE(GetUpdateRect(list, NULL, FALSE));
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
        ExpectFrameOn(list, 1, {0, 2});

        struct Key {
            UINT key;
            int selected;
        };
        const Key keys[] = {{VK_RIGHT, 2}, {VK_LEFT, 1}, {VK_HOME, 0}, {VK_END, count - 1}, {VK_HOME, 0}};
        int before = 1;
        for (const Key &k : keys) {
            SCOPED_TRACE(testing::Message() << "key " << k.key);
            PostMessageW(list, WM_KEYDOWN, k.key, 1);
            PostMessageW(list, WM_KEYUP, k.key, 0xC0000001);
            PumpDialog(50);
            ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
            EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), k.selected);
            ExpectFrameOn(list, k.selected, {before});
            before = k.selected;
        }
        // Moved by the keyboard: the focus rectangle shows inside the frame.
        Surface surface;
        ReadListFromScreen(&surface, list);
        RECT item;
        ZeroMemory(&item, sizeof(item));
        SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&item);
        EXPECT_TRUE(RingShowsSomething(surface, item.left, item.top, item.right - item.left, item.bottom - item.top, 3));
        FreeSurface(&surface);
    }
}

TEST_F(DialogsTest, FileThatIsNoPictureShowsAsAWhiteSquare)
{
    ASSERT_NE(Open(), nullptr);
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"notes.txt", ODA_DRAWENTIRE, 0);
    for (int y = 0; y < 100; y += 11)
        for (int x = 0; x < 100; x += 11)
            EXPECT_EQ(Hex(SurfacePixel(surface, x, y)), Hex(white)) << x << "," << y;
    FreeSurface(&surface);
}

// The list as it shows on screen, read back through the list's own painting.
TEST_F(DialogsTest, ListShowsThePicturesInItsItems)
{
    ASSERT_NE(Open(), nullptr);
    HWND list = List(IDC_IMAGE_LIST);
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(list, &client);
    Surface surface;
    MakeSurface(&surface, client.right, client.bottom, RGB(0, 0, 0));
    ASSERT_TRUE(PrintWindow(list, surface.dc, PW_CLIENTONLY));

    // Item 0 is 01.bmp, selected by the default name; item 1 is 02.bmp.
    RECT item;
    ZeroMemory(&item, sizeof(item));
    SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&item);
    // The picture's square at the top of the item, the name under it.
    int side = item.right - item.left;
    ThumbnailRect fit = FitThumbnail(side, side, 400, 200);
    int middleY = item.top + fit.y + fit.height / 2;
    EXPECT_EQ(Hex(SurfacePixel(surface, item.left + fit.x + fit.width / 4, middleY)), Hex(red));
    EXPECT_EQ(Hex(SurfacePixel(surface, item.left + fit.x + fit.width * 3 / 4, middleY)), Hex(blue));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, item.left + fit.x + fit.width / 2, item.top + fit.y - 3)));
    EXPECT_EQ(Hex(SurfacePixel(surface, item.left, middleY)), Hex(GetSysColor(COLOR_HIGHLIGHT)));

    RECT second;
    ZeroMemory(&second, sizeof(second));
    SendMessageW(list, LB_GETITEMRECT, 1, (LPARAM)&second);
    EXPECT_EQ(second.left, item.right);
    EXPECT_EQ(Hex(SurfacePixel(surface, (second.left + second.right) / 2, (second.top + second.bottom) / 2)), Hex(blue));
    // Not selected: no frame.
    EXPECT_NE(Hex(SurfacePixel(surface, second.left, middleY)), Hex(GetSysColor(COLOR_HIGHLIGHT)));
    FreeSurface(&surface);
}

// A list as it shows now, read back through its own painting (which copies kept items and
// draws white the ones that wait).
void PrintList(Surface *surface, HWND list)
{
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(list, &client);
    MakeSurface(surface, client.right, client.bottom, RGB(0, 0, 0));
    EXPECT_TRUE(PrintWindow(list, surface->dc, PW_CLIENTONLY));
}

// The pixel at (fx, fy) of the width and height of item `index` of a list, as it shows now.
struct ShownPixel {
    int listId;
    int index;
    double fx;
    double fy;
    COLORREF color;
};

void ExpectListsShow(HWND dialog, std::initializer_list<ShownPixel> pixels)
{
    for (const ShownPixel &p : pixels) {
        HWND list = GetDlgItem(dialog, p.listId);
        Surface surface;
        PrintList(&surface, list);
        RECT item;
        ZeroMemory(&item, sizeof(item));
        SendMessageW(list, LB_GETITEMRECT, p.index, (LPARAM)&item);
        COLORREF shown = SurfacePixel(surface, item.left + (int)((item.right - item.left) * p.fx),
                                      item.top + (int)((item.bottom - item.top) * p.fy));
        EXPECT_EQ(Hex(shown), Hex(p.color)) << "list " << p.listId << ", item " << p.index << " at " << p.fx << ","
                                            << p.fy;
        FreeSurface(&surface);
    }
}

// The dialog paints whole at once with white items; their pictures follow one at a time while
// the dialog's messages flow, each from its file as it is when its turn comes.
TEST_F(DialogsTest, ItemsShowWhiteAtOnceAndTheirPicturesFollowWhileTheMessagesFlow)
{
    ASSERT_NE(OpenWithItemsWaiting(), nullptr);
    const COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_TRUE(OptionsDialogDecodingThumbnails());
    for (HWND window : {dialog, List(IDC_IMAGE_LIST), List(IDC_WALLPAPER_LIST), GetDlgItem(dialog, IDOK)})
        EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "not painted yet: " << GetDlgCtrlID(window);
    // Image item 0 is 01.bmp (red, then blue), selected and framed as usual; item 1 is 02.bmp
    // (blue); wallpaper item 0 is 31.bmp (yellow).
    ExpectListsShow(dialog, {{IDC_IMAGE_LIST, 0, 0.25, 0.5, white},
                             {IDC_IMAGE_LIST, 0, 0.75, 0.5, white},
                             {IDC_IMAGE_LIST, 0, 0.0, 0.5, frame},
                             {IDC_IMAGE_LIST, 1, 0.5, 0.5, white},
                             {IDC_WALLPAPER_LIST, 0, 0.5, 0.5, white}});

    // Changed before its turn came: the file as it is then is the one decoded.
    AddBitmapFile(&pictures, L"Image\\02.bmp", 40, 20, [](int, int) { return green; });
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    ExpectListsShow(dialog, {{IDC_IMAGE_LIST, 0, 0.25, 0.5, red},
                             {IDC_IMAGE_LIST, 0, 0.75, 0.5, blue},
                             {IDC_IMAGE_LIST, 0, 0.0, 0.5, frame},
                             {IDC_IMAGE_LIST, 1, 0.5, 0.5, green},
                             {IDC_WALLPAPER_LIST, 0, 0.5, 0.5, RGB(255, 255, 0)}});

    // Changed once kept: white again at its next paint, then decoded again.
    AddBitmapFile(&pictures, L"Image\\01.bmp", 200, 100, [](int, int) { return blue; });
    RedrawWindow(List(IDC_IMAGE_LIST), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(OptionsDialogDecodingThumbnails());
    ExpectListsShow(dialog, {{IDC_IMAGE_LIST, 0, 0.25, 0.5, white}, {IDC_IMAGE_LIST, 1, 0.5, 0.5, green}});
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    ExpectListsShow(dialog, {{IDC_IMAGE_LIST, 0, 0.25, 0.5, blue}, {IDC_IMAGE_LIST, 0, 0.75, 0.5, blue}});
}

// Ended (Cancel) or destroyed while items wait for their pictures: nothing is decoded any
// more, nothing crashes, and no more GDI objects stay behind than after dialogs that had
// nothing to decode.
TEST_F(DialogsTest, ClosingWhileItemsWaitForTheirPicturesLeavesNothingBehind)
{
    AddSubFolder(&pictures, L"none");
    auto cycle = [this](bool withPictures, bool cancel) {
        UseInstallFolder(withPictures ? pictures.root : pictures.root + L"\\none");
        ASSERT_NE(OpenWithItemsWaiting(), nullptr);
        EXPECT_EQ(OptionsDialogDecodingThumbnails() != FALSE, withPictures);
        if (cancel) {
            Click(IDCANCEL);
            EXPECT_TRUE(Ended());
            EXPECT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
        }
        DestroyWindow(dialog);
        dialog = NULL;
        EXPECT_FALSE(OptionsDialogDecodingThumbnails());
        PumpDialog(20);
    };
    DWORD growth[2] = {0, 0};
    for (bool withPictures : {false, true}) {
        cycle(withPictures, true);   // what the first dialog of a kind sets up for the process once
        DWORD before = CountOwnGdiObjects();
        for (int i = 0; i < 6; ++i)
            cycle(withPictures, i % 2 == 0);
        growth[withPictures] = CountOwnGdiObjects() - before;
    }
    printf("GDI objects left after 6 dialogs closed at once: %lu with nothing to decode, %lu with items waiting\n",
           (unsigned long)growth[0], (unsigned long)growth[1]);
    EXPECT_LE(growth[1], growth[0]);

    // A dialog opened afterwards shows its pictures as usual.
    UseInstallFolder(pictures.root);
    ASSERT_NE(Open(), nullptr);
    ExpectListsShow(dialog, {{IDC_IMAGE_LIST, 1, 0.5, 0.5, blue}});
}

// Every pixel of two surfaces of one size: the largest difference of any channel, and the
// mean difference per channel.
void CompareSurfaces(const Surface &a, const Surface &b, int *largest, double *mean)
{
    GdiFlush();
    long long sum = 0;
    *largest = 0;
    for (int i = 0; i < a.width * a.height; ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            int difference = abs((int)((a.bits[i] >> shift) & 0xFF) - (int)((b.bits[i] >> shift) & 0xFF));
            sum += difference;
            *largest = std::max(*largest, difference);
        }
    }
    *mean = (double)sum / (3.0 * a.width * a.height);
}

// A photo-like picture: smooth colour all over.
COLORREF PhotoPixel(int x, int y)
{
    return RGB(x * 255 / 2399, y * 255 / 1799, 64 + (x + y) * 128 / 4200);
}

// What an item showed before the dialog kept anything: the whole picture decoded by the
// drawing platform and drawn by the thumbnail steps into a white item.
void DrawWholeDecodeThumbnail(Surface *surface, const std::wstring &path)
{
    GpImage *picture = NULL;
    ASSERT_EQ(GdipLoadImageFromFile(path.c_str(), &picture), Ok);
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(picture, &width);
    GdipGetImageHeight(picture, &height);
    GpGraphics *graphics = NULL;
    ASSERT_EQ(GdipCreateFromHDC(surface->dc, &graphics), Ok);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipGraphicsClear(graphics, 0xFFFFFFFF);
    ThumbnailRect place = FitThumbnail(surface->width, surface->height, (int)width, (int)height);
    GdipDrawImageRectI(graphics, picture, place.x, place.y, place.width, place.height);
    GdipDeleteGraphics(graphics);
    GdipDisposeImage(picture);
}

// A large JPEG is decoded at reduced size for its thumbnail; it looks as the whole decode did.
TEST_F(DialogsTest, LargePhotoThumbnailLooksAsTheWholeDecodeDid)
{
    std::wstring path = pictures.root + L"\\Image\\photo.jpg";
    ASSERT_TRUE(WriteJpegFile(path, 2400, 1800, PhotoPixel));
    pictures.made.push_back(path);
    ASSERT_NE(Open(), nullptr);
    int side = (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(side, 100);
    for (int itemSide : {side, 100}) {
        SCOPED_TRACE(itemSide);
        Surface expected;
        Surface actual;
        MakeSurface(&expected, itemSide, itemSide, RGB(0, 0, 0));
        MakeSurface(&actual, itemSide, itemSide, RGB(0, 0, 0));
        DrawWholeDecodeThumbnail(&expected, path);
        DrawDecodedItem(&actual, IDC_IMAGE_LIST, L"photo.jpg", ODA_DRAWENTIRE, 0);
        int largest = 0;
        double mean = 0.0;
        CompareSurfaces(expected, actual, &largest, &mean);
        printf("%d x %d item: largest difference %d, mean %.3f\n", itemSide, itemSide, largest, mean);
        EXPECT_LE(largest, 24);
        EXPECT_LE(mean, 1.5);
        // The picture is there: 2400 x 1800 fits the item's width less the margins.
        ThumbnailRect place = FitThumbnail(itemSide, itemSide, 2400, 1800);
        EXPECT_FALSE(IsWhite(SurfacePixel(actual, itemSide / 2, itemSide / 2)));
        EXPECT_TRUE(IsWhite(SurfacePixel(actual, itemSide / 2, place.y - 2)));
        FreeSurface(&expected);
        FreeSurface(&actual);
    }
}

// While a file is open with no sharing, nothing can read it: what shows then was kept.
HANDLE LockFile(const std::wstring &path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
}

bool FileLoads(const std::wstring &path)
{
    GpImage *picture = NULL;
    bool loads = GdipLoadImageFromFile(path.c_str(), &picture) == Ok;
    if (picture != NULL)
        GdipDisposeImage(picture);
    return loads;
}

TEST_F(DialogsTest, RepaintShowsTheKeptItemWithoutReadingTheFileAgain)
{
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int listId;
        const wchar_t *name;
        POINT probe;
        COLORREF color;
    };
    const Case cases[] = {{IDC_IMAGE_LIST, L"01.bmp", {20, 50}, red},
                          {IDC_WALLPAPER_LIST, L"31.bmp", {50, 50}, RGB(255, 255, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        std::wstring path = pictures.root + (c.listId == IDC_IMAGE_LIST ? L"\\Image\\" : L"\\Wall paper\\") + c.name;
        Surface surface;
        MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
        DrawDecodedItem(&surface, c.listId, c.name, ODA_DRAWENTIRE, 0);
        EXPECT_EQ(Hex(SurfacePixel(surface, c.probe.x, c.probe.y)), Hex(c.color));

        HANDLE lock = LockFile(path);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(FileLoads(path));
        PatBlt(surface.dc, 0, 0, 100, 100, BLACKNESS);
        DrawItem(&surface, c.listId, c.name, ODA_DRAWENTIRE, ODS_SELECTED);
        EXPECT_EQ(Hex(SurfacePixel(surface, c.probe.x, c.probe.y)), Hex(c.color));
        EXPECT_TRUE(IsWhite(SurfacePixel(surface, 3, 3)));
        // The selection frame is drawn over the kept item, not kept with it.
        EXPECT_EQ(Hex(SurfacePixel(surface, 0, 0)), Hex(GetSysColor(COLOR_HIGHLIGHT)));

        // An item of another size is drawn afresh: it would have to read the file.
        Surface other;
        MakeSurface(&other, 90, 90, RGB(0, 0, 0));
        DrawDecodedItem(&other, c.listId, c.name, ODA_DRAWENTIRE, 0);
        EXPECT_TRUE(IsWhite(SurfacePixel(other, 45, 45))) << Hex(SurfacePixel(other, 45, 45));
        CloseHandle(lock);
        FreeSurface(&other);
        FreeSurface(&surface);
    }
}

FILETIME LastWriteTime(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    ZeroMemory(&data, sizeof(data));
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

ULONGLONG FileSize(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    ZeroMemory(&data, sizeof(data));
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

void SetLastWriteTime(const std::wstring &path, const FILETIME &time)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(file, NULL, NULL, &time));
    CloseHandle(file);
}

TEST_F(DialogsTest, FileReplacedOrChangedInSizeOrTimeStampIsDecodedAgain)
{
    struct Case {
        const char *what;
        int side;            // of the new picture; 10 keeps the file's size
        bool newTime;        // a time stamp a day later; else the old one put back
        bool replaced;       // another file moved into its place; else the file itself rewritten
    };
    const Case cases[] = {{"a new size, the old time stamp", 12, false, false},
                          {"the old size, a new time stamp", 10, true, false},
                          {"another file of the old size and time stamp", 10, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AddBitmapFile(&pictures, L"Image\\apple.bmp", 10, 10, [](int, int) { return green; });
        std::wstring path = pictures.root + L"\\Image\\apple.bmp";
        ASSERT_NE(Open(), nullptr);
        Surface surface;
        MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
        DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"apple.bmp", ODA_DRAWENTIRE, 0);
        EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), green));

        FILETIME before = LastWriteTime(path);
        ULONGLONG sizeBefore = FileSize(path);
        if (c.replaced) {
            // Written beside it while the old file still exists, so that it is another file.
            std::wstring beside = pictures.root + L"\\Image\\apple.new";
            AddBitmapFile(&pictures, L"Image\\apple.new", c.side, c.side, [](int, int) { return blue; });
            SetLastWriteTime(beside, before);
            ASSERT_TRUE(MoveFileExW(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
            ASSERT_EQ(FileSize(path), sizeBefore);
        } else {
            AddBitmapFile(&pictures, L"Image\\apple.bmp", c.side, c.side, [](int, int) { return blue; });
        }
        FILETIME stamp = before;
        if (c.newTime) {
            ULARGE_INTEGER later;
            later.LowPart = before.dwLowDateTime;
            later.HighPart = before.dwHighDateTime;
            later.QuadPart += 24ull * 60 * 60 * 10000000;
            stamp.dwLowDateTime = later.LowPart;
            stamp.dwHighDateTime = later.HighPart;
        }
        SetLastWriteTime(path, stamp);
        PatBlt(surface.dc, 0, 0, 100, 100, BLACKNESS);
        // The old copy no longer stands for the file: white until the new picture is decoded.
        DrawItem(&surface, IDC_IMAGE_LIST, L"apple.bmp", ODA_DRAWENTIRE, 0);
        EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(white));
        DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"apple.bmp", ODA_DRAWENTIRE, 0);
        EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(blue));
        FreeSurface(&surface);
        DestroyWindow(dialog);
        dialog = NULL;
    }
}

// A picture that could not be read when its turn came (a locked file) is not kept white:
// its next draw asks for it again, and it shows once it can be read.
TEST_F(DialogsTest, ThumbnailThatFailedToDecodeIsDecodedAgainAtItsNextDraw)
{
    ASSERT_NE(Open(), nullptr);
    const struct {
        int listId;
        const wchar_t *name;
        const wchar_t *folder;
        COLORREF color;
    } cases[] = {{IDC_IMAGE_LIST, L"apple.bmp", L"\\Image\\", green},
                 {IDC_WALLPAPER_LIST, L"31.bmp", L"\\Wall paper\\", RGB(255, 255, 0)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        Surface surface;
        MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
        HANDLE lock = LockFile(pictures.root + c.folder + c.name);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        DrawDecodedItem(&surface, c.listId, c.name, ODA_DRAWENTIRE, 0);
        EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(white));
        CloseHandle(lock);
        PatBlt(surface.dc, 0, 0, 100, 100, BLACKNESS);
        DrawDecodedItem(&surface, c.listId, c.name, ODA_DRAWENTIRE, 0);
        EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), c.color)) << Hex(SurfacePixel(surface, 50, 50));
        FreeSurface(&surface);
    }
}

TEST_F(DialogsTest, KeptThumbnailsAreBoundedAndTheOneUnusedLongestGoesFirst)
{
    const int files = KeptThumbnails + 8;
    for (int i = 0; i < files; ++i) {
        wchar_t name[32];
        StringCchPrintfW(name, ARRAYSIZE(name), L"Image\\z%02d.bmp", i);
        AddBitmapFile(&pictures, name, 8, 8, [](int, int) { return red; });
    }
    ASSERT_NE(Open(), nullptr);
    DWORD before = CountOwnGdiObjects();
    Surface surface;
    MakeSurface(&surface, 60, 60, RGB(0, 0, 0));
    for (int i = 0; i < files; ++i) {
        wchar_t name[32];
        StringCchPrintfW(name, ARRAYSIZE(name), L"z%02d.bmp", i);
        DrawDecodedItem(&surface, IDC_IMAGE_LIST, name, ODA_DRAWENTIRE, 0);
    }
    DWORD after = CountOwnGdiObjects();
    printf("%d items drawn: %lu GDI objects more\n", files, (unsigned long)(after - before));
    EXPECT_LE(after, before + KeptThumbnails + 2);
    EXPECT_GE(after, before + KeptThumbnails / 2);

    // The first drawn has gone and is decoded again; the last is still kept.
    struct Case {
        const wchar_t *name;
        bool kept;
    };
    const Case cases[] = {{L"z00.bmp", false}, {L"z39.bmp", true}};
    for (const Case &c : cases) {
        HANDLE lock = LockFile(pictures.root + L"\\Image\\" + c.name);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        PatBlt(surface.dc, 0, 0, 60, 60, BLACKNESS);
        // One not kept is asked for, and its decode fails while the file is locked.
        if (c.kept)
            DrawItem(&surface, IDC_IMAGE_LIST, c.name, ODA_DRAWENTIRE, 0);
        else
            DrawDecodedItem(&surface, IDC_IMAGE_LIST, c.name, ODA_DRAWENTIRE, 0);
        COLORREF middle = SurfacePixel(surface, 30, 30);
        EXPECT_EQ(Hex(middle), Hex(c.kept ? red : white)) << std::string(c.name, c.name + wcslen(c.name));
        CloseHandle(lock);
    }
    FreeSurface(&surface);
}

// Compared with dialogs that draw no item at all, dialogs that draw, keep, scroll and
// repaint thumbnails leave no more GDI objects behind once closed.
TEST_F(DialogsTest, KeptThumbnailsLeaveNoGdiObjectsBehindWhenTheDialogCloses)
{
    AddSubFolder(&pictures, L"none");
    auto cycle = [this](bool withPictures) {
        UseInstallFolder(withPictures ? pictures.root : pictures.root + L"\\none");
        ASSERT_NE(Open(), nullptr);
        if (withPictures) {
            for (int id : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
                SendMessageW(List(id), LB_SETTOPINDEX, 2, 0);
                RedrawWindow(List(id), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            }
            EXPECT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
            RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        DestroyWindow(dialog);
        dialog = NULL;
        PumpDialog(20);
    };
    DWORD growth[2] = {0, 0};
    for (bool withPictures : {false, true}) {
        cycle(withPictures);   // what the first dialog of a kind sets up for the process once
        DWORD before = CountOwnGdiObjects();
        for (int i = 0; i < 5; ++i)
            cycle(withPictures);
        growth[withPictures] = CountOwnGdiObjects() - before;
    }
    printf("GDI objects left after 5 dialogs: %lu without items, %lu with thumbnails\n", (unsigned long)growth[0],
           (unsigned long)growth[1]);
    EXPECT_LE(growth[1], growth[0]);
}

struct FolderCase {
    const char *what;
    const wchar_t *folder;   // relative to the test's picture folder; NULL: one that does not exist
};

TEST_F(DialogsTest, EmptyOrMissingFoldersGiveEmptyListsAndOkKeepsTheNames)
{
    AddSubFolder(&pictures, L"empty");
    AddSubFolder(&pictures, L"empty\\Image");
    AddSubFolder(&pictures, L"empty\\Wall paper");
    const FolderCase cases[] = {{"empty folders", L"\\empty"}, {"no such folder", L"\\missing"}};
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.what);
        UseInstallFolder(pictures.root + c.folder);
        for (bool stored : {true, false}) {
            DeleteUserSettings();
            if (stored) {
                SetUserString(L"fileDial", L"mine.bmp");
                SetUserString(L"fileBack", L"my wall.bmp");
            }
            ASSERT_NE(Open(), nullptr);
            EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), 0);
            EXPECT_EQ(SendMessageW(List(IDC_WALLPAPER_LIST), LB_GETCOUNT, 0, 0), 0);
            Click(IDOK);
            EXPECT_TRUE(Ended());
            EXPECT_EQ(UserString(L"fileDial"), stored ? L"mine.bmp" : L"01.bmp");
            EXPECT_EQ(UserString(L"fileBack"), stored ? L"my wall.bmp" : L"31.bmp");
            DestroyWindow(dialog);
            dialog = NULL;
        }
    }
}

// An install folder so long that the wallpaper pattern does not fit its 260 characters,
// and only the shortest file name of the picture folder still makes a path that does.
TEST_F(DialogsTest, PathsThatWouldNotFitTheirBuffersAreSkipped)
{
    const size_t folderChars = 259 - 7 - 5;   // folder + "\Image\" + "a.bmp" is 259 characters
    std::wstring folder = pictures.root + L"\\";
    folder += std::wstring(folderChars - folder.size(), L'd');
    ASSERT_EQ(folder.size(), folderChars);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), NULL));
    CreateDirectoryW((folder + L"\\Image").c_str(), NULL);
    CreateDirectoryW((folder + L"\\Wall paper").c_str(), NULL);
    PictureFolder deep = {folder, {}};
    AddBitmapFile(&deep, L"Image\\a.bmp", 10, 10, [](int, int) { return red; });
    AddBitmapFile(&deep, L"Image\\ab.bmp", 10, 10, [](int, int) { return blue; });
    AddBitmapFile(&deep, L"Wall paper\\w.bmp", 10, 10, [](int, int) { return blue; });
    ASSERT_EQ(deep.made.size(), 3u) << "the test folder could not be made";
    UseInstallFolder(folder);
    SetUserString(L"fileBack", L"my wall.bmp");

    ASSERT_NE(Open(), nullptr);
    std::vector<std::wstring> images = {L"a.bmp"};
    EXPECT_EQ(ListTexts(List(IDC_IMAGE_LIST)), images);
    EXPECT_EQ(SendMessageW(List(IDC_WALLPAPER_LIST), LB_GETCOUNT, 0, 0), 0);
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"a.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(red));
    FreeSurface(&surface);
    Click(IDOK);
    EXPECT_EQ(UserString(L"fileDial"), L"a.bmp");
    EXPECT_EQ(UserString(L"fileBack"), L"my wall.bmp");
}

// A name in a list longer than the settings field keeps the stored name on OK.
TEST_F(DialogsTest, OkKeepsTheStoredNameWhenTheSelectedNameWouldNotFitItsField)
{
    SetUserString(L"fileDial", L"02.bmp");
    ASSERT_NE(Open(), nullptr);
    std::wstring tooLong(300, L'z');
    HWND list = List(IDC_IMAGE_LIST);
    LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)tooLong.c_str());
    ASSERT_GE(index, 0);
    SendMessageW(list, LB_SETCURSEL, index, 0);
    Click(IDOK);
    EXPECT_EQ(UserString(L"fileDial"), L"02.bmp");
    EXPECT_EQ(UserString(L"fileBack"), L"31.bmp");
}

// What a dialog procedure answered to each message the platform sent it.
struct Answer {
    UINT message;
    WPARAM wParam;
    INT_PTR result;
};

std::vector<Answer> *answers = NULL;
DLGPROC recordedProc = NULL;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = recordedProc(dialog, message, wParam, lParam);
    if (answers != NULL)
        answers->push_back({message, wParam, result});
    return result;
}

// The answers to `message` (for WM_COMMAND, to the commands of control `command`).
std::vector<INT_PTR> AnswersTo(const std::vector<Answer> &all, UINT message, WORD command = 0)
{
    std::vector<INT_PTR> results;
    for (const Answer &a : all)
        if (a.message == message && (message != WM_COMMAND || LOWORD(a.wParam) == command))
            results.push_back(a.result);
    return results;
}

// A dialog procedure answers TRUE to what it handled, FALSE to the rest, which the dialog
// manager then handles. Each message is the platform's own: the dialog is opened, painted,
// decodes its items, is clicked and closed while a wrapper writes down the answers.
TEST_F(DialogsTest, OptionsDialogAnswersTrueToWhatItHandledAndFalseToTheRest)
{
    std::vector<Answer> all;
    answers = &all;
    recordedProc = OptionsDialogProc;
    OptionsDialogInputs inputs = {ThisModule(), installFolder.c_str(), NULL};
    dialog = CreateDialogParamA(ThisModule(), MAKEINTRESOURCEA(IDD_OPTIONS), NULL, RecordingProc, (LPARAM)&inputs);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    EXPECT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    ClickItem(IDC_IMAGE_LIST, 1);
    Click(IDC_SET_DEFAULT);
    Click(IDC_EVERY_MONITOR);
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"Changed");
    Click(IDCANCEL);
    EXPECT_TRUE(Ended());
    DestroyWindow(dialog);
    dialog = NULL;
    answers = NULL;

    const struct {
        const char *what;
        UINT message;
        WORD command;
        INT_PTR answer;
    } handled[] = {
        {"WM_INITDIALOG (the system sets the focus)", WM_INITDIALOG, 0, TRUE},
        {"WM_MEASUREITEM", WM_MEASUREITEM, 0, TRUE},
        {"WM_DRAWITEM", WM_DRAWITEM, 0, TRUE},
        {"WM_TIMER (decoding)", WM_TIMER, 0, TRUE},
        {"Set to default", WM_COMMAND, IDC_SET_DEFAULT, TRUE},
        {"Cancel", WM_COMMAND, IDCANCEL, TRUE},
        {"WM_DESTROY", WM_DESTROY, 0, TRUE},
        {"the preview's face drawn", ClockPreviewFaceMessage, 0, TRUE},
        // Notifications the dialog leaves alone.
        {"the picture list's notifications", WM_COMMAND, IDC_IMAGE_LIST, FALSE},
        {"the check box's click", WM_COMMAND, IDC_EVERY_MONITOR, FALSE},
        {"the text's notifications", WM_COMMAND, IDC_TEXT_EDIT, FALSE},
    };
    for (const auto &h : handled) {
        std::vector<INT_PTR> results = AnswersTo(all, h.message, h.command);
        EXPECT_FALSE(results.empty()) << h.what << " never came";
        for (INT_PTR result : results)
            EXPECT_EQ(result, h.answer) << h.what;
    }
    // Two lists measured; every other message the platform sent is left to it.
    EXPECT_GE(AnswersTo(all, WM_MEASUREITEM).size(), 2u);
    size_t others = 0;
    for (const Answer &a : all) {
        if (a.message == WM_INITDIALOG || a.message == WM_MEASUREITEM || a.message == WM_DRAWITEM
            || a.message == WM_TIMER || a.message == WM_COMMAND || a.message == WM_DESTROY
            || a.message == ClockPreviewFaceMessage)
            continue;
        ++others;
        EXPECT_EQ(a.result, FALSE) << "message 0x" << std::hex << a.message;
    }
    EXPECT_GT(others, 10u);

    // OK stores and closes: handled.
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_COMMAND, IDOK, 0), TRUE);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"text"), L"Hello Baby!");
    CloseEnded();
    // A timer that is not the dialog's, and commands of no control, are not handled.
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_TIMER, 77, 0), FALSE);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_COMMAND, MAKEWPARAM(4321, BN_CLICKED), 0), FALSE);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_COMMAND, MAKEWPARAM(IDC_WALLPAPER_LIST, LBN_SELCHANGE), 0), FALSE);
    // Left to the system's default handling, which resizes the dialog for a new DPI and tells
    // the controls of new colours and keyboard cues; the lists follow what it did.
    RECT suggested;
    GetWindowRect(dialog, &suggested);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_DPICHANGED, MAKEWPARAM(96, 96), (LPARAM)&suggested), FALSE);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_SYSCOLORCHANGE, 0, 0), FALSE);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0), FALSE);
    EXPECT_EQ(OptionsDialogProc(dialog, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0), FALSE);
    PumpDialog(50);
    EXPECT_FALSE(Ended());
}

TEST_F(DialogsTest, AboutBoxAnswersTrueToWhatItHandledAndFalseToTheRest)
{
    std::vector<Answer> all;
    answers = &all;
    recordedProc = AboutBoxProc;
    INT_PTR unknownCommand = -1;
    INT_PTR others[4] = {-1, -1, -1, -1};
    bool found = RunNestedDialog(
        [&] {
            DialogBoxParamA(ThisModule(), MAKEINTRESOURCEA(IDD_ABOUT), NULL, RecordingProc, (LPARAM)ThisModule());
        },
        "About",
        [&](HWND about) {
            unknownCommand = AboutBoxProc(about, WM_COMMAND, MAKEWPARAM(4321, BN_CLICKED), 0);
            MEASUREITEMSTRUCT measure;
            ZeroMemory(&measure, sizeof(measure));
            DRAWITEMSTRUCT draw;
            ZeroMemory(&draw, sizeof(draw));
            others[0] = AboutBoxProc(about, WM_MEASUREITEM, 0, (LPARAM)&measure);
            others[1] = AboutBoxProc(about, WM_DRAWITEM, 0, (LPARAM)&draw);
            others[2] = AboutBoxProc(about, WM_TIMER, 1, 0);
            others[3] = AboutBoxProc(about, WM_DESTROY, 0, 0);
            SendMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
        },
        NULL, nestedLimitMs);
    answers = NULL;
    ASSERT_TRUE(found);
    std::vector<INT_PTR> init = AnswersTo(all, WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0], TRUE);
    std::vector<INT_PTR> ok = AnswersTo(all, WM_COMMAND, IDOK);
    ASSERT_FALSE(ok.empty());
    for (INT_PTR result : ok)
        EXPECT_EQ(result, TRUE);
    EXPECT_EQ(unknownCommand, FALSE);
    for (INT_PTR result : others)
        EXPECT_EQ(result, FALSE);
    for (const Answer &a : all) {
        if (a.message != WM_INITDIALOG && a.message != WM_COMMAND) {
            EXPECT_EQ(a.result, FALSE) << "message 0x" << std::hex << a.message;
        }
    }
}

struct AboutCase {
    const char *how;
    INT_PTR result;
};

void CloseAbout(HWND about, const char *how)
{
    if (lstrcmpA(how, "OK") == 0)
        SendMessageW(GetDlgItem(about, IDOK), BM_CLICK, 0, 0);
    else if (lstrcmpA(how, "Esc") == 0)
        PostEscape(about);
    else
        PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
}

const AboutCase aboutCases[] = {{"OK", IDOK}, {"Esc", IDCANCEL}, {"close box", IDCANCEL}};

TEST_F(DialogsTest, AboutBoxShowsItsThreeLinesAndTheLogo)
{
    for (const AboutCase &c : aboutCases) {
        SCOPED_TRACE(c.how);
        std::string version, credit, copyright, title;
        HANDLE logo = NULL;
        INT_PTR result = -1;
        bool found = RunNestedDialog(
            [&] {
                result = DialogBoxParamA(ThisModule(), MAKEINTRESOURCEA(IDD_ABOUT), NULL, AboutBoxProc,
                                         (LPARAM)ThisModule());
            },
            "About",
            [&](HWND about) {
                version = WindowTextA(GetDlgItem(about, IDC_ABOUT_VERSION));
                credit = WindowTextA(GetDlgItem(about, IDC_ABOUT_CREDIT));
                copyright = WindowTextA(GetDlgItem(about, IDC_ABOUT_COPYRIGHT));
                logo = (HANDLE)SendDlgItemMessageW(about, IDC_ABOUT_LOGO, STM_GETIMAGE, IMAGE_BITMAP, 0);
                CloseAbout(about, c.how);
            },
            NULL, nestedLimitMs);
        ASSERT_TRUE(found);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(version, "Tickabee version " TICKABEE_VERSION);
        EXPECT_EQ(credit, "Made with love for little ones.");
        EXPECT_EQ(copyright, "Copyright (C) 2026 Morvell");
        EXPECT_NE(logo, nullptr);
    }
}

TEST_F(DialogsTest, AboutButtonOpensTheAboutBoxOwnedByTheDialogWhichStaysOpen)
{
    ASSERT_NE(Open(), nullptr);
    for (const AboutCase &c : aboutCases) {
        SCOPED_TRACE(c.how);
        HWND owner = NULL;
        std::string version;
        bool found = RunNestedDialog([&] { Click(IDC_ABOUT); }, "About",
                                     [&](HWND about) {
                                         owner = GetWindow(about, GW_OWNER);
                                         version = WindowTextA(GetDlgItem(about, IDC_ABOUT_VERSION));
                                         CloseAbout(about, c.how);
                                     },
                                     dialog, nestedLimitMs);
        ASSERT_TRUE(found);
        EXPECT_EQ(owner, dialog);
        EXPECT_EQ(version, "Tickabee version " TICKABEE_VERSION);
        EXPECT_FALSE(Ended());
        EXPECT_TRUE(IsWindowEnabled(dialog));
    }
    EXPECT_FALSE(UserSettingsKeyExists());
}

// Whether a window shows a pixel of exactly `color` on screen (the chooser paints its
// colour boxes straight onto its controls, so only the screen has them).
bool ShowsColor(HWND window, COLORREF color)
{
    UpdateWindow(window);
    RECT client;
    ZeroMemory(&client, sizeof(client));
    GetClientRect(window, &client);
    Surface surface;
    MakeSurface(&surface, client.right, client.bottom, RGB(1, 2, 3));
    HDC windowDC = GetDC(window);
    BitBlt(surface.dc, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDC);
    bool shown = false;
    for (int y = 0; y < client.bottom && !shown; y++)
        for (int x = 0; x < client.right && !shown; x++)
            shown = SurfacePixel(surface, x, y) == color;
    FreeSurface(&surface);
    return shown;
}

TEST_F(DialogsTest, ColourChooserOpensFromTheColourButtonAndCancelChangesNothing)
{
    SetUserColor(RGB(10, 20, 30));
    ASSERT_NE(Open(), nullptr);
    HBITMAP swatchBefore = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    HWND owner = NULL;
    bool greys = false;
    bool found = RunNestedDialog([&] { Click(IDC_COLOR_BUTTON); }, NULL,
                                 [&](HWND chooser) {
                                     owner = GetWindow(chooser, GW_OWNER);
                                     // Two of the custom greys, in no basic colour.
                                     greys = ShowsColor(chooser, RGB(175, 175, 175))
                                          && ShowsColor(chooser, RGB(100, 100, 100));
                                     PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
                                 },
                                 dialog, nestedLimitMs);
    ASSERT_TRUE(found);
    EXPECT_EQ(owner, dialog);
    EXPECT_TRUE(greys);
    EXPECT_FALSE(Ended());
    EXPECT_EQ((UINT)ShownColor(dialog), (UINT)RGB(10, 20, 30));
    HBITMAP swatchAfter = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_EQ(swatchAfter, swatchBefore);
    EXPECT_EQ(Hex(BitmapPixel(swatchAfter, 3, 3)), Hex(RGB(10, 20, 30)));
    EXPECT_EQ(UserColor(), (DWORD)RGB(10, 20, 30));
}

TEST_F(DialogsTest, ChosenColourShowsAtOnceAndIsStoredByOk)
{
    ASSERT_NE(Open(), nullptr);
    bool found = RunNestedDialog([&] { Click(IDC_COLOR_BUTTON); }, NULL,
                                 [&](HWND chooser) {
                                     // The chooser's red, green and blue fields, typed in.
                                     SetDlgItemTextW(chooser, 706, L"200");
                                     SetDlgItemTextW(chooser, 707, L"40");
                                     SetDlgItemTextW(chooser, 708, L"90");
                                     PostMessageW(chooser, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    ASSERT_TRUE(found);
    EXPECT_EQ((UINT)ShownColor(dialog), (UINT)RGB(200, 40, 90));
    HBITMAP swatch = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_EQ(Hex(BitmapPixel(swatch, 3, 3)), Hex(RGB(200, 40, 90)));
    EXPECT_FALSE(UserSettingsKeyExists());
    Click(IDOK);
    EXPECT_EQ(UserColor(), (DWORD)RGB(200, 40, 90));
}

// The chooser opens at the colour the button shows (its red, green and blue fields), which
// is among its custom colours; OK or Enter right away keeps that colour, and Cancel too.
TEST_F(DialogsTest, ColourChooserStartsAtTheShownColourAndOkRightAwayKeepsIt)
{
    const struct {
        COLORREF stored;
        int ending;
    } cases[] = {{RGB(10, 20, 30), IDOK}, {RGB(10, 20, 30), IDCANCEL}, {RGB(0, 128, 255), IDOK},
                 {RGB(255, 200, 0), IDOK}};
    for (const auto &c : cases) {
        SCOPED_TRACE(Hex(c.stored) + (c.ending == IDOK ? " OK" : " Cancel"));
        DeleteUserSettings();
        SetUserColor(c.stored);
        ASSERT_NE(Open(), nullptr);
        std::wstring fields;
        bool shown = false;
        bool found = RunNestedDialog([&] { Click(IDC_COLOR_BUTTON); }, NULL,
                                     [&](HWND chooser) {
                                         // The chooser's red, green and blue fields.
                                         fields = ControlText(chooser, 706) + L"," + ControlText(chooser, 707) + L","
                                                + ControlText(chooser, 708);
                                         shown = ShowsColor(chooser, c.stored);
                                         PostMessageW(chooser, WM_COMMAND, c.ending, 0);
                                     },
                                     dialog, nestedLimitMs);
        ASSERT_TRUE(found);
        EXPECT_EQ(fields, std::to_wstring(GetRValue(c.stored)) + L"," + std::to_wstring(GetGValue(c.stored)) + L","
                              + std::to_wstring(GetBValue(c.stored)));
        EXPECT_TRUE(shown) << "the colour is not among the custom colours";
        EXPECT_EQ(Hex(ShownColor(dialog)), Hex(c.stored));
        Click(IDOK);
        EXPECT_EQ(Hex(UserColor()), Hex(c.stored));
        CloseEnded();
    }
}

// The system's text for an error code, without the line break it ends in.
std::string SystemErrorText(DWORD error)
{
    char text[512];
    text[0] = '\0';
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, text,
                                  sizeof(text), NULL);
    std::string out(text, length);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A settings key whose security refuses writing: OK tells the user in a box the dialog
// owns and keeps the dialog open; once writing is allowed again, OK stores and closes.
TEST_F(DialogsTest, FailedSaveIsReportedAndTheDialogStaysToTryAgain)
{
    SetUserString(L"text", L"Before");
    ASSERT_NE(Open(), nullptr);
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"After");
    ASSERT_EQ(SetUserSettingsWritable(false), ERROR_SUCCESS);
    std::string text, caption;
    HWND owner = NULL;
    bool found = RunNestedDialog([&] { Click(IDOK); }, "Tickabee",
                                 [&](HWND box) {
                                     text = MessageBoxText(box);
                                     caption = WindowTextA(box);
                                     owner = GetWindow(box, GW_OWNER);
                                     EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
                                     PostMessageW(box, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    ASSERT_TRUE(found);
    std::string reason = SystemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(text, "Your settings could not be saved.\r\n\r\n" + reason);
    EXPECT_EQ(caption, "Tickabee");
    EXPECT_EQ(owner, dialog);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(UserString(L"text"), L"Before");

    ASSERT_EQ(SetUserSettingsWritable(true), ERROR_SUCCESS);
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"text"), L"After");
    ExpectStringValuesStoredWhole();
}

// A stored colour with a high byte: the swatch shows its low 24 bits (GDI would take the
// whole value for no colour and paint black), and OK stores what the swatch shows.
TEST_F(DialogsTest, StoredColourWithAHighByteShowsAndIsStoredAsItsLowTwentyFourBits)
{
    SetUserColor(0xFF00C800);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ((UINT)ShownColor(dialog), 0x00C800u);
    HBITMAP swatch = (HBITMAP)SendDlgItemMessageW(dialog, IDC_COLOR_BUTTON, BM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_EQ(Hex(BitmapPixel(swatch, 3, 3)), Hex(RGB(0, 200, 0)));
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserColor(), 0x0000C800u);
}

// Folder, file names and text in Cyrillic, CJK and emoji (beyond the Basic Multilingual
// Plane): listed, selected by their stored names, drawn, and stored unchanged.
TEST_F(DialogsTest, NamesAndTextBeyondAsciiAreListedDrawnAndStored)
{
    const std::wstring folder = L"Тикаби 時計 \U0001F41D";
    const std::wstring picture = L"蜜蜂 \U0001F33C.bmp";
    const std::wstring wallpaper = L"небо 空.bmp";
    AddSubFolder(&pictures, folder);
    AddSubFolder(&pictures, folder + L"\\Image");
    AddSubFolder(&pictures, folder + L"\\Wall paper");
    AddBitmapFile(&pictures, folder + L"\\Image\\пчела.bmp", 20, 20, [](int, int) { return red; });
    AddBitmapFile(&pictures, folder + L"\\Image\\" + picture, 20, 20, [](int, int) { return blue; });
    AddBitmapFile(&pictures, folder + L"\\Wall paper\\" + wallpaper, 10, 10, [](int, int) { return green; });
    UseInstallFolder(pictures.root + L"\\" + folder);
    SetUserString(L"fileDial", picture.c_str());
    SetUserString(L"fileBack", wallpaper.c_str());
    SetUserString(L"text", L"Привет, 世界 \U0001F41D");

    ASSERT_NE(Open(), nullptr);
    // The names come back whole; their order is the list's own collation.
    std::vector<std::wstring> images = {L"пчела.bmp", picture};
    std::vector<std::wstring> listed = ListTexts(List(IDC_IMAGE_LIST));
    std::sort(images.begin(), images.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, images);
    EXPECT_EQ(ListTexts(List(IDC_WALLPAPER_LIST)), std::vector<std::wstring>{wallpaper});
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), picture);
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), wallpaper);
    EXPECT_EQ(ControlText(dialog, IDC_TEXT_EDIT), L"Привет, 世界 \U0001F41D");

    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, picture.c_str(), ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(blue));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, wallpaper.c_str(), ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(green));
    FreeSurface(&surface);

    ClickItem(IDC_IMAGE_LIST, (int)SendMessageW(List(IDC_IMAGE_LIST), LB_FINDSTRINGEXACT, (WPARAM)-1,
                                                 (LPARAM)L"пчела.bmp"));
    SetDlgItemTextW(dialog, IDC_TEXT_EDIT, L"Ёлка 🎄 木");
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"fileDial"), L"пчела.bmp");
    EXPECT_EQ(UserString(L"fileBack"), wallpaper);
    EXPECT_EQ(UserString(L"text"), L"Ёлка 🎄 木");
    ExpectStringValuesStoredWhole();
}

// The browser is stood in for by a probe program that writes down what it was given.
class HomePageTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        InstallUrlProbe(&probe, homePageAddress, pictures.root + L"\\opened.txt");
    }
    void TearDown() override
    {
        RemoveUrlProbe(&probe);
        DialogsTest::TearDown();
    }

    UrlProbe probe = {};
};

TEST_F(HomePageTest, HomePageButtonOpensTheBuiltInAddress)
{
    ASSERT_NE(Open(), nullptr);
    Click(IDC_HOME_PAGE);
    std::wstring opened = WaitForUrlProbe(&probe, dialog, 10000);
    EXPECT_NE(opened.find(L"\"https://www.morvell.example/tickabee/\""), std::wstring::npos) << Narrow(opened);
    EXPECT_STREQ(homePageAddress, "https://www.morvell.example/tickabee/");
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(UserSettingsKeyExists());
}

}  // namespace
