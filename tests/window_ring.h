// Where the window tests look for the clock: a point on the outer ring at 9 o'clock,
// between 0.82 R and 0.9 R of the dial (R = 0.95 of the half size), clear of the
// numerals, hands and caption. With the default base colour the ring there is blue.
#pragma once
#include <windows.h>

inline POINT RingPoint(int width, int height)
{
    int cx = width / 2;
    int cy = height / 2;
    int m = cx < cy ? cx : cy;
    int r = (int)(m * 0.95);
    POINT p = {cx - (int)(r * 0.86), cy};
    return p;
}

// The default ring runs from 0x0080FF to 0x00407F (RGB): no red, blue above green.
inline bool IsRingBlue(COLORREF c)
{
    return c != CLR_INVALID && GetRValue(c) < 60 && GetBValue(c) > 110 && GetBValue(c) > GetGValue(c) + 40;
}
