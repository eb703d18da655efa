// installed_saver_probe SAVER WALLPAPER: starts SAVER /s as the system would, waits for its
// full-screen window and checks that the wallpaper's tiles show in the screen's top-left
// corner, pixel for pixel, where the dial and the overlay band never reach.
// Run by tests/installer_tests.sh. Exit code 0 when the saver ran with the picture, 1 otherwise.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "render/picture_shift.h"
#include "support/test_support.h"

namespace {

const DWORD windowTimeoutMs = 20000;
const DWORD paintWaitMs = 2000;

struct ProbePoint {
    int x;
    int y;
};

// Below the 40-pixel band of the home-page overlay, left of and above the dial.
const ProbePoint probePoints[] = {
    {3, 50}, {40, 60}, {10, 100}, {100, 45}, {64, 120}, {120, 90},
};

bool ColorsClose(COLORREF a, COLORREF b)
{
    return abs((int)GetRValue(a) - (int)GetRValue(b)) <= 8 &&
           abs((int)GetGValue(a) - (int)GetGValue(b)) <= 8 &&
           abs((int)GetBValue(a) - (int)GetBValue(b)) <= 8;
}

// A 32-bit program sees SysWOW64 as System32 unless redirection is off while it starts
// the 64-bit saver from the real System32.
bool StartSaver(const std::wstring &saver, ChildProcess *child)
{
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    PVOID redirection = NULL;
    if (wow64)
        Wow64DisableWow64FsRedirection(&redirection);
    bool started = StartChild(CommandLineOf(saver, L"/s"), child);
    if (wow64)
        Wow64RevertWow64FsRedirection(redirection);
    return started;
}

void ReportOtherWindows(DWORD processId)
{
    HWND box = WaitForProcessWindow(processId, "#32770", NULL, 100);
    if (box != NULL)
        fprintf(stderr, "probe: the saver shows a message box: \"%s\"\n", MessageBoxText(box).c_str());
}

// The wallpaper's pixels at the probe points, where the saver shows them during the minute of
// `time`: the picture moves a little each minute, the same for every run.
int CompareCornerAt(HDC pictureDC, const BITMAP &info, const SYSTEMTIME &time, bool report)
{
    HDC screen = GetDC(NULL);
    POINT offset = ShiftOffset(time.wHour * 60 + time.wMinute, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
    int mismatches = 0;
    for (const ProbePoint &point : probePoints) {
        int x = ((point.x - offset.x) % info.bmWidth + info.bmWidth) % info.bmWidth;
        int y = ((point.y - offset.y) % info.bmHeight + info.bmHeight) % info.bmHeight;
        COLORREF expected = GetPixel(pictureDC, x, y);
        COLORREF shown = GetPixel(screen, point.x, point.y);
        if (!ColorsClose(expected, shown)) {
            if (report)
                fprintf(stderr, "probe: pixel %d,%d is %06lx, the wallpaper has %06lx (the picture moved by %ld,%ld)\n",
                        point.x, point.y, (unsigned long)shown, (unsigned long)expected, offset.x, offset.y);
            ++mismatches;
        }
    }
    ReleaseDC(NULL, screen);
    return mismatches;
}

int CompareCorner(const std::wstring &wallpaper)
{
    HBITMAP picture = (HBITMAP)LoadImageW(NULL, wallpaper.c_str(), IMAGE_BITMAP, 0, 0,
                                          LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (picture == NULL) {
        fprintf(stderr, "probe: cannot load the wallpaper %ls\n", wallpaper.c_str());
        return 1;
    }
    BITMAP info;
    ZeroMemory(&info, sizeof(info));
    GetObjectW(picture, sizeof(info), &info);
    HDC screen = GetDC(NULL);
    HDC pictureDC = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    HGDIOBJ oldBitmap = SelectObject(pictureDC, picture);
    // Read within one minute: should the minute (and with it the picture's place) change while
    // the points are read, they are read once more.
    int mismatches = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        mismatches = CompareCornerAt(pictureDC, info, before, false);
        GetLocalTime(&after);
        if (after.wMinute == before.wMinute && after.wHour == before.wHour) {
            if (mismatches != 0)
                CompareCornerAt(pictureDC, info, before, true);
            break;
        }
        Sleep(1500);   // the saver's tick follows the new minute within a second
    }
    SelectObject(pictureDC, oldBitmap);
    DeleteDC(pictureDC);
    DeleteObject(picture);
    return mismatches == 0 ? 0 : 1;
}

int Probe(const std::wstring &saver, const std::wstring &wallpaper)
{
    ChildProcess child;
    ZeroMemory(&child, sizeof(child));
    if (!StartSaver(saver, &child)) {
        fprintf(stderr, "probe: cannot start %ls (error %lu)\n", saver.c_str(), GetLastError());
        return 1;
    }
    int result = 1;
    HWND window = WaitForProcessWindow(child.info.dwProcessId, "TICKABEE", "Tickabee", windowTimeoutMs);
    if (window == NULL) {
        fprintf(stderr, "probe: no saver window within %lu ms\n", windowTimeoutMs);
        ReportOtherWindows(child.info.dwProcessId);
    } else {
        PumpMessages(paintWaitMs);
        RECT rect;
        ZeroMemory(&rect, sizeof(rect));
        GetWindowRect(window, &rect);
        if (rect.left != 0 || rect.top != 0 || rect.right != GetSystemMetrics(SM_CXSCREEN) ||
            rect.bottom != GetSystemMetrics(SM_CYSCREEN)) {
            fprintf(stderr, "probe: the saver window is %ld,%ld-%ld,%ld, not the whole screen\n", rect.left,
                    rect.top, rect.right, rect.bottom);
        } else {
            result = CompareCorner(wallpaper);
        }
    }
    KillChild(&child);
    return result;
}

}  // namespace

int main()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == NULL || count != 3) {
        fprintf(stderr, "usage: installed_saver_probe SAVER WALLPAPER\n");
        if (arguments != NULL)
            LocalFree(arguments);
        return 2;
    }
    std::wstring saver = arguments[1];
    std::wstring wallpaper = arguments[2];
    LocalFree(arguments);
    int result = Probe(saver, wallpaper);
    if (result == 0)
        printf("probe: %ls runs full screen and shows its wallpaper\n", saver.c_str());
    return result;
}
