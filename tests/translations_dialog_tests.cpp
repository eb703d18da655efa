// The options dialog and the about box opened as the saver opens them, in each language: the
// texts the controls show are that language's (a sample compared with this file's table, and
// every control with its template), every text fits its control (its extent in the control's
// own font within the control, a check box's glyph and a button's edges allowed for), no
// control lies over another or outside the dialog, and the access keys the user can press
// are unique. Without TICKABEE_TEST_UI_LANGUAGE the program shows
// each language in turn; with it (tests/translations.cmake runs it under each language's
// locale) it shows the language the saver chooses by itself. The DPI table runs the same
// checks at 96, 120, 144 and 192 DPI, each in a process of its own started with the prefix's
// LogPixels, the dialog on the screens users have at each.
#include <windows.h>
#include <strsafe.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_templates.h"
#include "dialogs_support.h"
#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "settings/string_table.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

// A sample of each language's texts as its translator wrote them: the title, a label, a
// button, Cancel and a line the code puts together.
const struct Sample {
    const char *language;
    UINT dialog;
    int id;   // 0: the dialog's title
    const wchar_t *text;
} samples[] = {
    {"en-US", IDD_OPTIONS, 0, L"Options of Tickabee"},
    {"en-US", IDD_OPTIONS, IDCANCEL, L"Cancel"},
    {"en-US", IDD_ABOUT, IDC_ABOUT_VERSION, L"Tickabee version " TEST_VERSION},
    {"de-DE", IDD_OPTIONS, 0, L"Einstellungen für Tickabee"},
    {"de-DE", IDD_OPTIONS, IDCANCEL, L"Abbrechen"},
    {"de-DE", IDD_OPTIONS, IDC_EVERY_MONITOR, L"Uhr auf &jedem Bildschirm"},
    {"de-DE", IDD_ABOUT, IDC_ABOUT_VERSION, L"Tickabee Version " TEST_VERSION},
    {"fr-FR", IDD_OPTIONS, 0, L"Paramètres de Tickabee"},
    {"fr-FR", IDD_OPTIONS, IDCANCEL, L"Annuler"},
    {"fr-FR", IDD_OPTIONS, IDC_SET_DEFAULT, L"&Par défaut"},
    {"es-ES", IDD_OPTIONS, IDOK, L"Aceptar"},
    {"es-ES", IDD_OPTIONS, IDCANCEL, L"Cancelar"},
    {"es-ES", IDD_ABOUT, 0, L"Acerca de"},
    {"it-IT", IDD_OPTIONS, IDCANCEL, L"Annulla"},
    {"it-IT", IDD_OPTIONS, IDC_SHIFT, L"Sposta un po' l'immagine ogni min&uto"},
    {"nl-NL", IDD_OPTIONS, IDCANCEL, L"Annuleren"},
    {"nl-NL", IDD_ABOUT, IDC_ABOUT_VERSION, L"Tickabee versie " TEST_VERSION},
    {"pt-BR", IDD_OPTIONS, 0, L"Configurações do Tickabee"},
    {"pt-BR", IDD_OPTIONS, IDCANCEL, L"Cancelar"},
    {"pl-PL", IDD_OPTIONS, IDCANCEL, L"Anuluj"},
    {"pl-PL", IDD_OPTIONS, IDC_MANAGED, L"Niektóre ustawienia są zarządzane przez Twoją organizację."},
    {"ja-JP", IDD_OPTIONS, 0, L"Tickabee の設定"},
    {"ja-JP", IDD_OPTIONS, IDCANCEL, L"キャンセル"},
    {"ja-JP", IDD_OPTIONS, IDC_ABOUT, L"バージョン情報(&A)"},
    {"ja-JP", IDD_ABOUT, IDC_ABOUT_VERSION, L"Tickabee バージョン " TEST_VERSION},
};

std::wstring WindowTextOf(HWND window)
{
    WCHAR text[1024];
    text[0] = L'\0';
    GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

std::wstring ClassOf(HWND window)
{
    WCHAR name[64];
    name[0] = L'\0';
    GetClassNameW(window, name, ARRAYSIZE(name));
    return name;
}

// The languages this run shows: the one the saver chooses in this process's locale, or all.
std::vector<TranslatedLanguage> LanguagesToShow()
{
    WCHAR asked[16];
    if (GetEnvironmentVariableW(L"TICKABEE_TEST_UI_LANGUAGE", asked, ARRAYSIZE(asked)) == 0)
        return std::vector<TranslatedLanguage>(std::begin(translatedLanguages), std::end(translatedLanguages));
    SetResourceLanguage(0);
    LANGID chosen = ResourceLanguage(GetModuleHandleW(NULL));
    for (const TranslatedLanguage &language : translatedLanguages)
        if (language.id == chosen)
            return std::vector<TranslatedLanguage>(1, language);
    ADD_FAILURE() << "the saver chose " << chosen << ", a language it has not got";
    return std::vector<TranslatedLanguage>();
}

// How much a text in `control` may take of its width, in pixels: a check box's box and the gap
// after it (13 and 4 pixels at 96 DPI), a push button's frame, nothing of a label; the same
// allowances as the English dialog's layout test.
int RoomForText(HWND control)
{
    RECT client;
    GetClientRect(control, &client);
    int width = client.right - client.left;
    if (ClassOf(control) == L"Button") {
        LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) {
            HDC screen = GetDC(NULL);
            int dpi = GetDeviceCaps(screen, LOGPIXELSX);
            ReleaseDC(NULL, screen);
            width -= MulDiv(13 + 4, dpi, 96);
        } else {
            width -= 2;
        }
    }
    return width;
}

// The text `control` shows, measured in its own font: single-line width, and the height it
// takes when it wraps within `width`.
SIZE TextExtent(HWND control, const std::wstring &text, int width, bool wraps)
{
    HDC dc = GetDC(control);
    HFONT font = (HFONT)SendMessageW(control, WM_GETFONT, 0, 0);
    HGDIOBJ old = SelectObject(dc, font != NULL ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
    RECT bounds = {0, 0, wraps ? width : 0, 0};
    DrawTextW(dc, text.c_str(), (int)text.size(), &bounds, DT_CALCRECT | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    SIZE size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    return size;
}

// Every control of `dialog` that shows a text: the text is within the control, and the
// access keys are unique.
void ExpectTextsFitAndKeysUnique(HWND dialog)
{
    std::map<WCHAR, std::wstring> keys;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != NULL; control = GetWindow(control, GW_HWNDNEXT)) {
        std::wstring className = ClassOf(control);
        std::wstring text = WindowTextOf(control);
        LONG style = GetWindowLongW(control, GWL_STYLE);
        SCOPED_TRACE("control " + std::to_string(GetDlgCtrlID(control)) + " \"" + Utf8(text) + "\"");
        if (className == L"ComboBox") {
            // Every item fits beside the drop-down arrow.
            RECT client;
            GetClientRect(control, &client);
            int room = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL) - 4;
            int count = (int)SendMessageW(control, CB_GETCOUNT, 0, 0);
            EXPECT_GT(count, 0);
            for (int i = 0; i < count; ++i) {
                WCHAR item[256];
                item[0] = L'\0';
                if (SendMessageW(control, CB_GETLBTEXTLEN, i, 0) < (LRESULT)ARRAYSIZE(item))
                    SendMessageW(control, CB_GETLBTEXT, i, (LPARAM)item);
                EXPECT_LE(TextExtent(control, item, 0, false).cx, room) << "the item \"" << Utf8(item) << "\" is cut";
            }
            continue;
        }
        if (text.empty() || (className != L"Button" && className != L"Static"))
            continue;
        if (className == L"Static" && (style & SS_TYPEMASK) > SS_RIGHT)
            continue;   // a picture
        if (className == L"Button" && (style & BS_TYPEMASK) == BS_PUSHBUTTON && (style & BS_BITMAP))
            continue;   // the colour swatch: its text is the colour's number, never shown
        RECT client;
        GetClientRect(control, &client);
        // A label wraps into the lines its height has; a button's text stays on one line.
        bool wraps = className == L"Static" && (style & SS_LEFTNOWORDWRAP) != SS_LEFTNOWORDWRAP;
        int room = RoomForText(control);
        SIZE extent = TextExtent(control, text, room, wraps);
        if (wraps) {
            EXPECT_LE(extent.cy, client.bottom - client.top) << "the text takes more lines than the label has";
            EXPECT_LE(extent.cx, room);
        } else {
            EXPECT_LE(extent.cx, room) << "the text is " << extent.cx << " pixels wide, the control has room for " << room;
        }
        // A label's key moves the focus to the control after it; a button's presses it.
        int count = 0;
        WCHAR key = AccessKey(text, &count);
        EXPECT_LE(count, 1) << "more than one access key";
        if (key != 0) {
            auto inserted = keys.insert(std::make_pair(key, text));
            EXPECT_TRUE(inserted.second) << "shares its access key with \"" << Utf8(inserted.first->second) << "\"";
        }
    }
}

// Every visible control (and the line about the organization's settings) inside the dialog's
// client area and over no other; a drop-down list counts with its closed height.
void ExpectControlsInsideAndApart(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    std::vector<std::pair<HWND, RECT>> controls;
    // Visible as the control's own style says: a box not shown yet has no visible children.
    for (HWND control = GetWindow(dialog, GW_CHILD); control != NULL; control = GetWindow(control, GW_HWNDNEXT))
        if (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE)
            controls.push_back(std::make_pair(control, RectInDialog(dialog, control)));
    for (size_t i = 0; i < controls.size(); ++i) {
        const RECT &rect = controls[i].second;
        SCOPED_TRACE("control " + std::to_string(GetDlgCtrlID(controls[i].first)) + " \""
                     + Utf8(WindowTextOf(controls[i].first)) + "\"");
        RECT inside;
        EXPECT_TRUE(IntersectRect(&inside, &rect, &client) && EqualRect(&inside, &rect)) << "outside the dialog";
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &rect, &controls[j].second))
                << "over control " << GetDlgCtrlID(controls[j].first) << " \"" << Utf8(WindowTextOf(controls[j].first))
                << "\"";
        }
    }
}

// The texts the controls show are the template's, and the sample's are the table's.
void ExpectTextsOfLanguage(HWND dialog, UINT id, const TranslatedLanguage &language)
{
    DialogTemplate expected = ReadDialogTemplate(GetModuleHandleW(NULL), id, language.id);
    ASSERT_TRUE(expected.read);
    EXPECT_EQ(WindowTextOf(dialog), expected.caption);
    for (const TemplateControl &control : expected.controls) {
        if (control.text.empty() || control.text[0] == L'#' || control.text == L"Static"
            || (id == IDD_OPTIONS && control.id == IDC_COLOR_BUTTON))
            continue;   // filled in by the code
        // A label without an id of its own (-1) cannot be told from the others.
        HWND window = (WORD)control.id == 0xFFFF ? NULL : GetDlgItem(dialog, (int)control.id);
        if (window != NULL) {
            EXPECT_EQ(Utf8(WindowTextOf(window)), Utf8(control.text)) << "control " << control.id;
        }
    }
    for (const Sample &sample : samples) {
        if (sample.dialog != id || std::string(sample.language) != language.name)
            continue;
        std::wstring shown = sample.id == 0 ? WindowTextOf(dialog) : WindowTextOf(GetDlgItem(dialog, sample.id));
        EXPECT_EQ(Utf8(shown), Utf8(sample.text)) << "control " << sample.id;
    }
}

// Each child of the DPI table within the test program's own time limit.
const DWORD childLimitMs = 60000;

class TranslatedDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (UINT dpi = ChildDpi()) {
            HDC screen = GetDC(NULL);
            ASSERT_EQ((UINT)GetDeviceCaps(screen, LOGPIXELSY), dpi) << "the prefix's LogPixels did not reach this process";
            ReleaseDC(NULL, screen);
        }
        MakePictureFolder(&pictures, BuildPath(L"tests\\translations-pictures"));
        AddSubFolder(&pictures, L"Wall paper");
        AddSubFolder(&pictures, L"Image");
    }
    void TearDown() override
    {
        SetResourceLanguage(0);
        RemovePictureFolder(&pictures);
    }
    PictureFolder pictures;
};

TEST_F(TranslatedDialogs, TheOptionsDialogShowsItsLanguageWithEveryTextWithinItsControl)
{
    for (const TranslatedLanguage &language : LanguagesToShow()) {
        SCOPED_TRACE(language.name);
        if (GetEnvironmentVariableW(L"TICKABEE_TEST_UI_LANGUAGE", NULL, 0) == 0)
            SetResourceLanguage(language.id);
        HWND dialog = CreateOptionsDialog(pictures.root.c_str());
        ASSERT_NE(dialog, (HWND)NULL);
        // The line about the organization's settings shows only under a policy: measured all the same.
        ShowWindow(GetDlgItem(dialog, IDC_MANAGED), SW_SHOWNA);
        ExpectTextsOfLanguage(dialog, IDD_OPTIONS, language);
        ExpectTextsFitAndKeysUnique(dialog);
        ExpectControlsInsideAndApart(dialog);
        if (UINT dpi = ChildDpi())
            ExpectDialogFitsScreens(dialog, dpi);
        DestroyWindow(dialog);
    }
}

TEST_F(TranslatedDialogs, TheAboutBoxShowsItsLanguageWithEveryLineWithinItsControl)
{
    HINSTANCE module = GetModuleHandleW(NULL);
    for (const TranslatedLanguage &language : LanguagesToShow()) {
        SCOPED_TRACE(language.name);
        if (GetEnvironmentVariableW(L"TICKABEE_TEST_UI_LANGUAGE", NULL, 0) == 0)
            SetResourceLanguage(language.id);
        HWND box = CreateDialogIndirectParamW(module, LoadDialogTemplate(module, IDD_ABOUT), NULL, AboutBoxProc,
                                              (LPARAM)module);
        ASSERT_NE(box, (HWND)NULL);
        ExpectTextsOfLanguage(box, IDD_ABOUT, language);
        ExpectTextsFitAndKeysUnique(box);
        ExpectControlsInsideAndApart(box);
        DestroyWindow(box);
    }
}

// The offset of the point size in an extended dialog template (after its fixed header, menu,
// class and caption), or 0 where it has none.
size_t PointSizeOffset(const std::vector<BYTE> &dialog)
{
    const size_t header = 26;   // version, signature, help id, styles, count, x, y, cx, cy
    if (dialog.size() < header + 6 || *(const WORD *)&dialog[2] != 0xFFFF)
        return 0;
    size_t at = header;
    // The menu and the class: none, an ordinal, or a name; the caption: a name.
    for (int field = 0; field < 3; ++field) {
        WORD first = *(const WORD *)&dialog[at];
        if (field < 2 && first == 0) {
            at += 2;
        } else if (field < 2 && first == 0xFFFF) {
            at += 4;
        } else {
            while (at + 2 <= dialog.size() && *(const WORD *)&dialog[at] != 0)
                at += 2;
            at += 2;
        }
        if (at + 2 > dialog.size())
            return 0;
    }
    return at;
}

// The logo keeps clear of the OK button and the first line where the box's font gives it
// narrower dialog units than the DPI alone would (as Japanese Windows' dialog font does): the
// about box of every language, its font made smaller, at this process's DPI.
TEST_F(TranslatedDialogs, TheAboutBoxLogoKeepsClearOfItsButtonWithNarrowerDialogUnits)
{
    HINSTANCE module = GetModuleHandleW(NULL);
    for (const TranslatedLanguage &language : LanguagesToShow()) {
        SCOPED_TRACE(language.name);
        // RT_DIALOG (5), as a wide name.
        HRSRC resource = FindResourceExW(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(IDD_ABOUT), language.id);
        ASSERT_NE(resource, (HRSRC)NULL);
        const BYTE *bytes = (const BYTE *)LockResource(LoadResource(module, resource));
        ASSERT_NE(bytes, (const BYTE *)NULL);
        std::vector<BYTE> dialog(bytes, bytes + SizeofResource(module, resource));
        size_t pointSize = PointSizeOffset(dialog);
        ASSERT_GT(pointSize, 0u);
        for (WORD points : {7, 6}) {
            SCOPED_TRACE(std::to_string(points) + " points");
            *(WORD *)&dialog[pointSize] = points;
            SetResourceLanguage(language.id);
            HWND box = CreateDialogIndirectParamW(module, (LPCDLGTEMPLATEW)dialog.data(), NULL, AboutBoxProc,
                                                  (LPARAM)module);
            ASSERT_NE(box, (HWND)NULL);
            ExpectControlsInsideAndApart(box);
            // Still a logo, not a speck.
            RECT logo;
            GetClientRect(GetDlgItem(box, IDC_ABOUT_LOGO), &logo);
            EXPECT_GT(logo.right, 100);
            DestroyWindow(box);
        }
    }
}

// The DPI table: each DPI set as the prefix's LogPixels (as a user sets the text size), and the
// dialogs' checks run in a new process of this program (in this process's locale), which reads
// it as it starts.
TEST(TranslatedDialogsDpiTable, At96And120And144And192Dpi)
{
    if (ChildDpi() != 0)
        GTEST_SKIP() << "the table's own process";
    for (DWORD dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        std::string output;
        DWORD exitCode = RunThisProgramAtDpi(dpi, L"TranslatedDialogs.*", childLimitMs, &output);
        ASSERT_NE(exitCode, (DWORD)-1) << output;
        EXPECT_EQ(exitCode, 0u) << output;
        EXPECT_NE(output.find("[  PASSED  ] 3 tests"), std::string::npos) << output;
    }
}

}   // namespace
