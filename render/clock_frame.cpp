// The frame of every second: the face copied, the hands with their shadows, the caps.
#include "render/clock_parts.h"

namespace {

const ARGB handShadowColor = 0x20000000;
const int homePageBandHeight = 40;   // the address's band across the top of the frame

struct HandAngles {
    double hour;
    double minute;
    double second;
    double tail;
};

// What a pass draws into: the graphics, the one pen and brush, and where the frame is drawn
// again (NULL: the whole frame). A part that lies wholly outside those areas is not drawn.
struct FramePass {
    GpGraphics *graphics;
    GpPen *pen;
    GpSolidFill *brush;
    const ClockAreas *clip;
    int width;    // the frame's
    int height;
};

void DrawHand(const FramePass *pass, int pivotX, int pivotY, int length, double angle, int penWidth, ARGB color)
{
    if (pass->clip != NULL) {
        ClockAreas areas;
        ClearClockAreas(&areas);
        AddLineAreas(&areas, pivotX, pivotY, length, angle, penWidth, pass->width, pass->height);
        if (!AreasMeet(pass->clip, &areas))
            return;
    }
    GdipSetPenColor(pass->pen, color);
    GdipSetPenWidth(pass->pen, (REAL)penWidth);
    // The tip comes first, so that the round start cap rounds the tip.
    HandTip tip = ComputeHandTip(pivotX, pivotY, length, angle);
    GdipDrawLine(pass->graphics, pass->pen, tip.x, tip.y, (REAL)pivotX, (REAL)pivotY);
}

void FillCap(const FramePass *pass, int x, int y, int radius, ARGB color)
{
    if (pass->clip != NULL) {
        ClockAreas areas;
        ClearClockAreas(&areas);
        AddDiscArea(&areas, x, y, radius, pass->width, pass->height);
        if (!AreasMeet(pass->clip, &areas))
            return;
    }
    GdipSetSolidFillColor(pass->brush, color);
    GdipFillEllipseI(pass->graphics, (GpBrush *)pass->brush, x - radius, y - radius, 2 * radius, 2 * radius);
}

// The shadows of the hour and minute hands: over the face, under everything else.
void DrawMinuteShadows(const FramePass *pass, const ClockFrameInputs *inputs, const HandLengths *lengths,
                       const HandAngles *angles)
{
    int cx = inputs->geometry.centerX;
    int cy = inputs->geometry.centerY;
    int u = inputs->geometry.unit;
    DrawHand(pass, cx, cy, lengths->hour, angles->hour, 9 * u, handShadowColor);
    DrawHand(pass, cx, cy, lengths->minute, angles->minute, 6 * u, handShadowColor);
}

// The shadows of the second hand, its tail and the cap.
void DrawSecondShadows(const FramePass *pass, const ClockFrameInputs *inputs, const HandLengths *lengths,
                       const HandAngles *angles)
{
    int cx = inputs->geometry.centerX;
    int cy = inputs->geometry.centerY;
    int u = inputs->geometry.unit;
    DrawHand(pass, cx, cy, lengths->minute, angles->second, 2 * u, handShadowColor);
    DrawHand(pass, cx, cy, lengths->tail, angles->tail, 4 * u, handShadowColor);
    FillCap(pass, cx, cy, 5 * u, handShadowColor);
}

void DrawHands(const FramePass *pass, const ClockFrameInputs *inputs, const HandLengths *lengths,
               const HandAngles *angles)
{
    int px = inputs->geometry.centerX - handsOffset;
    int py = inputs->geometry.centerY - handsOffset;
    int u = inputs->geometry.unit;
    DrawHand(pass, px, py, lengths->hour, angles->hour, 9 * u, inputs->darkColor);
    DrawHand(pass, px, py, lengths->minute, angles->minute, 6 * u, inputs->darkColor);
    DrawHand(pass, px, py, lengths->minute, angles->second, 2 * u, inputs->fullColor);
    DrawHand(pass, px, py, lengths->tail, angles->tail, 4 * u, inputs->fullColor);
    FillCap(pass, px, py, 5 * u, inputs->fullColor);
    FillCap(pass, px, py, 3 * u, inputs->darkColor);
}

// The maker's home-page address in a 40-pixel band at the top of `frame`, right aligned.
void DrawHomePageOverlay(HDC frameDC, const RECT *frame)
{
    HFONT font = CreateFontW(24, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0,
                             L"Palatino Linotype");
    HGDIOBJ previousFont = SelectObject(frameDC, font);
    RECT band;
    SetRect(&band, 0, 0, frame->right, homePageBandHeight);
    SetTextColor(frameDC, RGB(0, 0, 0));
    SetBkMode(frameDC, TRANSPARENT);
    SetTextAlign(frameDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    DrawTextW(frameDC, wideHomePageAddress, -1, &band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(frameDC, previousFont);
    DeleteObject(font);
}

// A graphics on the frame, smoothing as every pass of the frame draws; NULL when it cannot be made.
GpGraphics *BeginFramePass(HDC frameDC)
{
    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(frameDC, &graphics) != Ok)
        return NULL;
    GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
    return graphics;
}

// Whether every rectangle of `areas` lies within `rect`.
BOOL AreasWithin(const ClockAreas *areas, const RECT *rect)
{
    RECT common;
    for (int i = 0; i < areas->count; ++i) {
        if (!IntersectRect(&common, &areas->rects[i], rect) || !EqualRect(&common, &areas->rects[i]))
            return FALSE;
    }
    return TRUE;
}

}  // namespace

HRGN CreateClockAreasRegion(const ClockAreas *areas, int x, int y)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    HRGN piece = CreateRectRgn(0, 0, 0, 0);
    if (region != NULL && piece != NULL) {
        for (int i = 0; i < areas->count; ++i) {
            const RECT *r = &areas->rects[i];
            SetRectRgn(piece, r->left + x, r->top + y, r->right + x, r->bottom + y);
            CombineRgn(region, region, piece, RGN_OR);
        }
    }
    if (piece != NULL)
        DeleteObject(piece);
    return region;
}

void DrawClockFrame(HDC frameDC, HDC faceDC, int width, int height, int margin, POINT offset,
                    const ClockFrameInputs *clock, BOOL homePageOverlay, const SYSTEMTIME *time,
                    const ClockAreas *clip, const FramePatch *patch)
{
    // Drawn again in part: every step below (the face's copy, the hands, the address) is held
    // to those areas by the device context's clipping region. The graphics takes that region
    // for its own when it is made on the device context, so it is selected first. (A clip of
    // its own, as a region of a hundred rectangles, costs Wine's GDI+ more than the hands.)
    HRGN region = NULL;
    if (clip != NULL) {
        region = CreateClockAreasRegion(clip, 0, 0);
        if (region == NULL)
            clip = NULL;
        else
            SelectClipRgn(frameDC, region);
    }
    // The patch is filled by a whole frame and restores a frame drawn in part, nothing else.
    if (patch != NULL && (patch->dc == NULL || (clip == NULL) != (patch->fill != FALSE)))
        patch = NULL;
    int patchWidth = patch != NULL ? patch->rect.right - patch->rect.left : 0;
    int patchHeight = patch != NULL ? patch->rect.bottom - patch->rect.top : 0;
    BOOL restoreFromPatch = patch != NULL && !patch->fill;
    // The picture moved by the offset: the frame's (x, y) shows the clock's (x - dx, y - dy),
    // which lies at (x - dx + margin, y - dy + margin) in the face. Areas the patch holds come
    // from the patch, with the two shadows in them.
    if (!restoreFromPatch || !AreasWithin(clip, &patch->rect))
        BitBlt(frameDC, 0, 0, width, height, faceDC, margin - offset.x, margin - offset.y, SRCCOPY);
    if (restoreFromPatch)
        BitBlt(frameDC, patch->rect.left, patch->rect.top, patchWidth, patchHeight, patch->dc, 0, 0, SRCCOPY);
    ClockFrameInputs moved = *clock;
    moved.geometry.centerX += offset.x;
    moved.geometry.centerY += offset.y;
    const ClockFrameInputs *inputs = &moved;

    HandLengths lengths = ComputeHandLengths(inputs->geometry.dialRadius);
    HandAngles angles;
    angles.hour = HourAngle(time->wHour, time->wMinute);
    angles.minute = MinuteAngle(time->wMinute);
    angles.second = SecondAngle(time->wSecond);
    angles.tail = TailAngle(time->wSecond);
    // One pen draws all eight lines. Should it fail to be created, the line calls
    // draw nothing (they refuse a null pen) and the caps are still filled.
    GpPen *pen = NULL;
    GdipCreatePen1(handShadowColor, 1.0f, UnitWorld, &pen);
    GdipSetPenStartCap(pen, LineCapRound);

    GpGraphics *graphics = BeginFramePass(frameDC);
    if (graphics != NULL && !restoreFromPatch) {
        FramePass pass = {graphics, pen, inputs->brush, clip, width, height};
        DrawMinuteShadows(&pass, inputs, &lengths, &angles);
    }
    if (patch != NULL && patch->fill) {
        // What the frame holds now lies under everything else of this minute's seconds. The
        // graphics is done with first, so that all it drew is in the bitmap.
        if (graphics != NULL)
            GdipDeleteGraphics(graphics);
        BitBlt(patch->dc, 0, 0, patchWidth, patchHeight, frameDC, patch->rect.left, patch->rect.top, SRCCOPY);
        graphics = BeginFramePass(frameDC);
    }
    if (graphics != NULL) {
        FramePass pass = {graphics, pen, inputs->brush, clip, width, height};
        DrawSecondShadows(&pass, inputs, &lengths, &angles);
        DrawHands(&pass, inputs, &lengths, &angles);
        GdipDeleteGraphics(graphics);
    }
    if (pen != NULL)
        GdipDeletePen(pen);

    // Full screen only: the preview never shows the address.
    RECT band;
    SetRect(&band, 0, 0, width, homePageBandHeight);
    if (homePageOverlay && time->wMinute == 7 && (clip == NULL || AreasMeetRect(clip, &band))) {
        RECT frame;
        SetRect(&frame, 0, 0, width, height);
        DrawHomePageOverlay(frameDC, &frame);
    }
    if (region != NULL) {
        SelectClipRgn(frameDC, NULL);
        DeleteObject(region);
    }
}
