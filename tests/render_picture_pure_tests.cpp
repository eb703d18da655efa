// The pure parts of picture loading, on bytes made here: the sizes the headers of PNG,
// JPEG, GIF and BMP files state (valid, cut short, lying, broken), where a JPEG keeps its
// EXIF block and how that block's TIFF header reads, and the arithmetic that turns a
// picture upright by its orientation tag.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "render/picture_header.h"
#include "render/picture_loading.h"
#include "render/picture_orientation.h"

namespace {

typedef std::vector<BYTE> Bytes;

void Append(Bytes *to, const Bytes &more)
{
    to->insert(to->end(), more.begin(), more.end());
}

Bytes Repeated(BYTE value, size_t count)
{
    return Bytes(count, value);
}

Bytes Text(const char *text, size_t length)
{
    return Bytes(text, text + length);
}

Bytes Big16(UINT v)
{
    return {(BYTE)(v >> 8), (BYTE)v};
}

Bytes Big32(UINT v)
{
    return {(BYTE)(v >> 24), (BYTE)(v >> 16), (BYTE)(v >> 8), (BYTE)v};
}

Bytes Little16(UINT v)
{
    return {(BYTE)v, (BYTE)(v >> 8)};
}

Bytes Little32(UINT v)
{
    return {(BYTE)v, (BYTE)(v >> 8), (BYTE)(v >> 16), (BYTE)(v >> 24)};
}

Bytes Cut(Bytes bytes, size_t count)
{
    bytes.resize(count);
    return bytes;
}

// ---- PNG ----

Bytes Png(UINT width, UINT height, UINT chunkLength = 13, const char *chunkType = "IHDR")
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Append(&png, Big32(chunkLength));
    Append(&png, Text(chunkType, 4));
    Append(&png, Big32(width));
    Append(&png, Big32(height));
    Append(&png, {8, 2, 0, 0, 0});
    Append(&png, Big32(0x12345678));   // the checksum, which the header read does not need
    Append(&png, Repeated(0, 20));
    return png;
}

// ---- JPEG: a start of image, then segments ----

Bytes Segment(BYTE marker, const Bytes &payload)
{
    Bytes segment = {0xFF, marker};
    Append(&segment, Big16((UINT)payload.size() + 2));
    Append(&segment, payload);
    return segment;
}

Bytes App(BYTE n, size_t payloadBytes)
{
    return Segment((BYTE)(0xE0 + n), Repeated(0x41, payloadBytes));
}

Bytes Jfif()
{
    Bytes payload = Text("JFIF\0", 5);
    Append(&payload, {1, 1, 0, 0, 1, 0, 1, 0, 0});
    return Segment(0xE0, payload);
}

Bytes ExifApp1(const Bytes &tiff)
{
    Bytes payload = Text("Exif\0\0", 6);
    Append(&payload, tiff);
    return Segment(0xE1, payload);
}

Bytes Quantisation()
{
    Bytes payload = {0};
    Append(&payload, Repeated(1, 64));
    return Segment(0xDB, payload);
}

Bytes Huffman()
{
    Bytes payload = {0};
    Append(&payload, Repeated(0, 16));
    return Segment(0xC4, payload);
}

Bytes Frame(BYTE marker, UINT width, UINT height)
{
    Bytes payload = {8};
    Append(&payload, Big16(height));
    Append(&payload, Big16(width));
    Append(&payload, {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return Segment(marker, payload);
}

Bytes ScanStart()
{
    return Segment(0xDA, {1, 1, 0, 0, 63, 0});
}

Bytes Jpeg(const std::vector<Bytes> &segments)
{
    Bytes jpeg = {0xFF, 0xD8};
    for (const Bytes &segment : segments)
        Append(&jpeg, segment);
    Append(&jpeg, {0x12, 0x34, 0x56, 0xFF, 0xD9});
    return jpeg;
}

// ---- GIF: header, logical screen, optional colour table, blocks ----

Bytes Gif(const char *version, UINT screenWidth, UINT screenHeight, int colourTableBits,
          const std::vector<Bytes> &blocks)
{
    Bytes gif = Text(version, 6);
    Append(&gif, Little16(screenWidth));
    Append(&gif, Little16(screenHeight));
    BYTE flags = colourTableBits > 0 ? (BYTE)(0x80 | (colourTableBits - 1)) : 0;
    Append(&gif, {flags, 0, 0});
    if (colourTableBits > 0)
        Append(&gif, Repeated(0x7F, (size_t)3 << colourTableBits));
    for (const Bytes &block : blocks)
        Append(&gif, block);
    Append(&gif, {0x3B});
    return gif;
}

Bytes GraphicControl()
{
    return {0x21, 0xF9, 4, 0, 10, 0, 0, 0};
}

Bytes Looping()
{
    Bytes block = {0x21, 0xFF, 11};
    Append(&block, Text("NETSCAPE2.0", 11));
    Append(&block, {3, 1, 0, 0, 0});
    return block;
}

Bytes Comment(size_t bytes)
{
    Bytes block = {0x21, 0xFE};
    for (size_t left = bytes; left > 0;) {
        size_t part = left > 255 ? 255 : left;
        block.push_back((BYTE)part);
        Append(&block, Repeated('c', part));
        left -= part;
    }
    block.push_back(0);
    return block;
}

Bytes Image(UINT width, UINT height)
{
    Bytes block = {0x2C, 0, 0, 0, 0};
    Append(&block, Little16(width));
    Append(&block, Little16(height));
    Append(&block, {0, 2, 2, 0x44, 0x01, 0});
    return block;
}

// ---- BMP: file header, then an info header of the given size ----

Bytes Bmp(UINT infoSize, INT32 width, INT32 height)
{
    Bytes bmp = {'B', 'M'};
    Append(&bmp, Little32(1000));
    Append(&bmp, Little32(0));
    Append(&bmp, Little32(14 + infoSize));
    Append(&bmp, Little32(infoSize));
    if (infoSize == 12) {
        Append(&bmp, Little16((UINT)width));
        Append(&bmp, Little16((UINT)height));
        Append(&bmp, Little16(1));
        Append(&bmp, Little16(24));
    } else {
        Append(&bmp, Little32((UINT)width));
        Append(&bmp, Little32((UINT)height));
        Append(&bmp, Little16(1));
        Append(&bmp, Little16(24));
        Append(&bmp, Repeated(0, infoSize > 16 ? infoSize - 16 : 0));
    }
    Append(&bmp, Repeated(0x55, 64));
    return bmp;
}

struct HeaderCase {
    const char *name;
    Bytes bytes;
    PictureHeaderResult result;
    PictureFormat format;
    UINT width;
    UINT height;
};

void ExpectHeaders(const std::vector<HeaderCase> &cases)
{
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        PictureHeader header = ReadPictureHeader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(header.result, c.result);
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
}

const PictureHeaderResult sizeRead = PictureHeaderSizeRead;
const PictureHeaderResult cutShort = PictureHeaderCutShort;
const PictureHeaderResult broken = PictureHeaderBroken;

TEST(PictureHeader, Png)
{
    ExpectHeaders({
        {"valid", Png(64, 48), sizeRead, PictureFormatPng, 64, 48},
        {"lying 60000 x 60000", Png(60000, 60000), sizeRead, PictureFormatPng, 60000, 60000},
        {"sides above 2^31", Png(0x80000000u, 0xFFFFFFFFu), sizeRead, PictureFormatPng, 0x80000000u, 0xFFFFFFFFu},
        {"zero width", Png(0, 48), sizeRead, PictureFormatPng, 0, 48},
        {"cut after the signature", Cut(Png(64, 48), 8), cutShort, PictureFormatPng, 0, 0},
        {"cut inside the height", Cut(Png(64, 48), 23), cutShort, PictureFormatPng, 0, 0},
        {"cut right after the height", Cut(Png(64, 48), 24), sizeRead, PictureFormatPng, 64, 48},
        {"first chunk not IHDR", Png(64, 48, 13, "IDAT"), broken, PictureFormatPng, 0, 0},
        {"IHDR of another length", Png(64, 48, 12), broken, PictureFormatPng, 0, 0},
        {"signature cut short", Cut(Png(64, 48), 7), PictureHeaderOther, PictureFormatOther, 0, 0},
    });
}

TEST(PictureHeader, Jpeg)
{
    Bytes longExif = ExifApp1(Repeated(0, 60000));
    ExpectHeaders({
        {"baseline after JFIF", Jpeg({Jfif(), Quantisation(), Frame(0xC0, 640, 480), Huffman(), ScanStart()}),
         sizeRead, PictureFormatJpeg, 640, 480},
        {"APPn segments before the frame",
         Jpeg({longExif, App(2, 3000), App(13, 500), Segment(0xFE, Repeated('c', 100)), Quantisation(),
               Frame(0xC0, 4032, 3024)}),
         sizeRead, PictureFormatJpeg, 4032, 3024},
        {"progressive", Jpeg({Jfif(), Quantisation(), Huffman(), Frame(0xC2, 1024, 768), ScanStart()}), sizeRead,
         PictureFormatJpeg, 1024, 768},
        {"extended sequential", Jpeg({Frame(0xC1, 30, 20)}), sizeRead, PictureFormatJpeg, 30, 20},
        {"lossless", Jpeg({Frame(0xC3, 31, 21)}), sizeRead, PictureFormatJpeg, 31, 21},
        {"arithmetic progressive", Jpeg({Frame(0xCA, 32, 22)}), sizeRead, PictureFormatJpeg, 32, 22},
        // DHT (C4), JPG (C8) and DAC (CC) sit among the frame markers but are none.
        {"tables with frame-like markers first",
         Jpeg({Huffman(), Segment(0xC8, {0, 0}), Segment(0xCC, {0, 0}), Frame(0xC0, 33, 23)}), sizeRead,
         PictureFormatJpeg, 33, 23},
        {"lying 60000 x 60000", Jpeg({Jfif(), Quantisation(), Frame(0xC0, 60000, 60000), ScanStart()}), sizeRead,
         PictureFormatJpeg, 60000, 60000},
        {"fill bytes before markers",
         [] {
             Bytes j = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF};
             Append(&j, Jfif());
             Append(&j, {0xFF, 0xFF});
             Append(&j, Frame(0xC0, 34, 24));
             return j;
         }(),
         sizeRead, PictureFormatJpeg, 34, 24},
        {"stray bytes between segments, as the JPEG library skips them",
         [] {
             Bytes j = {0xFF, 0xD8};
             Append(&j, Jfif());
             Append(&j, {0x00, 0x12, 0xFF, 0x00});
             Append(&j, Frame(0xC0, 35, 25));
             return j;
         }(),
         sizeRead, PictureFormatJpeg, 35, 25},
        {"height 0 (defined later by DNL)", Jpeg({Frame(0xC0, 36, 0)}), sizeRead, PictureFormatJpeg, 36, 0},
        {"cut inside a long APP1", Cut(Jpeg({longExif, Frame(0xC0, 640, 480)}), 30000), cutShort, PictureFormatJpeg,
         0, 0},
        {"cut inside the frame header", Cut(Jpeg({Jfif(), Frame(0xC0, 640, 480)}), 2 + 18 + 6), cutShort,
         PictureFormatJpeg, 0, 0},
        {"start of image alone", Bytes({0xFF, 0xD8, 0xFF}), cutShort, PictureFormatJpeg, 0, 0},
        {"picture data before any frame", Jpeg({Jfif(), ScanStart(), Frame(0xC0, 640, 480)}), broken,
         PictureFormatJpeg, 0, 0},
        {"end of image before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xD9, 0xFF, 0xC0}), broken, PictureFormatJpeg, 0,
         0},
        {"segment length below 2", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0}), broken,
         PictureFormatJpeg, 0, 0},
        {"frame header too short for a size", Jpeg({Segment(0xC0, {8, 0, 10})}), broken, PictureFormatJpeg, 0, 0},
        {"start of image without a marker after it", Bytes({0xFF, 0xD8, 0x00, 0x00}), PictureHeaderOther,
         PictureFormatOther, 0, 0},
    });
}

TEST(PictureHeader, Gif)
{
    ExpectHeaders({
        {"89a with colour table and extensions", Gif("GIF89a", 64, 48, 8, {Looping(), GraphicControl(), Image(64, 48)}),
         sizeRead, PictureFormatGif, 64, 48},
        {"87a without colour table", Gif("GIF87a", 10, 20, 0, {Image(10, 20)}), sizeRead, PictureFormatGif, 10, 20},
        // The frame that is decoded and measured is the first image, not the logical screen.
        {"lying screen, small image", Gif("GIF89a", 60000, 60000, 1, {Image(64, 48)}), sizeRead, PictureFormatGif, 64,
         48},
        {"small screen, lying image", Gif("GIF89a", 64, 48, 1, {GraphicControl(), Image(60000, 60000)}), sizeRead,
         PictureFormatGif, 60000, 60000},
        {"image after a long comment", Gif("GIF89a", 64, 48, 2, {Comment(1000), Image(65535, 1)}), sizeRead,
         PictureFormatGif, 65535, 1},
        {"cut inside the screen", Cut(Gif("GIF89a", 64, 48, 0, {Image(64, 48)}), 12), cutShort, PictureFormatGif, 0,
         0},
        {"cut inside the colour table", Cut(Gif("GIF89a", 64, 48, 8, {Image(64, 48)}), 300), cutShort,
         PictureFormatGif, 0, 0},
        {"cut inside an extension", Cut(Gif("GIF89a", 64, 48, 0, {Comment(1000), Image(64, 48)}), 500), cutShort,
         PictureFormatGif, 0, 0},
        {"cut inside the image descriptor", Cut(Gif("GIF89a", 64, 48, 0, {Image(64, 48)}), 13 + 8), cutShort,
         PictureFormatGif, 0, 0},
        {"trailer before any image", Gif("GIF89a", 64, 48, 0, {GraphicControl()}), broken, PictureFormatGif, 0, 0},
        {"a block that is none of GIF's", Gif("GIF89a", 64, 48, 0, {Bytes({0x42, 0, 0}), Image(64, 48)}), broken,
         PictureFormatGif, 0, 0},
        {"another version", Gif("GIF90a", 64, 48, 0, {Image(64, 48)}), PictureHeaderOther, PictureFormatOther, 0, 0},
    });
}

TEST(PictureHeader, Bmp)
{
    ExpectHeaders({
        {"BITMAPINFOHEADER", Bmp(40, 64, 48), sizeRead, PictureFormatBmp, 64, 48},
        {"top-down (negative height)", Bmp(40, 64, -48), sizeRead, PictureFormatBmp, 64, 48},
        {"BITMAPV5HEADER", Bmp(124, 800, 600), sizeRead, PictureFormatBmp, 800, 600},
        {"OS/2 2.x header of 64 bytes", Bmp(64, 320, 200), sizeRead, PictureFormatBmp, 320, 200},
        {"OS/2 BITMAPCOREHEADER, 16-bit sides", Bmp(12, 640, 480), sizeRead, PictureFormatBmp, 640, 480},
        {"BITMAPCOREHEADER of the largest sides", Bmp(12, 0xFFFF, 0xFFFF), sizeRead, PictureFormatBmp, 65535, 65535},
        {"lying 60000 x 60000", Bmp(40, 60000, 60000), sizeRead, PictureFormatBmp, 60000, 60000},
        {"lying top-down", Bmp(40, 60000, -60000), sizeRead, PictureFormatBmp, 60000, 60000},
        {"zero height", Bmp(40, 64, 0), sizeRead, PictureFormatBmp, 64, 0},
        {"negative width", Bmp(40, -64, 48), broken, PictureFormatBmp, 0, 0},
        {"height of INT_MIN", Bmp(40, 64, (INT32)0x80000000u), broken, PictureFormatBmp, 0, 0},
        {"info header of 8 bytes", Bmp(8, 64, 48), broken, PictureFormatBmp, 0, 0},
        {"info header of 14 bytes", Bmp(14, 64, 48), broken, PictureFormatBmp, 0, 0},
        {"cut inside the info header's size", Cut(Bmp(40, 64, 48), 17), cutShort, PictureFormatBmp, 0, 0},
        {"cut inside the height", Cut(Bmp(40, 64, 48), 25), cutShort, PictureFormatBmp, 0, 0},
        {"core header cut inside the height", Cut(Bmp(12, 64, 48), 21), cutShort, PictureFormatBmp, 0, 0},
        {"cut right after the height", Cut(Bmp(40, 64, 48), 26), sizeRead, PictureFormatBmp, 64, 48},
    });
}

TEST(PictureHeader, OtherBytesAreLeftToTheImagingComponent)
{
    ExpectHeaders({
        {"nothing", Bytes(), PictureHeaderOther, PictureFormatOther, 0, 0},
        {"TIFF", Text("II*\0\x08\0\0\0", 8), PictureHeaderOther, PictureFormatOther, 0, 0},
        {"icon", Bytes({0, 0, 1, 0, 1, 0, 48, 48}), PictureHeaderOther, PictureFormatOther, 0, 0},
        {"OS/2 bitmap array", Text("BA\x28\0\0\0", 6), PictureHeaderOther, PictureFormatOther, 0, 0},
        {"text", Text("This is a text file.", 20), PictureHeaderOther, PictureFormatOther, 0, 0},
        {"one byte of a BMP", Bytes({'B'}), PictureHeaderOther, PictureFormatOther, 0, 0},
    });
}

// ---- The EXIF block of a JPEG ----

Bytes LittleTiff()
{
    Bytes tiff = Text("II*\0", 4);
    Append(&tiff, Little32(8));
    Append(&tiff, Little16(1));
    Append(&tiff, {0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0});
    Append(&tiff, Little32(0));
    return tiff;
}

TEST(JpegExifBlock, IsTheFirstExifApp1BeforeThePictureData)
{
    Bytes tiff = LittleTiff();
    Bytes xmp = Text("http://ns.adobe.com/xap/1.0/\0<x/>", 33);
    struct ExifCase {
        const char *name;
        Bytes bytes;
        bool found;
        size_t offset;   // of the TIFF block: after the APP1's marker, length and "Exif\0\0"
    };
    Bytes jfif = Jfif();
    const ExifCase cases[] = {
        {"first segment", Jpeg({ExifApp1(tiff), Frame(0xC0, 8, 8)}), true, 2 + 4 + 6},
        {"after JFIF", Jpeg({jfif, ExifApp1(tiff), Frame(0xC0, 8, 8)}), true, 2 + jfif.size() + 4 + 6},
        {"after an XMP APP1", Jpeg({Segment(0xE1, xmp), ExifApp1(tiff), Frame(0xC0, 8, 8)}), true,
         2 + (xmp.size() + 4) + 4 + 6},
        {"after the frame header, before the scan", Jpeg({Frame(0xC0, 8, 8), ExifApp1(tiff), ScanStart()}), true,
         2 + Frame(0xC0, 8, 8).size() + 4 + 6},
        {"none", Jpeg({jfif, Frame(0xC0, 8, 8), ScanStart()}), false, 0},
        {"only after the scan starts", Jpeg({Frame(0xC0, 8, 8), ScanStart(), ExifApp1(tiff)}), false, 0},
        {"an APP1 of another kind only", Jpeg({Segment(0xE1, xmp), Frame(0xC0, 8, 8)}), false, 0},
        {"EXIF identifier with nothing after it", Jpeg({Segment(0xE1, Text("Exif\0\0", 6)), Frame(0xC0, 8, 8)}),
         false, 0},
        {"cut inside the EXIF segment", Cut(Jpeg({ExifApp1(tiff), Frame(0xC0, 8, 8)}), 20), false, 0},
        {"not a JPEG", Png(8, 8), false, 0},
    };
    for (const ExifCase &c : cases) {
        SCOPED_TRACE(c.name);
        size_t offset = 99;
        size_t length = 99;
        EXPECT_EQ(FindJpegExifBlock(c.bytes.data(), c.bytes.size(), &offset, &length) != FALSE, c.found);
        EXPECT_EQ(offset, c.offset);
        if (c.found) {
            ASSERT_EQ(length, tiff.size());
            EXPECT_EQ(Bytes(c.bytes.begin() + offset, c.bytes.begin() + offset + length), tiff);
        } else {
            EXPECT_EQ(length, 0u);
        }
    }
}

TEST(TiffBlockHeader, GivesByteOrderAndFirstDirectory)
{
    struct TiffCase {
        const char *name;
        Bytes bytes;
        bool read;
        bool bigEndian;
        UINT directory;
    };
    Bytes big = Text("MM\0*", 4);
    Append(&big, Big32(8));
    Append(&big, Repeated(0, 18));
    Bytes later = Text("II*\0", 4);
    Append(&later, Little32(26));
    Append(&later, Repeated(0, 30));
    const TiffCase cases[] = {
        {"little-endian", LittleTiff(), true, false, 8},
        {"big-endian", big, true, true, 8},
        {"directory further on", later, true, false, 26},
        {"directory at the block's last two bytes", Cut(later, 28), true, false, 26},
        {"directory past the block", Cut(later, 27), false, false, 0},
        {"directory inside the header", [] {
             Bytes b = Text("II*\0", 4);
             Append(&b, Little32(4));
             Append(&b, Repeated(0, 10));
             return b;
         }(), false, false, 0},
        {"mixed byte order mark", Text("IM*\0\x08\0\0\0\0\0", 10), false, false, 0},
        {"wrong magic number", Text("II+\0\x08\0\0\0\0\0", 10), false, false, 0},
        {"cut inside the header", Cut(LittleTiff(), 7), false, false, 0},
    };
    for (const TiffCase &c : cases) {
        SCOPED_TRACE(c.name);
        BOOL bigEndian = 7;
        UINT directory = 7;
        EXPECT_EQ(ReadTiffBlockHeader(c.bytes.data(), c.bytes.size(), &bigEndian, &directory) != FALSE, c.read);
        EXPECT_EQ(bigEndian != FALSE, c.bigEndian);
        EXPECT_EQ(directory, c.directory);
    }
}

// ---- The first bytes of a file ----

class PictureFileStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WCHAR temporary[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, temporary), 0u);
        path = std::wstring(temporary) + L"tickabee-picture-file-start.bin";
    }
    void TearDown() override
    {
        DeleteFileW(path.c_str());
    }
    void Write(const Bytes &bytes)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        BOOL wrote = bytes.empty() || WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
        CloseHandle(file);
        ASSERT_TRUE(wrote);
        ASSERT_EQ(written, (DWORD)bytes.size());
    }

    std::wstring path;
};

// APP2 segments of the largest size, as colour profiles come, `count` of them.
std::vector<Bytes> LargeSegments(int count)
{
    std::vector<Bytes> segments(count, App(2, 65533));
    return segments;
}

TEST_F(PictureFileStartTest, ReadsOnWhereAJpegsFrameHeaderLiesBeyondTheFirstBytes)
{
    const struct {
        const char *name;
        int largeSegments;
        PictureHeaderResult result;
        UINT width;
    } cases[] = {
        {"frame header in the first 64 KB", 0, sizeRead, 640},
        {"frame header at 192 KB", 3, sizeRead, 641},
        {"frame header at 15.9 MB", 254, sizeRead, 642},
        {"frame header beyond 16 MB", 258, cutShort, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> segments = LargeSegments(c.largeSegments);
        segments.push_back(Frame(0xC0, 640 + (UINT)(&c - cases), 480));
        Bytes jpeg = Jpeg(segments);
        Write(jpeg);
        PictureFileStart start;
        ASSERT_TRUE(ReadPictureFileStart(path.c_str(), &start));
        EXPECT_EQ(start.header.result, c.result);
        EXPECT_EQ(start.header.format, PictureFormatJpeg);
        EXPECT_EQ(start.header.width, c.width);
        // What was read is the file's start, and no more than needed beyond the first 64 KB.
        ASSERT_NE(start.bytes, (BYTE *)NULL);
        const size_t longestRead = 16 * 1024 * 1024;
        EXPECT_EQ(start.count, jpeg.size() < longestRead ? jpeg.size() : longestRead);
        EXPECT_EQ(memcmp(start.bytes, jpeg.data(), start.count), 0);
        ReleasePictureFileStart(&start);
        EXPECT_EQ(start.bytes, (BYTE *)NULL);
    }
}

TEST_F(PictureFileStartTest, ReadsTheFirst64KBOfOtherFilesAndWholeSmallOnes)
{
    const struct {
        const char *name;
        Bytes bytes;
        size_t count;
        PictureHeaderResult result;
    } cases[] = {
        {"empty", Bytes(), 0, PictureHeaderOther},
        {"a PNG cut short", Cut(Png(64, 48), 10), 10, cutShort},
        {"a BMP", Bmp(40, 64, 48), Bmp(40, 64, 48).size(), sizeRead},
        {"200 KB of something else", Repeated('x', 200 * 1024), 64 * 1024, PictureHeaderOther},
        {"a PNG of 200 KB", [] {
             Bytes png = Png(64, 48);
             Append(&png, Repeated(0, 200 * 1024));
             return png;
         }(), 64 * 1024, sizeRead},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        PictureFileStart start;
        ASSERT_TRUE(ReadPictureFileStart(path.c_str(), &start));
        EXPECT_EQ(start.count, c.count);
        EXPECT_EQ(start.header.result, c.result);
        ReleasePictureFileStart(&start);
    }
}

TEST_F(PictureFileStartTest, AFileThatCannotBeOpenedHoldsNothing)
{
    DeleteFileW(path.c_str());
    PictureFileStart start;
    start.bytes = (BYTE *)&start;
    EXPECT_FALSE(ReadPictureFileStart(path.c_str(), &start));
    EXPECT_EQ(start.bytes, (BYTE *)NULL);
    EXPECT_EQ(start.count, 0u);
    WCHAR temporary[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temporary), 0u);
    EXPECT_FALSE(ReadPictureFileStart(temporary, &start));   // a folder
}

// ---- Orientation ----

TEST(Orientation, OnlyOneToEightCount)
{
    const struct {
        UINT value;
        int usable;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {8, 8}, {9, 1}, {255, 1}, {65535, 1}, {0x10006, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(UsableOrientation(c.value), c.usable) << c.value;
    for (int orientation = 1; orientation <= 8; ++orientation)
        EXPECT_EQ(OrientationSwapsSides(orientation) != FALSE, orientation >= 5) << orientation;
}

// Where the drawing platform's rotate-flip puts stored pixel (x, y) of a width x height
// picture: a quarter turn clockwise `turns` times, then mirrored left to right for the
// FlipX kinds (RotateFlipType: the turns in the low two bits, FlipX in the third).
POINT AfterRotateFlip(RotateFlipType type, int width, int height, int x, int y)
{
    int turns = (int)type & 3;
    for (int i = 0; i < turns; ++i) {
        int turnedX = height - 1 - y;   // a quarter turn clockwise of a width x height picture
        y = x;
        x = turnedX;
        int side = width;
        width = height;
        height = side;
    }
    if ((int)type & 4)
        x = width - 1 - x;
    POINT shown = {x, y};
    return shown;
}

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

POINT CornerOf(Corner corner, int width, int height)
{
    POINT point = {corner == TopRight || corner == BottomRight ? width - 1 : 0,
                   corner == BottomLeft || corner == BottomRight ? height - 1 : 0};
    return point;
}

// The tag's meaning in its own terms: which upright corner the stored picture's first pixel,
// the last pixel of its first row and the first pixel of its last row end up in.
struct OrientationMeaning {
    int orientation;
    Corner firstPixel;
    Corner endOfFirstRow;
    Corner startOfLastRow;
};

const OrientationMeaning meanings[] = {
    {1, TopLeft, TopRight, BottomLeft},      // first row at the top, first column on the left
    {2, TopRight, TopLeft, BottomRight},     // first row at the top, first column on the right
    {3, BottomRight, BottomLeft, TopRight},  // first row at the bottom, first column on the right
    {4, BottomLeft, BottomRight, TopLeft},   // first row at the bottom, first column on the left
    {5, TopLeft, BottomLeft, TopRight},      // first row on the left, first column at the top
    {6, TopRight, BottomRight, TopLeft},     // first row on the right, first column at the top
    {7, BottomRight, TopRight, BottomLeft},  // first row on the right, first column at the bottom
    {8, BottomLeft, TopLeft, BottomRight},   // first row on the left, first column at the bottom
};

TEST(Orientation, RotateFlipShowsEachValueUpright)
{
    const int width = 7;
    const int height = 5;
    for (const OrientationMeaning &m : meanings) {
        SCOPED_TRACE(m.orientation);
        RotateFlipType type = UprightRotateFlip(m.orientation);
        bool swaps = OrientationSwapsSides(m.orientation) != FALSE;
        int uprightWidth = swaps ? height : width;
        int uprightHeight = swaps ? width : height;
        const struct {
            int x, y;
            Corner corner;
        } probes[] = {{0, 0, m.firstPixel}, {width - 1, 0, m.endOfFirstRow}, {0, height - 1, m.startOfLastRow}};
        for (const auto &p : probes) {
            POINT shown = AfterRotateFlip(type, width, height, p.x, p.y);
            POINT expected = CornerOf(p.corner, uprightWidth, uprightHeight);
            EXPECT_EQ(shown.x, expected.x) << p.x << "," << p.y;
            EXPECT_EQ(shown.y, expected.y) << p.x << "," << p.y;
        }
    }
    EXPECT_EQ(UprightRotateFlip(0), RotateNoneFlipNone);
    EXPECT_EQ(UprightRotateFlip(9), RotateNoneFlipNone);
}

TEST(Orientation, StoredRectIsExactlyWhatBecomesTheUprightCorner)
{
    const int width = 7;
    const int height = 5;
    const SIZE corners[] = {{1, 1}, {3, 2}, {2, 4}, {5, 3}, {6, 6}, {7, 5}, {5, 7}, {100, 100}, {100, 2}};
    for (const OrientationMeaning &m : meanings) {
        RotateFlipType type = UprightRotateFlip(m.orientation);
        for (const SIZE &corner : corners) {
            SCOPED_TRACE(testing::Message() << "orientation " << m.orientation << ", corner " << corner.cx << " x "
                                            << corner.cy);
            StoredRect rect = StoredRectOfUprightCorner(m.orientation, width, height, corner.cx, corner.cy);
            // Every stored pixel is inside the rectangle exactly when it shows in the corner.
            int inside = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    POINT shown = AfterRotateFlip(type, width, height, x, y);
                    bool inCorner = shown.x < corner.cx && shown.y < corner.cy;
                    bool inRect = x >= (int)rect.x && x < (int)(rect.x + rect.width) && y >= (int)rect.y
                        && y < (int)(rect.y + rect.height);
                    EXPECT_EQ(inRect, inCorner) << x << "," << y;
                    inside += inCorner ? 1 : 0;
                }
            }
            EXPECT_EQ((int)(rect.width * rect.height), inside);
        }
    }
}

// A PNG's first bytes stating width x height: the signature and the IHDR chunk.
std::vector<BYTE> PngStart(UINT width, UINT height)
{
    std::vector<BYTE> bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (UINT side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back((BYTE)(side >> shift));
    for (BYTE b : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        bytes.push_back(b);
    return bytes;
}

struct MayDecodeCase {
    const char *what;
    const wchar_t *name;
    std::vector<BYTE> bytes;
    BOOL may;
};

// Which files a clock may choose at all, from their first bytes and their name alone.
TEST(PictureChoice, OnlyAFileWhoseFirstBytesMayBeAPictureIsChosen)
{
    const std::string text = "not a picture at all, only words";
    const std::vector<BYTE> words(text.begin(), text.end());
    const std::vector<BYTE> png = PngStart(640, 480);
    const MayDecodeCase cases[] = {
        {"a PNG", L"C:\\p\\Image\\01.png", png, TRUE},
        {"a PNG named as a JPEG (decoders go by the bytes)", L"01.jpg", png, TRUE},
        {"an empty file", L"01.png", {}, FALSE},
        {"words named as a JPEG", L"01.jpg", words, FALSE},
        {"words named as a PNG", L"01.PNG", words, FALSE},
        {"words named as a GIF", L"01.gif", words, FALSE},
        {"words named as a bitmap", L"01.bmp", words, FALSE},
        {"a PNG cut short", L"01.png", std::vector<BYTE>(png.begin(), png.begin() + 12), FALSE},
        {"a PNG too large to decode", L"01.png", PngStart(100000, 100000), FALSE},
        {"words named as a TIFF: the imaging component's to try", L"01.tif", words, TRUE},
        {"words without an extension", L"photo", words, TRUE},
        {"a folder's dot is no extension", L"C:\\my.jpg\\photo", words, TRUE},
    };
    for (const MayDecodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        PictureFileStart start;
        ZeroMemory(&start, sizeof(start));
        start.bytes = c.bytes.empty() ? NULL : const_cast<BYTE *>(c.bytes.data());
        start.count = c.bytes.size();
        start.header = ReadPictureHeader(start.bytes, start.count);
        EXPECT_EQ(PictureStartMayDecode(c.name, &start), c.may);
    }
    EXPECT_FALSE(PictureStartMayDecode(L"01.png", NULL));
}

}  // namespace
