// Tickabee's own typeface from a resource, and the parts of a TrueType file the choice of a
// family reads: the table directory and the character map.
#include "render/typeface.h"

#include <strsafe.h>

const WCHAR installedTypefaceName[] = L"BD Cartoon Shout";

namespace {

const DWORD cmapTag = 0x636D6170;   // 'cmap'

// Big-endian reads inside [0, size): FALSE past the end.
BOOL ReadU16(const BYTE *data, DWORD size, DWORD offset, DWORD *value)
{
    if (offset > size || size - offset < 2)
        return FALSE;
    *value = ((DWORD)data[offset] << 8) | data[offset + 1];
    return TRUE;
}

BOOL ReadU32(const BYTE *data, DWORD size, DWORD offset, DWORD *value)
{
    if (offset > size || size - offset < 4)
        return FALSE;
    *value = ((DWORD)data[offset] << 24) | ((DWORD)data[offset + 1] << 16) | ((DWORD)data[offset + 2] << 8)
             | data[offset + 3];
    return TRUE;
}

// Format 4: segments of the basic plane, each mapped by a delta or through the glyph array.
BOOL Format4HasCharacter(const BYTE *table, DWORD size, UINT32 codePoint)
{
    DWORD segCountX2 = 0;
    if (codePoint > 0xFFFF || !ReadU16(table, size, 6, &segCountX2))
        return FALSE;
    const DWORD endCodes = 14;
    const DWORD startCodes = endCodes + segCountX2 + 2;   // after the reserved pad
    const DWORD idDeltas = startCodes + segCountX2;
    const DWORD idRangeOffsets = idDeltas + segCountX2;
    for (DWORD i = 0; i < segCountX2; i += 2) {
        DWORD end = 0, start = 0, delta = 0, rangeOffset = 0;
        if (!ReadU16(table, size, endCodes + i, &end))
            return FALSE;
        if (end < codePoint)
            continue;
        if (!ReadU16(table, size, startCodes + i, &start) || !ReadU16(table, size, idDeltas + i, &delta)
            || !ReadU16(table, size, idRangeOffsets + i, &rangeOffset) || start > codePoint)
            return FALSE;
        if (rangeOffset == 0)
            return ((codePoint + delta) & 0xFFFF) != 0;
        DWORD glyph = 0;
        // The offset counts from the offset's own place in the table.
        if (!ReadU16(table, size, idRangeOffsets + i + rangeOffset + 2 * (codePoint - start), &glyph))
            return FALSE;
        return glyph != 0 && ((glyph + delta) & 0xFFFF) != 0;
    }
    return FALSE;
}

// Format 12: groups of consecutive code points in every plane.
BOOL Format12HasCharacter(const BYTE *table, DWORD size, UINT32 codePoint)
{
    DWORD groups = 0;
    if (!ReadU32(table, size, 12, &groups))
        return FALSE;
    for (DWORD i = 0; i < groups; ++i) {
        DWORD start = 0, end = 0, glyph = 0;
        DWORD at = 16 + 12 * i;
        if (!ReadU32(table, size, at, &start) || !ReadU32(table, size, at + 4, &end)
            || !ReadU32(table, size, at + 8, &glyph))
            return FALSE;
        if (codePoint >= start && codePoint <= end)
            return glyph + (codePoint - start) != 0;
    }
    return FALSE;
}

}  // namespace

BOOL FindFontTable(const BYTE *font, DWORD fontSize, DWORD tag, const BYTE **table, DWORD *tableSize)
{
    *table = NULL;
    *tableSize = 0;
    DWORD count = 0;
    if (font == NULL || !ReadU16(font, fontSize, 4, &count))
        return FALSE;
    for (DWORD i = 0; i < count; ++i) {
        DWORD record = 12 + 16 * i;
        DWORD recordTag = 0, offset = 0, length = 0;
        if (!ReadU32(font, fontSize, record, &recordTag) || !ReadU32(font, fontSize, record + 8, &offset)
            || !ReadU32(font, fontSize, record + 12, &length))
            return FALSE;
        if (recordTag != tag)
            continue;
        if (offset > fontSize || fontSize - offset < length)
            return FALSE;
        *table = font + offset;
        *tableSize = length;
        return TRUE;
    }
    return FALSE;
}

BOOL CmapHasCharacter(const BYTE *cmap, DWORD cmapSize, UINT32 codePoint)
{
    DWORD count = 0;
    if (cmap == NULL || !ReadU16(cmap, cmapSize, 2, &count))
        return FALSE;
    // The Unicode subtables only (platform 0, or Windows' 3 with encoding 1 or 10): a symbol
    // font's map (3, 0) gives its glyphs private codes, no real characters.
    DWORD format4 = 0, format12 = 0;
    for (DWORD i = 0; i < count; ++i) {
        DWORD platform = 0, encoding = 0, offset = 0, format = 0;
        if (!ReadU16(cmap, cmapSize, 4 + 8 * i, &platform) || !ReadU16(cmap, cmapSize, 6 + 8 * i, &encoding)
            || !ReadU32(cmap, cmapSize, 8 + 8 * i, &offset) || !ReadU16(cmap, cmapSize, offset, &format))
            continue;
        BOOL unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (format == 12 && format12 == 0)
            format12 = offset;
        else if (format == 4 && format4 == 0)
            format4 = offset;
    }
    if (format12 != 0)
        return Format12HasCharacter(cmap + format12, cmapSize - format12, codePoint);
    if (format4 != 0)
        return Format4HasCharacter(cmap + format4, cmapSize - format4, codePoint);
    return FALSE;
}

BOOL LoadClockTypeface(HMODULE module, LPCWSTR resource, ClockTypeface *typeface)
{
    ZeroMemory(typeface, sizeof(*typeface));
    HRSRC found = FindResourceW(module, resource, MAKEINTRESOURCEW(10));   // RT_RCDATA
    HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
    const BYTE *font = loaded != NULL ? (const BYTE *)LockResource(loaded) : NULL;
    DWORD size = found != NULL ? SizeofResource(module, found) : 0;
    if (font == NULL || size == 0 || size > 0x7FFFFFFF)
        return FALSE;
    if (!FindFontTable(font, size, cmapTag, &typeface->cmap, &typeface->cmapSize))
        return FALSE;

    GpFontCollection *collection = NULL;
    if (GdipNewPrivateFontCollection(&collection) != Ok)
        return FALSE;
    GpFontFamily *family = NULL;   // the collection's own: not deleted here
    INT foundFamilies = 0;
    if (GdipPrivateAddMemoryFont(collection, font, (INT)size) != Ok
        || GdipGetFontCollectionFamilyList(collection, 1, &family, &foundFamilies) != Ok || foundFamilies != 1
        || GdipGetFamilyName(family, typeface->familyName, LANG_NEUTRAL) != Ok || typeface->familyName[0] == L'\0') {
        GdipDeletePrivateFontCollection(&collection);
        ZeroMemory(typeface, sizeof(*typeface));
        return FALSE;
    }
    typeface->collection = collection;
    return TRUE;
}

void ReleaseClockTypeface(ClockTypeface *typeface)
{
    if (typeface->collection != NULL)
        GdipDeletePrivateFontCollection(&typeface->collection);
    ZeroMemory(typeface, sizeof(*typeface));
}
