// The command line: its two arguments, the run mode they choose and the window handle text.
#include "host/host.h"

#include <shellapi.h>
#include <strsafe.h>
#include <wchar.h>

void ReadArguments(const WCHAR *commandLine, WCHAR *first, WCHAR *second)
{
    ZeroMemory(first, ArgumentChars * sizeof(WCHAR));
    ZeroMemory(second, ArgumentChars * sizeof(WCHAR));
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(commandLine, &count);
    if (arguments == NULL)
        return;
    // StringCchCopyN cuts a longer argument and still terminates the buffer.
    if (count > 1)
        StringCchCopyNW(first, ArgumentChars, arguments[1], ArgumentChars - 1);
    if (count > 2)
        StringCchCopyNW(second, ArgumentChars, arguments[2], ArgumentChars - 1);
    LocalFree(arguments);
}

RunMode ChooseRunMode(const WCHAR *first)
{
    // No argument at all is Configure, as Explorer's Configure verb starts a saver ("%1"
    // alone) and as the platform's own saver library reads it. Otherwise only the second
    // character counts: /p, -p and xp are the same switch.
    if (first[0] == L'\0')
        return RunModeConfigure;
    switch (first[1]) {
    case L'a': case L'A': return RunModeChangePassword;
    case L'c': case L'C': return RunModeConfigure;
    case L'p': case L'P': return RunModePreview;
    default:              return RunModeSaver;
    }
}

const WCHAR *HandleTextFor(RunMode mode, const WCHAR *first, const WCHAR *second)
{
    switch (mode) {
    case RunModeChangePassword:
    case RunModePreview:
        return second;
    case RunModeConfigure: {
        // What follows "/c:" in the form /c:NNN; empty for a shorter argument.
        size_t length = 0;
        StringCchLengthW(first, ArgumentChars, &length);
        return length > 3 ? first + 3 : L"";
    }
    default:
        return NULL;
    }
}

DWORD ParseHandleNumber(const WCHAR *text)
{
    while (iswspace(*text))
        ++text;
    BOOL negative = *text == L'-';
    if (*text == L'+' || *text == L'-')
        ++text;
    ULONGLONG number = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        number = number * 10 + (ULONGLONG)(*text - L'0');
        // Past 32 bits it names no window at all.
        if (number > 0xFFFFFFFFull)
            return 0;
    }
    // A host that prints the handle as a signed number: its 32 bits all the same.
    return negative ? (DWORD)(0 - (DWORD)number) : (DWORD)number;
}

HWND HandleFromNumber(DWORD number)
{
    // Window handles carry 32 bits; a 64-bit program sign-extends them.
    return (HWND)(LONG_PTR)(LONG)number;
}

HWND WindowFromHandleText(const WCHAR *text)
{
    DWORD number = ParseHandleNumber(text);
    HWND window = HandleFromNumber(number);
    if (number == 0 || !IsWindow(window))
        return NULL;
    return window;
}

BOOL PreviewParentUsable(HWND window)
{
    if (window == GetDesktopWindow() || window == GetShellWindow())
        return FALSE;
    // A parent as large as its monitor would give a full-screen clock that no input ends.
    RECT client;
    ZeroMemory(&client, sizeof(client));
    if (!GetClientRect(window, &client))
        return FALSE;
    MONITORINFO monitor;
    ZeroMemory(&monitor, sizeof(monitor));
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return TRUE;
    return client.right < monitor.rcMonitor.right - monitor.rcMonitor.left
        || client.bottom < monitor.rcMonitor.bottom - monitor.rcMonitor.top;
}

HWND ParentWindowFor(RunMode mode, const WCHAR *text)
{
    HWND window = WindowFromHandleText(text);
    // A preview on the desktop would be a screen-sized child that nothing can end.
    if (mode == RunModePreview)
        return window != NULL && PreviewParentUsable(window) ? window : NULL;
    if (window == NULL)
        return GetDesktopWindow();
    return window;
}

void ParseSaverCommandLine(const WCHAR *commandLine, SaverCommand *command)
{
    ZeroMemory(command, sizeof(*command));
    WCHAR first[ArgumentChars];
    WCHAR second[ArgumentChars];
    ReadArguments(commandLine, first, second);
    command->mode = ChooseRunMode(first);
    const WCHAR *text = HandleTextFor(command->mode, first, second);
    command->hasHandleText = text != NULL;
    if (text != NULL)
        StringCchCopyW(command->handleText, ARRAYSIZE(command->handleText), text);
}
