// Test stand-in for the platform's MPR.DLL with PwdChangePasswordA: records what it
// was called with and returns a failure status, which the saver must ignore.
#include "window_stand_in.h"

extern "C" DWORD WINAPI PwdChangePasswordA(LPCSTR provider, HWND window,
                                       DWORD reserved1, DWORD reserved2)
{
    WriteStandInValue(L"changeCalls", ReadStandInValue(L"changeCalls", 0) + 1);
    WriteStandInText("changeProvider", provider);
    WriteStandInValue(L"changeWindow", (DWORD)(UINT_PTR)window);
    WriteStandInValue(L"changeReserved1", reserved1);
    WriteStandInValue(L"changeReserved2", reserved2);
    return ERROR_ACCESS_DENIED;
}
