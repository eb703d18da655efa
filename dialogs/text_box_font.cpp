#include "dialogs/text_box_font.h"

#include <strsafe.h>

#include "render/typeface.h"

enum {
    TextBoxTextChars = 261   // what the edit holds and the settings keep, terminator included
};


// The face the system gives the dialog's font ("MS Shell Dlg" is a name for another).
static BOOL ShownFace(HWND dialog, HFONT font, WCHAR *face)
{
    HDC dc = GetDC(dialog);
    HGDIOBJ previous = SelectObject(dc, font != NULL ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
    int length = GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
    return length > 0;
}

static void UseFont(HWND dialog, int editId, HFONT font)
{
    HWND edit = GetDlgItem(dialog, editId);
    if ((HFONT)SendMessageW(edit, WM_GETFONT, 0, 0) != font)
        SendMessageW(edit, WM_SETFONT, (WPARAM)font, TRUE);
}

static void DeleteMadeFont(TextBoxFont *textBox)
{
    if (textBox->font != NULL)
        DeleteObject(textBox->font);
    ZeroMemory(textBox, sizeof(*textBox));
}

void FitTextBoxFont(HWND dialog, int editId, TextBoxFont *textBox)
{
    WCHAR text[TextBoxTextChars];
    text[0] = L'\0';
    GetDlgItemTextW(dialog, editId, text, ARRAYSIZE(text));
    HFONT dialogFont = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
    WCHAR face[LF_FACESIZE];
    if (!ShownFace(dialog, dialogFont, face) || FamilyHasText(face, text)) {
        UseFont(dialog, editId, dialogFont);
        DeleteMadeFont(textBox);
        return;
    }
    // The family chosen for an earlier text while it still has all of this one.
    if (textBox->font != NULL && textBox->madeFrom == dialogFont && FamilyHasText(textBox->family, text)) {
        UseFont(dialog, editId, textBox->font);
        return;
    }
    WCHAR family[LF_FACESIZE];
    LOGFONTW description;
    ZeroMemory(&description, sizeof(description));
    if (!ChooseSystemFamilyName(text, family) || dialogFont == NULL
        || GetObjectW(dialogFont, sizeof(description), &description) == 0) {
        UseFont(dialog, editId, dialogFont);
        DeleteMadeFont(textBox);
        return;
    }
    StringCchCopyW(description.lfFaceName, ARRAYSIZE(description.lfFaceName), family);
    description.lfCharSet = DEFAULT_CHARSET;
    HFONT font = CreateFontIndirectW(&description);
    if (font == NULL)
        return;
    UseFont(dialog, editId, font);
    DeleteMadeFont(textBox);
    textBox->font = font;
    textBox->madeFrom = dialogFont;
    StringCchCopyW(textBox->family, ARRAYSIZE(textBox->family), family);
}

void ReleaseTextBoxFont(HWND dialog, int editId, TextBoxFont *textBox)
{
    if (textBox->font != NULL)
        UseFont(dialog, editId, (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0));
    DeleteMadeFont(textBox);
}
