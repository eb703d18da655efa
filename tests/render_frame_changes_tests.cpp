// Frames drawn second after second through the screen of clocks, as the saver draws them
// (only the hands' areas at a new second, the whole frame at a new minute), against the whole
// frame drawn afresh for the same time: equal pixel for pixel, every second of whole hours
// across minute changes and the overlay's minute, at several sizes, with the picture moving
// and still, dimmed and not.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "render/clock.h"
#include "render/clock_math.h"
#include "render/clock_screen.h"
#include "render/picture_shift.h"
#include "settings/settings.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

struct ChangesCase {
    const char *name;
    int width;
    int height;
    BOOL shift;       // the picture moves each minute
    BOOL dimmed;
    int hour;         // the first second drawn
    int minute;
    int second;
    int seconds;      // how many seconds are drawn, one after the other
};

void PrintTo(const ChangesCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<ChangesCase> &info)
{
    return info.param.name;
}

// A compatible bitmap as large as a clock's frame, for the frame drawn whole.
struct Reference {
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ previous = NULL;
};

SYSTEMTIME NextSecond(SYSTEMTIME time)
{
    int seconds = (time.wHour * 3600 + time.wMinute * 60 + time.wSecond + 1) % (24 * 3600);
    return ClockTime(seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string TimeText(const SYSTEMTIME &time)
{
    char text[16];
    wsprintfA(text, "%02d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
    return text;
}

class FrameChanges : public ::testing::TestWithParam<ChangesCase> {
protected:
    void SetUp() override
    {
        const ChangesCase &c = GetParam();
        Settings settings;
        ZeroMemory(&settings, sizeof(settings));
        SetDefaultSettings(&settings);
        std::wstring pictures = BuildPath(L"pictures");
        wcsncpy(settings.installFolder, pictures.c_str(), ARRAYSIZE(settings.installFolder) - 1);
        ClockLookFromSettings(&settings, TestTypeface(), &look);

        RECT monitor = {0, 0, c.width, c.height};
        DisplayLayout display;
        DisplaysOfMonitors(&monitor, 1, &display);
        HDC screenDC = GetDC(NULL);
        ZeroMemory(&screen, sizeof(screen));
        ASSERT_TRUE(BuildMonitorClocks(screenDC, &display, FALSE, c.shift, &screen));
        reference.dc = CreateCompatibleDC(screenDC);
        reference.bitmap = CreateCompatibleBitmap(screenDC, c.width, c.height);
        ReleaseDC(NULL, screenDC);
        ASSERT_NE(reference.bitmap, nullptr);
        reference.previous = SelectObject(reference.dc, reference.bitmap);
        ASSERT_TRUE(MakeSurface(&shown, c.width, c.height, RGB(0, 0, 0)));
        ASSERT_TRUE(MakeSurface(&whole, c.width, c.height, RGB(0, 0, 0)));

        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = &look;
        inputs.homePageOverlay = TRUE;
        inputs.dimmed = c.dimmed;
        DrawClockScreenFaces(&screen, &look);
        if (c.dimmed)
            DimClockScreen(&screen);
    }

    void TearDown() override
    {
        FreeSurface(&shown);
        FreeSurface(&whole);
        if (reference.dc != NULL) {
            SelectObject(reference.dc, reference.previous);
            DeleteDC(reference.dc);
        }
        if (reference.bitmap != NULL)
            DeleteObject(reference.bitmap);
        ReleaseClockScreen(&screen);
    }

    // How many pixels of the frame the screen holds differ from the whole frame for `time`
    // (and where the first one is).
    int DifferentPixels(const SYSTEMTIME &time, POINT *first)
    {
        const ClockBuffers *clock = &screen.clocks[0];
        DrawClockFrameAt(clock->faceDC, reference.dc, clock->width, clock->height, clock->margin,
                         ClockOffsetAt(clock, &time), &inputs, &time);
        BitBlt(shown.dc, 0, 0, shown.width, shown.height, clock->frameDC, 0, 0, SRCCOPY);
        BitBlt(whole.dc, 0, 0, whole.width, whole.height, reference.dc, 0, 0, SRCCOPY);
        GdiFlush();
        size_t count = (size_t)shown.width * shown.height;
        if (memcmp(shown.bits, whole.bits, count * sizeof(DWORD)) == 0)
            return 0;
        int different = 0;
        for (size_t i = 0; i < count; ++i) {
            if (shown.bits[i] != whole.bits[i]) {
                if (different++ == 0) {
                    first->x = (LONG)(i % shown.width);
                    first->y = (LONG)(i / shown.width);
                }
            }
        }
        return different;
    }

    ClockLook look;
    ClockScreen screen;
    ClockInputs inputs;
    Reference reference;
    Surface shown = {};
    Surface whole = {};
};

TEST_P(FrameChanges, EverySecondEqualsTheWholeFrameDrawnAfresh)
{
    const ChangesCase &c = GetParam();
    const long long screenPixels = (long long)c.width * c.height;
    SYSTEMTIME time = ClockTime(c.hour, c.minute, c.second);
    int inPart = 0;
    int whole = 0;
    for (int step = 0; step < c.seconds; ++step, time = NextSecond(time)) {
        const ClockScreenChanges *changes = DrawClockScreenFrames(&screen, &inputs, &time);
        ASSERT_EQ(changes->clockCount, 1);
        long long restored = ClockScreenRestoredPixels(&screen);
        // The first frame, and each new minute's, is drawn whole; every other second in part.
        if (step == 0 || time.wSecond == 0) {
            ASSERT_EQ(restored, screenPixels) << TimeText(time);
            ++whole;
        } else {
            ASSERT_GT(restored, 0) << TimeText(time);
            ASSERT_LT(restored, screenPixels / 10) << TimeText(time);
            ++inPart;
        }
        POINT first = {0, 0};
        int different = DifferentPixels(time, &first);
        ASSERT_EQ(different, 0) << TimeText(time) << ": the first at " << first.x << "," << first.y;
    }
    EXPECT_EQ(whole + inPart, c.seconds);
}

// Whole hours at small sizes (a landscape, a portrait, and one so small that the hands cross
// the overlay's band), from 10:06:30 to 11:06:30: 60 new minutes, the overlay's minute from
// its start to its end, and a new hour. Then larger landscapes, a portrait and a screen whose
// picture moves the farthest (24 pixels: a shorter side of 1600), each over the overlay's
// minute and the minutes beside it (or over midnight).
const ChangesCase changesCases[] = {
    {"Landscape320Still", 320, 240, FALSE, FALSE, 10, 6, 30, 3600},
    {"Landscape320Moving", 320, 240, TRUE, FALSE, 10, 6, 30, 3600},
    {"Landscape320StillDimmed", 320, 240, FALSE, TRUE, 10, 6, 30, 3600},
    {"Landscape320MovingDimmed", 320, 240, TRUE, TRUE, 10, 6, 30, 3600},
    {"Portrait240Still", 240, 400, FALSE, FALSE, 10, 6, 30, 3600},
    {"Portrait240Moving", 240, 400, TRUE, FALSE, 10, 6, 30, 3600},
    {"Portrait240StillDimmed", 240, 400, FALSE, TRUE, 10, 6, 30, 3600},
    {"Portrait240MovingDimmed", 240, 400, TRUE, TRUE, 10, 6, 30, 3600},
    {"Tiny160Moving", 160, 90, TRUE, FALSE, 10, 6, 30, 3600},
    {"Tiny160StillDimmed", 160, 90, FALSE, TRUE, 10, 6, 30, 3600},
    {"Landscape1024Moving", 1024, 768, TRUE, FALSE, 10, 5, 50, 200},
    {"Landscape1024StillDimmed", 1024, 768, FALSE, TRUE, 23, 59, 30, 90},
    {"Landscape1920Moving", 1920, 1080, TRUE, FALSE, 10, 6, 50, 80},
    {"Portrait1080Moving", 1080, 1920, TRUE, FALSE, 10, 5, 50, 200},
    {"Portrait1080StillDimmed", 1080, 1920, FALSE, TRUE, 10, 6, 50, 80},
    {"FarthestMove2560Moving", 2560, 1600, TRUE, FALSE, 10, 5, 50, 200},
    {"FarthestMove2560MovingDimmed", 2560, 1600, TRUE, TRUE, 10, 6, 50, 80},
    {"FarthestMove2560Still", 2560, 1600, FALSE, FALSE, 10, 7, 50, 20},
};

INSTANTIATE_TEST_SUITE_P(Sizes, FrameChanges, ::testing::ValuesIn(changesCases), CaseName);

// The reach the farthest-moving case relies on.
TEST(FrameChangesSizes, TheLargestCaseMovesItsPictureTwentyFourPixels)
{
    EXPECT_EQ(ShiftReach(2560, 1600), 24);
    EXPECT_GT(ShiftReach(320, 240), 0);
    EXPECT_GT(ShiftReach(240, 400), 0);
    EXPECT_GT(ShiftReach(160, 90), 0);
    // So small that the second hand reaches into the address's band at the top.
    ClockGeometry tiny = ComputeClockGeometry(160, 90);
    EXPECT_LT(tiny.centerY - handsOffset - ComputeHandLengths(tiny.dialRadius).minute, 40);
}

}  // namespace
