// The font of the options dialog's text box: the dialog's own while it has every character
// typed, else the same size in a family of the system's that has them (Japanese, Greek,
// Cyrillic, ...), so that what is typed shows, not empty boxes. One dialog at a time.
#pragma once
#include <windows.h>

// Fits the edit's font to its text now; call when the text changed (EN_CHANGE) and after the
// dialog's font changed (a new DPI). The dialog's font is read from the dialog.
void FitTextBoxFont(HWND dialog, int editId);

// Gives the edit the dialog's font back and deletes the one made for it.
void ReleaseTextBoxFont(HWND dialog, int editId);
