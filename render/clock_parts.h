// The two stages of a DrawClock call: the dial face and the frame over it.
#pragma once
#include <windows.h>

#include "host/process_state.h"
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
// numerals and caption, for the settings' pictures, text and colours.
void DrawClockFace(HDC faceDC, int width, int height, const ClockFrameInputs *inputs,
                   const Settings *settings);

// The frame into frameDC: a copy of the face, the hands' shadows, the hands and caps
// for `time`, and in Saver mode during minute 7 the home-page address.
void DrawClockFrame(HDC frameDC, HDC faceDC, int width, int height, const ClockFrameInputs *inputs,
                    RunMode mode, const SYSTEMTIME *time);

// The maker's home-page address in a 40-pixel band at the top of `frame`, right
// aligned; only in Saver mode (the preview never shows it).
void DrawHomePageOverlay(HDC frameDC, RunMode mode, const RECT *frame);
