#include "dialogs_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <strsafe.h>

#include "settings/settings.h"
#include "support/test_support.h"

static void RemoveTree(const std::wstring &path)
{
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

static void MakeFolders(const std::wstring &path)
{
    // Each level in turn, so that a fresh build tree works too.
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), NULL);
    CreateDirectoryW(path.c_str(), NULL);
}

void MakePictureFolder(PictureFolder *folder, const std::wstring &root)
{
    RemoveTree(root);
    folder->root = root;
    folder->made.clear();
    MakeFolders(root);
}

void AddSubFolder(PictureFolder *folder, const std::wstring &relative)
{
    std::wstring path = folder->root + L"\\" + relative;
    CreateDirectoryW(path.c_str(), NULL);
    folder->made.push_back(path);
}

static void WriteFileBytes(PictureFolder *folder, const std::wstring &path, const std::vector<BYTE> &bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
    CloseHandle(file);
    folder->made.push_back(path);
}

void AddBitmapFile(PictureFolder *folder, const std::wstring &relative, int width, int height,
                   const std::function<COLORREF(int, int)> &pixel)
{
    int rowBytes = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER info;
    ZeroMemory(&fileHeader, sizeof(fileHeader));
    ZeroMemory(&info, sizeof(info));
    fileHeader.bfType = 0x4D42;   // "BM"
    fileHeader.bfOffBits = sizeof(fileHeader) + sizeof(info);
    fileHeader.bfSize = fileHeader.bfOffBits + rowBytes * height;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;   // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::vector<BYTE> bytes(fileHeader.bfSize, 0);
    CopyMemory(&bytes[0], &fileHeader, sizeof(fileHeader));
    CopyMemory(&bytes[sizeof(fileHeader)], &info, sizeof(info));
    for (int y = 0; y < height; y++) {
        BYTE *row = &bytes[fileHeader.bfOffBits + (height - 1 - y) * rowBytes];
        for (int x = 0; x < width; x++) {
            COLORREF color = pixel(x, y);
            row[x * 3 + 0] = GetBValue(color);
            row[x * 3 + 1] = GetGValue(color);
            row[x * 3 + 2] = GetRValue(color);
        }
    }
    WriteFileBytes(folder, folder->root + L"\\" + relative, bytes);
}

void AddTextFile(PictureFolder *folder, const std::wstring &relative, const char *text)
{
    std::vector<BYTE> bytes(text, text + lstrlenA(text));
    WriteFileBytes(folder, folder->root + L"\\" + relative, bytes);
}

void RemovePictureFolder(PictureFolder *folder)
{
    if (!folder->root.empty())
        RemoveTree(folder->root);
    folder->made.clear();
}

struct NestedDialogRun {
    const std::vector<NestedDialogStep> *steps;
    size_t next;   // the step whose window is looked for
    HWND keep;
    DWORD deadline;
};

static NestedDialogRun *nestedRun = NULL;

struct ThreadWindowSearch {
    const char *title;
    HWND keep;
    HWND found;
};

static BOOL CALLBACK FindTitledWindow(HWND window, LPARAM param)
{
    ThreadWindowSearch *search = (ThreadWindowSearch *)param;
    if (!IsWindowVisible(window) || window == search->keep)
        return TRUE;
    if (search->title != NULL && WindowTextA(window) != search->title)
        return TRUE;
    search->found = window;
    return FALSE;
}

static void CALLBACK NestedDialogTimer(HWND, UINT, UINT_PTR, DWORD)
{
    NestedDialogRun *run = nestedRun;
    if (run == NULL)
        return;
    if (run->next < run->steps->size()) {
        const NestedDialogStep &step = (*run->steps)[run->next];
        ThreadWindowSearch search = {step.title, run->keep, NULL};
        EnumThreadWindows(GetCurrentThreadId(), FindTitledWindow, (LPARAM)&search);
        if (search.found != NULL) {
            // Counted before it acts: an act may open the next window, whose loop runs this timer too.
            ++run->next;
            step.act(search.found);
            return;
        }
    }
    if (GetTickCount() > run->deadline) {
        // Time is up: end whatever dialog still runs here, so that the test goes on.
        for (;;) {
            ThreadWindowSearch search = {NULL, run->keep, NULL};
            EnumThreadWindows(GetCurrentThreadId(), FindTitledWindow, (LPARAM)&search);
            if (search.found == NULL)
                break;
            EndDialog(search.found, IDCANCEL);
            ShowWindow(search.found, SW_HIDE);
        }
    }
}

size_t RunNestedDialogs(const std::function<void()> &open, const std::vector<NestedDialogStep> &steps, HWND keep,
                        DWORD timeoutMs)
{
    NestedDialogRun run = {&steps, 0, keep, GetTickCount() + timeoutMs};
    NestedDialogRun *outer = nestedRun;
    nestedRun = &run;
    UINT_PTR timer = SetTimer(NULL, 0, 50, NestedDialogTimer);
    open();
    KillTimer(NULL, timer);
    nestedRun = outer;
    return run.next;
}

bool RunNestedDialog(const std::function<void()> &open, const char *title,
                     const std::function<void(HWND)> &act, HWND keep, DWORD timeoutMs)
{
    return RunNestedDialogs(open, {{title, act}}, keep, timeoutMs) == 1;
}

void InstallUrlProbe(UrlProbe *probe, const char *address, const std::wstring &outFile)
{
    std::string text = address;
    probe->commandKey = Widen(text.substr(0, text.find(':'))) + L"\\shell\\open\\command";
    probe->outFile = outFile;
    probe->hadHandler = false;
    probe->oldHandlerType = REG_SZ;
    probe->oldHandler.clear();
    SetEnvironmentVariableW(L"DIALOGS_URL_PROBE_OUT", outFile.c_str());
    WCHAR old[1024];
    DWORD size = sizeof(old) - sizeof(WCHAR);
    DWORD type = REG_NONE;
    ZeroMemory(old, sizeof(old));
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, probe->commandKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        probe->hadHandler = RegQueryValueExW(key, NULL, NULL, &type, (BYTE *)old, &size) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    probe->oldHandlerType = type;
    probe->oldHandler = old;
    std::wstring command = CommandLineOf(BuildPath(L"tests\\dialogs_url_probe.exe"), L"\"%1\"");
    SetRegistryString(HKEY_CLASSES_ROOT, probe->commandKey.c_str(), NULL, command.c_str());
}

void RemoveUrlProbe(UrlProbe *probe)
{
    if (probe->commandKey.empty())
        return;
    if (probe->hadHandler)
        SetRegistryValue(HKEY_CLASSES_ROOT, probe->commandKey.c_str(), NULL, probe->oldHandlerType,
                         probe->oldHandler.c_str(), (DWORD)((probe->oldHandler.size() + 1) * sizeof(wchar_t)));
    else
        DeleteRegistryValue(HKEY_CLASSES_ROOT, probe->commandKey.c_str(), NULL);
    SetEnvironmentVariableW(L"DIALOGS_URL_PROBE_OUT", NULL);
    probe->commandKey.clear();
}

std::wstring WaitForUrlProbe(const UrlProbe *probe, HWND dialog, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HANDLE file = CreateFileW(probe->outFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_EXISTING, 0, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            WCHAR text[1024];
            DWORD read = 0;
            ReadFile(file, text, sizeof(text) - sizeof(WCHAR), &read, NULL);
            CloseHandle(file);
            text[read / sizeof(WCHAR)] = L'\0';
            std::wstring content = text;
            if (content.find(L'\n') != std::wstring::npos)
                return content;
        }
        PumpDialogMessages(dialog, 100);
    }
    return L"";
}

void PostEscape(HWND dialog)
{
    HWND focus = GetFocus();
    if (focus == NULL || (focus != dialog && !IsChild(dialog, focus)))
        focus = dialog;
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return color;
}

bool QueryUserValue(const wchar_t *name, DWORD *type, std::vector<BYTE> *data)
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool found = RegQueryValueExW(key, name, NULL, type, NULL, &size) == ERROR_SUCCESS;
    if (found) {
        data->assign(size, 0);
        found = RegQueryValueExW(key, name, NULL, type, data->data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return found;
}

bool UserSettingsKeyExists()
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::wstring UserString(const wchar_t *name)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    if (!QueryUserValue(name, &type, &data) || type != REG_SZ || data.size() < sizeof(wchar_t))
        return L"<missing>";
    std::wstring text((const wchar_t *)data.data(), data.size() / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

void ExpectStringValuesStoredWhole()
{
    for (const wchar_t *name : {L"text", L"fileBack", L"fileDial"}) {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        ASSERT_TRUE(QueryUserValue(name, &type, &data)) << "value " << std::string(name, name + wcslen(name));
        EXPECT_EQ(type, (DWORD)REG_SZ);
        ASSERT_EQ(data.size(), 520u);
        // Zeros after the terminator: nothing of an earlier, longer string is left behind.
        const WCHAR *characters = (const WCHAR *)data.data();
        size_t length = wcsnlen(characters, SettingsTextChars);
        for (size_t i = length; i < SettingsTextChars; ++i)
            ASSERT_EQ(characters[i], L'\0') << "character " << i;
    }
}

RECT RectInDialog(HWND dialog, HWND control)
{
    RECT rect;
    ZeroMemory(&rect, sizeof(rect));
    GetWindowRect(control, &rect);
    MapWindowPoints(NULL, dialog, (POINT *)&rect, 2);
    return rect;
}

void ExpectDialogFitsScreens(HWND dialog, UINT dpi)
{
    RECT window;
    GetWindowRect(dialog, &window);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    int taskbar = MulDiv(40, (int)dpi, 96);
    if (dpi <= 144) {
        EXPECT_LE(width, 1920) << "wider than a 1920 x 1080 screen at " << dpi << " DPI";
        EXPECT_LE(height, 1080 - taskbar) << "higher than a 1920 x 1080 screen's work area at " << dpi << " DPI";
    }
    if (dpi <= 96) {
        EXPECT_LE(width, 1366) << "wider than a 1366 x 768 screen";
        EXPECT_LE(height, 768 - taskbar) << "higher than a 1366 x 768 screen's work area";
    }
    RECT workArea;
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0) && width <= workArea.right - workArea.left
        && height <= workArea.bottom - workArea.top) {
        RECT inside;
        EXPECT_TRUE(IntersectRect(&inside, &window, &workArea) && EqualRect(&inside, &window))
            << "outside the work area (" << window.left << "," << window.top << ")-(" << window.right << ","
            << window.bottom << ")";
    }
}

namespace {
const char childDpiVariable[] = "TICKABEE_TEST_DPI";
}

UINT ChildDpi()
{
    char value[16];
    DWORD length = GetEnvironmentVariableA(childDpiVariable, value, sizeof(value));
    return length > 0 && length < sizeof(value) ? (UINT)atoi(value) : 0;
}

DWORD RunThisProgramAtDpi(DWORD dpi, const wchar_t *filter, DWORD limitMs, std::string *output)
{
    const wchar_t desktopKey[] = L"Control Panel\\Desktop";
    output->clear();
    WCHAR program[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, program, ARRAYSIZE(program));
    if (length == 0 || length >= ARRAYSIZE(program)) {
        *output = "this program's path is not known";
        return (DWORD)-1;
    }
    if (!SetRegistryValue(HKEY_CURRENT_USER, desktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi))) {
        *output = "LogPixels could not be set";
        return (DWORD)-1;
    }
    char value[16];
    StringCchPrintfA(value, ARRAYSIZE(value), "%lu", (unsigned long)dpi);
    SetEnvironmentVariableA(childDpiVariable, value);
    const WCHAR *name = wcsrchr(program, L'\\') != NULL ? wcsrchr(program, L'\\') + 1 : program;
    std::wstring errors = BuildPath(L"tests\\") + name + L"-dpi-" + std::to_wstring(dpi) + L".txt";
    ChildProcess child = {};
    bool started = StartChildWithErrors(CommandLineOf(program, std::wstring(L"--gtest_color=no --gtest_filter=") + filter),
                                        errors, &child);
    SetEnvironmentVariableA(childDpiVariable, NULL);
    DWORD exitCode = started ? WaitChild(&child, limitMs) : (DWORD)-1;
    KillChild(&child);
    DeleteRegistryValue(HKEY_CURRENT_USER, desktopKey, L"LogPixels");
    *output = started ? ReadTextFile(errors) : std::string("the child did not start");
    DeleteFileW(errors.c_str());
    return exitCode;
}
