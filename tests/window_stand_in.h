// What the test stand-ins for the platform's password libraries share with the tests:
// they read their orders from, and report their calls to, one registry key of the
// current user.
#pragma once
#include <windows.h>

#define STAND_IN_KEY L"Software\\Tickabee Tests\\Stand-ins"

// PASSWORD.CPL: "answer" (DWORD, what VerifyScreenSavePwd returns, 1 when missing),
// "nest" (DWORD, non-zero: send close requests to the saver window from inside the
// call), reported: "verifyCalls", "verifyWindow", "nestedSent".
// MPR.DLL: reported "changeCalls", "changeProvider" (REG_SZ), "changeWindow",
// "changeReserved1", "changeReserved2".

inline DWORD ReadStandInValue(const wchar_t *name, DWORD fallback)
{
    DWORD value = fallback;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, STAND_IN_KEY, name, RRF_RT_REG_DWORD, NULL, &value, &size)
        != ERROR_SUCCESS)
        return fallback;
    return value;
}

inline void WriteStandInValue(const wchar_t *name, DWORD value)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, STAND_IN_KEY, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof(value));
    RegCloseKey(key);
}

inline void WriteStandInText(const char *name, const char *text)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, STAND_IN_KEY, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return;
    if (text == NULL)
        text = "(null)";
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, (DWORD)(lstrlenA(text) + 1));
    RegCloseKey(key);
}

inline void ClearStandIn(void)
{
    RegDeleteKeyW(HKEY_CURRENT_USER, STAND_IN_KEY);
}
