#include "support/test_support.h"

#include <sddl.h>
#include <strsafe.h>
#include <wchar.h>

#include <vector>

#include "render/gdiplus_flat.h"
#include "render/typeface.h"
#include "resources/resource.h"
#include "settings/setting_values.h"
#include "settings/settings.h"

namespace {

ClockTypeface testTypeface;

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(StartGdiplus(&token), Ok);
        // From the program's own resources, where it embeds the saver's; else none.
        LoadClockTypeface(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDR_TYPEFACE), &testTypeface);
    }
    void TearDown() override
    {
        ReleaseClockTypeface(&testTypeface);
        if (token != 0)
            GdiplusShutdown(token);
        token = 0;
    }

private:
    ULONG_PTR token = 0;
};

}  // namespace

::testing::Environment *UseGdiplusInTests()
{
    static ::testing::Environment *environment = NULL;
    if (environment == NULL)
        environment = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);
    return environment;
}

const ClockTypeface *TestTypeface()
{
    return &testTypeface;
}

std::wstring BuildPath(const wchar_t *relative)
{
    return std::wstring(TEST_BUILD_DIR) + L"\\" + relative;
}

std::wstring SourcePath(const wchar_t *relative)
{
    return std::wstring(TEST_SOURCE_DIR) + L"\\" + relative;
}

bool SetRegistryValue(HKEY root, const wchar_t *keyPath, const wchar_t *name, DWORD type, const void *data,
                      DWORD size)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(root, keyPath, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) != ERROR_SUCCESS)
        return false;
    bool written = RegSetValueExW(key, name, 0, type, (const BYTE *)data, size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

bool SetRegistryString(HKEY root, const wchar_t *keyPath, const wchar_t *name, const wchar_t *text)
{
    return SetRegistryValue(root, keyPath, name, REG_SZ, text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)));
}

void DeleteRegistryValue(HKEY root, const wchar_t *keyPath, const wchar_t *name)
{
    HKEY key = NULL;
    if (RegOpenKeyExW(root, keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
}

void SetInstallPathRaw(DWORD type, const void *data, DWORD size)
{
    SetRegistryValue(HKEY_LOCAL_MACHINE, settingsKeyPath, installPathValueName, type, data, size);
}

void SetInstallPath(const wchar_t *folder)
{
    SetRegistryString(HKEY_LOCAL_MACHINE, settingsKeyPath, installPathValueName, folder);
}

void DeleteInstallPath()
{
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, settingsKeyPath);
}

void DeleteUserSettings()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, settingsKeyPath);
    RegDeleteKeyW(HKEY_CURRENT_USER, settingsKeyPath);
}

bool SetPolicyValueRaw(HKEY root, const wchar_t *name, DWORD type, const void *data, DWORD size)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(root, policyKeyPath, 0, NULL, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return false;
    bool written = RegSetValueExW(key, name, 0, type, (const BYTE *)data, size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

bool SetPolicyString(HKEY root, const wchar_t *name, const wchar_t *text)
{
    return SetPolicyValueRaw(root, name, REG_SZ, text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)));
}

bool SetPolicyDword(HKEY root, const wchar_t *name, DWORD value)
{
    return SetPolicyValueRaw(root, name, REG_DWORD, &value, sizeof(value));
}

void DeletePolicies()
{
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        RegDeleteKeyExW(root, policyKeyPath, KEY_WOW64_64KEY, 0);
        RegDeleteKeyExW(root, policyKeyPath, KEY_WOW64_32KEY, 0);
    }
}

void SetUserValueRaw(const wchar_t *name, DWORD type, const void *data, DWORD size)
{
    SetRegistryValue(HKEY_CURRENT_USER, settingsKeyPath, name, type, data, size);
}

void SetUserString(const wchar_t *name, const wchar_t *text)
{
    SetRegistryString(HKEY_CURRENT_USER, settingsKeyPath, name, text);
}

std::wstring CommandLineOf(const std::wstring &program, const std::wstring &arguments)
{
    return L"\"" + program + L"\" " + arguments;
}

std::wstring SaverCommandLine(const std::wstring &arguments)
{
    return CommandLineOf(BuildPath(L"tickabee.scr"), arguments);
}

LONG SetUserSettingsWritable(bool writable)
{
    // Everyone: all access, or read (0x20019), delete (0x10000) and change the DACL (0x40000).
    const wchar_t *sddl = writable ? L"D:P(A;;KA;;;WD)" : L"D:P(A;;0x00070019;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = NULL;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, NULL))
        return (LONG)GetLastError();
    HKEY key = NULL;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, NULL, 0, WRITE_DAC, NULL, &key, NULL);
    if (result == ERROR_SUCCESS) {
        result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(key);
    }
    LocalFree(descriptor);
    return result;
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

DWORD WaitChildPumping(ChildProcess *child, DWORD timeoutMs)
{
    if (child->info.hProcess == NULL)
        return STILL_ACTIVE;
    DWORD start = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            break;
        DWORD result = MsgWaitForMultipleObjects(1, &child->info.hProcess, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0)
            return WaitChild(child, 0);
        MSG message;
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    KillChild(child);
    return STILL_ACTIVE;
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

std::string Narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out.push_back(c >= 0x20 && c < 0x7F ? (char)c : '?');
    return out;
}

std::wstring Widen(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

HWND WaitForChildWindow(HWND parent, const char *className, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND found = FindWindowExA(parent, NULL, className, NULL);
        if (found != NULL)
            return found;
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

bool FindEncoder(const wchar_t *mimeType, CLSID *encoder)
{
    UINT count = 0;
    UINT bytes = 0;
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0)
        return false;
    std::vector<BYTE> buffer(bytes);
    ImageCodecInfo *codecs = (ImageCodecInfo *)buffer.data();
    if (GdipGetImageEncoders(count, bytes, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType != NULL && wcscmp(codecs[i].MimeType, mimeType) == 0) {
            *encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

bool WriteJpegFile(const std::wstring &path, int width, int height, const std::function<COLORREF(int, int)> &pixel)
{
    CLSID jpegEncoder;
    ZeroMemory(&jpegEncoder, sizeof(jpegEncoder));
    const CLSID *jpeg = FindEncoder(L"image/jpeg", &jpegEncoder) ? &jpegEncoder : NULL;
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
