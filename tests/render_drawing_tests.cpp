// DrawClockAt on real screen-compatible buffers, read back pixel by pixel: wallpaper,
// dial shadow, rings, hands, the home-page overlay, the face kept while it is clean,
// tiny sizes and picture names that must not load.
#include <gtest/gtest.h>

#include <windows.h>

#include <limits.h>
#include <math.h>
#include <strsafe.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render/clock_screen.h"
#include "render/picture_path.h"
#include "render/picture_shift.h"
#include "render_support.h"
#include "support/surface.h"
#include "support/test_support.h"
#include "window_ring.h"
#include "support/clock_drawing.h"

namespace {

const ARGB white = 0xFFFFFFFF;
const int shadowOnWhite = 223;   // white under black at alpha 32 of 255

::testing::Environment *const gdiplus = UseGdiplusInTests();

class ClockDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakePictureFolder(L"tickabee-drawing");
        SetDrawingSettings(&settings, folder, L"", 0xFF8000);   // no caption over the hands
        ZeroMemory(&time, sizeof(time));
    }
    void TearDown() override
    {
        ReleaseClockBuffers(&buffers);
        RemovePictureFolder(folder);
    }

    void MakeBuffers(int width, int height)
    {
        ReleaseClockBuffers(&buffers);
        HDC screen = GetDC(NULL);
        CreateClockBuffers(screen, width, height, 0, &buffers);
        ReleaseDC(NULL, screen);
        ASSERT_NE(buffers.faceBitmap, nullptr);
        ASSERT_NE(buffers.frameBitmap, nullptr);
    }

    // overlay: full screen, where the home-page address may show in minute 7.
    void Draw(int width, int height, BOOL drawFace, BOOL overlay = TRUE)
    {
        if (buffers.width != width || buffers.height != height)
            MakeBuffers(width, height);
        DrawClockForSettings(buffers.faceDC, buffers.frameDC, drawFace, width, height, &settings, overlay, &time);
    }

    void SetTime(int hour, int minute, int second)
    {
        time.wHour = (WORD)hour;
        time.wMinute = (WORD)minute;
        time.wSecond = (WORD)second;
    }

    ARGB Face(int x, int y) { return ArgbFromColorref(GetPixel(buffers.faceDC, x, y)); }
    ARGB Frame(int x, int y) { return ArgbFromColorref(GetPixel(buffers.frameDC, x, y)); }

    std::wstring WallpaperPath(const wchar_t *name) { return folder + L"\\Wall paper\\" + name; }
    std::wstring ImagePath(const wchar_t *name) { return folder + L"\\Image\\" + name; }

    std::wstring folder;
    Settings settings;
    SYSTEMTIME time;
    ClockBuffers buffers = {};
};

#define EXPECT_COLOUR_NEAR(actual, expected, tolerance)                                             \
    EXPECT_LE(ChannelDistance((actual), (expected)), (tolerance))                                   \
        << std::hex << "actual 0x" << (actual) << ", expected 0x" << (expected)

TEST_F(ClockDrawing, MissingWallpaperGivesAnOpaqueWhiteBackground)
{
    Draw(1024, 768, TRUE);
    const POINT corners[] = {{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {100, 384}};
    for (const POINT &p : corners) {
        EXPECT_EQ(Face(p.x, p.y), white) << p.x << "," << p.y;
        EXPECT_EQ(Frame(p.x, p.y), white) << p.x << "," << p.y;
    }
}

// The colour a face shows at (x, y) of a picture of pictureWidth x pictureHeight split into four
// colours at (splitX, splitY) and drawn over `rect`; false where the point lies within `blur`
// pixels of a split (scaling blends the two colours there).
bool CrossColourAt(const PictureRect &rect, int pictureWidth, int pictureHeight, int splitX, int splitY,
                   const ARGB colours[4], int x, int y, int blur, ARGB *colour)
{
    double screenSplitX = rect.x + (double)splitX * rect.width / pictureWidth;
    double screenSplitY = rect.y + (double)splitY * rect.height / pictureHeight;
    if (fabs(x + 0.5 - screenSplitX) < blur || fabs(y + 0.5 - screenSplitY) < blur)
        return false;
    *colour = colours[(x + 0.5 > screenSplitX ? 1 : 0) + (y + 0.5 > screenSplitY ? 2 : 0)];
    return true;
}

// A filling wallpaper covers the whole face: scaled (down from a camera-sized photo, up from a
// small one) until it covers the monitor, and centred, every pixel around the dial the colour
// of the picture's part that CoverPicture puts there; the parts split off-centre, so that a
// wrong scale or place shows. On a landscape and a portrait monitor.
TEST_F(ClockDrawing, AFillingWallpaperCoversTheFaceWhereTheCoverGeometryPutsIt)
{
    const ARGB colours[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};
    const struct {
        int width, height;            // the monitor
        int pictureWidth, pictureHeight;
    } cases[] = {
        {1920, 1080, 2400, 1800},   // decoded smaller, at the size it covers the monitor with
        {1080, 1920, 2400, 1800},   // a portrait monitor: the sides cut
        {1920, 1080, 400, 300},     // enlarged
        {1080, 1920, 300, 400},
    };
    settings.wallpaperFit = WallpaperFill;
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"photo.png");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pictureWidth) + " x " + std::to_string(c.pictureHeight) + " on "
                     + std::to_string(c.width) + " x " + std::to_string(c.height));
        int splitX = c.pictureWidth / 4;
        int splitY = c.pictureHeight * 2 / 3;
        ASSERT_TRUE(SaveCrossPicture(WallpaperPath(L"photo.png"), c.pictureWidth, c.pictureHeight, splitX, splitY,
                                     colours, L"image/png"));
        Draw(c.width, c.height, TRUE);
        PictureRect rect;
        ASSERT_TRUE(CoverPicture(0, 0, c.width, c.height, c.pictureWidth, c.pictureHeight, &rect));
        EXPECT_TRUE(rect.width == c.width || rect.height == c.height);
        EXPECT_GE(rect.width, c.width);
        EXPECT_GE(rect.height, c.height);
        ClockGeometry g = ComputeClockGeometry(c.width, c.height);
        FaceRadii r = ComputeFaceRadii(g.dialRadius);
        int checked = 0;
        int wrong = 0;
        for (int y = 0; y < c.height; y += 23) {
            for (int x = 0; x < c.width; x += 23) {
                // Clear of the dial and its shadow.
                double dx = x - g.centerX;
                double dy = y - g.centerY;
                ARGB expected = 0;
                if (sqrt(dx * dx + dy * dy) < r.r90 + 40
                    || !CrossColourAt(rect, c.pictureWidth, c.pictureHeight, splitX, splitY, colours, x, y, 4,
                                      &expected))
                    continue;
                ++checked;
                if (ChannelDistance(Face(x, y), expected) > 24 && ++wrong <= 5)
                    ADD_FAILURE() << x << "," << y << ": 0x" << std::hex << Face(x, y) << " not 0x" << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked, 500);
        // The corners are the picture's too, not faded into white at its edges.
        const POINT corners[] = {{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}};
        for (const POINT &p : corners) {
            ARGB expected = 0;
            ASSERT_TRUE(CrossColourAt(rect, c.pictureWidth, c.pictureHeight, splitX, splitY, colours, p.x, p.y, 0,
                                      &expected));
            EXPECT_COLOUR_NEAR(Face(p.x, p.y), expected, 24);
        }
    }
}

// Tiled, the same picture shows its top-left corner at its own size: the setting is what fills.
TEST_F(ClockDrawing, TheSameWallpaperTiledShowsItsCornerAtItsOwnSize)
{
    const ARGB colours[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};
    ASSERT_TRUE(SaveCrossPicture(WallpaperPath(L"photo.png"), 2400, 1800, 600, 1200, colours, L"image/png"));
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"photo.png");
    settings.wallpaperFit = WallpaperTile;
    Draw(1920, 1080, TRUE);
    EXPECT_COLOUR_NEAR(Face(597, 10), colours[0], 0);
    EXPECT_COLOUR_NEAR(Face(603, 10), colours[1], 0);
    EXPECT_COLOUR_NEAR(Face(10, 1079), colours[0], 0) << "row 1079 of 1200 still the top part";
}

TEST_F(ClockDrawing, SmallWallpaperIsTiledFromTheTopLeftCorner)
{
    const ARGB quadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    ASSERT_TRUE(SaveQuadrantPicture(WallpaperPath(L"tile.png"), 16, 16, quadrants, L"image/png"));
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"tile.png");
    Draw(1024, 768, TRUE);
    // Sampled away from the quadrant edges, in the first tile and in far ones.
    const POINT points[] = {{0, 0}, {3, 3}, {12, 3}, {3, 12}, {12, 12}, {19, 4}, {28, 28}, {1002, 4},
                            {1012, 12}, {4, 762}, {1020, 764}, {40, 400}};
    for (const POINT &p : points) {
        int quadrant = (p.x % 16 >= 8 ? 1 : 0) + (p.y % 16 >= 8 ? 2 : 0);
        EXPECT_COLOUR_NEAR(Frame(p.x, p.y), quadrants[quadrant], 8) << " at " << p.x << "," << p.y;
    }
}

TEST_F(ClockDrawing, EveryPictureFormatOfOurWallpapersIsShown)
{
    const wchar_t *names[] = {L"31.bmp", L"32.png", L"33.jpg"};
    for (const wchar_t *name : names) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        PicturePixels tile;
        std::wstring picturesFolder = BuildPath(L"pictures");
        ASSERT_TRUE(ReadPicture(picturesFolder + L"\\Wall paper\\" + name, &tile));
        StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), picturesFolder.c_str());
        StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), name);
        Draw(800, 600, TRUE);
        const POINT points[] = {{0, 0}, {5, 9}, {tile.width + 3, 2}, {2, tile.height + 5}};
        for (const POINT &p : points)
            EXPECT_COLOUR_NEAR(Frame(p.x, p.y), tile.At(p.x % tile.width, p.y % tile.height), 8)
                << " at " << p.x << "," << p.y;
    }
}

TEST_F(ClockDrawing, DialShadowLiesSevenPixelsRightAndDown)
{
    Draw(1024, 768, TRUE);
    ClockGeometry g = ComputeClockGeometry(1024, 768);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    int cx = g.centerX;
    int cy = g.centerY;
    // Just outside the outer ring: shadowed to the right and below, white to the left and above.
    ARGB right = Face(cx + r.r90 + 8, cy + 10);
    ARGB below = Face(cx + 10, cy + r.r90 + 8);
    ARGB left = Face(cx - r.r90 - 8, cy + 10);
    ARGB above = Face(cx + 10, cy - r.r90 - 8);
    EXPECT_NEAR(RedOf(right), shadowOnWhite, 5);
    EXPECT_NEAR(BlueOf(right), shadowOnWhite, 5);
    EXPECT_NEAR(GreenOf(below), shadowOnWhite, 5);
    EXPECT_EQ(left, white);
    EXPECT_EQ(above, white);
    // The shadow ends 3.5 pixels beyond R90 about (cx + 10.5, cy + 10.5).
    EXPECT_EQ(Face(cx + 10 + r.r90 + 8, cy + 10), white);
}

TEST_F(ClockDrawing, RingsAreLightTopLeftAndDarkBottomRightTheBevelTheOtherWay)
{
    settings.baseColor = 0x0000FF;   // red: fullColor 0xFFFF0000, darkColor 0xFF7F0000
    Draw(1024, 768, TRUE);
    ClockGeometry g = ComputeClockGeometry(1024, 768);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    // Mid-band points at 290 degrees (upper left, between 9 and 10) and 110 degrees
    // (lower right, between 3 and 4), clear of the numerals.
    auto ringPoint = [&](double degrees, double radius) {
        double a = degrees * 3.14159265358979 / 180;
        return Face(g.centerX + (int)lround(radius * sin(a)), g.centerY - (int)lround(radius * cos(a)));
    };
    ARGB outerTopLeft = ringPoint(290, (r.r80 + r.r90) / 2.0);
    ARGB outerBottomRight = ringPoint(110, (r.r80 + r.r90) / 2.0);
    ARGB bevelTopLeft = ringPoint(290, (r.r80 + r.r82) / 2.0);
    ARGB bevelBottomRight = ringPoint(110, (r.r80 + r.r82) / 2.0);
    EXPECT_GT(RedOf(outerTopLeft), 215);
    EXPECT_LT(RedOf(outerBottomRight), 170);
    EXPECT_LT(RedOf(bevelTopLeft), RedOf(outerTopLeft) - 50);
    EXPECT_GT(RedOf(bevelBottomRight), RedOf(outerBottomRight) + 50);
    const ARGB samples[] = {outerTopLeft, outerBottomRight, bevelTopLeft, bevelBottomRight};
    for (ARGB c : samples) {
        EXPECT_LT(GreenOf(c), 10);
        EXPECT_LT(BlueOf(c), 10);
    }
}

TEST_F(ClockDrawing, HandsAndShadowsAtThreeOClockAndThirtySeconds)
{
    SetTime(3, 0, 30);
    Draw(800, 600, TRUE);
    const ARGB full = FullColorFrom(settings.baseColor);
    const ARGB dark = DarkColorFrom(settings.baseColor);
    const int cx = 400, cy = 300, px = 393, py = 293;
    EXPECT_COLOUR_NEAR(Frame(px + 80, py), dark, 12) << " hour hand, pointing right";
    EXPECT_NEAR(GreenOf(Frame(cx + 80, cy + 6)), shadowOnWhite, 6) << "hour hand's shadow";
    EXPECT_COLOUR_NEAR(Frame(px, py - 140), dark, 12) << " minute hand, pointing up";
    EXPECT_NEAR(RedOf(Frame(cx + 4, cy - 140)), shadowOnWhite, 6) << "minute hand's shadow";
    EXPECT_COLOUR_NEAR(Frame(px, py + 70), full, 12) << " second hand, pointing down";
    EXPECT_NEAR(RedOf(Frame(cx, cy + 70)), shadowOnWhite, 6) << "second hand's shadow";
    EXPECT_COLOUR_NEAR(Frame(px, py - 30), full, 12) << " tail, pointing up over the minute hand";
    EXPECT_COLOUR_NEAR(Frame(px, py), dark, 12) << " inner cap";
    EXPECT_COLOUR_NEAR(Frame(px + 8, py + 1), full, 12) << " outer cap";
    EXPECT_COLOUR_NEAR(Frame(px - 80, py), white, 0) << " nothing on the left";
    // The face holds no hands.
    EXPECT_EQ(Face(px + 80, py), white);
}

// Which length goes to which hand, and where the round cap is: at 800 x 600 (R 285, u 2) the
// hands turn about (393, 293); the hour hand (128 long, 18 wide) points right, the minute and
// second hands (171 long, 12 and 4 wide) point up, the tail (42 long, 8 wide) points down.
// Each tip ends in a half circle of half the pen's width; the end at the pivot is flat.
TEST_F(ClockDrawing, HandLengthsAndRoundCapsAtTheTipsAtThreeOClock)
{
    SetTime(3, 0, 0);
    Draw(800, 600, TRUE);
    const ARGB full = FullColorFrom(settings.baseColor);
    const ARGB dark = DarkColorFrom(settings.baseColor);
    enum Paint { Dark, Full, NoHand };
    struct { const char *what; int x; int y; Paint paint; } cases[] = {
        {"hour hand just inside its tip (521, 293)", 518, 293, Dark},
        {"hour hand 3 px past its tip, inside its cap", 524, 293, Dark},
        {"past the hour hand's cap", 534, 293, NoHand},
        {"minute hand beside the second hand, inside its tip (393, 122)", 397, 125, Dark},
        {"minute hand's cap, 4 px past the tip", 396, 119, Dark},
        {"past the minute hand's cap", 393, 113, NoHand},
        {"second hand just inside its tip", 393, 124, Full},
        {"past the second hand's cap and its edge, on the minute hand's", 393, 117, Dark},
        {"tail just inside its tip (393, 335)", 393, 332, Full},
        {"tail's cap, 2 px past the tip", 393, 337, Full},
        {"past the tail's cap", 393, 342, NoHand},
    };
    for (const auto &c : cases) {
        ARGB pixel = Frame(c.x, c.y);
        if (c.paint == Dark) {
            EXPECT_COLOUR_NEAR(pixel, dark, 24) << " " << c.what;
        } else if (c.paint == Full) {
            EXPECT_COLOUR_NEAR(pixel, full, 24) << " " << c.what;
        } else {
            EXPECT_GT(ChannelDistance(pixel, dark), 80) << c.what;
            EXPECT_GT(ChannelDistance(pixel, full), 80) << c.what;
        }
    }
}

// The vertical extent of a numeral's ink (its fill and its dark outline) in a column of
// twice the em size about the middle of its layout box, which no other numeral reaches.
// The rings and hands are blue and the shadows and caption pale: none of them counts.
struct Extent {
    int top;
    int bottom;
};

Extent NumeralExtent(HDC face, const NumeralBox &box, int emSize)
{
    Extent extent = {INT_MAX, INT_MIN};
    int middle = (int)(box.left + box.width / 2);
    for (int y = (int)box.top; y < (int)(box.top + box.height); ++y) {
        for (int x = middle - emSize; x < middle + emSize; ++x) {
            ARGB pixel = ArgbFromColorref(GetPixel(face, x, y));
            int darkest = RedOf(pixel) < GreenOf(pixel) ? RedOf(pixel) : GreenOf(pixel);
            if (BlueOf(pixel) < darkest)
                darkest = BlueOf(pixel);
            if (darkest < 200 && BlueOf(pixel) - RedOf(pixel) < 60) {
                if (y < extent.top)
                    extent.top = y;
                if (y > extent.bottom)
                    extent.bottom = y;
            }
        }
    }
    return extent;
}

// A caption as long as the settings take (259 characters, by policy) stays within the dial:
// in words that wrap, in one word that cannot, and in the default's few letters, which are
// drawn as they always were.
TEST_F(ClockDrawing, TheCaptionStaysWithinTheDialAtEveryLength)
{
    std::wstring words;
    while (words.size() < 259)
        words += L"Hello Baby! ";
    words.resize(259);
    const struct {
        const char *what;
        std::wstring text;
    } cases[] = {{"259 characters in words", words},
                 {"259 characters in one word", std::wstring(259, L'W')},
                 {"the default", L"Hello Baby!"}};
    for (int size : {640, 1024}) {
        int height = size * 3 / 4;
        ClockGeometry g = ComputeClockGeometry(size, height);
        FaceRadii r = ComputeFaceRadii(g.dialRadius);
        // The face without a caption: what differs from it is the caption's.
        settings.text[0] = L'\0';
        Draw(size, height, TRUE);
        std::vector<COLORREF> plain;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < size; x += 2)
                plain.push_back(GetPixel(buffers.faceDC, x, y));
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size));
            StringCchCopyW(settings.text, ARRAYSIZE(settings.text), c.text.c_str());
            Draw(size, height, TRUE);
            int inside = 0;
            int outside = 0;
            size_t i = 0;
            for (int y = 0; y < height; y += 2) {
                for (int x = 0; x < size; x += 2, ++i) {
                    if (GetPixel(buffers.faceDC, x, y) == plain[i])
                        continue;
                    // The outline's pen and the edges' blending reach a pixel past the path.
                    double dx = x - g.centerX;
                    double dy = y - g.centerY;
                    if (dx * dx + dy * dy <= (r.r80 + 2.0) * (r.r80 + 2.0) && y >= g.centerY - 2)
                        ++inside;
                    else
                        ++outside;
                }
            }
            EXPECT_GT(inside, 0) << "no caption drawn";
            EXPECT_EQ(outside, 0) << "the caption reaches past the dial";
        }
    }
}

// Numerals 12, 1 and 11 centred on their places (the middles of their 200 x 200 boxes) at
// every size, whatever the platform does with a box's line alignment (Wine 8 centres these
// three only at the smaller sizes), and as tall as 14u makes them, u being 1 at 640 x 480, 2 at
// 1024 x 768 and 3 at 1920 x 1080.
TEST_F(ClockDrawing, NumeralsAreCentredInTheirBoxesAndGrowWithTheUnit)
{
    const int ks[] = {0, 1, 11};
    const SIZE sizes[] = {{640, 480}, {1024, 768}, {1920, 1080}};
    int heights[3][3] = {};
    for (int s = 0; s < 3; ++s) {
        const SIZE &size = sizes[s];
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        Draw(size.cx, size.cy, TRUE);
        ClockGeometry g = ComputeClockGeometry(size.cx, size.cy);
        ASSERT_EQ(g.unit, s + 1);
        FaceRadii r = ComputeFaceRadii(g.dialRadius);
        for (int i = 0; i < 3; ++i) {
            NumeralBox box = ComputeNumeralBox(&g, r.numeralRadius, ks[i]);
            SCOPED_TRACE(box.numeral);
            Extent extent = NumeralExtent(buffers.faceDC, box, 20 * g.unit);
            ASSERT_LE(extent.top, extent.bottom) << "the numeral is missing";
            EXPECT_NEAR((extent.top + extent.bottom) / 2.0, box.top + box.height / 2, 2);
            heights[s][i] = extent.bottom - extent.top + 1;
            // The digits' fill is 14u tall, their outline u more on each side.
            EXPECT_NEAR(heights[s][i], 16 * g.unit, 2 + g.unit);
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ks[i] == 0 ? 12 : ks[i]);
        EXPECT_NEAR((double)heights[1][i] / heights[0][i], 2.0, 0.35) << heights[0][i] << " and " << heights[1][i];
        EXPECT_NEAR((double)heights[2][i] / heights[0][i], 3.0, 0.45) << heights[0][i] << " and " << heights[2][i];
    }
}

TEST_F(ClockDrawing, HomePageBandAtMinuteSevenInSaverModeOnly)
{
    struct { int minute; BOOL fullScreen; bool shown; } cases[] = {
        {7, TRUE, true}, {8, TRUE, false}, {6, TRUE, false},
        {7, FALSE, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minute);
        SetTime(10, c.minute, 0);
        Draw(1024, 768, TRUE, c.fullScreen);
        int dark = 0;
        int darkBelowBand = 0;
        for (int y = 0; y < 50; ++y) {
            for (int x = 524; x < 1024; ++x) {
                ARGB p = Frame(x, y);
                if (RedOf(p) < 100 && GreenOf(p) < 100 && BlueOf(p) < 100)
                    ++(y < 40 ? dark : darkBelowBand);
            }
        }
        EXPECT_EQ(dark > 30, c.shown) << dark << " dark pixels in the band";
        EXPECT_EQ(darkBelowBand, 0);
        // The text ends a margin in from the right edge of the frame, on its plate: none of it
        // in the margin, some just inside it.
        int darkInMargin = 0, darkInside = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 1024 - 40; x < 1024; ++x) {
                if (GreenOf(Frame(x, y)) < 100)
                    ++(x >= 1024 - HomePageMargin - HomePagePadding ? darkInMargin : darkInside);
            }
        }
        EXPECT_EQ(darkInMargin, 0);
        EXPECT_EQ(darkInside > 0, c.shown);
        EXPECT_EQ(Face(1020, 20), white) << "the overlay never reaches the face";
    }
}

// The hands show on every base colour: across the second hand, and across the hour hand, the
// pixels differ clearly from the white dial beside them, however light the colour (white and
// yellow were invisible before their edge), and the edge stands out against the hand.
TEST_F(ClockDrawing, HandsStandOutFromTheDialInEveryColour)
{
    const struct {
        const char *what;
        COLORREF color;
    } colours[] = {{"white", 0xFFFFFF}, {"yellow", 0x00FFFF}, {"light grey", 0xC0C0C0}, {"black", 0x000000},
                   {"the default", 0xFF8000}};
    SetTime(3, 0, 0);   // the second hand points straight up from (393, 293), the hour hand right
    for (const auto &c : colours) {
        SCOPED_TRACE(c.what);
        settings.baseColor = c.color;
        Draw(800, 600, TRUE);
        // A row across the second hand, halfway up it (x 393 at y 210), clear of the minute hand's
        // tip: the most any pixel there differs from the dial's white.
        int most = 0;
        for (int x = 393 - 12; x <= 393 + 12; ++x)
            most = std::max(most, ChannelDistance(Frame(x, 210), white));
        EXPECT_GE(most, 120) << "the second hand vanishes into the dial";
        // Its edge against its own colour: a light hand has a dark edge, a dark one a light edge.
        ARGB edge = HandEdgeColor(FullColorFrom(c.color));
        EXPECT_GE(ChannelDistance(edge, FullColorFrom(c.color)), 120);
        // A column across the hour hand (from (393, 293) to the right).
        most = 0;
        for (int y = 293 - 20; y <= 293 + 20; ++y)
            most = std::max(most, ChannelDistance(Frame(460, y), white));
        EXPECT_GE(most, 120) << "the hour hand vanishes into the dial";
    }
}

TEST_F(ClockDrawing, CleanFaceIsLeftUntouchedAndTheFrameIsStillComplete)
{
    SetTime(3, 0, 30);
    Draw(800, 600, TRUE);
    ASSERT_EQ(Face(10, 10), white);
    // Settings and picture files change; the face drawn before stays as it was.
    ASSERT_TRUE(SaveSolidPicture(WallpaperPath(L"red.png"), 8, 8, 0xFFFF0000, L"image/png"));
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"red.png");
    settings.baseColor = 0x0000FF;
    HBRUSH marker = CreateSolidBrush(RGB(255, 0, 255));
    RECT corner = {0, 0, 20, 20};
    FillRect(buffers.faceDC, &corner, marker);
    DeleteObject(marker);

    SetTime(3, 0, 31);
    Draw(800, 600, FALSE);
    EXPECT_EQ(Face(10, 10), 0xFFFF00FFu) << "the face was drawn again";
    EXPECT_EQ(Face(30, 30), white);
    EXPECT_EQ(Frame(10, 10), 0xFFFF00FFu) << "the frame starts from a copy of the face";
    EXPECT_EQ(Frame(30, 30), white);
    // The hands are drawn in the colour of this call.
    EXPECT_COLOUR_NEAR(Frame(393 + 80, 293), DarkColorFrom(0x0000FF), 12);
}

// Face and frame buffers of exactly the size drawn, their pixels between rows of guard
// pixels: every pixel of both is drawn, and nothing is written beyond them.
TEST_F(ClockDrawing, TinySizesDrawWithoutFailing)
{
    ASSERT_TRUE(SaveSolidPicture(ImagePath(L"picture.png"), 40, 30, 0xFF00FF00, L"image/png"));
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"picture.png");
    StringCchCopyW(settings.text, ARRAYSIZE(settings.text), L"Hello Baby!");
    // A colour the clock never draws (magenta is the 11's): at these sizes the numerals lie
    // over the few pixels there are.
    const COLORREF unpainted = RGB(7, 251, 3);
    const SIZE sizes[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 7}, {8, 8}, {9, 9}, {1, 600}, {600, 1}, {15, 15}};
    const SYSTEMTIME times[] = {ClockTime(0, 0, 0), ClockTime(10, 7, 30)};   // the second with the overlay
    for (const SIZE &s : sizes) {
        for (const SYSTEMTIME &at : times) {
            SCOPED_TRACE(std::to_string(s.cx) + "x" + std::to_string(s.cy) + " at minute " + std::to_string(at.wMinute));
            Surface face, frame;
            ASSERT_TRUE(MakeGuardedSurface(&face, s.cx, s.cy, unpainted, 16));
            ASSERT_TRUE(MakeGuardedSurface(&frame, s.cx, s.cy, unpainted, 16));
            DrawClockForSettings(face.dc, frame.dc, TRUE, s.cx, s.cy, &settings, TRUE, &at);
            EXPECT_EQ(SurfacePixelsOf(face, unpainted), 0);
            EXPECT_EQ(SurfacePixelsOf(frame, unpainted), 0);
            EXPECT_EQ(ChangedGuardPixels(face), 0);
            EXPECT_EQ(ChangedGuardPixels(frame), 0);
            FreeSurface(&face);
            FreeSurface(&frame);
        }
    }
}

// The guard pixels the test above relies on see a write just before or just after the pixels.
TEST(GuardedSurface, SeesAWriteJustOutsideItsPixels)
{
    for (int outside : {-1, 7 * 5}) {
        Surface surface;
        ASSERT_TRUE(MakeGuardedSurface(&surface, 7, 5, RGB(0, 0, 0), 2));
        EXPECT_EQ(ChangedGuardPixels(surface), 0);
        surface.bits[outside] = 0;
        EXPECT_EQ(ChangedGuardPixels(surface), 1) << outside;
        FreeSurface(&surface);
    }
}

TEST_F(ClockDrawing, PictureNamesWithAFolderPartDoNotLoad)
{
    // These files exist, but only by leaving the picture folder.
    ASSERT_TRUE(SaveSolidPicture(ImagePath(L"red.png"), 32, 32, 0xFFFF0000, L"image/png"));
    ASSERT_TRUE(SaveSolidPicture(folder + L"\\red.png", 32, 32, 0xFFFF0000, L"image/png"));
    const std::wstring names[] = {L"..\\Image\\red.png", L"../Image/red.png", L"..\\red.png",
                                  ImagePath(L"red.png"), L"\\" + ImagePath(L"red.png").substr(3)};
    for (const std::wstring &name : names) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), name.c_str());
        Draw(640, 480, TRUE);
        EXPECT_EQ(Face(5, 5), white);
    }
    // The same picture under its own name in its own folder does show, and so do names
    // with two dots inside, which name no folder.
    const wchar_t *ownNames[] = {L"red.png", L"photo..png", L"a..b.png", L"..red.png"};
    for (const wchar_t *name : ownNames) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        ASSERT_TRUE(SaveSolidPicture(WallpaperPath(name), 32, 32, 0xFFFF0000, L"image/png"));
        StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), name);
        Draw(640, 480, TRUE);
        EXPECT_COLOUR_NEAR(Face(5, 5), 0xFFFF0000u, 8);
    }
}

TEST_F(ClockDrawing, APicturePathLongerThanTheBufferDoesNotLoadAnotherFile)
{
    // A file whose whole path is 259 characters, the most the buffer holds.
    std::wstring prefix = folder + L"\\Wall paper\\";
    ASSERT_LT(prefix.size(), 200u);
    std::wstring name(259 - prefix.size(), L'w');
    ASSERT_TRUE(SaveSolidPicture(prefix + name, 16, 16, 0xFF0000FF, L"image/png"));

    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), name.c_str());
    Draw(640, 480, TRUE);
    EXPECT_COLOUR_NEAR(Face(5, 5), 0xFF0000FFu, 8) << " the 259-character path loads";

    // One more character: cut at the buffer's end it would name the file above.
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), (name + L"x").c_str());
    Draw(640, 480, TRUE);
    EXPECT_EQ(Face(5, 5), white);
    DeleteFileW((prefix + name).c_str());
}

TEST_F(ClockDrawing, MiddlePictureIsCentredAndShrunkIntoTheBox)
{
    ASSERT_TRUE(SaveSolidPicture(ImagePath(L"big.png"), 700, 700, 0xFF00C000, L"image/png"));
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"big.png");
    SetTime(0, 0, 0);
    Draw(1024, 768, TRUE);
    // 435 x 435 at (295, 167): inside near each edge, outside just beyond it.
    EXPECT_COLOUR_NEAR(Face(297, 384), 0xFF00C000u, 10);
    EXPECT_COLOUR_NEAR(Face(727, 384), 0xFF00C000u, 10);
    EXPECT_COLOUR_NEAR(Face(512, 169), 0xFF00C000u, 10);
    EXPECT_COLOUR_NEAR(Face(512, 599), 0xFF00C000u, 10);
    EXPECT_EQ(Face(292, 384), white);
    EXPECT_EQ(Face(733, 384), white);
    EXPECT_EQ(Face(512, 164), white);
    EXPECT_EQ(Face(512, 605), white);
}

// A stored picture name is looked up in the user's own folder first, then in the install
// folder's; the path names the install folder's file when it is in neither (it shows white).
TEST_F(ClockDrawing, APictureIsTakenFromTheUsersFolderFirstThenFromTheInstallFolder)
{
    std::wstring user = MakePictureFolder(L"tickabee-drawing-user");
    const struct {
        const char *what;
        bool inUser;
        bool inInstall;
        ARGB shown;
    } cases[] = {
        {"the user's folder only", true, false, 0xFF0000FF},
        {"the install folder only", false, true, 0xFFFF0000},
        {"both: the user's own", true, true, 0xFF0000FF},
        {"neither", false, false, white},
    };
    StringCchCopyW(settings.userFolder, ARRAYSIZE(settings.userFolder), user.c_str());
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"shared.png");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring inUser = user + L"\\Wall paper\\shared.png";
        std::wstring inInstall = WallpaperPath(L"shared.png");
        DeleteFileW(inUser.c_str());
        DeleteFileW(inInstall.c_str());
        if (c.inUser) {
            ASSERT_TRUE(SaveSolidPicture(inUser, 16, 16, 0xFF0000FF, L"image/png"));
        }
        if (c.inInstall) {
            ASSERT_TRUE(SaveSolidPicture(inInstall, 16, 16, 0xFFFF0000, L"image/png"));
        }
        WCHAR path[PicturePathChars];
        ASSERT_TRUE(FindPicturePath(path, ARRAYSIZE(path), settings.userFolder, settings.installFolder,
                                    wallpaperFolderName, L"shared.png"));
        EXPECT_EQ(std::wstring(path), c.inUser ? inUser : inInstall);
        Draw(320, 240, TRUE);
        EXPECT_COLOUR_NEAR(Face(5, 5), c.shown, 8);
    }
    // Without a folder of the user's own, the install folder's; a name with a folder part in neither.
    WCHAR path[PicturePathChars];
    EXPECT_TRUE(FindPicturePath(path, ARRAYSIZE(path), L"", settings.installFolder, wallpaperFolderName, L"x.png"));
    EXPECT_EQ(std::wstring(path), WallpaperPath(L"x.png"));
    EXPECT_FALSE(FindPicturePath(path, ARRAYSIZE(path), user.c_str(), settings.installFolder, wallpaperFolderName,
                                 L"..\\shared.png"));
    EXPECT_STREQ(path, L"");
    RemovePictureFolder(user);
}

// A screen of clocks drawn into a memory target the size of its virtual screen.
class ClockScreenDrawing : public ClockDrawing {
protected:
    void TearDown() override
    {
        ReleaseClockScreen(&screen);
        if (targetDC != NULL) {
            SelectObject(targetDC, previous);
            DeleteDC(targetDC);
            DeleteObject(targetBitmap);
        }
        ClockDrawing::TearDown();
    }

    void MakeTarget(int width, int height)
    {
        HDC screenDC = GetDC(NULL);
        targetDC = CreateCompatibleDC(screenDC);
        targetBitmap = CreateCompatibleBitmap(screenDC, width, height);
        ReleaseDC(NULL, screenDC);
        previous = SelectObject(targetDC, targetBitmap);
        // Not black: the screen paints black itself where no clock is.
        RECT all = {0, 0, width, height};
        HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
        FillRect(targetDC, &all, grey);
        DeleteObject(grey);
        area = all;
    }

    void DrawAndPresent(BOOL dimmed = FALSE)
    {
        ClockLook look;
        ClockLookFromSettings(&settings, TestTypeface(), &look);
        ClockInputs inputs = {&look, NULL, TRUE, dimmed, NULL};
        DrawClockScreen(&screen, &inputs, &time);
        PresentClockScreen(&screen, targetDC, &area);
    }

    // One monitor of width x height, its picture moving each minute or not.
    void BuildOne(int width, int height, BOOL shift)
    {
        RECT monitors[] = {{0, 0, width, height}};
        BuildMonitors(monitors, 1, shift);
    }

    // A clock on each of `count` monitors, their pictures moving each minute or not.
    void BuildMonitors(const RECT *monitors, int count, BOOL shift)
    {
        DisplayLayout display;
        DisplaysOfMonitors(monitors, count, &display);
        HDC screenDC = GetDC(NULL);
        ASSERT_TRUE(BuildMonitorClocks(screenDC, &display, FALSE, shift, &screen));
        ReleaseDC(NULL, screenDC);
    }

    COLORREF Target(int x, int y) { return GetPixel(targetDC, x, y); }

    ClockScreen screen = {};
    HDC targetDC = NULL;
    HBITMAP targetBitmap = NULL;
    HGDIOBJ previous = NULL;
    RECT area = {};
};

TEST_F(ClockScreenDrawing, EachMonitorsClockAtItsPlaceAndBlackWhereNoneIs)
{
    RECT monitors[] = {{0, 0, 400, 300}, {400, 0, 700, 500}};
    DisplayLayout display;
    DisplaysOfMonitors(monitors, 2, &display);
    HDC screenDC = GetDC(NULL);
    EXPECT_TRUE(BuildMonitorClocks(screenDC, &display, FALSE, FALSE, &screen));
    ReleaseDC(NULL, screenDC);
    ASSERT_EQ(screen.layout.clockCount, 2);
    MakeTarget(700, 500);
    SetTime(10, 10, 30);
    DrawAndPresent();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ClockBuffers &clock = screen.clocks[i];
        EXPECT_FALSE(clock.faceDirty) << "the face was drawn";
        EXPECT_EQ(clock.width, monitors[i].right - monitors[i].left);
        EXPECT_EQ(clock.height, monitors[i].bottom - monitors[i].top);
        POINT ring = RingPoint(clock.width, clock.height);
        EXPECT_TRUE(IsRingBlue(Target(monitors[i].left + ring.x, monitors[i].top + ring.y)));
    }
    EXPECT_EQ(Target(200, 400), RGB(0, 0, 0)) << "below the first monitor no monitor shows anything";
    // Only the first present paints the black: later ones copy the frames alone.
    RECT below = {0, 300, 400, 500};
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    FillRect(targetDC, &below, red);
    DeleteObject(red);
    DrawAndPresent();
    EXPECT_EQ(Target(200, 400), RGB(200, 0, 0));
}

TEST_F(ClockScreenDrawing, AMonitorWhoseBuffersCannotBeMadeStaysBlackWhileTheOthersDraw)
{
    // 60000 x 60000 pixels are more than any bitmap may hold, on either build.
    RECT monitors[] = {{0, 0, 400, 300}, {400, 0, 60400, 60000}};
    DisplayLayout display;
    DisplaysOfMonitors(monitors, 2, &display);
    HDC screenDC = GetDC(NULL);
    EXPECT_FALSE(BuildMonitorClocks(screenDC, &display, FALSE, FALSE, &screen)) << "the failure is reported";
    ReleaseDC(NULL, screenDC);
    ASSERT_EQ(screen.layout.clockCount, 2);
    EXPECT_TRUE(ClockBuffersMade(&screen.clocks[0]));
    EXPECT_FALSE(ClockBuffersMade(&screen.clocks[1]));
    EXPECT_EQ(screen.clocks[1].width, 60000) << "the size asked for is kept, for the report";
    MakeTarget(800, 300);
    DrawAndPresent();
    POINT ring = RingPoint(400, 300);
    EXPECT_TRUE(IsRingBlue(Target(ring.x, ring.y)));
    EXPECT_EQ(Target(600, 150), RGB(0, 0, 0));
}

TEST_F(ClockScreenDrawing, ThePreviewIsOneClockInEnlargedBuffersShrunkIntoTheWindow)
{
    HDC screenDC = GetDC(NULL);
    EXPECT_TRUE(BuildPreviewClock(screenDC, 152, 112, &screen));
    ReleaseDC(NULL, screenDC);
    ASSERT_EQ(screen.layout.clockCount, 1);
    EXPECT_EQ(screen.clocks[0].width, 912);
    EXPECT_EQ(screen.clocks[0].height, 672);
    EXPECT_EQ(screen.layout.clocks[0].width, 152);
    EXPECT_EQ(screen.layout.clocks[0].height, 112);
    MakeTarget(152, 112);
    SetTime(10, 7, 0);
    ClockLook look;
    ClockLookFromSettings(&settings, TestTypeface(), &look);
    // No overlay in the preview, whatever the minute.
    ClockInputs inputs = {&look, NULL, FALSE, FALSE, NULL};
    DrawClockScreen(&screen, &inputs, &time);
    PresentClockScreen(&screen, targetDC, &area);
    POINT ring = RingPoint(152, 112);
    EXPECT_TRUE(IsRingBlue(Target(ring.x, ring.y))) << std::hex << Target(ring.x, ring.y);
    EXPECT_NE(Target(2, 2), RGB(90, 90, 90)) << "the whole window is the clock's";
}

// A camera-sized photo is decoded at the size each face draws it (the larger monitor's face
// decodes it again, larger), and fills the same rectangle as one decoded whole would.
TEST_F(ClockScreenDrawing, ALargePhotoIsDecodedAtTheSizeEachFaceDrawsIt)
{
    const ARGB quadrants[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};
    ASSERT_TRUE(SaveQuadrantPicture(ImagePath(L"photo.jpg"), 2000, 1500, quadrants, L"image/jpeg"));
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"photo.jpg");

    ClockLook look;
    ClockLookFromSettings(&settings, TestTypeface(), &look);
    ClockPictures pictures;
    ZeroMemory(&pictures, sizeof(pictures));
    LoadClockMiddlePicture(&look, ClockPictureBox(1920, 1080), &pictures);
    ASSERT_NE(pictures.picture, nullptr);
    UINT decodedWidth = 0;
    UINT decodedHeight = 0;
    GdipGetImageWidth(pictures.picture, &decodedWidth);
    GdipGetImageHeight(pictures.picture, &decodedHeight);
    EXPECT_EQ(pictures.pictureWidth, 2000u);
    EXPECT_EQ(pictures.pictureHeight, 1500u);
    PictureRect drawn;
    ASSERT_TRUE(FitPicture(0, 0, 615, 2000, 1500, &drawn));
    EXPECT_GE(decodedWidth, (UINT)drawn.width);
    EXPECT_LT(decodedWidth, 1000u) << "not decoded whole";
    EXPECT_GE(decodedHeight, (UINT)drawn.height);
    EXPECT_TRUE(ClockPictureServes(&pictures, 615));
    EXPECT_FALSE(ClockPictureServes(&pictures, ClockPictureBox(1024, 768))) << "drawn smaller there";
    EXPECT_FALSE(ClockPictureServes(&pictures, ClockPictureBox(3840, 2160)));
    ReleaseClockPictures(&pictures);
    // A picture that fits both boxes as it is serves both.
    ASSERT_TRUE(SaveQuadrantPicture(ImagePath(L"small.png"), 300, 200, quadrants, L"image/png"));
    StringCchCopyW(look.pictureName, ARRAYSIZE(look.pictureName), L"small.png");
    LoadClockMiddlePicture(&look, 615, &pictures);
    EXPECT_TRUE(ClockPictureServes(&pictures, ClockPictureBox(1024, 768)));
    ReleaseClockPictures(&pictures);

    // The smaller monitor first: the larger one's face needs it decoded again.
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"photo.jpg");
    RECT monitors[] = {{0, 0, 1024, 768}, {1024, 0, 2944, 1080}};
    BuildMonitors(monitors, 2, FALSE);
    MakeTarget(2944, 1080);
    SetTime(0, 0, 0);
    DrawAndPresent();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ClockBuffers &clock = screen.clocks[i];
        ClockGeometry g = ComputeClockGeometry(clock.width, clock.height);
        PictureRect rect;
        ASSERT_TRUE(FitPicture(g.centerX, g.centerY, ClockPictureBox(clock.width, clock.height), 2000, 1500, &rect));
        auto face = [&](int x, int y) { return ArgbFromColorref(GetPixel(clock.faceDC, x, y)); };
        // Each quadrant at its middle (the corners lie under numerals on the larger face), and
        // white just beyond the picture's edges.
        for (int q = 0; q < 4; ++q) {
            int x = rect.x + rect.width / 4 + (q % 2) * (rect.width / 2);
            int y = rect.y + rect.height / 4 + (q / 2) * (rect.height / 2);
            EXPECT_LE(ChannelDistance(face(x, y), quadrants[q]), 24) << "quadrant " << q;
        }
        EXPECT_EQ(face(rect.x - 3, g.centerY + 40), white);
        EXPECT_EQ(face(rect.x + rect.width + 2, g.centerY + 40), white);
        EXPECT_LE(ChannelDistance(face(rect.x + 1, g.centerY + 40), quadrants[2]), 40) << "the picture's left edge";
        EXPECT_LE(ChannelDistance(face(rect.x + rect.width - 2, g.centerY + 40), quadrants[3]), 40)
            << "the picture's right edge";
    }
}

// A filling wallpaper is decoded at the size it covers a face with (the face's margin
// included), once for faces that ask for that size and again for a face of another; each
// monitor's face then shows it where CoverPicture puts it on that face.
TEST_F(ClockScreenDrawing, AFillingWallpaperIsDecodedOnceForEachSizeOfFace)
{
    const ARGB colours[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};
    ASSERT_TRUE(SaveCrossPicture(WallpaperPath(L"photo.png"), 4000, 3000, 1000, 2000, colours, L"image/png"));
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"photo.png");
    settings.wallpaperFit = WallpaperFill;
    ClockLook look;
    ClockLookFromSettings(&settings, TestTypeface(), &look);
    ClockPictures pictures;
    ZeroMemory(&pictures, sizeof(pictures));
    HoldClockWallpaper(&look, 1920, 1080, &pictures);
    ASSERT_NE(pictures.wallpaper, nullptr);
    UINT decodedWidth = 0;
    UINT decodedHeight = 0;
    GdipGetImageWidth(pictures.wallpaper, &decodedWidth);
    GdipGetImageHeight(pictures.wallpaper, &decodedHeight);
    EXPECT_EQ(pictures.wallpaperWidth, 4000u);
    EXPECT_EQ(pictures.wallpaperHeight, 3000u);
    PictureRect cover;
    ASSERT_TRUE(CoverPicture(0, 0, 1920, 1080, 4000, 3000, &cover));
    // The imaging component's scaler gives the size itself; a JPEG decoder's own scaling may
    // stop at the next reduction above it.
    EXPECT_GE(decodedWidth, (UINT)cover.width);
    EXPECT_GE(decodedHeight, (UINT)cover.height);
    EXPECT_LT(decodedWidth, 4000u) << "not decoded whole";
    GpImage *held = pictures.wallpaper;
    HoldClockWallpaper(&look, 1920, 1080, &pictures);
    EXPECT_EQ(pictures.wallpaper, held) << "the same size: kept";
    EXPECT_TRUE(ClockWallpaperServes(&pictures, &look, 1920, 1080));
    EXPECT_TRUE(ClockWallpaperServes(&pictures, &look, 1920, 1000)) << "covered by the same 1920 x 1440";
    EXPECT_FALSE(ClockWallpaperServes(&pictures, &look, 1919, 1080)) << "1919 x 1440";
    EXPECT_FALSE(ClockWallpaperServes(&pictures, &look, 1024, 768));
    EXPECT_FALSE(ClockWallpaperServes(&pictures, &look, 3840, 2160));
    ClockLook tiled = look;
    tiled.wallpaperFit = WallpaperTile;
    EXPECT_FALSE(ClockWallpaperServes(&pictures, &tiled, 1920, 1080)) << "tiled, it is decoded whole";
    ReleaseClockPictures(&pictures);
    // Tiled, one decoding serves every size.
    HoldClockWallpaper(&tiled, 1024, 768, &pictures);
    EXPECT_TRUE(ClockWallpaperServes(&pictures, &tiled, 3840, 2160));
    EXPECT_FALSE(ClockWallpaperServes(&pictures, &look, 1024, 768));
    ReleaseClockPictures(&pictures);

    // Two monitors of different sizes, each face the picture where the geometry puts it on it.
    RECT monitors[] = {{0, 0, 1024, 768}, {1024, 0, 2104, 1920}};
    BuildMonitors(monitors, 2, TRUE);
    MakeTarget(2104, 1920);
    SetTime(0, 0, 0);
    DrawAndPresent();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ClockBuffers &clock = screen.clocks[i];
        int faceWidth = clock.width + 2 * clock.margin;
        int faceHeight = clock.height + 2 * clock.margin;
        ASSERT_TRUE(CoverPicture(0, 0, faceWidth, faceHeight, 4000, 3000, &cover));
        // The corners, and the middles of the shorter sides, clear of the dial.
        POINT ends[2] = {{4, faceHeight / 2}, {faceWidth - 5, faceHeight / 2}};
        if (faceHeight > faceWidth) {
            ends[0] = {faceWidth / 2, 4};
            ends[1] = {faceWidth / 2, faceHeight - 5};
        }
        const POINT points[] = {{2, 2}, {faceWidth - 3, 2}, {2, faceHeight - 3}, {faceWidth - 3, faceHeight - 3},
                                ends[0], ends[1]};
        for (const POINT &p : points) {
            ARGB expected = 0;
            if (!CrossColourAt(cover, 4000, 3000, 1000, 2000, colours, p.x, p.y, 4, &expected))
                continue;
            EXPECT_COLOUR_NEAR(ArgbFromColorref(GetPixel(clock.faceDC, p.x, p.y)), expected, 24)
                << p.x << "," << p.y << " of the face";
        }
    }
}

TEST_F(ClockScreenDrawing, AFaceIsDrawnOnceUntilItIsMarkedDirty)
{
    BuildOne(320, 240, FALSE);
    MakeTarget(320, 240);
    DrawAndPresent();
    const ClockBuffers &clock = screen.clocks[0];
    const COLORREF marker = RGB(12, 200, 34);
    SetPixel(clock.faceDC, 1, 1, marker);
    // A new minute: the frame drawn whole again, from the face as it is.
    SetTime(0, 1, 0);
    DrawAndPresent();
    EXPECT_EQ(GetPixel(clock.faceDC, 1, 1), marker) << "a drawn face is kept";
    EXPECT_EQ(Target(1, 1), marker);
    MarkClockFacesDirty(&screen);
    EXPECT_TRUE(clock.faceDirty);
    DrawAndPresent();
    EXPECT_FALSE(clock.faceDirty);
    EXPECT_NE(GetPixel(clock.faceDC, 1, 1), marker) << "drawn again";
}

// The picture moved by the minute's offset is the still picture shifted: the face exactly,
// the hands within a level or two of anti-aliasing (drawn at shifted fractional coordinates);
// what the move uncovers shows the wallpaper's tiles going on, never black.
TEST_F(ClockScreenDrawing, AMovedPictureIsTheStillOneShiftedWithWallpaperWhereTheMoveUncoversIt)
{
    const ARGB quadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    ASSERT_TRUE(SaveQuadrantPicture(WallpaperPath(L"tile.png"), 10, 14, quadrants, L"image/png"));
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"tile.png");
    const int width = 640;
    const int height = 480;
    SetTime(10, 3, 30);   // minute 603: the offset (3, 3) on a 640 x 480 monitor
    POINT offset = ShiftOffset(10 * 60 + 3, width, height);
    ASSERT_EQ(offset.x, 3);
    ASSERT_EQ(offset.y, 3);

    MakeTarget(width, height);
    BuildOne(width, height, FALSE);
    DrawAndPresent();
    std::vector<COLORREF> still(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            still[y * width + x] = Target(x, y);

    BuildOne(width, height, TRUE);
    EXPECT_EQ(screen.clocks[0].margin, ShiftReach(width, height));
    DrawAndPresent();
    ClockGeometry g = ComputeClockGeometry(width, height);
    int handsReach = ComputeHandLengths(g.dialRadius).minute + 20;
    int differ = 0;
    for (int y = offset.y; y < height; y += 3) {
        for (int x = offset.x; x < width; x += 3) {
            ARGB moved = ArgbFromColorref(Target(x, y));
            ARGB was = ArgbFromColorref(still[(y - offset.y) * width + (x - offset.x)]);
            int dx = x - offset.x - g.centerX;
            int dy = y - offset.y - g.centerY;
            if (dx * dx + dy * dy > handsReach * handsReach) {
                if (moved != was)
                    ++differ;
            } else {
                EXPECT_LE(ChannelDistance(moved, was), 3) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(differ, 0) << "the face moved by the offset, pixel for pixel";
    // The strips the move uncovers: the tiles of the wallpaper, anchored where the picture now is.
    for (int y = 0; y < height; y += 5) {
        for (int x = 0; x < offset.x; ++x) {
            int tx = ((x - offset.x) % 10 + 10) % 10;
            int ty = ((y - offset.y) % 14 + 14) % 14;
            ARGB expected = quadrants[(ty < 7 ? 0 : 2) + (tx < 5 ? 0 : 1)];
            EXPECT_COLOUR_NEAR(ArgbFromColorref(Target(x, y)), expected, 8) << x << "," << y;
        }
    }
    for (int x = 0; x < width; x += 5) {
        for (int y = 0; y < offset.y; ++y) {
            int tx = ((x - offset.x) % 10 + 10) % 10;
            int ty = ((y - offset.y) % 14 + 14) % 14;
            ARGB expected = quadrants[(ty < 7 ? 0 : 2) + (tx < 5 ? 0 : 1)];
            EXPECT_COLOUR_NEAR(ArgbFromColorref(Target(x, y)), expected, 8) << x << "," << y;
        }
    }
}

// A new minute moves the picture from the same face: the face is not drawn again.
TEST_F(ClockScreenDrawing, ANewMinuteMovesThePictureWithoutDrawingTheFaceAgain)
{
    BuildOne(640, 480, TRUE);
    MakeTarget(640, 480);
    SetTime(10, 3, 0);
    DrawAndPresent();
    const ClockBuffers &clock = screen.clocks[0];
    const COLORREF marker = RGB(12, 200, 34);
    // A pixel of the face near the clock's corner, away from the hands and the overlay's band.
    int faceX = clock.margin + 20;
    int faceY = clock.margin + 300;
    SetPixel(clock.faceDC, faceX, faceY, marker);
    // Each a new minute (the last one back to the first's place), each frame drawn whole again.
    for (int minute : {4, 5, 59, 3}) {
        SCOPED_TRACE(minute);
        SetTime(10, minute, 0);
        DrawAndPresent();
        POINT offset = ShiftOffset(10 * 60 + minute, 640, 480);
        EXPECT_EQ(GetPixel(clock.faceDC, faceX, faceY), marker) << "the face was kept";
        EXPECT_EQ(Target(20 + offset.x, 300 + offset.y), marker) << "and shown at the minute's place";
    }
}

TEST_F(ClockScreenDrawing, DimmedClocksShowFortyPercentOfTheirBrightnessWithTheHandsMoving)
{
    BuildOne(640, 480, FALSE);
    MakeTarget(640, 480);
    SetTime(3, 0, 15);
    DrawAndPresent();
    ClockGeometry g = ComputeClockGeometry(640, 480);
    // White dial between the numerals and the picture box's edge, the minute hand straight up
    // (the second hand away from it).
    POINT dial = {g.centerX - 150, g.centerY + 60};
    POINT minuteHand = {g.centerX - handsOffset, g.centerY - handsOffset - 60};
    ARGB white = ArgbFromColorref(Target(dial.x, dial.y));
    ASSERT_EQ(white, 0xFFFFFFFFu);
    ARGB hand = ArgbFromColorref(Target(minuteHand.x, minuteHand.y));
    EXPECT_COLOUR_NEAR(hand, DarkColorFrom(settings.baseColor), 12);

    for (int second : {15, 20}) {
        SCOPED_TRACE(second);
        SetTime(3, 0, second);
        DrawAndPresent(TRUE);
        EXPECT_COLOUR_NEAR(ArgbFromColorref(Target(dial.x, dial.y)), 0xFF666666u, 1) << "darkened once, not twice";
        EXPECT_COLOUR_NEAR(ArgbFromColorref(Target(minuteHand.x, minuteHand.y)),
                           DimmedColor(DarkColorFrom(settings.baseColor)), 12);
        EXPECT_TRUE(screen.clocks[0].faceDimmed);
    }
}

// A face that could not be darkened is not taken for dimmed: the next drawing tries again.
TEST_F(ClockScreenDrawing, AFaceThatCouldNotBeDarkenedIsNotMarkedDimmed)
{
    BuildOne(640, 480, FALSE);
    MakeTarget(640, 480);
    SetTime(3, 0, 15);
    DrawAndPresent();
    ClockBuffers &clock = screen.clocks[0];
    ASSERT_FALSE(clock.faceDirty);
    // A device context that is gone in place of the face's: GDI+ cannot draw into it.
    HDC faceDC = clock.faceDC;
    HDC gone = CreateCompatibleDC(NULL);
    DeleteDC(gone);
    EXPECT_FALSE(DimClockFace(gone, 640, 480));
    clock.faceDC = gone;
    DimClockScreen(&screen);
    clock.faceDC = faceDC;
    EXPECT_FALSE(clock.faceDimmed) << "a failed darkening is not recorded as done";
    ClockGeometry g = ComputeClockGeometry(640, 480);
    POINT dial = {g.centerX - 150, g.centerY + 60};
    EXPECT_EQ(GetPixel(clock.faceDC, dial.x, dial.y), RGB(255, 255, 255));
    DimClockScreen(&screen);
    EXPECT_TRUE(clock.faceDimmed) << "the next drawing darkens it";
    EXPECT_COLOUR_NEAR(ArgbFromColorref(GetPixel(clock.faceDC, dial.x, dial.y)), 0xFF666666u, 1);
}

}  // namespace

// The date line: each locale's own long date without the year, drawn inside the dial, clear
// of the numerals, the caption and the caps, at three sizes.
class DateDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZeroMemory(&look, sizeof(look));
        // No pictures: inside the rings the dial is white but for the numerals and the caption.
        StringCchCopyW(look.installFolder, ARRAYSIZE(look.installFolder), L"C:\\nowhere");
        StringCchCopyW(look.caption, ARRAYSIZE(look.caption), L"Hello Baby!");
        look.baseColor = 0xFF8000;
        look.typeface = TestTypeface();
    }
    void TearDown() override { ReleaseClockBuffers(&buffers); }

    // The face of width x height drawn into the buffers, read back as its pixels.
    std::vector<COLORREF> Face(int width, int height)
    {
        if (buffers.width != width || buffers.height != height) {
            ReleaseClockBuffers(&buffers);
            HDC screen = GetDC(NULL);
            CreateClockBuffers(screen, width, height, 0, &buffers);
            ReleaseDC(NULL, screen);
        }
        std::vector<COLORREF> pixels;
        if (!ClockBuffersMade(&buffers))
            return pixels;
        ClockInputs inputs = {&look, NULL, FALSE, FALSE, NULL};
        DrawClockFaceAt(buffers.faceDC, width, height, 0, &inputs);
        Surface copy;
        if (!MakeSurface(&copy, width, height, RGB(0, 0, 0)))
            return pixels;
        BitBlt(copy.dc, 0, 0, width, height, buffers.faceDC, 0, 0, SRCCOPY);
        GdiFlush();
        pixels.resize((size_t)width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[(size_t)y * width + x] = SurfacePixel(copy, x, y);
        FreeSurface(&copy);
        return pixels;
    }

    ClockLook look;
    ClockBuffers buffers = {};
};

SYSTEMTIME Friday18December()
{
    SYSTEMTIME date;
    ZeroMemory(&date, sizeof(date));
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = 18;
    date.wDayOfWeek = 5;
    return date;
}

TEST_F(DateDrawing, EachLocaleGivesItsOwnLongDateWithoutTheYear)
{
    SYSTEMTIME date = Friday18December();
    const struct {
        const wchar_t *locale;
        const wchar_t *expected;
    } cases[] = {
        {L"en-US", L"Friday, December 18"},
        {L"en-GB", L"Friday, 18 December"},
        {L"de-DE", L"Freitag, 18. Dezember"},
        {L"fr-FR", L"vendredi 18 d\u00e9cembre"},
        {L"es-ES", L"viernes, 18 de diciembre"},
        {L"it-IT", L"venerd\u00ec 18 dicembre"},
        {L"nl-NL", L"vrijdag 18 december"},
        {L"pt-BR", L"sexta-feira, 18 de dezembro"},
        {L"pl-PL", L"pi\u0105tek, 18 grudnia"},
        {L"ja-JP", L"12\u670818\u65e5"},
    };
    for (const auto &c : cases) {
        WCHAR text[ClockDateChars];
        ASSERT_TRUE(FormatClockDate(c.locale, &date, text, ARRAYSIZE(text))) << Narrow(c.locale);
        // Windows' Japanese long date may carry the weekday; both begin with the month and day.
        std::wstring shown = text;
        if (wcscmp(c.locale, L"ja-JP") == 0) {
            EXPECT_EQ(shown.substr(0, wcslen(c.expected)), std::wstring(c.expected)) << Narrow(c.locale);
        } else {
            EXPECT_EQ(shown, std::wstring(c.expected)) << Narrow(c.locale);
        }
        EXPECT_EQ(shown.find(L"2026"), std::wstring::npos);
    }
    // The user's own locale is the one the saver takes.
    WCHAR user[ClockDateChars];
    EXPECT_TRUE(FormatClockDate(LOCALE_NAME_USER_DEFAULT, &date, user, ARRAYSIZE(user)));
    EXPECT_NE(user[0], L'\0');
    // A buffer too small gives nothing rather than a cut date.
    WCHAR small[4];
    EXPECT_FALSE(FormatClockDate(L"en-US", &date, small, ARRAYSIZE(small)));
    EXPECT_EQ(small[0], L'\0');
}

// The saver formats the date in the user's own locale: run once under each language's locale
// (tests/translations.cmake), the date it draws is that locale's, the one the table above checks
// by name, and not English where the user is not.
TEST(DateInTheUsersLocale, TheSaversDateIsTheLongDateOfTheUsersLocale)
{
    WCHAR asked[16];
    if (GetEnvironmentVariableW(L"TICKABEE_TEST_UI_LANGUAGE", asked, ARRAYSIZE(asked)) == 0)
        GTEST_SKIP() << "runs under a locale given by the test's environment";
    LANGID language = (LANGID)wcstoul(asked, NULL, 16);
    // A locale glibc lacks gives English without a word: the run must have the one it asked for.
    ASSERT_EQ(LANGIDFROMLCID(GetUserDefaultLCID()), language) << "the process does not run in the locale it was given";
    WCHAR name[LOCALE_NAME_MAX_LENGTH];
    ASSERT_GT(LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name, ARRAYSIZE(name), 0), 0);
    SYSTEMTIME date = Friday18December();
    WCHAR shown[ClockDateChars];
    WCHAR expected[ClockDateChars];
    ASSERT_TRUE(FormatClockDate(LOCALE_NAME_USER_DEFAULT, &date, shown, ARRAYSIZE(shown)));
    ASSERT_TRUE(FormatClockDate(name, &date, expected, ARRAYSIZE(expected))) << Narrow(name);
    EXPECT_EQ(std::wstring(shown), std::wstring(expected)) << Narrow(name);
    WCHAR english[ClockDateChars];
    ASSERT_TRUE(FormatClockDate(L"en-US", &date, english, ARRAYSIZE(english)));
    if (PRIMARYLANGID(language) != LANG_ENGLISH) {
        EXPECT_NE(std::wstring(shown), std::wstring(english)) << Narrow(name);
    }
}

TEST_F(DateDrawing, TheDateIsInsideTheDialClearOfTheNumeralsTheCaptionAndTheCapsAtThreeSizes)
{
    SYSTEMTIME date = Friday18December();
    const wchar_t *locales[] = {L"en-US", L"de-DE", L"ja-JP"};
    const SIZE sizes[] = {{800, 600}, {1920, 1080}, {3840, 2160}};
    for (const SIZE &size : sizes) {
        ClockGeometry g = ComputeClockGeometry(size.cx, size.cy);
        FaceRadii r = ComputeFaceRadii(g.dialRadius);
        look.date[0] = L'\0';
        std::vector<COLORREF> without = Face(size.cx, size.cy);
        ASSERT_FALSE(without.empty());
        // Everything not white inside the inner ring of the dial is a numeral or the caption.
        auto inDial = [&](int x, int y) {
            double dx = x - g.centerX, dy = y - g.centerY;
            return dx * dx + dy * dy < (double)(r.r80 - 2) * (r.r80 - 2);
        };
        // The top of the 6 as it was drawn: its digit (14u tall with its outline) is centred on
        // its place, well below the caption, which ends above place - 12u.
        TextPlace six = NumeralPlace(&g, r.numeralRadius, 6);
        int sixTop = INT_MAX;
        for (int y = std::max(0, (int)six.y - 12 * g.unit); y < std::min((int)size.cy, (int)six.y + 12 * g.unit); ++y)
            for (int x = g.centerX - 10 * g.unit; x <= g.centerX + 10 * g.unit; ++x)
                if (inDial(x, y) && !IsWhite(without[(size_t)y * size.cx + x]))
                    sixTop = std::min(sixTop, y);
        ASSERT_NE(sixTop, INT_MAX) << "the 6 is missing";
        for (const wchar_t *locale : locales) {
            SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy) + " " + Narrow(locale));
            ASSERT_TRUE(FormatClockDate(locale, &date, look.date, ARRAYSIZE(look.date)));
            std::vector<COLORREF> with = Face(size.cx, size.cy);
            ASSERT_EQ(with.size(), without.size());
            int changed = 0;
            int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
            int clearance = INT_MAX;   // the least distance from a date pixel to other ink, checked near it
            const int reach = 3 * g.unit;
            for (int y = 0; y < size.cy; ++y) {
                for (int x = 0; x < size.cx; ++x) {
                    if (with[(size_t)y * size.cx + x] == without[(size_t)y * size.cx + x])
                        continue;
                    ++changed;
                    EXPECT_TRUE(inDial(x, y)) << "a date pixel at " << x << "," << y << " outside the dial";
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                    if (!IsWhite(without[(size_t)y * size.cx + x]) && inDial(x, y))
                        clearance = 0;
                }
            }
            ASSERT_GT(changed, 0) << "no date drawn";
            // The ink of the face without the date near the date's box: none within `reach`.
            for (int y = std::max(0, top - reach); y <= std::min((int)size.cy - 1, bottom + reach); ++y) {
                for (int x = std::max(0, left - reach); x <= std::min((int)size.cx - 1, right + reach); ++x) {
                    if (!inDial(x, y) || IsWhite(without[(size_t)y * size.cx + x]))
                        continue;
                    int dx = x < left ? left - x : x > right ? x - right : 0;
                    int dy = y < top ? top - y : y > bottom ? y - bottom : 0;
                    clearance = std::min(clearance, std::max(dx, dy));
                }
            }
            EXPECT_GE(clearance, g.unit) << "the date touches a numeral or the caption";
            EXPECT_GT(top, g.centerY + 5 * g.unit) << "below the hands' caps";
            EXPECT_LT(bottom, sixTop) << "above the 6";
            int middle = (left + right) / 2;
            EXPECT_NEAR(middle, g.centerX, 2 + g.unit) << "centred on the dial";
            // Legible: at least 8 pixels of ink high at 800x600, and more on larger screens.
            EXPECT_GE(bottom - top + 1, 8 * g.unit / 2 + 4) << "too small to read";
        }
    }
}

// The caption still shows with the date, and an empty date draws nothing.
TEST_F(DateDrawing, TheCaptionStillShowsAndNoDateDrawsNothing)
{
    const int width = 1024, height = 768;
    look.caption[0] = L'\0';
    std::vector<COLORREF> bare = Face(width, height);
    StringCchCopyW(look.caption, ARRAYSIZE(look.caption), L"Hello Baby!");
    std::vector<COLORREF> caption = Face(width, height);
    SYSTEMTIME date = Friday18December();
    ASSERT_TRUE(FormatClockDate(L"en-US", &date, look.date, ARRAYSIZE(look.date)));
    std::vector<COLORREF> both = Face(width, height);
    int captionPixels = 0, keptCaptionPixels = 0;
    for (size_t i = 0; i < bare.size(); ++i) {
        if (caption[i] != bare[i]) {
            ++captionPixels;
            keptCaptionPixels += both[i] == caption[i] ? 1 : 0;
        }
    }
    ASSERT_GT(captionPixels, 100);
    EXPECT_EQ(keptCaptionPixels, captionPixels) << "the date drew over the caption";
    look.date[0] = L'\0';
    EXPECT_EQ(Face(width, height), caption);
}

// The box of the pixels of one colour (within `tolerance` of it), inside `area`.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int pixels = 0;
    double CenterX() const { return (left + right) / 2.0; }
    double CenterY() const { return (top + bottom) / 2.0; }
    bool Meets(const InkBox &o, int by) const
    {
        return left - by <= o.right && o.left - by <= right && top - by <= o.bottom && o.top - by <= bottom;
    }
};

// With `within` above 0, only inside the circle of that radius about `center` (the dial's
// inner ring, whose lower right is in the dark base colour too).
InkBox ColourBox(const std::vector<COLORREF> &pixels, int width, const RECT &area, ARGB colour, int tolerance,
                 POINT center = {0, 0}, int within = 0)
{
    InkBox box;
    for (int y = std::max(0L, area.top); y < area.bottom; ++y) {
        for (int x = std::max(0L, area.left); x < area.right; ++x) {
            double dx = x - center.x, dy = y - center.y;
            if (within > 0 && dx * dx + dy * dy >= (double)within * within)
                continue;
            if (ChannelDistance(ArgbFromColorref(pixels[(size_t)y * width + x]), colour) > tolerance)
                continue;
            ++box.pixels;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Every numeral's ink centred on its place (on the circle of radius Rn, 3u down) within 2
// pixels (4 at 3840 x 2160), the caption's on its centre line cy + R80 / 2, and no numeral,
// the caption and the date over one another, at every shape of screen. Each numeral is found
// by its own colour (its fill lies evenly inside its outline), the caption by its light grey,
// the date by the dark base colour.
TEST_F(DateDrawing, NumeralsCaptionAndDateLieWhereTheyBelongAtEveryShapeOfScreen)
{
    SYSTEMTIME date = Friday18December();
    ASSERT_TRUE(FormatClockDate(L"en-US", &date, look.date, ARRAYSIZE(look.date)));
    const ARGB dark = DarkColorFrom(look.baseColor);
    const SIZE sizes[] = {{800, 600}, {1024, 768}, {1920, 1080}, {3840, 2160}, {1080, 1920}, {2560, 1080}};
    for (const SIZE &size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        ClockGeometry g = ComputeClockGeometry(size.cx, size.cy);
        FaceRadii r = ComputeFaceRadii(g.dialRadius);
        std::vector<COLORREF> face = Face(size.cx, size.cy);
        ASSERT_FALSE(face.empty());
        const double tolerance = size.cx == 3840 ? 4.0 : 2.0;
        // Far enough round each place to hold its numeral, not its neighbours'.
        const int reach = 14 * g.unit;
        std::vector<InkBox> numerals;
        for (int k = 0; k < 12; ++k) {
            int numeral = k == 0 ? 12 : k;
            SCOPED_TRACE(numeral);
            TextPlace place = NumeralPlace(&g, r.numeralRadius, k);
            RECT area = {(LONG)place.x - 2 * reach, (LONG)place.y - reach, (LONG)place.x + 2 * reach, (LONG)place.y + reach};
            InkBox ink = ColourBox(face, size.cx, area, NumeralColor(numeral), 40);
            ASSERT_GT(ink.pixels, 10 * g.unit * g.unit) << "the numeral is missing";
            EXPECT_NEAR(ink.CenterX(), place.x, tolerance);
            EXPECT_NEAR(ink.CenterY(), place.y, tolerance);
            // The digits' fill about 14u tall.
            EXPECT_NEAR(ink.bottom - ink.top + 1, 14 * g.unit, 2 + g.unit);
            numerals.push_back(ink);
        }
        // The caption: light grey in the lower half of the dial, its centre on cx and cy + R80 / 2.
        RECT lowerHalf = {g.centerX - r.r80, g.centerY, g.centerX + r.r80, g.centerY + r.r80};
        POINT center = {g.centerX, g.centerY};
        InkBox caption = ColourBox(face, size.cx, lowerHalf, 0xFFE6E6E6, 6, center, r.r80 - 2);
        ASSERT_GT(caption.pixels, 50) << "no caption";
        TextPlace line = CaptionPlace(&g, r.r80);
        EXPECT_NEAR(caption.CenterX(), line.x, tolerance);
        EXPECT_NEAR(caption.CenterY(), line.y, tolerance);
        InkBox dateInk = ColourBox(face, size.cx, lowerHalf, dark, 24, center, r.r80 - 2);
        ASSERT_GT(dateInk.pixels, 50) << "no date";
        // At least half the numerals' 14u tall.
        EXPECT_GE(dateInk.bottom - dateInk.top + 1, 7 * g.unit);
        // Apart, their outlines (u) and the caption's halo (3u) included.
        int outline = g.unit;
        for (size_t i = 0; i < numerals.size(); ++i) {
            for (size_t j = i + 1; j < numerals.size(); ++j)
                EXPECT_FALSE(numerals[i].Meets(numerals[j], 2 * outline)) << "numerals " << i << " and " << j;
            EXPECT_FALSE(numerals[i].Meets(caption, outline + 3 * g.unit)) << "numeral " << i << " and the caption";
            EXPECT_FALSE(numerals[i].Meets(dateInk, 2 * outline)) << "numeral " << i << " and the date";
        }
        EXPECT_FALSE(caption.Meets(dateInk, outline + 3 * g.unit)) << "the caption and the date";
        EXPECT_GT(dateInk.top, caption.bottom) << "the date below the caption";
    }
}
