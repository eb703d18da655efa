// Hooks into the Windows 9x screen-saver password services, loaded by name at run time
// so that the program also starts where they do not exist.
#include "host/password.h"

#include "host/process_state.h"
#include "host/startup.h"
#include "resources/resource.h"

typedef BOOL (WINAPI *VerifyScreenSavePwdProc)(HWND window);
typedef DWORD (WINAPI *PwdChangePasswordAProc)(LPCSTR provider, HWND window, DWORD reserved1, DWORD reserved2);

static BOOL IsWindows9xFamily(void)
{
    OSVERSIONINFOW version;
    ZeroMemory(&version, sizeof(version));
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    return version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

// Whether the user switched the platform's saver password on. A value longer than
// 4 bytes cannot be read and counts as off.
static BOOL IsSaverPasswordOn(void)
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD usePassword = 0;
    DWORD size = sizeof(usePassword);
    LONG status = RegQueryValueExW(key, L"ScreenSaveUsePassword", NULL, NULL, (BYTE *)&usePassword, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && usePassword != 0;
}

// Asks PASSWORD.CPL; a missing library or function lets the saver close.
static int AskPlatformPassword(void)
{
    HMODULE library = LoadLibraryW(L"PASSWORD.CPL");
    if (library == NULL)
        return 1;
    VerifyScreenSavePwdProc verify =
        (VerifyScreenSavePwdProc)(void *)GetProcAddress(library, "VerifyScreenSavePwd");
    int result = 1;
    if (verify != NULL)
        result = verify(host.parentWindow);
    FreeLibrary(library);
    return result;
}

int VerifySaverPassword(BOOL *checkActive)
{
    if (host.runMode != RunModeSaver)
        return 1;
    if (!IsWindows9xFamily())
        return 1;
    // Close requests that arrive while the platform's dialog is up are ignored.
    *checkActive = TRUE;
    int result = 1;
    if (IsSaverPasswordOn())
        result = AskPlatformPassword();
    *checkActive = FALSE;
    return result;
}

static int ShowChangePasswordFailure(UINT textId)
{
    ShowFatalMessage(textId);
    return 1;
}

int ChangeSaverPassword(HWND parentWindow)
{
    HMODULE library = LoadLibraryW(L"MPR.DLL");
    if (library == NULL)
        return ShowChangePasswordFailure(IDS_NO_PASSWORD_LIBRARY);
    PwdChangePasswordAProc change =
        (PwdChangePasswordAProc)(void *)GetProcAddress(library, "PwdChangePasswordA");
    if (change == NULL) {
        FreeLibrary(library);
        return ShowChangePasswordFailure(IDS_NO_PASSWORD_FUNCTION);
    }
    change("SCRSAVE", parentWindow, 0, 0);   // its status is not looked at
    FreeLibrary(library);
    return 0;
}
