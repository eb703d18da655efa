// The wallpaper tiles from the buffer's top-left corner at the picture's own pixel size:
// outside the dial the face must be exactly what one texture fill of the whole buffer
// gives, for each of our wallpapers and at sizes that are no multiple of the tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render/gdiplus_flat.h"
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

}  // namespace
