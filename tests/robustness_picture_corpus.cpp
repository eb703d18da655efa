#include "robustness_picture_corpus.h"

#include <cstdio>

#include "render/gdiplus_flat.h"
#include "support/test_support.h"

std::wstring CorpusFolder()
{
    return BuildPath(L"bad-pictures");
}

bool CorpusFileLoads(const std::wstring &path)
{
    GpImage *image = NULL;
    UINT width = 0;
    if (GdipLoadImageFromFile(path.c_str(), &image) == Ok && image != NULL)
        GdipGetImageWidth(image, &width);
    if (image != NULL)
        GdipDisposeImage(image);
    return width != 0;
}

namespace {

struct WatchdogState {
    volatile LONG lastTick;
    DWORD limitMs;
    wchar_t current[200];
};

WatchdogState watchdog;

DWORD WINAPI WatchdogThread(LPVOID)
{
    for (;;) {
        Sleep(250);
        if (GetTickCount() - (DWORD)watchdog.lastTick > watchdog.limitMs) {
            fprintf(stderr, "HANG: no progress for %lu ms while: %ls\n", (unsigned long)watchdog.limitMs,
                    watchdog.current);
            fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
}

}  // namespace

void StartHangWatchdog(DWORD seconds)
{
    watchdog.limitMs = seconds * 1000;
    InterlockedExchange(&watchdog.lastTick, (LONG)GetTickCount());
    HANDLE thread = CreateThread(NULL, 0, WatchdogThread, NULL, 0, NULL);
    if (thread != NULL)
        CloseHandle(thread);
}

void ReportProgress(const wchar_t *what)
{
    lstrcpynW(watchdog.current, what, ARRAYSIZE(watchdog.current));
    InterlockedExchange(&watchdog.lastTick, (LONG)GetTickCount());
}
