// The static dial face, drawn into the face buffer once per buffer.
#include "render/clock_parts.h"

#include <limits.h>
#include <strsafe.h>

#include "render/clock_date.h"
#include "render/photo_layout.h"
#include "render/typeface.h"

namespace {

// The numerals' characters, for one choice of family that draws all twelve alike.
const WCHAR numeralCharacters[] = L"0123456789";
const ARGB white = 0xFFFFFFFF;
const ARGB dialShadowColor = 0x20000000;
// The photo style's dial: white at alpha 176 of 255, so that the photo shows through it while
// the numerals, the hands and the caption keep the dial style's contrast.
const ARGB photoDialColor = 0xB0FFFFFF;
const ARGB outlineColor = 0xFF4B4B4B;
const ARGB captionColor = 0xFFE6E6E6;
const ARGB captionHaloColor = 0x70000000;   // black at alpha 112 of 255
const int dialShadowOffset = 7;   // pixels, whatever the screen size

UINT PictureWidth(GpImage *image)
{
    UINT width = 0;
    if (image != NULL)
        GdipGetImageWidth(image, &width);
    return width;
}

UINT PictureHeight(GpImage *image)
{
    UINT height = 0;
    if (image != NULL)
        GdipGetImageHeight(image, &height);
    return height;
}

// The wallpaper repeated at its own size from the world's origin over (left, top, width,
// height) with a texture brush: for a picture TileWallpaper cannot copy (a metafile).
void FillWallpaperTexture(GpGraphics *graphics, int left, int top, int width, int height, GpImage *wallpaper)
{
    GpTexture *texture = NULL;
    GdipCreateTexture(wallpaper, WrapModeTile, &texture);
    GdipFillRectangleI(graphics, (GpBrush *)texture, left, top, width, height);
    if (texture != NULL)
        GdipDeleteBrush((GpBrush *)texture);
}

// The wallpaper repeated `across` x `down` times into a new bitmap of its own format with
// transparency, copied at its own size (picture by picture along the first row, then row by
// row); NULL when it could not be made.
GpBitmap *RepeatWallpaper(GpImage *wallpaper, int tileWidth, int tileHeight, int across, int down)
{
    GpBitmap *row = NULL;
    GpBitmap *pattern = NULL;
    if (GdipCreateBitmapFromScan0(tileWidth * across, tileHeight, 0, PixelFormat32bppARGB, NULL, &row) != Ok)
        return NULL;
    if (GdipCreateBitmapFromScan0(tileWidth * across, tileHeight * down, 0, PixelFormat32bppARGB, NULL, &pattern)
        != Ok) {
        GdipDisposeImage((GpImage *)row);
        return NULL;
    }
    BOOL copied = TRUE;
    GpImage *sources[2] = {wallpaper, (GpImage *)row};
    GpImage *targets[2] = {(GpImage *)row, (GpImage *)pattern};
    for (int pass = 0; pass < 2 && copied; ++pass) {
        GpGraphics *target = NULL;
        if (GdipGetImageGraphicsContext(targets[pass], &target) != Ok) {
            copied = FALSE;
            break;
        }
        // Each pixel as it is, its transparency kept, none blended or resampled.
        GdipSetCompositingMode(target, CompositingModeSourceCopy);
        GdipSetInterpolationMode(target, InterpolationModeNearestNeighbor);
        GdipSetPixelOffsetMode(target, PixelOffsetModeHalf);
        int count = pass == 0 ? across : down;
        for (int i = 0; i < count && copied; ++i) {
            int x = pass == 0 ? i * tileWidth : 0;
            int y = pass == 0 ? 0 : i * tileHeight;
            int w = pass == 0 ? tileWidth : tileWidth * across;
            copied = GdipDrawImageRectRectI(target, sources[pass], x, y, w, tileHeight, 0, 0, w, tileHeight,
                                            UnitPixel, NULL, NULL, NULL)
                  == Ok;
        }
        GdipDeleteGraphics(target);
    }
    GdipDisposeImage((GpImage *)row);
    if (!copied) {
        GdipDisposeImage((GpImage *)pattern);
        return NULL;
    }
    return pattern;
}

// The wallpaper repeated at its own size from the world's origin over (left, top, width,
// height), as a texture brush tiles it, but copied picture by picture: a texture fill is
// sampled pixel by pixel where the platform does it in software (about a second for a whole
// 1920 x 1080 face under Wine), while an unscaled picture is copied as a block. A small
// wallpaper is first repeated into a pattern about wallpaperPatternSide pixels a side, so
// that a few copies cover the face. FALSE when it could not be drawn so (nothing drawn then).
const int wallpaperPatternSide = 256;
BOOL TileWallpaper(GpGraphics *graphics, int left, int top, int width, int height, GpImage *wallpaper)
{
    ImageType type = ImageTypeUnknown;
    UINT pictureWidth = PictureWidth(wallpaper);
    UINT pictureHeight = PictureHeight(wallpaper);
    if (GdipGetImageType(wallpaper, &type) != Ok || type != ImageTypeBitmap || pictureWidth == 0
        || pictureHeight == 0 || pictureWidth > INT_MAX / 2 || pictureHeight > INT_MAX / 2)
        return FALSE;
    int tileWidth = (int)pictureWidth;
    int tileHeight = (int)pictureHeight;
    int across = tileWidth < wallpaperPatternSide ? (wallpaperPatternSide + tileWidth - 1) / tileWidth : 1;
    int down = tileHeight < wallpaperPatternSide ? (wallpaperPatternSide + tileHeight - 1) / tileHeight : 1;
    GpImage *pattern = wallpaper;
    GpBitmap *repeated = NULL;
    if (across > 1 || down > 1) {
        repeated = RepeatWallpaper(wallpaper, tileWidth, tileHeight, across, down);
        if (repeated == NULL)
            return FALSE;
        pattern = (GpImage *)repeated;
    }
    int patternWidth = tileWidth * across;
    int patternHeight = tileHeight * down;
    InterpolationMode interpolation = InterpolationModeDefault;
    PixelOffsetMode offset = PixelOffsetModeDefault;
    GdipGetInterpolationMode(graphics, &interpolation);
    GdipGetPixelOffsetMode(graphics, &offset);
    GdipSetInterpolationMode(graphics, InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    GdipSetClipRectI(graphics, left, top, width, height, CombineModeReplace);
    // The first pattern at or before the area's top-left corner, as the tiles from the origin fall.
    int firstX = left >= 0 ? left - left % patternWidth : left - (patternWidth - 1 - (-left - 1) % patternWidth);
    int firstY = top >= 0 ? top - top % patternHeight : top - (patternHeight - 1 - (-top - 1) % patternHeight);
    BOOL drawn = TRUE;
    for (long long y = firstY; y < (long long)top + height && drawn; y += patternHeight)
        for (long long x = firstX; x < (long long)left + width && drawn; x += patternWidth)
            drawn = GdipDrawImageRectRectI(graphics, pattern, (INT)x, (INT)y, patternWidth, patternHeight, 0, 0,
                                           patternWidth, patternHeight, UnitPixel, NULL, NULL, NULL)
                 == Ok;
    GdipResetClip(graphics);
    GdipSetInterpolationMode(graphics, interpolation);
    GdipSetPixelOffsetMode(graphics, offset);
    if (repeated != NULL)
        GdipDisposeImage((GpImage *)repeated);
    return drawn;
}

// The wallpaper repeated at its own size from the clock's top-left corner, over the margin
// around it too, or plain white.
void DrawWallpaper(GpGraphics *graphics, int width, int height, int margin, GpImage *wallpaper)
{
    if (PictureWidth(wallpaper) != 0) {
        int left = -margin, top = -margin, areaWidth = width + 2 * margin, areaHeight = height + 2 * margin;
        if (!TileWallpaper(graphics, left, top, areaWidth, areaHeight, wallpaper))
            FillWallpaperTexture(graphics, left, top, areaWidth, areaHeight, wallpaper);
    } else {
        GdipGraphicsClear(graphics, white);
    }
}

// The wallpaper scaled to cover the whole face, the margin around the clock too, and centred
// on it (CoverPicture), over white (what its transparent parts show). It is drawn as an image,
// never as a texture fill (which some platforms sample pixel by pixel): a picture decoded at
// the size it covers the face with is copied as it is; another is scaled, its edges taken from
// its own edge pixels rather than faded into what lies under them.
void DrawFilledWallpaper(GpGraphics *graphics, int width, int height, int margin, const ClockPictures *pictures)
{
    GdipGraphicsClear(graphics, white);
    GpImage *wallpaper = pictures->wallpaper;
    UINT ownWidth = 0;
    UINT ownHeight = 0;
    OwnPictureSize(wallpaper, pictures->wallpaperWidth, pictures->wallpaperHeight, &ownWidth, &ownHeight);
    PictureRect rect;
    if (!CoverPicture(-margin, -margin, width + 2 * margin, height + 2 * margin, ownWidth, ownHeight, &rect))
        return;
    DrawPictureIn(graphics, wallpaper, &rect, InterpolationModeHighQualityBicubic);
}

void DrawDial(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r, ARGB discColor)
{
    int cx = inputs->geometry.centerX;
    int cy = inputs->geometry.centerY;
    // The shadow is shifted 7 pixels right and down and is 7 pixels larger.
    GdipSetSolidFillColor(inputs->brush, dialShadowColor);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, cx - r->r90 + dialShadowOffset,
                     cy - r->r90 + dialShadowOffset, 2 * r->r90 + dialShadowOffset,
                     2 * r->r90 + dialShadowOffset);
    GdipSetSolidFillColor(inputs->brush, discColor);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, cx - r->r85, cy - r->r85, 2 * r->r85, 2 * r->r85);
}

// The picture in the middle of the dial, its lower edge no lower than `maxBottom`; its lower
// edge (cy when nothing was drawn). It is fitted by its own size: it may have been decoded at
// the size drawn, or near it.
int DrawMiddlePicture(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r,
                      const ClockPictures *pictures, int maxBottom)
{
    GpImage *picture = pictures->picture;
    UINT width = 0;
    UINT height = 0;
    OwnPictureSize(picture, pictures->pictureWidth, pictures->pictureHeight, &width, &height);
    PictureRect rect;
    if (picture == NULL
        || !FitPicture(inputs->geometry.centerX, inputs->geometry.centerY, r->pictureBox, width, height, &rect)
        || !LimitPictureBottom(&rect, inputs->geometry.centerX, inputs->geometry.centerY, maxBottom))
        return inputs->geometry.centerY;
    GdipDrawImageRectI(graphics, picture, rect.x, rect.y, rect.width, rect.height);
    return rect.y + rect.height;
}

void AddCircle(GpPath *path, int cx, int cy, int radius)
{
    GdipAddPathEllipseI(path, cx - radius, cy - radius, 2 * radius, 2 * radius);
}

// The outer ring, light at the top-left, and the thin bevel ring inside it, shaded
// the other way. Under the alternate fill rule two circles make a ring.
void DrawRings(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r)
{
    int cx = inputs->geometry.centerX;
    int cy = inputs->geometry.centerY;
    GpPath *path = NULL;
    GdipCreatePath(FillModeAlternate, &path);
    GpPoint start = {cx - r->r85, cy - r->r85};
    GpPoint end = {cx + r->r85, cy + r->r85};
    GpLineGradient *gradient = NULL;
    GdipCreateLineBrushI(&start, &end, inputs->fullColor, inputs->darkColor, WrapModeTile, &gradient);

    AddCircle(path, cx, cy, r->r90);
    AddCircle(path, cx, cy, r->r80);
    GdipFillPath(graphics, (GpBrush *)gradient, path);

    GdipResetPath(path);
    GdipSetLineColors(gradient, inputs->darkColor, inputs->fullColor);
    AddCircle(path, cx, cy, r->r82);
    AddCircle(path, cx, cy, r->r80);
    GdipFillPath(graphics, (GpBrush *)gradient, path);

    if (gradient != NULL)
        GdipDeleteBrush((GpBrush *)gradient);
    if (path != NULL)
        GdipDeletePath(path);
}

// `path` without its figures of a single point. Some glyph outlines hold one (a stray point
// beside a letter's accent); it draws nothing, but Wine's GDI+ fails the fill and the outline
// of every figure after it. Returns the path to draw: `path` itself, or a new one in its place.
GpPath *WithoutLoneFigures(GpPath *path)
{
    INT count = 0;
    if (GdipGetPointCount(path, &count) != Ok || count <= 0)
        return path;
    PointF *points = (PointF *)HeapAlloc(GetProcessHeap(), 0, count * sizeof(PointF));
    BYTE *types = (BYTE *)HeapAlloc(GetProcessHeap(), 0, count);
    INT kept = count;
    if (points != NULL && types != NULL && GdipGetPathPoints(path, points, count) == Ok
        && GdipGetPathTypes(path, types, count) == Ok) {
        kept = 0;
        for (INT start = 0; start < count;) {
            INT end = start + 1;
            while (end < count && (types[end] & PathPointTypePathTypeMask) != PathPointTypeStart)
                ++end;
            if (end - start > 1) {
                MoveMemory(points + kept, points + start, (end - start) * sizeof(PointF));
                MoveMemory(types + kept, types + start, end - start);
                kept += end - start;
            }
            start = end;
        }
    }
    if (kept < count) {
        GpPath *clean = NULL;
        if (kept == 0) {
            GdipResetPath(path);
        } else if (GdipCreatePath2(points, types, kept, FillModeAlternate, &clean) == Ok) {
            GdipDeletePath(path);
            path = clean;
        }
    }
    if (points != NULL)
        HeapFree(GetProcessHeap(), 0, points);
    if (types != NULL)
        HeapFree(GetProcessHeap(), 0, types);
    return path;
}

// Shrinks and moves a caption's path, where it would reach past the dial, to lie within it.
void KeepWithinDial(GpPath *path, const ClockFrameInputs *inputs, int r80, int inset)
{
    RectF bounds = {0.0f, 0.0f, 0.0f, 0.0f};
    if (GdipGetPathWorldBounds(path, &bounds, NULL, NULL) != Ok)
        return;
    CaptionFit fit = FitCaption(bounds.X, bounds.Y, bounds.Width, bounds.Height, &inputs->geometry, r80, inset);
    if (fit.scale == 1.0 && fit.dx == 0.0 && fit.dy == 0.0)
        return;
    GpMatrix *matrix = NULL;
    if (GdipCreateMatrix2((REAL)fit.scale, 0.0f, 0.0f, (REAL)fit.scale, (REAL)fit.dx, (REAL)fit.dy, &matrix) != Ok)
        return;
    GdipTransformPath(path, matrix);
    GdipDeleteMatrix(matrix);
}

// The bounds of a path's ink: of its points. A glyph's outline has points on its curves at
// their extremes, so its control points reach no further than its ink. (The path is not
// flattened first: Wine's 64-bit GdipFlattenPath recurses without end on a degenerate curve far
// from the origin, and overflows the stack.) FALSE, with `ink` empty, for an empty path.
BOOL MeasureInk(GpPath *path, TextInk *ink)
{
    ZeroMemory(ink, sizeof(*ink));
    INT points = 0;
    if (path == NULL || GdipGetPointCount(path, &points) != Ok || points <= 0)
        return FALSE;
    RectF bounds = {0.0f, 0.0f, 0.0f, 0.0f};
    if (GdipGetPathWorldBounds(path, &bounds, NULL, NULL) != Ok || bounds.Width <= 0.0f || bounds.Height <= 0.0f)
        return FALSE;
    ink->x = bounds.X;
    ink->y = bounds.Y;
    ink->width = bounds.Width;
    ink->height = bounds.Height;
    return TRUE;
}

void TransformPath(GpPath *path, REAL scale, REAL dx, REAL dy)
{
    GpMatrix *matrix = NULL;
    if (GdipCreateMatrix2(scale, 0.0f, 0.0f, scale, dx, dy, &matrix) != Ok)
        return;
    GdipTransformPath(path, matrix);
    GdipDeleteMatrix(matrix);
}

// Moves a path so that its ink's centre lies on `place`; its ink as moved into `ink`.
void CentrePathAt(GpPath *path, TextPlace place, TextInk *ink)
{
    if (!MeasureInk(path, ink))
        return;
    TextMove move = CentreInkAt(ink, place.x, place.y);
    TransformPath(path, 1.0f, move.dx, move.dy);
    ink->x += move.dx;
    ink->y += move.dy;
}

// `ink` grown by `by` pixels on every side.
TextInk Grown(const TextInk *ink, float by)
{
    TextInk grown = {ink->x - by, ink->y - by, ink->width + 2.0f * by, ink->height + 2.0f * by};
    if (ink->width <= 0.0f || ink->height <= 0.0f)
        ZeroMemory(&grown, sizeof(grown));
    return grown;
}

// `text` as a path laid out from the origin in the family's own style (a family of Tickabee's
// own may hold only its bold face): at the top left of a box `layoutWidth` wide, where the
// format centres each line. Platforms differ in where they put a line within a box (Wine 8
// centres vertically only in some boxes), so the caller places the path by its ink.
GpPath *LayOutText(const WCHAR *text, GpFontFamily *family, REAL emSize, REAL layoutWidth, GpStringFormat *format)
{
    GpPath *path = NULL;
    if (GdipCreatePath(FillModeAlternate, &path) != Ok)
        return NULL;
    RectF layout = {0.0f, 0.0f, layoutWidth, 100000.0f};
    GdipAddPathString(path, text, -1, family, TextStyleOf(family), emSize, &layout, format);
    return WithoutLoneFigures(path);
}

// A text's path drawn: a soft translucent halo `haloWidth` wide round its letters (none for
// 0), a dark outline `outlineWidth` wide outside them, then the fill in `fill` over both, so
// that the outline takes nothing from the letters' colour.
// `boldWidth` above 0 thickens the letters by that much on each side, in their own colour.
void DrawTextPath(GpGraphics *graphics, const ClockFrameInputs *inputs, GpPath *path, ARGB fill, int outlineWidth,
                  int haloWidth, int boldWidth)
{
    if (path == NULL)
        return;
    GpPen *pen = NULL;
    if (GdipCreatePen1(captionHaloColor, (REAL)haloWidth, UnitWorld, &pen) == Ok) {
        GdipSetPenLineJoin(pen, LineJoinRound);
        if (haloWidth > 0)
            GdipDrawPath(graphics, pen, path);
        GdipSetPenColor(pen, outlineColor);
        GdipSetPenWidth(pen, (REAL)(2 * (outlineWidth + boldWidth)));
        GdipDrawPath(graphics, pen, path);
        if (boldWidth > 0) {
            GdipSetPenColor(pen, fill);
            GdipSetPenWidth(pen, (REAL)(2 * boldWidth));
            GdipDrawPath(graphics, pen, path);
        }
        GdipDeletePen(pen);
    }
    GdipSetSolidFillColor(inputs->brush, fill);
    GdipFillPath(graphics, (GpBrush *)inputs->brush, path);
}

// Where the numerals the date keeps clear of came out, their outlines included.
struct NumeralInk {
    TextInk five;
    TextInk six;
    TextInk seven;
};

// Whether a family is "BD Cartoon Shout", whose em size stays as it always was.
BOOL IsInstalledTypeface(GpFontFamily *family)
{
    WCHAR name[LF_FACESIZE] = L"";
    return GdipGetFamilyName(family, name, LANG_NEUTRAL) == Ok && lstrcmpiW(name, installedTypefaceName) == 0;
}

// The height of a family's digits' ink at an em size of 1 (0 where it cannot be measured).
float DigitHeightAtUnitEm(GpFontFamily *family, GpStringFormat *format)
{
    const REAL measureEm = 100.0f;
    GpPath *path = LayOutText(numeralCharacters, family, measureEm, 100000.0f, format);
    TextInk ink;
    BOOL measured = MeasureInk(path, &ink);
    if (path != NULL)
        GdipDeletePath(path);
    return measured ? ink.height / measureEm : 0.0f;
}

// 12 first, then 1 to 11, each in its own colour, its ink centred on its place.
void DrawNumerals(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r,
                  GpFontFamily *family, GpStringFormat *format, NumeralInk *ink)
{
    int u = inputs->geometry.unit;
    int bold = NumeralBoldWidth(u);
    REAL emSize = NumeralEmSize(u, DigitHeightAtUnitEm(family, format), IsInstalledTypeface(family));
    int outline = TextOutlineWidth(u);
    for (int k = 0; k < 12; ++k) {
        int numeral = k == 0 ? 12 : k;
        WCHAR text[8];
        StringCchPrintfW(text, ARRAYSIZE(text), L"%d", numeral);
        GpPath *path = LayOutText(text, family, emSize, 100000.0f, format);
        TextInk drawn;
        CentrePathAt(path, NumeralPlace(&inputs->geometry, r->numeralRadius, k), &drawn);
        DrawTextPath(graphics, inputs, path, NumeralColor(numeral), outline, 0, bold);
        TextInk *kept = numeral == 5 ? &ink->five : numeral == 6 ? &ink->six : numeral == 7 ? &ink->seven : NULL;
        if (kept != NULL)
            *kept = Grown(&drawn, (float)(outline + bold));
        if (path != NULL)
            GdipDeletePath(path);
    }
}

// The caption, its ink centred on the line cy + R80 / 2 across the middle of the clock,
// wrapped within the buffer's width and kept within the dial however long it is (a policy
// may give 259 characters); its ink with outline and halo into `ink`.
void DrawCaption(GpGraphics *graphics, int width, const ClockFrameInputs *inputs, const FaceRadii *r,
                 const WCHAR *caption, GpFontFamily *family, GpStringFormat *format, TextInk *ink)
{
    int u = inputs->geometry.unit;
    GpPath *path = LayOutText(caption, family, CaptionEmSize(u), (REAL)width, format);
    TextInk drawn;
    CentrePathAt(path, CaptionPlace(&inputs->geometry, r->r80), &drawn);
    if (path != NULL) {
        // The halo reaches half its width past the letters, the outline less.
        KeepWithinDial(path, inputs, r->r80, CaptionHaloWidth(u) / 2 + 1);
        MeasureInk(path, &drawn);
    }
    DrawTextPath(graphics, inputs, path, captionColor, TextOutlineWidth(u), CaptionHaloWidth(u), 0);
    *ink = Grown(&drawn, CaptionHaloWidth(u) / 2.0f);
    if (path != NULL)
        GdipDeletePath(path);
}

// The em size the date's ink is measured at before it is scaled into its place.
const REAL dateMeasureEm = 100.0f;

// The date's one line: a Hebrew or Arabic date reads right to left, its words and numbers in
// their order. The caller deletes the format (NULL when none could be made).
GpStringFormat *CreateDateFormat(const WCHAR *date)
{
    INT flags = StringFormatFlagsNoWrap;
    if (TextReadsRightToLeft(date, ClockDateChars))
        flags |= StringFormatFlagsDirectionRightToLeft;
    GpStringFormat *format = NULL;
    if (GdipCreateStringFormat(flags, LANG_NEUTRAL, &format) != Ok)
        return NULL;
    return format;
}

// The date's digits: 9u tall where there is room, never under 7u (half the numerals' 14u).
const float dateLargestDigitUnits = 9.0f;
const float dateSmallestDigitUnits = 7.0f;

// The lowest the middle picture may reach so that the date, at its smallest, fits between it
// and the 6 with a gap on either side: the 6's top (its 14u digits and outline about its
// place) less the date's smallest ink height and two gaps.
int DateRoomTop(const ClockFrameInputs *inputs, const FaceRadii *r, const WCHAR *date, GpFontFamily *family)
{
    int u = inputs->geometry.unit;
    GpStringFormat *format = NULL;
    if (GdipCreateStringFormat(StringFormatFlagsNoWrap, LANG_NEUTRAL, &format) != Ok)
        return INT_MAX;
    float digits = DigitHeightAtUnitEm(family, format);
    GpStringFormat *dateFormat = CreateDateFormat(date);
    GpPath *path = LayOutText(date, family, dateMeasureEm, 100000.0f, dateFormat);
    if (dateFormat != NULL)
        GdipDeleteStringFormat(dateFormat);
    TextInk ink;
    BOOL measured = MeasureInk(path, &ink);
    if (path != NULL)
        GdipDeletePath(path);
    GdipDeleteStringFormat(format);
    if (!measured || !(digits > 0.05f))
        return INT_MAX;
    float smallestHeight = dateSmallestDigitUnits * u / digits * (ink.height / dateMeasureEm);
    TextPlace six = NumeralPlace(&inputs->geometry, r->numeralRadius, 6);
    float sixTop = six.y - numeralDigitUnits * u / 2.0f - TextOutlineWidth(u);
    // Two gaps of 2u, and a pixel for rounding.
    return (int)(sixTop - smallestHeight - 4 * u - 1);
}

// The date line above the 6, below the middle picture (or over its lower part where the room
// there is too small), clear of the numerals, the caption and the caps, as the numerals and
// the caption actually came out. Laid out from its own top-left corner on one line, then
// scaled and moved as a path, so that no platform's vertical centring decides where it goes.
// Its digits are at least half as tall as the numerals'.
void DrawDate(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r, const WCHAR *date,
              GpFontFamily *family, GpStringFormat *format, int pictureBottom, const TextInk *caption,
              const NumeralInk *numerals)
{
    const ClockGeometry *g = &inputs->geometry;
    GpStringFormat *dateFormat = CreateDateFormat(date);
    GpPath *path = LayOutText(date, family, dateMeasureEm, 100000.0f, dateFormat);
    if (dateFormat != NULL)
        GdipDeleteStringFormat(dateFormat);
    TextInk bounds;
    MeasureInk(path, &bounds);

    DateRoom room;
    ZeroMemory(&room, sizeof(room));
    room.centerX = (float)g->centerX;
    room.centerY = (float)g->centerY;
    room.ringRadius = (float)r->r80;
    room.pictureBottom = (float)pictureBottom;
    // The caps of the hands reach 5u below the pivot, and their edges u more.
    room.clearTop = (float)(g->centerY + 5 * g->unit + HandEdgeWidth(g->unit));
    if (caption->height > 0.0f && caption->y + caption->height > room.clearTop)
        room.clearTop = caption->y + caption->height;
    room.sixTop = numerals->six.height > 0.0f ? numerals->six.y : (float)(g->centerY + r->numeralRadius);
    room.sevenRight = numerals->seven.width > 0.0f ? numerals->seven.x + numerals->seven.width
                                                   : (float)(g->centerX - r->numeralRadius);
    room.fiveLeft = numerals->five.width > 0.0f ? numerals->five.x : (float)(g->centerX + r->numeralRadius);
    room.gap = (float)(2 * g->unit);
    float digits = DigitHeightAtUnitEm(family, format);
    if (!(digits > 0.05f))
        digits = 0.7f;
    room.largestEm = dateLargestDigitUnits * g->unit / digits;
    room.smallestEm = dateSmallestDigitUnits * g->unit / digits;
    DateInk ink = {bounds.x / dateMeasureEm, bounds.y / dateMeasureEm, bounds.width / dateMeasureEm,
                   bounds.height / dateMeasureEm};
    DatePlacement placement = PlaceClockDate(&room, &ink);
    if (placement.drawn && path != NULL) {
        TransformPath(path, placement.emSize / dateMeasureEm, placement.originX, placement.originY);
        DrawTextPath(graphics, inputs, path, inputs->darkColor, 1, 0, 0);
    }
    if (path != NULL)
        GdipDeletePath(path);
}

}  // namespace

void OwnPictureSize(GpImage *image, UINT keptWidth, UINT keptHeight, UINT *width, UINT *height)
{
    *width = keptWidth;
    *height = keptHeight;
    if (keptWidth == 0 || keptHeight == 0) {
        *width = PictureWidth(image);
        *height = PictureHeight(image);
    }
}

void DrawClockFace(HDC faceDC, int width, int height, int margin, const ClockFrameInputs *inputs,
                   const ClockLook *look, const ClockPictures *pictures)
{
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(faceDC, &graphics) != Ok)
        return;
    GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
    // The clock's own coordinates start at the margin: everything below is drawn as without
    // one, the texture's tiles included, which follow the world's origin.
    if (margin > 0)
        GdipTranslateWorldTransform(graphics, (REAL)margin, (REAL)margin, MatrixOrderPrepend);
    FaceRadii radii = ComputeFaceRadii(inputs->geometry.dialRadius);

    BOOL photo = look->style == ClockStylePhoto;
    if (photo)
        DrawPhoto(graphics, width, height, margin, pictures);
    else if (look->wallpaperFit == WallpaperFill && pictures->wallpaper != NULL)
        DrawFilledWallpaper(graphics, width, height, margin, pictures);
    else
        DrawWallpaper(graphics, width, height, margin, pictures->wallpaper);
    DrawDial(graphics, inputs, &radii, photo ? photoDialColor : white);
    // With the date, the picture leaves it room above the 6 (DateRoomTop).
    int maxPictureBottom = INT_MAX;
    GpFontFamily *dateFamily = NULL;
    if (look->date[0] != L'\0') {
        dateFamily = ChooseTextFamily(look->date, look->typeface);
        if (dateFamily != NULL && !photo)
            maxPictureBottom = DateRoomTop(inputs, &radii, look->date, dateFamily);
    }
    // In the photo style the middle picture is the photo under the dial: nothing in the middle.
    int pictureBottom = photo ? inputs->geometry.centerY
                              : DrawMiddlePicture(graphics, inputs, &radii, pictures, maxPictureBottom);
    DrawRings(graphics, inputs, &radii);

    // Without a typeface the families stay NULL and neither numerals nor caption appear.
    // The caption has a family of its own: a system family where it has characters the
    // clock's typeface lacks. Every text is laid out from the origin and placed by its ink.
    GpStringFormat *format = NULL;
    GdipCreateStringFormat(StringFormatFlagsNoWrap, LANG_NEUTRAL, &format);
    GpStringFormat *captionFormat = NULL;
    GdipCreateStringFormat(0, LANG_NEUTRAL, &captionFormat);
    GdipSetStringFormatAlign(captionFormat, StringAlignmentCenter);
    NumeralInk numerals;
    ZeroMemory(&numerals, sizeof(numerals));
    TextInk caption;
    ZeroMemory(&caption, sizeof(caption));
    GpFontFamily *numeralFamily = ChooseTextFamily(numeralCharacters, look->typeface);
    if (numeralFamily != NULL) {
        DrawNumerals(graphics, inputs, &radii, numeralFamily, format, &numerals);
        GdipDeleteFontFamily(numeralFamily);
    }
    if (look->caption[0] != L'\0') {
        GpFontFamily *captionFamily = ChooseTextFamily(look->caption, look->typeface);
        if (captionFamily != NULL) {
            DrawCaption(graphics, width, inputs, &radii, look->caption, captionFamily, captionFormat, &caption);
            GdipDeleteFontFamily(captionFamily);
        }
    }
    // The date has a family of its own too, chosen as the caption's is: a Japanese date is
    // drawn in a system family that has its characters.
    if (dateFamily != NULL) {
        DrawDate(graphics, inputs, &radii, look->date, dateFamily, format, pictureBottom, &caption, &numerals);
        GdipDeleteFontFamily(dateFamily);
    }

    if (format != NULL)
        GdipDeleteStringFormat(format);
    if (captionFormat != NULL)
        GdipDeleteStringFormat(captionFormat);
    GdipDeleteGraphics(graphics);
}
