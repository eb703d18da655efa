// tickabee-bench: how long the clock's paints take and how much memory they hold.
//
//   tickabee-bench [--json] [--frames N] [--steady N] [--faces N] [--folder PATH]
//   tickabee-bench [--json] [--fill] [--photo] --change PHOTOS   (--fill: the wallpaper fills each monitor;
//                                                     --photo: the clocks in the photo style)
//
// For each full-screen size: the first DrawClock (face and frame), a steady DrawClock
// (frame only), a whole steady paint (frame plus the copy to a device context
// compatible with a window), and the floor those paints cannot beat: the same two
// full-size block copies alone. Then the private memory and working set after N frames
// and after N more, against the size of the two buffers. The same for two monitors side
// by side: a clock on each, the floor two block copies a monitor. Beside each steady paint
// (the whole frame, as after a new minute), a second: the paint of a new second of the same
// minute, which draws and copies only the hands' areas (restored from each clock's patch, the
// face with the hour and minute shadows that the whole paint before it filled; its memory is
// counted with the buffers), with the pixels it restores in the frames and presents to the
// target, and the same second drawn without the patches (every shadow drawn again). Last, the preview path: the enlarged buffers of a
// 152 x 112 preview shrunk with half-tone stretching (its frame drawn as the saver draws it,
// only the hands' areas at a new second).
// Times are medians over the repetitions, from the high-resolution counter.
// The options dialog's figures are tickabee-bench-dialog's (bench_dialog.cpp): this program
// holds nothing of the dialogs.
#include <windows.h>
#include <shellapi.h>
#include <strsafe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/clock_screen.h"
#include "render/gdiplus_flat.h"
#include "render/picture_path.h"
#include "render/typeface.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tools/bench_change.h"
#include "tools/bench_timing.h"
#include "tools/process_usage.h"

namespace {

struct BenchOptions {
    BOOL json;
    int memoryFrames;    // frames before the memory is read, and again before it is read a second time
    int steadyRuns;      // repetitions of each steady measure
    int faceRuns;        // repetitions of the first paint
    WCHAR folder[MAX_PATH];
    WCHAR changeFolder[MAX_PATH];   // --change: the photos of the picture's change, measured alone
    DWORD changeStyle;              // --photo: the change in the photo style (else the dial's)
    BOOL fill;                      // --fill: with the change, the wallpaper fills each monitor
};

struct SizeFigures {
    char label[48];        // "1920x1080", or the monitors joined by "+"
    int width;             // the virtual screen's
    int height;
    int monitors;
    double coldFirstMs;    // the very first DrawClock at this size
    double firstMs;        // median of face-and-frame calls
    double steadyDrawMs;   // median DrawClock, frame only
    double steadyPaintMs;  // median frame plus the copy to the window-compatible context
    double floorMs;        // median of the two block copies alone
    double moveMs;         // median steady paint at a new minute each, where every picture moves
    double dimmedPaintMs;  // median steady paint of the dimmed clocks
    double secondMs;       // median paint of a new second of the same minute: the hands' areas only
    double afterWholeSecondMs; // the first second after a whole paint (which filled the patches)
    double unpatchedSecondMs;  // the same without the patches: the hour and minute shadows drawn again too
    double restoredShare;  // the pixels a second restores in the frames, as a share of the screen's (mean)
    double presentedShare; // the pixels it presents, as a share of the screen's (mean)
    double presentedMonitorMax;  // the largest share of one monitor's pixels a second presented
    double buffersMB;      // the buffers: face, frame and patch of each monitor, at the screen's bytes per pixel
    double patchMB;        // the patches alone (the face with the hour and minute shadows a second restores)
    double privateMB;      // after memoryFrames frames
    double workingSetMB;
    double privateGrowthMB;  // from memoryFrames to twice that many
};

struct PreviewFigures {
    int clientWidth;
    int clientHeight;
    int bufferWidth;
    int bufferHeight;
    double firstMs;
    double steadyDrawMs;
    double shrinkMs;       // the half-tone StretchBlt alone
    double steadyPaintMs;  // frame plus the shrink
};

const double megabyte = 1024.0 * 1024.0;

// To the next minute (past minute 7, as StepTime), the same second.
void StepMinute(SYSTEMTIME *time)
{
    time->wMinute = (WORD)(time->wMinute == 6 ? 8 : (time->wMinute + 1) % 60);
}

void StepTime(SYSTEMTIME *time)
{
    // One second a frame, kept out of minute 7 so that the overlay does not come and go.
    time->wSecond = (WORD)((time->wSecond + 1) % 60);
    if (time->wSecond == 0)
        time->wMinute = (WORD)(time->wMinute == 6 ? 8 : (time->wMinute + 1) % 60);
}

HWND CreateBenchWindow(int width, int height)
{
    // Hidden: its device context is only the pattern the buffers are made compatible with.
    return CreateWindowExW(0, L"STATIC", L"tickabee-bench", WS_POPUP, 0, 0, width, height, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
}

struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

void CreateCanvas(HDC pattern, int width, int height, Canvas *canvas)
{
    canvas->dc = CreateCompatibleDC(pattern);
    canvas->bitmap = CreateCompatibleBitmap(pattern, width, height);
    canvas->previous = SelectObject(canvas->dc, canvas->bitmap);
}

void ReleaseCanvas(Canvas *canvas)
{
    SelectObject(canvas->dc, canvas->previous);
    DeleteDC(canvas->dc);
    DeleteObject(canvas->bitmap);
    ZeroMemory(canvas, sizeof(*canvas));
}

// One whole paint of every clock, as the saver window paints after a new minute: the faces
// too when drawFace is set, every frame whole, then the copy to `target` (none when it is NULL).
void PaintClocks(ClockScreen *clocks, HDC target, const RECT *area, BOOL drawFace, const ClockInputs *inputs,
                 const SYSTEMTIME *time)
{
    if (drawFace)
        MarkClockFacesDirty(clocks);
    ForgetClockFrames(clocks);
    DrawClockScreen(clocks, inputs, time);
    if (target != NULL)
        PresentClockScreen(clocks, target, area);
}

// The paint of a second, as the saver window paints at a tick of the same minute: every frame
// brought to `time` (only the hands' areas drawn again), and what changed copied to `target`.
void PaintSecond(ClockScreen *clocks, HDC target, const RECT *area, const ClockInputs *inputs, const SYSTEMTIME *time)
{
    DrawClockScreenFrames(clocks, inputs, time);
    PresentClockScreenChanges(clocks, target, area);
}

// The paint of a second with every clock's patch put aside, as where it could not be made.
void PaintSecondWithoutPatches(ClockScreen *clocks, HDC target, const RECT *area, const ClockInputs *inputs,
                               const SYSTEMTIME *time)
{
    HDC patches[MaxMonitors];
    for (int i = 0; i < MaxMonitors; ++i) {
        patches[i] = clocks->clocks[i].patchDC;
        clocks->clocks[i].patchDC = NULL;
    }
    PaintSecond(clocks, target, area, inputs, time);
    for (int i = 0; i < MaxMonitors; ++i)
        clocks->clocks[i].patchDC = patches[i];
}

// One second on from `time` within its minute (second 58 after 59), so that only the hands move.
SYSTEMTIME SecondOn(const SYSTEMTIME *time)
{
    SYSTEMTIME next = *time;
    next.wSecond = (WORD)(time->wSecond < 59 ? time->wSecond + 1 : 58);
    return next;
}

// The largest share of one clock's pixels that the last drawing presented.
double LargestPresentedShare(const ClockScreen *clocks)
{
    double largest = 0.0;
    for (int i = 0; i < clocks->changes.clockCount; ++i) {
        const ClockPlace &place = clocks->layout.clocks[i];
        double share = (double)AreaPixels(&clocks->changes.frames[i]) / ((double)place.width * place.height);
        largest = std::max(largest, share);
    }
    return largest;
}

// The floor: each clock's two block copies, face to frame and frame to the target.
void CopyClocks(ClockScreen *clocks, HDC target)
{
    for (int i = 0; i < clocks->layout.clockCount; ++i) {
        const ClockPlace &place = clocks->layout.clocks[i];
        ClockBuffers &buffers = clocks->clocks[i];
        BitBlt(buffers.frameDC, 0, 0, place.width, place.height, buffers.faceDC, 0, 0, SRCCOPY);
        PresentFrame(target, place.x, place.y, place.width, place.height, &buffers);
    }
}

// Measures a full-screen window over `monitors` (one for a plain size).
void MeasureLayout(const BenchOptions *options, const ClockLook *look, const RECT *monitors, int count,
                   SizeFigures *out)
{
    ZeroMemory(out, sizeof(*out));
    DisplayLayout display;
    DisplaysOfMonitors(monitors, count, &display);
    RECT bounds = display.virtualScreen;
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    out->width = width;
    out->height = height;
    out->monitors = count;
    for (int i = 0; i < count; ++i) {
        char part[24];
        StringCchPrintfA(part, ARRAYSIZE(part), "%s%ldx%ld", i > 0 ? "+" : "", monitors[i].right - monitors[i].left,
                         monitors[i].bottom - monitors[i].top);
        StringCchCatA(out->label, ARRAYSIZE(out->label), part);
    }
    HWND window = CreateBenchWindow(width, height);
    HDC windowDC = GetDC(window);
    // As the saver shows them by default: every picture moving a little each minute.
    ClockScreen clocks;
    ZeroMemory(&clocks, sizeof(clocks));
    BuildMonitorClocks(windowDC, &display, FALSE, TRUE, &clocks);
    int bytesPerPixel = GetDeviceCaps(windowDC, BITSPIXEL) / 8;
    for (int i = 0; i < clocks.layout.clockCount; ++i) {
        const ClockBuffers &buffers = clocks.clocks[i];
        double facePixels = (double)(buffers.width + 2 * buffers.margin) * (buffers.height + 2 * buffers.margin);
        double patchPixels = (double)buffers.patchWidth * buffers.patchHeight;
        out->buffersMB += (facePixels + (double)buffers.width * buffers.height + patchPixels) * bytesPerPixel / megabyte;
        out->patchMB += patchPixels * bytesPerPixel / megabyte;
    }
    Canvas target;
    CreateCanvas(windowDC, width, height, &target);
    RECT area = {0, 0, width, height};
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = look;
    inputs.homePageOverlay = TRUE;

    SYSTEMTIME time = ClockTime(10, 9, 12);

    std::vector<double> first;
    for (int run = 0; run < options->faceRuns; ++run) {
        double start = Now();
        PaintClocks(&clocks, NULL, NULL, TRUE, &inputs, &time);
        double elapsed = Now() - start;
        if (run == 0)
            out->coldFirstMs = elapsed;
        first.push_back(elapsed);
        StepTime(&time);
    }
    out->firstMs = Median(first);

    // The steady measures take turns, so that a slow patch of the machine hits all alike.
    std::vector<double> draw;
    std::vector<double> paint;
    std::vector<double> floor;
    std::vector<double> move;
    std::vector<double> second;
    std::vector<double> unpatched;
    std::vector<double> afterWhole;
    double restored = 0.0;
    double presented = 0.0;
    const double screenPixels = (double)width * height;
    for (int run = 0; run < options->steadyRuns; ++run) {
        double start = Now();
        PaintClocks(&clocks, NULL, NULL, FALSE, &inputs, &time);
        draw.push_back(Now() - start);
        StepTime(&time);

        start = Now();
        PaintClocks(&clocks, target.dc, &area, FALSE, &inputs, &time);
        paint.push_back(Now() - start);
        StepTime(&time);

        start = Now();
        CopyClocks(&clocks, target.dc);
        floor.push_back(Now() - start);

        // A new minute: every picture at its next point, from the same faces.
        StepMinute(&time);
        start = Now();
        PaintClocks(&clocks, target.dc, &area, FALSE, &inputs, &time);
        move.push_back(Now() - start);

        // A second later in the same minute, over the frames that paint left; then another, as
        // 59 seconds of a minute follow a second, not a whole paint.
        SYSTEMTIME later = SecondOn(&time);
        start = Now();
        PaintSecond(&clocks, target.dc, &area, &inputs, &later);
        afterWhole.push_back(Now() - start);
        time = later;
        later = SecondOn(&time);
        start = Now();
        PaintSecond(&clocks, target.dc, &area, &inputs, &later);
        second.push_back(Now() - start);
        restored += ClockScreenRestoredPixels(&clocks) / screenPixels;
        presented += ClockScreenPresentedPixels(&clocks) / screenPixels;
        out->presentedMonitorMax = std::max(out->presentedMonitorMax, LargestPresentedShare(&clocks));
        time = later;

        // One more second, without the patches (the next whole paint fills them again).
        later = SecondOn(&time);
        start = Now();
        PaintSecondWithoutPatches(&clocks, target.dc, &area, &inputs, &later);
        unpatched.push_back(Now() - start);
        time = later;
    }
    out->steadyDrawMs = Median(draw);
    out->steadyPaintMs = Median(paint);
    out->floorMs = Median(floor);
    out->moveMs = Median(move);
    out->secondMs = Median(second);
    out->unpatchedSecondMs = Median(unpatched);
    out->afterWholeSecondMs = Median(afterWhole);
    out->restoredShare = restored / options->steadyRuns;
    out->presentedShare = presented / options->steadyRuns;

    // Dimmed: the faces darkened once, then the steady paints with the dimmed hands.
    ClockInputs dimmed = inputs;
    dimmed.dimmed = TRUE;
    DimClockScreen(&clocks);
    std::vector<double> dimmedPaint;
    for (int run = 0; run < options->steadyRuns; ++run) {
        double start = Now();
        PaintClocks(&clocks, target.dc, &area, FALSE, &dimmed, &time);
        dimmedPaint.push_back(Now() - start);
        StepTime(&time);
    }
    out->dimmedPaintMs = Median(dimmedPaint);
    // The target goes before the memory is read: the saver paints into its window alone.
    ReleaseCanvas(&target);

    // Memory: frames copied to the window's own device context, as the saver paints.
    for (int frame = 0; frame < options->memoryFrames; ++frame) {
        PaintClocks(&clocks, windowDC, &area, FALSE, &inputs, &time);
        StepTime(&time);
    }
    SIZE_T privateBytes = 0;
    SIZE_T workingSet = 0;
    ReadMemoryUsage(GetCurrentProcess(), &privateBytes, &workingSet);
    out->privateMB = privateBytes / megabyte;
    out->workingSetMB = workingSet / megabyte;
    for (int frame = 0; frame < options->memoryFrames; ++frame) {
        PaintClocks(&clocks, windowDC, &area, FALSE, &inputs, &time);
        StepTime(&time);
    }
    SIZE_T laterPrivate = 0;
    ReadMemoryUsage(GetCurrentProcess(), &laterPrivate, &workingSet);
    out->privateGrowthMB = ((double)laterPrivate - (double)privateBytes) / megabyte;

    ReleaseClockScreen(&clocks);
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
}

void MeasurePreview(const BenchOptions *options, const ClockLook *look, PreviewFigures *out)
{
    ZeroMemory(out, sizeof(*out));
    out->clientWidth = 152;
    out->clientHeight = 112;
    HWND window = CreateBenchWindow(out->clientWidth, out->clientHeight);
    HDC windowDC = GetDC(window);
    ClockScreen clocks;
    ZeroMemory(&clocks, sizeof(clocks));
    BuildPreviewClock(windowDC, out->clientWidth, out->clientHeight, &clocks);
    const ClockBuffers &buffers = clocks.clocks[0];
    out->bufferWidth = buffers.width;
    out->bufferHeight = buffers.height;
    Canvas target;
    CreateCanvas(windowDC, out->clientWidth, out->clientHeight, &target);
    RECT area = {0, 0, out->clientWidth, out->clientHeight};
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = look;

    SYSTEMTIME time = ClockTime(16, 41, 0);

    std::vector<double> first;
    for (int run = 0; run < options->faceRuns; ++run) {
        double start = Now();
        MarkClockFacesDirty(&clocks);
        DrawClockScreen(&clocks, &inputs, &time);
        first.push_back(Now() - start);
        StepTime(&time);
    }
    out->firstMs = Median(first);

    std::vector<double> draw;
    std::vector<double> shrink;
    std::vector<double> paint;
    for (int run = 0; run < options->steadyRuns; ++run) {
        double start = Now();
        DrawClockScreen(&clocks, &inputs, &time);
        draw.push_back(Now() - start);
        StepTime(&time);

        start = Now();
        PresentFrame(target.dc, 0, 0, out->clientWidth, out->clientHeight, &buffers);
        shrink.push_back(Now() - start);

        start = Now();
        DrawClockScreen(&clocks, &inputs, &time);
        PresentClockScreen(&clocks, target.dc, &area);
        paint.push_back(Now() - start);
        StepTime(&time);
    }
    out->steadyDrawMs = Median(draw);
    out->shrinkMs = Median(shrink);
    out->steadyPaintMs = Median(paint);

    ReleaseCanvas(&target);
    ReleaseClockScreen(&clocks);
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
}

double Ratio(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}

void PrintTable(const BenchOptions *options, const SizeFigures *sizes, int count, const PreviewFigures *preview,
                double baselineMB)
{
    printf("Tickabee benchmark: medians in ms (%d first paints, %d steady runs); memory in MB after %d and %d frames\n",
           options->faceRuns, options->steadyRuns, options->memoryFrames, 2 * options->memoryFrames);
    printf("%-20s %8s %8s %8s %8s %8s %7s %8s %8s %8s %8s %8s\n", "size", "first", "(cold)", "steady", "paint",
           "floor", "p/floor", "buffers", "private", "work.set", "growth", "first/p");
    for (int i = 0; i < count; ++i) {
        const SizeFigures &s = sizes[i];
        printf("%-20s %8.2f %8.2f %8.3f %8.3f %8.3f %7.2f %8.1f %8.1f %8.1f %8.2f %8.1f\n", s.label, s.firstMs,
               s.coldFirstMs, s.steadyDrawMs, s.steadyPaintMs, s.floorMs, Ratio(s.steadyPaintMs, s.floorMs),
               s.buffersMB, s.privateMB, s.workingSetMB, s.privateGrowthMB, Ratio(s.firstMs, s.steadyPaintMs));
    }
    // The picture's move a minute and the dimmed clock, against the steady paint above.
    printf("%-20s %8s %8s %8s %8s\n", "size", "paint", "move", "dimmed", "dim/p");
    for (int i = 0; i < count; ++i) {
        const SizeFigures &s = sizes[i];
        printf("%-20s %8.3f %8.3f %8.3f %8.2f\n", s.label, s.steadyPaintMs, s.moveMs, s.dimmedPaintMs,
               Ratio(s.dimmedPaintMs, s.steadyPaintMs));
    }
    // A second: only the hands' areas drawn and copied, against the whole paint above.
    printf("%-20s %8s %9s %9s %9s %8s %10s %10s %9s %8s\n", "size", "paint", "a second", "second/p", "no patch",
           "1st", "restored", "presented", "max/mon.", "patch MB");
    for (int i = 0; i < count; ++i) {
        const SizeFigures &s = sizes[i];
        printf("%-20s %8.3f %9.3f %9.3f %9.3f %8.3f %9.2f%% %9.2f%% %8.2f%% %8.2f\n", s.label, s.steadyPaintMs,
               s.secondMs, Ratio(s.secondMs, s.steadyPaintMs), s.unpatchedSecondMs, s.afterWholeSecondMs,
               100.0 * s.restoredShare,
               100.0 * s.presentedShare, 100.0 * s.presentedMonitorMax, s.patchMB);
    }
    printf("preview %dx%d (buffers %dx%d): first %.2f, steady %.3f, half-tone shrink %.3f, steady paint %.3f\n",
           preview->clientWidth, preview->clientHeight, preview->bufferWidth, preview->bufferHeight,
           preview->firstMs, preview->steadyDrawMs, preview->shrinkMs, preview->steadyPaintMs);
    printf("private memory before the first size: %.1f MB\n", baselineMB);
}

void PrintJson(const BenchOptions *options, const SizeFigures *sizes, int count, const PreviewFigures *preview,
               double baselineMB)
{
    printf("{\n  \"faceRuns\": %d, \"steadyRuns\": %d, \"memoryFrames\": %d, \"baselinePrivateMB\": %.2f,\n",
           options->faceRuns, options->steadyRuns, options->memoryFrames, baselineMB);
    printf("  \"sizes\": [\n");
    for (int i = 0; i < count; ++i) {
        const SizeFigures &s = sizes[i];
        printf("    {\"label\": \"%s\", \"monitors\": %d, \"width\": %d, \"height\": %d, \"firstMs\": %.4f, \"coldFirstMs\": %.4f, \"steadyDrawMs\": %.4f, "
               "\"steadyPaintMs\": %.4f, \"floorMs\": %.4f, \"paintToFloor\": %.4f, \"firstToPaint\": %.4f, "
               "\"moveMs\": %.4f, \"dimmedPaintMs\": %.4f, \"secondMs\": %.4f, \"secondToPaint\": %.4f, \"unpatchedSecondMs\": %.4f, \"firstSecondMs\": %.4f, "
               "\"restoredShare\": %.5f, \"presentedShare\": %.5f, \"presentedMonitorMax\": %.5f, "
               "\"buffersMB\": %.3f, \"patchMB\": %.3f, \"privateMB\": %.3f, \"workingSetMB\": %.3f, \"privateGrowthMB\": %.3f}%s\n",
               s.label, s.monitors, s.width, s.height, s.firstMs, s.coldFirstMs, s.steadyDrawMs, s.steadyPaintMs, s.floorMs,
               Ratio(s.steadyPaintMs, s.floorMs), Ratio(s.firstMs, s.steadyPaintMs), s.moveMs, s.dimmedPaintMs,
               s.secondMs, Ratio(s.secondMs, s.steadyPaintMs), s.unpatchedSecondMs, s.afterWholeSecondMs, s.restoredShare, s.presentedShare,
               s.presentedMonitorMax, s.buffersMB, s.patchMB, s.privateMB, s.workingSetMB, s.privateGrowthMB, i + 1 < count ? "," : "");
    }
    printf("  ],\n  \"preview\": {\"clientWidth\": %d, \"clientHeight\": %d, \"bufferWidth\": %d, \"bufferHeight\": %d, "
           "\"firstMs\": %.4f, \"steadyDrawMs\": %.4f, \"shrinkMs\": %.4f, \"steadyPaintMs\": %.4f}\n}\n",
           preview->clientWidth, preview->clientHeight, preview->bufferWidth, preview->bufferHeight,
           preview->firstMs, preview->steadyDrawMs, preview->shrinkMs, preview->steadyPaintMs);
}

// The goals the figures are judged by: exit code 0 whether they hold or not; they are reported.
void PrintGoals(const SizeFigures *sizes, int count)
{
    for (int i = 0; i < count; ++i) {
        const SizeFigures &s = sizes[i];
        if (s.width >= 1920) {
            double ratio = Ratio(s.steadyPaintMs, s.floorMs);
            printf("goal %s steady paint <= 1.5 x floor: %.2f %s\n", s.label, ratio,
                   ratio <= 1.5 ? "met" : "MISSED");
        }
        if (s.width == 1920 && s.monitors == 1) {
            double ratio = Ratio(s.firstMs, s.steadyPaintMs);
            printf("goal %s first paint <= 10 x steady paint: %.1f %s\n", s.label, ratio,
                   ratio <= 10.0 ? "met" : "MISSED");
        }
        // A second costs what the hands cost: a fifth of the whole paint at 1920 x 1080, a tenth at
        // 3840 x 2160, and presents at most 5% of any monitor's pixels.
        if (s.monitors == 1 && (s.width == 1920 || s.width == 3840)) {
            double most = s.width == 1920 ? 0.2 : 0.1;
            double ratio = Ratio(s.secondMs, s.steadyPaintMs);
            printf("goal %s a second <= %.1f x the whole paint: %.3f %s\n", s.label, most, ratio,
                   ratio <= most ? "met" : "MISSED");
        }
        printf("goal %s a second presents <= 5%% of a monitor: %.2f%% %s\n", s.label, 100.0 * s.presentedMonitorMax,
               s.presentedMonitorMax <= 0.05 ? "met" : "MISSED");
        double limit = s.buffersMB + 16.0;
        printf("goal %s private memory <= buffers + 16 MB (%.1f): %.1f %s; growth %.2f MB %s\n", s.label, limit, s.privateMB, s.privateMB <= limit ? "met" : "MISSED", s.privateGrowthMB,
               s.privateGrowthMB <= 0.5 ? "none" : "GROWING");
    }
}

BOOL ReadOptions(BenchOptions *options)
{
    ZeroMemory(options, sizeof(*options));
    options->memoryFrames = 1000;
    options->steadyRuns = 300;
    options->faceRuns = 7;
    // By default the pictures folder beside the program (build/pictures beside build/tickabee-bench.exe).
    GetModuleFileNameW(NULL, options->folder, ARRAYSIZE(options->folder));
    WCHAR *slash = wcsrchr(options->folder, L'\\');
    if (slash != NULL)
        *slash = L'\0';
    StringCchCatW(options->folder, ARRAYSIZE(options->folder), L"\\pictures");

    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == NULL)
        return FALSE;
    BOOL ok = TRUE;
    for (int i = 1; i < count && ok; ++i) {
        const WCHAR *a = arguments[i];
        BOOL hasValue = i + 1 < count;
        if (lstrcmpW(a, L"--json") == 0)
            options->json = TRUE;
        else if (lstrcmpW(a, L"--frames") == 0 && hasValue)
            options->memoryFrames = _wtoi(arguments[++i]);
        else if (lstrcmpW(a, L"--steady") == 0 && hasValue)
            options->steadyRuns = _wtoi(arguments[++i]);
        else if (lstrcmpW(a, L"--faces") == 0 && hasValue)
            options->faceRuns = _wtoi(arguments[++i]);
        else if (lstrcmpW(a, L"--fill") == 0)
            options->fill = TRUE;
        else if (lstrcmpW(a, L"--change") == 0 && hasValue)
            StringCchCopyW(options->changeFolder, ARRAYSIZE(options->changeFolder), arguments[++i]);
        else if (lstrcmpW(a, L"--photo") == 0)
            options->changeStyle = StylePhoto;
        else if (lstrcmpW(a, L"--folder") == 0 && hasValue)
            StringCchCopyW(options->folder, ARRAYSIZE(options->folder), arguments[++i]);
        else
            ok = FALSE;
    }
    LocalFree(arguments);
    if (options->memoryFrames < 1 || options->steadyRuns < 1 || options->faceRuns < 1)
        ok = FALSE;
    return ok;
}

}  // namespace

int main()
{
    BenchOptions options;
    if (!ReadOptions(&options)) {
        fprintf(stderr, "usage: tickabee-bench [--json] [--frames N] [--steady N] [--faces N] [--folder PATH]\n"
                        "       tickabee-bench [--json] [--fill] [--photo] --change PHOTOS\n");
        return 2;
    }
    if (options.changeFolder[0] != L'\0') {
        ULONG_PTR changeToken = 0;
        if (StartGdiplus(&changeToken) != Ok) {
            fprintf(stderr, "GDI+ did not start\n");
            return 1;
        }
        int result = RunChangeBench(options.changeFolder, options.json, options.fill, options.changeStyle);
        GdiplusShutdown(changeToken);
        return result;
    }
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), options.folder);
    WCHAR probe[PicturePathChars];
    if (!BuildPicturePath(probe, ARRAYSIZE(probe), settings.installFolder, wallpaperFolderName, settings.fileBack)
        || !IsPictureFile(probe))
        fprintf(stderr, "warning: %ls not found; the clock is drawn without its pictures\n", probe);

    ULONG_PTR token = 0;
    if (StartGdiplus(&token) != Ok) {
        fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    SIZE_T baseline = 0;
    SIZE_T workingSet = 0;
    ReadMemoryUsage(GetCurrentProcess(), &baseline, &workingSet);

    // One monitor at three sizes, then two side by side: equal, and landscape beside portrait.
    static const RECT one[][1] = {{{0, 0, 800, 600}}, {{0, 0, 1920, 1080}}, {{0, 0, 3840, 2160}}};
    static const RECT two[][2] = {
        {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
        {{0, 0, 2560, 1440}, {2560, 0, 3640, 1920}},
    };
    const int count = ARRAYSIZE(one) + ARRAYSIZE(two);
    SizeFigures sizes[count];
    // The saver's own typeface, loaded as the saver loads it (the program carries it too).
    ClockTypeface typeface;
    if (!LoadClockTypeface(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDR_TYPEFACE), &typeface))
        fprintf(stderr, "warning: the typeface did not load; the clock is drawn without its text\n");
    ClockLook look;
    ClockLookFromSettings(&settings, &typeface, &look);
    for (int i = 0; i < (int)ARRAYSIZE(one); ++i)
        MeasureLayout(&options, &look, one[i], 1, &sizes[i]);
    for (int i = 0; i < (int)ARRAYSIZE(two); ++i)
        MeasureLayout(&options, &look, two[i], 2, &sizes[ARRAYSIZE(one) + i]);
    PreviewFigures preview;
    MeasurePreview(&options, &look, &preview);

    if (options.json) {
        PrintJson(&options, sizes, ARRAYSIZE(sizes), &preview, baseline / megabyte);
    } else {
        PrintTable(&options, sizes, ARRAYSIZE(sizes), &preview, baseline / megabyte);
        PrintGoals(sizes, ARRAYSIZE(sizes));
    }
    ReleaseClockTypeface(&typeface);
    GdiplusShutdown(token);
    return 0;
}
