// The font of the options dialog's text box: the dialog's own while it has every character
// typed, else the same size in a family of the system's that has them (Japanese, Greek,
// Cyrillic, ...), so that what is typed shows, not empty boxes. Each dialog keeps its own
// TextBoxFont (zeroed before the first fit).
#pragma once
#include <windows.h>

// The font made for a dialog's edit, when the dialog's lacks some of its characters.
struct TextBoxFont {
    HFONT font;
    WCHAR family[LF_FACESIZE];
    HFONT madeFrom;   // the dialog font it takes its size and weight from
};

// Fits the edit's font to its text now; call when the text changed (EN_CHANGE) and after the
// dialog's font changed (a new DPI). The dialog's font is read from the dialog.
void FitTextBoxFont(HWND dialog, int editId, TextBoxFont *textBox);

// Gives the edit the dialog's font back and deletes the one made for it.
void ReleaseTextBoxFont(HWND dialog, int editId, TextBoxFont *textBox);
