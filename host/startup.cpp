#include "host/host.h"

#include <shellapi.h>
#include <strsafe.h>
#include <wchar.h>

#include "host/password.h"
#include "host/saver_window.h"
#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "settings/dialogs.h"

void LoadResourceTexts(HINSTANCE instance, HostState *state)
{
    LoadStringA(instance, IDS_PRODUCT_NAME, state->productName, sizeof(state->productName));
    LoadStringA(instance, IDS_WINDOW_CLASS, state->windowClassName, sizeof(state->windowClassName));
    LoadStringA(instance, IDS_VERSION, state->versionText, sizeof(state->versionText));
    LoadStringA(instance, IDS_COPYRIGHT, state->copyrightText, sizeof(state->copyrightText));
}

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
    // Only the second character counts: /p, -p and xp are the same switch.
    if (first[0] == L'\0')
        return RunModeSaver;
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

long ParseHandleNumber(const WCHAR *text)
{
    return wcstol(text, NULL, 10);
}

HWND WindowFromHandleText(const WCHAR *text)
{
    long number = ParseHandleNumber(text);
    HWND window = (HWND)(LONG_PTR)number;
    if (number == 0 || !IsWindow(window))
        return NULL;
    return window;
}

HWND ParentWindowFor(RunMode mode, const WCHAR *text)
{
    HWND window = WindowFromHandleText(text);
    // A preview on the desktop would be a screen-sized child that nothing can end.
    if (window == NULL && mode != RunModePreview)
        return GetDesktopWindow();
    return window;
}

ATOM RegisterSaverClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = SaverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = host.windowClassName;
    return RegisterClassExA(&windowClass);
}

int CreateSaverWindow(HINSTANCE instance, int showCommand)
{
    DWORD exStyle = 0;
    DWORD style = WS_CHILD | WS_VISIBLE;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = NULL;
    if (host.runMode == RunModeSaver) {
        exStyle = WS_EX_TOPMOST;
        style = WS_POPUP | WS_VISIBLE;
        // The whole virtual screen: every monitor gets a clock or black.
        DisplayLayout display;
        ReadSaverDisplays(&display);
        x = display.virtualScreen.left;
        y = display.virtualScreen.top;
        width = display.virtualScreen.right - x;
        height = display.virtualScreen.bottom - y;
    } else {
        RECT client;
        ZeroMemory(&client, sizeof(client));
        GetClientRect(host.parentWindow, &client);
        width = client.right;
        height = client.bottom;
        parent = host.parentWindow;
    }
    HWND window = CreateWindowExA(exStyle, host.windowClassName, host.productName, style,
                                  x, y, width, height, parent, NULL, instance, NULL);
    if (window == NULL)
        return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

static void ShowFatalMessage(const char *text)
{
    MessageBoxA(NULL, text, host.productName, MB_ICONHAND);
}

static int RunSaverWindow(HINSTANCE instance, int showCommand)
{
    if (RegisterSaverClass(instance) == 0)
        return 0;
    if (!CreateSaverWindow(instance, showCommand))
        return 0;
    UINT previousState = 0;
    if (host.runMode == RunModeSaver)
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1, &previousState, 0);
    MSG message;
    ZeroMemory(&message, sizeof(message));
    while (GetMessageA(&message, NULL, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (host.runMode == RunModeSaver)
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previousState, 0);
    return (int)message.wParam;
}

const char *StartTickabee(HINSTANCE instance, ULONG_PTR *gdiplusToken)
{
    host.instance = instance;
    LoadResourceTexts(instance, &host);
    if (!ReadInstallFolder(host.settings.installFolder))
        return "Registry information is damaged. Please reinstall screen saver";
    LoadSettings(&host.settings);

    if (StartGdiplus(gdiplusToken) != Ok)
        return "Error loading GDI+ library.";
    return NULL;
}

int RunTickabee(HINSTANCE instance, int showCommand)
{
    ULONG_PTR gdiplusToken = 0;
    const char *failure = StartTickabee(instance, &gdiplusToken);
    if (failure != NULL) {
        ShowFatalMessage(failure);
        return 1;
    }

    WCHAR first[ArgumentChars];
    WCHAR second[ArgumentChars];
    ReadArguments(GetCommandLineW(), first, second);
    host.runMode = ChooseRunMode(first);
    const WCHAR *handleText = HandleTextFor(host.runMode, first, second);
    if (handleText != NULL)
        host.parentWindow = ParentWindowFor(host.runMode, handleText);

    int exitCode = 0;
    switch (host.runMode) {
    case RunModePreview:
        // No window to preview in (the control panel may have closed meanwhile): nothing to do.
        if (host.parentWindow != NULL)
            exitCode = RunSaverWindow(instance, showCommand);
        break;
    case RunModeConfigure: {
        OptionsDialogInputs inputs = {instance, host.settings.installFolder};
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_OPTIONS), host.parentWindow, OptionsDialogProc,
                        (LPARAM)&inputs);
        break;
    }
    case RunModeChangePassword:
        exitCode = ChangeSaverPassword(host.parentWindow);
        break;
    default:
        exitCode = RunSaverWindow(instance, showCommand);
        break;
    }
    GdiplusShutdown(gdiplusToken);
    return exitCode;
}
