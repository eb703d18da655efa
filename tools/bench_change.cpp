#include "tools/bench_change.h"

#include <strsafe.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "render/clock_math.h"
#include "render/clock_screen.h"
#include "render/typeface.h"
#include "resources/resource.h"
#include "settings/picture_cycle.h"
#include "tools/bench_timing.h"
#include "tools/process_usage.h"

namespace {

const double megabyte = 1024.0 * 1024.0;

// What the thread draws: the faces of the change, into face buffers of their own, as the
// saver's face worker does.
struct NextFacesJob {
    ClockScreen *next;
    const ClockLook *looks;
    double elapsedMs;
};

DWORD WINAPI DrawNextFaces(void *parameter)
{
    NextFacesJob *job = (NextFacesJob *)parameter;
    double start = Now();
    DrawClockScreenFacesEach(job->next, job->looks);
    job->elapsedMs = Now() - start;
    return 0;
}

SYSTEMTIME BenchTime(int hour, int minute, int second)
{
    SYSTEMTIME time = ClockTime(hour, minute, second);
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 18;
    return time;
}

// The most working set the process has held so far (Wine's peak commit does not follow).
double PeakWorkingSetMB()
{
    SIZE_T peakCommit = 0;
    SIZE_T peakWorkingSet = 0;
    ReadPeakMemoryUsage(GetCurrentProcess(), &peakCommit, &peakWorkingSet);
    return peakWorkingSet / megabyte;
}

double PrivateMB()
{
    SIZE_T privateBytes = 0;
    SIZE_T workingSet = 0;
    ReadMemoryUsage(GetCurrentProcess(), &privateBytes, &workingSet);
    return privateBytes / megabyte;
}

// The first picture file of folder\subfolder, into `name`.
BOOL FirstPicture(const WCHAR *folder, const WCHAR *subfolder, WCHAR *name, size_t chars)
{
    WCHAR pattern[MAX_PATH];
    StringCchPrintfW(pattern, ARRAYSIZE(pattern), L"%ls\\%ls\\*.jpg", folder, subfolder);
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(search);
    return SUCCEEDED(StringCchCopyW(name, chars, found.cFileName));
}

}  // namespace

int RunChangeBench(const WCHAR *folder, BOOL json, BOOL fill, DWORD style)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), folder);
    if (!FirstPicture(folder, L"Image", settings.fileDial, ARRAYSIZE(settings.fileDial))
        || !FirstPicture(folder, L"Wall paper", settings.fileBack, ARRAYSIZE(settings.fileBack))) {
        fprintf(stderr, "no photos in %ls\n", folder);
        return 1;
    }
    settings.changeEvery = 1;
    settings.showDate = DateShown;
    settings.wallpaperFit = fill ? WallpaperFill : WallpaperTile;
    settings.style = style;
    PictureCycle cycle;
    ReadPictureCycle(&settings, &cycle);

    static const RECT monitors[] = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {3840, 0, 5760, 1080}};
    DisplayLayout display;
    DisplaysOfMonitors(monitors, ARRAYSIZE(monitors), &display);
    HWND window = CreateWindowExW(0, L"STATIC", L"tickabee-bench", WS_POPUP, 0, 0, 5760, 1080, NULL, NULL,
                                  GetModuleHandleW(NULL), NULL);
    HDC windowDC = GetDC(window);
    ClockScreen clocks;
    ZeroMemory(&clocks, sizeof(clocks));
    BuildMonitorClocks(windowDC, &display, FALSE, TRUE, &clocks);
    // The saver's own typeface, loaded as the saver loads it (the program carries it too).
    ClockTypeface typeface;
    if (!LoadClockTypeface(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDR_TYPEFACE), &typeface))
        fprintf(stderr, "warning: the typeface did not load; the clock is drawn without its text\n");
    static ClockLook looks[MaxMonitors];
    static ClockLook nextLooks[MaxMonitors];
    SYSTEMTIME before = BenchTime(10, 0, 50);
    SYSTEMTIME change = BenchTime(10, 1, 0);
    for (int i = 0; i < clocks.layout.clockCount; ++i) {
        ClockLookAt(&settings, &typeface, &cycle, TRUE, &before, i, &looks[i]);
        ClockLookAt(&settings, &typeface, &cycle, TRUE, &change, i, &nextLooks[i]);
    }
    // The first faces decode the same photos as the change, on a thread as the saver draws them:
    // their peak is the one to compare with, once the frames are in memory too (a bitmap's
    // memory is only taken when it is first drawn into, and the frames are there at the change).
    for (int i = 0; i < clocks.layout.clockCount; ++i)
        PatBlt(clocks.clocks[i].frameDC, 0, 0, clocks.clocks[i].width, clocks.clocks[i].height, BLACKNESS);
    GdiFlush();
    NextFacesJob first = {&clocks, looks, 0.0};
    HANDLE firstThread = CreateThread(NULL, 0, DrawNextFaces, &first, 0, NULL);
    if (firstThread != NULL) {
        WaitForSingleObject(firstThread, INFINITE);
        CloseHandle(firstThread);
    } else {
        DrawClockScreenFacesEach(&clocks, looks);
    }
    double startPeakMB = PeakWorkingSetMB();
    RECT area = {0, 0, 5760, 1080};
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &looks[0];
    inputs.homePageOverlay = TRUE;
    // A few seconds as the saver paints them, for the steady memory.
    for (int s = 50; s < 53; ++s) {
        SYSTEMTIME time = BenchTime(10, 0, s);
        DrawClockScreenFrames(&clocks, &inputs, &time);
        PresentClockScreen(&clocks, windowDC, &area);
    }
    double steadyMB = PrivateMB();

    // The change: its faces drawn ahead on a thread while a frame is painted each second; they go
    // in once drawn (the clock's second then comes at its time), then a few seconds more.
    ClockScreen next;
    ZeroMemory(&next, sizeof(next));
    BuildNextFaces(windowDC, &clocks, &next);
    NextFacesJob job = {&next, nextLooks, 0.0};
    double start = Now();
    HANDLE thread = CreateThread(NULL, 0, DrawNextFaces, &job, 0, NULL);
    double peakMB = PrivateMB();
    double longestGap = 0.0;
    double lastPaint = start;
    std::vector<double> fadeStepMs;   // each paint of the fade: its blend, the frames and their copy
    int second = 53;
    BOOL swapped = FALSE;
    int afterSwap = 0;
    while (afterSwap < 3 && second < 53 + 120) {
        double due = start + (second - 52) * 1000.0;
        while (Now() < due)
            Sleep(1);
        BOOL done = thread == NULL || WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
        BOOL fading = FALSE;
        if (done && !swapped) {
            // As the saver: the new faces fade in over the old ones, the first step at once.
            fading = FadeInNextFaces(&clocks, &next) > 0;
            swapped = TRUE;
            for (int i = 0; i < clocks.layout.clockCount; ++i)
                looks[i] = nextLooks[i];
            if (fading)
                StepClockScreenFade(&clocks, FadeLevelAtStep(1, FadeSteps));
        }
        SYSTEMTIME time = swapped ? BenchTime(10, 1, afterSwap) : BenchTime(10, 0, 53 + (second - 53) % 7);
        double paintStart = Now();
        DrawClockScreenFrames(&clocks, &inputs, &time);
        PresentClockScreen(&clocks, windowDC, &area);
        GdiFlush();
        double painted = Now();
        if (fading)
            fadeStepMs.push_back(painted - paintStart);
        // The fade's other steps, FadeStepMs apart within the change's second, each a blend, the
        // whole frames drawn from it and shown.
        for (int step = 2; fading && step <= FadeSteps; ++step) {
            double stepDue = paintStart + (step - 1) * (double)FadeStepMs;
            while (Now() < stepDue)
                Sleep(1);
            double stepStart = Now();
            StepClockScreenFade(&clocks, FadeLevelAtStep(step, FadeSteps));
            DrawClockScreenFrames(&clocks, &inputs, &time);
            PresentClockScreen(&clocks, windowDC, &area);
            GdiFlush();
            fadeStepMs.push_back(Now() - stepStart);
        }
        if (painted - lastPaint > longestGap)
            longestGap = painted - lastPaint;
        lastPaint = painted;
        double privateMB = PrivateMB();
        if (privateMB > peakMB)
            peakMB = privateMB;
        if (swapped)
            ++afterSwap;
        ++second;
    }
    if (thread != NULL) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    ReleaseClockScreen(&next);
    double afterMB = PrivateMB();
    double fadeMedianMs = 0.0;
    double fadeLongestMs = 0.0;
    if (!fadeStepMs.empty()) {
        fadeLongestMs = *std::max_element(fadeStepMs.begin(), fadeStepMs.end());
        std::sort(fadeStepMs.begin(), fadeStepMs.end());
        fadeMedianMs = fadeStepMs[fadeStepMs.size() / 2];
    }
    double changePeakMB = PeakWorkingSetMB();
    int bytesPerPixel = GetDeviceCaps(windowDC, BITSPIXEL) / 8;
    const ClockBuffers &one = clocks.clocks[0];
    double faceMB = (double)(one.width + 2 * one.margin) * (one.height + 2 * one.margin) * bytesPerPixel / megabyte;

    const char *styleName = style == StylePhoto ? "photo" : "dial";
    if (json) {
        printf("{\"change\": {\"style\": \"%s\", \"monitors\": 3, \"wallpaper\": \"%s\", \"faceJobMs\": %.1f, \"longestGapMs\": %.1f, \"steadyPrivateMB\": %.1f, "
               "\"peakPrivateMB\": %.1f, \"afterPrivateMB\": %.1f, \"faceMB\": %.1f, \"startPeakWorkingSetMB\": %.1f, "
               "\"changePeakWorkingSetMB\": %.1f, \"fadeSteps\": %d, \"fadeStepMedianMs\": %.1f, \"fadeStepLongestMs\": %.1f}}\n",
               styleName, fill ? "fill" : "tile", job.elapsedMs, longestGap, steadyMB, peakMB, afterMB, faceMB, startPeakMB,
               changePeakMB, (int)fadeStepMs.size(), fadeMedianMs, fadeLongestMs);
    } else {
        printf("change (%s style), 3 x 1920x1080, 4000x3000 photos, the wallpaper %s: face job %.0f ms, longest gap between painted seconds %.0f ms, "
               "private memory %.1f MB steady, %.1f MB at its peak, %.1f MB after (a face %.1f MB)\n",
               styleName, fill ? "filling" : "tiled", job.elapsedMs, longestGap, steadyMB, peakMB, afterMB, faceMB);
        printf("peak working set: %.1f MB after the first faces (the same photos decoded), %.1f MB after the change\n",
               startPeakMB, changePeakMB);
        printf("fade: %d paints, %.1f ms a paint (median), %.1f ms the longest (the blend of three faces, "
               "their whole frames and their copy)\n",
               (int)fadeStepMs.size(), fadeMedianMs, fadeLongestMs);
        printf("goal change: longest gap <= 1100 ms: %.0f %s\n", longestGap, longestGap <= 1100.0 ? "met" : "MISSED");
        // Over the first faces' peak, the change may hold one face a monitor more (and a little slack).
        double extra = changePeakMB - startPeakMB;
        printf("goal change: peak <= first faces' peak + one face a monitor (%.1f MB): +%.1f MB %s; "
               "after within 8 MB of steady: %+.1f MB %s\n",
               3 * faceMB + 4.0, extra, extra <= 3 * faceMB + 4.0 ? "met" : "MISSED", afterMB - steadyMB,
               afterMB - steadyMB <= 8.0 ? "met" : "MISSED");
    }
    ReleaseClockScreen(&clocks);
    ReleasePictureCycle(&cycle);
    ReleaseClockTypeface(&typeface);
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
    return 0;
}
