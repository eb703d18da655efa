// tickabee-render.exe started as a user would: exit codes, the PNGs it writes for the
// saver and the preview, the overlay minute, and the typeface: Tickabee's own in a prefix
// that maps no font, "BD Cartoon Shout" where a stand-in is installed under its name.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "render/clock_math.h"
#include "render/picture_shift.h"
#include "render_support.h"
#include "settings/picture_cycle.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace {

const DWORD timeLimitMs = 60000;
const wchar_t replacementsKey[] = L"Software\\Wine\\Fonts\\Replacements";
const wchar_t typefaceName[] = L"BD Cartoon Shout";

::testing::Environment *const gdiplus = UseGdiplusInTests();

class RenderTool : public CleanRegistryTest {
protected:
    void SetUp() override
    {
        CleanRegistryTest::SetUp();
        folder = MakePictureFolder(L"tickabee-render-tool");
        SetInstallPath(BuildPath(L"pictures").c_str());
        // The tests read pixels at fixed places: the picture keeps still unless a test moves it.
        SetShift(ShiftStill);
    }

    void SetShift(DWORD shift) { SetUserValueRaw(L"shift", REG_DWORD, &shift, sizeof(shift)); }
    void TearDown() override
    {
        KillChild(&child);
        CleanRegistryTest::TearDown();
        RemovePictureFolder(folder);
    }

    DWORD Run(const std::wstring &arguments)
    {
        EXPECT_TRUE(StartChild(CommandLineOf(BuildPath(L"tickabee-render.exe"), arguments), &child));
        return WaitChild(&child, timeLimitMs);
    }

    // Renders and reads the PNG back; false when either fails.
    bool Render(const std::wstring &size, const std::wstring &time, const wchar_t *extra, PicturePixels *picture)
    {
        std::wstring out = folder + L"\\frame.png";
        DeleteFileW(out.c_str());
        DWORD code = Run(size + L" " + time + L" \"" + out + L"\"" + extra);
        EXPECT_EQ(code, 0u);
        return code == 0 && ReadPicture(out, picture);
    }

    std::wstring folder;
    ChildProcess child = {};
};

// A point of the hour hand at hour:minute in a frame: 100 pixels from the hands' pivot.
POINT HourHandPoint(const PicturePixels &frame, int hour, int minute)
{
    ClockGeometry g = ComputeClockGeometry(frame.width, frame.height);
    double a = HourAngle(hour, minute);
    POINT point = {g.centerX - handsOffset + (int)(100 * sin(a)), g.centerY - handsOffset - (int)(100 * cos(a))};
    return point;
}

TEST_F(RenderTool, BadArgumentsGiveExitCodeTwo)
{
    const wchar_t *argumentSets[] = {
        L"", L"640x480", L"640x480 10:08:30", L"640x480 10:08:30 a.png --big", L"0x480 10:08:30 a.png",
        L"640x480 24:00:00 a.png", L"640x480 10:08 a.png", L"big 10:08:30 a.png",
    };
    for (const wchar_t *arguments : argumentSets) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        EXPECT_EQ(Run(arguments), 2u);
    }
}

TEST_F(RenderTool, AFrameTooLargeForMemorySaysSoAndGivesExitCodeOne)
{
#ifdef _WIN64
    GTEST_SKIP() << "a 64-bit process has room for two 1 GiB buffers: nothing to provoke the failure with";
#endif
    // Two 16384 x 16384 buffers want 2 GiB: more than a 32-bit process can have.
    std::wstring out = folder + L"\\never.png";
    std::wstring errors = folder + L"\\errors.txt";
    std::wstring line = CommandLineOf(BuildPath(L"tickabee-render.exe"), L"16384x16384 10:08:30 \"" + out + L"\"");
    ASSERT_TRUE(StartChildWithErrors(line, errors, &child));
    EXPECT_EQ(WaitChild(&child, timeLimitMs), 1u);
    std::string said = ReadTextFile(errors);
    EXPECT_NE(said.find("could not create a 16384x16384 frame"), std::string::npos) << said;
    EXPECT_EQ(said.find("could not write"), std::string::npos) << said;
    EXPECT_EQ(GetFileAttributesW(out.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RenderTool, MissingInstallFolderGivesExitCodeOneAndNoFile)
{
    DeleteInstallPath();
    std::wstring out = folder + L"\\never.png";
    EXPECT_EQ(Run(L"640x480 10:08:30 \"" + out + L"\""), 1u);
    EXPECT_EQ(GetFileAttributesW(out.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RenderTool, UnwritableOutputGivesExitCodeOne)
{
    EXPECT_EQ(Run(L"64x48 10:08:30 \"" + folder + L"\\no such folder\\x.png\""), 1u);
}

TEST_F(RenderTool, SaverFrameAtTheGivenSizeWithTheDefaultSettings)
{
    PicturePixels wallpaper;
    ASSERT_TRUE(ReadPicture(BuildPath(L"pictures\\Wall paper\\31.bmp"), &wallpaper));
    PicturePixels frame;
    ASSERT_TRUE(Render(L"1024x768", L"10:08:30", L"", &frame));
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
    const POINT points[] = {{0, 0}, {7, 50}, {1000, 700}, {130, 300}};
    for (const POINT &p : points)
        EXPECT_LE(ChannelDistance(frame.At(p.x, p.y), wallpaper.At(p.x % wallpaper.width, p.y % wallpaper.height)), 8)
            << p.x << "," << p.y;
    // The hour hand at 10:08 in the default dark azure.
    POINT hour = HourHandPoint(frame, 10, 8);
    EXPECT_LE(ChannelDistance(frame.At(hour.x, hour.y), DarkColorFrom(0xFF8000)), 12);
}

// With the picture moving, the frame at a time is the still frame moved by that minute's
// offset (on each monitor its own), the uncovered strips wallpaper; the preview keeps still.
TEST_F(RenderTool, TheFrameAtAGivenTimeIsMovedByThatMinutesOffset)
{
    PicturePixels wallpaper;
    ASSERT_TRUE(ReadPicture(BuildPath(L"pictures\\Wall paper\\31.bmp"), &wallpaper));
    const wchar_t *layouts[] = {L"1024x768", L"800x600+0+0,1024x768+800+0"};
    for (const wchar_t *layout : layouts) {
        SCOPED_TRACE(Narrow(layout));
        PicturePixels still, moved;
        SetShift(ShiftStill);
        ASSERT_TRUE(Render(layout, L"10:08:30", L"", &still));
        SetShift(ShiftMove);
        ASSERT_TRUE(Render(layout, L"10:08:30", L"", &moved));
        ASSERT_EQ(moved.width, still.width);
        RECT monitors[2] = {{0, 0, 1024, 768}, {0, 0, 0, 0}};
        int count = 1;
        if (wcschr(layout, L',') != NULL) {
            SetRect(&monitors[0], 0, 0, 800, 600);
            SetRect(&monitors[1], 800, 0, 1824, 768);
            count = 2;
        }
        for (int i = 0; i < count; ++i) {
            int w = monitors[i].right - monitors[i].left;
            int h = monitors[i].bottom - monitors[i].top;
            POINT offset = ShiftOffset(10 * 60 + 8, w, h);
            ASSERT_NE(offset.x, 0);
            // Wallpaper corners of the monitor, away from the dial and the hands.
            for (POINT p : {POINT{40, 40}, POINT{w - 40, h - 40}, POINT{40, h - 40}}) {
                int x = monitors[i].left + p.x;
                int y = monitors[i].top + p.y;
                EXPECT_EQ(moved.At(x + offset.x, y + offset.y), still.At(x, y)) << x << "," << y;
            }
            // A strip the move uncovered: the wallpaper's tiles go on, anchored where the picture now is.
            int x = offset.x > 0 ? 0 : w - 1;
            int y = h / 3;
            int tx = (((x - offset.x) % wallpaper.width) + wallpaper.width) % wallpaper.width;
            int ty = (((y - offset.y) % wallpaper.height) + wallpaper.height) % wallpaper.height;
            EXPECT_LE(ChannelDistance(moved.At(monitors[i].left + x, monitors[i].top + y), wallpaper.At(tx, ty)), 8);
        }
    }
    PicturePixels preview, previewStill;
    ASSERT_TRUE(Render(L"152x112", L"10:08:30", L" --preview", &preview));
    SetShift(ShiftStill);
    ASSERT_TRUE(Render(L"152x112", L"10:08:30", L" --preview", &previewStill));
    EXPECT_TRUE(preview.pixels == previewStill.pixels) << "the preview never moves";
}

// The organization's policies shape the frame as they shape the saver's: a picture given by
// its full path (which a user's value cannot give), a colour and a caption; a picture whose
// path names no file leaves the middle white. The user's own values under the policies stay.
TEST_F(RenderTool, APolicyManagedLookIsWhatTheToolDraws)
{
    ASSERT_TRUE(SaveSolidPicture(folder + L"\\school.png", 300, 200, 0xFF00C000, L"image/png"));
    SetUserString(L"fileDial", L"01.bmp");
    DWORD red = 0x0000FF;
    SetUserValueRaw(L"baseColor", REG_DWORD, &red, sizeof(red));
    // A user's full path is no picture of the folders: the middle stays white.
    SetUserString(L"fileBack", (folder + L"\\school.png").c_str());
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"fileDial", (folder + L"\\school.png").c_str()));
    ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"baseColor", 0xFF0000));   // blue, from the user's policy
    PicturePixels frame;
    ASSERT_TRUE(Render(L"1024x768", L"03:00:00", L"", &frame));
    // 300 x 200 unscaled about the centre, away from the hands (3 o'clock: right and up).
    EXPECT_LE(ChannelDistance(frame.At(512 - 120, 384 + 80), 0xFF00C000), 8) << "the policy's picture";
    EXPECT_LE(ChannelDistance(frame.At(3, 3), 0xFFFFFFFF), 0) << "no wallpaper from a user's full path";
    ClockGeometry g = ComputeClockGeometry(1024, 768);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    ARGB ring = frame.At(g.centerX, g.centerY + (r.r80 + r.r90) / 2);   // the ring at 6 o'clock, bluish
    EXPECT_GT(BlueOf(ring), RedOf(ring) + 40) << std::hex << ring;

    // The policy's picture missing: white where it would be, the user's 01.bmp not drawn instead.
    ASSERT_TRUE(SetPolicyString(HKEY_LOCAL_MACHINE, L"fileDial", (folder + L"\\gone.png").c_str()));
    ASSERT_TRUE(Render(L"1024x768", L"03:00:00", L"", &frame));
    EXPECT_EQ(frame.At(512 - 120, 384 + 80) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frame.At(512 - 120, 384 - 60) & 0xFFFFFF, 0xFFFFFFu);
    DeletePolicies();
}

TEST_F(RenderTool, PreviewIsShrunkToTheWindowSizeWithoutTheOverlay)
{
    PicturePixels preview;
    ASSERT_TRUE(Render(L"152x112", L"10:07:30", L" --preview", &preview));
    EXPECT_EQ(preview.width, 152);
    EXPECT_EQ(preview.height, 112);
    // The dial's white disc is at the centre region, the rings around it.
    ARGB ring = preview.At(76 - 45, 56);   // R 319 in the 912 x 672 buffer, ring mid-band 271 / 6
    EXPECT_GT(BlueOf(ring), 150);
    EXPECT_LT(RedOf(ring), 60);
    int dark = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 60; x < 152; ++x)
            if (GreenOf(preview.At(x, y)) < 60 && RedOf(preview.At(x, y)) < 60)
                ++dark;
    EXPECT_EQ(dark, 0) << "no home-page text in the preview";
}

// During minute 7 only, unless the user's showHomePage or a policy turns the address off (0);
// a policy that turns it on wins over the user's 0.
TEST_F(RenderTool, SaverShowsTheHomePageDuringMinuteSeven)
{
    enum Off { Shown, UserOff, PolicyOff, PolicyOnOverUserOff };
    struct { const wchar_t *time; Off off; bool shown; } cases[] = {
        {L"10:07:00", Shown, true}, {L"10:08:00", Shown, false}, {L"10:07:00", UserOff, false},
        {L"10:07:00", PolicyOff, false}, {L"10:07:00", PolicyOnOverUserOff, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.off) + (c.shown ? " shown" : " not shown"));
        DWORD zero = 0;
        if (c.off == UserOff || c.off == PolicyOnOverUserOff)
            SetUserValueRaw(L"showHomePage", REG_DWORD, &zero, sizeof(zero));
        if (c.off == PolicyOff)
            ASSERT_TRUE(SetPolicyDword(HKEY_LOCAL_MACHINE, L"showHomePage", 0));
        if (c.off == PolicyOnOverUserOff)
            ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"showHomePage", 1));
        PicturePixels frame;
        bool rendered = Render(L"1024x768", c.time, L"", &frame);
        DeletePolicies();
        DeleteUserSettings();
        ASSERT_TRUE(rendered);
        int black = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 524; x < 1024; ++x) {
                ARGB p = frame.At(x, y);
                if (RedOf(p) < 40 && GreenOf(p) < 40 && BlueOf(p) < 40)
                    ++black;
            }
        EXPECT_EQ(black > 30, c.shown) << black;
    }
}

// Counts pixels close to each numeral's colour inside the dial (within R90), in its
// layout box: wide enough for centred text and for text placed at the box's top.
int NumeralsShown(const PicturePixels &frame, int *totalPixels)
{
    ClockGeometry g = ComputeClockGeometry(frame.width, frame.height);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    int shown = 0;
    *totalPixels = 0;
    for (int k = 0; k < 12; ++k) {
        NumeralBox box = ComputeNumeralBox(&g, r.numeralRadius, k);
        ARGB colour = NumeralColor(box.numeral);
        int count = 0;
        for (int y = (int)box.top; y < (int)(box.top + box.height); ++y) {
            for (int x = (int)box.left; x < (int)(box.left + box.width); ++x) {
                if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
                    continue;
                double dx = x - g.centerX, dy = y - g.centerY;
                // Inside the outer ring, whose grey is far from every numeral colour.
                if (dx * dx + dy * dy >= (r.r90 - 2) * (r.r90 - 2))
                    continue;
                if (ChannelDistance(frame.At(x, y), colour) <= 50)
                    ++count;
            }
        }
        if (count >= 10)
            ++shown;
        *totalPixels += count;
    }
    return shown;
}

// Dark outline pixels of the caption, in the band below the centre.
int CaptionPixels(const PicturePixels &frame)
{
    ClockGeometry g = ComputeClockGeometry(frame.width, frame.height);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    int count = 0;
    for (int y = g.centerY + 14; y < g.centerY + r.r80 / 2 + 30; ++y)
        for (int x = g.centerX - 150; x < g.centerX + 150; ++x) {
            ARGB p = frame.At(x, y);
            if (RedOf(p) < 0x70 && GreenOf(p) < 0x70 && BlueOf(p) < 0x70)
                ++count;
        }
    return count;
}

class Typeface : public RenderTool {
protected:
    void SetUp() override
    {
        RenderTool::SetUp();
        // Grey rings and hands and a plain white disc: nothing but the numerals has their colours.
        DWORD grey = 0x808080;
        SetUserValueRaw(L"baseColor", REG_DWORD, &grey, sizeof(grey));
        const wchar_t missing[] = L"missing.bmp";
        SetUserValueRaw(L"fileDial", REG_SZ, missing, sizeof(missing));
        const wchar_t text[] = L"Hello Baby!";
        SetUserValueRaw(L"text", REG_SZ, text, sizeof(text));
    }
    void TearDown() override
    {
        if (standIn)
            DeleteRegistryValue(HKEY_CURRENT_USER, replacementsKey, typefaceName);
        RenderTool::TearDown();
    }

    // "BD Cartoon Shout" installed, as far as the tool can tell: Wine draws another font under
    // its name. Wine reads the mapping when a program starts, so the tool started after it sees it.
    void InstallStandIn(const wchar_t *family)
    {
        standIn = SetRegistryString(HKEY_CURRENT_USER, replacementsKey, typefaceName, family);
        ASSERT_TRUE(standIn);
    }

    bool standIn = false;
};

// How many fonts the prefix maps to others: none in the prefix users' machines are like.
DWORD MappedFonts()
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, replacementsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD values = 0;
    RegQueryInfoKeyW(key, NULL, NULL, NULL, NULL, NULL, NULL, &values, NULL, NULL, NULL, NULL);
    RegCloseKey(key);
    return values;
}

TEST_F(Typeface, WithoutAnyMappedFontNumeralsAndCaptionShow)
{
    ASSERT_EQ(MappedFonts(), 0u) << "the test prefix maps no font: the clock's typeface is its own";
    PicturePixels frame;
    ASSERT_TRUE(Render(L"1024x768", L"10:08:50", L"", &frame));
    int total = 0;
    EXPECT_EQ(NumeralsShown(frame, &total), 12) << total;
    EXPECT_GT(CaptionPixels(frame), 20);
}

TEST_F(Typeface, BdCartoonShoutWinsWhereItIsInstalled)
{
    ASSERT_EQ(MappedFonts(), 0u);
    PicturePixels own;
    ASSERT_TRUE(Render(L"1024x768", L"10:08:50", L"", &own));
    InstallStandIn(L"DejaVu Serif");
    PicturePixels installed;
    ASSERT_TRUE(Render(L"1024x768", L"10:08:50", L"", &installed));

    int total = 0;
    EXPECT_EQ(NumeralsShown(installed, &total), 12) << total;
    EXPECT_GT(CaptionPixels(installed), 20);
    // Another typeface: the caption's and the numerals' pixels are not the own typeface's.
    ClockGeometry g = ComputeClockGeometry(1024, 768);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    int differing = 0;
    for (int y = g.centerY - r.r80; y < g.centerY + r.r80; ++y)
        for (int x = g.centerX - r.r80; x < g.centerX + r.r80; ++x)
            if (ChannelDistance(own.At(x, y), installed.At(x, y)) > 60)
                ++differing;
    EXPECT_GT(differing, 500);
}

TEST_F(RenderTool, BadLayoutsGiveExitCodeTwo)
{
    const wchar_t *layouts[] = {
        L"1024x768+0+0,800x600+1000+0",     // overlapping, not the same
        L"1024x768+0+0,0x600+1024+0",       // an empty monitor
        L"16000x768+0+0,800x768+16000+0",   // past 16384 across
        L"16385x600+0+0",
        L"1x1+0+0,1x1+1+0,1x1+2+0,1x1+3+0,1x1+4+0,1x1+5+0,1x1+6+0,1x1+7+0,1x1+8+0,1x1+9+0,1x1+10+0,"
        L"1x1+11+0,1x1+12+0,1x1+13+0,1x1+14+0,1x1+15+0,1x1+16+0",   // seventeen
        L"1024x768,800x600+1024+0",
    };
    for (const wchar_t *layout : layouts) {
        SCOPED_TRACE(std::string(layout, layout + wcslen(layout)));
        EXPECT_EQ(Run(std::wstring(layout) + L" 10:08:30 \"" + folder + L"\\x.png\""), 2u);
    }
    EXPECT_EQ(Run(L"1024x768+0+0,800x600+1024+0 10:08:30 \"" + folder + L"\\x.png\" --preview"), 2u);
}

// Whether `part` is exactly the block of `whole` at x, y.
::testing::AssertionResult SameBlock(const PicturePixels &whole, int x, int y, const PicturePixels &part)
{
    for (int j = 0; j < part.height; ++j)
        for (int i = 0; i < part.width; ++i)
            if ((whole.At(x + i, y + j) & 0xFFFFFF) != (part.At(i, j) & 0xFFFFFF))
                return ::testing::AssertionFailure() << "differs at " << i << "," << j;
    return ::testing::AssertionSuccess();
}

bool IsBlack(const PicturePixels &picture, int x, int y)
{
    return (picture.At(x, y) & 0xFFFFFF) == 0;
}

// In both styles: the photo style places each monitor's photo for that monitor's size.
TEST_F(RenderTool, EachMonitorGetsTheClockAOneMonitorSaverOfItsSizeDraws)
{
    PicturePixels dialStyle;
    for (DWORD style : {(DWORD)StyleDial, (DWORD)StylePhoto}) {
        SCOPED_TRACE(style == StylePhoto ? "the photo style" : "the dial style");
        SetUserValueRaw(L"style", REG_DWORD, &style, sizeof(style));
        PicturePixels large;
        PicturePixels small;
        ASSERT_TRUE(Render(L"1024x768", L"10:08:30", L"", &large));
        ASSERT_TRUE(Render(L"800x600", L"10:08:30", L"", &small));
        if (style == StyleDial)
            dialStyle = large;
        else
            EXPECT_NE(large.pixels, dialStyle.pixels) << "the style was not taken";
        struct { const wchar_t *layout; int largeX; int smallX; } cases[] = {
            {L"1024x768+0+0,800x600+1024+0", 0, 1024},
            {L"800x600+0+0,1024x768-1024+0", 0, 1024},   // the main one on the right: from x = -1024
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.layout, c.layout + wcslen(c.layout)));
            PicturePixels screen;
            ASSERT_TRUE(Render(c.layout, L"10:08:30", L"", &screen));
            EXPECT_EQ(screen.width, 1824);
            EXPECT_EQ(screen.height, 768);
            EXPECT_TRUE(SameBlock(screen, c.largeX, 0, large));
            EXPECT_TRUE(SameBlock(screen, c.smallX, 0, small));
            // Below the smaller monitor no monitor shows anything.
            EXPECT_TRUE(IsBlack(screen, 1024, 600));
            EXPECT_TRUE(IsBlack(screen, 1823, 767));
        }
        // A layout of one monitor, or of two showing the same, is the plain size's picture.
        const wchar_t *sameLayouts[] = {L"1024x768+0+0", L"1024x768+0+0,1024x768+0+0", L"1024x768-300-200"};
        for (const wchar_t *layout : sameLayouts) {
            PicturePixels screen;
            ASSERT_TRUE(Render(layout, L"10:08:30", L"", &screen));
            ASSERT_EQ(screen.width, 1024);
            ASSERT_EQ(screen.height, 768);
            EXPECT_TRUE(SameBlock(screen, 0, 0, large)) << std::string(layout, layout + wcslen(layout));
        }
    }
}

TEST_F(RenderTool, MainOnlyDrawsTheFirstMonitorAndTheOthersBlack)
{
    PicturePixels small;
    ASSERT_TRUE(Render(L"800x600", L"10:08:30", L"", &small));
    DWORD mainOnly = 1;
    SetUserValueRaw(L"monitors", REG_DWORD, &mainOnly, sizeof(mainOnly));
    PicturePixels screen;
    ASSERT_TRUE(Render(L"800x600+0+0,1024x768-1024+0", L"10:08:30", L"", &screen));
    EXPECT_TRUE(SameBlock(screen, 1024, 0, small));
    int lit = 0;
    for (int y = 0; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 7)
            if (!IsBlack(screen, x, y))
                ++lit;
    EXPECT_EQ(lit, 0) << "the other monitor is black";
}

// The pixels of a frame within a rectangle, as a list to compare.
std::vector<ARGB> PixelsIn(const PicturePixels &frame, int left, int top, int right, int bottom)
{
    std::vector<ARGB> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            pixels.push_back(frame.At(x, y));
    return pixels;
}

// For a date and time the tool draws the picture the saver shows then (by the order of the
// pictures of "Image"), a different one on each monitor, and that day's date.
TEST_F(RenderTool, ADateAndTimeShowThatTimesPictureOnEachMonitorAndItsDate)
{
    DWORD one = 1;
    SetUserValueRaw(L"changeEvery", REG_DWORD, &one, sizeof(one));
    // The pictures the saver changes through: the install folder's, the chosen one first.
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    std::wstring pictures = BuildPath(L"pictures");
    wcscpy(settings.installFolder, pictures.c_str());
    settings.changeEvery = 1;
    PictureCycle cycle;
    ReadPictureCycle(&settings, &cycle);
    ASSERT_GE(cycle.count, 3);
    // On 18 December 2026.
    auto on18December = [](int hour, int minute, int second) {
        SYSTEMTIME time = ClockTime(hour, minute, second);
        time.wYear = 2026;
        time.wMonth = 12;
        time.wDay = 18;
        return time;
    };
    // The round started at 09:58: two changes before the first time.
    SYSTEMTIME roundStart = on18December(9, 58, 0);
    StartPictureCycle(&cycle, NULL, &settings, &roundStart);
    const wchar_t *times[] = {L"2026-12-18T10:00:30", L"2026-12-18T10:01:30", L"2026-12-18T10:02:30"};
    for (const wchar_t *time : times) {
        SCOPED_TRACE(Narrow(time));
        SYSTEMTIME at = on18December(10, time[15] - L'0', 30);
        PicturePixels changing;
        ASSERT_TRUE(Render(L"800x600+0+0,800x600+800+0", time, L" --round-start=2026-12-18T09:58:00", &changing));
        // Each monitor as a still clock of that change's picture for that monitor.
        for (int k = 0; k < 2; ++k) {
            int index = CyclePictureAt(&cycle, &at, 1, k);
            ASSERT_GE(index, 0);
            SetUserString(L"fileDial", CyclePictureName(&cycle, index));
            DWORD never = 0;
            SetUserValueRaw(L"changeEvery", REG_DWORD, &never, sizeof(never));
            PicturePixels still;
            ASSERT_TRUE(Render(L"800x600", time, L"", &still));
            SetUserValueRaw(L"changeEvery", REG_DWORD, &one, sizeof(one));
            SetUserString(L"fileDial", L"01.bmp");
            // The middle of the dial, left of the hands.
            EXPECT_EQ(PixelsIn(changing, 800 * k + 300, 250, 800 * k + 380, 350), PixelsIn(still, 300, 250, 380, 350))
                << "monitor " << k << " shows " << Narrow(CyclePictureName(&cycle, index));
        }
        EXPECT_NE(PixelsIn(changing, 300, 250, 380, 350), PixelsIn(changing, 1100, 250, 1180, 350))
            << "the two monitors show different pictures";
    }
    // Without a round's start the round starts at the time given: the chosen picture shows.
    PicturePixels first, chosen;
    ASSERT_TRUE(Render(L"800x600", L"2026-12-18T10:01:30", L"", &first));
    int chosenIndex = CyclePictureAt(&cycle, &roundStart, 1, 0);
    ASSERT_EQ(CyclePictureName(&cycle, chosenIndex), std::wstring(L"01.bmp"));
    DWORD still = 0;
    SetUserValueRaw(L"changeEvery", REG_DWORD, &still, sizeof(still));
    ASSERT_TRUE(Render(L"800x600", L"2026-12-18T10:01:30", L"", &chosen));
    SetUserValueRaw(L"changeEvery", REG_DWORD, &one, sizeof(one));
    EXPECT_EQ(PixelsIn(first, 300, 250, 380, 350), PixelsIn(chosen, 300, 250, 380, 350));
    ReleasePictureCycle(&cycle);

    // The date: the same day draws alike, another day otherwise; without showDate no date.
    DWORD never = 0;
    SetUserValueRaw(L"changeEvery", REG_DWORD, &never, sizeof(never));
    PicturePixels plain, friday, fridayAgain, saturday;
    ASSERT_TRUE(Render(L"1024x768", L"2026-12-18T10:08:30", L"", &plain));
    DWORD shown = 1;
    SetUserValueRaw(L"showDate", REG_DWORD, &shown, sizeof(shown));
    ASSERT_TRUE(Render(L"1024x768", L"2026-12-18T10:08:30", L"", &friday));
    ASSERT_TRUE(Render(L"1024x768", L"2026-12-18T10:08:30", L"", &fridayAgain));
    ASSERT_TRUE(Render(L"1024x768", L"2026-12-19T10:08:30", L"", &saturday));
    // The band under the centre, clear of the hands at 10:08:30 (they point up and to the left).
    ClockGeometry g = ComputeClockGeometry(1024, 768);
    int top = g.centerY + 20, bottom = g.centerY + g.dialRadius * 7 / 10;
    int left = g.centerX - g.dialRadius / 2, right = g.centerX - 10;
    EXPECT_NE(PixelsIn(friday, left, top, right, bottom), PixelsIn(plain, left, top, right, bottom)) << "no date";
    EXPECT_EQ(PixelsIn(friday, left, top, right, bottom), PixelsIn(fridayAgain, left, top, right, bottom));
    EXPECT_NE(PixelsIn(friday, left, top, right, bottom), PixelsIn(saturday, left, top, right, bottom));
}

}  // namespace
