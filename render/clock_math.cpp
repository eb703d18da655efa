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

BOOL CoverPicture(int left, int top, int areaWidth, int areaHeight, UINT pictureWidth, UINT pictureHeight,
                  PictureRect *rect)
{
    ZeroMemory(rect, sizeof(*rect));
    if (pictureWidth == 0 || pictureHeight == 0 || areaWidth <= 0 || areaHeight <= 0)
        return FALSE;
    // Compared and scaled in whole numbers: the area is wider in shape than the picture when
    // areaWidth / areaHeight >= pictureWidth / pictureHeight. Products of two sides fit 64 bits.
    unsigned long long aw = (unsigned long long)areaWidth;
    unsigned long long ah = (unsigned long long)areaHeight;
    unsigned long long pw = pictureWidth;
    unsigned long long ph = pictureHeight;
    unsigned long long w;
    unsigned long long h;
    if (aw * ph >= ah * pw) {
        w = aw;
        h = (ph * aw + pw - 1) / pw;
    } else {
        h = ah;
        w = (pw * ah + ph - 1) / ph;
    }
    // A picture far thinner than the area would overhang past any int: it is cut to what
    // still centres within reach (no screen shows more than that anyway).
    const unsigned long long limit = 0x3FFFFFFF;
    if (w > limit)
        w = limit;
    if (h > limit)
        h = limit;
    rect->width = (int)w;
    rect->height = (int)h;
    rect->x = left - (int)((w - aw) / 2);
    rect->y = top - (int)((h - ah) / 2);
    return TRUE;
}

BOOL LimitPictureBottom(PictureRect *rect, int centerX, int centerY, int maxBottom)
{
    if (rect->y + rect->height <= maxBottom)
        return TRUE;
    int halfRoom = maxBottom - centerY;
    if (halfRoom <= 0 || rect->height <= 0)
        return FALSE;
    // The same shape in a height of 2 x halfRoom, its sides truncated as FitPicture does.
    double scale = (2.0 * halfRoom) / rect->height;
    int w = (int)(rect->width * scale);
    int h = 2 * halfRoom;
    if (w <= 0)
        return FALSE;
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

// The date in the band from `top` to the 6, as large as the band, the numerals beside it
// and the ring allow (at most largestEm).
static DatePlacement PlaceDateInBand(const DateRoom *room, const DateInk *ink, float top)
{
    DatePlacement placement;
    ZeroMemory(&placement, sizeof(placement));
    float bandTop = top + room->gap;
    float bandBottom = room->sixTop - room->gap;
    if (ink->width <= 0.0f || ink->height <= 0.0f || bandBottom <= bandTop)
        return placement;
    float em = room->largestEm;
    if (em * ink->height > bandBottom - bandTop)
        em = (bandBottom - bandTop) / ink->height;
    float middle = (bandTop + bandBottom) / 2.0f;
    // The ring's chord is shortest at the band's edge farther from the centre; a smaller em
    // only makes the band thinner, so the width found for this em holds for any smaller one.
    float halfHeight = em * ink->height / 2.0f;
    float farthest = fabsf(middle + halfHeight - room->centerY);
    float nearEdge = fabsf(middle - halfHeight - room->centerY);
    if (nearEdge > farthest)
        farthest = nearEdge;
    float chord = room->ringRadius * room->ringRadius - farthest * farthest;
    float halfWidth = chord > 0.0f ? sqrtf(chord) - room->gap : 0.0f;
    float toFive = room->fiveLeft - room->gap - room->centerX;
    float toSeven = room->centerX - (room->sevenRight + room->gap);
    if (toFive < halfWidth)
        halfWidth = toFive;
    if (toSeven < halfWidth)
        halfWidth = toSeven;
    if (halfWidth <= 0.0f)
        return placement;
    if (em * ink->width > 2.0f * halfWidth)
        em = 2.0f * halfWidth / ink->width;
    // Quarter pixels of em and whole pixels of origin: the same date comes out the same on every
    // build, whatever precision its floating-point arithmetic carries (x87 or SSE).
    em = floorf(em * 4.0f) / 4.0f;
    placement.drawn = em > 0.0f;
    placement.emSize = em;
    placement.originX = floorf(room->centerX - (ink->x + ink->width / 2.0f) * em + 0.5f);
    placement.originY = floorf(middle - (ink->y + ink->height / 2.0f) * em + 0.5f);
    return placement;
}

DatePlacement PlaceClockDate(const DateRoom *room, const DateInk *inkAtUnitEm)
{
    float clearTop = room->clearTop;
    float belowPicture = room->pictureBottom > clearTop ? room->pictureBottom : clearTop;
    DatePlacement below = PlaceDateInBand(room, inkAtUnitEm, belowPicture);
    if (below.drawn && below.emSize >= room->smallestEm)
        return below;
    DatePlacement over = PlaceDateInBand(room, inkAtUnitEm, clearTop);
    // Over the picture only where that gives the larger date.
    if (over.drawn && (!below.drawn || over.emSize > below.emSize))
        return over;
    return below;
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

CaptionFit FitCaption(double left, double top, double width, double height, const ClockGeometry *geometry, int r80,
                      double inset)
{
    CaptionFit fit = {1.0, 0.0, 0.0};
    double boxLeft = geometry->centerX - 0.8 * r80 + inset;
    double boxRight = geometry->centerX + 0.8 * r80 - inset;
    double boxTop = geometry->centerY + inset;
    double boxBottom = geometry->centerY + 0.6 * r80 - inset;
    if (boxRight <= boxLeft || boxBottom <= boxTop)
        return fit;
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

TextMove CentreInkAt(const TextInk *ink, float centerX, float centerY)
{
    TextMove move;
    move.dx = centerX - (ink->x + ink->width / 2.0f);
    move.dy = centerY - (ink->y + ink->height / 2.0f);
    return move;
}

TextPlace NumeralPlace(const ClockGeometry *geometry, int numeralRadius, int k)
{
    NumeralBox box = ComputeNumeralBox(geometry, numeralRadius, k);
    TextPlace place;
    place.x = box.left + box.width / 2.0f;
    place.y = box.top + box.height / 2.0f;
    return place;
}

TextPlace CaptionPlace(const ClockGeometry *geometry, int r80)
{
    TextPlace place;
    place.x = (float)geometry->centerX;
    place.y = (float)geometry->centerY + r80 / 2.0f;
    return place;
}

float NumeralEmSize(int unit, float digitHeightAtUnitEm, BOOL installedTypeface)
{
    if (installedTypeface || !(digitHeightAtUnitEm > 0.05f) || digitHeightAtUnitEm > 2.0f)
        return (float)(20 * unit);
    // Quarter pixels: the same size on every build, whatever precision its arithmetic carries.
    float digits = (float)(numeralDigitUnits * unit - 2 * NumeralBoldWidth(unit));
    return floorf(digits / digitHeightAtUnitEm * 4.0f) / 4.0f;
}

int NumeralBoldWidth(int unit)
{
    return unit / 2 > 1 ? unit / 2 : 1;
}

int TextOutlineWidth(int unit)
{
    return unit;
}

int CaptionHaloWidth(int unit)
{
    return 6 * unit;
}

float CaptionEmSize(int unit)
{
    return (float)(15 * unit);
}

int HandEdgeWidth(int unit)
{
    return unit;
}

int ColorLightness(ARGB color)
{
    int red = (color >> 16) & 0xFF;
    int green = (color >> 8) & 0xFF;
    int blue = color & 0xFF;
    return (299 * red + 587 * green + 114 * blue) / 1000;
}

ARGB HandEdgeColor(ARGB fullColor)
{
    // A light hand gets a dark edge, a dark one a light edge; the edge keeps the hand's alpha.
    ARGB alpha = fullColor & 0xFF000000;
    return ColorLightness(fullColor) >= 128 ? alpha | 0x00202020 : alpha | 0x00F0F0F0;
}

HomePageBoxes PlaceHomePage(int frameWidth, int textWidth, int textHeight)
{
    HomePageBoxes boxes;
    int inset = HomePageMargin + HomePagePadding;
    int right = frameWidth - inset;
    int left = right - textWidth;
    if (left < inset)
        left = inset;
    if (right < left)
        right = left;
    int top = (homePageBandHeight - textHeight) / 2;
    if (top < HomePagePadding)
        top = HomePagePadding;
    SetRect(&boxes.text, left, top, right, top + textHeight);
    SetRect(&boxes.backing, left - HomePagePadding, top - HomePagePadding, right + HomePagePadding,
            top + textHeight + HomePagePadding);
    if (boxes.backing.bottom > homePageBandHeight)
        boxes.backing.bottom = homePageBandHeight;
    return boxes;
}

int FadeLevelAtStep(int step, int steps)
{
    if (steps < 1 || step >= steps)
        return 255;
    if (step <= 0)
        return 0;
    return step * 255 / steps;
}

int FadeStepAlpha(int fromLevel, int toLevel)
{
    if (toLevel >= 255)
        return 255;
    if (fromLevel < 0)
        fromLevel = 0;
    if (toLevel <= fromLevel)
        return 0;
    // The blend holds o + from (n - o) / 255; blending n over it at a gives
    // o + (from + a (255 - from) / 255) (n - o) / 255: a = 255 (to - from) / (255 - from), rounded.
    int room = 255 - fromLevel;
    return (255 * (toLevel - fromLevel) + room / 2) / room;
}
