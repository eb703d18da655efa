// The photo style's face under the clock: the middle picture over the whole face buffer,
// covering it or whole over a blurred, darkened copy of itself.
#include "render/clock_parts.h"

#include "render/photo_layout.h"

ClockGeometry ComputeLookGeometry(const ClockLook *look, int width, int height)
{
    if (look != NULL && look->style == ClockStylePhoto)
        return ComputePhotoClockGeometry(width, height, look->dialSize);
    return ComputeClockGeometry(width, height);
}

static UINT ImageWidth(GpImage *image)
{
    UINT width = 0;
    if (image != NULL)
        GdipGetImageWidth(image, &width);
    return width;
}

static UINT ImageHeight(GpImage *image)
{
    UINT height = 0;
    if (image != NULL)
        GdipGetImageHeight(image, &height);
    return height;
}

// `image` drawn into a new bitmap of width x height; NULL when it could not be made.
static GpBitmap *Shrunk(GpImage *image, UINT imageWidth, UINT imageHeight, UINT width, UINT height)
{
    GpBitmap *bitmap = NULL;
    if (GdipCreateBitmapFromScan0((INT)width, (INT)height, 0, PixelFormat32bppPARGB, NULL, &bitmap) != Ok)
        return NULL;
    GpGraphics *graphics = NULL;
    if (GdipGetImageGraphicsContext((GpImage *)bitmap, &graphics) != Ok) {
        GdipDisposeImage((GpImage *)bitmap);
        return NULL;
    }
    GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBilinear);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    GdipSetCompositingMode(graphics, CompositingModeSourceCopy);
    GdipDrawImageRectRectI(graphics, image, 0, 0, (INT)width, (INT)height, 0, 0, (INT)imageWidth, (INT)imageHeight,
                           UnitPixel, NULL, NULL, NULL);
    GdipDeleteGraphics(graphics);
    return bitmap;
}

GpImage *MakeBlurredCopy(GpImage *picture)
{
    UINT width = ImageWidth(picture), height = ImageHeight(picture);
    UINT copyWidth = 0, copyHeight = 0;
    ChooseBlurredCopySize(width, height, &copyWidth, &copyHeight);
    if (copyWidth == 0 || copyHeight == 0)
        return NULL;
    // Halved step by step, each pixel the mean of the four under it, then shrunk to the copy's
    // size: one large step would sample a few pixels of the photo and keep their noise.
    GpImage *current = picture;
    while (width / 2 >= copyWidth * 2 && height / 2 >= copyHeight * 2) {
        GpBitmap *half = Shrunk(current, width, height, width / 2, height / 2);
        if (half == NULL)
            break;
        if (current != picture)
            GdipDisposeImage(current);
        current = (GpImage *)half;
        width /= 2;
        height /= 2;
    }
    GpBitmap *copy = Shrunk(current, width, height, copyWidth, copyHeight);
    if (current != picture)
        GdipDisposeImage(current);
    return (GpImage *)copy;
}

// `image` of width x height stretched smoothly into `rect`, its edge pixels repeated outward
// (no darker seam where the interpolation would reach past them).
static void DrawStretched(GpGraphics *graphics, GpImage *image, UINT width, UINT height, const PictureRect *rect,
                          int dx, int dy)
{
    GpImageAttributes *attributes = NULL;
    if (GdipCreateImageAttributes(&attributes) == Ok)
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
    GdipDrawImageRectRectI(graphics, image, rect->x + dx, rect->y + dy, rect->width, rect->height, 0, 0, (INT)width,
                           (INT)height, UnitPixel, attributes, NULL, NULL);
    if (attributes != NULL)
        GdipDisposeImageAttributes(attributes);
}

void DrawPhoto(GpGraphics *graphics, int width, int height, int margin, const ClockPictures *pictures)
{
    // The whole face buffer: the clock's area and the margin its picture moves within.
    int areaWidth = width + 2 * margin;
    int areaHeight = height + 2 * margin;
    GdipGraphicsClear(graphics, 0xFF000000);
    GpImage *photo = pictures->picture;
    UINT ownWidth = pictures->pictureWidth, ownHeight = pictures->pictureHeight;
    if (ownWidth == 0 || ownHeight == 0) {
        ownWidth = ImageWidth(photo);
        ownHeight = ImageHeight(photo);
    }
    PhotoPlacement placement;
    if (photo == NULL || !PlacePhoto(areaWidth, areaHeight, ownWidth, ownHeight, &placement))
        return;
    InterpolationMode previous = InterpolationModeDefault;
    GdipGetInterpolationMode(graphics, &previous);
    if (placement.blurredFill && pictures->blurred != NULL) {
        UINT blurWidth = ImageWidth(pictures->blurred), blurHeight = ImageHeight(pictures->blurred);
        PictureRect fill;
        if (CoverArea(areaWidth, areaHeight, blurWidth, blurHeight, &fill)) {
            GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBilinear);
            DrawStretched(graphics, pictures->blurred, blurWidth, blurHeight, &fill, -margin, -margin);
            GpSolidFill *shade = NULL;
            if (GdipCreateSolidFill(blurredFillShade, &shade) == Ok) {
                GdipFillRectangleI(graphics, (GpBrush *)shade, -margin, -margin, areaWidth, areaHeight);
                GdipDeleteBrush((GpBrush *)shade);
            }
        }
    }
    UINT decodedWidth = ImageWidth(photo), decodedHeight = ImageHeight(photo);
    const PictureRect *rect = &placement.rect;
    if ((int)decodedWidth == rect->width && (int)decodedHeight == rect->height) {
        GdipDrawImageRectI(graphics, photo, rect->x - margin, rect->y - margin, rect->width, rect->height);
    } else {
        // Decoded larger than drawn (a decoder that reduces by 2, 4 or 8 only) or enlarged up to
        // PhotoMostEnlargementPercent: the platform's best interpolation.
        GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBicubic);
        DrawStretched(graphics, photo, decodedWidth, decodedHeight, rect, -margin, -margin);
    }
    GdipSetInterpolationMode(graphics, previous);
}
