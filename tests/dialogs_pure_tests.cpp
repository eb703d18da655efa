// The options dialog's arithmetic: where a thumbnail goes, how the wallpaper tiles,
// the path buffers, the about box's version line and the chooser's custom colours.
#include <gtest/gtest.h>

#include <string>

#include "settings/dialogs.h"
#include "settings/thumbnail.h"

namespace {

struct FitCase {
    int itemWidth, itemHeight, pictureWidth, pictureHeight;
    int x, y, width, height;
};

const FitCase fitCases[] = {
    // Reduced: the longer side becomes 100 - 8.
    {100, 100, 400, 200, 4, 27, 92, 46},
    // Enlarged to the same place.
    {100, 100, 46, 23, 4, 27, 92, 46},
    // The single-precision scale truncates 91.99999 to 91.
    {100, 100, 29, 29, 4, 4, 91, 91},
    {100, 100, 92, 92, 4, 4, 92, 92},
    // Portrait pictures keep their proportions the other way round.
    {100, 100, 200, 400, 27, 4, 46, 92},
    // A wider item: its longer side counts, the picture is centred in it.
    {120, 100, 100, 100, 4, -6, 112, 112},
    {213, 213, 1, 1, 4, 4, 205, 205},
};

TEST(ThumbnailFit, TableOfPicturesInItems)
{
    for (const FitCase &c : fitCases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in "
                                        << c.itemWidth << "x" << c.itemHeight);
        ThumbnailRect rect = FitThumbnail(c.itemWidth, c.itemHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(rect.y, c.y);
        EXPECT_EQ(rect.width, c.width);
        EXPECT_EQ(rect.height, c.height);
    }
}

TEST(ThumbnailFit, LongerSideIsNeverLongerThanTheItemLessItsMargins)
{
    for (int size = 1; size <= 600; size++) {
        ThumbnailRect rect = FitThumbnail(100, 100, size, size);
        EXPECT_GE(rect.width, 91) << size;
        EXPECT_LE(rect.width, 92) << size;
        EXPECT_EQ(rect.width, rect.height) << size;
    }
}

TEST(WallpaperTiles, FillTheItemInsideAFourPixelMargin)
{
    ThumbnailRect fill = WallpaperFillRect(100, 100);
    EXPECT_EQ(fill.x, 4);
    EXPECT_EQ(fill.y, 4);
    EXPECT_EQ(fill.width, 92);
    EXPECT_EQ(fill.height, 92);
    ThumbnailRect wide = WallpaperFillRect(150, 80);
    EXPECT_EQ(wide.width, 142);
    EXPECT_EQ(wide.height, 72);
}

struct TileCase {
    int itemCoordinate, pictureSize, source;
};

const TileCase tileCases[] = {
    // A 10-pixel picture: the first tile inside the margin shows columns 4 to 9.
    {4, 10, 4}, {9, 10, 9}, {10, 10, 0}, {95, 10, 5},
    // A picture larger than the item shows its region from pixel 4 on.
    {4, 300, 4}, {95, 300, 95},
    {4, 3, 1}, {5, 1, 0},
};

TEST(WallpaperTiles, AnchoredAtTheItemsCorner)
{
    for (const TileCase &c : tileCases)
        EXPECT_EQ(WallpaperTileSource(c.itemCoordinate, c.pictureSize), c.source)
            << c.itemCoordinate << " in " << c.pictureSize;
}

TEST(AboutBoxText, VersionLineIsProductSpaceVersionSpaceNumber)
{
    char line[512];
    FormatVersionLine(line, sizeof(line), "Tickabee", "1.0");
    EXPECT_STREQ(line, "Tickabee version 1.0");
    char small[12];
    FormatVersionLine(small, sizeof(small), "Tickabee", "1.0");
    EXPECT_STREQ(small, "Tickabee ve");
}

// Hue in degrees to the fully saturated colour, as a COLORREF.
COLORREF HueColor(int hue)
{
    int sector = hue / 60;
    int rising = (hue % 60) * 255 / 60;   // 30 degrees into a sector: 127.5, kept as 128 below
    if (hue % 60 == 30)
        rising = 128;
    int falling = 255 - rising + (hue % 60 == 30 ? 1 : 0);
    switch (sector) {
    case 0: return RGB(255, rising, 0);
    case 1: return RGB(falling, 255, 0);
    case 2: return RGB(0, 255, rising);
    case 3: return RGB(0, falling, 255);
    case 4: return RGB(rising, 0, 255);
    default: return RGB(255, 0, falling);
    }
}

TEST(ColorChooser, TwelveHuesThirtyDegreesApartThenFourGreys)
{
    for (int slot = 0; slot < 12; slot++)
        EXPECT_EQ(chooserCustomColors[slot], HueColor(slot * 30)) << "slot " << slot + 1;
    const int greys[4] = {100, 150, 175, 200};
    for (int slot = 12; slot < 16; slot++)
        EXPECT_EQ(chooserCustomColors[slot], RGB(greys[slot - 12], greys[slot - 12], greys[slot - 12]))
            << "slot " << slot + 1;
    // Slot 8 is the default base colour, azure.
    EXPECT_EQ(chooserCustomColors[7], 0xFF8000u);
}

}  // namespace
