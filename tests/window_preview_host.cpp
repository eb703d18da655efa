// A stand-in for the Display control panel's preview: a window whose client area is
// WIDTH x HEIGHT pixels starts the saver with "/p HWND" and hosts its preview.
//   window_preview_host WIDTH HEIGHT SAVER [TIME_LIMIT_MS]
// Closing the window destroys it, which ends the preview. The exit code is the
// saver's; 99 when the saver outlives the host by the time limit (it is then killed),
// 98 when it could not be started, 97 for bad arguments. Without a time limit (0)
// the host stays until it is closed.
// SAVER "-" runs the saver's own window code in this process instead, as a child of
// the host window (Wine does not show a child window that another process draws).
#include "host/host.h"
#include "host/saver_window.h"
#include "host/startup.h"
#include "render/gdiplus_flat.h"

#include <shellapi.h>
#include <stdlib.h>
#include <strsafe.h>

static const char hostClassName[] = "TickabeePreviewHost";

static LRESULT CALLBACK PreviewHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static HWND CreateHostWindow(HINSTANCE instance, int width, int height)
{
    WNDCLASSEXA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = PreviewHostProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    windowClass.lpszClassName = hostClassName;
    RegisterClassExA(&windowClass);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_VISIBLE;
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    return CreateWindowExA(0, hostClassName, "Tickabee preview", style, 40, 40,
                           frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
}

static BOOL StartSaver(const WCHAR *saver, HWND host, PROCESS_INFORMATION *process)
{
    WCHAR commandLine[1024];
    if (FAILED(StringCchPrintfW(commandLine, ARRAYSIZE(commandLine), L"\"%s\" /p %ld", saver,
                                (long)(LONG_PTR)host)))
        return FALSE;
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    ZeroMemory(process, sizeof(*process));
    return CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, process);
}

// The preview as tickabee.scr /p shows it, drawn by this process after the saver's own
// start-up (this program carries the saver's resources: its texts and typeface); returns the
// exit code.
static int RunPreviewInProcess(HINSTANCE instance, HWND window)
{
    ULONG_PTR token = 0;
    if (StartTickabee(instance, &token) != 0)
        return 98;
    host.runMode = RunModePreview;
    host.parentWindow = window;
    if (RegisterSaverClass(instance) != 0)
        CreateSaverWindow(instance, SW_SHOW);
    MSG message;
    ZeroMemory(&message, sizeof(message));
    while (GetMessageA(&message, NULL, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    StopTickabee(token);
    return (int)message.wParam;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == NULL || count < 4)
        return 97;
    int width = _wtoi(arguments[1]);
    int height = _wtoi(arguments[2]);
    DWORD timeLimitMs = count > 4 ? (DWORD)_wtoi(arguments[4]) : 60000;

    HWND window = CreateHostWindow(instance, width, height);
    if (window != NULL && lstrcmpW(arguments[3], L"-") == 0) {
        LocalFree(arguments);
        if (timeLimitMs != 0)
            SetTimer(window, 1, timeLimitMs, NULL);
        return RunPreviewInProcess(instance, window);
    }
    PROCESS_INFORMATION saver;
    if (window == NULL || !StartSaver(arguments[3], window, &saver)) {
        LocalFree(arguments);
        return 98;
    }
    LocalFree(arguments);
    if (timeLimitMs != 0)
        SetTimer(window, 1, timeLimitMs, NULL);

    MSG message;
    ZeroMemory(&message, sizeof(message));
    while (GetMessageA(&message, NULL, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    DWORD exitCode = 99;
    if (WaitForSingleObject(saver.hProcess, timeLimitMs != 0 ? timeLimitMs : 10000) == WAIT_OBJECT_0)
        GetExitCodeProcess(saver.hProcess, &exitCode);
    else
        TerminateProcess(saver.hProcess, 99);
    CloseHandle(saver.hProcess);
    CloseHandle(saver.hThread);
    return (int)exitCode;
}
