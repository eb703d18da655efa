// The clock's text: Tickabee's own typeface loaded from the program's resources, the
// character maps that tell which characters a font has, the family each text is drawn in,
// and captions in many scripts drawn with real glyphs.
#include <gtest/gtest.h>

#include <windows.h>

#include <math.h>
#include <strsafe.h>

#include <string>
#include <vector>

#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/clock_math.h"
#include "render/typeface.h"
#include "render_support.h"
#include "resources/resource.h"
#include "support/clock_drawing.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

// Big-endian bytes of a table made by hand.
struct Bytes {
    std::vector<BYTE> data;
    Bytes &U16(DWORD v)
    {
        data.push_back((BYTE)(v >> 8));
        data.push_back((BYTE)v);
        return *this;
    }
    Bytes &U32(DWORD v)
    {
        U16(v >> 16);
        return U16(v & 0xFFFF);
    }
    Bytes &Append(const Bytes &other)
    {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
};

// A character map with one subtable of (platform, encoding).
Bytes CmapWith(DWORD platform, DWORD encoding, const Bytes &subtable)
{
    Bytes cmap;
    cmap.U16(0).U16(1).U16(platform).U16(encoding).U32(12);
    return cmap.Append(subtable);
}

// Format 4: A-C by delta (glyphs 1-3), 0x3B1-0x3B2 through the glyph array (glyphs 7 and 0:
// the second has no glyph), then the closing segment 0xFFFF.
Bytes Format4()
{
    Bytes t;
    t.U16(4).U16(0).U16(0).U16(6).U16(0).U16(0).U16(0);
    t.U16(0x43).U16(0x3B2).U16(0xFFFF);          // end codes
    t.U16(0);                                     // pad
    t.U16(0x41).U16(0x3B1).U16(0xFFFF);          // start codes
    t.U16((DWORD)(1 - 0x41) & 0xFFFF).U16(0).U16(1);   // deltas
    // Range offsets: the second segment's glyphs follow the offsets array, 4 bytes on
    // (its own offset, then the third's).
    t.U16(0).U16(4).U16(0);
    t.U16(7).U16(0);                              // glyph array
    t.data[2] = (BYTE)(t.data.size() >> 8);
    t.data[3] = (BYTE)t.data.size();
    return t;
}

// Format 12: U+1F600-U+1F602 as glyphs 10-12.
Bytes Format12()
{
    Bytes t;
    t.U16(12).U16(0).U32(28).U32(0).U32(1);
    t.U32(0x1F600).U32(0x1F602).U32(10);
    return t;
}

TEST(CharacterMap, TellsWhichCharactersHaveAGlyph)
{
    Bytes basic = CmapWith(3, 1, Format4());
    Bytes full = CmapWith(3, 10, Format12());
    Bytes symbol = CmapWith(3, 0, Format4());
    struct {
        const Bytes *cmap;
        UINT32 codePoint;
        BOOL has;
    } cases[] = {
        {&basic, 0x41, TRUE},     {&basic, 0x43, TRUE},     {&basic, 0x44, FALSE},
        {&basic, 0x40, FALSE},    {&basic, 0x3B1, TRUE},    {&basic, 0x3B2, FALSE},   // glyph 0: none
        {&basic, 0x1F600, FALSE}, {&full, 0x1F600, TRUE},   {&full, 0x1F602, TRUE},
        {&full, 0x1F603, FALSE},  {&full, 0x41, FALSE},
        {&symbol, 0x41, FALSE},   // a symbol font's map names no characters
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codePoint);
        EXPECT_EQ(CmapHasCharacter(c.cmap->data.data(), (DWORD)c.cmap->data.size(), c.codePoint), c.has);
    }
}

TEST(CharacterMap, ADamagedMapHasNoCharacters)
{
    Bytes basic = CmapWith(3, 1, Format4());
    Bytes full = CmapWith(3, 10, Format12());
    // Cut anywhere before the last bytes a character needs, a map reads nothing past its end
    // and has no glyph for it: alpha's is the first of the glyph array, two bytes from the end.
    struct {
        const Bytes *cmap;
        UINT32 codePoint;
        size_t needed;
    } cuts[] = {{&basic, 0x3B1, basic.data.size() - 2}, {&full, 0x1F602, full.data.size()}};
    for (const auto &c : cuts) {
        for (size_t size = 0; size <= c.needed; ++size) {
            std::vector<BYTE> cut(c.cmap->data.begin(), c.cmap->data.begin() + size);
            EXPECT_EQ(CmapHasCharacter(cut.data(), (DWORD)size, c.codePoint), size == c.needed) << size;
        }
    }
    Bytes wild = CmapWith(3, 1, Bytes().U16(4).U16(0).U16(0).U16(0xFFFE));   // 32767 segments
    EXPECT_FALSE(CmapHasCharacter(wild.data.data(), (DWORD)wild.data.size(), 0x41));
    EXPECT_FALSE(CmapHasCharacter(NULL, 0, 0x41));
}

TEST(CharacterMap, TablesAreFoundInAFontFilesDirectory)
{
    Bytes font;
    font.U32(0x00010000).U16(2).U16(0).U16(0).U16(0);
    font.U32(0x676C7966).U32(0).U32(44).U32(4);   // 'glyf'
    font.U32(0x636D6170).U32(0).U32(48).U32(2);   // 'cmap'
    font.U32(0xAABBCCDD).U16(0x1234);
    const BYTE *table = NULL;
    DWORD size = 0;
    ASSERT_TRUE(FindFontTable(font.data.data(), (DWORD)font.data.size(), 0x636D6170, &table, &size));
    EXPECT_EQ(table, font.data.data() + 48);
    EXPECT_EQ(size, 2u);
    EXPECT_FALSE(FindFontTable(font.data.data(), (DWORD)font.data.size(), 0x6E616D65, &table, &size)) << "no 'name'";
    EXPECT_EQ(table, nullptr);
    EXPECT_FALSE(FindFontTable(font.data.data(), 49, 0x636D6170, &table, &size)) << "a table past the end";
    EXPECT_FALSE(FindFontTable(font.data.data(), 30, 0x636D6170, &table, &size)) << "a directory past the end";
}

TEST(TextCharacters, SpacesJoinersAndSelectorsNeedNoGlyph)
{
    struct {
        const wchar_t *text;
        std::vector<UINT32> codePoints;
    } cases[] = {
        {L"Hi you", {'H', 'i', 'y', 'o', 'u'}},
        {L"\xD83D\xDE00!", {0x1F600, '!'}},                  // a surrogate pair is one character
        {L"\x2764\xFE0F", {0x2764}},                         // the emoji-style selector
        {L"\xD83D\xDC68\x200D\xD83D\xDC67", {0x1F468, 0x1F467}},   // joined by a zero-width joiner
        {L"a\xD83D" L"b\xDE00", {'a', 'b'}},                  // halves of pairs on their own
        {L"\t\x3000\xA0x\r\n", {'x'}},
        {L"", {}},
    };
    for (const auto &c : cases) {
        UINT32 codePoints[TextCodePointsMax];
        int count = TextCodePoints(c.text, codePoints, ARRAYSIZE(codePoints));
        EXPECT_EQ(std::vector<UINT32>(codePoints, codePoints + count), c.codePoints);
    }
    UINT32 two[2];
    EXPECT_EQ(TextCodePoints(L"abc", two, 2), 2) << "at most the capacity";
}

std::wstring FamilyName(GpFontFamily *family)
{
    WCHAR name[LF_FACESIZE] = {};
    if (family != NULL)
        GdipGetFamilyName(family, name, LANG_NEUTRAL);
    return name;
}

// Whether an installed family draws every character of `text` with a glyph of its own, as
// GDI tells (basic plane only): the platform's check, beside the character maps'.
bool FamilyHasGlyphs(const std::wstring &family, const wchar_t *text)
{
    HDC dc = CreateCompatibleDC(NULL);
    HFONT font = CreateFontW(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0,
                             family.c_str());
    HGDIOBJ previous = SelectObject(dc, font);
    std::vector<WORD> glyphs(wcslen(text));
    bool all = GetGlyphIndicesW(dc, text, (int)glyphs.size(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS)
               == glyphs.size();
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (text[i] != L' ' && glyphs[i] == 0xFFFF)
            all = false;
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return all;
}

TEST(Typeface, LoadsFromTheProgramsResources)
{
    const ClockTypeface *typeface = TestTypeface();
    ASSERT_NE(typeface->collection, nullptr) << "the test program embeds the saver's resources";
    EXPECT_STREQ(typeface->familyName, L"Comfortaa");
    INT families = 0;
    EXPECT_EQ(GdipGetFontCollectionFamilyCount(typeface->collection, &families), Ok);
    EXPECT_EQ(families, 1);
    // Its own character map: Latin, Greek and Cyrillic, no Japanese.
    EXPECT_TRUE(CmapHasCharacter(typeface->cmap, typeface->cmapSize, 'A'));
    EXPECT_TRUE(CmapHasCharacter(typeface->cmap, typeface->cmapSize, 0xE9));
    EXPECT_TRUE(CmapHasCharacter(typeface->cmap, typeface->cmapSize, 0x3B1));
    EXPECT_FALSE(CmapHasCharacter(typeface->cmap, typeface->cmapSize, 0x3042));
}

// Every letter of the languages Tickabee speaks but Japanese (en, de, fr, es, it, nl, pt-BR,
// pl): all of Latin-1 and Latin Extended-A, the quotes and dashes typed in captions and dates.
// Its one face is its bold one.
TEST(Typeface, HasEveryLetterOfTheLatinLanguagesTickabeeSpeaks)
{
    const ClockTypeface *typeface = TestTypeface();
    ASSERT_NE(typeface->collection, nullptr);
    std::string missing;
    auto check = [&](UINT32 c) {
        if (!CmapHasCharacter(typeface->cmap, typeface->cmapSize, c))
            missing += " U+" + std::to_string(c);
    };
    for (UINT32 c = 0x20; c < 0x7F; ++c)
        check(c);
    for (UINT32 c = 0xA1; c <= 0x17F; ++c)
        if (c != 0xAD && c != 0x149)   // the soft hyphen draws nothing; U+0149 is deprecated
            check(c);
    for (UINT32 c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u, 0x20ACu})
        check(c);
    EXPECT_EQ(missing, "") << "characters the typeface lacks";
    // Captions in each of those languages keep the clock's typeface.
    const wchar_t *captions[] = {L"Joyeux No\u00EBl, Zo\u00E9! Gar\u00E7on", L"Gr\u00FC\u00DFe aus K\u00F6ln",
                                 L"\u00A1Feliz a\u00F1o!", L"Buon Natale, pap\u00E0", L"Fijne feestdagen, \u00E9\u00E9n",
                                 L"Feliz Natal, S\u00E3o Jo\u00E3o, p\u00F5e", L"Weso\u0142ych \u015Bwi\u0105t, \u017C\u00F3\u0142w \u017Ar\u00F3d\u0142o \u0119"};
    for (const wchar_t *caption : captions) {
        GpFontFamily *family = ChooseTextFamily(caption, typeface);
        EXPECT_EQ(FamilyName(family), L"Comfortaa") << Narrow(caption);
        if (family != NULL) {
            // Drawn in the style the clock asks for, it has outlines. (Windows' GDI+ knows that
            // the family has its bold face alone; Wine 8's says regular, and draws the bold one.)
            GpPath *path = NULL;
            ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
            GpStringFormat *format = NULL;
            ASSERT_EQ(GdipCreateStringFormat(0, LANG_NEUTRAL, &format), Ok);
            RectF box = {0.0f, 0.0f, 4000.0f, 400.0f};
            EXPECT_EQ(GdipAddPathString(path, caption, -1, family, TextStyleOf(family), 40.0f, &box, format), Ok);
            GdipDeleteStringFormat(format);
            INT points = 0;
            GdipGetPointCount(path, &points);
            EXPECT_GT(points, 100) << Narrow(caption);
            GdipDeletePath(path);
            GdipDeleteFontFamily(family);
        }
    }
}

TEST(Typeface, AModuleWithoutItLoadsNothing)
{
    ClockTypeface typeface;
    memset(&typeface, 0x55, sizeof(typeface));
    EXPECT_FALSE(LoadClockTypeface(GetModuleHandleW(L"kernel32.dll"), MAKEINTRESOURCEW(IDR_TYPEFACE), &typeface));
    EXPECT_EQ(typeface.collection, nullptr);
    EXPECT_EQ(typeface.familyName[0], L'\0');
    ReleaseClockTypeface(&typeface);
    EXPECT_EQ(typeface.collection, nullptr);
}

// Captions in the scripts users type, two of the same length in each, and whether Tickabee's
// typeface has their letters (else a system family draws them).
struct Caption {
    const char *script;
    const wchar_t *text;
    const wchar_t *other;
    bool own;
};
const Caption captions[] = {
    {"French", L"Caf\x00E9 cr\x00E8me", L"Tr\x00E8s \x00E9lev\x00E9", true},
    {"Polish", L"Za\x017C\x00F3\x0142\x0107", L"\x0179\x0064\x017A\x0062\x0142\x006F", true},
    {"Greek", L"\x039A\x03B1\x03BB\x03B7\x03BC\x03AD\x03C1\x03B1", L"\x0393\x03B5\x03B9\x03AC \x03C3\x03BF\x03C5", true},
    {"Russian", L"\x041F\x0440\x0438\x0432\x0435\x0442 \x043C\x0438\x0440",
     L"\x0421\x043F\x0430\x0441\x0438\x0431\x043E \x0434\x0430", true},
    {"Japanese", L"\x3053\x3093\x306B\x3061\x306F", L"\x3042\x308A\x304C\x3068\x3046", false},
    {"emoji", L"I \x2764 you", L"I \x2600 you", false},
};

TEST(TextFamily, ALatinCaptionKeepsTickabeesTypeface)
{
    for (const wchar_t *text : {L"Hello Baby!", L"0123456789", L"", L"  "}) {
        GpFontFamily *family = ChooseTextFamily(text, TestTypeface());
        EXPECT_EQ(FamilyName(family), L"Comfortaa");
        if (family != NULL)
            GdipDeleteFontFamily(family);
    }
}

TEST(TextFamily, ACaptionIsWhollyInTheTypefaceOrInOneSystemFamilyThatHasIt)
{
    for (const Caption &c : captions) {
        SCOPED_TRACE(c.script);
        GpFontFamily *family = ChooseTextFamily(c.text, TestTypeface());
        std::wstring name = FamilyName(family);
        if (c.own) {
            EXPECT_EQ(name, L"Comfortaa");
        } else {
            EXPECT_NE(name, L"Comfortaa");
        }
        EXPECT_NE(name, L"");
        EXPECT_TRUE(FamilyHasGlyphs(name, c.text)) << Narrow(name.c_str());
        if (family != NULL)
            GdipDeleteFontFamily(family);
    }
}

TEST(TextFamily, WithoutATypefaceThereIsNoFamily)
{
    ClockTypeface none;
    ZeroMemory(&none, sizeof(none));
    for (const wchar_t *text : {L"Hello Baby!", captions[2].text}) {
        EXPECT_EQ(ChooseTextFamily(text, &none), nullptr);
        EXPECT_EQ(ChooseTextFamily(text, NULL), nullptr);
    }
}

// The dial's caption band as drawn on the face: the caption in the lower half of a white
// dial, nothing else there but the hour numerals, which are the same in every drawing.
class CaptionDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakePictureFolder(L"tickabee-text");
        SetDrawingSettings(&settings, folder, L"", 0x808080);
        HDC screen = GetDC(NULL);
        CreateClockBuffers(screen, width, height, 0, &buffers);
        ReleaseDC(NULL, screen);
    }
    void TearDown() override
    {
        ReleaseClockBuffers(&buffers);
        RemovePictureFolder(folder);
    }

    // The face's pixels for `caption`, drawn with `typeface`.
    std::vector<DWORD> Face(const wchar_t *caption, const ClockTypeface *typeface)
    {
        StringCchCopyW(settings.text, ARRAYSIZE(settings.text), caption);
        ClockLook look;
        ClockLookFromSettings(&settings, typeface, &look);
        ClockInputs inputs;
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = &look;
        SYSTEMTIME time = ClockTime(10, 8, 30);
        DrawClockAt(buffers.faceDC, buffers.frameDC, TRUE, width, height, &inputs, &time);
        std::vector<DWORD> pixels;
        Surface copy;
        if (!MakeSurface(&copy, width, height, RGB(0, 0, 0)))
            return pixels;
        BitBlt(copy.dc, 0, 0, width, height, buffers.faceDC, 0, 0, SRCCOPY);
        GdiFlush();
        pixels.assign(copy.bits, copy.bits + (size_t)width * height);
        FreeSurface(&copy);
        return pixels;
    }

    // The pixels of the band under the centre that differ between two faces.
    int Differing(const std::vector<DWORD> &a, const std::vector<DWORD> &b)
    {
        ClockGeometry g = ComputeClockGeometry(width, height);
        FaceRadii r = ComputeFaceRadii(g.dialRadius);
        int count = 0;
        for (int y = g.centerY; y < g.centerY + r.r80; ++y)
            for (int x = 0; x < width; ++x) {
                DWORD p = a[(size_t)y * width + x], q = b[(size_t)y * width + x];
                if (ChannelDistance(p, q) > 60)
                    ++count;
            }
        return count;
    }

    const int width = 1024;
    const int height = 768;
    std::wstring folder;
    Settings settings;
    ClockBuffers buffers = {};
};

TEST_F(CaptionDrawing, EveryScriptIsDrawnWithRealGlyphs)
{
    std::vector<DWORD> empty = Face(L"", TestTypeface());
    for (const Caption &c : captions) {
        SCOPED_TRACE(c.script);
        std::vector<DWORD> one = Face(c.text, TestTypeface());
        std::vector<DWORD> other = Face(c.other, TestTypeface());
        EXPECT_GT(Differing(one, empty), 250) << "the caption is drawn";
        EXPECT_GT(Differing(other, empty), 250) << "the other caption is drawn";
        // Missing glyphs come out alike (boxes, or nothing): real ones differ.
        EXPECT_GT(Differing(one, other), 250) << "two captions of the same length look different";
    }
}

TEST_F(CaptionDrawing, OneLetterTheTypefaceLacksMovesTheWholeCaption)
{
    // With one letter the typeface lacks (a Japanese one) the whole caption is drawn in the
    // fallback family: far more than that letter's pixels change.
    std::vector<DWORD> hello = Face(L"Hello Baby!", TestTypeface());
    std::vector<DWORD> again = Face(L"Hello Baby!", TestTypeface());
    std::vector<DWORD> accented = Face(L"Hello Baby!\x3042", TestTypeface());
    EXPECT_EQ(Differing(hello, again), 0);
    EXPECT_GT(Differing(hello, accented), 300);
}

TEST_F(CaptionDrawing, WithoutTheTypefaceNeitherNumeralsNorCaptionAreDrawn)
{
    ClockTypeface none;
    ZeroMemory(&none, sizeof(none));
    std::vector<DWORD> without = Face(L"Hello Baby!", &none);
    std::vector<DWORD> withoutCaption = Face(L"", &none);
    EXPECT_EQ(Differing(without, withoutCaption), 0) << "no caption";
    ClockGeometry g = ComputeClockGeometry(width, height);
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    // Everything inside the inner ring is the white disc: no numerals, no caption.
    int notWhite = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int dx = x - g.centerX, dy = y - g.centerY;
            if (dx * dx + dy * dy < (r.r80 - 3) * (r.r80 - 3) && (without[(size_t)y * width + x] & 0xFFFFFF) != 0xFFFFFF)
                ++notWhite;
        }
    EXPECT_EQ(notWhite, 0);
    // The ring is still there.
    DWORD ring = without[(size_t)g.centerY * width + g.centerX + (r.r80 + r.r90) / 2];
    EXPECT_LT(ChannelDistance(ring, 0xFF808080), 80) << std::hex << ring;
}

// A typeface that did not load: everything but the text is drawn as ever.
TEST_F(CaptionDrawing, WithoutTheTypefaceTheDialStillDraws)
{
    ClockTypeface failed;
    ASSERT_FALSE(LoadClockTypeface(GetModuleHandleW(L"kernel32.dll"), MAKEINTRESOURCEW(IDR_TYPEFACE), &failed));
    std::wstring pictures = BuildPath(L"pictures");
    StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), pictures.c_str());
    StringCchCopyW(settings.fileBack, ARRAYSIZE(settings.fileBack), L"31.bmp");
    StringCchCopyW(settings.text, ARRAYSIZE(settings.text), L"Hello Baby!");
    ClockLook look;
    ClockLookFromSettings(&settings, &failed, &look);
    ClockPictures loaded;
    LoadClockPictures(&look, &loaded);
    ClockInputs inputs;
    ZeroMemory(&inputs, sizeof(inputs));
    inputs.look = &look;
    inputs.pictures = &loaded;
    SYSTEMTIME time = ClockTime(10, 8, 50);
    DrawClockAt(buffers.faceDC, buffers.frameDC, TRUE, width, height, &inputs, &time);
    ReleaseClockPictures(&loaded);
    auto frame = [&](int x, int y) { return ArgbFromColorref(GetPixel(buffers.frameDC, x, y)); };

    PicturePixels wallpaper;
    ASSERT_TRUE(ReadPicture(pictures + L"\\Wall paper\\31.bmp", &wallpaper));
    EXPECT_LE(ChannelDistance(frame(3, 3), wallpaper.At(3, 3)), 8) << "wallpaper";
    EXPECT_EQ(frame(512 + 100, 384 + 240) & 0xFFFFFF, 0xFFFFFFu) << "white disc";
    EXPECT_EQ(frame(512 - 180, 384) & 0xFFFFFF, 0xFFFFFFu) << "no middle picture";
    EXPECT_GT(RedOf(frame(512 - 218, 384 - 218)), RedOf(frame(512 + 218, 384 + 218)) + 30)
        << "ring, lighter at the top-left";
    // The hour hand at 10:08, 100 pixels from the pivot, in the dark grey of the base colour.
    ClockGeometry g = ComputeClockGeometry(width, height);
    double a = HourAngle(10, 8);
    int hx = g.centerX - handsOffset + (int)(100 * sin(a));
    int hy = g.centerY - handsOffset - (int)(100 * cos(a));
    EXPECT_LE(ChannelDistance(frame(hx, hy), DarkColorFrom(0x808080)), 12) << "hour hand";
    // No numeral: none of their colours anywhere on the white disc (12 at the top, 3 at the right).
    FaceRadii r = ComputeFaceRadii(g.dialRadius);
    for (int k : {0, 3}) {
        NumeralBox box = ComputeNumeralBox(&g, r.numeralRadius, k);
        int coloured = 0;
        for (int y = (int)box.top + 60; y < (int)box.top + 140; ++y)
            for (int x = (int)box.left + 60; x < (int)box.left + 140; ++x)
                if (ChannelDistance(frame(x, y), NumeralColor(box.numeral)) <= 50)
                    ++coloured;
        EXPECT_EQ(coloured, 0) << box.numeral;
    }
}

}  // namespace
