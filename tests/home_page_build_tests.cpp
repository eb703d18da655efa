// A build with another home page (TICKABEE_HOME_PAGE): this program compiles the
// address itself with the value its CMake target gives, so the library's address is
// never linked. The overlay of minute 7 then draws that address, unlike the default
// build's tickabee-render.exe, and the options dialog's Home page button opens it.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"
#include "dialogs_support.h"
#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render_support.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "support/test_support.h"
#include "support/clock_drawing.h"

namespace {

const char thisBuildsAddress[] = "https://honey.example/b";
const DWORD timeLimitMs = 60000;
const int frameWidth = 1024;
const int frameHeight = 768;
const int bandHeight = 40;   // the overlay's band at the top of the frame

::testing::Environment *const gdiplus = UseGdiplusInTests();

class HomePageBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteUserSettings();
        SetInstallPath(BuildPath(L"pictures").c_str());
    }
    void TearDown() override
    {
        DeleteUserSettings();
        DeleteInstallPath();
    }
};

// The frame at 10:07:00 in Saver mode with the default settings, drawn in this process.
bool DrawThisBuildsFrame(PicturePixels *frame)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    lstrcpynW(settings.installFolder, BuildPath(L"pictures").c_str(), SettingsTextChars);
    HDC screen = GetDC(NULL);
    ClockBuffers buffers;
    ZeroMemory(&buffers, sizeof(buffers));
    CreateClockBuffers(screen, frameWidth, frameHeight, 0, &buffers);
    ReleaseDC(NULL, screen);
    if (buffers.frameDC == NULL)
        return false;
    SYSTEMTIME time = ClockTime(10, 7, 0);
    DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, frameWidth, frameHeight, &settings, TRUE, &time);
    frame->width = frameWidth;
    frame->height = frameHeight;
    frame->pixels.assign((size_t)frameWidth * frameHeight, 0);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            frame->pixels[(size_t)y * frameWidth + x] = ArgbFromColorref(GetPixel(buffers.frameDC, x, y));
    ReleaseClockBuffers(&buffers);
    return true;
}

// The same frame from the default build's render tool, read back from its PNG.
bool RenderDefaultBuildsFrame(PicturePixels *frame)
{
    std::wstring out = BuildPath(L"tests\\home-page-build-default.png");
    DeleteFileW(out.c_str());
    ChildProcess child = {};
    std::wstring arguments = std::to_wstring(frameWidth) + L"x" + std::to_wstring(frameHeight) + L" 10:07:00 \""
                             + out + L"\"";
    if (!StartChild(CommandLineOf(BuildPath(L"tickabee-render.exe"), arguments), &child))
        return false;
    DWORD code = WaitChild(&child, timeLimitMs);
    bool read = code == 0 && ReadPicture(out, frame);
    DeleteFileW(out.c_str());
    return read;
}

bool IsText(ARGB pixel)
{
    return RedOf(pixel) < 60 && GreenOf(pixel) < 60 && BlueOf(pixel) < 60;
}

// The leftmost column of the band that holds a pixel of the overlay's black text.
int LeftmostTextColumn(const PicturePixels &frame)
{
    for (int x = 0; x < frame.width; ++x)
        for (int y = 0; y < bandHeight; ++y)
            if (IsText(frame.At(x, y)))
                return x;
    return frame.width;
}

TEST(HomePageAddress, IsTheOneThisBuildDefines)
{
    EXPECT_STREQ(homePageAddress, thisBuildsAddress);
}

TEST_F(HomePageBuild, OverlayDrawsThisBuildsAddressNotTheDefaultOne)
{
    // This build's frame is drawn still: so is the default build's.
    DWORD still = ShiftStill;
    SetUserValueRaw(L"shift", REG_DWORD, &still, sizeof(still));
    PicturePixels mine, defaults;
    ASSERT_TRUE(DrawThisBuildsFrame(&mine));
    ASSERT_TRUE(RenderDefaultBuildsFrame(&defaults));
    ASSERT_EQ(defaults.width, frameWidth);
    ASSERT_EQ(defaults.height, frameHeight);

    int bandDifferences = 0;
    int otherDifferences = 0;
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
            if (ChannelDistance(mine.At(x, y), defaults.At(x, y)) > 8)
                ++(y < bandHeight ? bandDifferences : otherDifferences);
    EXPECT_GT(bandDifferences, 100) << "the band shows the same text as the default build's";
    EXPECT_EQ(otherDifferences, 0) << "the frames differ outside the overlay's band";

    // Both texts end at the right edge; this build's shorter address starts further right.
    int mineLeft = LeftmostTextColumn(mine);
    int defaultLeft = LeftmostTextColumn(defaults);
    EXPECT_LT(defaultLeft, frameWidth - 200);
    EXPECT_GT(mineLeft, defaultLeft + 100) << mineLeft << " against " << defaultLeft;
    EXPECT_LT(mineLeft, frameWidth - 100);
}

TEST_F(HomePageBuild, HomePageButtonOpensThisBuildsAddress)
{
    std::wstring opened = BuildPath(L"tests\\home-page-build-opened.txt");
    DeleteFileW(opened.c_str());
    UrlProbe probe = {};
    InstallUrlProbe(&probe, homePageAddress, opened);

    HWND dialog = CreateOptionsDialog(BuildPath(L"pictures").c_str());
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    PumpDialogMessages(dialog, 150);
    SendMessageW(GetDlgItem(dialog, IDC_HOME_PAGE), BM_CLICK, 0, 0);
    std::wstring written = WaitForUrlProbe(&probe, dialog, 10000);
    DestroyWindow(dialog);
    PumpDialogMessages(NULL, 50);
    RemoveUrlProbe(&probe);
    DeleteFileW(opened.c_str());

    EXPECT_NE(written.find(L"\"https://honey.example/b\""), std::wstring::npos) << Narrow(written);
    EXPECT_EQ(written.find(L"morvell"), std::wstring::npos) << Narrow(written);
    EXPECT_FALSE(UserSettingsKeyExists());
}

}  // namespace
