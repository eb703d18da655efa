#include "render/clock_math.h"

#include <math.h>

// 3.14, not pi: a full turn is 6.28 radians, and the numerals and hands sit
// where that factor puts them.
const double degreesToRadians = 3.14 / 180;

const ARGB numeralColors[12] = {
    0xFFFF0000, 0xFFFF8000, 0xFFFFFF00, 0xFF80FF00, 0xFF00FF00, 0xFF00FF80,
    0xFF00FFFF, 0xFF0080FF, 0xFF0000FF, 0xFF8000FF, 0xFFFF00FF, 0xFFFF0080,
};

ClockGeometry ComputeClockGeometry(int width, int height)
{
    ClockGeometry g;
    ZeroMemory(&g, sizeof(g));
    g.centerX = width / 2;
    g.centerY = height / 2;
    g.halfSize = g.centerX < g.centerY ? g.centerX : g.centerY;
    g.unit = (2 * g.halfSize) / 512 + 1;
    g.dialRadius = (int)(g.halfSize * 0.95);
    return g;
}

FaceRadii ComputeFaceRadii(int dialRadius)
{
    FaceRadii r;
    ZeroMemory(&r, sizeof(r));
    r.r90 = (int)(dialRadius * 0.9);
    r.r85 = (int)(dialRadius * 0.85);
    r.r82 = (int)(dialRadius * 0.82);
    r.r80 = (int)(dialRadius * 0.8);
    r.pictureBox = (int)(dialRadius * 1.2);
    r.numeralRadius = (int)(r.r80 * 0.87);
    return r;
}

ARGB FullColorFrom(COLORREF baseColor)
{
    ARGB red = GetRValue(baseColor);
    ARGB green = GetGValue(baseColor);
    ARGB blue = GetBValue(baseColor);
    return 0xFF000000 + red * 0x10000 + green * 0x100 + blue;
}

ARGB DarkColorFrom(COLORREF baseColor)
{
    ARGB red = GetRValue(baseColor) >> 1;
    ARGB green = GetGValue(baseColor) >> 1;
    ARGB blue = GetBValue(baseColor) >> 1;
    return 0xFF000000 + red * 0x10000 + green * 0x100 + blue;
}

ARGB DimmedColor(ARGB color)
{
    // What black at alpha 153 over the colour gives: each channel times (255 - 153) / 255, rounded.
    ARGB dimmed = color & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        ARGB channel = (color >> shift) & 0xFF;
        dimmed |= ((channel * 102 + 127) / 255) << shift;
    }
    return dimmed;
}

ARGB NumeralColor(int numeral)
{
    if (numeral < 1 || numeral > 12)
        return numeralColors[11];
    return numeralColors[numeral - 1];
}

NumeralBox ComputeNumeralBox(const ClockGeometry *geometry, int numeralRadius, int k)
{
    NumeralBox box;
    ZeroMemory(&box, sizeof(box));
    box.numeral = k == 0 ? 12 : k;
    double angle = (30 * k) * degreesToRadians;
    box.xOffset = (int)(numeralRadius * sin(angle));
    box.yOffset = (int)(numeralRadius * cos(angle));
    // Pushes the numerals on the right further right and those on the left further
    // left, most at 3 and 9. Numeral 10 is left where the circle puts it.
    if (box.numeral != 10 && numeralRadius != 0)
        box.correction = (int)((-(double)box.xOffset / numeralRadius) * (6 * geometry->unit));
    int u = geometry->unit;
    box.left = (float)((geometry->centerX + box.xOffset - 100) - box.correction);
    box.top = (float)((geometry->centerY - box.yOffset - 100) + 3 * u);
    box.width = 200.0f;
    box.height = 200.0f;
    return box;
}

BOOL FitPicture(int centerX, int centerY, int box, UINT pictureWidth, UINT pictureHeight,
                PictureRect *rect)
{
    ZeroMemory(rect, sizeof(*rect));
    if (pictureWidth == 0 || pictureHeight == 0 || box <= 0)
        return FALSE;
    UINT big = pictureWidth > pictureHeight ? pictureWidth : pictureHeight;
    // The scale is held in single precision: for many sizes the larger side then
    // comes out one pixel short of the box (700 in 436 gives 435).
    float scale = (float)((double)big / box);
    int w = (int)pictureWidth;
    int h = (int)pictureHeight;
    if (scale > 1) {
        w = (int)(pictureWidth / (double)scale);
        h = (int)(pictureHeight / (double)scale);
    }
    rect->x = centerX - w / 2;
    rect->y = centerY - h / 2;
    rect->width = w;
    rect->height = h;
    return TRUE;
}

HandLengths ComputeHandLengths(int dialRadius)
{
    HandLengths lengths;
    ZeroMemory(&lengths, sizeof(lengths));
    lengths.hour = (int)(0.45 * dialRadius);
    lengths.minute = (int)(0.6 * dialRadius);
    lengths.tail = (int)(0.15 * dialRadius);
    return lengths;
}

double HourAngle(int hour, int minute)
{
    // 13..23 become 1..11; 0 and 12 stay, so 12:00 is 6.28, a hair short of a turn.
    int h = hour > 12 ? hour - 12 : hour;
    double degrees = ((h + minute / 60.0) * 360) / 12;
    return degrees * degreesToRadians;
}

double MinuteAngle(int minute)
{
    return (6 * minute) * degreesToRadians;
}

double SecondAngle(int second)
{
    return (6 * second) * degreesToRadians;
}

double TailAngle(int second)
{
    double angle = SecondAngle(second) + 3.14;
    if (angle >= 6.28)
        angle -= 6.28;
    return angle;
}

HandTip ComputeHandTip(int pivotX, int pivotY, int length, double angle)
{
    HandTip tip;
    tip.x = (float)(pivotX + length * sin(angle));
    tip.y = (float)(pivotY - length * cos(angle));
    return tip;
}

// The centre of a span of `length` about `center`, moved as little as keeps it in [low, high].
static double ClampSpanCenter(double center, double length, double low, double high)
{
    if (center - length / 2 < low)
        center = low + length / 2;
    if (center + length / 2 > high)
        center = high - length / 2;
    return center;
}

CaptionFit FitCaption(double left, double top, double width, double height, const ClockGeometry *geometry, int r80)
{
    CaptionFit fit = {1.0, 0.0, 0.0};
    double boxLeft = geometry->centerX - 0.8 * r80;
    double boxRight = geometry->centerX + 0.8 * r80;
    double boxTop = geometry->centerY;
    double boxBottom = geometry->centerY + 0.6 * r80;
    if (width <= 0.0 || height <= 0.0
        || (left >= boxLeft && left + width <= boxRight && top >= boxTop && top + height <= boxBottom))
        return fit;
    double scale = 1.0;
    if (width > boxRight - boxLeft)
        scale = (boxRight - boxLeft) / width;
    if (height * scale > boxBottom - boxTop)
        scale = (boxBottom - boxTop) / height;
    double centerX = ClampSpanCenter((left + width / 2) , width * scale, boxLeft, boxRight);
    double centerY = ClampSpanCenter((top + height / 2), height * scale, boxTop, boxBottom);
    fit.scale = scale;
    fit.dx = centerX - scale * (left + width / 2);
    fit.dy = centerY - scale * (top + height / 2);
    return fit;
}
