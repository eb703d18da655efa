#include "support/test_support.h"

#include <strsafe.h>

#include <vector>

#include "render/gdiplus_flat.h"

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

bool WriteJpegFile(const std::wstring &path, int width, int height, const std::function<COLORREF(int, int)> &pixel)
{
    UINT count = 0;
    UINT bytes = 0;
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0)
        return false;
    std::vector<BYTE> store(bytes);
    ImageCodecInfo *encoders = (ImageCodecInfo *)store.data();
    if (GdipGetImageEncoders(count, bytes, encoders) != Ok)
        return false;
    const CLSID *jpeg = NULL;
    for (UINT i = 0; i < count; ++i)
        if (lstrcmpW(encoders[i].MimeType, L"image/jpeg") == 0)
            jpeg = &encoders[i].Clsid;
    GpBitmap *bitmap = NULL;
    if (jpeg == NULL || GdipCreateBitmapFromScan0(width, height, 0, PixelFormat24bppRGB, NULL, &bitmap) != Ok)
        return false;
    GpRect all = {0, 0, width, height};
    BitmapData data;
    ZeroMemory(&data, sizeof(data));
    bool written = false;
    if (GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, PixelFormat24bppRGB, &data) == Ok) {
        for (int y = 0; y < height; ++y) {
            BYTE *row = (BYTE *)data.Scan0 + (INT_PTR)y * data.Stride;
            for (int x = 0; x < width; ++x) {
                COLORREF color = pixel(x, y);
                row[x * 3 + 0] = GetBValue(color);
                row[x * 3 + 1] = GetGValue(color);
                row[x * 3 + 2] = GetRValue(color);
            }
        }
        GdipBitmapUnlockBits(bitmap, &data);
        written = GdipSaveImageToFile((GpImage *)bitmap, path.c_str(), jpeg, NULL) == Ok;
    }
    GdipDisposeImage((GpImage *)bitmap);
    return written;
}

bool RunningUnderWine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != NULL && GetProcAddress(ntdll, "wine_get_version") != NULL;
}
