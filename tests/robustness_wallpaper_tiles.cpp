// The wallpaper tiles from the buffer's top-left corner at the picture's own pixel size:
// outside the dial the face must be exactly what one texture fill of the whole buffer
// gives, for each of our wallpapers and at sizes that are no multiple of the tiles, and for
// pictures of every shape (a pixel, thin strips, larger than one copy covers, half
// transparent over what the buffer held) in a face with a margin, tiled from the clock's corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render/gdiplus_flat.h"
#include "render_support.h"
#include "support/surface.h"
#include "support/test_support.h"
#include "support/clock_drawing.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

class WallpaperTiles : public ::testing::Test {};

std::vector<DWORD> ReadPixels(HDC dc, HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info = TopDownBitmapInfo(width, height);
    std::vector<DWORD> pixels((size_t)width * height);
    GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    for (DWORD &p : pixels)
        p &= 0x00FFFFFF;
    return pixels;
}

std::vector<std::wstring> OurWallpapers()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW(BuildPath(L"pictures\\Wall paper\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

struct FaceSize {
    int width;
    int height;
};

TEST_F(WallpaperTiles, OutsideTheDialTheFaceIsOneTextureFillOfTheWholeBuffer)
{
    std::vector<std::wstring> wallpapers = OurWallpapers();
    ASSERT_GE(wallpapers.size(), 3u);
    const FaceSize sizes[] = {{1000, 700}, {333, 211}};
    HDC screen = GetDC(NULL);
    for (const FaceSize &size : sizes) {
        for (const std::wstring &name : wallpapers) {
            SCOPED_TRACE(std::string(name.begin(), name.end()) + " at " + std::to_string(size.width));
            Settings settings;
            ZeroMemory(&settings, sizeof(settings));
            SetDefaultSettings(&settings);
            lstrcpynW(settings.installFolder, BuildPath(L"pictures").c_str(), SettingsTextChars);
            lstrcpynW(settings.fileBack, name.c_str(), SettingsTextChars);
            settings.text[0] = L'\0';
            ClockBuffers buffers;
            ZeroMemory(&buffers, sizeof(buffers));
            CreateClockBuffers(screen, size.width, size.height, 0, &buffers);
            SYSTEMTIME time = ClockTime(10, 10, 0);
            DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, size.width, size.height, &settings, FALSE,
                                 &time);

            // The reference: the whole buffer filled with the texture at once.
            HDC referenceDC = CreateCompatibleDC(screen);
            HBITMAP referenceBitmap = CreateCompatibleBitmap(screen, size.width, size.height);
            HGDIOBJ previous = SelectObject(referenceDC, referenceBitmap);
            GpGraphics *graphics = NULL;
            GpImage *picture = NULL;
            std::wstring path = std::wstring(settings.installFolder) + L"\\Wall paper\\" + name;
            ASSERT_EQ(GdipLoadImageFromFile(path.c_str(), &picture), Ok);
            GdipCreateFromHDC(referenceDC, &graphics);
            GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
            GpTexture *texture = NULL;
            GdipCreateTexture(picture, WrapModeTile, &texture);
            GdipFillRectangleI(graphics, (GpBrush *)texture, 0, 0, size.width, size.height);
            GdipDeleteBrush((GpBrush *)texture);
            GdipDeleteGraphics(graphics);
            GdipDisposeImage(picture);

            std::vector<DWORD> face = ReadPixels(buffers.faceDC, buffers.faceBitmap, size.width, size.height);
            std::vector<DWORD> reference = ReadPixels(referenceDC, referenceBitmap, size.width, size.height);
            // Outside the dial's shadow: the rows above it and the columns left of it.
            ClockGeometry geometry = ComputeClockGeometry(size.width, size.height);
            FaceRadii radii = ComputeFaceRadii(geometry.dialRadius);
            int top = geometry.centerY - radii.r90 - 2;
            int left = geometry.centerX - radii.r90 - 2;
            int differing = 0;
            int compared = 0;
            for (int y = 0; y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    if (y >= top && x >= left)
                        continue;
                    ++compared;
                    if (face[(size_t)y * size.width + x] != reference[(size_t)y * size.width + x])
                        ++differing;
                }
            }
            EXPECT_GT(compared, size.width * 10);
            EXPECT_EQ(differing, 0);

            SelectObject(referenceDC, previous);
            DeleteObject(referenceBitmap);
            DeleteDC(referenceDC);
            ReleaseClockBuffers(&buffers);
        }
    }
    ReleaseDC(NULL, screen);
}

// Pictures made here, each tiled over a face with and without a margin; the buffer holds a
// colour first, which shows through the transparent ones as it does under a texture fill.
TEST_F(WallpaperTiles, PicturesOfEveryShapeTileFromTheClocksCornerAsOneTextureFillWithOrWithoutAMargin)
{
    const ARGB opaque[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    const ARGB seeThrough[4] = {0x80FF0000, 0x00000000, 0xC00000FF, 0x40FFFFFF};
    const struct {
        const wchar_t *name;
        int width, height;
        const ARGB *colours;
    } pictures[] = {
        {L"pixel.png", 1, 1, opaque},           // repeated into a pattern many times over
        {L"small.png", 3, 5, opaque},
        {L"strip.png", 255, 2, opaque},         // one copy across, many down
        {L"tall.png", 2, 300, opaque},          // many across, one copy down
        {L"large.png", 300, 260, opaque},       // copied as it is
        {L"glass.png", 10, 14, seeThrough},     // transparent quadrants over the buffer's colour
        {L"window.png", 300, 260, seeThrough},
    };
    const struct {
        int width, height, margin;
    } faces[] = {{333, 211, 0}, {333, 211, 13}, {640, 480, 300}};
    std::wstring folder = MakePictureFolder(L"tiles");
    HDC screen = GetDC(NULL);
    for (const auto &p : pictures) {
        std::wstring path = folder + L"\\Wall paper\\" + p.name;
        ASSERT_TRUE(SaveQuadrantPicture(path, p.width, p.height, p.colours, L"image/png"));
        for (const auto &f : faces) {
            SCOPED_TRACE(Narrow(p.name) + " in " + std::to_string(f.width) + "x" + std::to_string(f.height)
                         + " margin " + std::to_string(f.margin));
            int bufferWidth = f.width + 2 * f.margin, bufferHeight = f.height + 2 * f.margin;
            Settings settings;
            SetDrawingSettings(&settings, folder, L"", RGB(10, 20, 30));
            lstrcpynW(settings.fileBack, p.name, SettingsTextChars);
            ClockLook look;
            ClockLookFromSettings(&settings, NULL, &look);
            ClockPictures decoded;
            ZeroMemory(&decoded, sizeof(decoded));
            LoadClockPictures(&look, &decoded);
            ASSERT_NE(decoded.wallpaper, nullptr);
            ClockBuffers buffers;
            ZeroMemory(&buffers, sizeof(buffers));
            ASSERT_TRUE(CreateClockBuffers(screen, f.width, f.height, f.margin, &buffers));
            RECT all = {0, 0, bufferWidth, bufferHeight};
            HBRUSH under = CreateSolidBrush(RGB(90, 60, 200));
            FillRect(buffers.faceDC, &all, under);
            ClockInputs inputs = {&look, &decoded, FALSE, FALSE, NULL};
            DrawClockFaceAt(buffers.faceDC, f.width, f.height, f.margin, &inputs);

            // The reference: the same decoded picture as one texture fill of the whole buffer,
            // its tiles from the clock's corner.
            HDC referenceDC = CreateCompatibleDC(screen);
            HBITMAP referenceBitmap = CreateCompatibleBitmap(screen, bufferWidth, bufferHeight);
            HGDIOBJ previous = SelectObject(referenceDC, referenceBitmap);
            FillRect(referenceDC, &all, under);
            DeleteObject(under);
            GpGraphics *graphics = NULL;
            GdipCreateFromHDC(referenceDC, &graphics);
            GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
            GdipTranslateWorldTransform(graphics, (REAL)f.margin, (REAL)f.margin, MatrixOrderPrepend);
            GpTexture *texture = NULL;
            GdipCreateTexture(decoded.wallpaper, WrapModeTile, &texture);
            GdipFillRectangleI(graphics, (GpBrush *)texture, -f.margin, -f.margin, bufferWidth, bufferHeight);
            GdipDeleteBrush((GpBrush *)texture);
            GdipDeleteGraphics(graphics);
            ReleaseClockPictures(&decoded);

            std::vector<DWORD> face = ReadPixels(buffers.faceDC, buffers.faceBitmap, bufferWidth, bufferHeight);
            std::vector<DWORD> reference = ReadPixels(referenceDC, referenceBitmap, bufferWidth, bufferHeight);
            ClockGeometry geometry = ComputeClockGeometry(f.width, f.height);
            FaceRadii radii = ComputeFaceRadii(geometry.dialRadius);
            int top = f.margin + geometry.centerY - radii.r90 - 2;
            int left = f.margin + geometry.centerX - radii.r90 - 2;
            int differing = 0;
            int compared = 0;
            for (int y = 0; y < bufferHeight; ++y) {
                for (int x = 0; x < bufferWidth; ++x) {
                    if (y >= top && x >= left)
                        continue;
                    ++compared;
                    if (face[(size_t)y * bufferWidth + x] != reference[(size_t)y * bufferWidth + x])
                        ++differing;
                }
            }
            EXPECT_GT(compared, bufferWidth * 10);
            EXPECT_EQ(differing, 0) << "of " << compared;

            SelectObject(referenceDC, previous);
            DeleteObject(referenceBitmap);
            DeleteDC(referenceDC);
            ReleaseClockBuffers(&buffers);
        }
    }
    ReleaseDC(NULL, screen);
    RemovePictureFolder(folder);
}

}  // namespace
