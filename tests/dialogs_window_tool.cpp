// A small helper for scripts/screenshots and the installer tests: finds a window by its title,
// reads and clicks its controls, so that a shell script can drive a dialog under Wine.
//   dialogs_window_tool rect TITLE [TIMEOUT_MS]   prints the window's screen rectangle "x y width height"
//   dialogs_window_tool click TITLE ID            clicks the push button ID of the window
//   dialogs_window_tool settext TITLE ID TEXT     replaces the text of control ID, as typing does
//   dialogs_window_tool text TITLE ID [TIMEOUT_MS] prints the text of control ID (65535: a message box's)
// Exit code 0 on success, 1 when the window (or button) is not there, 2 on bad arguments.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

struct TitleSearch {
    const char *title;
    HWND found;
};

static BOOL CALLBACK MatchTitle(HWND window, LPARAM param)
{
    TitleSearch *search = (TitleSearch *)param;
    char text[256];
    text[0] = '\0';
    GetWindowTextA(window, text, sizeof(text));
    if (!IsWindowVisible(window) || lstrcmpA(text, search->title) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

static HWND WaitForTitle(const char *title, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        TitleSearch search = {title, NULL};
        EnumWindows(MatchTitle, (LPARAM)&search);
        if (search.found != NULL || GetTickCount() - start > timeoutMs)
            return search.found;
        Sleep(100);
    }
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    DWORD timeoutMs = 10000;
    if (lstrcmpA(argv[1], "rect") == 0 && argc > 3)
        timeoutMs = (DWORD)atol(argv[3]);
    else if (lstrcmpA(argv[1], "text") == 0 && argc > 4)
        timeoutMs = (DWORD)atol(argv[4]);
    HWND window = WaitForTitle(argv[2], timeoutMs);
    if (window == NULL)
        return 1;
    if (lstrcmpA(argv[1], "rect") == 0) {
        // Let it finish painting first.
        Sleep(500);
        RECT rect;
        ZeroMemory(&rect, sizeof(rect));
        GetWindowRect(window, &rect);
        printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        return 0;
    }
    if (lstrcmpA(argv[1], "click") == 0 && argc > 3) {
        HWND button = GetDlgItem(window, atoi(argv[3]));
        if (button == NULL)
            return 1;
        PostMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (lstrcmpA(argv[1], "text") == 0 && argc > 3) {
        HWND control = GetDlgItem(window, atoi(argv[3]));
        if (control == NULL)
            return 1;
        char text[1024];
        text[0] = '\0';
        GetWindowTextA(control, text, sizeof(text));
        printf("%s\n", text);
        return 0;
    }
    if (lstrcmpA(argv[1], "settext") == 0 && argc > 4) {
        HWND control = GetDlgItem(window, atoi(argv[3]));
        if (control == NULL)
            return 1;
        SendMessageA(control, WM_SETTEXT, 0, (LPARAM)argv[4]);
        return 0;
    }
    return 2;
}
