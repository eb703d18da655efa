// What the first bytes of a picture file say before any decoder sees it: the pixel size
// stated in the header of a PNG, JPEG, GIF or BMP, and where a JPEG keeps its EXIF block.
// Only a few fixed fields are read; the pixels and the metadata are the imaging
// component's to decode.
#pragma once
#include <windows.h>

enum PictureFormat {
    PictureFormatOther,   // none of the four below: another format, or no picture at all
    PictureFormatPng,
    PictureFormatJpeg,
    PictureFormatGif,
    PictureFormatBmp
};

enum PictureHeaderResult {
    PictureHeaderOther,      // not one of the four formats: the imaging component decides
    PictureHeaderSizeRead,   // width and height hold what the header states
    PictureHeaderCutShort,   // one of the four, but the bytes end before its size
    PictureHeaderBroken      // one of the four whose header cannot be followed to a size
};

struct PictureHeader {
    PictureHeaderResult result;
    PictureFormat format;
    UINT width;   // as stated, whatever their size; 0 unless the size was read
    UINT height;
};

// The size stated by the header at the start of a file, of which `count` bytes are given.
// PNG: the IHDR chunk. JPEG: the first frame header (SOF0 to SOF15, baseline, progressive
// or lossless), found by walking the segments before it. GIF: the first image descriptor,
// which is the frame the imaging component decodes and measures; the logical screen
// around it is not used. BMP: the info header, BITMAPCOREHEADER (16-bit sides) or any of
// the longer ones (32-bit sides); a negative height is a top-down picture of that height.
PictureHeader ReadPictureHeader(const BYTE *bytes, size_t count);

// Where the TIFF-structured block of a JPEG's EXIF segment (the first APP1 that begins
// "Exif\0\0") lies in `bytes`: from *offset, *length bytes. FALSE when the segments before
// the picture data hold none, or the bytes end first.
BOOL FindJpegExifBlock(const BYTE *bytes, size_t count, size_t *offset, size_t *length);

// The eight-byte header of a TIFF-structured block: its byte order and where its first
// directory (IFD) starts, from the start of the block. FALSE when it is no such header or
// the directory would start outside the block.
BOOL ReadTiffBlockHeader(const BYTE *bytes, size_t count, BOOL *bigEndian, UINT *firstDirectory);

// The first bytes of a file as ReadPictureHeader wants them, with what they say: 64 KB, or
// up to 16 MB when a JPEG's segments run on beyond that before its frame header. FALSE, with
// nothing held, when the file cannot be opened or read. ReleasePictureFileStart frees them.
struct PictureFileStart {
    BYTE *bytes;
    size_t count;
    PictureHeader header;
};
BOOL ReadPictureFileStart(const WCHAR *path, PictureFileStart *start);
void ReleasePictureFileStart(PictureFileStart *start);
