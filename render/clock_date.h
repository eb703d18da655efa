// The date line of the dial: the long date without its year, in a locale's own words and order.
#pragma once
#include <windows.h>

enum {
    ClockDateChars = 80   // the date line, terminator included
};

// Removes the year (and the era that goes with it) from a date picture such as
// "dddd, MMMM d, yyyy", together with the separator that ties it to the rest: the text
// between it and the day or month before it when it comes last, else the text up to the
// day or month after it. Quoted text ('...') and other literals stay as they are. FALSE,
// with `result` empty, when the picture has no year, nothing would be left of it or the
// result does not fit `resultChars`.
BOOL RemoveYearFromDatePicture(const WCHAR *picture, WCHAR *result, size_t resultChars);

// The long date of `date` without the year in the words and order of `localeName`
// (LOCALE_NAME_USER_DEFAULT for the user's own): "Friday, 18 December", "Freitag, 18. Dezember".
// A locale whose long date has no year part gives its whole long date. FALSE, with `text`
// empty, when the platform gives none.
BOOL FormatClockDate(const WCHAR *localeName, const SYSTEMTIME *date, WCHAR *text, size_t textChars);

// Whether `text` is read from right to left: its first character of a strong direction is
// Hebrew, Arabic or of another right-to-left script (as the Unicode bidirectional algorithm
// finds a paragraph's direction). Digits, spaces and punctuation before it do not count. A
// Hebrew or Arabic date must be laid out as a right-to-left line
// (StringFormatFlagsDirectionRightToLeft): in a left-to-right one, GDI+ puts its words and
// numbers in left-to-right order.
BOOL TextReadsRightToLeft(const WCHAR *text, size_t textChars);
