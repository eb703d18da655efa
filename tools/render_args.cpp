#include "tools/render_args.h"

#include <wchar.h>

#include "render/clock.h"

const char renderUsage[] =
    "usage: tickabee-render WIDTHxHEIGHT|WxH+X+Y,WxH+X+Y,... [YYYY-MM-DDT]HH:MM:SS OUT.png [--preview]";

// Reads 1..maxDigits decimal digits from *text, advancing it; FALSE without any.
static BOOL ReadNumber(const WCHAR **text, int maxDigits, int *value)
{
    int digits = 0;
    int number = 0;
    while (**text >= L'0' && **text <= L'9') {
        if (++digits > maxDigits)
            return FALSE;
        number = number * 10 + (**text - L'0');
        ++*text;
    }
    *value = number;
    return digits > 0;
}

// "640x480": both sides 1..RenderMaxSide in decimal digits.
static BOOL ParseRenderSize(const WCHAR *text, int *width, int *height)
{
    int w = 0;
    int h = 0;
    if (!ReadNumber(&text, 5, &w) || (*text != L'x' && *text != L'X'))
        return FALSE;
    ++text;
    if (!ReadNumber(&text, 5, &h) || *text != L'\0')
        return FALSE;
    if (w < 1 || h < 1 || w > RenderMaxSide || h > RenderMaxSide)
        return FALSE;
    *width = w;
    *height = h;
    return TRUE;
}

// Reads "+N" or "-N" (up to 5 digits) from *text, advancing it.
static BOOL ReadOffset(const WCHAR **text, int *value)
{
    WCHAR sign = **text;
    if (sign != L'+' && sign != L'-')
        return FALSE;
    ++*text;
    int number = 0;
    if (!ReadNumber(text, 5, &number))
        return FALSE;
    *value = sign == L'-' ? -number : number;
    return TRUE;
}

// One monitor, "WxH+X+Y", up to the comma or the end; *text is left after it.
static BOOL ReadMonitor(const WCHAR **text, RECT *monitor)
{
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
    if (!ReadNumber(text, 5, &w) || (**text != L'x' && **text != L'X'))
        return FALSE;
    ++*text;
    if (!ReadNumber(text, 5, &h) || !ReadOffset(text, &x) || !ReadOffset(text, &y))
        return FALSE;
    SetRect(monitor, x, y, x + w, y + h);
    return TRUE;
}

BOOL ParseRenderLayout(const WCHAR *text, RECT *monitors, int *count)
{
    int width = 0;
    int height = 0;
    if (ParseRenderSize(text, &width, &height)) {
        SetRect(&monitors[0], 0, 0, width, height);
        *count = 1;
        return TRUE;
    }
    // One more than allowed is read, so that a 17th monitor is told apart from bad text.
    RECT read[MaxMonitors + 1];
    int n = 0;
    for (;;) {
        if (n == MaxMonitors + 1 || !ReadMonitor(&text, &read[n]))
            return FALSE;
        ++n;
        if (*text == L'\0')
            break;
        if (*text++ != L',')
            return FALSE;
    }
    if (CheckMonitorLayout(read, n) != MonitorLayoutUsable)
        return FALSE;
    CopyMemory(monitors, read, n * sizeof(RECT));
    *count = n;
    return TRUE;
}

static int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    BOOL leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// "2026-12-18T": a year 1601..9999 of four digits, a month and a day of two; FALSE, leaving
// `text` where it was, when the text does not start with a date.
static BOOL ParseRenderDate(const WCHAR **text, SYSTEMTIME *date)
{
    const WCHAR *p = *text;
    int year = 0;
    int month = 0;
    int day = 0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] < L'0' || p[i] > L'9')
            return FALSE;
    }
    if (p[4] != L'-' || !ReadNumber(&p, 4, &year) || *p++ != L'-')
        return FALSE;
    if (!ReadNumber(&p, 2, &month) || *p++ != L'-' || !ReadNumber(&p, 2, &day) || *p++ != L'T')
        return FALSE;
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return FALSE;
    date->wYear = (WORD)year;
    date->wMonth = (WORD)month;
    date->wDay = (WORD)day;
    *text = p;
    return TRUE;
}

// "10:08:30", or "2026-12-18T10:08:30" with its date: hours 0..23, minutes and seconds 0..59,
// one or two digits each.
static BOOL ParseRenderTime(const WCHAR *text, SYSTEMTIME *time, BOOL *dated)
{
    SYSTEMTIME date;
    ZeroMemory(&date, sizeof(date));
    *dated = ParseRenderDate(&text, &date);
    if (!*dated && text[0] >= L'0' && text[0] <= L'9' && text[1] >= L'0' && text[1] <= L'9'
        && text[2] >= L'0' && text[2] <= L'9')
        return FALSE;   // a date that is not one
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!ReadNumber(&text, 2, &hour) || *text++ != L':')
        return FALSE;
    if (!ReadNumber(&text, 2, &minute) || *text++ != L':')
        return FALSE;
    if (!ReadNumber(&text, 2, &second) || *text != L'\0')
        return FALSE;
    if (hour > 23 || minute > 59 || second > 59)
        return FALSE;
    *time = ClockTime(hour, minute, second);
    time->wYear = date.wYear;
    time->wMonth = date.wMonth;
    time->wDay = date.wDay;
    return TRUE;
}

BOOL ParseRenderArguments(int count, const WCHAR *const *arguments, RenderRequest *request)
{
    ZeroMemory(request, sizeof(*request));
    if (count < 3 || count > 5)
        return FALSE;
    static const WCHAR roundStartOption[] = L"--round-start=";
    const size_t roundStartLength = ARRAYSIZE(roundStartOption) - 1;
    const WCHAR *roundStart = NULL;
    for (int i = 3; i < count; ++i) {
        if (wcscmp(arguments[i], L"--preview") == 0 && !request->preview)
            request->preview = TRUE;
        else if (wcsncmp(arguments[i], roundStartOption, roundStartLength) == 0 && roundStart == NULL)
            roundStart = arguments[i] + roundStartLength;
        else
            return FALSE;
    }
    RECT monitors[MaxMonitors];
    int monitorCount = 0;
    if (request->preview) {
        if (!ParseRenderSize(arguments[0], &request->width, &request->height))
            return FALSE;
        SetRect(&monitors[0], 0, 0, request->width, request->height);
        monitorCount = 1;
    } else if (!ParseRenderLayout(arguments[0], monitors, &monitorCount)) {
        return FALSE;
    }
    DisplaysOfMonitors(monitors, monitorCount, &request->display);
    if (!request->preview) {
        const RECT *screen = &request->display.virtualScreen;
        request->width = screen->right - screen->left;
        request->height = screen->bottom - screen->top;
    }
    if (!ParseRenderTime(arguments[1], &request->time, &request->dated))
        return FALSE;
    // The round's start: the time itself unless given; without a date, on the time's day.
    request->roundStart = request->time;
    if (roundStart != NULL) {
        BOOL startDated = FALSE;
        if (!ParseRenderTime(roundStart, &request->roundStart, &startDated) || (startDated && !request->dated))
            return FALSE;
        if (!startDated) {
            request->roundStart.wYear = request->time.wYear;
            request->roundStart.wMonth = request->time.wMonth;
            request->roundStart.wDay = request->time.wDay;
        }
        request->roundStartGiven = TRUE;
    }
    if (arguments[2][0] == L'\0')
        return FALSE;
    request->outputPath = arguments[2];
    return TRUE;
}
