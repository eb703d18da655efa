// Phone photos shown upright from the user's own folder, end to end: the clock drawn for a
// settings record whose middle picture or wallpaper is a photo with an EXIF orientation (1 to
// 8, a table) shows the upright picture, and so do the options dialog's thumbnails of it in
// both lists; a tag that does not count (9) shows the picture as stored. The photos are written
// by tests/make-orientation-pictures: the upright picture is 96 x 64 in four solid quadrants,
// red, green, blue and yellow (top left, top right, bottom left, bottom right).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/thumbnail.h"
#include "dialogs_fixture.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render_support.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "support/clock_drawing.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

const int uprightWidth = 96;
const int uprightHeight = 64;
const ARGB quadrants[4] = {0xFFC83232, 0xFF28A03C, 0xFF2846C8, 0xFFDCC828};   // TL, TR, BL, BR
// JPEG at quality 95, the quadrants' edges on its blocks: only a few levels off.
const int tolerance = 24;

struct OrientationPhoto {
    const wchar_t *name;
    bool upright;   // false: shown as stored, the upright picture lying on its left side (64 x 96)
};

const OrientationPhoto photos[] = {
    {L"orientation-1.jpg", true}, {L"orientation-2.jpg", true}, {L"orientation-3.jpg", true},
    {L"orientation-4.jpg", true}, {L"orientation-5.jpg", true}, {L"orientation-6.jpg", true},
    {L"orientation-7.jpg", true}, {L"orientation-8.jpg", true}, {L"orientation-9.jpg", false},
};

int ShownWidth(const OrientationPhoto &photo)
{
    return photo.upright ? uprightWidth : uprightHeight;
}

int ShownHeight(const OrientationPhoto &photo)
{
    return photo.upright ? uprightHeight : uprightWidth;
}

// The colour at (fx, fy), fractions of the shown picture's width and height.
ARGB ShownColour(const OrientationPhoto &photo, double fx, double fy)
{
    double x = fx * uprightWidth;
    double y = fy * uprightHeight;
    if (!photo.upright) {
        // Stored a quarter turned to the left: its (sx, sy) is the upright (96 - sy, sx).
        x = uprightWidth - fy * uprightWidth;
        y = fx * uprightHeight;
    }
    return quadrants[(x >= uprightWidth / 2 ? 1 : 0) + (y >= uprightHeight / 2 ? 2 : 0)];
}

// The middles of the four quadrants of the shown picture.
const double samples[][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};

std::wstring Photo(const wchar_t *name)
{
    return BuildPath(L"orientation-pictures\\") + name;
}

#define EXPECT_SHOWS(actual, expected)                                                                       \
    EXPECT_LE(ChannelDistance((actual), (expected)), tolerance) << std::hex << "0x" << (actual) << " where 0x" \
                                                               << (expected) << " belongs"

// The user's folder holds the photos in "Image" and orientation-6.jpg in "Wall paper", as
// they are after the user added them.
class UprightPhotosTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        userFolder = pictures.root + L"\\user";
        AddSubFolder(&pictures, L"user");
        AddSubFolder(&pictures, L"user\\Image");
        AddSubFolder(&pictures, L"user\\Wall paper");
        for (const OrientationPhoto &photo : photos)
            ASSERT_TRUE(CopyFileW(Photo(photo.name).c_str(), (userFolder + L"\\Image\\" + photo.name).c_str(), FALSE))
                << Narrow(photo.name) << ": run the build (orientation_pictures) first";
        ASSERT_TRUE(CopyFileW(Photo(L"orientation-6.jpg").c_str(),
                              (userFolder + L"\\Wall paper\\orientation-6.jpg").c_str(), FALSE));
        ZeroMemory(&settings, sizeof(settings));
        SetDefaultSettings(&settings);
        StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), installFolder.c_str());
        StringCchCopyW(settings.userFolder, ARRAYSIZE(settings.userFolder), userFolder.c_str());
        settings.text[0] = L'\0';   // no caption over the picture
        StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"missing.bmp");
        HDC screen = GetDC(NULL);
        CreateClockBuffers(screen, 640, 480, 0, &buffers);
        ReleaseDC(NULL, screen);
    }

    void TearDown() override
    {
        ReleaseClockBuffers(&buffers);
        DialogsTest::TearDown();
    }

    // The face as the saver draws it for `settings`, without the hands.
    void DrawFace()
    {
        SYSTEMTIME time;
        ZeroMemory(&time, sizeof(time));
        DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, 640, 480, &settings, FALSE, &time);
    }

    ARGB Face(int x, int y) { return ArgbFromColorref(GetPixel(buffers.faceDC, x, y)); }

    Settings settings;
    ClockBuffers buffers = {};
};

TEST_F(UprightPhotosTest, ClocksMiddlePictureIsUpright)
{
    ASSERT_NE(buffers.faceDC, nullptr);
    ClockGeometry geometry = ComputeClockGeometry(640, 480);
    FaceRadii radii = ComputeFaceRadii(geometry.dialRadius);
    for (const OrientationPhoto &photo : photos) {
        SCOPED_TRACE(Narrow(photo.name));
        StringCchCopyW(settings.fileDial, ARRAYSIZE(settings.fileDial), photo.name);
        DrawFace();
        PictureRect fitted;
        ASSERT_TRUE(FitPicture(geometry.centerX, geometry.centerY, radii.pictureBox, ShownWidth(photo),
                               ShownHeight(photo), &fitted));
        EXPECT_EQ(fitted.width, ShownWidth(photo)) << "the box takes the photo at its own size";
        for (const auto &s : samples) {
            SCOPED_TRACE(testing::Message() << "at " << s[0] << "," << s[1]);
            EXPECT_SHOWS(Face(fitted.x + (int)(fitted.width * s[0]), fitted.y + (int)(fitted.height * s[1])),
                         ShownColour(photo, s[0], s[1]));
        }
        // Just outside the fitted box the dial is white: the photo is its own upright size.
        EXPECT_EQ(Face(fitted.x - 3, fitted.y + fitted.height / 2), 0xFFFFFFFFu);
        EXPECT_EQ(Face(fitted.x + fitted.width / 2, fitted.y + fitted.height + 2), 0xFFFFFFFFu);
    }
}

TEST_F(UprightPhotosTest, WallpaperTilesTheUprightPicture)
{
    ASSERT_NE(buffers.faceDC, nullptr);
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"orientation-6.jpg");
    DrawFace();
    // Outside the dial, away from the quadrants' edges, in the first tile and in far ones.
    const POINT points[] = {{10, 10}, {70, 10}, {10, 45}, {70, 45}, {106, 74}, {166, 20}, {10, 400}, {600, 460},
                            {560, 20}, {630, 470}};
    for (const POINT &p : points) {
        int x = p.x % uprightWidth;
        int y = p.y % uprightHeight;
        ARGB expected = quadrants[(x >= uprightWidth / 2 ? 1 : 0) + (y >= uprightHeight / 2 ? 2 : 0)];
        EXPECT_SHOWS(Face(p.x, p.y), expected) << " at " << p.x << "," << p.y;
    }
}

TEST_F(UprightPhotosTest, DialogsThumbnailsAreUpright)
{
    ASSERT_NE(Open(), nullptr);
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    for (const OrientationPhoto &photo : photos) {
        SCOPED_TRACE(Narrow(photo.name));
        DrawDecodedItem(&surface, IDC_IMAGE_LIST, photo.name, ODA_DRAWENTIRE, 0);
        ThumbnailRect fitted = FitThumbnail(100, 100, ShownWidth(photo), ShownHeight(photo));
        for (const auto &s : samples) {
            SCOPED_TRACE(testing::Message() << "at " << s[0] << "," << s[1]);
            EXPECT_SHOWS(ArgbFromColorref(SurfacePixel(surface, fitted.x + (int)(fitted.width * s[0]),
                                                       fitted.y + (int)(fitted.height * s[1]))),
                         ShownColour(photo, s[0], s[1]));
        }
        EXPECT_TRUE(IsWhite(SurfacePixel(surface, fitted.x + fitted.width / 2, fitted.y - 3)));
    }

    // The wallpaper's tiles start at the item's corner: item pixel (x, y) shows the upright
    // picture's (x, y), seen inside the margin.
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"orientation-6.jpg", ODA_DRAWENTIRE, 0);
    const OrientationPhoto upright = {L"orientation-6.jpg", true};
    for (const auto &s : samples) {
        int x = (int)(uprightWidth * s[0]);
        int y = (int)(uprightHeight * s[1]);
        EXPECT_SHOWS(ArgbFromColorref(SurfacePixel(surface, x, y)), ShownColour(upright, s[0], s[1]))
            << " at " << x << "," << y;
    }
    // The next tile down starts over with the top of the picture.
    EXPECT_SHOWS(ArgbFromColorref(SurfacePixel(surface, 20, uprightHeight + 10)), quadrants[0]);
    FreeSurface(&surface);
}

}  // namespace
