// The about box: the logo, the product name with its version, the credit and copyright lines,
// each from the string table of the module it is given.
#include "dialogs/dialogs.h"

#include "resources/resource.h"
#include "settings/string_table.h"

enum {
    AboutLineBytes = 512,   // the version line and the credit line
    AboutTextBytes = 100    // the product name, the version and the copyright line, each
};

static BOOL OnInitAboutBox(HWND dialog, HINSTANCE instance)
{
    char product[AboutTextBytes];
    char versionWord[AboutTextBytes];
    char version[AboutTextBytes];
    char line[AboutLineBytes];
    LoadResourceText(instance, IDS_PRODUCT_NAME, product, sizeof(product));
    LoadResourceText(instance, IDS_VERSION_WORD, versionWord, sizeof(versionWord));
    LoadResourceText(instance, IDS_VERSION, version, sizeof(version));
    FormatVersionLine(line, sizeof(line), product, versionWord, version);
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, line);
    LoadResourceText(instance, IDS_CREDIT, line, sizeof(line));
    SetDlgItemTextA(dialog, IDC_ABOUT_CREDIT, line);
    LoadResourceText(instance, IDS_COPYRIGHT, line, AboutTextBytes);
    SetDlgItemTextA(dialog, IDC_ABOUT_COPYRIGHT, line);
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
