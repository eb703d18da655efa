// Loading the pictures of the two picture folders: the largest picture the clock and the
// dialog's previews take, the pixel size read from a file's header without decoding it,
// decoding at reduced size for small previews, and photos turned upright by their
// orientation tag (EXIF in a JPEG, the first directory of a TIFF).
#pragma once
#include <windows.h>

#include "render/gdiplus_flat.h"
#include "render/picture_header.h"

enum {
    MaxPictureSide = 16384   // pixels, either side
};
// 64 megapixels (64 x 1024 x 1024): a quarter of a gigabyte once decoded to 32 bits a pixel.
const unsigned long long maxPicturePixels = 64ull * 1024 * 1024;

// Whether a picture of width x height is one we decode: neither side 0 or above
// MaxPictureSide, and no more than maxPicturePixels in all.
BOOL PictureSizeAcceptable(UINT width, UINT height);

// The pixel size of the first frame of a picture file as stored (not turned upright), read
// from the file's header; the pixels are not decoded. PNG, JPEG, GIF and BMP headers are
// read by ReadPictureHeader, without opening a decoder; other files through the platform's
// imaging component. FALSE when neither can tell (it may still be a picture only the
// drawing platform reads).
BOOL ReadPictureSize(const WCHAR *path, UINT *width, UINT *height);

// The picture at `path` as a drawing-platform image, upright, or NULL when it does not load
// or is larger than PictureSizeAcceptable allows. Such a picture is refused before its pixels
// are decoded: a PNG, JPEG, GIF or BMP from the size its header states before any decoder
// opens the file (as is one whose header is cut short or broken), others from the size the
// imaging component reads. The imaging component decodes what it knows, once, with its
// transparency, and a JPEG or TIFF with an orientation tag (1 to 8) is turned and mirrored
// upright; the drawing platform loads the rest (metafiles), which is measured once loaded.
// The caller disposes of it.
GpImage *LoadLimitedPicture(const WCHAR *path);

// The same, but of a picture larger than width x height only the upright picture's top-left
// width x height pixels: all that a tiling of it from the corner shows in an area of that size.
GpImage *LoadPictureCorner(const WCHAR *path, int width, int height);

// For a preview that draws a picture's longer side `longerSide` pixels long (or shorter): the
// picture as LoadLimitedPicture loads it, except that a JPEG is decoded at a size reduced by
// 2, 4 or 8 whose longer side is still at least that long (through the JPEG decoder's own
// scaling where the imaging component has it, else reduced once decoded). The upright
// picture's own size goes to width and height, whatever size it was decoded at; 0 when it
// did not load.
GpImage *LoadPreviewPicture(const WCHAR *path, int longerSide, UINT *width, UINT *height);

// How a picture is to be drawn, for decoding it no larger than drawn: whole (nothing is
// known of its size on screen), shrunk to fit a square box as the dial's middle picture is
// (FitPicture, never enlarged), scaled to cover an area as a filling wallpaper is
// (CoverPicture), or as the photo style places it over an area (PlacePhoto).
enum PictureScaling {
    PictureAtOwnSize,
    PictureFittedInSquare,
    PictureCoveringArea,
    PicturePlacedAsPhoto
};
struct PictureTarget {
    PictureScaling scaling;
    int boxWidth;    // the box's side for PictureFittedInSquare; the area's width for the other two
    int boxHeight;   // the area's height for PictureCoveringArea and PicturePlacedAsPhoto
};

// The size a picture whose upright size is width x height is decoded at for `target`: the
// size it is drawn at where that is smaller than its own, else its own (a picture is never
// decoded larger than it is). 0 x 0 for a picture with a side of 0.
void ChooseDecodedSize(const PictureTarget *target, UINT width, UINT height, UINT *decodedWidth, UINT *decodedHeight);

// The picture as LoadLimitedPicture loads it (the same header checks and limits first), but
// decoded at the size ChooseDecodedSize gives for `target`: through the JPEG decoder's own
// scaling by 2, 4 or 8 where the imaging component has it (to the smallest reduction not
// smaller than that size, the rest left to the drawing), else reduced by the component's
// scaler on the way out of the decoder, its transparency kept. The upright picture's own size
// goes to width and height, whatever size it was decoded at; 0 when it did not load.
GpImage *LoadScaledPicture(const WCHAR *path, const PictureTarget *target, UINT *width, UINT *height);

// The reduction LoadPreviewPicture picks for a JPEG: the largest of 1, 2, 4 and 8 that leaves the picture's
// longer side, rounded up, at least `longerSide` long.
int ChooseReduction(UINT width, UINT height, int longerSide);

// Whether a file named `name` whose first bytes are `start` may be given to a decoder at all,
// as a picture to choose (no decoding, nothing more read): not empty; a PNG, JPEG, GIF or BMP
// only with a header that states a size within the limits; and a file named as one of those
// four (.png, .jpg, .jpeg, .jpe, .jfif, .gif, .bmp, .dib) whose bytes are none of them is
// no picture either. Other files are the imaging component's to try.
BOOL PictureStartMayDecode(const WCHAR *name, const PictureFileStart *start);

// The same for the file at `path`, its first bytes read (64 KB or so).
BOOL PictureFileMayDecode(const WCHAR *path);
