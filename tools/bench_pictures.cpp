#include "tools/bench_pictures.h"

#include <strsafe.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "render/clock_buffers.h"
#include "render/clock.h"
#include "resources/resource.h"
#include "tools/bench_timing.h"
#include "tools/dialog_driver.h"
#include "tools/process_usage.h"

namespace {

const double megabyte = 1024.0 * 1024.0;

void ReadPeakMemory(double *peakCommitMB, double *peakWorkingSetMB)
{
    SIZE_T peakCommit = 0;
    SIZE_T peakWorkingSet = 0;
    ReadPeakMemoryUsage(GetCurrentProcess(), &peakCommit, &peakWorkingSet);
    *peakCommitMB = peakCommit / megabyte;
    *peakWorkingSetMB = peakWorkingSet / megabyte;
}

// Paints the dialog and every child now, as a window passing over it would have them.
void RepaintWhole(HWND dialog)
{
    RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void PumpPending()
{
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// At most this long for the items in view to be decoded.
const DWORD thumbnailLimitMs = 120000;

// Scrolls a list one item at a time over its first few items and back, painting each step
// until the thumbnails in view are shown.
double ScrollThrough(HWND dialog, HWND list, double *slowestMs)
{
    int count = std::min((int)SendMessageW(list, LB_GETCOUNT, 0, 0), 4);
    double start = Now();
    *slowestMs = 0.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int index = 0; index < count; ++index) {
            int top = pass == 0 ? index : count - 1 - index;
            double stepStart = Now();
            SendMessageW(list, LB_SETTOPINDEX, (WPARAM)top, 0);
            RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            WaitForThumbnails(dialog, thumbnailLimitMs);
            *slowestMs = std::max(*slowestMs, Now() - stepStart);
        }
    }
    return Now() - start;
}

// The preview of item `name` of a list, drawn through the dialog procedure: scrolled into
// view, drawn (white at first), decoded while the messages flow and drawn again.
double DrawPreview(HWND dialog, int listId, const WCHAR *name)
{
    HWND list = GetDlgItem(dialog, listId);
    LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    if (index == LB_ERR)
        return -1.0;
    int side = (int)SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    HDC screen = GetDC(NULL);
    HDC itemDC = CreateCompatibleDC(screen);
    HBITMAP itemBitmap = CreateCompatibleBitmap(screen, side, side);
    ReleaseDC(NULL, screen);
    HGDIOBJ previous = SelectObject(itemDC, itemBitmap);
    double start = Now();
    DrawDecodedItemThroughDialog(dialog, listId, (int)index, itemDC, side, side, ODA_DRAWENTIRE, 0,
                                 thumbnailLimitMs);
    double elapsed = Now() - start;
    SelectObject(itemDC, previous);
    DeleteObject(itemBitmap);
    DeleteDC(itemDC);
    return elapsed;
}

}  // namespace

int RunDialogBench(const WCHAR *folder, int repaints)
{
    double start = Now();
    HWND dialog = CreateOptionsDialog(folder);
    if (dialog == NULL) {
        fprintf(stderr, "the options dialog did not open\n");
        return 1;
    }
    ShowWindow(dialog, SW_SHOW);
    RepaintWhole(dialog);
    double openMs = Now() - start;
    double slowestMessageMs = 0.0;
    bool shown = WaitForThumbnails(dialog, thumbnailLimitMs, &slowestMessageMs);
    double shownMs = Now() - start;

    std::vector<double> samples;
    for (int run = 0; run < repaints; ++run) {
        double repaintStart = Now();
        RepaintWhole(dialog);
        samples.push_back(Now() - repaintStart);
    }
    int images = (int)SendDlgItemMessageW(dialog, IDC_IMAGE_LIST, LB_GETCOUNT, 0, 0);
    int wallpapers = (int)SendDlgItemMessageW(dialog, IDC_WALLPAPER_LIST, LB_GETCOUNT, 0, 0);
    double imageSlowest = 0.0;
    double wallpaperSlowest = 0.0;
    double imageScroll = ScrollThrough(dialog, GetDlgItem(dialog, IDC_IMAGE_LIST), &imageSlowest);
    double wallpaperScroll = ScrollThrough(dialog, GetDlgItem(dialog, IDC_WALLPAPER_LIST), &wallpaperSlowest);
    double againSlowest = 0.0;
    double imageScrollAgain = ScrollThrough(dialog, GetDlgItem(dialog, IDC_IMAGE_LIST), &againSlowest);
    double afterScroll = Now();
    RepaintWhole(dialog);
    double afterScrollMs = Now() - afterScroll;
    DestroyWindow(dialog);
    PumpPending();

    double peakCommit = 0.0;
    double peakWorkingSet = 0.0;
    ReadPeakMemory(&peakCommit, &peakWorkingSet);
    printf("options dialog on %ls: %d pictures, %d wallpapers\n", folder, images, wallpapers);
    printf("open (create, show, first full paint, items in view white): %.1f ms\n", openMs);
    printf("every thumbnail in view shown: %.1f ms after the start%s (the longest message meanwhile %.1f ms)\n",
           shownMs, shown ? "" : " (NOT all, time limit)", slowestMessageMs);
    printf("full repaint after the first: median %.1f ms, slowest %.1f ms over %d\n", Median(samples),
           samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end()), repaints);
    printf("scroll 4 items along the picture list and back: %.1f ms (slowest step %.1f ms); "
           "again: %.1f ms (slowest %.1f)\n",
           imageScroll, imageSlowest, imageScrollAgain, againSlowest);
    printf("scroll 4 items along the wallpaper list and back: %.1f ms (slowest step %.1f ms)\n", wallpaperScroll,
           wallpaperSlowest);
    printf("full repaint after scrolling: %.1f ms\n", afterScrollMs);
    printf("peak commit %.1f MB, peak working set %.1f MB\n", peakCommit, peakWorkingSet);
    printf("goal open < 1500 ms: %s; goal repaint < 50 ms: %s\n", openMs < 1500.0 ? "met" : "MISSED",
           Median(samples) < 50.0 ? "met" : "MISSED");
    return 0;
}

// Sends the dialog a message every few milliseconds and keeps the longest it took to answer.
struct AnswerProbe {
    HWND dialog;
    volatile LONG stop;
    double longestMs;
};

DWORD WINAPI ProbeAnswers(void *parameter)
{
    AnswerProbe *probe = (AnswerProbe *)parameter;
    while (InterlockedCompareExchange(&probe->stop, 0, 0) == 0) {
        double start = Now();
        DWORD_PTR result = 0;
        SendMessageTimeoutW(probe->dialog, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result);
        probe->longestMs = std::max(probe->longestMs, Now() - start);
        Sleep(5);
    }
    return 0;
}

// Removes the files of a folder of the user's own, then the folder.
void RemoveFolderFiles(const std::wstring &folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

int RunAddBench(const WCHAR *folder, const WCHAR *photos)
{
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(photos) + L"\\*.jpg").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            paths.push_back(std::wstring(photos) + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    WCHAR temp[MAX_PATH];
    GetTempPathW(ARRAYSIZE(temp), temp);
    std::wstring userFolder = std::wstring(temp) + L"tickabee-bench-add-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(userFolder.c_str(), NULL);
    HWND dialog = CreateOptionsDialog(folder, userFolder.c_str());
    if (dialog == NULL || paths.empty()) {
        fprintf(stderr, "the options dialog did not open, or %ls holds no photo\n", photos);
        return 1;
    }
    ShowWindow(dialog, SW_SHOW);
    WaitForThumbnails(dialog, thumbnailLimitMs);
    HWND list = GetDlgItem(dialog, IDC_IMAGE_LIST);
    int before = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    AnswerProbe probe = {dialog, 0, 0.0};
    HANDLE prober = CreateThread(NULL, 0, ProbeAnswers, &probe, 0, NULL);
    double start = Now();
    PostMessageW(list, WM_DROPFILES, (WPARAM)MakeDrop(paths), 0);
    int listed = 0;
    while (Now() - start < 600000.0) {
        PumpDialogMessages(dialog, 20);
        listed = (int)SendMessageW(list, LB_GETCOUNT, 0, 0) - before;
        if (listed >= (int)paths.size())
            break;
    }
    double addedMs = Now() - start;
    PumpDialogMessages(dialog, 300);
    InterlockedExchange(&probe.stop, 1);
    // The probe's last message wants an answer.
    while (MsgWaitForMultipleObjects(1, &prober, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        PumpPending();
    CloseHandle(prober);
    DestroyWindow(dialog);
    PumpPending();
    RemoveFolderFiles(userFolder + L"\\Image");
    RemoveDirectoryW(userFolder.c_str());
    printf("%d photos of %ls dropped on the picture list: %d listed after %.1f ms; the longest the dialog "
           "did not answer: %.1f ms\n",
           (int)paths.size(), photos, listed, addedMs, probe.longestMs);
    return listed == (int)paths.size() ? 0 : 1;
}

int RunPictureBench(const WCHAR *folder, const WCHAR *name)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), folder);
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), name);
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), name);

    HDC screen = GetDC(NULL);
    ClockBuffers buffers;
    ZeroMemory(&buffers, sizeof(buffers));
    CreateClockBuffers(screen, 1920, 1080, 0, &buffers);
    ReleaseDC(NULL, screen);
    SYSTEMTIME time = ClockTime(10, 9, 12);
    // The saver's own typeface, as it loads it, so that the face costs what the saver's does.
    ClockTypeface typeface;
    LoadClockTypeface(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDR_TYPEFACE), &typeface);
    ClockLook look;
    ClockLookFromSettings(&settings, &typeface, &look);
    double start = Now();
    ClockPictures pictures;
    LoadClockPictures(&look, &pictures);
    ClockInputs inputs = {&look, &pictures, TRUE, FALSE, NULL};
    DrawClockAt(buffers.faceDC, buffers.frameDC, TRUE, 1920, 1080, &inputs, &time);
    ReleaseClockPictures(&pictures);
    double faceMs = Now() - start;
    COLORREF corner = GetPixel(buffers.faceDC, 5, 5);
    ReleaseClockBuffers(&buffers);
    ReleaseClockTypeface(&typeface);

    HWND dialog = CreateOptionsDialog(folder);
    double pictureMs = -1.0;
    double wallpaperMs = -1.0;
    double pictureAgainMs = -1.0;
    if (dialog != NULL) {
        // Shown: only items in view are decoded.
        ShowWindow(dialog, SW_SHOWNA);
        WaitForThumbnails(dialog, thumbnailLimitMs);
        pictureMs = DrawPreview(dialog, IDC_IMAGE_LIST, name);
        wallpaperMs = DrawPreview(dialog, IDC_WALLPAPER_LIST, name);
        pictureAgainMs = DrawPreview(dialog, IDC_IMAGE_LIST, name);
        DestroyWindow(dialog);
    }
    double peakCommit = 0.0;
    double peakWorkingSet = 0.0;
    ReadPeakMemory(&peakCommit, &peakWorkingSet);
    printf("%ls: face %.1f ms (wallpaper corner %06lX), preview in the picture list %.1f ms (again %.1f ms), "
           "in the wallpaper list %.1f ms; peak commit %.1f MB, peak working set %.1f MB\n",
           name, faceMs, (unsigned long)corner, pictureMs, pictureAgainMs, wallpaperMs, peakCommit, peakWorkingSet);
    return 0;
}
