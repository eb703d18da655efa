#include "support/test_support.h"

#include <strsafe.h>

#include "settings/settings.h"

std::wstring BuildPath(const wchar_t *relative)
{
    return std::wstring(TEST_BUILD_DIR) + L"\\" + relative;
}

std::wstring SourcePath(const wchar_t *relative)
{
    return std::wstring(TEST_SOURCE_DIR) + L"\\" + relative;
}

void SetInstallPathRaw(DWORD type, const void *data, DWORD size)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, settingsKeyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, installPathValueName, 0, type, (const BYTE *)data, size);
    RegCloseKey(key);
}

void SetInstallPath(const wchar_t *folder)
{
    SetInstallPathRaw(REG_SZ, folder, (DWORD)((wcslen(folder) + 1) * sizeof(wchar_t)));
}

void DeleteInstallPath()
{
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, settingsKeyPath);
}

void DeleteUserSettings()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, settingsKeyPath);
}

void SetUserValueRaw(const wchar_t *name, DWORD type, const void *data, DWORD size)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, (const BYTE *)data, size);
    RegCloseKey(key);
}

bool StartChild(const std::wstring &commandLine, ChildProcess *child)
{
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    ZeroMemory(&child->info, sizeof(child->info));
    std::wstring mutableLine = commandLine;
    return CreateProcessW(NULL, &mutableLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &child->info) != 0;
}

bool StartChildWithErrors(const std::wstring &commandLine, const std::wstring &errorPath, ChildProcess *child)
{
    SECURITY_ATTRIBUTES inheritable;
    ZeroMemory(&inheritable, sizeof(inheritable));
    inheritable.nLength = sizeof(inheritable);
    inheritable.bInheritHandle = TRUE;
    HANDLE errors = CreateFileW(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    if (errors == INVALID_HANDLE_VALUE)
        return false;
    STARTUPINFOW startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = errors;
    startup.hStdError = errors;
    ZeroMemory(&child->info, sizeof(child->info));
    std::wstring mutableLine = commandLine;
    BOOL started = CreateProcessW(NULL, &mutableLine[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup, &child->info);
    CloseHandle(errors);
    return started != 0;
}

std::string ReadTextFile(const std::wstring &path)
{
    std::string text;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &read, NULL) && read > 0)
        text.append(chunk, read);
    CloseHandle(file);
    return text;
}

DWORD WaitChild(ChildProcess *child, DWORD timeoutMs)
{
    DWORD exitCode = STILL_ACTIVE;
    if (child->info.hProcess == NULL)
        return exitCode;
    if (WaitForSingleObject(child->info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        KillChild(child);
        return STILL_ACTIVE;
    }
    GetExitCodeProcess(child->info.hProcess, &exitCode);
    CloseHandle(child->info.hProcess);
    CloseHandle(child->info.hThread);
    ZeroMemory(&child->info, sizeof(child->info));
    return exitCode;
}

void KillChild(ChildProcess *child)
{
    if (child->info.hProcess == NULL)
        return;
    TerminateProcess(child->info.hProcess, 99);
    WaitForSingleObject(child->info.hProcess, 5000);
    CloseHandle(child->info.hProcess);
    CloseHandle(child->info.hThread);
    ZeroMemory(&child->info, sizeof(child->info));
}

struct WindowSearch {
    DWORD processId;
    const char *className;
    const char *title;
    HWND found;
};

static BOOL CALLBACK MatchWindow(HWND window, LPARAM param)
{
    WindowSearch *search = (WindowSearch *)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    char buffer[256];
    if (search->className != NULL) {
        GetClassNameA(window, buffer, sizeof(buffer));
        if (lstrcmpA(buffer, search->className) != 0)
            return TRUE;
    }
    if (search->title != NULL) {
        GetWindowTextA(window, buffer, sizeof(buffer));
        if (lstrcmpA(buffer, search->title) != 0)
            return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND WaitForProcessWindow(DWORD processId, const char *className, const char *title, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search = {processId, className, title, NULL};
        EnumWindows(MatchWindow, (LPARAM)&search);
        if (search.found != NULL)
            return search.found;
        if (GetTickCount() - start > timeoutMs)
            return NULL;
        PumpMessages(50);
    }
}

std::string WindowTextA(HWND window)
{
    char buffer[1024];
    buffer[0] = '\0';
    GetWindowTextA(window, buffer, sizeof(buffer));
    return buffer;
}

std::string MessageBoxText(HWND box)
{
    // A message box keeps its text in the static control with id 0xFFFF.
    return WindowTextA(GetDlgItem(box, 0xFFFF));
}

void PumpMessages(DWORD ms)
{
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    } while (GetTickCount() - start < ms);
}
