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

// A compatible bitmap as large as a clock's frame, for the frame drawn whole, and the two
// surfaces the frame shown and the whole frame are compared in.
struct Reference {
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ previous = NULL;
    Surface shown = {};
    Surface whole = {};
};

bool MakeReference(HDC screenDC, int width, int height, Reference *reference)
{
    reference->dc = CreateCompatibleDC(screenDC);
    reference->bitmap = CreateCompatibleBitmap(screenDC, width, height);
    if (reference->dc == NULL || reference->bitmap == NULL)
        return false;
    reference->previous = SelectObject(reference->dc, reference->bitmap);
    return MakeSurface(&reference->shown, width, height, RGB(0, 0, 0))
        && MakeSurface(&reference->whole, width, height, RGB(0, 0, 0));
}

void FreeReference(Reference *reference)
{
    FreeSurface(&reference->shown);
    FreeSurface(&reference->whole);
    if (reference->dc != NULL) {
        SelectObject(reference->dc, reference->previous);
        DeleteDC(reference->dc);
    }
    if (reference->bitmap != NULL)
        DeleteObject(reference->bitmap);
}

// The default look, with our pictures.
void DefaultLook(ClockLook *look)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    std::wstring pictures = BuildPath(L"pictures");
    wcsncpy(settings.installFolder, pictures.c_str(), ARRAYSIZE(settings.installFolder) - 1);
    ClockLookFromSettings(&settings, TestTypeface(), look);
}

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
        DefaultLook(&look);

        RECT monitor = {0, 0, c.width, c.height};
        DisplayLayout display;
        DisplaysOfMonitors(&monitor, 1, &display);
        HDC screenDC = GetDC(NULL);
        ZeroMemory(&screen, sizeof(screen));
        bool built = BuildMonitorClocks(screenDC, &display, FALSE, c.shift, &screen) != FALSE;
        bool made = MakeReference(screenDC, c.width, c.height, &reference);
        ReleaseDC(NULL, screenDC);
        ASSERT_TRUE(built);
        ASSERT_TRUE(made);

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
        FreeReference(&reference);
        ReleaseClockScreen(&screen);
    }

    // How many pixels of the frame the screen holds differ from the whole frame for `time`
    // (and where the first one is).
    int DifferentPixels(const SYSTEMTIME &time, POINT *first)
    {
        const ClockBuffers *clock = &screen.clocks[0];
        DrawClockFrameAt(clock->faceDC, reference.dc, clock->width, clock->height, clock->margin,
                         ClockOffsetAt(clock, &time), &inputs, &time);
        const Surface &shown = reference.shown;
        const Surface &whole = reference.whole;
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

// The patch each clock keeps (its face with the hour and minute shadows under the second's
// reach) is filled again by every whole frame: a new face or a dimmed one in the middle of a
// minute, a time change, a new minute and the picture's move never leave a second restoring
// from an old one; without a patch the seconds draw the same frames from the face alone.
class PatchChanges : public FrameChanges {
protected:
    // Another middle picture and caption, the same colour: a new face, the same hands.
    void DrawANewFace()
    {
        wcsncpy(look.pictureName, L"03.jpg", ARRAYSIZE(look.pictureName) - 1);
        wcsncpy(look.caption, L"Another face", ARRAYSIZE(look.caption) - 1);
        MarkClockFacesDirty(&screen);
        DrawClockScreenFaces(&screen, &look);
        if (inputs.dimmed)
            DimClockScreen(&screen);
    }

    void LoseThePatch()
    {
        ClockBuffers *clock = &screen.clocks[0];
        DeleteDC(clock->patchDC);
        DeleteObject(clock->patchBitmap);
        clock->patchDC = NULL;
        clock->patchBitmap = NULL;
        clock->patchWidth = 0;
        clock->patchHeight = 0;
    }
};

TEST_P(PatchChanges, ASecondNeverRestoresFromAPatchOfAnotherFace)
{
    const ChangesCase &c = GetParam();
    const long long screenPixels = (long long)c.width * c.height;
    ASSERT_NE(screen.clocks[0].patchDC, nullptr) << "the patch is made with the buffers";
    SYSTEMTIME time = ClockTime(c.hour, c.minute, c.second);
    enum { NewFaceAt = 5, DimAt = 25, ForgetAt = 35, LosePatchAt = 50 };
    int patched = 0;
    for (int step = 0; step < c.seconds; ++step, time = NextSecond(time)) {
        BOOL wholeExpected = step == 0 || time.wSecond == 0;
        if (step == NewFaceAt) {
            DrawANewFace();
            wholeExpected = TRUE;
        } else if (step == DimAt && !inputs.dimmed) {
            inputs.dimmed = TRUE;
            DimClockScreen(&screen);
            wholeExpected = TRUE;
        } else if (step == ForgetAt) {
            ForgetClockFrames(&screen);
            wholeExpected = TRUE;
        } else if (step == LosePatchAt) {
            LoseThePatch();
        }
        DrawClockScreenFrames(&screen, &inputs, &time);
        long long restored = ClockScreenRestoredPixels(&screen);
        const ClockFrameRecord *record = &screen.frames[0];
        if (wholeExpected)
            ASSERT_EQ(restored, screenPixels) << TimeText(time);
        else
            ASSERT_LT(restored, screenPixels / 10) << TimeText(time);
        // Every frame drawn with the patch there fills or uses it; none once it is gone.
        if (step < LosePatchAt) {
            ASSERT_FALSE(IsRectEmpty(&record->patch)) << TimeText(time);
            patched += wholeExpected ? 0 : 1;
        } else {
            ASSERT_TRUE(IsRectEmpty(&record->patch)) << TimeText(time);
        }
        POINT first = {0, 0};
        int different = DifferentPixels(time, &first);
        ASSERT_EQ(different, 0) << TimeText(time) << ": the first at " << first.x << "," << first.y;
    }
    EXPECT_GT(patched, 30);
}

// Across a new minute (at step 15), the overlay's minute where the case starts in minute 6.
const ChangesCase patchCases[] = {
    {"Landscape320Still", 320, 240, FALSE, FALSE, 10, 20, 45, 70},
    {"Landscape320MovingDimmed", 320, 240, TRUE, TRUE, 10, 20, 45, 70},
    {"Portrait240Moving", 240, 400, TRUE, FALSE, 10, 6, 45, 70},
    {"Tiny160Moving", 160, 90, TRUE, FALSE, 10, 6, 45, 70},
    {"Landscape1920Moving", 1920, 1080, TRUE, FALSE, 10, 6, 45, 70},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PatchChanges, ::testing::ValuesIn(patchCases), CaseName);

// Monitors of one size whose faces are the same copy their seconds from the first of them;
// one of another size or with another face draws its own. Every frame of every clock equals
// its own whole frame, second after second across new minutes, while one face changes alone in
// the middle of a minute (as the face job draws it), the faces dim, and the frames are forgotten.
class TwinChanges : public ::testing::Test {
protected:
    enum { Clocks = 4, Width = 320, Height = 240 };

    void SetUp() override
    {
        DefaultLook(&look);
        other = look;
        wcsncpy(other.caption, L"Another face", ARRAYSIZE(other.caption) - 1);
        // Three of one size side by side, the third with another face; a portrait after them.
        const RECT monitors[Clocks] = {{0, 0, Width, Height},
                                       {Width, 0, 2 * Width, Height},
                                       {2 * Width, 0, 3 * Width, Height},
                                       {3 * Width, 0, 3 * Width + Height, Width}};
        DisplayLayout display;
        DisplaysOfMonitors(monitors, Clocks, &display);
        HDC screenDC = GetDC(NULL);
        ZeroMemory(&screen, sizeof(screen));
        bool built = BuildMonitorClocks(screenDC, &display, FALSE, TRUE, &screen) != FALSE;
        bool made = MakeReference(screenDC, Width, Width, &reference);
        ReleaseDC(NULL, screenDC);
        ASSERT_TRUE(built);
        ASSERT_TRUE(made);
        ASSERT_EQ(screen.layout.clockCount, (int)Clocks);
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = &look;
        inputs.homePageOverlay = TRUE;
        for (int i = 0; i < Clocks; ++i)
            looks[i] = i == 2 ? other : look;
        DrawClockScreenFacesEach(&screen, looks);
    }

    void TearDown() override
    {
        FreeReference(&reference);
        ReleaseClockScreen(&screen);
    }

    // How many pixels of clock `index`'s frame differ from its whole frame for `time`.
    int DifferentPixels(int index, const SYSTEMTIME &time)
    {
        const ClockBuffers *clock = &screen.clocks[index];
        const Surface &shown = reference.shown;
        const Surface &whole = reference.whole;
        PatBlt(shown.dc, 0, 0, shown.width, shown.height, BLACKNESS);
        PatBlt(whole.dc, 0, 0, whole.width, whole.height, BLACKNESS);
        DrawClockFrameAt(clock->faceDC, reference.dc, clock->width, clock->height, clock->margin,
                         ClockOffsetAt(clock, &time), &inputs, &time);
        BitBlt(shown.dc, 0, 0, clock->width, clock->height, clock->frameDC, 0, 0, SRCCOPY);
        BitBlt(whole.dc, 0, 0, clock->width, clock->height, reference.dc, 0, 0, SRCCOPY);
        GdiFlush();
        int different = 0;
        for (size_t i = 0; i < (size_t)shown.width * shown.height; ++i)
            different += shown.bits[i] != whole.bits[i] ? 1 : 0;
        return different;
    }

    ClockLook look;
    ClockLook other;
    ClockLook looks[Clocks];
    ClockScreen screen;
    ClockInputs inputs;
    Reference reference;
};

TEST_F(TwinChanges, EqualFacesShareTheirSecondsAndEveryFrameEqualsItsWholeFrame)
{
    SYSTEMTIME time = ClockTime(10, 6, 45);
    // At 10:07:05 clock 0 gets the other face alone (clock 1 keeps its own, clock 2 has that
    // one too); at 10:07:35 clock 2's face is drawn again alone, as the face job draws one
    // face after another, while clock 0 draws only its second; at 10:08:10 clock 0 gets its
    // face back and the faces dim; at 10:08:40 the frames are forgotten.
    enum { OwnFaceAt = 20, AloneAt = 50, BackAndDimAt = 85, ForgetAt = 115, Steps = 140 };
    int copied = 0;
    for (int step = 0; step < Steps; ++step, time = NextSecond(time)) {
        if (step == OwnFaceAt || step == BackAndDimAt) {
            looks[0] = step == OwnFaceAt ? other : look;
            screen.clocks[0].faceDirty = TRUE;
            DrawClockScreenFacesEach(&screen, looks);
            EXPECT_EQ(screen.faceTwins[1], 0) << "a twin of a face that changed";
        }
        if (step == AloneAt) {
            screen.clocks[2].faceDirty = TRUE;
            DrawClockScreenFacesEach(&screen, looks);
            EXPECT_EQ(screen.faceTwins[2], 0) << "a twin of a face drawn again";
        }
        if (step == BackAndDimAt) {
            inputs.dimmed = TRUE;
            DimClockScreen(&screen);
        }
        if (step == ForgetAt)
            ForgetClockFrames(&screen);
        DrawClockScreenFrames(&screen, &inputs, &time);
        // Another size never has a twin. Clock 1 has clock 0 while their faces are the same;
        // clock 2 has it while clock 0 has clock 2's face. Each is known at the first drawing
        // after a face changed.
        ASSERT_EQ(screen.faceTwins[3], 0) << TimeText(time);
        bool sameFaces = step < OwnFaceAt || step >= BackAndDimAt;
        ASSERT_EQ(screen.faceTwins[1], sameFaces ? 1 : 0) << TimeText(time);
        ASSERT_EQ(screen.faceTwins[2], sameFaces ? 0 : 1) << TimeText(time);
        for (int i = 0; i < Clocks; ++i) {
            int twin = screen.faceTwins[i] - 1;
            if (twin >= 0 && time.wSecond != 0 && step != 0 && step != OwnFaceAt && step != AloneAt
                && step != BackAndDimAt && step != ForgetAt)
                ++copied;
            ASSERT_EQ(DifferentPixels(i, time), 0) << "clock " << i << " at " << TimeText(time);
        }
    }
    EXPECT_GT(copied, 70);
}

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
