// The two stages of a DrawClock call: the dial face and the frame over it.
#pragma once
#include <windows.h>

#include "render/clock.h"
#include "render/clock_areas.h"
#include "render/clock_math.h"
#include "render/gdiplus_flat.h"

// What every call sets up before the stages run.
struct ClockFrameInputs {
    ClockGeometry geometry;
    ARGB fullColor;
    ARGB darkColor;
    ARGB edgeColor;       // the hands' edge: standing out against fullColor (HandEdgeColor)
    GpSolidFill *brush;   // the shared brush: created opaque white, recoloured by each use
};

// The clock's geometry for a look: the dial style's for width x height, or the photo style's
// smaller dial about the same centre (ComputePhotoClockGeometry).
ClockGeometry ComputeLookGeometry(const ClockLook *look, int width, int height);

// A picture's own size where it was kept beside it (it may have been decoded smaller), else
// the size it was decoded at.
void OwnPictureSize(GpImage *image, UINT keptWidth, UINT keptHeight, UINT *width, UINT *height);

// A decoded picture drawn into `rect`: copied as it is where it was decoded at that size, else
// scaled with `scaling`, its edges taken from its own edge pixels rather than faded into what
// lies under them. Never a texture fill (which some platforms sample pixel by pixel).
void DrawPictureIn(GpGraphics *graphics, GpImage *image, const PictureRect *rect, InterpolationMode scaling);

// The photo style's blurred copy of a decoded photo (ChooseBlurredCopySize); NULL when it could
// not be made. The caller disposes of it.
GpImage *MakeBlurredCopy(GpImage *picture);
// The photo style's ground: black, then the photo over the face buffer (width x height and
// `margin` on every side; the world's origin at the clock's corner) as PlacePhoto places it,
// over its blurred, darkened copy where it leaves part of the buffer bare.
void DrawPhoto(GpGraphics *graphics, int width, int height, int margin, const ClockPictures *pictures);

// The static face into faceDC: wallpaper, shadow, disc, middle picture, rings,
// numerals and caption, for the look's caption and colours and the decoded pictures.
// The clock of width x height lies `margin` pixels in from the face buffer's corner; the
// wallpaper (or white) covers the margin too, its tiles anchored at the clock's corner.
void DrawClockFace(HDC faceDC, int width, int height, int margin, const ClockFrameInputs *inputs,
                   const ClockLook *look, const ClockPictures *pictures);

// The clock's patch as one frame's drawing uses it: `rect` is the part of the frame it holds
// (its pixel 0, 0 is the frame's rect.left, rect.top). fill: the whole frame is drawn and fills
// it with the face and the hour and minute hands' shadows on the way; else it already holds
// them, and the frame's areas are restored from it and those two shadows not drawn again.
struct FramePatch {
    HDC dc;
    RECT rect;
    BOOL fill;
};

// The frame into frameDC: a copy of the face, the hands' shadows, the hands and caps
// for `time`, and during minute 7, where the overlay is allowed, the home-page address.
// The face and the hands are moved by `offset` (the margin's part of the face shows where
// the move uncovers the frame); the address stays in its band. With `clip`, only those areas
// of the frame are drawn again (the rest already shows this frame): each step is held to
// them by the device context's clipping region, and the parts that lie wholly outside them
// are not drawn. `patch` (NULL: none) is filled by a whole frame (no clip), or restores the
// clipped areas with their hour and minute shadows.
void DrawClockFrame(HDC frameDC, HDC faceDC, int width, int height, int margin, POINT offset,
                    const ClockFrameInputs *inputs, BOOL homePageOverlay, const SYSTEMTIME *time,
                    const ClockAreas *clip, const FramePatch *patch);
