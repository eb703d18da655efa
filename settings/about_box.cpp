// The about box: the logo, the product name with its version, the credit and copyright lines.
#include "settings/dialogs.h"

#include <strsafe.h>

#include "host/process_state.h"
#include "resources/resource.h"

enum { AboutLineBytes = 512 };

void FormatVersionLine(char *destination, size_t bytes, const char *product, const char *version)
{
    StringCchCopyA(destination, bytes, product);
    StringCchCatA(destination, bytes, " version ");
    StringCchCatA(destination, bytes, version);
}

static BOOL OnInitAboutBox(HWND dialog)
{
    char line[AboutLineBytes];
    FormatVersionLine(line, sizeof(line), host.productName, host.versionText);
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, line);
    line[0] = '\0';
    LoadStringA(host.instance, IDS_CREDIT, line, sizeof(line));
    SetDlgItemTextA(dialog, IDC_ABOUT_CREDIT, line);
    SetDlgItemTextA(dialog, IDC_ABOUT_COPYRIGHT, host.copyrightText);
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

INT_PTR CALLBACK AboutBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:   return OnInitAboutBox(dialog);
    case WM_COMMAND:      return OnAboutCommand(dialog, wParam);
    default:              return FALSE;
    }
}
