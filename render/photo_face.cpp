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

void DrawPictureIn(GpGraphics *graphics, GpImage *image, const PictureRect *rect, InterpolationMode scaling)
{
    UINT width = ImageWidth(image), height = ImageHeight(image);
    if (width == (UINT)rect->width && height == (UINT)rect->height) {
        GdipDrawImageRectI(graphics, image, rect->x, rect->y, rect->width, rect->height);
        return;
    }
    GpImageAttributes *attributes = NULL;
    if (GdipCreateImageAttributes(&attributes) == Ok)
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
    InterpolationMode kept = InterpolationModeDefault;
    GdipGetInterpolationMode(graphics, &kept);
    GdipSetInterpolationMode(graphics, scaling);
    GdipDrawImageRectRectI(graphics, image, rect->x, rect->y, rect->width, rect->height, 0, 0, (INT)width,
                           (INT)height, UnitPixel, attributes, NULL, NULL);
    GdipSetInterpolationMode(graphics, kept);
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
    UINT ownWidth = 0, ownHeight = 0;
    OwnPictureSize(photo, pictures->pictureWidth, pictures->pictureHeight, &ownWidth, &ownHeight);
    PhotoPlacement placement;
    if (photo == NULL || !PlacePhoto(areaWidth, areaHeight, ownWidth, ownHeight, &placement))
        return;
    if (placement.blurredFill && pictures->blurred != NULL) {
        PictureRect fill;
        if (CoverPicture(-margin, -margin, areaWidth, areaHeight, ImageWidth(pictures->blurred),
                         ImageHeight(pictures->blurred), &fill)) {
            DrawPictureIn(graphics, pictures->blurred, &fill, InterpolationModeHighQualityBilinear);
            GpSolidFill *shade = NULL;
            if (GdipCreateSolidFill(blurredFillShade, &shade) == Ok) {
                GdipFillRectangleI(graphics, (GpBrush *)shade, -margin, -margin, areaWidth, areaHeight);
                GdipDeleteBrush((GpBrush *)shade);
            }
        }
    }
    // Decoded at the size drawn, copied; decoded larger (a decoder that reduces by 2, 4 or 8
    // only) or enlarged up to PhotoMostEnlargementPercent: the platform's best interpolation.
    PictureRect rect = placement.rect;
    rect.x -= margin;
    rect.y -= margin;
    DrawPictureIn(graphics, photo, &rect, InterpolationModeHighQualityBicubic);
}
