// The static dial face, drawn into the face buffer once per buffer.
#include "render/clock_parts.h"

#include <strsafe.h>

#include "render/clock_date.h"

namespace {

// The numerals' characters, for one choice of family that draws all twelve alike.
const WCHAR numeralCharacters[] = L"0123456789";
const ARGB white = 0xFFFFFFFF;
const ARGB dialShadowColor = 0x20000000;
const ARGB outlineColor = 0xFF4B4B4B;
const ARGB captionColor = 0xFFE6E6E6;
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

// The wallpaper repeated at its own size from the clock's top-left corner, over the margin
// around it too, or plain white.
void DrawWallpaper(GpGraphics *graphics, int width, int height, int margin, GpImage *wallpaper)
{
    if (PictureWidth(wallpaper) != 0) {
        GpTexture *texture = NULL;
        GdipCreateTexture(wallpaper, WrapModeTile, &texture);
        GdipFillRectangleI(graphics, (GpBrush *)texture, -margin, -margin, width + 2 * margin, height + 2 * margin);
        if (texture != NULL)
            GdipDeleteBrush((GpBrush *)texture);
    } else {
        GdipGraphicsClear(graphics, white);
    }
}

void DrawDial(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r)
{
    int cx = inputs->geometry.centerX;
    int cy = inputs->geometry.centerY;
    // The shadow is shifted 7 pixels right and down and is 7 pixels larger.
    GdipSetSolidFillColor(inputs->brush, dialShadowColor);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, cx - r->r90 + dialShadowOffset,
                     cy - r->r90 + dialShadowOffset, 2 * r->r90 + dialShadowOffset,
                     2 * r->r90 + dialShadowOffset);
    GdipSetSolidFillColor(inputs->brush, white);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, cx - r->r85, cy - r->r85, 2 * r->r85, 2 * r->r85);
}

// The picture in the middle of the dial; its lower edge (cy when nothing was drawn).
// It is fitted by its own size: it may have been decoded at the size drawn, or near it.
int DrawMiddlePicture(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r,
                      const ClockPictures *pictures)
{
    GpImage *picture = pictures->picture;
    UINT width = pictures->pictureWidth;
    UINT height = pictures->pictureHeight;
    if (width == 0 || height == 0) {
        width = PictureWidth(picture);
        height = PictureHeight(picture);
    }
    PictureRect rect;
    if (picture == NULL
        || !FitPicture(inputs->geometry.centerX, inputs->geometry.centerY, r->pictureBox, width, height, &rect))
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
void KeepWithinDial(GpPath *path, const ClockFrameInputs *inputs, int r80)
{
    RectF bounds = {0.0f, 0.0f, 0.0f, 0.0f};
    if (GdipGetPathWorldBounds(path, &bounds, NULL, NULL) != Ok)
        return;
    CaptionFit fit = FitCaption(bounds.X, bounds.Y, bounds.Width, bounds.Height, &inputs->geometry, r80);
    if (fit.scale == 1.0 && fit.dx == 0.0 && fit.dy == 0.0)
        return;
    GpMatrix *matrix = NULL;
    if (GdipCreateMatrix2((REAL)fit.scale, 0.0f, 0.0f, (REAL)fit.scale, (REAL)fit.dx, (REAL)fit.dy, &matrix) != Ok)
        return;
    GdipTransformPath(path, matrix);
    GdipDeleteMatrix(matrix);
}

// A path filled with the shared brush in `fill` and edged in grey; its bounds into `ink`
// when asked for (empty for an empty path).
void DrawOutlinedPath(GpGraphics *graphics, const ClockFrameInputs *inputs, GpPath *path, ARGB fill, RectF *ink)
{
    GdipSetSolidFillColor(inputs->brush, fill);
    GpPen *pen = NULL;
    GdipCreatePen1(outlineColor, 1.0f, UnitWorld, &pen);
    GdipFillPath(graphics, (GpBrush *)inputs->brush, path);
    GdipDrawPath(graphics, pen, path);
    if (ink != NULL) {
        ZeroMemory(ink, sizeof(*ink));
        INT points = 0;
        if (GdipGetPointCount(path, &points) == Ok && points > 0)
            GdipGetPathWorldBounds(path, ink, NULL, NULL);
    }
    if (pen != NULL)
        GdipDeletePen(pen);
}

// One text as an outlined path: filled with the shared brush in `fill`, edged in grey. With
// `r80` above 0 (the caption), the text is kept within the dial of that inner radius. Its
// bounds as drawn into `ink` when asked for.
void DrawOutlinedText(GpGraphics *graphics, const ClockFrameInputs *inputs, const WCHAR *text,
                      GpFontFamily *family, REAL emSize, const RectF *box, GpStringFormat *format,
                      ARGB fill, int r80, RectF *ink)
{
    GpPath *path = NULL;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathString(path, text, -1, family, FontStyleRegular, emSize, box, format);
    if (path != NULL)
        path = WithoutLoneFigures(path);
    if (r80 > 0 && path != NULL)
        KeepWithinDial(path, inputs, r80);
    DrawOutlinedPath(graphics, inputs, path, fill, ink);
    if (path != NULL)
        GdipDeletePath(path);
}

// Where the numerals the date keeps clear of came out (as the platform laid them out).
struct NumeralInk {
    RectF five;
    RectF six;
    RectF seven;
};

// 12 first, then 1 to 11, each in its own colour on the circle of radius Rn.
void DrawNumerals(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r,
                  GpFontFamily *family, GpStringFormat *format, NumeralInk *ink)
{
    REAL emSize = (REAL)(20 * inputs->geometry.unit);
    for (int k = 0; k < 12; ++k) {
        NumeralBox box = ComputeNumeralBox(&inputs->geometry, r->numeralRadius, k);
        WCHAR text[8];
        StringCchPrintfW(text, ARRAYSIZE(text), L"%d", box.numeral);
        RectF layout = {box.left, box.top, box.width, box.height};
        RectF *numeralInk = box.numeral == 5 ? &ink->five : box.numeral == 6 ? &ink->six
                          : box.numeral == 7 ? &ink->seven : NULL;
        DrawOutlinedText(graphics, inputs, text, family, emSize, &layout, format, NumeralColor(box.numeral), 0,
                         numeralInk);
    }
}

// The caption, centred across the buffer in the band from the centre down to cy + R80, and
// kept within the dial however long it is (a policy may give 259 characters).
void DrawCaption(GpGraphics *graphics, int width, const ClockFrameInputs *inputs, const FaceRadii *r,
                 const WCHAR *caption, GpFontFamily *family, GpStringFormat *format, RectF *ink)
{
    RectF layout = {0.0f, (REAL)inputs->geometry.centerY, (REAL)width, (REAL)r->r80};
    DrawOutlinedText(graphics, inputs, caption, family, (REAL)(15 * inputs->geometry.unit), &layout,
                     format, captionColor, r->r80, ink);
}

// The em size the date's ink is measured at before it is scaled into its place.
const REAL dateMeasureEm = 100.0f;

// The date line above the 6, below the middle picture (or over its lower part where the room
// there is too small), clear of the numerals, the caption and the caps, as the numerals and
// the caption actually came out. Laid out from its own top-left corner on one line, then
// scaled and moved as a path, so that no platform's vertical centring decides where it goes.
void DrawDate(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r, const WCHAR *date,
              GpFontFamily *family, int pictureBottom, const RectF *caption, const NumeralInk *numerals)
{
    const ClockGeometry *g = &inputs->geometry;
    GpStringFormat *format = NULL;
    // A Hebrew or Arabic date is a right-to-left line: its words and numbers in their order.
    INT flags = StringFormatFlagsNoWrap;
    if (TextReadsRightToLeft(date, ClockDateChars))
        flags |= StringFormatFlagsDirectionRightToLeft;
    GdipCreateStringFormat(flags, LANG_NEUTRAL, &format);
    GpPath *path = NULL;
    GdipCreatePath(FillModeAlternate, &path);
    // One line from the corner: the box only needs to be larger than any date.
    RectF layout = {0.0f, 0.0f, 100000.0f, 10000.0f};
    GdipAddPathString(path, date, -1, family, FontStyleRegular, dateMeasureEm, &layout, format);
    if (path != NULL)
        path = WithoutLoneFigures(path);
    RectF bounds = {0.0f, 0.0f, 0.0f, 0.0f};
    INT points = 0;
    if (GdipGetPointCount(path, &points) == Ok && points > 0)
        GdipGetPathWorldBounds(path, &bounds, NULL, NULL);

    DateRoom room;
    ZeroMemory(&room, sizeof(room));
    room.centerX = (float)g->centerX;
    room.centerY = (float)g->centerY;
    room.ringRadius = (float)r->r80;
    room.pictureBottom = (float)pictureBottom;
    // The caps of the hands reach 5u below the pivot.
    room.clearTop = (float)(g->centerY + 5 * g->unit);
    if (caption->Height > 0.0f && caption->Y + caption->Height > room.clearTop)
        room.clearTop = caption->Y + caption->Height;
    room.sixTop = numerals->six.Height > 0.0f ? numerals->six.Y : (float)(g->centerY + r->numeralRadius);
    room.sevenRight = numerals->seven.Width > 0.0f ? numerals->seven.X + numerals->seven.Width
                                                   : (float)(g->centerX - r->numeralRadius);
    room.fiveLeft = numerals->five.Width > 0.0f ? numerals->five.X : (float)(g->centerX + r->numeralRadius);
    room.gap = (float)(2 * g->unit);
    room.largestEm = (float)(10 * g->unit);
    room.smallestEm = (float)(6 * g->unit);
    DateInk ink = {bounds.X / dateMeasureEm, bounds.Y / dateMeasureEm, bounds.Width / dateMeasureEm,
                   bounds.Height / dateMeasureEm};
    DatePlacement placement = PlaceClockDate(&room, &ink);
    GpMatrix *matrix = NULL;
    if (placement.drawn && path != NULL) {
        REAL scale = placement.emSize / dateMeasureEm;
        GdipCreateMatrix2(scale, 0.0f, 0.0f, scale, placement.originX, placement.originY, &matrix);
    }
    if (matrix != NULL) {
        GdipTransformPath(path, matrix);
        DrawOutlinedPath(graphics, inputs, path, inputs->darkColor, NULL);
        GdipDeleteMatrix(matrix);
    }
    if (path != NULL)
        GdipDeletePath(path);
    if (format != NULL)
        GdipDeleteStringFormat(format);
}

}  // namespace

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

    DrawWallpaper(graphics, width, height, margin, pictures->wallpaper);
    DrawDial(graphics, inputs, &radii);
    int pictureBottom = DrawMiddlePicture(graphics, inputs, &radii, pictures);
    DrawRings(graphics, inputs, &radii);

    // Without a typeface the families stay NULL and neither numerals nor caption appear.
    // The caption has a family of its own: a system family where it has characters the
    // clock's typeface lacks.
    GpStringFormat *format = NULL;
    GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    NumeralInk numerals;
    ZeroMemory(&numerals, sizeof(numerals));
    RectF caption = {0.0f, 0.0f, 0.0f, 0.0f};
    GpFontFamily *numeralFamily = ChooseTextFamily(numeralCharacters, look->typeface);
    if (numeralFamily != NULL) {
        DrawNumerals(graphics, inputs, &radii, numeralFamily, format, &numerals);
        GdipDeleteFontFamily(numeralFamily);
    }
    if (look->caption[0] != L'\0') {
        GpFontFamily *captionFamily = ChooseTextFamily(look->caption, look->typeface);
        if (captionFamily != NULL) {
            DrawCaption(graphics, width, inputs, &radii, look->caption, captionFamily, format, &caption);
            GdipDeleteFontFamily(captionFamily);
        }
    }
    // The date has a family of its own too, chosen as the caption's is: a Japanese date is
    // drawn in a system family that has its characters.
    if (look->date[0] != L'\0') {
        GpFontFamily *dateFamily = ChooseTextFamily(look->date, look->typeface);
        if (dateFamily != NULL) {
            DrawDate(graphics, inputs, &radii, look->date, dateFamily, pictureBottom, &caption, &numerals);
            GdipDeleteFontFamily(dateFamily);
        }
    }

    if (format != NULL)
        GdipDeleteStringFormat(format);
    GdipDeleteGraphics(graphics);
}
