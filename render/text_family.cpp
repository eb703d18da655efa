// The family a text is drawn in: the clock's own typeface where it has every character,
// else one family of the system's that has them, so that the whole text stays even.
// GDI+ draws no character from another font: a missing one comes out as a box or nothing.
#include "render/typeface.h"

#include <strsafe.h>

namespace {

const DWORD cmapTable = 0x70616D63;   // 'cmap' as GetFontData takes a tag: its first letter lowest
const int enumeratedFamiliesMax = 1024;

// Families Windows ships, tried in this order for text the clock's typeface lacks: first
// those for Latin, Greek and Cyrillic, then Japanese, Chinese, Korean, the other scripts of
// Windows' own fallback, and the emoji and symbols last.
const WCHAR *const systemFamilies[] = {
    L"Segoe UI", L"Arial", L"Tahoma",
    L"Yu Gothic UI", L"Meiryo UI", L"Meiryo", L"MS UI Gothic", L"MS Gothic",
    L"Microsoft YaHei UI", L"Microsoft JhengHei UI", L"SimSun",
    L"Malgun Gothic", L"Gulim",
    L"Nirmala UI", L"Leelawadee UI", L"Ebrima", L"Gadugi", L"Segoe UI Historic",
    L"Segoe UI Emoji", L"Segoe UI Symbol",
};

BOOL IsLeftOut(UINT32 c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return TRUE;   // controls
    switch (c) {
    case 0x20: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return TRUE;   // spaces and line breaks: nothing to draw
    case 0xAD: case 0xFEFF:
        return TRUE;   // soft hyphen, byte order mark
    }
    return (c >= 0x2000 && c <= 0x200F)       // spaces, zero-width joiners, direction marks
           || (c >= 0x202A && c <= 0x202E)    // direction embeddings
           || (c >= 0x2060 && c <= 0x2064)    // word joiner, invisible operators
           || (c >= 0xFE00 && c <= 0xFE0F)    // variation selectors (emoji or text style)
           || (c >= 0xE0100 && c <= 0xE01EF);
}

int CountCovered(const BYTE *cmap, DWORD cmapSize, const UINT32 *codePoints, int count)
{
    int covered = 0;
    for (int i = 0; i < count; ++i)
        if (CmapHasCharacter(cmap, cmapSize, codePoints[i]))
            ++covered;
    return covered;
}

// The best family found so far and how many of the text's characters it has.
struct FamilyChoice {
    GpFontFamily *family;
    int covered;
    const UINT32 *codePoints;
    int count;
    HDC dc;   // for reading the system fonts' character maps
};

// Keeps `family` when it has more characters than the choice so far (an earlier one wins a
// tie); TRUE once the choice has them all.
BOOL Offer(FamilyChoice *choice, GpFontFamily *family, int covered)
{
    if (family != NULL && covered > choice->covered) {
        if (choice->family != NULL)
            GdipDeleteFontFamily(choice->family);
        choice->family = family;
        choice->covered = covered;
    } else if (family != NULL) {
        GdipDeleteFontFamily(family);
    }
    return choice->family != NULL && choice->covered == choice->count;
}

// How many of the characters an installed family has, read from its character map through
// GDI; -1, with no family, where GDI+ does not know the family (not installed, or no
// TrueType outlines).
int SystemFamilyCoverage(FamilyChoice *choice, const WCHAR *name, GpFontFamily **family)
{
    *family = NULL;
    if (GdipCreateFontFamilyFromName(name, NULL, family) != Ok) {
        *family = NULL;
        return -1;
    }
    LOGFONTW description;
    ZeroMemory(&description, sizeof(description));
    description.lfHeight = -32;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    StringCchCopyW(description.lfFaceName, ARRAYSIZE(description.lfFaceName), name);
    int covered = 0;
    HFONT font = CreateFontIndirectW(&description);
    if (font == NULL)
        return 0;
    HGDIOBJ previous = SelectObject(choice->dc, font);
    DWORD size = GetFontData(choice->dc, cmapTable, 0, NULL, 0);
    if (size != GDI_ERROR && size != 0) {
        BYTE *cmap = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size);
        if (cmap != NULL && GetFontData(choice->dc, cmapTable, 0, cmap, size) == size)
            covered = CountCovered(cmap, size, choice->codePoints, choice->count);
        if (cmap != NULL)
            HeapFree(GetProcessHeap(), 0, cmap);
    }
    SelectObject(choice->dc, previous);
    DeleteObject(font);
    return covered;
}

BOOL OfferSystemFamily(FamilyChoice *choice, const WCHAR *name)
{
    GpFontFamily *family = NULL;
    int covered = SystemFamilyCoverage(choice, name, &family);
    return Offer(choice, family, covered);
}

// The installed TrueType families' names, each once.
struct FamilyNames {
    WCHAR (*names)[LF_FACESIZE];
    int count;
};

int CALLBACK AddFamilyName(const LOGFONTW *font, const TEXTMETRICW *, DWORD type, LPARAM parameter)
{
    FamilyNames *list = (FamilyNames *)parameter;
    // '@' names the same family set for vertical writing.
    if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == L'@' || font->lfFaceName[0] == L'\0')
        return 1;
    for (int i = 0; i < list->count; ++i)
        if (lstrcmpiW(list->names[i], font->lfFaceName) == 0)
            return 1;
    if (list->count == enumeratedFamiliesMax)
        return 0;
    StringCchCopyW(list->names[list->count], LF_FACESIZE, font->lfFaceName);
    ++list->count;
    return 1;
}

// Every other installed family, in the order the system lists them.
BOOL OfferInstalledFamilies(FamilyChoice *choice)
{
    FamilyNames list = {NULL, 0};
    list.names = (WCHAR(*)[LF_FACESIZE])HeapAlloc(GetProcessHeap(), 0, enumeratedFamiliesMax * sizeof(*list.names));
    if (list.names == NULL)
        return FALSE;
    LOGFONTW all;
    ZeroMemory(&all, sizeof(all));
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(choice->dc, &all, AddFamilyName, (LPARAM)&list, 0);
    BOOL done = FALSE;
    for (int i = 0; i < list.count && !done; ++i)
        done = OfferSystemFamily(choice, list.names[i]);
    HeapFree(GetProcessHeap(), 0, list.names);
    return done;
}

}  // namespace

int TextCodePoints(const WCHAR *text, UINT32 *codePoints, int capacity)
{
    int count = 0;
    for (size_t i = 0; text[i] != L'\0' && count < capacity; ++i) {
        UINT32 c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            continue;   // half a pair: no character any font has
        }
        if (!IsLeftOut(c))
            codePoints[count++] = c;
    }
    return count;
}

// A choice among families for `text`: its characters (into codePoints, TextCodePointsMax of
// them) and a screen DC to read the families' character maps through. FALSE when there is no DC.
static BOOL BeginFamilyChoice(FamilyChoice *choice, const WCHAR *text, UINT32 *codePoints)
{
    ZeroMemory(choice, sizeof(*choice));
    choice->covered = -1;
    choice->codePoints = codePoints;
    choice->count = TextCodePoints(text, codePoints, TextCodePointsMax);
    choice->dc = CreateCompatibleDC(NULL);
    return choice->dc != NULL;
}

GpFontFamily *ChooseTextFamily(const WCHAR *text, const ClockTypeface *typeface)
{
    UINT32 codePoints[TextCodePointsMax];
    FamilyChoice choice;
    if (!BeginFamilyChoice(&choice, text, codePoints))
        return NULL;

    BOOL done = OfferSystemFamily(&choice, installedTypefaceName);
    if (!done && typeface != NULL && typeface->collection != NULL) {
        // The collection's one family itself, not looked up by name: Wine's GDI+ finds a
        // family by name only where GDI enumerates it under that name, and it does not for a
        // font whose full name ("Comfortaa Bold") is not its family's.
        GpFontFamily *listed = NULL;
        GpFontFamily *own = NULL;
        INT found = 0;
        if (GdipGetFontCollectionFamilyList(typeface->collection, 1, &listed, &found) != Ok || found != 1
            || GdipCloneFontFamily(listed, &own) != Ok)
            own = NULL;
        done = Offer(&choice, own, CountCovered(typeface->cmap, typeface->cmapSize, codePoints, choice.count));
    }
    // Without either typeface the clock draws no text at all, whatever the system has.
    if (!done && choice.family != NULL) {
        for (size_t i = 0; i < ARRAYSIZE(systemFamilies) && !done; ++i)
            done = OfferSystemFamily(&choice, systemFamilies[i]);
        if (!done)
            OfferInstalledFamilies(&choice);
    }
    DeleteDC(choice.dc);
    return choice.family;
}

INT TextStyleOf(GpFontFamily *family)
{
    BOOL available = FALSE;
    if (family == NULL || GdipIsStyleAvailable(family, FontStyleRegular, &available) != Ok || available)
        return FontStyleRegular;
    return GdipIsStyleAvailable(family, FontStyleBold, &available) == Ok && available ? FontStyleBold
                                                                                       : FontStyleRegular;
}

BOOL FamilyHasText(const WCHAR *family, const WCHAR *text)
{
    UINT32 codePoints[TextCodePointsMax];
    FamilyChoice choice;
    ZeroMemory(&choice, sizeof(choice));
    choice.codePoints = codePoints;
    choice.count = TextCodePoints(text, codePoints, ARRAYSIZE(codePoints));
    if (choice.count == 0)
        return TRUE;
    choice.dc = CreateCompatibleDC(NULL);
    if (choice.dc == NULL)
        return FALSE;
    GpFontFamily *found = NULL;
    int covered = SystemFamilyCoverage(&choice, family, &found);
    if (found != NULL)
        GdipDeleteFontFamily(found);
    DeleteDC(choice.dc);
    return covered == choice.count;
}

BOOL ChooseSystemFamilyName(const WCHAR *text, WCHAR *name)
{
    UINT32 codePoints[TextCodePointsMax];
    FamilyChoice choice;
    if (!BeginFamilyChoice(&choice, text, codePoints))
        return FALSE;
    BOOL done = FALSE;
    for (size_t i = 0; i < ARRAYSIZE(systemFamilies) && !done; ++i)
        done = OfferSystemFamily(&choice, systemFamilies[i]);
    if (!done)
        OfferInstalledFamilies(&choice);
    DeleteDC(choice.dc);
    if (choice.family == NULL)
        return FALSE;
    BOOL named = GdipGetFamilyName(choice.family, name, LANG_NEUTRAL) == Ok;
    GdipDeleteFontFamily(choice.family);
    return named;
}
