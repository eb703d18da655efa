// tickabee-bench-dialog: the options dialog's figures, in a program of its own (the clock's
// benchmark links nothing of the dialogs).
//
//   tickabee-bench-dialog --dialog [--steady N] --folder PATH
//       the options dialog on the install folder PATH (bench_pictures.h)
//   tickabee-bench-dialog --add PHOTOS --folder PATH
//       the photos of the folder PHOTOS dropped at once on the picture list of the options
//       dialog on the install folder PATH
//   tickabee-bench-dialog --picture NAME --folder PATH
//       the one picture NAME of that folder's two picture folders, drawn by the clock's face
//       and by the dialog's previews
//   tickabee-bench-dialog --preview [--changes N] --folder PATH
//       the options dialog's live preview on the install folder PATH: the time from a change
//       to its new pixels (bench_preview.h)
#include <windows.h>
#include <shellapi.h>
#include <strsafe.h>

#include <cstdio>

#include "render/gdiplus_flat.h"
#include "tools/bench_pictures.h"
#include "tools/bench_preview.h"

int main()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == NULL)
        return 2;
    BOOL dialog = FALSE;
    BOOL preview = FALSE;
    int repaints = 50;
    int changes = 8;
    WCHAR picture[MAX_PATH] = L"";
    WCHAR folder[MAX_PATH] = L"";
    WCHAR photos[MAX_PATH] = L"";
    BOOL ok = TRUE;
    for (int i = 1; i < count && ok; ++i) {
        const WCHAR *a = arguments[i];
        BOOL hasValue = i + 1 < count;
        if (lstrcmpW(a, L"--dialog") == 0)
            dialog = TRUE;
        else if (lstrcmpW(a, L"--preview") == 0)
            preview = TRUE;
        else if (lstrcmpW(a, L"--changes") == 0 && hasValue)
            changes = _wtoi(arguments[++i]);
        else if (lstrcmpW(a, L"--picture") == 0 && hasValue)
            ok = SUCCEEDED(StringCchCopyW(picture, ARRAYSIZE(picture), arguments[++i]));
        else if (lstrcmpW(a, L"--add") == 0 && hasValue)
            ok = SUCCEEDED(StringCchCopyW(photos, ARRAYSIZE(photos), arguments[++i]));
        else if (lstrcmpW(a, L"--steady") == 0 && hasValue)
            repaints = _wtoi(arguments[++i]);
        else if (lstrcmpW(a, L"--folder") == 0 && hasValue)
            ok = SUCCEEDED(StringCchCopyW(folder, ARRAYSIZE(folder), arguments[++i]));
        else
            ok = FALSE;
    }
    LocalFree(arguments);
    int modes = (dialog ? 1 : 0) + (preview ? 1 : 0) + (picture[0] != L'\0' ? 1 : 0) + (photos[0] != L'\0' ? 1 : 0);
    if (!ok || folder[0] == L'\0' || modes != 1 || repaints < 1 || changes < 1) {
        fprintf(stderr, "usage: tickabee-bench-dialog --dialog [--steady N] --folder PATH\n"
                        "       tickabee-bench-dialog --add PHOTOS --folder PATH\n"
                        "       tickabee-bench-dialog --picture NAME --folder PATH\n"
                        "       tickabee-bench-dialog --preview [--changes N] --folder PATH\n");
        return 2;
    }
    ULONG_PTR token = 0;
    if (StartGdiplus(&token) != Ok) {
        fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    int result = dialog             ? RunDialogBench(folder, repaints < 50 ? repaints : 50)
                 : preview            ? RunPreviewBench(folder, changes)
                 : photos[0] != L'\0' ? RunAddBench(folder, photos)
                                      : RunPictureBench(folder, picture);
    GdiplusShutdown(token);
    return result;
}
