#include "tools/dialog_driver.h"

#include <shlobj.h>

#include "dialogs/dialogs.h"
#include "resources/resource.h"
#include "settings/string_table.h"

// Every message waiting now, as the modal loop handles them. *slowestMs (when given) grows
// to the longest one took.
static void DispatchWaitingMessages(HWND dialog, double *slowestMs)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        if (dialog == NULL || !IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        LARGE_INTEGER end;
        QueryPerformanceCounter(&end);
        double ms = (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
        if (slowestMs != NULL && ms > *slowestMs)
            *slowestMs = ms;
    }
}

void PumpDialogMessages(HWND dialog, DWORD ms)
{
    DWORD start = GetTickCount();
    do {
        DispatchWaitingMessages(dialog, NULL);
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

bool WaitForThumbnails(HWND dialog, DWORD timeoutMs, double *slowestMessageMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        // Drained whole first: the decode of the last item is followed by its paint.
        DispatchWaitingMessages(dialog, slowestMessageMs);
        if (!OptionsDialogDecodingThumbnails())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
}

HWND CreateOptionsDialog(const wchar_t *installFolder, const wchar_t *userFolder)
{
    HINSTANCE instance = GetModuleHandleW(NULL);
    // The settings as start-up reads them, handed to the dialog as the saver hands them. Read
    // while the dialog is created (WM_INITDIALOG), so records on the stack will do.
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    LoadSettings(&settings);
    OptionsDialogInputs inputs = {instance, installFolder, userFolder, &settings, NULL};
    return CreateDialogIndirectParamW(instance, LoadDialogTemplate(instance, IDD_OPTIONS), NULL, OptionsDialogProc,
                                      (LPARAM)&inputs);
}

INT_PTR DrawItemThroughDialog(HWND dialog, int listId, int index, HDC dc, int width, int height, UINT action,
                              UINT state)
{
    DRAWITEMSTRUCT item;
    ZeroMemory(&item, sizeof(item));
    item.CtlType = ODT_LISTBOX;
    item.CtlID = (UINT)listId;
    item.itemID = (UINT)index;
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = GetDlgItem(dialog, listId);
    item.hDC = dc;
    SetRect(&item.rcItem, 0, 0, width, height);
    return OptionsDialogProc(dialog, WM_DRAWITEM, (WPARAM)listId, (LPARAM)&item);
}

INT_PTR DrawPreviewThroughDialog(HWND dialog, HDC dc, RECT *client)
{
    HWND control = GetDlgItem(dialog, IDC_PREVIEW);
    GetClientRect(control, client);
    DRAWITEMSTRUCT item;
    ZeroMemory(&item, sizeof(item));
    item.CtlType = ODT_STATIC;
    item.CtlID = IDC_PREVIEW;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = control;
    item.hDC = dc;
    item.rcItem = *client;
    return OptionsDialogProc(dialog, WM_DRAWITEM, IDC_PREVIEW, (LPARAM)&item);
}

bool DrawDecodedItemThroughDialog(HWND dialog, int listId, int index, HDC dc, int width, int height, UINT action,
                                  UINT state, DWORD timeoutMs)
{
    SendDlgItemMessageW(dialog, listId, LB_SETTOPINDEX, (WPARAM)index, 0);
    bool inView = WaitForThumbnails(dialog, timeoutMs);
    DrawItemThroughDialog(dialog, listId, index, dc, width, height, action, state);
    bool decoded = WaitForThumbnails(dialog, timeoutMs);
    // Black first: what shows then is the second drawing's alone.
    PatBlt(dc, 0, 0, width, height, BLACKNESS);
    DrawItemThroughDialog(dialog, listId, index, dc, width, height, action, state);
    return inView && decoded;
}

// A drop of files as Explorer makes one: a DROPFILES header, then the wide paths one after
// another, each ended by a null, and one more null.
HDROP MakeDrop(const std::vector<std::wstring> &paths)
{
    size_t chars = 1;
    for (const std::wstring &path : paths)
        chars += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(WCHAR));
    DROPFILES *drop = (DROPFILES *)GlobalLock(memory);
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    WCHAR *at = (WCHAR *)(drop + 1);
    for (const std::wstring &path : paths) {
        CopyMemory(at, path.c_str(), path.size() * sizeof(WCHAR));
        at += path.size() + 1;
    }
    GlobalUnlock(memory);
    return (HDROP)memory;
}
