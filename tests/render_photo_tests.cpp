// The photo style: where the photo goes on a monitor (covering it, or whole over its blurred,
// darkened copy), the size it is decoded at, the dial's three sizes (pure tables); and the
// drawn clock at 1920 x 1080, 1080 x 1920 and 3840 x 2160 with landscape, portrait, panorama
// and small pictures made here, read back pixel by pixel, the hands and numerals where the dial
// style puts them about the clock's centre.
#include <gtest/gtest.h>

#include <windows.h>

#include <strsafe.h>

#include <string>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render/clock_screen.h"
#include "render/monitor_layout.h"
#include "render/picture_shift.h"
#include "render/photo_layout.h"
#include "render/picture_loading.h"
#include "render_support.h"
#include "support/clock_drawing.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

struct PlaceCase {
    const char *name;
    int areaWidth, areaHeight;
    UINT photoWidth, photoHeight;
    int fit;
    PictureRect rect;
    BOOL blurredFill;
};

// Covered while covering cuts at most 30% of the photo's width or height and enlarges it at most
// 1.5 times; whole (fitted, never past 1.5 times) otherwise, over the blurred fill where bare.
const PlaceCase placeCases[] = {
    {"a 4:3 photo covers a 16:9 monitor, a quarter of its height cut", 1920, 1080, 4000, 3000, PhotoCovers,
     {0, -180, 1920, 1440}, FALSE},
    {"a 3:2 photo covers it", 1920, 1080, 6000, 4000, PhotoCovers, {0, -100, 1920, 1280}, FALSE},
    {"a portrait photo is whole on a landscape monitor", 1920, 1080, 3000, 4000, PhotoWhole, {555, 0, 810, 1080},
     TRUE},
    {"a panorama is whole", 1920, 1080, 6000, 2000, PhotoWhole, {0, 220, 1920, 640}, TRUE},
    {"a square photo is whole on a wide monitor", 1920, 1080, 2000, 2000, PhotoWhole, {420, 0, 1080, 1080}, TRUE},
    {"a small photo is whole, at 1.5 times its size", 1920, 1080, 640, 480, PhotoWhole, {480, 180, 960, 720}, TRUE},
    {"a photo 1.5 times smaller covers it", 1920, 1080, 1280, 720, PhotoCovers, {0, 0, 1920, 1080}, FALSE},
    {"one cut by 25% and enlarged 1.5 times covers it", 1920, 1080, 1280, 960, PhotoCovers, {0, -180, 1920, 1440},
     FALSE},
    {"a photo of the monitor's size covers it as it is", 1920, 1080, 1920, 1080, PhotoCovers, {0, 0, 1920, 1080},
     FALSE},
    {"cut by 29.7%: covered", 1920, 1080, 2500, 2000, PhotoCovers, {0, -228, 1920, 1536}, FALSE},
    {"cut by 30.03%: whole", 1920, 1080, 2488, 2000, PhotoWhole, {288, 0, 1343, 1080}, TRUE},
    {"a portrait photo covers a portrait monitor", 1080, 1920, 3000, 4000, PhotoCovers, {-180, 0, 1440, 1920},
     FALSE},
    {"a landscape photo is whole on a portrait monitor", 1080, 1920, 4000, 3000, PhotoWhole, {0, 555, 1080, 810},
     TRUE},
    {"a 4:3 photo covers a 4K monitor", 3840, 2160, 4000, 3000, PhotoCovers, {0, -360, 3840, 2880}, FALSE},
    {"a 1080p photo is whole on a 4K monitor, 1.5 times", 3840, 2160, 1920, 1080, PhotoWhole, {480, 270, 2880, 1620},
     TRUE},
    {"a tiny photo keeps a pixel", 1920, 1080, 1, 1, PhotoWhole, {959, 539, 1, 1}, TRUE},
};

TEST(PhotoLayout, CoverOrWholeByTheShapeAndTheEnlargement)
{
    for (const PlaceCase &c : placeCases) {
        SCOPED_TRACE(c.name);
        PhotoPlacement placement;
        ASSERT_TRUE(PlacePhoto(c.areaWidth, c.areaHeight, c.photoWidth, c.photoHeight, &placement));
        EXPECT_EQ(placement.fit, c.fit);
        EXPECT_EQ(placement.rect.x, c.rect.x);
        EXPECT_EQ(placement.rect.y, c.rect.y);
        EXPECT_EQ(placement.rect.width, c.rect.width);
        EXPECT_EQ(placement.rect.height, c.rect.height);
        EXPECT_EQ(placement.blurredFill, c.blurredFill);
        // A covering photo leaves nothing bare; a whole one stays inside the area.
        const PictureRect &r = placement.rect;
        if (c.fit == PhotoCovers) {
            EXPECT_LE(r.x, 0);
            EXPECT_LE(r.y, 0);
            EXPECT_GE(r.x + r.width, c.areaWidth);
            EXPECT_GE(r.y + r.height, c.areaHeight);
        } else {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, c.areaWidth);
            EXPECT_LE(r.y + r.height, c.areaHeight);
            EXPECT_LE(r.width, (int)(c.photoWidth * PhotoMostEnlargementPercent / 100) + 1);
        }
    }
    PhotoPlacement none;
    EXPECT_FALSE(PlacePhoto(1920, 1080, 0, 100, &none));
    EXPECT_FALSE(PlacePhoto(1920, 1080, 100, 0, &none));
    EXPECT_FALSE(PlacePhoto(0, 1080, 100, 100, &none));
    EXPECT_FALSE(PlacePhoto(1920, -1, 100, 100, &none));
}

// The cover the photo and its blurred copy are placed by, at the area's corner.
TEST(PhotoLayout, TheCoverCoversTheAreaWholeAndReachesPastItOnOneAxis)
{
    const struct {
        int areaWidth, areaHeight;
        UINT width, height;
        PictureRect rect;
    } cases[] = {
        {1920, 1080, 48, 36, {0, -180, 1920, 1440}},
        {1920, 1080, 27, 48, {0, -1167, 1920, 3414}},   // 48 * 1920 / 27 = 3413.3, rounded up
        {1920, 1080, 48, 16, {-660, 0, 3240, 1080}},
        {1968, 1128, 48, 27, {-19, 0, 2006, 1128}},
        {100, 100, 3, 7, {0, -67, 100, 234}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " over "
                     + std::to_string(c.areaWidth) + "x" + std::to_string(c.areaHeight));
        PictureRect rect;
        ASSERT_TRUE(CoverPicture(0, 0, c.areaWidth, c.areaHeight, c.width, c.height, &rect));
        EXPECT_GE(rect.width, c.areaWidth);
        EXPECT_GE(rect.height, c.areaHeight);
        EXPECT_TRUE(rect.width == c.areaWidth || rect.height == c.areaHeight);
        EXPECT_LE(rect.x, 0);
        EXPECT_LE(rect.y, 0);
        EXPECT_GE(rect.x + rect.width, c.areaWidth);
        EXPECT_GE(rect.y + rect.height, c.areaHeight);
        EXPECT_EQ(rect.width, c.rect.width);
        EXPECT_EQ(rect.height, c.rect.height);
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
    }
    PictureRect rect;
    EXPECT_FALSE(CoverPicture(0, 0, 100, 100, 0, 5, &rect));
}

TEST(PhotoLayout, TheBlurredCopyIsAFewDozenPixelsAcross)
{
    const struct {
        UINT width, height, copyWidth, copyHeight;
    } cases[] = {
        {4000, 3000, 48, 36}, {3000, 4000, 36, 48}, {6000, 2000, 48, 16}, {640, 480, 48, 36},
        {48, 20, 48, 20},     {30, 10, 30, 10},     {20000, 10, 48, 1},   {0, 10, 0, 0},
    };
    for (const auto &c : cases) {
        UINT w = 99, h = 99;
        ChooseBlurredCopySize(c.width, c.height, &w, &h);
        EXPECT_EQ(w, c.copyWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.copyHeight) << c.width << "x" << c.height;
    }
}

// The photo is decoded at the size it is drawn (never larger than it is), as placed over the
// whole face buffer.
TEST(PhotoLayout, ThePhotoIsDecodedAtTheSizeItIsShown)
{
    const struct {
        int areaWidth, areaHeight;
        UINT width, height, decodedWidth, decodedHeight;
    } cases[] = {
        {1920, 1080, 4000, 3000, 1920, 1440}, {1920, 1080, 3000, 4000, 810, 1080}, {1920, 1080, 6000, 2000, 1920, 640},
        {1920, 1080, 640, 480, 640, 480},     {3840, 2160, 4000, 3000, 3840, 2880}, {1080, 1920, 4000, 3000, 1080, 810},
    };
    for (const auto &c : cases) {
        PictureTarget target = {PicturePlacedAsPhoto, c.areaWidth, c.areaHeight};
        UINT w = 0, h = 0;
        ChooseDecodedSize(&target, c.width, c.height, &w, &h);
        EXPECT_EQ(w, c.decodedWidth) << c.width << "x" << c.height << " on " << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(h, c.decodedHeight) << c.width << "x" << c.height << " on " << c.areaWidth << "x" << c.areaHeight;
    }
}

// The dial style's geometry for a square of the share's half size, about the monitor's centre.
TEST(PhotoLayout, TheDialsThreeSizes)
{
    const struct {
        int width, height;
        DWORD dialSize;
        int halfSize, unit, radius;
    } cases[] = {
        {1920, 1080, DialSizeSmall, 297, 2, 282},  {1920, 1080, DialSizeMedium, 405, 2, 384},
        {1920, 1080, DialSizeLarge, 540, 3, 513},  {1920, 1080, 7, 405, 2, 384},
        {1080, 1920, DialSizeMedium, 405, 2, 384}, {3840, 2160, DialSizeMedium, 810, 4, 769},
        {3840, 2160, DialSizeSmall, 594, 3, 564},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.dialSize));
        ClockGeometry g = ComputePhotoClockGeometry(c.width, c.height, c.dialSize);
        EXPECT_EQ(g.centerX, c.width / 2);
        EXPECT_EQ(g.centerY, c.height / 2);
        EXPECT_EQ(g.halfSize, c.halfSize);
        EXPECT_EQ(g.unit, c.unit);
        EXPECT_EQ(g.dialRadius, c.radius);
        ClockGeometry square = ComputeClockGeometry(2 * c.halfSize, 2 * c.halfSize);
        EXPECT_EQ(g.unit, square.unit);
        EXPECT_EQ(g.dialRadius, square.dialRadius);
    }
    ClockGeometry large = ComputePhotoClockGeometry(1920, 1080, DialSizeLarge);
    ClockGeometry dial = ComputeClockGeometry(1920, 1080);
    EXPECT_EQ(large.dialRadius, dial.dialRadius) << "the large dial is the dial style's";
}

// Two surfaces the clock is drawn into at width x height, the frame read back from a DIB.
class PhotoDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakePictureFolder(L"tickabee-photo");
        SetDrawingSettings(&settings, folder, L"", 0xFF8000);
        settings.style = StylePhoto;
        settings.dialSize = DialMedium;
        time = ClockTime(3, 0, 0);
    }
    void TearDown() override
    {
        ReleaseClockBuffers(&buffers);
        FreeSurface(&frame);
        RemovePictureFolder(folder);
    }

    std::wstring ImagePath(const wchar_t *name) { return folder + L"\\Image\\" + name; }

    void Draw(int width, int height)
    {
        if (buffers.width != width || buffers.height != height) {
            ReleaseClockBuffers(&buffers);
            HDC screen = GetDC(NULL);
            CreateClockBuffers(screen, width, height, 0, &buffers);
            ReleaseDC(NULL, screen);
            FreeSurface(&frame);
            ASSERT_TRUE(MakeSurface(&frame, width, height, RGB(90, 90, 90)));
        }
        ASSERT_NE(buffers.frameDC, nullptr);
        DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, width, height, &settings, FALSE, &time);
        BitBlt(frame.dc, 0, 0, width, height, buffers.frameDC, 0, 0, SRCCOPY);
    }

    ARGB At(int x, int y) { return ArgbFromColorref(SurfacePixel(frame, x, y)); }

    std::wstring folder;
    Settings settings;
    SYSTEMTIME time;
    ClockBuffers buffers = {};
    Surface frame = {};
};

const ARGB quadrants[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};

// What the blurred fill shows of a colour far from the copy's other colours: darkened by the shade.
ARGB Shaded(ARGB c)
{
    int keep = 255 - (int)(blurredFillShade >> 24);
    auto channel = [&](int v) { return (ARGB)((v * keep + 127) / 255); };
    return 0xFF000000 | channel(RedOf(c)) << 16 | channel(GreenOf(c)) << 8 | channel(BlueOf(c));
}

// The quadrant of a picture of width x height drawn in `rect` that (x, y) falls in, or -1 where
// it lies within `margin` of the quadrants' borders.
int QuadrantAt(const PictureRect &rect, int x, int y, int margin)
{
    int dx = x - (rect.x + rect.width / 2);
    int dy = y - (rect.y + rect.height / 2);
    if (abs(dx) < margin || abs(dy) < margin)
        return -1;
    return (dx > 0 ? 1 : 0) + (dy > 0 ? 2 : 0);
}

// Whether (x, y) lies clear of the dial and its shadow.
bool ClearOfTheDial(const ClockGeometry &g, int x, int y)
{
    double dx = x - g.centerX, dy = y - g.centerY;
    double reach = g.dialRadius * 0.9 + 20;
    return dx * dx + dy * dy > reach * reach;
}

// Each monitor shows the photo as PlacePhoto places it: a covering photo's quadrants reach the
// monitor's corners; a whole one's quadrants reach its own corners, and the bare parts show its
// blurred copy darkened (neither black nor the photo's full colour).
TEST_F(PhotoDrawing, ThePhotoCoversTheMonitorOrSitsWholeOverItsBlurredCopy)
{
    const struct {
        const wchar_t *name;
        int width, height;
        const wchar_t *mime;
    } pictures[] = {
        {L"landscape.jpg", 4000, 3000, L"image/jpeg"},
        {L"portrait.jpg", 3000, 4000, L"image/jpeg"},
        {L"panorama.jpg", 6000, 2000, L"image/jpeg"},
        {L"small.png", 800, 600, L"image/png"},
    };
    for (const auto &p : pictures)
        ASSERT_TRUE(SaveQuadrantPicture(ImagePath(p.name), p.width, p.height, quadrants, p.mime));
    const SIZE monitors[] = {{1920, 1080}, {1080, 1920}, {3840, 2160}};
    for (const SIZE &monitor : monitors) {
        for (const auto &p : pictures) {
            SCOPED_TRACE(Narrow(p.name) + " on " + std::to_string(monitor.cx) + "x" + std::to_string(monitor.cy));
            StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), p.name);
            Draw(monitor.cx, monitor.cy);
            ClockGeometry g = ComputePhotoClockGeometry(monitor.cx, monitor.cy, DialMedium);
            PhotoPlacement placement;
            ASSERT_TRUE(PlacePhoto(monitor.cx, monitor.cy, p.width, p.height, &placement));
            const PictureRect &r = placement.rect;
            // The photo's own pixels, at the visible corners of its rectangle.
            int left = r.x > 0 ? r.x : 0, top = r.y > 0 ? r.y : 0;
            int right = r.x + r.width < monitor.cx ? r.x + r.width : monitor.cx;
            int bottom = r.y + r.height < monitor.cy ? r.y + r.height : monitor.cy;
            const POINT corners[] = {{left + 6, top + 6}, {right - 7, top + 6}, {left + 6, bottom - 7},
                                     {right - 7, bottom - 7}};
            int checked = 0;
            for (const POINT &c : corners) {
                int q = QuadrantAt(r, c.x, c.y, 12);
                if (q < 0 || !ClearOfTheDial(g, c.x, c.y))
                    continue;
                EXPECT_LE(ChannelDistance(At(c.x, c.y), quadrants[q]), 24) << "photo at " << c.x << "," << c.y;
                ++checked;
            }
            EXPECT_EQ(checked, 4) << "every corner of the photo is looked at";
            EXPECT_EQ(placement.fit == PhotoCovers, !placement.blurredFill);
            if (!placement.blurredFill)
                continue;
            // The bare parts: the blurred copy covering the monitor, darkened.
            PictureRect fill;
            UINT copyWidth = 0, copyHeight = 0;
            ChooseBlurredCopySize(p.width, p.height, &copyWidth, &copyHeight);
            ASSERT_TRUE(CoverPicture(0, 0, monitor.cx, monitor.cy, copyWidth, copyHeight, &fill));
            POINT bare[2];
            if (r.x > 0) {   // bands left and right
                bare[0] = {r.x / 2, monitor.cy / 6};
                bare[1] = {r.x + r.width + r.x / 2, monitor.cy - monitor.cy / 6};
            } else {         // bands above and below
                bare[0] = {monitor.cx / 6, r.y / 2};
                bare[1] = {monitor.cx - monitor.cx / 6, r.y + r.height + r.y / 2};
            }
            for (const POINT &b : bare) {
                int q = QuadrantAt(fill, b.x, b.y, fill.width / 8 < fill.height / 8 ? fill.width / 8 : fill.height / 8);
                ASSERT_GE(q, 0) << b.x << "," << b.y;
                ARGB seen = At(b.x, b.y);
                EXPECT_LE(ChannelDistance(seen, Shaded(quadrants[q])), 20)
                    << "the blurred fill at " << b.x << "," << b.y << ": " << std::hex << seen;
            }
        }
    }
}

// The wallpaper is not shown in the photo style, nor decoded: a photo that did not load leaves black.
TEST_F(PhotoDrawing, NoWallpaperAndBlackWithoutAPhoto)
{
    ASSERT_TRUE(SaveSolidPicture(folder + L"\\Wall paper\\red.png", 64, 64, 0xFFFF0000, L"image/png"));
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"red.png");
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"missing.png");
    ClockLook look;
    ClockLookFromSettings(&settings, TestTypeface(), &look);
    ClockPictures pictures = {};
    LoadClockWallpaper(&look, &pictures);
    EXPECT_EQ(pictures.wallpaper, nullptr);
    look.style = ClockStyleDial;
    LoadClockWallpaper(&look, &pictures);
    EXPECT_NE(pictures.wallpaper, nullptr) << "the dial style's";
    ReleaseClockPictures(&pictures);

    Draw(1920, 1080);
    EXPECT_EQ(At(10, 10), 0xFF000000u);
    EXPECT_EQ(At(1900, 1070), 0xFF000000u);
}

// A photo comes with its blurred copy, decoded for its monitor's size: the same decoding serves
// another monitor only where it would be decoded alike (so a face worker decodes once per size),
// and never a dial-style clock, nor the other way round.
TEST_F(PhotoDrawing, APhotoIsDecodedOncePerSizeWithItsBlurredCopy)
{
    ASSERT_TRUE(SaveQuadrantPicture(ImagePath(L"landscape.jpg"), 4000, 3000, quadrants, L"image/jpeg"));
    ASSERT_TRUE(SaveQuadrantPicture(ImagePath(L"small.png"), 800, 600, quadrants, L"image/png"));
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"landscape.jpg");
    ClockLook look;
    ClockLookFromSettings(&settings, TestTypeface(), &look);
    PictureTarget fullHd = ClockPictureTarget(&look, 1920, 1080, 16);
    EXPECT_EQ(fullHd.scaling, PicturePlacedAsPhoto);
    EXPECT_EQ(fullHd.boxWidth, 1952) << "the face buffer's margin too";
    EXPECT_EQ(fullHd.boxHeight, 1112);
    ClockPictures pictures = {};
    LoadClockMiddlePictureFor(&look, &fullHd, &pictures);
    ASSERT_NE(pictures.picture, nullptr);
    ASSERT_NE(pictures.blurred, nullptr);
    UINT w = 0, h = 0;
    GdipGetImageWidth(pictures.picture, &w);
    GdipGetImageHeight(pictures.picture, &h);
    EXPECT_EQ(pictures.pictureWidth, 4000u);
    EXPECT_GE(w, 1952u) << "decoded no smaller than shown";
    EXPECT_LT(w, 4000u) << "nor whole";
    GdipGetImageWidth(pictures.blurred, &w);
    GdipGetImageHeight(pictures.blurred, &h);
    EXPECT_EQ(w, 48u);
    EXPECT_EQ(h, 36u);
    EXPECT_TRUE(ClockPictureServesTarget(&pictures, &fullHd));
    PictureTarget fourK = ClockPictureTarget(&look, 3840, 2160, 24);
    EXPECT_FALSE(ClockPictureServesTarget(&pictures, &fourK)) << "shown larger there";
    PictureTarget square = {PictureFittedInSquare, 615, 615};
    EXPECT_FALSE(ClockPictureServesTarget(&pictures, &square)) << "a dial-style clock";
    ReleaseClockPictures(&pictures);
    EXPECT_EQ(pictures.blurred, nullptr);

    // A picture shown at its own size on both monitors is decoded once for both.
    StringCchCopyW(look.pictureName, ARRAYSIZE(look.pictureName), L"small.png");
    LoadClockMiddlePictureFor(&look, &fullHd, &pictures);
    ASSERT_NE(pictures.blurred, nullptr);
    EXPECT_TRUE(ClockPictureServesTarget(&pictures, &fourK));
    ReleaseClockPictures(&pictures);
    // A dial-style decoding never serves a photo.
    look.style = ClockStyleDial;
    LoadClockMiddlePictureFor(&look, &square, &pictures);
    EXPECT_EQ(pictures.blurred, nullptr);
    EXPECT_FALSE(ClockPictureServesTarget(&pictures, &fullHd));
    ReleaseClockPictures(&pictures);
    // A photo-style look decoded whole (as LoadClockPictures decodes) still has its blurred copy.
    look.style = ClockStylePhoto;
    LoadClockPictures(&look, &pictures);
    EXPECT_EQ(pictures.wallpaper, nullptr);
    ASSERT_NE(pictures.picture, nullptr);
    EXPECT_NE(pictures.blurred, nullptr);
    ReleaseClockPictures(&pictures);
}

// Full screen, where the picture moves a little each minute: the photo covers the face buffer's
// margin too, so that no move uncovers black; every monitor's face is drawn for its own size.
TEST_F(PhotoDrawing, ThePhotoCoversTheMarginThePictureMovesWithin)
{
    ASSERT_TRUE(SaveQuadrantPicture(ImagePath(L"landscape.jpg"), 4000, 3000, quadrants, L"image/jpeg"));
    StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"landscape.jpg");
    RECT monitors[] = {{0, 0, 1920, 1080}, {1920, 0, 2944, 1768}};
    DisplayLayout display;
    DisplaysOfMonitors(monitors, 2, &display);
    ClockScreen screen = {};
    HDC screenDC = GetDC(NULL);
    ASSERT_TRUE(BuildMonitorClocks(screenDC, &display, FALSE, TRUE, &screen));
    ReleaseDC(NULL, screenDC);
    ClockLook look;
    ClockLookFromSettings(&settings, TestTypeface(), &look);
    DrawClockScreenFaces(&screen, &look);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ClockBuffers &clock = screen.clocks[i];
        ASSERT_GT(clock.margin, 0);
        int faceWidth = clock.width + 2 * clock.margin, faceHeight = clock.height + 2 * clock.margin;
        PhotoPlacement placement;
        ASSERT_TRUE(PlacePhoto(faceWidth, faceHeight, 4000, 3000, &placement));
        const POINT corners[] = {{1, 1}, {faceWidth - 2, 1}, {1, faceHeight - 2}, {faceWidth - 2, faceHeight - 2}};
        for (const POINT &c : corners) {
            ARGB seen = ArgbFromColorref(GetPixel(clock.faceDC, c.x, c.y));
            int q = QuadrantAt(placement.rect, c.x, c.y, 12);
            ASSERT_GE(q, 0);
            if (placement.fit == PhotoCovers)
                EXPECT_LE(ChannelDistance(seen, quadrants[q]), 24) << c.x << "," << c.y << ": " << std::hex << seen;
            else
                EXPECT_NE(seen, 0xFF000000u) << "the blurred fill at " << c.x << "," << c.y;
        }
    }
    ReleaseClockScreen(&screen);
}

// The bounds of the pixels of exactly `color` within `window`, about (cx, cy); empty where none.
RECT InkAbout(const Surface &surface, ARGB color, RECT window, int cx, int cy)
{
    RECT ink = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = window.top; y < window.bottom; ++y) {
        for (int x = window.left; x < window.right; ++x) {
            if (x < 0 || y < 0 || x >= surface.width || y >= surface.height)
                continue;
            if (ArgbFromColorref(SurfacePixel(surface, x, y)) != color)
                continue;
            if (x < ink.left) ink.left = x;
            if (y < ink.top) ink.top = y;
            if (x + 1 > ink.right) ink.right = x + 1;
            if (y + 1 > ink.bottom) ink.bottom = y + 1;
        }
    }
    if (ink.left > ink.right) {
        SetRectEmpty(&ink);
        return ink;
    }
    OffsetRect(&ink, -cx, -cy);
    return ink;
}

// Over a photo, the numerals and the hands lie where the dial style draws them about its centre
// for a clock of the same radius: a dial-style clock of the square the dial size gives.
TEST_F(PhotoDrawing, HandsAndNumeralsLieWhereTheDialStylePutsThemAboutTheCentre)
{
    ASSERT_TRUE(SaveSolidPicture(ImagePath(L"grey.png"), 1920, 1080, 0xFF606060, L"image/png"));
    const struct {
        int width, height;
        DWORD dialSize;
    } cases[] = {{1920, 1080, DialMedium}, {1080, 1920, DialSmall}, {1920, 1080, DialLarge}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.dialSize));
        ClockGeometry g = ComputePhotoClockGeometry(c.width, c.height, c.dialSize);
        time = ClockTime(3, 0, 0);
        settings.style = StylePhoto;
        settings.dialSize = c.dialSize;
        StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), L"grey.png");
        Draw(c.width, c.height);
        Surface photo = frame;
        frame = {};
        ReleaseClockBuffers(&buffers);
        settings.style = StyleDial;
        settings.fileDial[0] = L'\0';
        Draw(2 * g.halfSize, 2 * g.halfSize);
        ClockGeometry d = ComputeClockGeometry(2 * g.halfSize, 2 * g.halfSize);
        ASSERT_EQ(d.dialRadius, g.dialRadius);
        ASSERT_EQ(d.unit, g.unit);
        FaceRadii radii = ComputeFaceRadii(g.dialRadius);
        int u = g.unit;
        for (int k = 0; k < 12; ++k) {
            int numeral = k == 0 ? 12 : k;
            TextPlace place = NumeralPlace(&g, radii.numeralRadius, k);
            RECT window = {(int)place.x - 12 * u, (int)place.y - 10 * u, (int)place.x + 12 * u, (int)place.y + 10 * u};
            RECT inPhoto = InkAbout(photo, NumeralColor(numeral), window, g.centerX, g.centerY);
            TextPlace dialPlace = NumeralPlace(&d, radii.numeralRadius, k);
            RECT dialWindow = {(int)dialPlace.x - 12 * u, (int)dialPlace.y - 10 * u, (int)dialPlace.x + 12 * u,
                               (int)dialPlace.y + 10 * u};
            RECT inDial = InkAbout(frame, NumeralColor(numeral), dialWindow, d.centerX, d.centerY);
            ASSERT_FALSE(IsRectEmpty(&inPhoto)) << "numeral " << numeral;
            EXPECT_TRUE(EqualRect(&inPhoto, &inDial))
                << "numeral " << numeral << ": " << inPhoto.left << "," << inPhoto.top << " " << inPhoto.right << ","
                << inPhoto.bottom << " against " << inDial.left << "," << inDial.top << " " << inDial.right << ","
                << inDial.bottom;
        }
        // At 3:00 the hour hand points right, the minute and second hands up from the pivot.
        ARGB dark = DarkColorFrom(settings.baseColor);
        ARGB full = FullColorFrom(settings.baseColor);
        HandLengths lengths = ComputeHandLengths(g.dialRadius);
        const struct {
            const char *name;
            ARGB color;
            RECT window;   // about the centre
        } hands[] = {
            {"hour hand", dark, {5 * u, -handsOffset - 8 * u, lengths.hour + 6 * u, -handsOffset + 8 * u}},
            {"minute and second hands", full, {-handsOffset - 6 * u, -lengths.minute - 10 * u, -handsOffset + 6 * u,
                                               -handsOffset - 6 * u}},
        };
        for (const auto &h : hands) {
            RECT inPhoto = h.window, inDial = h.window;
            OffsetRect(&inPhoto, g.centerX, g.centerY);
            OffsetRect(&inDial, d.centerX, d.centerY);
            inPhoto = InkAbout(photo, h.color, inPhoto, g.centerX, g.centerY);
            inDial = InkAbout(frame, h.color, inDial, d.centerX, d.centerY);
            ASSERT_FALSE(IsRectEmpty(&inPhoto)) << h.name;
            EXPECT_TRUE(EqualRect(&inPhoto, &inDial))
                << h.name << ": " << inPhoto.left << "," << inPhoto.top << " " << inPhoto.right << "," << inPhoto.bottom
                << " against " << inDial.left << "," << inDial.top << " " << inDial.right << "," << inDial.bottom;
        }
        FreeSurface(&photo);
        ReleaseClockBuffers(&buffers);
    }
}

}  // namespace
