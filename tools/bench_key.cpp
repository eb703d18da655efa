// tickabee-bench-key: how long the saver takes to end after a key, pressed while it may
// still be drawing its first faces.
//
//   tickabee-bench-key SAVER DELAY_MS
//
// Starts SAVER /s, waits DELAY_MS, posts a key press to the saver's window and prints the
// milliseconds from the key to the end of the process.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

namespace {

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindSaverWindow(HWND window, LPARAM data)
{
    WindowSearch *search = (WindowSearch *)data;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[32];
    className[0] = '\0';
    GetClassNameA(window, className, sizeof(className));
    if (processId == search->processId && lstrcmpA(className, "TICKABEE") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

double Milliseconds()
{
    static LARGE_INTEGER frequency;
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

}  // namespace

int main()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == NULL || count != 3) {
        fprintf(stderr, "usage: tickabee-bench-key SAVER DELAY_MS\n");
        return 2;
    }
    WCHAR commandLine[1024];
    swprintf(commandLine, sizeof(commandLine) / sizeof(commandLine[0]), L"\"%ls\" /s", arguments[1]);
    DWORD delayMs = (DWORD)_wtoi(arguments[2]);
    LocalFree(arguments);

    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION saver;
    ZeroMemory(&saver, sizeof(saver));
    if (!CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &saver)) {
        fprintf(stderr, "tickabee-bench-key: the saver did not start\n");
        return 1;
    }
    double started = Milliseconds();
    Sleep(delayMs);
    WindowSearch search = {saver.dwProcessId, NULL};
    while (search.found == NULL && Milliseconds() - started < 60000.0) {
        EnumWindows(FindSaverWindow, (LPARAM)&search);
        if (search.found == NULL)
            Sleep(10);
    }
    int result = 0;
    if (search.found == NULL) {
        fprintf(stderr, "tickabee-bench-key: no saver window within 60 s\n");
        TerminateProcess(saver.hProcess, 99);
        result = 1;
    } else {
        double pressed = Milliseconds();
        PostMessageA(search.found, WM_KEYDOWN, 'K', 0x00250001);
        DWORD waited = WaitForSingleObject(saver.hProcess, 120000);
        double ended = Milliseconds();
        DWORD exitCode = 0;
        GetExitCodeProcess(saver.hProcess, &exitCode);
        if (waited != WAIT_OBJECT_0) {
            TerminateProcess(saver.hProcess, 99);
            printf("key at %.0f ms: the saver did not end within 120 s\n", pressed - started);
            result = 1;
        } else {
            printf("key at %.0f ms, exit after %.0f ms (exit code %lu)\n", pressed - started, ended - pressed,
                   (unsigned long)exitCode);
        }
    }
    CloseHandle(saver.hThread);
    CloseHandle(saver.hProcess);
    return result;
}
