// Every file of the bad-picture corpus as wallpaper and as middle picture: the clock
// is drawn without a crash or a hang, white shows wherever a picture did not load,
// and a well-formed picture really shows; the pixel size read from the files' headers.
#include <gtest/gtest.h>

#include <string>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"
#include "robustness_picture_corpus.h"
#include "support/surface.h"
#include "support/test_support.h"
#include "support/clock_drawing.h"

namespace {

const int bufferWidth = 400;
const int bufferHeight = 300;
// Probes: a corner of the wallpaper, and a point of the middle picture's upper half
// (64 x 48 pictures are drawn unscaled round the centre; no numeral or hand there on the face).
const POINT wallpaperProbe = {5, 5};
const POINT middleProbe = {bufferWidth / 2, bufferHeight / 2 - 10};

::testing::Environment *const gdiplus = UseGdiplusInTests();

class PictureCorpus : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartHangWatchdog(60);
    }
    void SetUp() override
    {
        HDC screen = GetDC(NULL);
        ZeroMemory(&buffers, sizeof(buffers));
        CreateClockBuffers(screen, bufferWidth, bufferHeight, 0, &buffers);
        ReleaseDC(NULL, screen);
        ASSERT_NE(buffers.faceDC, (HDC)NULL);
        ZeroMemory(&settings, sizeof(settings));
        SetDefaultSettings(&settings);
        lstrcpynW(settings.installFolder, CorpusFolder().c_str(), SettingsTextChars);
        settings.text[0] = L'\0';   // no caption over the probes
    }
    void TearDown() override
    {
        ReleaseClockBuffers(&buffers);
    }

    // The face and one frame, over a face buffer filled black beforehand.
    void Draw(const wchar_t *wallpaper, const wchar_t *middle)
    {
        lstrcpynW(settings.fileBack, wallpaper, SettingsTextChars);
        lstrcpynW(settings.fileDial, middle, SettingsTextChars);
        PatBlt(buffers.faceDC, 0, 0, bufferWidth, bufferHeight, BLACKNESS);
        SYSTEMTIME time = ClockTime(4, 7, 45);
        DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, bufferWidth, bufferHeight, &settings, TRUE,
                             &time);
    }

    COLORREF FacePixel(POINT at)
    {
        return GetPixel(buffers.faceDC, at.x, at.y);
    }

    ClockBuffers buffers;
    Settings settings;
};

std::string Name(const wchar_t *name)
{
    return std::string(name, name + wcslen(name));
}

TEST_F(PictureCorpus, EveryFileAsWallpaperDrawsTheClockAndWhiteWhereItDoesNotLoad)
{
    for (const CorpusFile &file : pictureCorpus) {
        SCOPED_TRACE(Name(file.name));
        ReportProgress(file.name);
        bool loads = CorpusFileLoads(CorpusFolder() + L"\\Wall paper\\" + file.name);
        printf("%ls: %s\n", file.name, loads ? "loads" : "does not load");
        if (file.load == CorpusMustLoad) {
            EXPECT_TRUE(loads);
        }
        if (file.load == CorpusMustNotLoad) {
            EXPECT_FALSE(loads);
        }
        Draw(file.name, L"no such picture.bmp");
        COLORREF corner = FacePixel(wallpaperProbe);
        if (!loads) {
            EXPECT_TRUE(IsWhite(corner)) << std::hex << corner;
        }
        if (loads && file.solid) {
            EXPECT_FALSE(IsWhite(corner)) << std::hex << corner;
        }
        // The dial is drawn whatever the wallpaper did: white disc at the middle.
        EXPECT_TRUE(IsWhite(FacePixel(middleProbe))) << std::hex << FacePixel(middleProbe);
        // And the frame holds the face plus the hands.
        EXPECT_EQ(GetPixel(buffers.frameDC, 5, 50), FacePixel({5, 50}));
    }
}

TEST_F(PictureCorpus, EveryFileAsMiddlePictureDrawsTheClockAndWhiteWhereItDoesNotLoad)
{
    for (const CorpusFile &file : pictureCorpus) {
        SCOPED_TRACE(Name(file.name));
        ReportProgress(file.name);
        bool loads = CorpusFileLoads(CorpusFolder() + L"\\Image\\" + file.name);
        Draw(L"no such wallpaper.bmp", file.name);
        EXPECT_TRUE(IsWhite(FacePixel(wallpaperProbe))) << std::hex << FacePixel(wallpaperProbe);
        COLORREF middle = FacePixel(middleProbe);
        if (!loads) {
            EXPECT_TRUE(IsWhite(middle)) << std::hex << middle;
        }
        if (loads && file.solid) {
            EXPECT_FALSE(IsWhite(middle)) << std::hex << middle;
        }
    }
}

TEST_F(PictureCorpus, TheSameFileInBothPlacesAtOnce)
{
    for (const CorpusFile &file : pictureCorpus) {
        SCOPED_TRACE(Name(file.name));
        ReportProgress(file.name);
        Draw(file.name, file.name);
        bool loads = CorpusFileLoads(CorpusFolder() + L"\\Image\\" + file.name);
        if (!loads) {
            EXPECT_TRUE(IsWhite(FacePixel(wallpaperProbe)));
            EXPECT_TRUE(IsWhite(FacePixel(middleProbe)));
        }
        if (loads && file.solid) {
            EXPECT_FALSE(IsWhite(FacePixel(wallpaperProbe)));
            EXPECT_FALSE(IsWhite(FacePixel(middleProbe)));
        }
    }
}

// The header read knows the formats the platform's imaging component decodes, and
// nothing that is no picture.
TEST_F(PictureCorpus, HeaderSizeOfEveryWellFormedFileAndNoneOfTheRest)
{
    struct SizeCase {
        const wchar_t *name;
        bool read;
        UINT width, height;
    };
    const SizeCase cases[] = {
        {L"palette-8bit.bmp", true, 64, 48}, {L"alpha-32bit.png", true, 64, 48}, {L"animated.gif", true, 64, 48},
        {L"picture.tif", true, 64, 48},      {L"picture.ico", true, 48, 48},     {L"one-pixel.png", true, 1, 1},
        {L"zero-bytes.bmp", false, 0, 0},    {L"text-file.bmp", false, 0, 0},
    };
    for (const SizeCase &c : cases) {
        SCOPED_TRACE(Name(c.name));
        UINT width = 7;
        UINT height = 7;
        std::wstring path = CorpusFolder() + L"\\Image\\" + c.name;
        EXPECT_EQ(ReadPictureSize(path.c_str(), &width, &height) != FALSE, c.read);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

}  // namespace
