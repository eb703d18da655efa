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
    GpSolidFill *brush;   // the shared brush: created opaque white, recoloured by each use
};

// The static face into faceDC: wallpaper, shadow, disc, middle picture, rings,
// numerals and caption, for the look's caption and colours and the decoded pictures.
// The clock of width x height lies `margin` pixels in from the face buffer's corner; the
// wallpaper (or white) covers the margin too, its tiles anchored at the clock's corner.
void DrawClockFace(HDC faceDC, int width, int height, int margin, const ClockFrameInputs *inputs,
                   const ClockLook *look, const ClockPictures *pictures);

// The frame into frameDC: a copy of the face, the hands' shadows, the hands and caps
// for `time`, and during minute 7, where the overlay is allowed, the home-page address.
// The face and the hands are moved by `offset` (the margin's part of the face shows where
// the move uncovers the frame); the address stays in its band. With `clip`, only those areas
// of the frame are drawn again (the rest already shows this frame): each step is held to
// them by the device context's clipping region, and the parts that lie wholly outside them
// are not drawn.
void DrawClockFrame(HDC frameDC, HDC faceDC, int width, int height, int margin, POINT offset,
                    const ClockFrameInputs *inputs, BOOL homePageOverlay, const SYSTEMTIME *time,
                    const ClockAreas *clip);
