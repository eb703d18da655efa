// A small helper for scripts/screenshots and the installer tests: finds a window by its title,
// reads and clicks its controls, so that a shell script can drive a dialog under Wine.
//   dialogs_window_tool rect TITLE [TIMEOUT_MS]   prints the window's screen rectangle "x y width height"
//   dialogs_window_tool click TITLE ID            clicks the push button ID of the window
//   dialogs_window_tool settext TITLE ID TEXT     replaces the text of control ID, as typing does
//   dialogs_window_tool text TITLE ID [TIMEOUT_MS] prints the text of control ID (65535: a message box's)
//   dialogs_window_tool hastext TITLE TEXT [TIMEOUT_MS]  whether the window or a window inside it
//                                                 shows exactly TEXT (a page of a wizard included;
//                                                 a drop-down list shows its chosen item)
//   dialogs_window_tool texts TITLE               prints the id, class and text of every window inside
// Titles are compared exactly (NSIS ends the caption of its wizard's later pages with a space,
// and not its message boxes'). Titles and texts are UTF-8 on the command line and in what is printed, whatever the process's
// code page. Exit code 0 on success, 1 when the window (or button, or text) is not there, 2 on
// bad arguments.
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

static void PrintUtf8(const std::wstring &text)
{
    char bytes[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), bytes, sizeof(bytes), NULL, NULL);
    fwrite(bytes, 1, length > 0 ? length : 0, stdout);
    fputc('\n', stdout);
}

static std::wstring WindowText(HWND window)
{
    WCHAR text[2048];
    text[0] = L'\0';
    GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

// Every visible top-level window titled `title` (a wizard and its message box share one).
struct TitleSearch {
    const std::wstring *title;
    std::vector<HWND> found;
};

static BOOL CALLBACK MatchTitle(HWND window, LPARAM param)
{
    TitleSearch *search = (TitleSearch *)param;
    if (IsWindowVisible(window) && WindowText(window) == *search->title)
        search->found.push_back(window);
    return TRUE;
}

static std::vector<HWND> WindowsTitled(const std::wstring &title)
{
    TitleSearch search = {&title, std::vector<HWND>()};
    EnumWindows(MatchTitle, (LPARAM)&search);
    return search.found;
}

struct TextSearch {
    const std::wstring *text;
    bool found;
};

// A window's text; a drop-down list's is its chosen item.
static std::wstring ShownText(HWND window)
{
    WCHAR className[64];
    className[0] = L'\0';
    GetClassNameW(window, className, ARRAYSIZE(className));
    LRESULT chosen = lstrcmpiW(className, L"ComboBox") == 0 ? SendMessageW(window, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (chosen != CB_ERR) {
        WCHAR item[1024];
        item[0] = L'\0';
        if (SendMessageW(window, CB_GETLBTEXTLEN, chosen, 0) < (LRESULT)ARRAYSIZE(item)) {
            SendMessageW(window, CB_GETLBTEXT, chosen, (LPARAM)item);
            return item;
        }
    }
    return WindowText(window);
}

static BOOL CALLBACK PrintChild(HWND window, LPARAM)
{
    WCHAR className[64];
    className[0] = L'\0';
    GetClassNameW(window, className, ARRAYSIZE(className));
    PrintUtf8(std::to_wstring(GetDlgCtrlID(window)) + L"\t" + className + L"\t" + (IsWindowVisible(window) ? L"" : L"(hidden) ")
              + ShownText(window));
    return TRUE;
}

static BOOL CALLBACK MatchText(HWND window, LPARAM param)
{
    TextSearch *search = (TextSearch *)param;
    if (IsWindowVisible(window) && ShownText(window) == *search->text) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Whether `window` or a window inside it shows exactly `text`.
static bool ShowsText(HWND window, const std::wstring &text)
{
    TextSearch search = {&text, WindowText(window) == text};
    if (!search.found)
        EnumChildWindows(window, MatchText, (LPARAM)&search);
    return search.found;
}

// The first window titled `title` that `accept` takes, waiting up to timeoutMs; NULL if none.
template <typename Accept>
static HWND WaitForWindow(const std::wstring &title, DWORD timeoutMs, Accept accept)
{
    DWORD start = GetTickCount();
    for (;;) {
        for (HWND window : WindowsTitled(title))
            if (accept(window))
                return window;
        if (GetTickCount() - start > timeoutMs)
            return NULL;
        Sleep(100);
    }
}

int main()
{
    int argc = 0;
    LPWSTR *wideArgs = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (wideArgs == NULL || argc < 3)
        return 2;
    std::wstring command = wideArgs[1];
    std::wstring title = wideArgs[2];
    DWORD timeoutMs = 10000;
    if (command == L"rect" && argc > 3)
        timeoutMs = (DWORD)_wtol(wideArgs[3]);
    else if ((command == L"text" || command == L"hastext") && argc > 4)
        timeoutMs = (DWORD)_wtol(wideArgs[4]);
    int id = argc > 3 ? _wtoi(wideArgs[3]) : 0;
    if (command == L"rect") {
        HWND window = WaitForWindow(title, timeoutMs, [](HWND) { return true; });
        if (window == NULL)
            return 1;
        // Let it finish painting first.
        Sleep(500);
        RECT rect;
        ZeroMemory(&rect, sizeof(rect));
        GetWindowRect(window, &rect);
        printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        return 0;
    }
    if ((command == L"click" || command == L"text") && argc > 3) {
        HWND window = WaitForWindow(title, timeoutMs, [id](HWND w) { return GetDlgItem(w, id) != NULL; });
        if (window == NULL)
            return 1;
        HWND control = GetDlgItem(window, id);
        if (command == L"click")
            PostMessageW(control, BM_CLICK, 0, 0);
        else
            PrintUtf8(WindowText(control));
        return 0;
    }
    if (command == L"settext" && argc > 4) {
        HWND window = WaitForWindow(title, timeoutMs, [id](HWND w) { return GetDlgItem(w, id) != NULL; });
        if (window == NULL)
            return 1;
        SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, (LPARAM)wideArgs[4]);
        return 0;
    }
    if (command == L"texts") {
        HWND window = WaitForWindow(title, timeoutMs, [](HWND) { return true; });
        if (window == NULL)
            return 1;
        EnumChildWindows(window, PrintChild, 0);
        return 0;
    }
    if (command == L"hastext" && argc > 3) {
        std::wstring text = wideArgs[3];
        return WaitForWindow(title, timeoutMs, [&text](HWND w) { return ShowsText(w, text); }) != NULL ? 0 : 1;
    }
    return 2;
}
