#include "render/clock_date.h"

#include <strsafe.h>

namespace {

enum {
    DatePictureChars = 128   // a locale's long-date picture, terminator included
};

BOOL IsYearLetter(WCHAR c)
{
    return c == L'y' || c == L'g';   // the year, and the era it is counted in
}

BOOL IsDayOrMonthLetter(WCHAR c)
{
    return c == L'd' || c == L'M';
}

// The end of the element that starts at `i`: a run of one picture letter, a quoted
// literal (with '' for a quote inside it), or one other character.
size_t ElementEnd(const WCHAR *picture, size_t i)
{
    WCHAR c = picture[i];
    if (c == L'\'') {
        size_t j = i + 1;
        while (picture[j] != L'\0') {
            if (picture[j] == L'\'') {
                if (picture[j + 1] != L'\'')
                    return j + 1;
                ++j;
            }
            ++j;
        }
        return j;
    }
    if (IsYearLetter(c) || IsDayOrMonthLetter(c)) {
        size_t j = i;
        while (picture[j] == c)
            ++j;
        return j;
    }
    return i + 1;
}

}  // namespace

BOOL RemoveYearFromDatePicture(const WCHAR *picture, WCHAR *result, size_t resultChars)
{
    if (resultChars > 0)
        result[0] = L'\0';
    size_t length = 0;
    if (FAILED(StringCchLengthW(picture, DatePictureChars, &length)))
        return FALSE;
    // Marks what stays, element by element: the year's elements and their separators go.
    BOOL keep[DatePictureChars];
    BOOL anyYear = FALSE;
    for (size_t i = 0; i < length; ++i)
        keep[i] = TRUE;
    size_t i = 0;
    while (i < length) {
        size_t end = ElementEnd(picture, i);
        if (!IsYearLetter(picture[i])) {
            i = end;
            continue;
        }
        anyYear = TRUE;
        // The year with the eras and years right next to it ("gg yyyy" counts as one).
        size_t yearEnd = end;
        for (;;) {
            size_t next = yearEnd;
            while (next < length && picture[next] == L' ')
                ++next;
            if (next < length && IsYearLetter(picture[next]))
                yearEnd = ElementEnd(picture, next);
            else
                break;
        }
        // The day or month before it, and after it.
        size_t before = i;   // where the text between the last day or month and the year starts
        BOOL dayBefore = FALSE;
        for (size_t j = 0; j < i; j = ElementEnd(picture, j)) {
            if (IsDayOrMonthLetter(picture[j]) && keep[j]) {
                before = ElementEnd(picture, j);
                dayBefore = TRUE;
            }
        }
        size_t after = yearEnd;
        while (after < length && !IsDayOrMonthLetter(picture[after]))
            after = ElementEnd(picture, after);
        BOOL dayAfter = after < length;
        size_t from = i;
        size_t to = yearEnd;
        if (dayBefore) {
            // "MMMM d, yyyy", "d MMMM yyyy, dddd": the separator before it goes; last in the
            // picture, whatever follows it too ("dd MMMM yyyy 'r.'").
            from = before;
            if (!dayAfter)
                to = length;
        } else if (dayAfter) {
            to = after;       // "yyyy'年'M'月'": the year's own word goes with it
        }
        for (size_t j = from; j < to; ++j)
            keep[j] = FALSE;
        i = yearEnd;
    }
    if (!anyYear)
        return FALSE;
    WCHAR kept[DatePictureChars];
    size_t count = 0;
    BOOL anyDay = FALSE;
    for (size_t j = 0; j < length; ++j) {
        if (!keep[j])
            continue;
        if (IsDayOrMonthLetter(picture[j]))
            anyDay = TRUE;
        kept[count++] = picture[j];
    }
    // Spaces left at either end are the year's separators.
    size_t first = 0;
    while (first < count && kept[first] == L' ')
        ++first;
    while (count > first && kept[count - 1] == L' ')
        --count;
    kept[count] = L'\0';
    if (!anyDay || FAILED(StringCchCopyW(result, resultChars, kept + first))) {
        if (resultChars > 0)
            result[0] = L'\0';
        return FALSE;
    }
    return TRUE;
}

BOOL FormatClockDate(const WCHAR *localeName, const SYSTEMTIME *date, WCHAR *text, size_t textChars)
{
    if (textChars == 0)
        return FALSE;
    text[0] = L'\0';
    WCHAR longDate[DatePictureChars];
    WCHAR picture[DatePictureChars];
    const WCHAR *format = NULL;
    if (GetLocaleInfoEx(localeName, LOCALE_SLONGDATE, longDate, ARRAYSIZE(longDate)) > 0
        && RemoveYearFromDatePicture(longDate, picture, ARRAYSIZE(picture)))
        format = picture;
    int written = format != NULL ? GetDateFormatEx(localeName, 0, date, format, text, (int)textChars, NULL)
                                 : GetDateFormatEx(localeName, DATE_LONGDATE, date, NULL, text, (int)textChars, NULL);
    if (written <= 0) {
        text[0] = L'\0';
        return FALSE;
    }
    return TRUE;
}

BOOL TextReadsRightToLeft(const WCHAR *text, size_t textChars)
{
    size_t length = 0;
    if (text == NULL || FAILED(StringCchLengthW(text, textChars, &length)) || length == 0)
        return FALSE;
    const size_t chunk = 64;
    WORD types[chunk];
    for (size_t at = 0; at < length; at += chunk) {
        int count = (int)(length - at < chunk ? length - at : chunk);
        if (!GetStringTypeW(CT_CTYPE2, text + at, count, types))
            return FALSE;
        for (int i = 0; i < count; ++i) {
            if (types[i] == C2_RIGHTTOLEFT)
                return TRUE;
            if (types[i] == C2_LEFTTORIGHT)
                return FALSE;
        }
    }
    return FALSE;
}
