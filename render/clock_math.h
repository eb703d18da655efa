// The clock's arithmetic: geometry, radii, colours, numeral boxes, picture fit,
// hand lengths, angles and tips. Pure functions; the drawing code calls them.
#pragma once
#include <windows.h>

#include "render/gdiplus_flat.h"   // ARGB

// Whole degrees to radians with 3.14 for pi, as every angle of the clock uses.
extern const double degreesToRadians;   // 3.14 / 180

// The hands turn this many pixels left of and above the pivot of their shadows, the
// centre (cx, cy): each shadow lies that far right of and below its hand.
const int handsOffset = 7;

struct ClockGeometry {
    int centerX;      // cx
    int centerY;      // cy
    int halfSize;     // m, the smaller of cx and cy
    int unit;         // u, the scale unit of font sizes, offsets, pen widths and caps
    int dialRadius;   // R
};

// The radii of the face, each truncated from R (numeralRadius from the truncated r80).
struct FaceRadii {
    int r90;             // shadow disc, outer edge of the outer ring
    int r85;             // white disc, end points of the ring gradient
    int r82;             // outer edge of the inner bevel ring
    int r80;             // inner edge of both rings, height of the caption box
    int pictureBox;      // B, the side of the square the middle picture must fit
    int numeralRadius;   // Rn
};

// A numeral's text layout box (200 x 200) and the horizontal correction it got.
struct NumeralBox {
    int numeral;         // 12, 1, 2, ... 11 for k = 0, 1, ... 11
    int xOffset;
    int yOffset;
    int correction;      // hc
    float left;
    float top;
    float width;
    float height;
};

struct PictureRect {
    int x;
    int y;
    int width;
    int height;
};

struct HandLengths {
    int hour;      // Lh
    int minute;    // Lm, also the second hand
    int tail;      // Lt
};

struct HandTip {
    float x;
    float y;
};

ClockGeometry ComputeClockGeometry(int width, int height);
FaceRadii ComputeFaceRadii(int dialRadius);

// COLORREF 0x00BBGGRR to opaque ARGB, and the same with each channel halved.
ARGB FullColorFrom(COLORREF baseColor);
ARGB DarkColorFrom(COLORREF baseColor);

// The dimmed clock: a face darkened by black at alpha 153 (dimShade), which leaves 40% of
// each channel, and hands in the colours that darkening would give them.
const ARGB dimShade = 0x99000000;
ARGB DimmedColor(ARGB color);

// The colour of numeral n (1..12); numeralColors[0] is numeral 1.
extern const ARGB numeralColors[12];
ARGB NumeralColor(int numeral);

// The layout box of the k-th numeral drawn (k = 0 is 12). When Rn is 0 the
// correction would be 0 / 0; it is taken as 0 then.
NumeralBox ComputeNumeralBox(const ClockGeometry *geometry, int numeralRadius, int k);

// Where a picture of W x H goes in the square box of side `box` about (cx, cy):
// shrunk to fit, never enlarged. FALSE (nothing to draw) for a picture that did not
// load (a side of 0) or a box of side 0 or less, where the scale has no finite value.
BOOL FitPicture(int centerX, int centerY, int box, UINT pictureWidth, UINT pictureHeight,
                PictureRect *rect);

// Where a picture of W x H goes to cover the area of areaWidth x areaHeight whose top-left
// corner is (left, top): scaled, up or down, keeping its shape, until it covers the whole area,
// and centred on it, so that only what overhangs the two longer-shaped sides is cut. The side
// that fits is exactly the area's; the other is rounded up, never short of it. FALSE (nothing
// to draw) for a picture or an area with a side of 0 or less.
BOOL CoverPicture(int left, int top, int areaWidth, int areaHeight, UINT pictureWidth, UINT pictureHeight,
                  PictureRect *rect);

// A picture's rectangle about (centerX, centerY) shrunk, keeping its shape and centre, until
// its lower edge is at most `maxBottom` (the date's room above the 6 needs the space). A
// rectangle already above it is left as it is; FALSE when nothing of it would be left.
BOOL LimitPictureBottom(PictureRect *rect, int centerX, int centerY, int maxBottom);

HandLengths ComputeHandLengths(int dialRadius);

// Radians, clockwise from 12 o'clock.
double HourAngle(int hour, int minute);
double MinuteAngle(int minute);
double SecondAngle(int second);
double TailAngle(int second);

// The tip of a hand of `length` at `angle` about the pivot (px, py).
HandTip ComputeHandTip(int pivotX, int pivotY, int length, double angle);

// Where the date line may go on the dial: under what lies above it and over the 6, between the
// 7 and the 5, inside the inner ring. All in pixels of the clock.
struct DateRoom {
    float centerX;        // cx: the line is centred on it
    float centerY;        // cy
    float ringRadius;     // R80: the inner edge of the rings
    float pictureBottom;  // the middle picture's lower edge (cy when there is none)
    float clearTop;       // the lowest of what the date must never touch above it: caption and caps
    float sixTop;         // the top of the 6's ink
    float sevenRight;     // the right edge of the 7's ink
    float fiveLeft;       // the left edge of the 5's ink
    float gap;            // the space kept clear from each of them
    float largestEm;      // the size the date is drawn at where the room allows
    float smallestEm;     // below the picture only while it can be at least this large
};

// The date's ink as drawn at an em size of 1, about its layout origin.
struct DateInk {
    float x;
    float y;
    float width;
    float height;
};

// The date's size and where its layout origin goes: drawn at `emSize` from (originX, originY),
// its ink lies centred on cx in the room's band. drawn is FALSE where no size fits.
struct DatePlacement {
    BOOL drawn;
    float emSize;
    float originX;
    float originY;
};

// Below the middle picture where the date can be at least smallestEm there, else over the
// picture's lower part (never over the caption or the caps); as large as largestEm, smaller
// where the band's height or width (the 7 and 5, the ring's chord) asks for it. The em size
// comes in quarter pixels (rounded down) and the origin in whole pixels.
DatePlacement PlaceClockDate(const DateRoom *room, const DateInk *inkAtUnitEm);

// Where the caption goes to stay within the dial: a path whose bounds are left, top, width,
// height is drawn scaled by `scale` and moved by dx, dy (x' = scale * x + dx). Bounds within
// the box inscribed in the lower half of the dial's inner circle (cx - 0.8 R80 to cx + 0.8
// R80 across, cy to cy + 0.6 R80 down), less `inset` on every side (what the drawing adds round
// the path: its halo), are left as they are; larger ones are shrunk to fit it, and moved no
// further than it takes to bring them inside.
struct CaptionFit {
    double scale;
    double dx;
    double dy;
};
CaptionFit FitCaption(double left, double top, double width, double height, const ClockGeometry *geometry, int r80,
                      double inset);

// Where text goes by its ink. A text is laid out as a path, its ink measured (the bounds of
// the flattened path), and the path moved by (dx, dy) so that the ink's centre lies on the
// place: no platform's line alignment, nor the typeface's line spacing, decides where it goes.
struct TextInk {
    float x;
    float y;
    float width;
    float height;
};
struct TextMove {
    float dx;
    float dy;
};
TextMove CentreInkAt(const TextInk *ink, float centerX, float centerY);

// The centre of the k-th numeral's ink (k = 0 is 12): the centre of its layout box, on the
// circle of radius Rn, moved down by 3u.
struct TextPlace {
    float x;
    float y;
};
TextPlace NumeralPlace(const ClockGeometry *geometry, int numeralRadius, int k);
// The centre of the caption's ink: across the middle of the clock, on the line cy + R80 / 2.
TextPlace CaptionPlace(const ClockGeometry *geometry, int r80);

// The numerals' digits are 14u tall in Tickabee's own typeface: its em size is the one that
// makes digits of `digitHeightAtUnitEm` (their ink's height at an em of 1) that tall, with
// their thickening (NumeralBoldWidth) on both sides. "BD
// Cartoon Shout", where it is installed, keeps its em of 20u. Without a measure, 20u.
const int numeralDigitUnits = 14;
float NumeralEmSize(int unit, float digitHeightAtUnitEm, BOOL installedTypeface);
// The numerals' letters are thickened by this much on each side (in their own colour, under
// their fill): u / 2 pixels, at least 1. Their em size leaves room for it: the digits' ink,
// thickened, is 14u tall.
int NumeralBoldWidth(int unit);
// The dark outline round the numerals and the caption, outside their fill: u pixels wide
// (the pen that draws it is twice as wide and lies under the fill).
int TextOutlineWidth(int unit);
// The caption's soft translucent halo, under its outline: the pen's width.
int CaptionHaloWidth(int unit);
// The caption's em size: 15u.
float CaptionEmSize(int unit);

// The hands' edge: a line of `HandEdgeWidth` pixels on each side of every hand and round the
// outer cap, in a colour that stands out against the base colour (dark for a light one, light
// for a dark one), so that the hands show whatever their colour and whatever lies beneath.
int HandEdgeWidth(int unit);
ARGB HandEdgeColor(ARGB fullColor);
// The perceived lightness of an ARGB colour, 0 to 255 (Rec. 601 weights).
int ColorLightness(ARGB color);

// The home-page address: its text's rectangle for a text of textWidth x textHeight in a frame
// `frameWidth` wide, right-aligned `HomePageMargin` pixels in from the edge and centred in the
// band across the top; `backing` is the translucent plate behind it, inside the band and the
// frame. Where the frame is too narrow the text starts at the margin on the left.
const int homePageBandHeight = 40;   // the band across the top of the frame
const int HomePageMargin = 12;       // between the plate and the frame's edge
const int HomePagePadding = 6;       // between the text and the plate's edge
struct HomePageBoxes {
    RECT text;
    RECT backing;
};
HomePageBoxes PlaceHomePage(int frameWidth, int textWidth, int textHeight);

enum {
    FadeSteps = 10,     // the drawings of a fade from a clock's old face to its new one
    FadeStepMs = 100    // and the time between two of them: the fade takes about a second
};

// A fade from a clock's old face to its new one, in `steps` drawings: the new face's share
// after drawing `step` (1 to steps) of 255, rising evenly to all of it at the last; 0 before
// the first, 255 from the last on (and for steps below 1).
int FadeLevelAtStep(int step, int steps);

// The constant alpha that blends the new face over a blend holding `fromLevel` of it (of 255)
// so that it then holds `toLevel`: the blend is done in place, each step over the one before.
// 255 for toLevel 255 (the new face alone), 0 where toLevel is not above fromLevel.
int FadeStepAlpha(int fromLevel, int toLevel);
