// Photos with an orientation tag through each loader: the middle picture (LoadLimitedPicture,
// and LoadScaledPicture at the size a face draws it),
// the wallpaper's tile source (LoadPictureCorner) and the dialog's thumbnails
// (LoadPreviewPicture, decoded whole or reduced), checked pixel by pixel against the upright
// picture for all eight values, and as stored where the tag does not count. The pictures are
// written by tests/make-orientation-pictures.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"
#include "render_support.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

// The upright picture: 96 x 64 in four solid quadrants.
const int uprightWidth = 96;
const int uprightHeight = 64;
const ARGB quadrantColours[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};   // TL, TR, BL, BR
// JPEG at quality 95: the quadrants' edges lie on its blocks, so only a few levels differ.
const int tolerance = 24;

enum Shown {
    ShownUpright,      // the upright picture, 96 x 64
    ShownAsStoredSix   // what orientation-6.jpg stores, shown as stored: the upright picture
                       // lying on its left side, 64 x 96
};

struct OrientationFile {
    const wchar_t *name;
    Shown shown;
    bool jpeg;
};

const OrientationFile orientationFiles[] = {
    {L"orientation-1.jpg", ShownUpright, true},
    {L"orientation-2.jpg", ShownUpright, true},
    {L"orientation-3.jpg", ShownUpright, true},
    {L"orientation-4.jpg", ShownUpright, true},
    {L"orientation-5.jpg", ShownUpright, true},
    {L"orientation-6.jpg", ShownUpright, true},
    {L"orientation-7.jpg", ShownUpright, true},
    {L"orientation-8.jpg", ShownUpright, true},
    {L"orientation-3-big-endian.jpg", ShownUpright, true},
    {L"orientation-6-big-endian.jpg", ShownUpright, true},
    {L"orientation-6-large-segments.jpg", ShownUpright, true},   // its frame header 192 KB in
    {L"orientation-6.tif", ShownUpright, false},
    // A tag that does not count leaves the picture as stored.
    {L"orientation-0.jpg", ShownAsStoredSix, true},
    {L"orientation-9.jpg", ShownAsStoredSix, true},
    {L"orientation-as-long.jpg", ShownAsStoredSix, true},
    {L"orientation-missing.jpg", ShownAsStoredSix, true},
    {L"no-exif.jpg", ShownAsStoredSix, true},
};

int ShownWidth(Shown shown)
{
    return shown == ShownUpright ? uprightWidth : uprightHeight;
}

int ShownHeight(Shown shown)
{
    return shown == ShownUpright ? uprightHeight : uprightWidth;
}

// The colour of the shown picture at (x, y) of a width x height rendering of it (its own
// size, or reduced): the quadrant of the upright picture that pixel's centre comes from.
ARGB ExpectedColour(Shown shown, int x, int y, int width, int height)
{
    double shownX = (x + 0.5) * ShownWidth(shown) / width;
    double shownY = (y + 0.5) * ShownHeight(shown) / height;
    double uprightX = shownX;
    double uprightY = shownY;
    if (shown == ShownAsStoredSix) {
        // Turned a quarter clockwise, as orientation 6 says, it is upright.
        uprightX = uprightWidth - shownY;
        uprightY = shownX;
    }
    int quadrant = (uprightX >= uprightWidth / 2 ? 1 : 0) + (uprightY >= uprightHeight / 2 ? 2 : 0);
    return quadrantColours[quadrant];
}

std::wstring OrientationPath(const wchar_t *name)
{
    return BuildPath(L"orientation-pictures\\") + name;
}

std::string Name(const wchar_t *name)
{
    return Narrow(name);
}

struct LoadedPixels {
    UINT width = 0;
    UINT height = 0;
    std::vector<ARGB> pixels;
};

// The image's pixels as 32-bit ARGB, row by row; false when it is no bitmap.
bool ReadPixels(GpImage *image, LoadedPixels *loaded)
{
    if (image == NULL)
        return false;
    GdipGetImageWidth(image, &loaded->width);
    GdipGetImageHeight(image, &loaded->height);
    GpRect all = {0, 0, (INT)loaded->width, (INT)loaded->height};
    BitmapData data;
    ZeroMemory(&data, sizeof(data));
    if (GdipBitmapLockBits((GpBitmap *)image, &all, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return false;
    loaded->pixels.resize((size_t)loaded->width * loaded->height);
    for (UINT y = 0; y < loaded->height; ++y) {
        const ARGB *row = (const ARGB *)((const BYTE *)data.Scan0 + (size_t)y * data.Stride);
        for (UINT x = 0; x < loaded->width; ++x)
            loaded->pixels[(size_t)y * loaded->width + x] = row[x];
    }
    GdipBitmapUnlockBits((GpBitmap *)image, &data);
    return true;
}

// Whether the pixel (x, y) of a width x height rendering takes in more than one quadrant:
// at a scale that is no whole divisor a quadrant's edge runs through some pixels, which blend.
bool StraddlesQuadrants(Shown shown, int x, int y, int width, int height)
{
    // The pixel's footprint reaches half a source pixel past its own edges either way.
    double reachX = 0.5 + 0.5 * width / ShownWidth(shown);
    double reachY = 0.5 + 0.5 * height / ShownHeight(shown);
    ARGB centre = ExpectedColour(shown, x, y, width, height);
    for (double dx : {-reachX, reachX}) {
        for (double dy : {-reachY, reachY}) {
            double px = x + 0.5 + dx;
            double py = y + 0.5 + dy;
            if (px < 0 || py < 0 || px >= width || py >= height)
                continue;
            if (ExpectedColour(shown, (int)floor(px), (int)floor(py), width, height) != centre)
                return true;
        }
    }
    return false;
}

// Every pixel of the loaded picture against the shown picture's top-left
// (wholeWidth x wholeHeight is the size the whole shown picture has at this scale); with
// `blendedEdges`, pixels that a quadrant's edge runs through are not compared.
void ExpectShownPixels(const LoadedPixels &loaded, Shown shown, int wholeWidth, int wholeHeight,
                       bool blendedEdges = false)
{
    int wrong = 0;
    for (UINT y = 0; y < loaded.height; ++y) {
        for (UINT x = 0; x < loaded.width; ++x) {
            if (blendedEdges && StraddlesQuadrants(shown, (int)x, (int)y, wholeWidth, wholeHeight))
                continue;
            ARGB expected = ExpectedColour(shown, (int)x, (int)y, wholeWidth, wholeHeight);
            ARGB got = loaded.pixels[(size_t)y * loaded.width + x];
            if (ChannelDistance(got, expected) > tolerance) {
                if (wrong == 0)
                    ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": " << std::hex << got
                                  << " where " << expected << " belongs";
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << loaded.width * loaded.height << " pixels";
}

TEST(Orientation, MiddlePictureIsUpright)
{
    for (const OrientationFile &file : orientationFiles) {
        SCOPED_TRACE(Name(file.name));
        GpImage *image = LoadLimitedPicture(OrientationPath(file.name).c_str());
        LoadedPixels loaded;
        ASSERT_TRUE(ReadPixels(image, &loaded));
        GdipDisposeImage(image);
        EXPECT_EQ((int)loaded.width, ShownWidth(file.shown));
        EXPECT_EQ((int)loaded.height, ShownHeight(file.shown));
        ExpectShownPixels(loaded, file.shown, ShownWidth(file.shown), ShownHeight(file.shown));
    }
}

TEST(Orientation, WallpaperCornerIsTheUprightPicturesCorner)
{
    // Inside the picture, across both of its middles, wider than the stored picture is high
    // (80: the sides of 5 to 8 swapped), taller than it is wide, the whole, beyond it.
    const SIZE corners[] = {{1, 1}, {60, 40}, {80, 50}, {40, 90}, {96, 64}, {200, 200}};
    for (const OrientationFile &file : orientationFiles) {
        for (const SIZE &corner : corners) {
            SCOPED_TRACE(testing::Message() << Name(file.name) << ", corner " << corner.cx << " x " << corner.cy);
            GpImage *image = LoadPictureCorner(OrientationPath(file.name).c_str(), corner.cx, corner.cy);
            LoadedPixels loaded;
            ASSERT_TRUE(ReadPixels(image, &loaded));
            GdipDisposeImage(image);
            int shownWidth = ShownWidth(file.shown);
            int shownHeight = ShownHeight(file.shown);
            EXPECT_EQ((int)loaded.width, corner.cx < shownWidth ? corner.cx : shownWidth);
            EXPECT_EQ((int)loaded.height, corner.cy < shownHeight ? corner.cy : shownHeight);
            ExpectShownPixels(loaded, file.shown, shownWidth, shownHeight);
        }
    }
}

TEST(Orientation, ThumbnailIsUprightAndReportsTheUprightSize)
{
    // Longer sides that keep the picture whole (200, 96) and that reduce a JPEG by 2, 4 and 8.
    const int longerSides[] = {200, 96, 40, 20, 12};
    for (const OrientationFile &file : orientationFiles) {
        for (int longerSide : longerSides) {
            SCOPED_TRACE(testing::Message() << Name(file.name) << ", longer side " << longerSide);
            UINT width = 0;
            UINT height = 0;
            GpImage *image = LoadPreviewPicture(OrientationPath(file.name).c_str(), longerSide, &width, &height);
            LoadedPixels loaded;
            ASSERT_TRUE(ReadPixels(image, &loaded));
            GdipDisposeImage(image);
            int shownWidth = ShownWidth(file.shown);
            int shownHeight = ShownHeight(file.shown);
            EXPECT_EQ((int)width, shownWidth);
            EXPECT_EQ((int)height, shownHeight);
            int reduction = file.jpeg ? ChooseReduction(uprightWidth, uprightHeight, longerSide) : 1;
            EXPECT_EQ((int)loaded.width, (shownWidth + reduction - 1) / reduction);
            EXPECT_EQ((int)loaded.height, (shownHeight + reduction - 1) / reduction);
            ExpectShownPixels(loaded, file.shown, (int)loaded.width, (int)loaded.height);
        }
    }
}

TEST(Orientation, ScaledMiddlePictureIsUprightAtTheSizeDrawn)
{
    // Boxes that keep the picture whole (96, 200) and that shrink it (80, 48, 17: odd sizes no
    // JPEG reduction gives).
    const int boxes[] = {200, 96, 80, 48, 17};
    for (const OrientationFile &file : orientationFiles) {
        for (int box : boxes) {
            SCOPED_TRACE(testing::Message() << Name(file.name) << ", box " << box);
            PictureTarget target = {PictureFittedInSquare, box, box};
            UINT width = 0;
            UINT height = 0;
            GpImage *image = LoadScaledPicture(OrientationPath(file.name).c_str(), &target, &width, &height);
            LoadedPixels loaded;
            ASSERT_TRUE(ReadPixels(image, &loaded));
            GdipDisposeImage(image);
            int shownWidth = ShownWidth(file.shown);
            int shownHeight = ShownHeight(file.shown);
            EXPECT_EQ((int)width, shownWidth);
            EXPECT_EQ((int)height, shownHeight);
            UINT drawnWidth = 0;
            UINT drawnHeight = 0;
            ChooseDecodedSize(&target, (UINT)shownWidth, (UINT)shownHeight, &drawnWidth, &drawnHeight);
            // Exactly the size drawn through the scaler; a JPEG decoder that scales itself may
            // give the next reduction by 2, 4 or 8 above it, never less.
            EXPECT_GE(loaded.width, drawnWidth);
            EXPECT_GE(loaded.height, drawnHeight);
            EXPECT_LT(loaded.width, 2 * drawnWidth + 1);
            EXPECT_LT(loaded.height, 2 * drawnHeight + 1);
            ExpectShownPixels(loaded, file.shown, (int)loaded.width, (int)loaded.height, true);
        }
    }
}

// The header read tells the size as stored: an orientation turns only what is shown.
TEST(Orientation, HeaderSizeIsTheStoredSize)
{
    const struct {
        const wchar_t *name;
        UINT width;
        UINT height;
    } cases[] = {{L"orientation-1.jpg", 96, 64}, {L"orientation-6.jpg", 64, 96}, {L"orientation-6.tif", 64, 96}};
    for (const auto &c : cases) {
        SCOPED_TRACE(Name(c.name));
        UINT width = 0;
        UINT height = 0;
        EXPECT_TRUE(ReadPictureSize(OrientationPath(c.name).c_str(), &width, &height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

}  // namespace
