#include "dialogs/window_dpi.h"

typedef UINT(WINAPI *GetDpiForWindowFunction)(HWND);

UINT WindowDpi(HWND window)
{
    static GetDpiForWindowFunction getDpiForWindow;
    static BOOL lookedUp;
    if (!lookedUp) {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (user32 != NULL)
            getDpiForWindow = (GetDpiForWindowFunction)(void *)GetProcAddress(user32, "GetDpiForWindow");
        lookedUp = TRUE;
    }
    UINT dpi = getDpiForWindow != NULL && window != NULL ? getDpiForWindow(window) : 0;
    if (dpi != 0)
        return dpi;
    HDC screen = GetDC(NULL);
    int systemDpi = screen != NULL ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != NULL)
        ReleaseDC(NULL, screen);
    return systemDpi > 0 ? (UINT)systemDpi : 96;
}
