#include "render/picture_header.h"

#include <limits.h>
#include <string.h>

namespace {

const size_t firstReadBytes = 64 * 1024;
// A JPEG may carry many large segments (EXIF with its thumbnail, colour profiles, XMP)
// before its frame header; one that needs more than this is taken as cut short.
const size_t longestReadBytes = 16 * 1024 * 1024;

UINT BigEndian16(const BYTE *p)
{
    return ((UINT)p[0] << 8) | p[1];
}

UINT BigEndian32(const BYTE *p)
{
    return ((UINT)p[0] << 24) | ((UINT)p[1] << 16) | ((UINT)p[2] << 8) | p[3];
}

UINT LittleEndian16(const BYTE *p)
{
    return ((UINT)p[1] << 8) | p[0];
}

UINT LittleEndian32(const BYTE *p)
{
    return ((UINT)p[3] << 24) | ((UINT)p[2] << 16) | ((UINT)p[1] << 8) | p[0];
}

PictureHeader HeaderOf(PictureFormat format, PictureHeaderResult result)
{
    PictureHeader header;
    ZeroMemory(&header, sizeof(header));
    header.format = format;
    header.result = result;
    return header;
}

PictureHeader SizeOf(PictureFormat format, UINT width, UINT height)
{
    PictureHeader header = HeaderOf(format, PictureHeaderSizeRead);
    header.width = width;
    header.height = height;
    return header;
}

// ---- PNG: the signature, then the IHDR chunk, which must come first ----

const BYTE pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

PictureHeader ReadPngHeader(const BYTE *bytes, size_t count)
{
    // Length (4), type (4), then width and height (4 each, big-endian).
    if (count < 24)
        return HeaderOf(PictureFormatPng, PictureHeaderCutShort);
    if (BigEndian32(bytes + 8) != 13 || memcmp(bytes + 12, "IHDR", 4) != 0)
        return HeaderOf(PictureFormatPng, PictureHeaderBroken);
    return SizeOf(PictureFormatPng, BigEndian32(bytes + 16), BigEndian32(bytes + 20));
}

// ---- JPEG: a walk along the segments ----

enum JpegStep { JpegSegment, JpegCutShort, JpegBroken };

struct JpegMarker {
    BYTE marker;
    size_t payload;         // where the segment's data starts, after its length
    size_t payloadLength;   // 0 for the markers that stand alone
};

// The marker after *at, and its whole segment, which must lie within the bytes; *at moves
// past it. Bytes before a marker that are not 0xFF, and 0xFF 0x00 pairs, are skipped as
// the JPEG library skips them, so that the walk finds the segments the decoder reads.
JpegStep NextJpegMarker(const BYTE *bytes, size_t count, size_t *at, JpegMarker *found)
{
    size_t i = *at;
    BYTE marker = 0;
    for (;;) {
        while (i < count && bytes[i] != 0xFF)
            ++i;
        while (i < count && bytes[i] == 0xFF)   // fill bytes
            ++i;
        if (i >= count)
            return JpegCutShort;
        marker = bytes[i++];
        if (marker != 0x00)
            break;
    }
    found->marker = marker;
    found->payload = i;
    found->payloadLength = 0;
    // TEM, the restart markers, start and end of image carry no length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
        *at = i;
        return JpegSegment;
    }
    if (count - i < 2)
        return JpegCutShort;
    UINT length = BigEndian16(bytes + i);
    if (length < 2)
        return JpegBroken;
    if (count - i < length)
        return JpegCutShort;
    found->payload = i + 2;
    found->payloadLength = length - 2;
    *at = i + length;
    return JpegSegment;
}

BOOL IsStartOfFrame(BYTE marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

BOOL IsJpeg(const BYTE *bytes, size_t count)
{
    return count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

PictureHeader ReadJpegHeader(const BYTE *bytes, size_t count)
{
    size_t at = 2;
    for (;;) {
        JpegMarker segment;
        JpegStep step = NextJpegMarker(bytes, count, &at, &segment);
        if (step == JpegCutShort)
            return HeaderOf(PictureFormatJpeg, PictureHeaderCutShort);
        if (step == JpegBroken)
            return HeaderOf(PictureFormatJpeg, PictureHeaderBroken);
        if (IsStartOfFrame(segment.marker)) {
            // Sample precision (1), then height and width (2 each).
            if (segment.payloadLength < 5)
                return HeaderOf(PictureFormatJpeg, PictureHeaderBroken);
            const BYTE *frame = bytes + segment.payload;
            return SizeOf(PictureFormatJpeg, BigEndian16(frame + 3), BigEndian16(frame + 1));
        }
        // The picture data, its end or a second start before any frame header.
        if (segment.marker == 0xDA || segment.marker == 0xD9 || segment.marker == 0xD8)
            return HeaderOf(PictureFormatJpeg, PictureHeaderBroken);
    }
}

// ---- GIF: the logical screen, its colour table, then blocks up to the first image ----

PictureHeader ReadGifHeader(const BYTE *bytes, size_t count)
{
    if (count < 13)
        return HeaderOf(PictureFormatGif, PictureHeaderCutShort);
    size_t at = 13;
    BYTE screenFlags = bytes[10];
    if (screenFlags & 0x80)   // a global colour table of 2^(n+1) entries, 3 bytes each
        at += (size_t)3 << ((screenFlags & 7) + 1);
    for (;;) {
        if (at >= count)
            return HeaderOf(PictureFormatGif, PictureHeaderCutShort);
        BYTE block = bytes[at];
        if (block == 0x2C) {
            // Image descriptor: left, top, width, height (2 bytes each, little-endian).
            if (count - at < 9)
                return HeaderOf(PictureFormatGif, PictureHeaderCutShort);
            return SizeOf(PictureFormatGif, LittleEndian16(bytes + at + 5), LittleEndian16(bytes + at + 7));
        }
        if (block != 0x21)   // the trailer (no image at all) or no block of a GIF
            return HeaderOf(PictureFormatGif, PictureHeaderBroken);
        // Extension: its label, then data sub-blocks, each a length byte and that many
        // bytes, up to an empty one.
        at += 2;
        for (;;) {
            if (at >= count)
                return HeaderOf(PictureFormatGif, PictureHeaderCutShort);
            size_t length = bytes[at];
            at += 1 + length;
            if (length == 0)
                break;
        }
    }
}

// ---- BMP: the file header (14 bytes), then the info header and its size ----

PictureHeader ReadBmpHeader(const BYTE *bytes, size_t count)
{
    if (count < 18)
        return HeaderOf(PictureFormatBmp, PictureHeaderCutShort);
    UINT infoSize = LittleEndian32(bytes + 14);
    if (infoSize == 12) {
        // BITMAPCOREHEADER (OS/2 1.x): unsigned 16-bit width and height.
        if (count < 22)
            return HeaderOf(PictureFormatBmp, PictureHeaderCutShort);
        return SizeOf(PictureFormatBmp, LittleEndian16(bytes + 18), LittleEndian16(bytes + 20));
    }
    // BITMAPINFOHEADER and every longer header (OS/2 2.x, V4, V5) start with 32-bit sides.
    if (infoSize < 16)
        return HeaderOf(PictureFormatBmp, PictureHeaderBroken);
    if (count < 26)
        return HeaderOf(PictureFormatBmp, PictureHeaderCutShort);
    INT32 width = (INT32)LittleEndian32(bytes + 18);
    INT32 height = (INT32)LittleEndian32(bytes + 22);
    if (width < 0 || height == INT_MIN)
        return HeaderOf(PictureFormatBmp, PictureHeaderBroken);
    // A negative height is a picture stored top row first.
    return SizeOf(PictureFormatBmp, (UINT)width, (UINT)(height < 0 ? -height : height));
}

// Reads up to `wanted` bytes from the start of the file, from `count` bytes already read;
// returns how many it holds then.
size_t ReadFileBytes(HANDLE file, BYTE *bytes, size_t count, size_t wanted)
{
    while (count < wanted) {
        DWORD read = 0;
        DWORD asked = (DWORD)(wanted - count);
        if (!ReadFile(file, bytes + count, asked, &read, NULL) || read == 0)
            break;
        count += read;
    }
    return count;
}

}  // namespace

PictureHeader ReadPictureHeader(const BYTE *bytes, size_t count)
{
    if (count >= sizeof(pngSignature) && memcmp(bytes, pngSignature, sizeof(pngSignature)) == 0)
        return ReadPngHeader(bytes, count);
    if (IsJpeg(bytes, count))
        return ReadJpegHeader(bytes, count);
    if (count >= 6 && (memcmp(bytes, "GIF87a", 6) == 0 || memcmp(bytes, "GIF89a", 6) == 0))
        return ReadGifHeader(bytes, count);
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return ReadBmpHeader(bytes, count);
    return HeaderOf(PictureFormatOther, PictureHeaderOther);
}

BOOL FindJpegExifBlock(const BYTE *bytes, size_t count, size_t *offset, size_t *length)
{
    *offset = 0;
    *length = 0;
    if (!IsJpeg(bytes, count))
        return FALSE;
    size_t at = 2;
    for (;;) {
        JpegMarker segment;
        if (NextJpegMarker(bytes, count, &at, &segment) != JpegSegment)
            return FALSE;
        if (segment.marker == 0xDA || segment.marker == 0xD9 || segment.marker == 0xD8)
            return FALSE;
        if (segment.marker == 0xE1 && segment.payloadLength > 6
            && memcmp(bytes + segment.payload, "Exif\0\0", 6) == 0) {
            *offset = segment.payload + 6;
            *length = segment.payloadLength - 6;
            return TRUE;
        }
    }
}

BOOL ReadTiffBlockHeader(const BYTE *bytes, size_t count, BOOL *bigEndian, UINT *firstDirectory)
{
    *bigEndian = FALSE;
    *firstDirectory = 0;
    if (count < 8)
        return FALSE;
    UINT directory = 0;
    if (memcmp(bytes, "II\x2A\x00", 4) == 0) {
        directory = LittleEndian32(bytes + 4);
    } else if (memcmp(bytes, "MM\x00\x2A", 4) == 0) {
        directory = BigEndian32(bytes + 4);
        *bigEndian = TRUE;
    } else {
        return FALSE;
    }
    // A directory holds at least its count of entries (2 bytes), after the header.
    if (directory < 8 || directory > count - 2) {
        *bigEndian = FALSE;
        return FALSE;
    }
    *firstDirectory = directory;
    return TRUE;
}

BOOL ReadPictureFileStart(const WCHAR *path, PictureFileStart *start)
{
    ZeroMemory(start, sizeof(*start));
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        CloseHandle(file);
        return FALSE;
    }
    size_t wanted = (unsigned long long)size.QuadPart < firstReadBytes ? (size_t)size.QuadPart : firstReadBytes;
    HANDLE heap = GetProcessHeap();
    BYTE *bytes = (BYTE *)HeapAlloc(heap, 0, wanted > 0 ? wanted : 1);
    if (bytes == NULL) {
        CloseHandle(file);
        return FALSE;
    }
    size_t count = ReadFileBytes(file, bytes, 0, wanted);
    if (count != wanted) {   // a read that failed, or a file cut while we read it
        HeapFree(heap, 0, bytes);
        CloseHandle(file);
        return FALSE;
    }
    PictureHeader header = ReadPictureHeader(bytes, count);
    if (header.result == PictureHeaderCutShort && (unsigned long long)size.QuadPart > (unsigned long long)count) {
        size_t longer = (unsigned long long)size.QuadPart < longestReadBytes ? (size_t)size.QuadPart
                                                                              : longestReadBytes;
        BYTE *more = (BYTE *)HeapReAlloc(heap, 0, bytes, longer);
        if (more != NULL) {
            bytes = more;
            count = ReadFileBytes(file, bytes, count, longer);
            header = ReadPictureHeader(bytes, count);
        }
    }
    CloseHandle(file);
    start->bytes = bytes;
    start->count = count;
    start->header = header;
    return TRUE;
}

void ReleasePictureFileStart(PictureFileStart *start)
{
    if (start->bytes != NULL)
        HeapFree(GetProcessHeap(), 0, start->bytes);
    ZeroMemory(start, sizeof(*start));
}
