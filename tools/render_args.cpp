#include "tools/render_args.h"

#include <wchar.h>

#include "render/clock.h"

const char renderUsage[] = "usage: tickabee-render WIDTHxHEIGHT HH:MM:SS OUT.png [--preview]";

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

BOOL ParseRenderSize(const WCHAR *text, int *width, int *height)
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

BOOL ParseRenderTime(const WCHAR *text, SYSTEMTIME *time)
{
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
    return TRUE;
}

BOOL ParseRenderArguments(int count, const WCHAR *const *arguments, RenderRequest *request)
{
    ZeroMemory(request, sizeof(*request));
    if (count != 3 && count != 4)
        return FALSE;
    if (count == 4) {
        if (wcscmp(arguments[3], L"--preview") != 0)
            return FALSE;
        request->preview = TRUE;
    }
    if (!ParseRenderSize(arguments[0], &request->width, &request->height))
        return FALSE;
    if (!ParseRenderTime(arguments[1], &request->time))
        return FALSE;
    if (arguments[2][0] == L'\0')
        return FALSE;
    request->outputPath = arguments[2];
    return TRUE;
}
