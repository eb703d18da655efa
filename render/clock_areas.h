// Where a frame's moving part lies, and what the next frame must draw again: rectangles of
// the frame's pixels along each hand line, its shadow and the caps. Pure arithmetic; the
// frame's drawing and the window's invalidation use it.
#pragma once
#include <windows.h>

#include "render/gdiplus_flat.h"   // ARGB

enum {
    MaxLinePieces = 16,   // the most rectangles one line is covered by
    // The second hand, its tail and their two shadows, the shadow's cap and the caps.
    MaxSecondAreas = 4 * MaxLinePieces + 2,
    // A second's and the one before's.
    MaxClockAreas = 2 * MaxSecondAreas,
    // Pixels beyond a line's or a cap's own edge that its anti-aliasing and rounding may touch.
    AreaPadding = 2
};

// Rectangles of a frame, each within the frame and not empty; they may overlap.
struct ClockAreas {
    int count;
    RECT rects[MaxClockAreas];
};

void ClearClockAreas(ClockAreas *areas);

// Adds `rect` cut to the frame of width x height (nothing when that leaves it empty). When
// the list is full the last rectangle grows to hold the new one too, so that the list still
// covers everything added.
void AddClockArea(ClockAreas *areas, const RECT *rect, int width, int height);

// Adds every rectangle of `more`.
void AddClockAreas(ClockAreas *areas, const ClockAreas *more, int width, int height);

// How many pieces a line of `length` at `angle` drawn with penWidth is covered by: enough that
// the rectangles along a slanting line cover little more than the line, never more than
// MaxLinePieces; 1 for a line along an axis.
int LinePieceCount(int length, double angle, int penWidth);

// Adds the rectangles covering a hand line as the frame draws it: from the tip of `length` at
// `angle` (ComputeHandTip) to the pivot, penWidth wide, its round cap at the tip and its flat
// end at the pivot, with AreaPadding pixels all round.
void AddLineAreas(ClockAreas *areas, int pivotX, int pivotY, int length, double angle, int penWidth, int width,
                  int height);

// Adds the square holding a disc of `radius` about (x, y), with AreaPadding pixels all round.
void AddDiscArea(ClockAreas *areas, int x, int y, int radius, int width, int height);

// The areas the second's own parts cover in a frame of width x height whose clock is centred
// at (centerX, centerY) with dialRadius and unit: the second hand and its tail, each with its
// shadow, and the caps of the hands and of the shadows.
void ComputeSecondAreas(int centerX, int centerY, int dialRadius, int unit, int second, int width, int height,
                        ClockAreas *areas);

// Whether a rectangle of `areas` meets `rect`, and whether two lists meet anywhere.
BOOL AreasMeetRect(const ClockAreas *areas, const RECT *rect);
BOOL AreasMeet(const ClockAreas *a, const ClockAreas *b);

// The number of pixels the rectangles cover, each pixel counted once however many hold it.
long long AreaPixels(const ClockAreas *areas);

// What a frame shows, as far as the next frame's drawing needs to know it.
struct ClockFrameRecord {
    BOOL drawn;                // FALSE: nothing is known of the frame (none drawn yet, or its face changed)
    int hour;                  // the time it shows
    int minute;
    int second;
    POINT offset;              // where its picture is
    BOOL overlay;              // the home-page address may show in minute 7
    ARGB fullColor;            // the colours of its hands
    ARGB darkColor;
    ClockAreas secondAreas;    // where its second's own parts lie (ComputeSecondAreas)
};

// How a frame gets from what `previous` shows to what `next` is to show.
enum FrameChange {
    FrameUnchanged,     // the same second, picture and colours: nothing to draw
    FrameSecondOnly,    // only the second moved: its old and new areas are drawn again
    FrameWhole          // anything else (a new minute, hour, place, colour or overlay; nothing known)
};

// `next` needs only its time, offset, overlay and colours set.
FrameChange ChooseFrameChange(const ClockFrameRecord *previous, const ClockFrameRecord *next);
