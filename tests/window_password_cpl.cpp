// Test stand-in for the platform's PASSWORD.CPL: VerifyScreenSavePwd answers what the
// test wrote into the registry and counts its calls. With "nest" set it also sends
// close requests to the saver's window from inside the call, as input arriving while
// the platform's password dialog is up would.
#include "window_stand_in.h"

static BOOL CALLBACK FindSaverWindow(HWND window, LPARAM param)
{
    char className[64];
    className[0] = '\0';
    GetClassNameA(window, className, sizeof(className));
    if (lstrcmpA(className, "TICKABEE") != 0)
        return TRUE;
    *(HWND *)param = window;
    return FALSE;
}

static void SendNestedCloseRequests(void)
{
    HWND saver = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindSaverWindow, (LPARAM)&saver);
    if (saver == NULL)
        return;
    WriteStandInValue(L"nestedSent", 1);
    SendMessageA(saver, WM_KEYDOWN, 'A', 0);
    SendMessageA(saver, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(saver, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageA(saver, WM_CLOSE, 0, 0);
}

extern "C" BOOL WINAPI VerifyScreenSavePwd(HWND window)
{
    static int depth = 0;   // a re-entered call never nests again
    WriteStandInValue(L"verifyCalls", ReadStandInValue(L"verifyCalls", 0) + 1);
    WriteStandInValue(L"verifyWindow", (DWORD)(UINT_PTR)window);
    if (ReadStandInValue(L"nest", 0) != 0 && depth == 0) {
        ++depth;
        SendNestedCloseRequests();
        --depth;
    }
    return (BOOL)ReadStandInValue(L"answer", 1);
}
