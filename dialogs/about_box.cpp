// The about box: the logo, the product name with its version, the credit and copyright lines,
// each from the string table of the module it is given.
#include "dialogs/dialogs.h"

#include "resources/resource.h"
#include "settings/string_table.h"

enum {
    AboutLineChars = 512,   // the version line and the credit line
    AboutTextChars = 100    // the product name, the version and the copyright line, each
};

// The texts in UTF-16, so that every language shows whatever the system's ANSI code page.
static BOOL OnInitAboutBox(HWND dialog, HINSTANCE instance)
{
    WCHAR product[AboutTextChars];
    WCHAR versionWord[AboutTextChars];
    WCHAR version[AboutTextChars];
    WCHAR line[AboutLineChars];
    LoadResourceTextW(instance, IDS_PRODUCT_NAME, product, ARRAYSIZE(product));
    LoadResourceTextW(instance, IDS_VERSION_WORD, versionWord, ARRAYSIZE(versionWord));
    LoadResourceTextW(instance, IDS_VERSION, version, ARRAYSIZE(version));
    FormatVersionLine(line, ARRAYSIZE(line), product, versionWord, version);
    SetDlgItemTextW(dialog, IDC_ABOUT_VERSION, line);
    LoadResourceTextW(instance, IDS_CREDIT, line, ARRAYSIZE(line));
    SetDlgItemTextW(dialog, IDC_ABOUT_CREDIT, line);
    LoadResourceTextW(instance, IDS_COPYRIGHT, line, AboutTextChars);
    SetDlgItemTextW(dialog, IDC_ABOUT_COPYRIGHT, line);
    return TRUE;
}

// OK, and Cancel (Esc or the close box), end the box with their own id.
static BOOL OnAboutCommand(HWND dialog, WPARAM wParam)
{
    WORD command = LOWORD(wParam);
    if (command != IDOK && command != IDCANCEL)
        return FALSE;
    EndDialog(dialog, command);
    return TRUE;
}

INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:   return OnInitAboutBox(dialog, (HINSTANCE)lParam);
    case WM_COMMAND:      return OnAboutCommand(dialog, wParam);
    default:              return FALSE;
    }
}
