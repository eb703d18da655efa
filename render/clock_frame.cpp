// The frame of every second: the face copied, the hands with their shadows, the caps.
#include "render/clock_parts.h"

namespace {

const ARGB handShadowColor = 0x20000000;

struct HandAngles {
    double hour;
    double minute;
    double second;
    double tail;
};

void DrawHand(GpGraphics *graphics, GpPen *pen, int pivotX, int pivotY, int length, double angle)
{
    // The tip comes first, so that the round start cap rounds the tip.
    HandTip tip = ComputeHandTip(pivotX, pivotY, length, angle);
    GdipDrawLine(graphics, pen, tip.x, tip.y, (REAL)pivotX, (REAL)pivotY);
}

void DrawHandShadows(GpGraphics *graphics, GpPen *pen, const ClockFrameInputs *inputs,
                     const HandLengths *lengths, const HandAngles *angles)
{
    int cx = inputs->geometry.centerX;
    int cy = inputs->geometry.centerY;
    int u = inputs->geometry.unit;
    GdipSetPenColor(pen, handShadowColor);
    GdipSetPenWidth(pen, (REAL)(9 * u));
    DrawHand(graphics, pen, cx, cy, lengths->hour, angles->hour);
    GdipSetPenWidth(pen, (REAL)(6 * u));
    DrawHand(graphics, pen, cx, cy, lengths->minute, angles->minute);
    GdipSetPenWidth(pen, (REAL)(2 * u));
    DrawHand(graphics, pen, cx, cy, lengths->minute, angles->second);
    GdipSetPenWidth(pen, (REAL)(4 * u));
    DrawHand(graphics, pen, cx, cy, lengths->tail, angles->tail);
    GdipSetSolidFillColor(inputs->brush, handShadowColor);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, cx - 5 * u, cy - 5 * u, 10 * u, 10 * u);
}

void DrawHands(GpGraphics *graphics, GpPen *pen, const ClockFrameInputs *inputs, const HandLengths *lengths,
               const HandAngles *angles)
{
    int px = inputs->geometry.centerX - handsOffset;
    int py = inputs->geometry.centerY - handsOffset;
    int u = inputs->geometry.unit;
    GdipSetPenColor(pen, inputs->darkColor);
    GdipSetPenWidth(pen, (REAL)(9 * u));
    DrawHand(graphics, pen, px, py, lengths->hour, angles->hour);
    GdipSetPenWidth(pen, (REAL)(6 * u));
    DrawHand(graphics, pen, px, py, lengths->minute, angles->minute);
    GdipSetPenWidth(pen, (REAL)(2 * u));
    GdipSetPenColor(pen, inputs->fullColor);
    DrawHand(graphics, pen, px, py, lengths->minute, angles->second);
    GdipSetPenWidth(pen, (REAL)(4 * u));
    DrawHand(graphics, pen, px, py, lengths->tail, angles->tail);
    GdipSetSolidFillColor(inputs->brush, inputs->fullColor);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, px - 5 * u, py - 5 * u, 10 * u, 10 * u);
    GdipSetSolidFillColor(inputs->brush, inputs->darkColor);
    GdipFillEllipseI(graphics, (GpBrush *)inputs->brush, px - 3 * u, py - 3 * u, 6 * u, 6 * u);
}

// The maker's home-page address in a 40-pixel band at the top of `frame`, right aligned.
void DrawHomePageOverlay(HDC frameDC, const RECT *frame)
{
    HFONT font = CreateFontA(24, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0,
                             "Palatino Linotype");
    HGDIOBJ previousFont = SelectObject(frameDC, font);
    RECT band;
    SetRect(&band, 0, 0, frame->right, 40);
    SetTextColor(frameDC, RGB(0, 0, 0));
    SetBkMode(frameDC, TRANSPARENT);
    SetTextAlign(frameDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    DrawTextA(frameDC, homePageAddress, -1, &band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(frameDC, previousFont);
    DeleteObject(font);
}

}  // namespace

void DrawClockFrame(HDC frameDC, HDC faceDC, int width, int height, int margin, POINT offset,
                    const ClockFrameInputs *clock, BOOL homePageOverlay, const SYSTEMTIME *time)
{
    // The picture moved by the offset: the frame's (x, y) shows the clock's (x - dx, y - dy),
    // which lies at (x - dx + margin, y - dy + margin) in the face.
    BitBlt(frameDC, 0, 0, width, height, faceDC, margin - offset.x, margin - offset.y, SRCCOPY);
    ClockFrameInputs moved = *clock;
    moved.geometry.centerX += offset.x;
    moved.geometry.centerY += offset.y;
    const ClockFrameInputs *inputs = &moved;

    GpGraphics *graphics = NULL;
    if (GdipCreateFromHDC(frameDC, &graphics) == Ok) {
        GdipSetSmoothingMode(graphics, SmoothingModeHighQuality);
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
        DrawHandShadows(graphics, pen, inputs, &lengths, &angles);
        DrawHands(graphics, pen, inputs, &lengths, &angles);
        if (pen != NULL)
            GdipDeletePen(pen);
        GdipDeleteGraphics(graphics);
    }

    // Full screen only: the preview never shows the address.
    if (homePageOverlay && time->wMinute == 7) {
        RECT frame;
        SetRect(&frame, 0, 0, width, height);
        DrawHomePageOverlay(frameDC, &frame);
    }
}
