// The options dialog and the about box.
#pragma once
#include <windows.h>

#include "settings/settings.h"

// What the options dialog is opened with: its creator passes a pointer to this record as the
// dialog's parameter (DialogBoxParam, CreateDialogParam). Read once, when the dialog opens;
// `chosen` is written when OK has stored the dialog's choices.
struct OptionsDialogInputs {
    HINSTANCE instance;            // the module with the about box's template and the string table
    const WCHAR *installFolder;    // holds the "Wall paper" and "Image" folders the lists show
    const WCHAR *userFolder;       // the user's own "Wall paper" and "Image" (NULL or empty: none)
    // The settings read at start-up (LoadSettings: the user's values and the policies), which
    // the dialog edits a copy of; NULL: the dialog reads them itself when it opens.
    const Settings *settings = NULL;
    // Where OK leaves the record it stored (SaveSettings): what the settings are now; NULL: nowhere.
    Settings *chosen = NULL;
};

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Its parameter is the module whose string table holds the box's texts.
INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Whether items in view of the options dialog's lists still wait for their pictures: they
// show their background and are decoded one at a time from the dialog's timer while its messages flow.
BOOL OptionsDialogDecodingThumbnails();

// The colour chooser's sixteen custom colours: twelve hues 30 degrees apart, then four greys.
extern const COLORREF chooserCustomColors[16];

// The custom colours the chooser opens with: chooserCustomColors with `current` among them,
// in the last slot (the palest grey's) unless it is one of them already.
void ChooserCustomColorsWith(COLORREF current, COLORREF colors[16]);

// The about box's first line: product, versionWord (" version "), version. Cut to fit `chars`.
void FormatVersionLine(WCHAR *destination, size_t chars, const WCHAR *product, const WCHAR *versionWord,
                       const WCHAR *version);

// The size the about box shows its logo at: `logo` (its size at 96 DPI) enlarged or reduced to
// `dpi`, and made smaller again, its proportions kept, where that would not fit `room` (the
// box's space between the logo's corner and the OK button and the first line, which follow
// the box's font, not the DPI alone). Never less than a pixel each way.
SIZE FitAboutLogo(SIZE logo, UINT dpi, SIZE room);

enum { SaveFailureTextChars = 512 };   // the message a failed save shows, terminator included

// The string table's "Your settings could not be saved." of `instance` and, after an empty
// line, the system's text for `error` (the table's "Error %lu." when the system has none),
// cut to fit `chars`.
void FormatSaveFailure(HINSTANCE instance, WCHAR *destination, size_t chars, DWORD error);
