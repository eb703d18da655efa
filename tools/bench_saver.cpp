// tickabee-bench-saver: the running saver measured from outside.
//
//   tickabee-bench-saver --key SAVER DELAY_MS
//       starts SAVER /s, waits DELAY_MS, posts a key press to the saver's window and prints the
//       milliseconds from the key to the end of the process (the key may come while the saver
//       still draws its first faces);
//   tickabee-bench-saver --display-off SAVER SECONDS
//       starts SAVER /s, lets it settle, and prints the CPU time it takes for SECONDS with the
//       display on, then for SECONDS after it was told, as the system tells it, that the display
//       went off; then ends it with a key. Each phase starts and ends with a line ("phase on",
//       "phase off", "phase end") for a caller that reads the CPU time its own way (under Wine,
//       another process's times read 0).
//   tickabee-bench-saver --run SAVER SECONDS
//       starts SAVER /s and lets it run for SECONDS from the moment its window is there, between
//       a line "phase run" and a line "phase end" (for the caller to read the CPU time the saver
//       took from its start), then ends it with a key.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

#include "tools/bench_timing.h"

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
    WCHAR className[32];
    className[0] = L'\0';
    GetClassNameW(window, className, ARRAYSIZE(className));
    if (processId == search->processId && lstrcmpW(className, L"TICKABEE") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL StartSaver(const WCHAR *saver, PROCESS_INFORMATION *process)
{
    WCHAR commandLine[1024];
    swprintf(commandLine, sizeof(commandLine) / sizeof(commandLine[0]), L"\"%ls\" /s", saver);
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    ZeroMemory(process, sizeof(*process));
    return CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, process);
}

// The saver's window, looked for until it is there (at most 60 s after `started`); NULL, told
// on stderr, when it did not come.
HWND WaitForSaverWindow(const PROCESS_INFORMATION *saver, double started)
{
    WindowSearch search = {saver->dwProcessId, NULL};
    while (search.found == NULL && Now() - started < 60000.0) {
        EnumWindows(FindSaverWindow, (LPARAM)&search);
        if (search.found == NULL)
            Sleep(10);
    }
    if (search.found == NULL)
        fprintf(stderr, "tickabee-bench-saver: no saver window within 60 s\n");
    return search.found;
}

void PressKey(HWND window)
{
    PostMessageW(window, WM_KEYDOWN, 'K', 0x00250001);
}

// User and kernel time of a process, in milliseconds.
double ProcessCpuMs(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0.0;
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) / 10000.0;
}

int MeasureKey(const PROCESS_INFORMATION *saver, DWORD delayMs)
{
    double started = Now();
    Sleep(delayMs);
    HWND window = WaitForSaverWindow(saver, started);
    if (window == NULL)
        return 1;
    double pressed = Now();
    PressKey(window);
    DWORD waited = WaitForSingleObject(saver->hProcess, 120000);
    double ended = Now();
    if (waited != WAIT_OBJECT_0) {
        printf("key at %.0f ms: the saver did not end within 120 s\n", pressed - started);
        return 1;
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(saver->hProcess, &exitCode);
    printf("key at %.0f ms, exit after %.0f ms (exit code %lu)\n", pressed - started, ended - pressed,
           (unsigned long)exitCode);
    return 0;
}

// Tells the saver's window that the console display is off, as the system's power
// notification does: the setting it points to is written into the saver's own memory.
BOOL SendDisplayOff(const PROCESS_INFORMATION *saver, HWND window)
{
    BYTE message[sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD)];
    ZeroMemory(message, sizeof(message));
    POWERBROADCAST_SETTING *setting = (POWERBROADCAST_SETTING *)message;
    setting->PowerSetting = GUID_CONSOLE_DISPLAY_STATE;
    setting->DataLength = sizeof(DWORD);
    void *remote = VirtualAllocEx(saver->hProcess, NULL, sizeof(message), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == NULL)
        return FALSE;
    SIZE_T written = 0;
    BOOL sent = WriteProcessMemory(saver->hProcess, remote, message, sizeof(message), &written)
        && written == sizeof(message)
        && SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, (LPARAM)remote, SMTO_NORMAL, 5000,
                               NULL) != 0;
    return sent;
}

int MeasureDisplayOff(const PROCESS_INFORMATION *saver, DWORD seconds)
{
    double started = Now();
    HWND window = WaitForSaverWindow(saver, started);
    if (window == NULL)
        return 1;
    // The first faces drawn and the start's work done.
    Sleep(5000);
    printf("phase on\n");
    fflush(stdout);
    double before = ProcessCpuMs(saver->hProcess);
    Sleep(seconds * 1000);
    double on = ProcessCpuMs(saver->hProcess) - before;
    if (!SendDisplayOff(saver, window)) {
        fprintf(stderr, "tickabee-bench-saver: the display-off message did not reach the saver\n");
        PressKey(window);
        return 1;
    }
    Sleep(1000);
    printf("phase off\n");
    fflush(stdout);
    before = ProcessCpuMs(saver->hProcess);
    Sleep(seconds * 1000);
    double off = ProcessCpuMs(saver->hProcess) - before;
    printf("phase end\n");
    fflush(stdout);
    printf("saver CPU, display on: %.1f ms a second; display reported off: %.1f ms a second\n", on / seconds,
           off / seconds);
    PressKey(window);
    WaitForSingleObject(saver->hProcess, 30000);
    return 0;
}

int MeasureRun(const PROCESS_INFORMATION *saver, DWORD seconds)
{
    double started = Now();
    HWND window = WaitForSaverWindow(saver, started);
    if (window == NULL)
        return 1;
    printf("phase run\n");
    fflush(stdout);
    Sleep(seconds * 1000);
    printf("phase end\n");
    fflush(stdout);
    PressKey(window);
    WaitForSingleObject(saver->hProcess, 30000);
    return 0;
}

}  // namespace

int main()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    BOOL key = count == 4 && wcscmp(arguments[1], L"--key") == 0;
    BOOL displayOff = count == 4 && wcscmp(arguments[1], L"--display-off") == 0;
    BOOL run = count == 4 && wcscmp(arguments[1], L"--run") == 0;
    if (arguments == NULL || (!key && !displayOff && !run)) {
        fprintf(stderr, "usage: tickabee-bench-saver --key SAVER DELAY_MS\n"
                        "       tickabee-bench-saver --display-off SAVER SECONDS\n"
                        "       tickabee-bench-saver --run SAVER SECONDS\n");
        return 2;
    }
    DWORD number = (DWORD)_wtoi(arguments[3]);
    PROCESS_INFORMATION saver;
    if (!StartSaver(arguments[2], &saver)) {
        fprintf(stderr, "tickabee-bench-saver: the saver did not start\n");
        LocalFree(arguments);
        return 1;
    }
    LocalFree(arguments);
    int result = key ? MeasureKey(&saver, number)
                     : run ? MeasureRun(&saver, number > 0 ? number : 1)
                           : MeasureDisplayOff(&saver, number > 0 ? number : 1);
    if (WaitForSingleObject(saver.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(saver.hProcess, 99);
    CloseHandle(saver.hThread);
    CloseHandle(saver.hProcess);
    return result;
}
