// Where the hands' areas lie and what a new frame draws again: the rectangles along a hand
// line, a second's areas, their pixel counts, and the choice between nothing, the second's
// areas and the whole frame.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "render/clock_areas.h"
#include "render/clock_math.h"
#include "render/picture_shift.h"

namespace {

bool Covers(const ClockAreas &areas, int x, int y)
{
    for (int i = 0; i < areas.count; ++i) {
        const RECT &r = areas.rects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    }
    return false;
}

// Every pixel whose square comes within the pen's half width (plus one pixel of anti-aliasing)
// of the line from the tip to the pivot, the round cap about the tip included.
void ExpectLineCovered(const ClockAreas &areas, int pivotX, int pivotY, int length, double angle, int penWidth,
                       int width, int height)
{
    HandTip tip = ComputeHandTip(pivotX, pivotY, length, angle);
    double reach = penWidth / 2.0 + 1.0;
    double dx = tip.x - pivotX;
    double dy = tip.y - pivotY;
    double squared = dx * dx + dy * dy;
    int left = (int)floor(fmin(tip.x, pivotX) - reach) - 1;
    int right = (int)ceil(fmax(tip.x, pivotX) + reach) + 1;
    int top = (int)floor(fmin(tip.y, pivotY) - reach) - 1;
    int bottom = (int)ceil(fmax(tip.y, pivotY) + reach) + 1;
    int missed = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height)
                continue;
            // The pixel's square is [x, x + 1) x [y, y + 1); its centre is tested one pixel wider.
            double px = x + 0.5 - pivotX;
            double py = y + 0.5 - pivotY;
            double t = squared > 0 ? (px * dx + py * dy) / squared : 0;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            double ex = px - t * dx;
            double ey = py - t * dy;
            if (sqrt(ex * ex + ey * ey) <= reach + 0.71 && !Covers(areas, x, y))
                ++missed;
        }
    }
    EXPECT_EQ(missed, 0) << "pixels of the line outside its areas";
}

struct LineCase {
    int length;
    int degrees;
    int penWidth;
};

class LineAreas : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineAreas, CoverTheWholeLineAndLittleMore)
{
    const LineCase &c = GetParam();
    const int width = 4000, height = 4000, px = 2000, py = 2000;
    double angle = c.degrees * degreesToRadians;
    ClockAreas areas;
    ClearClockAreas(&areas);
    AddLineAreas(&areas, px, py, c.length, angle, c.penWidth, width, height);
    EXPECT_EQ(areas.count, LinePieceCount(c.length, angle, c.penWidth));
    ExpectLineCovered(areas, px, py, c.length, angle, c.penWidth, width, height);
    // Not one box about a slanting line: upright rectangles along a band at 45 degrees cover at
    // least 2 sqrt(2) times the band; these stay within 3.3 times it.
    double band = (c.length + c.penWidth + 2.0 * AreaPadding + 2) * (c.penWidth + 2.0 * AreaPadding + 2);
    EXPECT_LE((double)AreaPixels(&areas), 3.3 * band) << areas.count << " pieces";
}

INSTANTIATE_TEST_SUITE_P(Hands, LineAreas, ::testing::Values(
    LineCase{307, 0, 6}, LineCase{307, 90, 6}, LineCase{307, 180, 6}, LineCase{307, 270, 6},
    LineCase{307, 45, 6}, LineCase{307, 30, 6}, LineCase{307, 138, 18}, LineCase{615, 45, 10},
    LineCase{615, 225, 10}, LineCase{615, 312, 20}, LineCase{76, 45, 12}, LineCase{42, 200, 8},
    LineCase{136, 6, 2}, LineCase{136, 354, 2}, LineCase{34, 120, 4}, LineCase{0, 45, 4},
    LineCase{230, 105, 27}));

TEST(LineAreas, OnePieceAlongAnAxisAndMoreTheMoreTheLineSlants)
{
    EXPECT_EQ(LinePieceCount(307, 0.0, 6), 1);
    EXPECT_EQ(LinePieceCount(307, 90 * degreesToRadians, 6), 1);
    EXPECT_EQ(LinePieceCount(0, 45 * degreesToRadians, 6), 1);
    int previous = 1;
    for (int degrees = 0; degrees <= 45; degrees += 3) {
        int pieces = LinePieceCount(307, degrees * degreesToRadians, 6);
        EXPECT_GE(pieces, previous) << degrees;
        previous = pieces;
    }
    EXPECT_GT(previous, 8);
    EXPECT_EQ(LinePieceCount(5000, 45 * degreesToRadians, 2), (int)MaxLinePieces);
    // A wider pen needs fewer pieces for the same line.
    EXPECT_LT(LinePieceCount(307, 45 * degreesToRadians, 27), LinePieceCount(307, 45 * degreesToRadians, 6));
}

TEST(ClockAreaList, RectanglesAreCutToTheFrameAndEmptyOnesLeftOut)
{
    ClockAreas areas;
    ClearClockAreas(&areas);
    const RECT inside = {10, 10, 20, 20};
    const RECT across = {-5, 90, 30, 130};
    const RECT outside = {200, 0, 210, 10};
    const RECT empty = {50, 50, 50, 60};
    AddClockArea(&areas, &inside, 100, 100);
    AddClockArea(&areas, &across, 100, 100);
    AddClockArea(&areas, &outside, 100, 100);
    AddClockArea(&areas, &empty, 100, 100);
    ASSERT_EQ(areas.count, 2);
    EXPECT_TRUE(EqualRect(&areas.rects[0], &inside));
    const RECT cut = {0, 90, 30, 100};
    EXPECT_TRUE(EqualRect(&areas.rects[1], &cut));
}

TEST(ClockAreaList, AFullListGrowsItsLastRectangleSoThatEverythingStaysCovered)
{
    ClockAreas areas;
    ClearClockAreas(&areas);
    for (int i = 0; i < MaxClockAreas; ++i) {
        RECT r = {i, 0, i + 1, 1};
        AddClockArea(&areas, &r, 1000, 1000);
    }
    ASSERT_EQ(areas.count, (int)MaxClockAreas);
    const RECT late = {500, 500, 510, 520};
    AddClockArea(&areas, &late, 1000, 1000);
    EXPECT_EQ(areas.count, (int)MaxClockAreas);
    EXPECT_TRUE(Covers(areas, 505, 510));
    EXPECT_TRUE(Covers(areas, MaxClockAreas - 1, 0));
    EXPECT_TRUE(Covers(areas, 0, 0));
}

struct PixelCase {
    const char *name;
    std::vector<RECT> rects;
    long long pixels;
};

TEST(ClockAreaList, PixelsAreCountedOnceHoweverManyRectanglesHoldThem)
{
    const PixelCase cases[] = {
        {"none", {}, 0},
        {"one", {{0, 0, 10, 20}}, 200},
        {"apart", {{0, 0, 10, 10}, {20, 20, 25, 30}}, 150},
        {"the same twice", {{5, 5, 15, 15}, {5, 5, 15, 15}}, 100},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 175},
        {"one inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 10000},
        {"a cross", {{0, 10, 30, 20}, {10, 0, 20, 30}}, 500},
        {"three over one spot", {{0, 0, 4, 4}, {2, 2, 6, 6}, {1, 1, 5, 5}}, 16 + 16 + 16 - 4 - 9 - 9 + 4},
        {"touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 200},
    };
    for (const PixelCase &c : cases) {
        ClockAreas areas;
        ClearClockAreas(&areas);
        for (const RECT &r : c.rects)
            AddClockArea(&areas, &r, 1000, 1000);
        EXPECT_EQ(AreaPixels(&areas), c.pixels) << c.name;
    }
}

TEST(ClockAreaList, ListsMeetWhereARectangleOfOneOverlapsOneOfTheOther)
{
    ClockAreas a;
    ClockAreas b;
    ClearClockAreas(&a);
    ClearClockAreas(&b);
    const RECT left = {0, 0, 10, 10};
    const RECT right = {10, 0, 20, 10};
    const RECT distant = {50, 50, 60, 60};
    AddClockArea(&a, &left, 100, 100);
    AddClockArea(&b, &right, 100, 100);
    EXPECT_FALSE(AreasMeet(&a, &b)) << "touching edges do not meet";
    AddClockArea(&b, &distant, 100, 100);
    EXPECT_FALSE(AreasMeet(&a, &b));
    const RECT corner = {9, 9, 12, 12};
    AddClockArea(&b, &corner, 100, 100);
    EXPECT_TRUE(AreasMeet(&a, &b));
    EXPECT_TRUE(AreasMeetRect(&a, &corner));
    EXPECT_FALSE(AreasMeetRect(&a, &distant));
}

// The second's areas: its hand, tail, both shadows and the caps, a small share of the screen.
TEST(SecondAreas, CoverTheSecondHandTailShadowsAndCapsInASmallShareOfTheScreen)
{
    const struct {
        int width, height;
        double maxShare;
    } screens[] = {{1920, 1080, 0.012}, {3840, 2160, 0.007}, {640, 480, 0.03}, {1080, 1920, 0.012}};
    for (const auto &s : screens) {
        ClockGeometry g = ComputeClockGeometry(s.width, s.height);
        HandLengths lengths = ComputeHandLengths(g.dialRadius);
        int u = g.unit;
        for (int second = 0; second < 60; ++second) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " second "
                         + std::to_string(second));
            ClockAreas areas;
            ComputeSecondAreas(g.centerX, g.centerY, g.dialRadius, u, second, s.width, s.height, &areas);
            EXPECT_LE(areas.count, (int)MaxSecondAreas);
            const int pivots[2][2] = {{g.centerX, g.centerY}, {g.centerX - handsOffset, g.centerY - handsOffset}};
            for (const int *p : pivots) {
                ExpectLineCovered(areas, p[0], p[1], lengths.minute, SecondAngle(second), 2 * u, s.width, s.height);
                ExpectLineCovered(areas, p[0], p[1], lengths.tail, TailAngle(second), 4 * u, s.width, s.height);
                for (int dy = -5 * u - 1; dy <= 5 * u + 1; ++dy)
                    for (int dx = -5 * u - 1; dx <= 5 * u + 1; ++dx)
                        EXPECT_TRUE(Covers(areas, p[0] + dx, p[1] + dy)) << "cap at " << dx << "," << dy;
            }
            double share = (double)AreaPixels(&areas) / ((double)s.width * s.height);
            EXPECT_LE(share, s.maxShare);
        }
    }
}

TEST(SecondAreas, AMovedClockHasItsAreasMovedAndAllStayWithinTheFrame)
{
    ClockGeometry g = ComputeClockGeometry(800, 600);
    ClockAreas home;
    ClockAreas moved;
    ComputeSecondAreas(g.centerX, g.centerY, g.dialRadius, g.unit, 17, 800, 600, &home);
    ComputeSecondAreas(g.centerX + 3, g.centerY - 2, g.dialRadius, g.unit, 17, 800, 600, &moved);
    ASSERT_EQ(home.count, moved.count);
    for (int i = 0; i < home.count; ++i) {
        EXPECT_EQ(moved.rects[i].left, home.rects[i].left + 3);
        EXPECT_EQ(moved.rects[i].top, home.rects[i].top - 2);
    }
    // A tiny frame: the areas are cut to it.
    ClockGeometry tiny = ComputeClockGeometry(30, 20);
    ClockAreas cut;
    ComputeSecondAreas(tiny.centerX, tiny.centerY, tiny.dialRadius, tiny.unit, 45, 30, 20, &cut);
    for (int i = 0; i < cut.count; ++i) {
        EXPECT_GE(cut.rects[i].left, 0);
        EXPECT_GE(cut.rects[i].top, 0);
        EXPECT_LE(cut.rects[i].right, 30);
        EXPECT_LE(cut.rects[i].bottom, 20);
        EXPECT_LT(cut.rects[i].left, cut.rects[i].right);
        EXPECT_LT(cut.rects[i].top, cut.rects[i].bottom);
    }
}

// The reach, what lies under any second's drawing: it holds every second's areas, wherever the
// picture's move puts the clock, and a bitmap of SecondReachSize holds the reach at every such
// place, a small part of the frame.
TEST(SecondReach, HoldsEverySecondsAreasAndFitsThePatchAtEveryPlaceThePictureMovesTo)
{
    const struct {
        int width, height;
        double maxShare;   // of the frame's pixels, for the patch (0: a frame it is cut to)
    } screens[] = {{1920, 1080, 0.20}, {3840, 2160, 0.20}, {2560, 1600, 0.22}, {1080, 1920, 0.20},
                   {320, 240, 0.40}, {160, 90, 0.60}, {30, 20, 0}};
    for (const auto &s : screens) {
        ClockGeometry g = ComputeClockGeometry(s.width, s.height);
        SIZE size = SecondReachSize(g.dialRadius, g.unit);
        ASSERT_GT(size.cx, 0);
        ASSERT_GT(size.cy, 0);
        if (s.maxShare > 0)
            EXPECT_LE((double)size.cx * size.cy, s.maxShare * s.width * s.height) << s.width << "x" << s.height;
        for (int minute = 0; minute < 24 * 60; minute += 7) {
            POINT offset = ShiftOffset(minute, s.width, s.height);
            int cx = g.centerX + offset.x;
            int cy = g.centerY + offset.y;
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " minute "
                         + std::to_string(minute));
            RECT reach;
            ComputeSecondReach(cx, cy, g.dialRadius, g.unit, s.width, s.height, &reach);
            ASSERT_FALSE(IsRectEmpty(&reach));
            EXPECT_GE(reach.left, 0);
            EXPECT_GE(reach.top, 0);
            EXPECT_LE(reach.right, s.width);
            EXPECT_LE(reach.bottom, s.height);
            EXPECT_LE(reach.right - reach.left, size.cx);
            EXPECT_LE(reach.bottom - reach.top, size.cy);
            if (minute % 63 != 0)
                continue;
            for (int second = 0; second < 60; ++second) {
                ClockAreas areas;
                ComputeSecondAreas(cx, cy, g.dialRadius, g.unit, second, s.width, s.height, &areas);
                for (int i = 0; i < areas.count; ++i) {
                    RECT common;
                    IntersectRect(&common, &areas.rects[i], &reach);
                    EXPECT_TRUE(EqualRect(&common, &areas.rects[i])) << "second " << second << " area " << i;
                }
            }
        }
    }
    // At 1920 x 1080 (R 513, u 3) the second hand reaches 307 pixels from either pivot, with
    // its pen and its edge (u on each side), the padding and the hands' pivot 7 pixels up and
    // left: about 640 pixels a side.
    ClockGeometry hd = ComputeClockGeometry(1920, 1080);
    SIZE hdSize = SecondReachSize(hd.dialRadius, hd.unit);
    EXPECT_GE(hdSize.cx, 2 * 307 + 7);
    EXPECT_LE(hdSize.cx, 2 * 307 + 7 + 2 * (3 + HandEdgeWidth(3) + AreaPadding + 1) + 4 + 2);
}

ClockFrameRecord Record(int hour, int minute, int second)
{
    ClockFrameRecord r;
    ZeroMemory(&r, sizeof(r));
    r.drawn = TRUE;
    r.hour = hour;
    r.minute = minute;
    r.second = second;
    r.offset.x = 2;
    r.offset.y = -1;
    r.overlay = TRUE;
    r.fullColor = 0xFF0080FF;
    r.darkColor = 0xFF00407F;
    return r;
}

TEST(FrameChanges, OnlyANewSecondOfTheSameMinuteIsDrawnInPart)
{
    const ClockFrameRecord shown = Record(10, 6, 59);
    const struct {
        const char *name;
        void (*change)(ClockFrameRecord *next);
        FrameChange expected;
    } cases[] = {
        {"the same second", [](ClockFrameRecord *) {}, FrameUnchanged},
        {"the next second", [](ClockFrameRecord *n) { n->second = 0; }, FrameSecondOnly},
        {"a second back", [](ClockFrameRecord *n) { n->second = 58; }, FrameSecondOnly},
        {"a new minute", [](ClockFrameRecord *n) { n->minute = 7; n->second = 0; }, FrameWhole},
        {"the overlay's minute ends", [](ClockFrameRecord *n) { n->minute = 8; }, FrameWhole},
        {"the same minute of another hour", [](ClockFrameRecord *n) { n->hour = 11; }, FrameWhole},
        {"the picture moved", [](ClockFrameRecord *n) { n->offset.x = 3; }, FrameWhole},
        {"the picture moved down", [](ClockFrameRecord *n) { n->offset.y = 0; }, FrameWhole},
        {"the overlay no longer allowed", [](ClockFrameRecord *n) { n->overlay = FALSE; }, FrameWhole},
        {"dimmed hands", [](ClockFrameRecord *n) { n->fullColor = DimmedColor(n->fullColor); }, FrameWhole},
        {"another dark colour", [](ClockFrameRecord *n) { n->darkColor = 0xFF000000; }, FrameWhole},
    };
    for (const auto &c : cases) {
        ClockFrameRecord next = shown;
        next.drawn = FALSE;   // what the next frame is to show never counts as drawn
        c.change(&next);
        EXPECT_EQ(ChooseFrameChange(&shown, &next), c.expected) << c.name;
    }
    ClockFrameRecord unknown = shown;
    unknown.drawn = FALSE;
    EXPECT_EQ(ChooseFrameChange(&unknown, &shown), FrameWhole) << "nothing known of the frame";
}

}  // namespace
