// Test stand-in for an MPR.DLL that lacks PwdChangePasswordA: it exports only a
// neighbour of it, which the saver must not take for it.
#include "window_stand_in.h"

extern "C" DWORD WINAPI PwdGetPasswordStatusA(LPCSTR, DWORD, LPDWORD)
{
    WriteStandInValue(L"changeCalls", ReadStandInValue(L"changeCalls", 0) + 1);
    return ERROR_NOT_SUPPORTED;
}
