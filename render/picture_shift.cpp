#include "render/picture_shift.h"

enum {
    MinutesOfDay = 24 * 60
};

// The largest divisor of 360 that is at most `limit` (at least 1): a triangle wave of that
// amplitude has a period, 4 times it, that divides a day of 1440 minutes.
static int DayDivisorAtMost(int limit)
{
    int divisor = limit < 1 ? 1 : limit;
    while (divisor > 1 && 360 % divisor != 0)
        --divisor;
    return divisor;
}

int ShiftReach(int width, int height)
{
    int shorter = width < height ? width : height;
    if (shorter <= 0)
        return 0;
    // 1.5% of the shorter side, truncated: never farther than that.
    int reach = (int)(((long long)shorter * 15) / 1000);
    if (reach > MaxShiftReach)
        reach = MaxShiftReach;
    if (reach < 1)
        return 0;
    return DayDivisorAtMost(reach);
}

// 0, 1, ..., a, a - 1, ..., 0, -1, ..., -a, ..., -1, 0 ...: one step a minute, period 4a.
static int TriangleWave(int step, int amplitude)
{
    int phase = step % (4 * amplitude);
    if (phase <= amplitude)
        return phase;
    if (phase <= 3 * amplitude)
        return 2 * amplitude - phase;
    return phase - 4 * amplitude;
}

POINT ShiftOffset(int minuteOfDay, int width, int height)
{
    POINT offset = {0, 0};
    int reach = ShiftReach(width, height);
    if (reach == 0)
        return offset;
    int minute = minuteOfDay % MinutesOfDay;
    if (minute < 0)
        minute += MinutesOfDay;
    // Two periods that differ, so that the path sweeps the whole square over its round; with
    // a reach of 1 both waves are the same, a diagonal back and forth.
    int across = reach;
    int down = reach > 1 ? DayDivisorAtMost(reach - 1) : 1;
    offset.x = TriangleWave(minute, across);
    offset.y = TriangleWave(minute, down);
    return offset;
}
