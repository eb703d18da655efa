// The static dial face, drawn into the face buffer once per buffer.
#include "render/clock_parts.h"

#include <strsafe.h>

#include "render/clock_date.h"

namespace {

const WCHAR typefaceName[] = L"BD Cartoon Shout";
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
int DrawMiddlePicture(GpGraphics *graphics, const ClockFrameInputs *inputs, const FaceRadii *r, GpImage *picture)
{
    PictureRect rect;
    if (!FitPicture(inputs->geometry.centerX, inputs->geometry.centerY, r->pictureBox, PictureWidth(picture),
                    PictureHeight(picture), &rect))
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

// One text as an outlined path: filled with the shared brush in `fill`, edged in grey.
void DrawOutlinedText(GpGraphics *graphics, const ClockFrameInputs *inputs, const WCHAR *text,
                      GpFontFamily *family, REAL emSize, const RectF *box, GpStringFormat *format,
                      ARGB fill, RectF *ink)
{
    GpPath *path = NULL;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathString(path, text, -1, family, FontStyleRegular, emSize, box, format);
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
        DrawOutlinedText(graphics, inputs, text, family, emSize, &layout, format, NumeralColor(box.numeral),
                         numeralInk);
    }
}

// The caption, centred across the buffer in the band from the centre down to cy + R80.
void DrawCaption(GpGraphics *graphics, int width, const ClockFrameInputs *inputs, const FaceRadii *r,
                 const WCHAR *caption, GpFontFamily *family, GpStringFormat *format, RectF *ink)
{
    RectF layout = {0.0f, (REAL)inputs->geometry.centerY, (REAL)width, (REAL)r->r80};
    DrawOutlinedText(graphics, inputs, caption, family, (REAL)(15 * inputs->geometry.unit), &layout,
                     format, captionColor, ink);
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
    GdipCreateStringFormat(StringFormatFlagsNoWrap, LANG_NEUTRAL, &format);
    GpPath *path = NULL;
    GdipCreatePath(FillModeAlternate, &path);
    // One line from the corner: the box only needs to be larger than any date.
    RectF layout = {0.0f, 0.0f, 100000.0f, 10000.0f};
    GdipAddPathString(path, date, -1, family, FontStyleRegular, dateMeasureEm, &layout, format);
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
    int pictureBottom = DrawMiddlePicture(graphics, inputs, &radii, pictures->picture);
    DrawRings(graphics, inputs, &radii);

    // Without the typeface the family stays NULL, the text paths stay empty and
    // neither numerals nor caption appear.
    GpFontFamily *family = NULL;
    GdipCreateFontFamilyFromName(typefaceName, NULL, &family);
    GpStringFormat *format = NULL;
    GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    GdipSetStringFormatAlign(format, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    if (family != NULL) {
        NumeralInk numerals;
        ZeroMemory(&numerals, sizeof(numerals));
        RectF caption = {0.0f, 0.0f, 0.0f, 0.0f};
        DrawNumerals(graphics, inputs, &radii, family, format, &numerals);
        DrawCaption(graphics, width, inputs, &radii, look->caption, family, format, &caption);
        if (look->date[0] != L'\0')
            DrawDate(graphics, inputs, &radii, look->date, family, pictureBottom, &caption, &numerals);
    }

    if (format != NULL)
        GdipDeleteStringFormat(format);
    if (family != NULL)
        GdipDeleteFontFamily(family);
    GdipDeleteGraphics(graphics);
}
