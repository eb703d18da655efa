// The options dialog for every user: the keyboard (Tab in the layout's order, each access key),
// the names screen readers give the controls, the system's colours, and the dialog at 96, 120,
// 144 and 192 DPI (each in a process of its own, started with the prefix's LogPixels at that
// DPI) and after a move to a monitor of another DPI. The controls come from one table,
// dialogs_controls.h.
#include <gtest/gtest.h>

#include <oleacc.h>
#include <strsafe.h>

#include <ctype.h>

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/thumbnail.h"
#include "dialogs/thumbnail_drawing.h"
#include "dialogs_controls.h"
#include "dialogs_fixture.h"
#include "dialogs_support.h"
#include "resources/resource.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

// Each child of the DPI table within the test program's own time limit, so that LogPixels is
// always put back.
const DWORD childLimitMs = 45000;

std::string TextWithoutPrefix(const char *text)
{
    std::string out;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c == '&' && c[1] != '&')
            continue;
        out += *c;
    }
    return out;
}

// The letter after "&" in a control's text, upper case; 0 where there is none.
char AccessKeyOf(const std::string &text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&' && text[i + 1] != '&')
            return (char)toupper((unsigned char)text[i + 1]);
    }
    return 0;
}

HWND FocusedControl()
{
    return GetFocus();
}

class AccessTest : public DialogsTest {
protected:
    // With the picture changing every control of the style applies ("Only my own pictures" is
    // disabled, out of the tab order and its access key's reach, while it never changes; the
    // clock's size while the style is the dial; the wallpaper, Add wallpapers and the fill
    // while it is the photo); nothing is stored.
    void LetThePictureChange(DWORD style)
    {
        HWND change = GetDlgItem(dialog, IDC_CHANGE_EVERY);
        SendMessageW(change, CB_SETCURSEL, 1, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CHANGE_EVERY, CBN_SELCHANGE), (LPARAM)change);
        HWND combo = GetDlgItem(dialog, IDC_STYLE);
        SendMessageW(combo, CB_SETCURSEL, style, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_STYLE, CBN_SELCHANGE), (LPARAM)combo);
    }

    // Alt and a letter, as TranslateMessage makes it of the keys.
    void PressAltLetter(char letter)
    {
        HWND focus = FocusedControl() != NULL ? FocusedControl() : dialog;
        PostMessageW(focus, WM_SYSCHAR, (WPARAM)tolower((unsigned char)letter), 0x20000001);
        PumpDialog(50);
    }
};

// The keyboard in each style: the controls of the other style are disabled, skipped by Tab
// and out of their access keys' reach, as the dialog manager does.
class AccessInStyle : public AccessTest, public ::testing::WithParamInterface<DWORD> {
protected:
    // The clock's size is the photo style's; the wallpaper, its label, Add wallpapers and the
    // fill are the dial style's; the other controls are both styles'.
    static bool Applies(int id)
    {
        if (id == IDC_DIAL_SIZE_LABEL || id == IDC_DIAL_SIZE)
            return GetParam() == StylePhoto;
        if (id == IDC_WALLPAPER_LABEL || id == IDC_WALLPAPER_LIST || id == IDC_ADD_WALLPAPERS
            || id == IDC_WALLPAPER_FIT)
            return GetParam() == StyleDial;
        return true;
    }
};

INSTANTIATE_TEST_SUITE_P(BothStyles, AccessInStyle, ::testing::Values((DWORD)StyleDial, (DWORD)StylePhoto),
                         [](const ::testing::TestParamInfo<DWORD> &info) {
                             return std::string(info.param == StylePhoto ? "Photo" : "Dial");
                         });

// Tab visits every control that takes the focus, in the table's order, and comes back to the
// first; Shift+Tab goes the other way. The dialog opens with the focus on the first.
TEST_P(AccessInStyle, TabVisitsTheControlsInTheLayoutsOrder)
{
    ASSERT_NE(Open(), nullptr);
    LetThePictureChange(GetParam());
    std::vector<int> expected;
    for (const DialogControl &control : optionsControls) {
        if (control.tabStop && Applies(control.id))
            expected.push_back(control.id);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(GetDlgCtrlID(FocusedControl()), expected.front());
    SetFocus(GetDlgItem(dialog, expected.front()));
    std::vector<int> visited = {GetDlgCtrlID(FocusedControl())};
    for (size_t i = 0; i < expected.size(); ++i) {
        PostMessageW(FocusedControl(), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageW(FocusedControl(), WM_KEYUP, VK_TAB, 0xC00F0001);
        PumpDialog(30);
        visited.push_back(GetDlgCtrlID(FocusedControl()));
    }
    std::vector<int> wanted = expected;
    wanted.push_back(expected.front());
    EXPECT_EQ(visited, wanted);
    // Each control's own order agrees: the dialog manager's next and previous tab stops.
    for (size_t i = 0; i < expected.size(); ++i) {
        HWND control = GetDlgItem(dialog, expected[i]);
        HWND next = GetDlgItem(dialog, expected[(i + 1) % expected.size()]);
        EXPECT_EQ(GetNextDlgTabItem(dialog, control, FALSE), next) << expected[i];
        EXPECT_EQ(GetNextDlgTabItem(dialog, next, TRUE), control) << expected[i];
    }
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(UserSettingsKeyExists());
}

// Watches the dialog's commands: a push button's click is recorded and not carried out, so
// that no Open dialog, about box or browser opens.
std::vector<int> clickedButtons;
WNDPROC dialogWindowProc;

LRESULT CALLBACK RecordingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDC_EVERY_MONITOR
        && LOWORD(wParam) != IDC_SHIFT) {
        clickedButtons.push_back(LOWORD(wParam));
        return 0;
    }
    return CallWindowProcW(dialogWindowProc, window, message, wParam, lParam);
}

// Every access key is the table's and no two are alike; each moves the focus to its control
// (a label's to the control after it) or clicks its button; a check box is focused and toggled.
// A control of the other style's takes no key: the focus stays, nothing is clicked or toggled.
TEST_P(AccessInStyle, EachAccessKeyReachesItsControl)
{
    ASSERT_NE(Open(), nullptr);
    LetThePictureChange(GetParam());
    std::string keys;
    for (const DialogControl &control : optionsControls) {
        std::string text = WindowTextA(GetDlgItem(dialog, control.id));
        SCOPED_TRACE(text);
        EXPECT_EQ(AccessKeyOf(text), control.accessKey);
        if (control.accessKey == 0)
            continue;
        EXPECT_EQ(keys.find(control.accessKey), std::string::npos) << "used twice: " << control.accessKey;
        keys += control.accessKey;
    }

    dialogWindowProc = (WNDPROC)SetWindowLongPtrW(dialog, GWLP_WNDPROC, (LONG_PTR)RecordingDialogProc);
    for (size_t i = 0; i < ARRAYSIZE(optionsControls); ++i) {
        const DialogControl &control = optionsControls[i];
        if (control.keyAction == KeyNone)
            continue;
        SCOPED_TRACE(control.text);
        // From OK, which takes no letters itself.
        SetFocus(GetDlgItem(dialog, IDOK));
        clickedButtons.clear();
        bool checked = IsDlgButtonChecked(dialog, control.id) == BST_CHECKED;
        PressAltLetter(control.accessKey);
        if (!Applies(control.id)) {
            EXPECT_EQ(GetDlgCtrlID(FocusedControl()), IDOK) << "a disabled control took its key";
            EXPECT_TRUE(clickedButtons.empty());
            EXPECT_EQ(IsDlgButtonChecked(dialog, control.id) == BST_CHECKED, checked);
            continue;
        }
        switch (control.keyAction) {
        case KeyFocusesNext:
            ASSERT_LT(i + 1, ARRAYSIZE(optionsControls));
            EXPECT_EQ(GetDlgCtrlID(FocusedControl()), optionsControls[i + 1].id);
            break;
        case KeyFocusesSelf:
            EXPECT_EQ(GetDlgCtrlID(FocusedControl()), control.id);
            EXPECT_NE(IsDlgButtonChecked(dialog, control.id) == BST_CHECKED, checked);
            break;
        case KeyClicks:
            EXPECT_EQ(clickedButtons, std::vector<int>{control.id});
            break;
        case KeyNone:
            break;
        }
    }
    SetWindowLongPtrW(dialog, GWLP_WNDPROC, (LONG_PTR)dialogWindowProc);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(UserSettingsKeyExists());
}

// The name the platform's accessibility gives a control, where it gives one ("" otherwise).
std::wstring AccessibleName(HWND control, HRESULT *result)
{
    IAccessible *accessible = NULL;
    *result = AccessibleObjectFromWindow(control, (DWORD)OBJID_CLIENT, __uuidof(IAccessible), (void **)&accessible);
    if (FAILED(*result) || accessible == NULL)
        return L"";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = NULL;
    *result = accessible->get_accName(self, &name);
    std::wstring out = name != NULL ? std::wstring(name) : std::wstring();
    SysFreeString(name);
    accessible->Release();
    return out;
}

// Each list, the edit, the colour button and the drop-down is named by the label just before
// it in the template (the name Windows' accessibility gives a control without text of its
// own), less its "&" and colon; the colour button's own text is its name too, and no number.
// Where the platform gives accessible objects, their names are checked as well: Windows gives
// them for every control; Wine gives none for list boxes and buttons, and names an edit by
// the label before it, as Windows does.
TEST_F(AccessTest, ListsEditAndColourButtonHaveTheirNames)
{
    ASSERT_NE(Open(), nullptr);
    HRESULT initialized = CoInitialize(NULL);
    int accessibleNames = 0;
    for (const DialogControl &control : optionsControls) {
        if (control.name == NULL)
            continue;
        SCOPED_TRACE(control.name);
        HWND window = GetDlgItem(dialog, control.id);
        HWND label = GetWindow(window, GW_HWNDPREV);
        ASSERT_NE(label, nullptr);
        char className[32];
        GetClassNameA(label, className, ARRAYSIZE(className));
        EXPECT_EQ(lstrcmpiA(className, "Static"), 0);
        std::string labelText = TextWithoutPrefix(WindowTextA(label).c_str());
        if (!labelText.empty() && labelText.back() == ':')
            labelText.pop_back();
        EXPECT_EQ(labelText, control.name);
        HRESULT result = S_OK;
        std::wstring name = AccessibleName(window, &result);
        if (SUCCEEDED(result) && !name.empty()) {
            // The name Windows takes from the label keeps its colon.
            std::string accessible = Narrow(name);
            if (!accessible.empty() && accessible.back() == ':')
                accessible.pop_back();
            EXPECT_EQ(accessible, control.name);
            ++accessibleNames;
        }
    }
    RecordProperty("AccessibleNames", accessibleNames);
    EXPECT_EQ(WindowTextA(GetDlgItem(dialog, IDC_COLOR_BUTTON)), "Base color");
    // The preview draws itself; its text is its name.
    EXPECT_EQ(WindowTextA(GetDlgItem(dialog, IDC_PREVIEW)), "Preview");
    // Every button and check box is named by its text.
    for (const DialogControl &control : optionsControls) {
        if (lstrcmpiA(control.className, "Button") == 0 && control.id != IDC_COLOR_BUTTON) {
            EXPECT_FALSE(TextWithoutPrefix(WindowTextA(GetDlgItem(dialog, control.id)).c_str()).empty());
        }
    }
    // Each thumbnail is named by its file's name, without its folder.
    for (int listId : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
        for (const std::wstring &text : ListTexts(List(listId))) {
            EXPECT_EQ(text.find_first_of(L"\\/:"), std::wstring::npos) << Narrow(text);
            EXPECT_FALSE(text.empty());
        }
    }
    if (SUCCEEDED(initialized))
        CoUninitialize();
}

// How many pixels wide the selection frame of the item at (left, top) is on the screen: the
// run of the highlight colour from its left edge at half its height.
int FrameWidthShown(const Surface &surface, const RECT &item)
{
    COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);
    int middle = (item.top + item.bottom) / 2;
    int width = 0;
    while (item.left + width < item.right && SurfacePixel(surface, item.left + width, middle) == frame)
        ++width;
    return width;
}

// The first item of the picture list (01.bmp: 400 x 200, red left, blue right) shows whole,
// fitted in its item's square picture area inside the margin of `dpi`, with the selection frame
// of `dpi`; the name's strip under the picture.
void ExpectWholePictureInFirstItem(HWND list, UINT dpi)
{
    RECT client, item, second;
    ZeroMemory(&client, sizeof(client));
    ZeroMemory(&item, sizeof(item));
    ZeroMemory(&second, sizeof(second));
    GetClientRect(list, &client);
    SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&item);
    SendMessageW(list, LB_GETITEMRECT, 1, (LPARAM)&second);
    int side = item.right - item.left;
    int height = item.bottom - item.top;
    // As high as the list, a square picture with a line of text under it, each column as wide
    // as an item.
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), height);
    TEXTMETRICW metrics;
    HDC dc = GetDC(list);
    HGDIOBJ previous = SelectObject(dc, (HGDIOBJ)SendMessageW(list, WM_GETFONT, 0, 0));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    EXPECT_GE(height - side, metrics.tmHeight);
    EXPECT_LE(height - side, height / 4);
    EXPECT_EQ(second.left, item.right);
    EXPECT_LE(item.bottom, client.bottom);
    EXPECT_GT(height, client.bottom * 3 / 4);

    ThumbnailSizes sizes = ThumbnailSizesFor(dpi);
    ThumbnailRect fit = FitThumbnail(side, side, 400, 200, sizes.margin);
    // Its longer side fills the item less the margin (truncated, as the arithmetic does).
    EXPECT_GE(fit.width, side - 2 * sizes.margin - 1);
    Surface surface;
    ReadListFromScreen(&surface, list);
    int middleY = item.top + fit.y + fit.height / 2;
    // Both ends of the picture show: its whole width, not a strip of it.
    EXPECT_EQ(Hex(SurfacePixel(surface, item.left + fit.x + 2, middleY)), Hex(red));
    EXPECT_EQ(Hex(SurfacePixel(surface, item.left + fit.x + fit.width - 3, middleY)), Hex(blue));
    EXPECT_EQ(Hex(SurfacePixel(surface, item.left + fit.x + fit.width / 2 + 2, item.top + fit.y + 2)), Hex(blue));
    EXPECT_TRUE(IsWhite(SurfacePixel(surface, item.left + side / 2, item.top + fit.y - 2)));
    EXPECT_EQ(FrameWidthShown(surface, item), sizes.frameWidth);
    FreeSurface(&surface);
}

// The colour button's swatch is as large as the button's client area.
void ExpectSwatchFillsTheButton(HWND dialog)
{
    HWND button = GetDlgItem(dialog, IDC_COLOR_BUTTON);
    RECT buttonClient;
    GetClientRect(button, &buttonClient);
    BITMAP swatch;
    ZeroMemory(&swatch, sizeof(swatch));
    GetObjectW((HGDIOBJ)SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0), sizeof(swatch), &swatch);
    EXPECT_EQ(swatch.bmWidth, buttonClient.right);
    EXPECT_EQ(swatch.bmHeight, buttonClient.bottom);
}

// A text's extent in a control's own font, "&" prefixes drawn as underlines.
SIZE TextExtent(HWND control, const std::string &text)
{
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, (HGDIOBJ)SendMessageW(control, WM_GETFONT, 0, 0));
    RECT rect = {0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    return size;
}

// The dialog at the DPI of this process, whatever it is: every control inside the dialog and
// over no other, every text inside its control, the thumbnails whole, the frame
// and the swatch at this DPI, the dialog on the screens users have at this DPI (and this one's),
// and the about box's logo at this DPI. Run by the DPI table in a process of each DPI.
void CheckDialogAtSystemDpi(HWND dialog, UINT dpi)
{
    RECT client;
    GetClientRect(dialog, &client);
    for (const DialogControl &control : optionsControls) {
        SCOPED_TRACE(control.text != NULL ? control.text : control.className);
        HWND window = GetDlgItem(dialog, control.id);
        ASSERT_NE(window, nullptr);
        RECT rect = RectInDialog(dialog, window);
        RECT inside;
        EXPECT_TRUE(IntersectRect(&inside, &rect, &client) && EqualRect(&inside, &rect));
        for (const DialogControl &other : optionsControls) {
            if (other.id == control.id)
                continue;
            RECT otherRect = RectInDialog(dialog, GetDlgItem(dialog, other.id));
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &rect, &otherRect)) << "over control " << other.id;
        }
        if (control.text == NULL || control.text[0] == '\0' || control.id == IDC_COLOR_BUTTON)
            continue;
        SIZE extent = TextExtent(window, control.text);
        int room = rect.right - rect.left;
        LONG style = GetWindowLongW(window, GWL_STYLE);
        if (lstrcmpiA(control.className, "Button") == 0 && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            room -= ScaleToDpi(13 + 4, dpi);   // the box and the gap after it
        else if (lstrcmpiA(control.className, "Button") == 0)
            room -= 2;                         // the button's frame
        EXPECT_LE(extent.cx, room) << "the text is " << extent.cx << " pixels wide";
        EXPECT_LE(extent.cy, rect.bottom - rect.top) << "the text is " << extent.cy << " pixels high";
    }

    ExpectDialogFitsScreens(dialog, dpi);

    ExpectWholePictureInFirstItem(GetDlgItem(dialog, IDC_IMAGE_LIST), dpi);
    HWND wallpapers = GetDlgItem(dialog, IDC_WALLPAPER_LIST);
    RECT item;
    SendMessageW(wallpapers, LB_GETITEMRECT, 0, (LPARAM)&item);
    EXPECT_LT(item.right - item.left, item.bottom - item.top);   // the name under the square

    ExpectSwatchFillsTheButton(dialog);
}

// The about box's logo is the resource's 203 x 61 at `dpi`, above the first line of text.
void CheckAboutBoxLogo(HWND about, UINT dpi)
{
    HWND logo = GetDlgItem(about, IDC_ABOUT_LOGO);
    BITMAP bitmap;
    ZeroMemory(&bitmap, sizeof(bitmap));
    GetObjectW((HGDIOBJ)SendMessageW(logo, STM_GETIMAGE, IMAGE_BITMAP, 0), sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, ScaleToDpi(203, dpi));
    EXPECT_EQ(bitmap.bmHeight, ScaleToDpi(61, dpi));
    RECT logoRect = RectInDialog(about, logo);
    RECT lineRect = RectInDialog(about, GetDlgItem(about, IDC_ABOUT_VERSION));
    EXPECT_EQ(logoRect.bottom - logoRect.top, bitmap.bmHeight);
    EXPECT_LE(logoRect.bottom, lineRect.top);
    // No more room under it than at 96 DPI, scaled.
    EXPECT_LE(lineRect.top - logoRect.bottom, ScaleToDpi(30, dpi));
}

class DialogAtSystemDpi : public AccessTest {};

TEST_F(DialogAtSystemDpi, LaysOutScalesAndDrawsItsThumbnailsWhole)
{
    UINT dpi = ChildDpi();
    if (dpi == 0)
        GTEST_SKIP() << "run by the DPI table in a process of its own";
    HDC screen = GetDC(NULL);
    EXPECT_EQ((UINT)GetDeviceCaps(screen, LOGPIXELSY), dpi) << "the prefix's LogPixels did not reach this process";
    ReleaseDC(NULL, screen);
    ASSERT_NE(Open(), nullptr);
    CheckDialogAtSystemDpi(dialog, dpi);
    bool found = RunNestedDialog([&] { Click(IDC_ABOUT); }, "About",
                                 [&](HWND about) {
                                     CheckAboutBoxLogo(about, dpi);
                                     PostMessageW(about, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    EXPECT_TRUE(found);
}

// The DPI table: each DPI set as the prefix's LogPixels (as a user sets the text size), and
// the dialog's checks run in a new process of this program, which reads it as it starts.
TEST(DialogDpiTable, At96And120And144And192Dpi)
{
    if (ChildDpi() != 0)
        GTEST_SKIP() << "the table's own process";
    for (DWORD dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        std::string output;
        DWORD exitCode = RunThisProgramAtDpi(dpi, L"DialogAtSystemDpi.*", childLimitMs, &output);
        ASSERT_NE(exitCode, (DWORD)-1) << output;
        EXPECT_EQ(exitCode, 0u) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

// The bitmap the about box's logo shows.
BITMAP AboutLogo(HWND about)
{
    BITMAP bitmap;
    ZeroMemory(&bitmap, sizeof(bitmap));
    HGDIOBJ logo = (HGDIOBJ)SendDlgItemMessageW(about, IDC_ABOUT_LOGO, STM_GETIMAGE, IMAGE_BITMAP, 0);
    GetObjectW(logo, sizeof(bitmap), &bitmap);
    return bitmap;
}

// Moved to a monitor of 144 DPI: once the system has resized the controls (which this test
// does, as Wine sends no DPI messages), the items are as high as the lists again, the columns
// as wide, the frame and the margin at 144 DPI, each thumbnail drawn again at its new size,
// and the swatch as large as the button.
TEST_F(AccessTest, DpiChangeRescalesItemsFramesAndSwatch)
{
    ASSERT_NE(Open(), nullptr);
    const int ids[] = {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST, IDC_COLOR_BUTTON};
    for (int id : ids) {
        HWND control = GetDlgItem(dialog, id);
        RECT rect = RectInDialog(dialog, control);
        SetWindowPos(control, NULL, 0, 0, (rect.right - rect.left) * 5 / 4, (rect.bottom - rect.top) * 5 / 4,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT suggested;
    GetWindowRect(dialog, &suggested);
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(144, 144), (LPARAM)&suggested);
    PumpDialog(100);
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    RedrawWindow(List(IDC_IMAGE_LIST), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    for (int listId : {IDC_IMAGE_LIST, IDC_WALLPAPER_LIST}) {
        RECT client;
        GetClientRect(List(listId), &client);
        EXPECT_EQ(SendMessageW(List(listId), LB_GETITEMHEIGHT, 0, 0), client.bottom) << listId;
    }
    ExpectWholePictureInFirstItem(List(IDC_IMAGE_LIST), 144);
    ExpectSwatchFillsTheButton(dialog);
    EXPECT_EQ(Hex(ShownColor(dialog)), Hex(0xFF8000));

    // The about box's logo follows its box's DPI too: the size it had at 96 DPI (the resource's
    // own, or less where the box's font leaves it less room) enlarged by the new DPI.
    bool found = RunNestedDialog([&] { Click(IDC_ABOUT); }, "About",
                                 [&](HWND about) {
                                     BITMAP at96 = AboutLogo(about);
                                     EXPECT_LE(at96.bmWidth, 203);
                                     EXPECT_GT(at96.bmWidth, 100);
                                     SendMessageW(about, WM_DPICHANGED, MAKEWPARAM(144, 144), (LPARAM)&suggested);
                                     PumpMessages(50);
                                     BITMAP at144 = AboutLogo(about);
                                     EXPECT_NEAR(at144.bmWidth, ScaleToDpi(at96.bmWidth, 144), 1);
                                     EXPECT_NEAR(at144.bmHeight, ScaleToDpi(at96.bmHeight, 144), 1);
                                     PostMessageW(about, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    EXPECT_TRUE(found);
}

// The rescale that WM_DPICHANGED posts to itself, posted by another program with a DPI the
// system never gave, changes nothing: the items, the swatch and the about box's logo stay.
TEST_F(AccessTest, ARescaleMessageWithoutADpiChangeIsIgnored)
{
    ASSERT_NE(Open(), nullptr);
    for (WPARAM dpi : {(WPARAM)192, (WPARAM)1, (WPARAM)0xFFFF, (WPARAM)0xFFFFFFFF})
        PostMessageW(dialog, WM_APP + 1, dpi, 0);
    PumpDialog(100);
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    RedrawWindow(List(IDC_IMAGE_LIST), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    ExpectWholePictureInFirstItem(List(IDC_IMAGE_LIST), 96);
    ExpectSwatchFillsTheButton(dialog);

    bool found = RunNestedDialog([&] { Click(IDC_ABOUT); }, "About",
                                 [&](HWND about) {
                                     for (WPARAM dpi : {(WPARAM)192, (WPARAM)0xFFFF})
                                         PostMessageW(about, WM_APP + 1, dpi, 0);
                                     PumpMessages(50);
                                     BITMAP bitmap = AboutLogo(about);
                                     EXPECT_EQ(bitmap.bmWidth, 203);
                                     EXPECT_EQ(bitmap.bmHeight, 61);
                                     PostMessageW(about, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    EXPECT_TRUE(found);
}

// The lists take the system's colours as they change (WM_SYSCOLORCHANGE): the frame in the
// new highlight colour, and the kept thumbnails drawn again.
TEST_F(AccessTest, SelectionFrameFollowsTheSystemsHighlightColour)
{
    ASSERT_NE(Open(), nullptr);
    int element = COLOR_HIGHLIGHT;
    COLORREF original = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF changed = RGB(0, 200, 120);
    ASSERT_TRUE(SetSysColors(1, &element, &changed));
    PumpDialog(100);
    // The system tells every top-level window; a window of this thread it may not.
    SendMessageW(dialog, WM_SYSCOLORCHANGE, 0, 0);
    PumpDialog(50);
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    HWND list = List(IDC_IMAGE_LIST);
    RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
    Surface surface;
    ReadListFromScreen(&surface, list);
    RECT item;
    SendMessageW(list, LB_GETITEMRECT, 0, (LPARAM)&item);
    COLORREF edge = SurfacePixel(surface, item.left + 1, (item.top + item.bottom) / 2);
    FreeSurface(&surface);
    SetSysColors(1, &element, &original);
    PumpDialog(50);
    EXPECT_EQ(Hex(edge), Hex(changed));
}

// Under a high-contrast theme (which Wine cannot switch on: SPI_SETHIGHCONTRAST fails there),
// an item is drawn on the scheme's window colour with its picture as it is, the selected one
// framed in the highlight colour and the focus in the window-text colour inside the frame.
TEST_F(AccessTest, HighContrastItemKeepsItsPictureOnTheSchemesColours)
{
    const COLORREF window = RGB(0, 0, 0), highlight = RGB(0, 255, 255), text = RGB(255, 255, 0);
    ThumbnailLook look = ChooseThumbnailLook(TRUE, window, highlight, text);
    for (UINT dpi : {96u, 144u}) {
        SCOPED_TRACE(dpi);
        ThumbnailSizes sizes = ThumbnailSizesFor(dpi);
        HDC screen = GetDC(NULL);
        PreviewCanvas canvas;
        ASSERT_TRUE(CreatePreviewCanvas(&canvas, screen, 150, 150));
        ReleaseDC(NULL, screen);
        std::wstring path = pictures.root + L"\\Image\\01.bmp";
        EXPECT_TRUE(DrawThumbnailOnCanvas(&canvas, ThumbnailFitted, path.c_str(), 150, 150, look.background,
                                          sizes.margin));
        RECT item = {0, 0, 150, 150};
        DrawThumbnailCues(canvas.dc, &item, TRUE, TRUE, &look, &sizes);
        ThumbnailRect fit = FitThumbnail(150, 150, 400, 200, sizes.margin);
        EXPECT_EQ(Hex(GetPixel(canvas.dc, fit.x + 10, 75)), Hex(red));
        EXPECT_EQ(Hex(GetPixel(canvas.dc, fit.x + fit.width - 10, 75)), Hex(blue));
        EXPECT_EQ(Hex(GetPixel(canvas.dc, 75, fit.y - 3)), Hex(window));
        for (int d = 0; d < sizes.frameWidth; ++d) {
            EXPECT_EQ(Hex(GetPixel(canvas.dc, d, 75)), Hex(highlight)) << d;
            EXPECT_EQ(Hex(GetPixel(canvas.dc, 75, 149 - d)), Hex(highlight)) << d;
        }
        for (int d = sizes.frameWidth; d < sizes.frameWidth + sizes.focusWidth; ++d) {
            EXPECT_EQ(Hex(GetPixel(canvas.dc, d, 75)), Hex(text)) << d;
            EXPECT_EQ(Hex(GetPixel(canvas.dc, 149 - d, 30)), Hex(text)) << d;
        }
        DestroyPreviewCanvas(&canvas);
    }
}

}   // namespace
