#include "render/clock_areas.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>

#include "render/clock_math.h"

void ClearClockAreas(ClockAreas *areas)
{
    areas->count = 0;
}

void AddClockArea(ClockAreas *areas, const RECT *rect, int width, int height)
{
    RECT frame = {0, 0, width, height};
    RECT cut;
    if (!IntersectRect(&cut, rect, &frame))
        return;
    if (areas->count < MaxClockAreas) {
        areas->rects[areas->count++] = cut;
        return;
    }
    RECT *last = &areas->rects[MaxClockAreas - 1];
    UnionRect(last, last, &cut);
}

void AddClockAreas(ClockAreas *areas, const ClockAreas *more, int width, int height)
{
    for (int i = 0; i < more->count; ++i)
        AddClockArea(areas, &more->rects[i], width, height);
}

int LinePieceCount(int length, double angle, int penWidth)
{
    // A piece's rectangle spans its share of the line on both axes plus the pen all round; the
    // count that makes the rectangles' total smallest is length * sqrt(|sin cos|) / that pen.
    double across = penWidth + 2 * AreaPadding + 1;
    double slant = sqrt(fabs(sin(angle) * cos(angle)));
    double best = ceil(length * slant / across);
    if (!(best >= 1))
        return 1;
    return best > MaxLinePieces ? MaxLinePieces : (int)best;
}

void AddLineAreas(ClockAreas *areas, int pivotX, int pivotY, int length, double angle, int penWidth, int width,
                  int height)
{
    HandTip tip = ComputeHandTip(pivotX, pivotY, length, angle);
    // The pen reaches half its width from the line (the round cap as far about the tip).
    double reach = penWidth / 2.0 + AreaPadding;
    int pieces = LinePieceCount(length, angle, penWidth);
    double dx = tip.x - pivotX;
    double dy = tip.y - pivotY;
    for (int i = 0; i < pieces; ++i) {
        double x0 = pivotX + dx * i / pieces;
        double y0 = pivotY + dy * i / pieces;
        double x1 = pivotX + dx * (i + 1) / pieces;
        double y1 = pivotY + dy * (i + 1) / pieces;
        RECT piece;
        piece.left = (int)floor((x0 < x1 ? x0 : x1) - reach);
        piece.top = (int)floor((y0 < y1 ? y0 : y1) - reach);
        // Right and bottom are exclusive: one past the last pixel reached.
        piece.right = (int)ceil((x0 > x1 ? x0 : x1) + reach) + 1;
        piece.bottom = (int)ceil((y0 > y1 ? y0 : y1) + reach) + 1;
        AddClockArea(areas, &piece, width, height);
    }
}

void AddDiscArea(ClockAreas *areas, int x, int y, int radius, int width, int height)
{
    RECT square = {x - radius - AreaPadding, y - radius - AreaPadding, x + radius + AreaPadding + 1,
                   y + radius + AreaPadding + 1};
    AddClockArea(areas, &square, width, height);
}

void ComputeSecondAreas(int centerX, int centerY, int dialRadius, int unit, int second, int width, int height,
                        ClockAreas *areas)
{
    ClearClockAreas(areas);
    HandLengths lengths = ComputeHandLengths(dialRadius);
    double secondAngle = SecondAngle(second);
    double tailAngle = TailAngle(second);
    // The shadows turn about the centre, the hands about the point handsOffset up and left.
    const int pivots[2][2] = {{centerX, centerY}, {centerX - handsOffset, centerY - handsOffset}};
    // The hands' edges make them wider by the edge on each side (the shadows are covered as
    // wide: they lie within).
    int edge = HandEdgeWidth(unit);
    for (const int *pivot : pivots) {
        AddLineAreas(areas, pivot[0], pivot[1], lengths.minute, secondAngle, 2 * unit + 2 * edge, width, height);
        AddLineAreas(areas, pivot[0], pivot[1], lengths.tail, tailAngle, 4 * unit + 2 * edge, width, height);
        // The outer cap (the shadow's only one) holds the inner cap too.
        AddDiscArea(areas, pivot[0], pivot[1], 5 * unit + edge, width, height);
    }
}

void ComputeSecondReach(int centerX, int centerY, int dialRadius, int unit, int width, int height, RECT *reach)
{
    SetRectEmpty(reach);
    ClockAreas areas;
    for (int second = 0; second < 60; ++second) {
        ComputeSecondAreas(centerX, centerY, dialRadius, unit, second, width, height, &areas);
        for (int i = 0; i < areas.count; ++i)
            UnionRect(reach, reach, &areas.rects[i]);
    }
}

SIZE SecondReachSize(int dialRadius, int unit)
{
    // About a centre so far from every edge of so large a frame that nothing is cut.
    int room = 2 * dialRadius + 16 * unit + 64;
    RECT reach;
    ComputeSecondReach(room, room, dialRadius, unit, 2 * room, 2 * room, &reach);
    SIZE size = {0, 0};
    if (!IsRectEmpty(&reach)) {
        size.cx = reach.right - reach.left + 4;
        size.cy = reach.bottom - reach.top + 4;
    }
    return size;
}

BOOL AreasMeetRect(const ClockAreas *areas, const RECT *rect)
{
    RECT common;
    for (int i = 0; i < areas->count; ++i) {
        if (IntersectRect(&common, &areas->rects[i], rect))
            return TRUE;
    }
    return FALSE;
}

BOOL AreasMeet(const ClockAreas *a, const ClockAreas *b)
{
    for (int i = 0; i < b->count; ++i) {
        if (AreasMeetRect(a, &b->rects[i]))
            return TRUE;
    }
    return FALSE;
}

static int CompareInts(const void *a, const void *b)
{
    int x = *(const int *)a;
    int y = *(const int *)b;
    return x < y ? -1 : x > y ? 1 : 0;
}

long long AreaPixels(const ClockAreas *areas)
{
    // Column by column between the rectangles' edges: the rows covered there, overlaps merged.
    int edges[2 * MaxClockAreas];
    int edgeCount = 0;
    for (int i = 0; i < areas->count; ++i) {
        edges[edgeCount++] = areas->rects[i].left;
        edges[edgeCount++] = areas->rects[i].right;
    }
    qsort(edges, edgeCount, sizeof(edges[0]), CompareInts);
    long long pixels = 0;
    for (int e = 0; e + 1 < edgeCount; ++e) {
        int left = edges[e];
        int right = edges[e + 1];
        if (left == right)
            continue;
        int tops[MaxClockAreas];
        int bottoms[MaxClockAreas];
        int spans = 0;
        for (int i = 0; i < areas->count; ++i) {
            const RECT *r = &areas->rects[i];
            if (r->left <= left && r->right >= right && r->top < r->bottom) {
                // Kept sorted by top as they come in.
                int at = spans++;
                while (at > 0 && tops[at - 1] > r->top) {
                    tops[at] = tops[at - 1];
                    bottoms[at] = bottoms[at - 1];
                    --at;
                }
                tops[at] = r->top;
                bottoms[at] = r->bottom;
            }
        }
        long long rows = 0;
        int coveredTo = INT_MIN;
        for (int s = 0; s < spans; ++s) {
            int top = tops[s] > coveredTo ? tops[s] : coveredTo;
            if (bottoms[s] > top)
                rows += bottoms[s] - top;
            if (bottoms[s] > coveredTo)
                coveredTo = bottoms[s];
        }
        pixels += rows * (right - left);
    }
    return pixels;
}

FrameChange ChooseFrameChange(const ClockFrameRecord *previous, const ClockFrameRecord *next)
{
    if (!previous->drawn || previous->hour != next->hour || previous->minute != next->minute
        || previous->offset.x != next->offset.x || previous->offset.y != next->offset.y
        || previous->overlay != next->overlay || previous->fullColor != next->fullColor
        || previous->darkColor != next->darkColor)
        return FrameWhole;
    if (previous->second == next->second)
        return FrameUnchanged;
    return FrameSecondOnly;
}
