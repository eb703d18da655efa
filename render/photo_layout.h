// The photo style's arithmetic: where the photo goes on a monitor (covering it, or whole over a
// blurred copy of itself), how small that copy is decoded, and the size of the round dial over
// it. Pure functions; the drawing code calls them.
#pragma once
#include <windows.h>

#include "render/clock_math.h"   // ClockGeometry, PictureRect

// What ClockLook.style holds.
enum {
    ClockStyleDial = 0,    // the wallpaper, the white dial and the middle picture
    ClockStylePhoto = 1    // the middle picture over the whole monitor, a translucent dial over it
};

// What ClockLook.dialSize holds: the photo style's dial, as a share of the dial style's.
enum {
    DialSizeSmall = 0,
    DialSizeMedium = 1,    // the default
    DialSizeLarge = 2
};

// A photo is never drawn larger than this share of its own size (in percent): past it the
// pixels show as blur. It is drawn to cover the monitor only while that cuts at most
// PhotoMostCutPercent of its width or of its height; otherwise (a portrait photo on a landscape
// monitor, a panorama, a square photo on a wide monitor) it is drawn whole. A 4:3 photo on a
// 16:9 monitor loses 25% of its height, and covers it.
enum {
    PhotoMostEnlargementPercent = 150,
    PhotoMostCutPercent = 30
};

enum PhotoFit {
    PhotoCovers = 1,   // scaled to cover the whole area and centred: its edges cut off
    PhotoWhole         // the whole photo, centred, no larger than the area nor past the enlargement
};

struct PhotoPlacement {
    int fit;              // a PhotoFit
    PictureRect rect;     // where the photo goes, in the area's pixels (it may reach past them)
    BOOL blurredFill;     // the photo leaves part of the area bare: a blurred copy fills it
};

// Where a photo of photoWidth x photoHeight goes in an area of areaWidth x areaHeight, as the
// rules above choose. FALSE (nothing to draw) for a side of 0 on either.
BOOL PlacePhoto(int areaWidth, int areaHeight, UINT photoWidth, UINT photoHeight, PhotoPlacement *placement);

// The blurred copy: the photo shrunk until its longer side is at most BlurredCopySide pixels
// (each side at least 1), then stretched smoothly over the monitor. Shrunk 20 to 100 times, its
// stretch is all soft colour.
enum {
    BlurredCopySide = 48
};
void ChooseBlurredCopySize(UINT width, UINT height, UINT *copyWidth, UINT *copyHeight);

// The blurred copy is darkened by black at this alpha, so that it reads as a background.
const ARGB blurredFillShade = 0x80000000;

// The photo style's clock over a monitor of width x height: the dial style's geometry for the
// same centre, its half size cut to the dial size's share (DialSizeShare, percent; the large
// dial is the dial style's own). An unknown size is taken as the medium one.
int DialSizeShare(DWORD dialSize);
ClockGeometry ComputePhotoClockGeometry(int width, int height, DWORD dialSize);
