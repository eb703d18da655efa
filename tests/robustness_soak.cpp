// Thousands of frames at changing times and sizes, as the saver draws them, measured
// for growth of GDI objects, handles and private memory. The measure is first shown
// to see a leak: a hook that leaks one brush (or one block of memory) per frame must
// be caught by the same check that then passes the real soak.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/gdiplus_flat.h"
#include "support/test_support.h"
#include "tools/process_usage.h"
#include "support/clock_drawing.h"

namespace {

// Called after every frame; the leak tests use it to leak on purpose.
typedef void (*FrameHook)(int frame, void *context);

struct SoakFigures {
    ProcessUsage start;   // after a warm-up round through every size
    ProcessUsage end;
    int frames;
};

struct SoakSize {
    BOOL preview;
    int clientWidth;
    int clientHeight;
};

// Full-screen sizes and a preview, whose buffers are the enlarged 912 x 672.
const SoakSize soakSizes[] = {
    {FALSE, 640, 480}, {TRUE, 152, 112}, {FALSE, 801, 601}, {FALSE, 320, 240}, {FALSE, 1024, 768},
};

// Growth that counts as a leak: any GDI object or handle beyond a little slack, or
// more than 2 MB of private memory over the soak.
const DWORD gdiSlack = 2;
const DWORD handleSlack = 2;
const SIZE_T privateSlack = 2u << 20;

void AdvanceTime(SYSTEMTIME *time, int seconds)
{
    int total = (time->wHour * 60 + time->wMinute) * 60 + time->wSecond + seconds;
    total %= 24 * 3600;
    time->wHour = (WORD)(total / 3600);
    time->wMinute = (WORD)(total / 60 % 60);
    time->wSecond = (WORD)(total % 60);
}

// One paint the way the saver window does it: the frame, then the copy or the half-tone shrink.
void Paint(const ClockBuffers *buffers, const SoakSize *size, const Settings *settings, BOOL face,
           const SYSTEMTIME *time, HDC target)
{
    DrawClockForSettings(buffers->faceDC, buffers->frameDC, face, buffers->width, buffers->height, settings,
                         !size->preview, time);
    if (size->preview)
        PresentFrame(target, 0, 0, size->clientWidth, size->clientHeight, buffers);
    else
        PresentFrame(target, 0, 0, buffers->width, buffers->height, buffers);
}

// `framesPerSize` frames at each size in turn, buffers made afresh for each size as a new
// window would, the face drawn by the first frame only; the time moves one second a frame
// with an occasional jump (so minute 7 and both halves of the day come round).
void RunFrames(const Settings *settings, int frames, int framesPerSize, FrameHook hook, void *context,
               SYSTEMTIME *time)
{
    HDC screen = GetDC(NULL);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP targetBitmap = CreateCompatibleBitmap(screen, 1024, 768);
    HGDIOBJ previous = SelectObject(target, targetBitmap);
    ClockBuffers buffers;
    ZeroMemory(&buffers, sizeof(buffers));
    int sizeIndex = -1;
    for (int frame = 0; frame < frames; ++frame) {
        BOOL face = FALSE;
        if (frame % framesPerSize == 0) {
            ReleaseClockBuffers(&buffers);
            sizeIndex = (sizeIndex + 1) % (int)ARRAYSIZE(soakSizes);
            const SoakSize &size = soakSizes[sizeIndex];
            int width = 0;
            int height = 0;
            ChooseBufferSize(size.preview, size.clientWidth, size.clientHeight, &width, &height);
            CreateClockBuffers(screen, width, height, 0, &buffers);
            face = TRUE;
        }
        Paint(&buffers, &soakSizes[sizeIndex], settings, face, time, target);
        AdvanceTime(time, frame % 97 == 96 ? 37 * 60 + 1 : 1);
        if (hook != NULL)
            hook(frame, context);
    }
    ReleaseClockBuffers(&buffers);
    SelectObject(target, previous);
    DeleteObject(targetBitmap);
    DeleteDC(target);
    ReleaseDC(NULL, screen);
}

void RunSoak(int frames, FrameHook hook, void *context, SoakFigures *figures)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    std::wstring folder = BuildPath(L"pictures");
    lstrcpynW(settings.installFolder, folder.c_str(), SettingsTextChars);
    SYSTEMTIME time = ClockTime(11, 58, 30);

    // Warm-up: the first round through every size fills whatever the platform caches.
    RunFrames(&settings, 10 * ARRAYSIZE(soakSizes), 10, NULL, NULL, &time);
    ReadOwnUsage(&figures->start);
    RunFrames(&settings, frames, frames / 10, hook, context, &time);
    ReadOwnUsage(&figures->end);
    figures->frames = frames;
}

long long Growth(SIZE_T end, SIZE_T start)
{
    return (long long)end - (long long)start;
}

// The one check the leak tests and the real soak share.
::testing::AssertionResult NothingGrew(const SoakFigures &f)
{
    long long gdi = Growth(f.end.gdiObjects, f.start.gdiObjects);
    long long handles = Growth(f.end.handles, f.start.handles);
    long long privateBytes = Growth(f.end.privateBytes, f.start.privateBytes);
    std::string figures = "over " + std::to_string(f.frames) + " frames: GDI objects " +
                          std::to_string(f.start.gdiObjects) + " -> " + std::to_string(f.end.gdiObjects) +
                          ", handles " + std::to_string(f.start.handles) + " -> " + std::to_string(f.end.handles) +
                          ", private KB " + std::to_string(f.start.privateBytes / 1024) + " -> " +
                          std::to_string(f.end.privateBytes / 1024);
    if (gdi > (long long)gdiSlack || handles > (long long)handleSlack || privateBytes > (long long)privateSlack)
        return ::testing::AssertionFailure() << "grew " << figures;
    return ::testing::AssertionSuccess() << "steady " << figures;
}

::testing::Environment *const gdiplus = UseGdiplusInTests();

class Soak : public ::testing::Test {};

void LeakOneBrush(int frame, void *context)
{
    // Kept so the test can give them back afterwards; the soak itself never sees a delete.
    std::vector<HBRUSH> *leaked = (std::vector<HBRUSH> *)context;
    leaked->push_back(CreateSolidBrush(RGB(frame & 0xFF, 0, 0)));
}

void LeakMemory(int, void *context)
{
    std::vector<void *> *leaked = (std::vector<void *> *)context;
    const size_t bytes = 8192;
    void *block = HeapAlloc(GetProcessHeap(), 0, bytes);
    if (block != NULL)
        FillMemory(block, bytes, 0x5A);   // touched, so it is resident and counted
    leaked->push_back(block);
}

TEST_F(Soak, MeasureSeesOneLeakedBrushPerFrame)
{
    std::vector<HBRUSH> leaked;
    leaked.reserve(1000);
    SoakFigures figures;
    RunSoak(600, LeakOneBrush, &leaked, &figures);
    EXPECT_FALSE(NothingGrew(figures));
    EXPECT_GE(figures.end.gdiObjects, figures.start.gdiObjects + 600);
    for (HBRUSH brush : leaked)
        DeleteObject(brush);
}

TEST_F(Soak, MeasureSeesMemoryLeakedEveryFrame)
{
    std::vector<void *> leaked;
    leaked.reserve(1000);
    SoakFigures figures;
    RunSoak(600, LeakMemory, &leaked, &figures);   // about 4.7 MB
    EXPECT_FALSE(NothingGrew(figures));
    for (void *block : leaked)
        HeapFree(GetProcessHeap(), 0, block);
}

TEST_F(Soak, ThousandsOfFramesAtChangingTimesAndSizesLeakNothing)
{
    SoakFigures figures;
    RunSoak(3000, NULL, NULL, &figures);
    EXPECT_TRUE(NothingGrew(figures));
    printf("%s\n", NothingGrew(figures).message());
}

}  // namespace
