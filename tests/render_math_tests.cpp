// The clock's arithmetic against worked examples: geometry, radii, colours, numeral
// boxes, picture fits, hands, angles, picture paths, the picture size limit and the
// reduced decodes of previews, and the render tool's arguments.
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "render/clock_date.h"
#include "render/clock.h"
#include "render/clock_math.h"
#include "render/monitor_layout.h"
#include "render/picture_loading.h"
#include "render/picture_path.h"
#include "render/picture_shift.h"
#include "tools/render_args.h"

namespace {

struct GeometryCase {
    int width, height;
    int cx, cy, m, u, r;
};

class GeometryCases : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryCases, CentreHalfSizeUnitAndDialRadius)
{
    const GeometryCase &c = GetParam();
    ClockGeometry g = ComputeClockGeometry(c.width, c.height);
    EXPECT_EQ(g.centerX, c.cx);
    EXPECT_EQ(g.centerY, c.cy);
    EXPECT_EQ(g.halfSize, c.m);
    EXPECT_EQ(g.unit, c.u);
    EXPECT_EQ(g.dialRadius, c.r);
}

INSTANTIATE_TEST_SUITE_P(Screens, GeometryCases, ::testing::Values(
    GeometryCase{1920, 1080, 960, 540, 540, 3, 513},
    GeometryCase{1024, 768, 512, 384, 384, 2, 364},     // R from 364.8
    GeometryCase{800, 600, 400, 300, 300, 2, 285},
    GeometryCase{640, 480, 320, 240, 240, 1, 228},
    GeometryCase{801, 600, 400, 300, 300, 2, 285},      // an odd width rounds the centre down
    GeometryCase{510, 600, 255, 300, 255, 1, 242},      // u steps from 1 to 2 between m 255 and 256
    GeometryCase{512, 600, 256, 300, 256, 2, 243},
    GeometryCase{1022, 1080, 511, 540, 511, 2, 485},    // and from 2 to 3 between 511 and 512
    GeometryCase{1024, 1080, 512, 540, 512, 3, 486}));

struct RadiiCase {
    int r;
    int r90, r85, r82, r80, box, rn;
};

class RadiiCases : public ::testing::TestWithParam<RadiiCase> {};

TEST_P(RadiiCases, EachRadiusTruncatedFromTheDialRadius)
{
    const RadiiCase &c = GetParam();
    FaceRadii r = ComputeFaceRadii(c.r);
    EXPECT_EQ(r.r90, c.r90);
    EXPECT_EQ(r.r85, c.r85);
    EXPECT_EQ(r.r82, c.r82);
    EXPECT_EQ(r.r80, c.r80);
    EXPECT_EQ(r.pictureBox, c.box);
    EXPECT_EQ(r.numeralRadius, c.rn);
}

INSTANTIATE_TEST_SUITE_P(Screens, RadiiCases, ::testing::Values(
    RadiiCase{513, 461, 436, 420, 410, 615, 356},    // 1920 x 1080
    RadiiCase{364, 327, 309, 298, 291, 436, 253},    // 1024 x 768
    RadiiCase{285, 256, 242, 233, 228, 342, 198},    // 800 x 600
    RadiiCase{228, 205, 193, 186, 182, 273, 158},    // 640 x 480
    RadiiCase{2, 1, 1, 1, 1, 2, 0},                  // Rn from the truncated R80: 1 x 0.87
    RadiiCase{0, 0, 0, 0, 0, 0, 0}));

TEST(ClockColours, FullAndDarkFromTheBaseColour)
{
    struct { COLORREF base; ARGB full, dark; } cases[] = {
        {0xFF8000, 0xFF0080FF, 0xFF00407F},     // the default azure
        {0xFFFFFF, 0xFFFFFFFF, 0xFF7F7F7F},
        {0x010101, 0xFF010101, 0xFF000000},     // half of 1 is 0
        {0x000000, 0xFF000000, 0xFF000000},
        {0x0000FF, 0xFFFF0000, 0xFF7F0000},     // red sits in the low byte of a COLORREF
        {0xAB00FF00, 0xFF00FF00, 0xFF007F00},   // bits 24 to 31 are ignored
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(FullColorFrom(c.base), c.full);
        EXPECT_EQ(DarkColorFrom(c.base), c.dark);
    }
}

TEST(ClockColours, TwelveHuesStartingWithRedAtOne)
{
    const ARGB expected[13] = {0, 0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF00, 0xFF00FF80,
                               0xFF00FFFF, 0xFF0080FF, 0xFF0000FF, 0xFF8000FF, 0xFFFF00FF, 0xFFFF0080};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(NumeralColor(n), expected[n]) << "numeral " << n;
}

TEST(NumeralBoxes, TheTwelveBoxesAt1920x1080)
{
    struct { int numeral; float left, top; } expected[12] = {
        {12, 860, 93}, {1, 1045, 141}, {2, 1183, 271}, {3, 1232, 449}, {4, 1183, 626}, {5, 1047, 757},
        {6, 860, 804}, {7, 675, 757}, {8, 538, 627}, {9, 488, 449}, {10, 552, 272}, {11, 673, 142},
    };
    ClockGeometry g = ComputeClockGeometry(1920, 1080);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    for (int k = 0; k < 12; ++k) {
        NumeralBox box = ComputeNumeralBox(&g, r.numeralRadius, k);
        SCOPED_TRACE(box.numeral);
        EXPECT_EQ(box.numeral, expected[k].numeral);
        EXPECT_EQ(box.left, expected[k].left);
        EXPECT_EQ(box.top, expected[k].top);
        EXPECT_EQ(box.width, 200.0f);
        EXPECT_EQ(box.height, 200.0f);
    }
}

TEST(NumeralBoxes, CorrectionFollowsTheSineExceptAtTen)
{
    ClockGeometry g = ComputeClockGeometry(1920, 1080);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    EXPECT_EQ(ComputeNumeralBox(&g, r.numeralRadius, 0).correction, 0);     // 12
    EXPECT_EQ(ComputeNumeralBox(&g, r.numeralRadius, 3).correction, -17);   // 3: most, pushed right
    EXPECT_EQ(ComputeNumeralBox(&g, r.numeralRadius, 9).correction, 17);    // 9: most, pushed left
    EXPECT_EQ(ComputeNumeralBox(&g, r.numeralRadius, 10).correction, 0);    // 10: none
    EXPECT_EQ(ComputeNumeralBox(&g, r.numeralRadius, 11).correction, 9);     // 178 / 356 is exactly 0.5
}

struct FitCase {
    int cx, cy, box;
    UINT w, h;
    BOOL drawn;
    PictureRect expected;
};

class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, ShrunkIntoTheBoxNeverEnlarged)
{
    const FitCase &c = GetParam();
    PictureRect rect;
    EXPECT_EQ(FitPicture(c.cx, c.cy, c.box, c.w, c.h, &rect), c.drawn);
    if (c.drawn) {
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, FitCases, ::testing::Values(
    FitCase{960, 540, 615, 300, 200, TRUE, {810, 440, 300, 200}},
    FitCase{960, 540, 615, 800, 600, TRUE, {653, 310, 615, 461}},
    FitCase{960, 540, 615, 1230, 615, TRUE, {653, 387, 615, 307}},
    FitCase{960, 540, 615, 615, 400, TRUE, {653, 340, 615, 400}},    // scale exactly 1: unscaled
    FitCase{512, 384, 436, 700, 700, TRUE, {295, 167, 435, 435}},    // one short: single-precision scale
    FitCase{512, 384, 436, 1000, 1000, TRUE, {294, 166, 436, 436}},
    FitCase{512, 384, 436, 0, 0, FALSE, {0, 0, 0, 0}},                // did not load
    FitCase{512, 384, 436, 300, 0, FALSE, {0, 0, 0, 0}},
    FitCase{1, 1, 0, 300, 200, FALSE, {0, 0, 0, 0}}));                 // B = 0: no finite scale

TEST(Hands, LengthsFromTheDialRadius)
{
    struct { int r, hour, minute, tail; } cases[] = {
        {285, 128, 171, 42}, {513, 230, 307, 76}, {228, 102, 136, 34}, {0, 0, 0, 0}};
    for (const auto &c : cases) {
        HandLengths lengths = ComputeHandLengths(c.r);
        EXPECT_EQ(lengths.hour, c.hour) << c.r;
        EXPECT_EQ(lengths.minute, c.minute) << c.r;
        EXPECT_EQ(lengths.tail, c.tail) << c.r;
    }
}

TEST(Hands, TipsAtThreeOClockOn800x600)
{
    ClockGeometry g = ComputeClockGeometry(800, 600);
    HandLengths lengths = ComputeHandLengths(g.dialRadius);
    int px = g.centerX - handsOffset;
    int py = g.centerY - handsOffset;
    EXPECT_EQ(px, 393);
    EXPECT_EQ(py, 293);
    ClockGeometry large = ComputeClockGeometry(1920, 1080);
    EXPECT_EQ(large.centerX - handsOffset, 953);
    EXPECT_EQ(large.centerY - handsOffset, 533);

    HandTip hour = ComputeHandTip(px, py, lengths.hour, HourAngle(3, 0));
    EXPECT_NEAR(hour.x, 521.0, 0.01);
    EXPECT_NEAR(hour.y, 292.9, 0.01);
    HandTip minute = ComputeHandTip(px, py, lengths.minute, MinuteAngle(0));
    EXPECT_EQ(minute.x, 393.0f);
    EXPECT_EQ(minute.y, 122.0f);
    HandTip second = ComputeHandTip(px, py, lengths.minute, SecondAngle(0));
    EXPECT_EQ(second.x, 393.0f);
    EXPECT_EQ(second.y, 122.0f);
    HandTip tail = ComputeHandTip(px, py, lengths.tail, TailAngle(0));
    EXPECT_NEAR(tail.x, 393.07, 0.005);   // a fraction of a pixel right of vertical
    EXPECT_NEAR(tail.y, 335.0, 0.01);
}

TEST(Angles, HourAngleInDegreesTimesThePointZeroOneSevenFactor)
{
    const double f = 0.017444444444444446;
    struct { int hour, minute; double degrees; } cases[] = {
        {0, 0, 0}, {12, 0, 360}, {13, 0, 30}, {1, 0, 30}, {15, 30, 105}, {11, 59, 359.5}, {23, 59, 359.5},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(HourAngle(c.hour, c.minute), c.degrees * f, 1e-12) << c.hour << ":" << c.minute;
    EXPECT_NEAR(HourAngle(12, 0), 6.28, 1e-12);   // a hair anticlockwise of straight up
}

TEST(Angles, MinuteAndSecondJumpSixDegrees)
{
    EXPECT_EQ(MinuteAngle(0), 0.0);
    EXPECT_NEAR(MinuteAngle(30), 3.14, 1e-12);
    EXPECT_NEAR(SecondAngle(15), 90 * 0.017444444444444446, 1e-12);
}

TEST(Angles, TailPointsOppositeTheSecondHand)
{
    EXPECT_NEAR(TailAngle(0), 3.14, 1e-12);
    // At 30 the sum reaches 6.28 and drops to practically 0: the tail points up.
    EXPECT_GE(TailAngle(30), 0.0);
    EXPECT_LT(TailAngle(30), 1e-9);
    for (int s = 0; s < 60; ++s) {
        double sum = SecondAngle(s) + 3.14;
        double expected = s >= 30 ? sum - 6.28 : sum;
        EXPECT_NEAR(TailAngle(s), expected, 1e-12) << s;
        EXPECT_LT(TailAngle(s), 6.28) << s;
    }
}

// Runs `body` with the invalid-operation and divide-by-zero exceptions unmasked, so
// that a 0 / 0 or a conversion of a non-finite value to an integer stops the program.
template <typename Body>
void WithFloatingPointTraps(Body body)
{
    unsigned int previous = _controlfp(0, 0);
    _clearfp();
    _controlfp(previous & ~(unsigned)(_EM_INVALID | _EM_ZERODIVIDE), _MCW_EM);
    body();
    _clearfp();
    _controlfp(previous, _MCW_EM);
}

TEST(TinySizes, NoNonFiniteArithmeticDownToOnePixel)
{
    int nonZeroCorrections = 0;
    WithFloatingPointTraps([&nonZeroCorrections] {
        for (int width = 1; width <= 12; ++width) {
            for (int height = 1; height <= 12; ++height) {
                ClockGeometry g = ComputeClockGeometry(width, height);
                FaceRadii r = ComputeFaceRadii(g.dialRadius);
                for (int k = 0; k < 12; ++k) {
                    NumeralBox box = ComputeNumeralBox(&g, r.numeralRadius, k);
                    if (r.numeralRadius == 0 && box.correction != 0)
                        ++nonZeroCorrections;
                }
                PictureRect rect;
                FitPicture(g.centerX, g.centerY, r.pictureBox, 300, 200, &rect);
                HandLengths lengths = ComputeHandLengths(g.dialRadius);
                ComputeHandTip(g.centerX - handsOffset, g.centerY - handsOffset, lengths.minute, SecondAngle(17));
            }
        }
    });
    EXPECT_EQ(nonZeroCorrections, 0) << "a correction other than 0 where Rn is 0";
    // The sizes where the guards matter really are in the range above.
    EXPECT_EQ(ComputeFaceRadii(ComputeClockGeometry(7, 7).dialRadius).numeralRadius, 0);
    EXPECT_EQ(ComputeFaceRadii(ComputeClockGeometry(3, 3).dialRadius).pictureBox, 0);
    PictureRect rect;
    EXPECT_FALSE(FitPicture(1, 1, 0, 300, 200, &rect));
}

TEST(PicturePaths, PlainFileNamesOnly)
{
    struct { const wchar_t *name; BOOL plain; } cases[] = {
        {L"31.bmp", TRUE}, {L"my picture.png", TRUE}, {L"01.bmp", TRUE}, {L"", TRUE},
        {L"..\\Image\\01.bmp", FALSE}, {L"sub\\01.bmp", FALSE}, {L"sub/01.bmp", FALSE},
        {L"C:01.bmp", FALSE}, {L"C:\\Windows\\x.bmp", FALSE}, {L"\\\\server\\share\\x.bmp", FALSE},
        {L"..", FALSE}, {L".", FALSE}, {L"..\\", FALSE}, {L"../x.bmp", FALSE},
        {L"a..b.bmp", TRUE}, {L"photo..jpg", TRUE}, {L"...", TRUE}, {L"..bmp", TRUE}, {L".hidden.png", TRUE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << std::wstring(c.name).size();
        WCHAR path[MAX_PATH];
        EXPECT_EQ(BuildPicturePath(path, ARRAYSIZE(path), L"C:\\Tickabee", L"Wall paper", c.name), c.plain);
        if (!c.plain) {
            EXPECT_STREQ(path, L"");
        }
    }
}

TEST(PicturePaths, FolderSubfolderAndFile)
{
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(BuildPicturePath(path, ARRAYSIZE(path), L"C:\\Program Files\\Tickabee", L"Wall paper", L"31.bmp"));
    EXPECT_STREQ(path, L"C:\\Program Files\\Tickabee\\Wall paper\\31.bmp");
    ASSERT_TRUE(BuildPicturePath(path, ARRAYSIZE(path), L"", L"Image", L"01.bmp"));
    EXPECT_STREQ(path, L"\\Image\\01.bmp");
    ASSERT_TRUE(BuildPicturePath(path, ARRAYSIZE(path), L"C:\\Tickabee", wallpaperFolderName, L"31.bmp"));
    EXPECT_STREQ(path, L"C:\\Tickabee\\Wall paper\\31.bmp");
    // The options dialog lists a folder through the same join.
    ASSERT_TRUE(BuildPicturePath(path, ARRAYSIZE(path), L"C:\\Tickabee", imageFolderName, L"*.*"));
    EXPECT_STREQ(path, L"C:\\Tickabee\\Image\\*.*");
}

TEST(PicturePaths, TheLongestPathFillsTheBufferAndALongerOneIsRefused)
{
    // 259 characters is the longest path the buffer holds.
    std::wstring folder(259 - 7 - 5, L'f');
    WCHAR path[PicturePathChars];
    EXPECT_TRUE(BuildPicturePath(path, ARRAYSIZE(path), folder.c_str(), imageFolderName, L"a.bmp"));
    EXPECT_EQ(std::wstring(path).size(), 259u);
    // A guard after the buffer shows nothing is written past it.
    WCHAR guarded[PicturePathChars + 4];
    for (WCHAR &c : guarded)
        c = L'#';
    EXPECT_FALSE(BuildPicturePath(guarded, PicturePathChars, folder.c_str(), imageFolderName, L"ab.bmp"));
    EXPECT_EQ(guarded[0], L'\0');
    for (int i = PicturePathChars; i < PicturePathChars + 4; i++)
        EXPECT_EQ(guarded[i], L'#');
}

TEST(PicturePaths, APathThatWouldNotFitIsRefusedAndNothingWrittenBeyond)
{
    const size_t extra = 16;
    const WCHAR guard = 0x5A5A;
    // "\Wall paper\" and "x.bmp" are 17 characters: a folder of 242 fills 259 exactly.
    for (size_t folderLength = 238; folderLength <= 250; ++folderLength) {
        std::wstring folder(folderLength, L'f');
        WCHAR path[MAX_PATH + extra];
        for (WCHAR &c : path)
            c = guard;
        BOOL fits = folderLength + 17 <= MAX_PATH - 1;
        EXPECT_EQ(BuildPicturePath(path, MAX_PATH, folder.c_str(), L"Wall paper", L"x.bmp"), fits)
            << folderLength;
        if (fits) {
            EXPECT_EQ(wcslen(path), folderLength + 17);
        } else {
            EXPECT_STREQ(path, L"");
        }
        for (size_t i = MAX_PATH; i < MAX_PATH + extra; ++i)
            EXPECT_EQ(path[i], guard) << "written beyond the buffer at " << i;
    }
}

struct ArgumentsCase {
    std::vector<std::wstring> arguments;
    BOOL accepted;
    int width, height, hour, minute, second;
    BOOL preview;
};

class RenderArgumentCases : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(RenderArgumentCases, SizeTimeFileAndPreview)
{
    const ArgumentsCase &c = GetParam();
    std::vector<const WCHAR *> pointers;
    for (const std::wstring &a : c.arguments)
        pointers.push_back(a.c_str());
    RenderRequest request;
    EXPECT_EQ(ParseRenderArguments((int)pointers.size(), pointers.data(), &request), c.accepted);
    if (!c.accepted)
        return;
    EXPECT_EQ(request.width, c.width);
    EXPECT_EQ(request.height, c.height);
    EXPECT_EQ(request.time.wHour, c.hour);
    EXPECT_EQ(request.time.wMinute, c.minute);
    EXPECT_EQ(request.time.wSecond, c.second);
    EXPECT_EQ(request.preview, c.preview);
    EXPECT_STREQ(request.outputPath, c.arguments[2].c_str());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RenderArgumentCases, ::testing::Values(
    ArgumentsCase{{L"1024x768", L"10:08:30", L"out.png"}, TRUE, 1024, 768, 10, 8, 30, FALSE},
    ArgumentsCase{{L"152x112", L"23:59:59", L"p.png", L"--preview"}, TRUE, 152, 112, 23, 59, 59, TRUE},
    ArgumentsCase{{L"1X1", L"0:0:0", L"a.png"}, TRUE, 1, 1, 0, 0, 0, FALSE},
    ArgumentsCase{{L"16384x16384", L"12:00:00", L"a.png"}, TRUE, 16384, 16384, 12, 0, 0, FALSE},
    ArgumentsCase{{}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:08:30"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:08:30", L"a.png", L"--big"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:08:30", L"a.png", L"--preview", L"x"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"0x768", L"10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"16385x768", L"10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024", L"10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768x", L"10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"-4x768", L"10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"24:00:00", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:60:00", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:08:60", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:08", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"100:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"10:08:30", L""}, FALSE, 0, 0, 0, 0, 0, FALSE},
    // A layout: the size is the virtual screen's; the preview takes a plain size only.
    ArgumentsCase{{L"1024x768+0+0,800x600+1024+0", L"10:08:30", L"a.png"}, TRUE, 1824, 768, 10, 8, 30, FALSE},
    ArgumentsCase{{L"1024x768+0+0,1024x768-1024+0", L"10:08:30", L"a.png"}, TRUE, 2048, 768, 10, 8, 30, FALSE},
    ArgumentsCase{{L"1024x768+0+0,800x600+1024+0", L"10:08:30", L"a.png", L"--preview"}, FALSE, 0, 0, 0, 0, 0,
                  FALSE},
    ArgumentsCase{{L"152x112+0+0", L"10:08:30", L"a.png", L"--preview"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768+0+0,800x600+1000+0", L"10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    // A date before the time; bad dates are refused.
    ArgumentsCase{{L"1024x768", L"2026-12-18T10:08:30", L"a.png"}, TRUE, 1024, 768, 10, 8, 30, FALSE},
    ArgumentsCase{{L"1024x768", L"2024-02-29T0:0:0", L"a.png"}, TRUE, 1024, 768, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"2026-02-29T10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"2026-13-01T10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"2026-00-01T10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"2026-04-31T10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"1600-01-01T10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"2026-12-18 10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"2026-12-18T", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE},
    ArgumentsCase{{L"1024x768", L"26-12-18T10:08:30", L"a.png"}, FALSE, 0, 0, 0, 0, 0, FALSE}));

TEST(RenderArguments, ADateGoesWithTheTimeAndWithoutOneTheToolTakesToday)
{
    const struct {
        const wchar_t *time;
        BOOL dated;
        WORD year, month, day;
    } cases[] = {{L"2026-12-18T10:08:30", TRUE, 2026, 12, 18}, {L"2024-02-29T23:59:59", TRUE, 2024, 2, 29},
                 {L"10:08:30", FALSE, 0, 0, 0}};
    for (const auto &c : cases) {
        const WCHAR *arguments[] = {L"640x480", c.time, L"a.png"};
        RenderRequest request;
        ASSERT_TRUE(ParseRenderArguments(3, arguments, &request));
        EXPECT_EQ(request.dated, c.dated);
        EXPECT_EQ(request.time.wYear, c.year);
        EXPECT_EQ(request.time.wMonth, c.month);
        EXPECT_EQ(request.time.wDay, c.day);
    }
}

// The round of middle pictures starts at the time itself unless given: undated on the time's
// day, dated only beside a dated time; once, before or after --preview.
TEST(RenderArguments, TheRoundStartsAtTheTimeUnlessGiven)
{
    const struct {
        std::vector<std::wstring> arguments;
        BOOL accepted;
        BOOL given;
        WORD day, hour, minute;
    } cases[] = {
        {{L"640x480", L"2026-12-18T10:08:30", L"a.png"}, TRUE, FALSE, 18, 10, 8},
        {{L"640x480", L"2026-12-18T10:08:30", L"a.png", L"--round-start=09:58:00"}, TRUE, TRUE, 18, 9, 58},
        {{L"640x480", L"2026-12-18T10:08:30", L"a.png", L"--round-start=2026-12-17T23:00:00"}, TRUE, TRUE, 17, 23, 0},
        {{L"152x112", L"10:08:30", L"a.png", L"--round-start=10:00:00", L"--preview"}, TRUE, TRUE, 0, 10, 0},
        {{L"152x112", L"10:08:30", L"a.png", L"--preview", L"--round-start=10:00:00"}, TRUE, TRUE, 0, 10, 0},
        {{L"640x480", L"10:08:30", L"a.png", L"--round-start=2026-12-17T23:00:00"}, FALSE, FALSE, 0, 0, 0},
        {{L"640x480", L"10:08:30", L"a.png", L"--round-start=25:00:00"}, FALSE, FALSE, 0, 0, 0},
        {{L"640x480", L"10:08:30", L"a.png", L"--round-start="}, FALSE, FALSE, 0, 0, 0},
        {{L"640x480", L"10:08:30", L"a.png", L"--round-start=1:0:0", L"--round-start=2:0:0"}, FALSE, FALSE, 0, 0, 0},
        {{L"640x480", L"10:08:30", L"a.png", L"--preview", L"--preview"}, FALSE, FALSE, 0, 0, 0},
    };
    for (const auto &c : cases) {
        std::vector<const WCHAR *> pointers;
        for (const std::wstring &a : c.arguments)
            pointers.push_back(a.c_str());
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        RenderRequest request;
        ASSERT_EQ(ParseRenderArguments((int)pointers.size(), pointers.data(), &request), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(request.roundStartGiven, c.given);
        EXPECT_EQ(request.roundStart.wDay, c.day);
        EXPECT_EQ(request.roundStart.wHour, c.hour);
        EXPECT_EQ(request.roundStart.wMinute, c.minute);
    }
}

// The long date's picture without its year, for the pictures locales use.
TEST(DatePicture, TheYearGoesWithTheSeparatorThatTiesItToTheRest)
{
    const struct {
        const wchar_t *picture;
        BOOL removed;
        const wchar_t *result;
    } cases[] = {
        {L"dddd, MMMM d, yyyy", TRUE, L"dddd, MMMM d"},               // English (United States)
        {L"dddd, d MMMM yyyy", TRUE, L"dddd, d MMMM"},                // English (United Kingdom)
        {L"dddd, d. MMMM yyyy", TRUE, L"dddd, d. MMMM"},              // German
        {L"yyyy'\u5e74'M'\u6708'd'\u65e5'", TRUE, L"M'\u6708'd'\u65e5'"},    // Japanese
        {L"yyyy'\u5e74'M'\u6708'd'\u65e5' dddd", TRUE, L"M'\u6708'd'\u65e5' dddd"},
        {L"yyyy'\ub144' M'\uc6d4' d'\uc77c' dddd", TRUE, L"M'\uc6d4' d'\uc77c' dddd"},   // Korean
        {L"dddd, d' de 'MMMM' de 'yyyy", TRUE, L"dddd, d' de 'MMMM"},   // Spanish
        {L"d MMMM yyyy '\u0433.'", TRUE, L"d MMMM"},                   // Bulgarian: the year's word after it
        {L"yyyy. MMMM d., dddd", TRUE, L"MMMM d., dddd"},             // Hungarian
        {L"d MMMM yyyy, dddd", TRUE, L"d MMMM, dddd"},                // a year in the middle
        {L"gg yyyy'\u5e74'M'\u6708'd'\u65e5'", TRUE, L"M'\u6708'd'\u65e5'"},   // an era with the year
        {L"dddd, MMMM dd, yy", TRUE, L"dddd, MMMM dd"},
        {L"dddd d 'yy' MMMM yyyy", TRUE, L"dddd d 'yy' MMMM"},        // quoted letters are text
        {L"dddd, MMMM d", FALSE, L""},                                // no year
        {L"yyyy", FALSE, L""},                                        // nothing left
        {L"", FALSE, L""},
    };
    for (const auto &c : cases) {
        WCHAR result[64];
        wcscpy(result, L"#");
        EXPECT_EQ(RemoveYearFromDatePicture(c.picture, result, ARRAYSIZE(result)), c.removed)
            << testing::PrintToString(std::wstring(c.picture));
        EXPECT_EQ(std::wstring(result), std::wstring(c.result)) << testing::PrintToString(std::wstring(c.picture));
    }
    // A result that does not fit is refused.
    WCHAR small[6];
    EXPECT_FALSE(RemoveYearFromDatePicture(L"dddd, MMMM d, yyyy", small, ARRAYSIZE(small)));
    EXPECT_EQ(small[0], L'\0');
}

struct DirectionCase {
    const wchar_t *text;
    BOOL rightToLeft;
};

// The direction of a date's line is its first letter's: Hebrew and Arabic read from the right,
// whatever digits and punctuation come before.
const DirectionCase directionCases[] = {
    {L"Monday, 4 January", FALSE},
    {L"\x05d9\x05d5\x05dd \x05e9\x05e0\x05d9, 4 \x05d1\x05d9\x05e0\x05d5\x05d0\x05e8", TRUE},   // Hebrew
    {L"\x0627\x0644\x0627\x062b\x0646\x064a\x0646\x060c 4 \x064a\x0646\x0627\x064a\x0631", TRUE},   // Arabic
    {L"4 \x05d1\x05d9\x05e0\x05d5\x05d0\x05e8", TRUE},      // a number first
    {L"04. \x064a\x0646\x0627\x064a\x0631", TRUE},
    {L"1\x6708""4\x65e5 \x6708\x66dc\x65e5", FALSE},        // Japanese
    {L"4. Januar \x05d0", FALSE},                          // a Latin letter first
    {L"4, 5.", FALSE},                                     // no letter at all
    {L"", FALSE},
};

TEST(DateDirection, AHebrewOrArabicDateIsARightToLeftLine)
{
    for (const DirectionCase &c : directionCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(TextReadsRightToLeft(c.text, ClockDateChars), c.rightToLeft);
    }
    EXPECT_FALSE(TextReadsRightToLeft(NULL, ClockDateChars));
    // Past the first 64 characters too.
    std::wstring late = std::wstring(70, L' ') + L"\x05d0";
    EXPECT_TRUE(TextReadsRightToLeft(late.c_str(), late.size() + 1));
}

// The date's room on a 1920x1080 dial as Windows lays out its numerals (6 centred at cy + 365)
// and the caption (centred at cy + 205): ink 10 em wide, 1 em high at an em of 1.
DateRoom Room1080(float pictureBottom)
{
    DateRoom room;
    ZeroMemory(&room, sizeof(room));
    room.centerX = 960;
    room.centerY = 540;
    room.ringRadius = 410;
    room.pictureBottom = pictureBottom;
    room.clearTop = 540 + 205 + 25;
    room.sixTop = 540 + 344;
    room.sevenRight = 960 - 169;
    room.fiveLeft = 960 + 169;
    room.gap = 6;
    room.largestEm = 30;
    room.smallestEm = 18;
    return room;
}

TEST(DatePlacement, BelowThePictureOverTheSixBetweenTheSevenAndTheFive)
{
    const struct {
        const char *what;
        float pictureBottom;
        DateInk ink;
        BOOL drawn;
        float em;        // expected em size
        float middle;    // the ink's vertical centre
    } cases[] = {
        // The room from cy + 307 to the 6 (minus the gaps): 25 pixels high, so em 25.
        {"a square picture", 540 + 307, {0.0f, 0.2f, 10.0f, 1.0f}, TRUE, 25.0f, 540 + 307 + 6 + 12.5f},
        // A wide picture leaves more room: the date's largest size, centred in the band.
        {"a wide picture", 540 + 154, {0.0f, 0.2f, 10.0f, 1.0f}, TRUE, 30.0f, (540 + 205 + 25 + 6 + 540 + 344 - 6) / 2.0f},
        // A long date is made smaller to fit between the 7 and the 5: 2 * (169 - 6) / 20 em, in
        // quarter pixels.
        {"a long date", 540 + 154, {-1.0f, 0.2f, 20.0f, 1.0f}, TRUE, 16.25f, (540 + 205 + 25 + 6 + 540 + 344 - 6) / 2.0f},
        // Below a tall picture only 7 pixels are left: the date goes over its lower part,
        // under the caption.
        {"a tall picture", 540 + 325, {0.0f, 0.2f, 10.0f, 1.0f}, TRUE, 30.0f, (540 + 205 + 25 + 6 + 540 + 344 - 6) / 2.0f},
        {"no ink", 540 + 307, {0.0f, 0.0f, 0.0f, 0.0f}, FALSE, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DateRoom room = Room1080(c.pictureBottom);
        DatePlacement placement = PlaceClockDate(&room, &c.ink);
        ASSERT_EQ(placement.drawn, c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_NEAR(placement.emSize, c.em, 0.01f);
        float inkLeft = placement.originX + c.ink.x * placement.emSize;
        float inkTop = placement.originY + c.ink.y * placement.emSize;
        float inkWidth = c.ink.width * placement.emSize;
        float inkHeight = c.ink.height * placement.emSize;
        // The origin in whole pixels: the ink within half a pixel of its place.
        EXPECT_EQ(placement.originX, floorf(placement.originX));
        EXPECT_EQ(placement.originY, floorf(placement.originY));
        EXPECT_NEAR(inkLeft + inkWidth / 2, 960.0f, 0.5f) << "centred on the dial";
        EXPECT_NEAR(inkTop + inkHeight / 2, c.middle, 0.5f);
        // Clear of everything around it by the gap (less the half pixel).
        EXPECT_GE(inkTop, room.clearTop + room.gap - 0.5f);
        EXPECT_LE(inkTop + inkHeight, room.sixTop - room.gap + 0.5f);
        EXPECT_GE(inkLeft, room.sevenRight + room.gap - 0.5f);
        EXPECT_LE(inkLeft + inkWidth, room.fiveLeft - room.gap + 0.5f);
        if (placement.emSize >= room.smallestEm && c.pictureBottom + room.gap + c.em <= room.sixTop - room.gap) {
            EXPECT_GE(inkTop, c.pictureBottom + room.gap - 0.5f) << "below the picture";
        }
    }
}

TEST(DatePlacement, InsideTheRingAndNeverWhereThereIsNoRoom)
{
    // The 5 and 7 far apart (a small typeface): the ring's chord limits the width instead.
    DateRoom room = Room1080(540 + 154);
    room.sevenRight = 960 - 1000;
    room.fiveLeft = 960 + 1000;
    room.sixTop = 540 + 400;
    DateInk ink = {0.0f, 0.0f, 40.0f, 1.0f};
    DatePlacement placement = PlaceClockDate(&room, &ink);
    ASSERT_TRUE(placement.drawn);
    float bottom = placement.originY + placement.emSize;
    float halfWidth = 20.0f * placement.emSize;
    float farthest = bottom - 540;
    EXPECT_LE(halfWidth * halfWidth + farthest * farthest, (410.0f - room.gap) * (410.0f - room.gap) + 410.0f);
    // The 6 above the caption (no band at all), and the 5 and 7 touching: nothing is drawn.
    DateRoom none = Room1080(540 + 154);
    none.sixTop = none.clearTop;
    DateInk normal = {0.0f, 0.0f, 10.0f, 1.0f};
    EXPECT_FALSE(PlaceClockDate(&none, &normal).drawn);
    DateRoom narrow = Room1080(540 + 154);
    narrow.sevenRight = 960 - 3;
    narrow.fiveLeft = 960 + 3;
    EXPECT_FALSE(PlaceClockDate(&narrow, &normal).drawn);
}

// Each monitor as left, top, width, height; the expected clocks as x, y, width, height.
struct LayoutCase {
    const char *name;
    RECT virtualScreen;
    std::vector<ClockPlace> monitors;
    int mainIndex;
    BOOL mainOnly;
    std::vector<ClockPlace> clocks;
};

RECT RectOf(const ClockPlace &p)
{
    RECT r = {p.x, p.y, p.x + p.width, p.y + p.height};
    return r;
}

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCases, ClockSizesAndPlacesInTheWindow)
{
    const LayoutCase &c = GetParam();
    SCOPED_TRACE(c.name);
    std::vector<RECT> monitors;
    for (const ClockPlace &m : c.monitors)
        monitors.push_back(RectOf(m));
    MonitorLayout layout;
    FillMemory(&layout, sizeof(layout), 0x5A);   // every field must be written
    // The record holds MaxMonitors rectangles; a longer list keeps its count, which the layout caps.
    DisplayLayout display;
    ZeroMemory(&display, sizeof(display));
    display.virtualScreen = c.virtualScreen;
    for (size_t i = 0; i < monitors.size() && i < MaxMonitors; ++i)
        display.monitors[i] = monitors[i];
    display.count = (int)monitors.size();
    display.mainIndex = c.mainIndex;
    ComputeMonitorLayout(&display, c.mainOnly, &layout);
    ASSERT_EQ(layout.clockCount, (int)c.clocks.size());
    for (size_t i = 0; i < c.clocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.clocks[i].x, c.clocks[i].x);
        EXPECT_EQ(layout.clocks[i].y, c.clocks[i].y);
        EXPECT_EQ(layout.clocks[i].width, c.clocks[i].width);
        EXPECT_EQ(layout.clocks[i].height, c.clocks[i].height);
    }
}

std::vector<ClockPlace> SixteenInARow(int count)
{
    std::vector<ClockPlace> row;
    for (int i = 0; i < count; ++i)
        row.push_back({i * 100, 0, 100, 80});
    return row;
}

INSTANTIATE_TEST_SUITE_P(Monitors, LayoutCases, ::testing::Values(
    LayoutCase{"one monitor", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}, 0, FALSE, {{0, 0, 1024, 768}}},
    LayoutCase{"one monitor, main only", {0, 0, 1024, 768}, {{0, 0, 1024, 768}}, 0, TRUE, {{0, 0, 1024, 768}}},
    LayoutCase{"side by side", {0, 0, 3840, 1080}, {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, 0, FALSE,
               {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
    LayoutCase{"different sizes, the second lower", {0, 0, 1824, 768}, {{0, 0, 1024, 768}, {1024, 0, 800, 600}},
               0, FALSE, {{0, 0, 1024, 768}, {1024, 0, 800, 600}}},
    LayoutCase{"stacked", {0, -1080, 1920, 1080}, {{0, 0, 1920, 1080}, {0, -1080, 1920, 1080}}, 0, FALSE,
               {{0, 1080, 1920, 1080}, {0, 0, 1920, 1080}}},
    LayoutCase{"main on the right: negative origin", {-1024, 0, 1024, 768},
               {{0, 0, 1024, 768}, {-1024, 0, 1024, 768}}, 0, FALSE, {{1024, 0, 1024, 768}, {0, 0, 1024, 768}}},
    LayoutCase{"portrait beside landscape", {0, 0, 3640, 1920}, {{0, 0, 2560, 1440}, {2560, 0, 1080, 1920}}, 0,
               FALSE, {{0, 0, 2560, 1440}, {2560, 0, 1080, 1920}}},
    LayoutCase{"a small one above and left", {-640, -480, 2560, 1920}, {{0, 0, 1920, 1440}, {-640, -480, 640, 480}},
               0, FALSE, {{640, 480, 1920, 1440}, {0, 0, 640, 480}}},
    LayoutCase{"mirrored: one clock", {0, 0, 1024, 768}, {{0, 0, 1024, 768}, {0, 0, 1024, 768}}, 1, FALSE,
               {{0, 0, 1024, 768}}},
    LayoutCase{"mirrored pair beside a third", {0, 0, 2048, 768},
               {{0, 0, 1024, 768}, {1024, 0, 1024, 768}, {0, 0, 1024, 768}}, 0, FALSE,
               {{0, 0, 1024, 768}, {1024, 0, 1024, 768}}},
    LayoutCase{"main only: the main one wherever it is listed", {-1024, 0, 1824, 768},
               {{-1024, 0, 1024, 768}, {0, 0, 800, 600}}, 1, TRUE, {{1024, 0, 800, 600}}},
    LayoutCase{"main only, main index out of range: the first", {0, 0, 1824, 768},
               {{0, 0, 1024, 768}, {1024, 0, 800, 600}}, 5, TRUE, {{0, 0, 1024, 768}}},
    LayoutCase{"no monitor: no clock", {0, 0, 1024, 768}, {}, 0, FALSE, {}},
    LayoutCase{"seventeen monitors: the first sixteen", {0, 0, 1700, 80}, SixteenInARow(17), 0, FALSE,
               SixteenInARow(16)}));

struct LayoutCheckCase {
    const char *name;
    std::vector<ClockPlace> monitors;
    MonitorLayoutCheck check;
};

class LayoutCheckCases : public ::testing::TestWithParam<LayoutCheckCase> {};

TEST_P(LayoutCheckCases, WhatMakesAListOfMonitorsUnusable)
{
    const LayoutCheckCase &c = GetParam();
    std::vector<RECT> monitors;
    for (const ClockPlace &m : c.monitors)
        monitors.push_back(RectOf(m));
    EXPECT_EQ(CheckMonitorLayout(monitors.data(), (int)monitors.size()), c.check) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Monitors, LayoutCheckCases, ::testing::Values(
    LayoutCheckCase{"one", {{0, 0, 1024, 768}}, MonitorLayoutUsable},
    LayoutCheckCase{"touching side by side", {{0, 0, 1024, 768}, {1024, 0, 800, 600}}, MonitorLayoutUsable},
    LayoutCheckCase{"mirrored", {{0, 0, 1024, 768}, {0, 0, 1024, 768}}, MonitorLayoutUsable},
    LayoutCheckCase{"apart, with a gap", {{0, 0, 100, 100}, {-300, 500, 100, 100}}, MonitorLayoutUsable},
    LayoutCheckCase{"sixteen", SixteenInARow(16), MonitorLayoutUsable},
    LayoutCheckCase{"16384 across", {{0, 0, 8192, 100}, {8192, 0, 8192, 100}}, MonitorLayoutUsable},
    LayoutCheckCase{"none", {}, MonitorLayoutNoMonitor},
    LayoutCheckCase{"seventeen", SixteenInARow(17), MonitorLayoutTooMany},
    LayoutCheckCase{"zero width", {{0, 0, 1024, 768}, {1024, 0, 0, 600}}, MonitorLayoutEmptyMonitor},
    LayoutCheckCase{"zero height", {{0, 0, 1024, 0}}, MonitorLayoutEmptyMonitor},
    LayoutCheckCase{"one side past 16384", {{0, 0, 16385, 768}}, MonitorLayoutTooLarge},
    LayoutCheckCase{"together past 16384", {{0, 0, 16384, 768}, {16384, 0, 1, 768}}, MonitorLayoutTooLarge},
    LayoutCheckCase{"far apart past 16384", {{0, 0, 10, 10}, {0, 20000, 10, 10}}, MonitorLayoutTooLarge},
    LayoutCheckCase{"overlapping by a pixel", {{0, 0, 1024, 768}, {1023, 0, 800, 600}}, MonitorLayoutOverlap},
    LayoutCheckCase{"one inside another", {{0, 0, 1024, 768}, {100, 100, 200, 200}}, MonitorLayoutOverlap},
    LayoutCheckCase{"same place, other size", {{0, 0, 1024, 768}, {0, 0, 800, 600}}, MonitorLayoutOverlap}));

TEST(MonitorBounds, TheSmallestRectangleAroundEveryMonitor)
{
    const RECT monitors[] = {{0, 0, 1024, 768}, {-800, 100, 0, 700}, {1024, -200, 2048, 568}};
    RECT bounds = MonitorBounds(monitors, 3);
    EXPECT_EQ(bounds.left, -800);
    EXPECT_EQ(bounds.top, -200);
    EXPECT_EQ(bounds.right, 2048);
    EXPECT_EQ(bounds.bottom, 768);
    bounds = MonitorBounds(monitors, 1);
    EXPECT_TRUE(EqualRect(&bounds, &monitors[0]));
}

struct RenderLayoutCase {
    const wchar_t *text;
    BOOL accepted;
    std::vector<ClockPlace> monitors;   // left, top, width, height
};

class RenderLayoutCases : public ::testing::TestWithParam<RenderLayoutCase> {};

TEST_P(RenderLayoutCases, MonitorsFromTheCommandLine)
{
    const RenderLayoutCase &c = GetParam();
    SCOPED_TRACE(std::wstring(c.text).size());
    RECT monitors[MaxMonitors];
    int count = -1;
    ASSERT_EQ(ParseRenderLayout(c.text, monitors, &count), c.accepted);
    if (!c.accepted)
        return;
    ASSERT_EQ(count, (int)c.monitors.size());
    for (int i = 0; i < count; ++i) {
        RECT expected = RectOf(c.monitors[i]);
        EXPECT_TRUE(EqualRect(&monitors[i], &expected)) << i;
    }
}

std::wstring SeventeenMonitorsText(int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? L"," : L"") + std::wstring(L"100x80+") + std::to_wstring(i * 100) + L"+0";
    return text;
}

const std::wstring sixteenText = SeventeenMonitorsText(16);
const std::wstring seventeenText = SeventeenMonitorsText(17);

INSTANTIATE_TEST_SUITE_P(CommandLines, RenderLayoutCases, ::testing::Values(
    RenderLayoutCase{L"1024x768", TRUE, {{0, 0, 1024, 768}}},
    RenderLayoutCase{L"1024x768+0+0", TRUE, {{0, 0, 1024, 768}}},
    RenderLayoutCase{L"800x600+40+30", TRUE, {{40, 30, 800, 600}}},
    RenderLayoutCase{L"1024x768+0+0,800x600+1024+0", TRUE, {{0, 0, 1024, 768}, {1024, 0, 800, 600}}},
    RenderLayoutCase{L"1024x768+0+0,1024x768-1024+0", TRUE, {{0, 0, 1024, 768}, {-1024, 0, 1024, 768}}},
    RenderLayoutCase{L"2560x1440+0+0,1080X1920+2560+0", TRUE, {{0, 0, 2560, 1440}, {2560, 0, 1080, 1920}}},
    RenderLayoutCase{L"1920x1080+0+0,1920x1080+0-1080", TRUE, {{0, 0, 1920, 1080}, {0, -1080, 1920, 1080}}},
    RenderLayoutCase{L"1024x768+0+0,1024x768+0+0", TRUE, {{0, 0, 1024, 768}, {0, 0, 1024, 768}}},
    RenderLayoutCase{sixteenText.c_str(), TRUE, SixteenInARow(16)},
    RenderLayoutCase{seventeenText.c_str(), FALSE, {}},
    RenderLayoutCase{L"1024x768+0+0,800x600+1000+0", FALSE, {}},    // overlapping, not equal
    RenderLayoutCase{L"1024x768+0+0,0x600+1024+0", FALSE, {}},      // zero width
    RenderLayoutCase{L"1024x0", FALSE, {}},
    RenderLayoutCase{L"16385x768+0+0", FALSE, {}},
    RenderLayoutCase{L"16000x768+0+0,800x768+16000+0", FALSE, {}},  // 16800 across
    RenderLayoutCase{L"1024x768,800x600+1024+0", FALSE, {}},        // a place for every monitor of several
    RenderLayoutCase{L"1024x768+0+0,", FALSE, {}},
    RenderLayoutCase{L",1024x768+0+0", FALSE, {}},
    RenderLayoutCase{L"1024x768+0", FALSE, {}},
    RenderLayoutCase{L"1024x768++0+0", FALSE, {}},
    RenderLayoutCase{L"1024x768+0+0;800x600+1024+0", FALSE, {}},
    RenderLayoutCase{L"1024x768+123456+0", FALSE, {}},
    RenderLayoutCase{L"", FALSE, {}}));

struct LimitCase {
    UINT width, height;
    bool acceptable;
};

TEST(PictureLimits, SidesUpTo16384AndUpTo64MegapixelsInAll)
{
    const LimitCase cases[] = {
        {4000, 3000, true},          // a camera photo
        {1, 1, true},
        {16384, 4096, true},         // the longest side, exactly 64 x 1024 x 1024 pixels
        {4096, 16384, true},
        {8192, 8192, true},          // the most pixels
        {8192, 8193, false},         // one row more
        {16384, 4097, false},
        {16385, 1, false},           // a side too long, however few pixels
        {1, 16385, false},
        {16384, 16384, false},
        {20000, 20000, false},
        {30000, 30000, false},
        {60000, 60000, false},
        {0, 100, false},             // no picture
        {100, 0, false},
        {0xFFFFFFFFu, 0xFFFFFFFFu, false},   // the product is taken in 64 bits on both builds
        {0x10000u, 0x10000u, false},         // 2^32 pixels: 0 in 32-bit arithmetic
    };
    for (const LimitCase &c : cases)
        EXPECT_EQ(PictureSizeAcceptable(c.width, c.height) != FALSE, c.acceptable) << c.width << " x " << c.height;
}

struct ReductionCase {
    UINT width, height;
    int longerSide;
    int reduction;
};

TEST(PictureLimits, ReductionKeepsTheLongerSideAtLeastAsLongAsDrawn)
{
    const ReductionCase cases[] = {
        {4000, 3000, 222, 8},        // 500 x 375 for a 222-pixel preview
        {3000, 4000, 222, 8},        // the longer side counts, whichever it is
        {1000, 800, 222, 4},         // 250: an eighth (125) would be too small
        {400, 200, 92, 4},           // 100 x 50
        {300, 300, 222, 1},          // half would be smaller than drawn
        {443, 10, 222, 2},           // 443 / 2 rounds up to 222: just long enough
        {442, 10, 222, 1},           // 221: one short
        {100000, 100, 10, 8},        // never more than 8
        {46, 23, 92, 1},             // enlarged: decoded whole
    };
    for (const ReductionCase &c : cases)
        EXPECT_EQ(ChooseReduction(c.width, c.height, c.longerSide), c.reduction)
            << c.width << " x " << c.height << " for " << c.longerSide;
}

struct DecodedSizeCase {
    PictureScaling scaling;
    int box;
    UINT width, height;
    UINT decodedWidth, decodedHeight;
};

// A picture is decoded at the size the face draws it (as FitPicture places it), never larger
// than it is.
TEST(PictureLimits, DecodedSizeIsTheSizeDrawnNeverLarger)
{
    const DecodedSizeCase cases[] = {
        {PictureFittedInSquare, 615, 4000, 3000, 615, 461},    // a camera photo at 1920 x 1080
        {PictureFittedInSquare, 615, 3000, 4000, 461, 615},    // the same, upright
        {PictureFittedInSquare, 615, 6000, 2000, 614, 204},    // a panorama, a pixel short as FitPicture draws it
        {PictureFittedInSquare, 615, 800, 600, 615, 461},      // as FitPicture draws it
        {PictureFittedInSquare, 436, 700, 700, 435, 435},      // its single-precision scale, a pixel short
        {PictureFittedInSquare, 615, 300, 200, 300, 200},      // fits as it is: decoded whole
        {PictureFittedInSquare, 615, 615, 400, 615, 400},      // exactly the box
        {PictureFittedInSquare, 615, 100000, 10, 615, 1},      // a sliver keeps a pixel
        {PictureFittedInSquare, 0, 4000, 3000, 4000, 3000},    // no box: whole
        {PictureAtOwnSize, 615, 4000, 3000, 4000, 3000},
        {PictureFittedInSquare, 615, 0, 3000, 0, 0},           // no picture
    };
    for (const DecodedSizeCase &c : cases) {
        PictureTarget target = {c.scaling, c.box, c.box};
        UINT width = 12345;
        UINT height = 12345;
        ChooseDecodedSize(&target, c.width, c.height, &width, &height);
        EXPECT_EQ(width, c.decodedWidth) << c.width << " x " << c.height << " in " << c.box;
        EXPECT_EQ(height, c.decodedHeight) << c.width << " x " << c.height << " in " << c.box;
    }
    EXPECT_EQ(ClockPictureBox(1920, 1080), 615);
    EXPECT_EQ(ClockPictureBox(1024, 768), 436);
}

struct CoverCase {
    int left, top, areaWidth, areaHeight;
    UINT w, h;
    BOOL drawn;
    PictureRect expected;
};

// Scaled, up or down, until it covers the area, centred: the side that fits is the area's
// exactly, the other rounded up; what overhangs is split evenly (the odd pixel after).
TEST(CoverPicture, ScaledToCoverTheAreaAndCentred)
{
    const CoverCase cases[] = {
        {0, 0, 1920, 1080, 4000, 3000, TRUE, {0, -180, 1920, 1440}},       // a camera photo
        {0, 0, 1080, 1920, 4000, 3000, TRUE, {-740, 0, 2560, 1920}},       // on a portrait monitor
        {0, 0, 1920, 1080, 3000, 4000, TRUE, {0, -740, 1920, 2560}},       // an upright photo
        {0, 0, 1920, 1080, 6000, 2000, TRUE, {-660, 0, 3240, 1080}},       // a panorama
        {0, 0, 1920, 1080, 1920, 1080, TRUE, {0, 0, 1920, 1080}},          // the monitor's own size
        {0, 0, 1920, 1080, 640, 360, TRUE, {0, 0, 1920, 1080}},            // enlarged, the same shape
        {0, 0, 1920, 1080, 400, 300, TRUE, {0, -180, 1920, 1440}},         // enlarged
        {0, 0, 1366, 768, 4000, 3000, TRUE, {0, -128, 1366, 1025}},        // 1024.5 rounded up; 257 overhangs
        {-24, -24, 1968, 1128, 4000, 3000, TRUE, {-24, -198, 1968, 1476}}, // a face with its margin
        {0, 0, 3840, 2160, 10, 10, TRUE, {0, -840, 3840, 3840}},
        {0, 0, 1920, 1080, 100000, 1, TRUE, {-53999040, 0, 108000000, 1080}},
        {0, 0, 1920, 1080, 4000000000u, 1, TRUE, {-536869951, 0, 0x3FFFFFFF, 1080}},   // bounded within an int
        {0, 0, 1920, 1080, 0, 3000, FALSE, {}},                             // no picture
        {0, 0, 0, 1080, 4000, 3000, FALSE, {}},                             // no area
        {0, 0, 1920, -5, 4000, 3000, FALSE, {}},
    };
    for (const CoverCase &c : cases) {
        PictureRect rect;
        EXPECT_EQ(CoverPicture(c.left, c.top, c.areaWidth, c.areaHeight, c.w, c.h, &rect), c.drawn)
            << c.w << " x " << c.h << " over " << c.areaWidth << " x " << c.areaHeight;
        if (!c.drawn)
            continue;
        EXPECT_EQ(rect.x, c.expected.x) << c.w << " x " << c.h << " over " << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(rect.y, c.expected.y) << c.w << " x " << c.h << " over " << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(rect.width, c.expected.width) << c.w << " x " << c.h;
        EXPECT_EQ(rect.height, c.expected.height) << c.w << " x " << c.h;
        // Covers the area whole.
        EXPECT_LE(rect.x, c.left);
        EXPECT_LE(rect.y, c.top);
        EXPECT_GE((long long)rect.x + rect.width, (long long)c.left + c.areaWidth);
        EXPECT_GE((long long)rect.y + rect.height, (long long)c.top + c.areaHeight);
    }
}

struct CoverDecodeCase {
    int areaWidth, areaHeight;
    UINT width, height;
    UINT decodedWidth, decodedHeight;
};

// A filling wallpaper is decoded at the size it covers the area with, never larger than it is.
TEST(PictureLimits, AFillingPictureIsDecodedAtTheSizeItCoversTheAreaWith)
{
    const CoverDecodeCase cases[] = {
        {1920, 1080, 4000, 3000, 1920, 1440},
        {1968, 1128, 4000, 3000, 1968, 1476},   // a face with its margin
        {1080, 1920, 4000, 3000, 2560, 1920},
        {1920, 1080, 6000, 2000, 3240, 1080},
        {1920, 1080, 400, 300, 400, 300},       // enlarged when drawn: decoded whole
        {3840, 2160, 4000, 3000, 3840, 2880},
        {1920, 1080, 0, 3000, 0, 0},
    };
    for (const CoverDecodeCase &c : cases) {
        PictureTarget target = {PictureCoveringArea, c.areaWidth, c.areaHeight};
        UINT width = 12345;
        UINT height = 12345;
        ChooseDecodedSize(&target, c.width, c.height, &width, &height);
        EXPECT_EQ(width, c.decodedWidth) << c.width << " x " << c.height << " over " << c.areaWidth;
        EXPECT_EQ(height, c.decodedHeight) << c.width << " x " << c.height << " over " << c.areaWidth;
    }
}

struct ShiftReachCase {
    int width;
    int height;
    int reach;
};

// 1.5% of the shorter side, at most 24, brought down to a divisor of 360.
const ShiftReachCase shiftReachCases[] = {
    {1920, 1080, 15},   // 16.2 -> 16 -> 15
    {1080, 1920, 15},   // the shorter side counts, whichever it is
    {1024, 768, 10},    // 11.52 -> 11 -> 10
    {800, 600, 9},      // exactly 9
    {640, 480, 6},      // 7.2 -> 7 -> 6
    {2560, 1440, 20},   // 21.6 -> 21 -> 20
    {3840, 2160, 24},   // 32.4, held at 24
    {1600, 1600, 24},
    {66, 1000, 0},      // 0.99: too small to move
    {67, 67, 1},
    {134, 200, 2},
    {0, 0, 0},
    {-5, 100, 0},
};

TEST(PictureShift, ReachIsTheSmallerOf24AndOneAndAHalfPercentOfTheShorterSide)
{
    for (const ShiftReachCase &c : shiftReachCases) {
        int reach = ShiftReach(c.width, c.height);
        EXPECT_EQ(reach, c.reach) << c.width << "x" << c.height;
        EXPECT_LE(reach, 24);
        EXPECT_LE(reach * 1000, 15 * std::max(0, std::min(c.width, c.height)));
        if (reach > 0) {
            EXPECT_EQ(360 % reach, 0) << "a whole number of rounds a day";
        }
    }
}

TEST(PictureShift, EveryMinuteBothCoordinatesMoveOnePixelWithinTheReachAndTheDayCloses)
{
    for (const ShiftReachCase &c : shiftReachCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        int reach = ShiftReach(c.width, c.height);
        POINT home = ShiftOffset(0, c.width, c.height);
        EXPECT_EQ(home.x, 0);
        EXPECT_EQ(home.y, 0);
        std::set<std::pair<long, long>> visited;
        int homeAgain = 0;
        for (int minute = 0; minute < 1440; ++minute) {
            POINT now = ShiftOffset(minute, c.width, c.height);
            POINT next = ShiftOffset(minute + 1, c.width, c.height);   // 1440 is midnight again
            EXPECT_LE(abs(now.x), reach);
            EXPECT_LE(abs(now.y), reach);
            visited.insert({now.x, now.y});
            if (minute > 0 && now.x == 0 && now.y == 0)
                ++homeAgain;
            if (reach == 0) {
                EXPECT_EQ(now.x, 0);
                EXPECT_EQ(now.y, 0);
                continue;
            }
            // No edge stays on its pixels past a minute: both coordinates change, by one pixel.
            EXPECT_EQ(abs(next.x - now.x), 1) << "minute " << minute;
            EXPECT_EQ(abs(next.y - now.y), 1) << "minute " << minute;
        }
        if (reach > 1) {
            EXPECT_GT(homeAgain, 0) << "the path returns home within the day";
            // The path sweeps the square rather than the one diagonal through it.
            EXPECT_GT(visited.size(), (size_t)(2 * reach + 1));
        }
        // The same minute of another day, and any monitor of the same size, the same offset.
        for (int minute : {0, 7, 61, 608, 1439}) {
            POINT a = ShiftOffset(minute, c.width, c.height);
            POINT b = ShiftOffset(minute + 1440, c.width, c.height);
            POINT d = ShiftOffset(minute - 1440, c.width, c.height);
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.x, d.x);
            EXPECT_EQ(a.y, d.y);
        }
    }
}

TEST(PictureShift, WorkedOffsetsOfA1920x1080Monitor)
{
    // Across a wave of amplitude 15 (period 60), down one of 12 (period 48).
    const struct {
        int minute;
        long x;
        long y;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {12, 12, 12}, {15, 15, 9}, {24, 6, 0}, {30, 0, -6},
                 {45, -15, -3}, {60, 0, 12}, {240, 0, 0}, {608, 8, -8}, {1439, -1, -1}};
    for (const auto &c : cases) {
        POINT offset = ShiftOffset(c.minute, 1920, 1080);
        EXPECT_EQ(offset.x, c.x) << c.minute;
        EXPECT_EQ(offset.y, c.y) << c.minute;
    }
}

TEST(DimmedColor, WhatBlackAtAlpha153OverTheColourLeaves)
{
    EXPECT_EQ(DimmedColor(0xFFFFFFFF), 0xFF666666u);
    EXPECT_EQ(DimmedColor(0xFF0080FF), 0xFF003366u);   // the default ring's azure: 0, 51, 102
    EXPECT_EQ(DimmedColor(0xFF00407F), 0xFF001A33u);   // and its dark half: 0, 25.6, 50.8 rounded
    EXPECT_EQ(DimmedColor(0xFF000000), 0xFF000000u);
    EXPECT_EQ(DimmedColor(0x20000000), 0x20000000u) << "alpha is kept";
    EXPECT_EQ(dimShade, 0x99000000u);
}

// A caption within the lower half of the dial stays as it is; a larger one shrinks to fit the
// box inscribed there and moves only as far as that takes.
TEST(CaptionFit, ShrinksAndMovesOnlyWhatReachesPastTheDial)
{
    ClockGeometry g = ComputeClockGeometry(1920, 1080);   // cx 960, cy 540
    const int r80 = 410;                                   // the box: 632 to 1288 across, 540 to 786 down
    const struct {
        const char *what;
        double left, top, width, height;
        double scale, dx, dy;
    } cases[] = {
        {"inside", 860, 720, 200, 40, 1.0, 0.0, 0.0},
        {"nothing drawn", 0, 0, 0, 0, 1.0, 0.0, 0.0},
        {"twice as wide, centred", 304, 730, 1312, 40, 0.5, 480.0, 375.0},
        {"too low, moved up", 900, 770, 120, 40, 1.0, 0.0, -24.0},
        {"too tall", 900, 540, 100, 492, 0.5, 475.0, 270.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CaptionFit fit = FitCaption(c.left, c.top, c.width, c.height, &g, r80, 0.0);
        EXPECT_NEAR(fit.scale, c.scale, 1e-9);
        EXPECT_NEAR(fit.dx, c.dx, 1e-9);
        EXPECT_NEAR(fit.dy, c.dy, 1e-9);
        // Wherever it goes, it is within the box.
        double left = fit.scale * c.left + fit.dx;
        double top = fit.scale * c.top + fit.dy;
        if (c.width > 0) {
            EXPECT_GE(left, 960 - 0.8 * r80 - 1e-9);
            EXPECT_LE(left + fit.scale * c.width, 960 + 0.8 * r80 + 1e-9);
            EXPECT_GE(top, 540 - 1e-9);
            EXPECT_LE(top + fit.scale * c.height, 540 + 0.6 * r80 + 1e-9);
        }
    }
}

// A text's ink moved onto its place; the places of the numerals and the caption.
TEST(TextPlacement, InkIsMovedOntoItsPlace)
{
    TextInk ink = {10.0f, 20.0f, 30.0f, 40.0f};   // centre (25, 40)
    TextMove move = CentreInkAt(&ink, 100.0f, 200.0f);
    EXPECT_FLOAT_EQ(move.dx, 75.0f);
    EXPECT_FLOAT_EQ(move.dy, 160.0f);
    ClockGeometry g = ComputeClockGeometry(1920, 1080);   // u 3, Rn 356, R80 410
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    // The middles of the 200 x 200 boxes: 12 at (860, 93), 3 at (1232, 449), 6 at (860, 804).
    const struct { int k; float x, y; } cases[] = {{0, 960, 193}, {3, 1332, 549}, {6, 960, 904}};
    for (const auto &c : cases) {
        TextPlace place = NumeralPlace(&g, r.numeralRadius, c.k);
        EXPECT_FLOAT_EQ(place.x, c.x) << c.k;
        EXPECT_FLOAT_EQ(place.y, c.y) << c.k;
    }
    TextPlace line = CaptionPlace(&g, r.r80);
    EXPECT_FLOAT_EQ(line.x, 960.0f);
    EXPECT_FLOAT_EQ(line.y, 745.0f);   // cy + R80 / 2
}

// Digits 14u tall (thickened u / 2 on each side, at least 1) in Tickabee's typeface; 20u for
// "BD Cartoon Shout" and where nothing could be measured.
TEST(TextPlacement, NumeralEmSizeMakesDigitsFourteenUnitsTall)
{
    EXPECT_FLOAT_EQ(NumeralEmSize(3, 0.75f, FALSE), 53.25f);   // (42 - 2) / 0.75 = 53.33, in quarters
    EXPECT_NEAR(NumeralEmSize(3, 0.75f, FALSE) * 0.75f + 2 * NumeralBoldWidth(3), 42.0f, 0.25f);
    EXPECT_FLOAT_EQ(NumeralEmSize(1, 0.5f, FALSE), 24.0f);     // (14 - 2) / 0.5
    EXPECT_FLOAT_EQ(NumeralEmSize(3, 0.75f, TRUE), 60.0f);
    EXPECT_FLOAT_EQ(NumeralEmSize(3, 0.0f, FALSE), 60.0f);
    EXPECT_EQ(NumeralBoldWidth(1), 1);
    EXPECT_EQ(NumeralBoldWidth(5), 2);
    EXPECT_EQ(TextOutlineWidth(3), 3);
}

// The hands' edge: dark for a light base colour, light for a dark one, alpha kept.
TEST(HandEdge, ContrastsWithTheBaseColour)
{
    const struct { ARGB full; ARGB edge; } cases[] = {
        {0xFFFFFFFF, 0xFF202020}, {0xFFFFFF00, 0xFF202020}, {0xFFC0C0C0, 0xFF202020},
        {0xFF000000, 0xFFF0F0F0}, {0xFF0080FF, 0xFFF0F0F0}, {0x80FFFFFF, 0x80202020},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HandEdgeColor(c.full), c.edge) << std::hex << c.full;
    EXPECT_EQ(ColorLightness(0xFFFFFFFF), 255);
    EXPECT_EQ(ColorLightness(0xFF000000), 0);
}

// The home-page address right-aligned a margin in from the frame's edge, on a plate inside the
// band; in a frame too narrow for it, from the margin on the left.
TEST(HomePagePlace, InsideTheFrameWithAMargin)
{
    HomePageBoxes boxes = PlaceHomePage(1024, 200, 24);
    EXPECT_EQ(boxes.text.right, 1024 - HomePageMargin - HomePagePadding);
    EXPECT_EQ(boxes.text.left, boxes.text.right - 200);
    EXPECT_EQ(boxes.text.top, 8);
    EXPECT_EQ(boxes.text.bottom, 32);
    EXPECT_EQ(boxes.backing.right, 1024 - HomePageMargin);
    EXPECT_EQ(boxes.backing.left, boxes.text.left - HomePagePadding);
    EXPECT_GE(boxes.backing.top, 0);
    EXPECT_LE(boxes.backing.bottom, homePageBandHeight);
    HomePageBoxes narrow = PlaceHomePage(100, 200, 24);
    EXPECT_EQ(narrow.text.left, HomePageMargin + HomePagePadding);
}

// A caption kept inside the box less an inset on every side (what its halo adds).
TEST(CaptionFit, AnInsetKeepsTheHaloWithinTheBox)
{
    ClockGeometry g = ComputeClockGeometry(1920, 1080);
    const int r80 = 410;
    CaptionFit fit = FitCaption(632, 700, 656, 40, &g, r80, 9.0);   // as wide as the box without inset
    EXPECT_LT(fit.scale, 1.0);
    EXPECT_NEAR(fit.scale * 632 + fit.dx, 632 + 9.0, 1e-9);
    EXPECT_NEAR(fit.scale * (632 + 656) + fit.dx, 1288 - 9.0, 1e-9);
}

}  // namespace

namespace {

// The middle picture gives the date its room: shrunk about its centre, shape kept, only where
// its lower edge would pass the limit.
TEST(PictureFit, ThePictureIsShrunkToLeaveTheDateItsRoom)
{
    PictureRect square = {294, 166, 436, 436};   // 1024 x 768: B 436 about (512, 384), lower edge 602
    PictureRect rect = square;
    EXPECT_TRUE(LimitPictureBottom(&rect, 512, 384, 700));
    EXPECT_EQ(rect.y + rect.height, 602) << "already above the limit";
    EXPECT_EQ(rect.width, 436);
    rect = square;
    EXPECT_TRUE(LimitPictureBottom(&rect, 512, 384, 584));
    EXPECT_EQ(rect.height, 400);
    EXPECT_EQ(rect.width, 400);
    EXPECT_EQ(rect.x, 312);
    EXPECT_EQ(rect.y, 184);
    PictureRect wide = {294, 275, 436, 218};
    EXPECT_TRUE(LimitPictureBottom(&wide, 512, 384, 454));
    EXPECT_EQ(wide.height, 140);
    EXPECT_EQ(wide.width, 280);
    rect = square;
    EXPECT_FALSE(LimitPictureBottom(&rect, 512, 384, 384)) << "no room at all";
}

struct FadeLevelCase {
    int step;
    int steps;
    int level;
};

const FadeLevelCase fadeLevelCases[] = {
    {0, 10, 0}, {1, 10, 25}, {5, 10, 127}, {9, 10, 229}, {10, 10, 255}, {11, 10, 255},
    {-3, 10, 0}, {1, 8, 31}, {7, 8, 223}, {1, 1, 255}, {1, 0, 255}, {0, 0, 255},
};

TEST(Fade, LevelsRiseEvenlyToTheWholeNewFaceAtTheLastStep)
{
    for (const FadeLevelCase &c : fadeLevelCases)
        EXPECT_EQ(FadeLevelAtStep(c.step, c.steps), c.level) << c.step << " of " << c.steps;
    for (int steps = 1; steps <= 12; ++steps) {
        for (int step = 1; step <= steps; ++step)
            EXPECT_GT(FadeLevelAtStep(step, steps), FadeLevelAtStep(step - 1, steps)) << step << " of " << steps;
    }
}

struct FadeAlphaCase {
    int from;
    int to;
    int alpha;
};

const FadeAlphaCase fadeAlphaCases[] = {
    {0, 25, 25}, {0, 255, 255}, {25, 51, 29}, {127, 153, 52}, {229, 255, 255}, {200, 255, 255},
    {100, 100, 0}, {120, 100, 0}, {-5, 25, 25}, {254, 254, 0},
};

TEST(Fade, EachStepsAlphaBringsTheBlendToItsLevel)
{
    for (const FadeAlphaCase &c : fadeAlphaCases)
        EXPECT_EQ(FadeStepAlpha(c.from, c.to), c.alpha) << c.from << " to " << c.to;
}

// The blend in place, as a constant-alpha blend rounds it, for an old and a new channel: after
// each step within a level or two of old + level (new - old) / 255, always between the two, and
// the new value at the end.
TEST(Fade, StepsBlendedInPlaceFollowTheLevelsAndEndOnTheNewValue)
{
    const int pairs[][2] = {{255, 0}, {0, 255}, {0, 192}, {200, 30}, {77, 78}, {128, 128}};
    for (int steps : {8, 10}) {
        for (const auto &pair : pairs) {
            int oldValue = pair[0];
            int newValue = pair[1];
            int blend = oldValue;
            int level = 0;
            for (int step = 1; step <= steps; ++step) {
                int next = FadeLevelAtStep(step, steps);
                int alpha = FadeStepAlpha(level, next);
                blend = (newValue * alpha + blend * (255 - alpha) + 127) / 255;
                level = next;
                double exact = oldValue + level * (newValue - oldValue) / 255.0;
                EXPECT_NEAR(blend, exact, 2.0) << oldValue << " to " << newValue << ", step " << step;
                EXPECT_GE(blend, oldValue < newValue ? oldValue : newValue);
                EXPECT_LE(blend, oldValue < newValue ? newValue : oldValue);
            }
            EXPECT_EQ(blend, newValue);
        }
    }
}

}  // namespace
