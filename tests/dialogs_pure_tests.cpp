// The dialogs' texts and colours: the about box's version line, the chooser's custom colours
// and the message of a failed save, whose texts come from the string table this program
// embeds. (The thumbnails' arithmetic has tests of its own: thumbnail_tests.)
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"

namespace {

TEST(AboutBoxText, VersionLineIsProductSpaceVersionSpaceNumber)
{
    WCHAR line[512];
    FormatVersionLine(line, ARRAYSIZE(line), L"Tickabee", L" version ", L"1.0");
    EXPECT_STREQ(line, L"Tickabee version 1.0");
    WCHAR small[12];
    FormatVersionLine(small, ARRAYSIZE(small), L"Tickabee", L" version ", L"1.0");
    EXPECT_STREQ(small, L"Tickabee ve");
    // Another language's word, as its string table has it.
    FormatVersionLine(line, ARRAYSIZE(line), L"Tickabee", L" \x30d0\x30fc\x30b8\x30e7\x30f3 ", L"1.0");
    EXPECT_STREQ(line, L"Tickabee \x30d0\x30fc\x30b8\x30e7\x30f3 1.0");
}

struct LogoFitCase {
    UINT dpi;
    SIZE room;
    SIZE shown;
};

// A 206 x 63 logo (its size at 96 DPI): the DPI's size where the box has room for it, else the
// largest of its proportions that fits before the OK button and above the first line.
const LogoFitCase logoFitCases[] = {
    {96, {220, 80}, {206, 63}},
    {144, {400, 200}, {309, 95}},
    {192, {500, 200}, {412, 126}},
    {144, {290, 200}, {290, 89}},     // narrower dialog units: the OK button bounds it
    {192, {380, 100}, {327, 100}},    // the first line bounds it
    {192, {300, 80}, {262, 80}},      // both: the tighter one holds
    {96, {200, 80}, {200, 61}},       // a box too narrow even at 96 DPI
    {144, {0, 0}, {309, 95}},         // no controls to keep clear of
    {144, {1, 1}, {1, 1}},            // never nothing
};

TEST(AboutBoxLogo, TheLogoTakesTheDpisSizeWithinItsRoom)
{
    for (const LogoFitCase &c : logoFitCases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " DPI, room " + std::to_string(c.room.cx) + " x " + std::to_string(c.room.cy));
        SIZE logo = {206, 63};
        SIZE shown = FitAboutLogo(logo, c.dpi, c.room);
        EXPECT_EQ(shown.cx, c.shown.cx);
        EXPECT_EQ(shown.cy, c.shown.cy);
        if (c.room.cx > 0) {
            EXPECT_LE(shown.cx, c.room.cx);
            EXPECT_LE(shown.cy, c.room.cy);
        }
    }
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

// The chooser's custom colours hold the colour it opens at: one of them already leaves them as
// they are; any other takes the last slot, the others staying in their places.
TEST(ColorChooser, CustomColoursKeepTheCurrentColourAmongThem)
{
    const struct {
        COLORREF current;
        int slotHoldingIt;
    } cases[] = {{0xFF8000, 7}, {0x0000FF, 0}, {0xC8C8C8, 15}, {RGB(10, 20, 30), 15}, {0x000000, 15}, {0xFFFFFF, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.current);
        COLORREF colors[16];
        ChooserCustomColorsWith(c.current, colors);
        for (int slot = 0; slot < 16; slot++) {
            COLORREF expected = slot == c.slotHoldingIt ? c.current : chooserCustomColors[slot];
            EXPECT_EQ(colors[slot], expected) << "slot " << slot + 1;
        }
    }
}

TEST(SaveFailure, SentenceThenTheSystemsReasonOrTheErrorNumber)
{
    WCHAR text[SaveFailureTextChars];
    FormatSaveFailure(GetModuleHandleW(NULL), text, ARRAYSIZE(text), ERROR_ACCESS_DENIED);
    std::wstring message = text;
    const std::wstring sentence = L"Your settings could not be saved.\r\n\r\n";
    ASSERT_EQ(message.compare(0, sentence.size(), sentence), 0) << message;
    std::wstring reason = message.substr(sentence.size());
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), L'\n');
    // An error the system has no text for shows its number.
    const DWORD unknown = 0x2000ABCD;
    FormatSaveFailure(GetModuleHandleW(NULL), text, ARRAYSIZE(text), unknown);
    EXPECT_EQ(std::wstring(text), sentence + L"Error 536914893.");
    // A buffer too small cuts the text and still terminates it.
    WCHAR small[12];
    FormatSaveFailure(GetModuleHandleW(NULL), small, ARRAYSIZE(small), ERROR_ACCESS_DENIED);
    EXPECT_STREQ(small, L"Your settin");
}

}  // namespace
