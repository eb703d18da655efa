#include "render/photo_layout.h"

BOOL PlacePhoto(int areaWidth, int areaHeight, UINT photoWidth, UINT photoHeight, PhotoPlacement *placement)
{
    ZeroMemory(placement, sizeof(*placement));
    if (areaWidth <= 0 || areaHeight <= 0 || photoWidth == 0 || photoHeight == 0)
        return FALSE;
    double scaleX = (double)areaWidth / photoWidth;
    double scaleY = (double)areaHeight / photoHeight;
    double cover = scaleX > scaleY ? scaleX : scaleY;
    double contain = scaleX < scaleY ? scaleX : scaleY;
    const double most = PhotoMostEnlargementPercent / 100.0;
    // Covering keeps contain / cover of the photo's width or height: the rest is cut.
    double cut = 1.0 - contain / cover;
    if (cover <= most && cut <= PhotoMostCutPercent / 100.0) {
        placement->fit = PhotoCovers;
        CoverPicture(0, 0, areaWidth, areaHeight, photoWidth, photoHeight, &placement->rect);
        return TRUE;
    }
    placement->fit = PhotoWhole;
    PictureRect *rect = &placement->rect;
    if (contain <= most) {
        // Fitted to the area: the axis that decides is the area's own size exactly.
        if (scaleX <= scaleY) {
            rect->width = areaWidth;
            rect->height = (int)(photoHeight * scaleX);
        } else {
            rect->height = areaHeight;
            rect->width = (int)(photoWidth * scaleY);
        }
    } else {
        rect->width = (int)(photoWidth * most);
        rect->height = (int)(photoHeight * most);
    }
    if (rect->width < 1)
        rect->width = 1;
    if (rect->height < 1)
        rect->height = 1;
    rect->x = (areaWidth - rect->width) / 2;
    rect->y = (areaHeight - rect->height) / 2;
    placement->blurredFill = rect->width < areaWidth || rect->height < areaHeight;
    return TRUE;
}

void ChooseBlurredCopySize(UINT width, UINT height, UINT *copyWidth, UINT *copyHeight)
{
    *copyWidth = width;
    *copyHeight = height;
    if (width == 0 || height == 0) {
        *copyWidth = 0;
        *copyHeight = 0;
        return;
    }
    UINT longer = width > height ? width : height;
    if (longer <= BlurredCopySide)
        return;
    *copyWidth = (UINT)((unsigned long long)width * BlurredCopySide / longer);
    *copyHeight = (UINT)((unsigned long long)height * BlurredCopySide / longer);
    if (*copyWidth < 1)
        *copyWidth = 1;
    if (*copyHeight < 1)
        *copyHeight = 1;
}

int DialSizeShare(DWORD dialSize)
{
    switch (dialSize) {
    case DialSizeSmall:
        return 55;
    case DialSizeLarge:
        return 100;
    default:
        return 75;
    }
}

ClockGeometry ComputePhotoClockGeometry(int width, int height, DWORD dialSize)
{
    ClockGeometry g = ComputeClockGeometry(width, height);
    // The dial style's clock of a square whose half side is the share of this one's: the same
    // rules for its unit and radius, about the monitor's centre.
    int half = (int)((long long)g.halfSize * DialSizeShare(dialSize) / 100);
    ClockGeometry square = ComputeClockGeometry(2 * half, 2 * half);
    g.halfSize = square.halfSize;
    g.unit = square.unit;
    g.dialRadius = square.dialRadius;
    return g;
}
