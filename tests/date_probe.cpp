// Prints the date line the saver draws for 18 December 2026, in the user's own locale, as
// UTF-8 on one line: the locale tests compare it with each language's long date.
#include <windows.h>

#include <stdio.h>

#include "render/clock_date.h"

int main()
{
    SYSTEMTIME date;
    ZeroMemory(&date, sizeof(date));
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = 18;
    WCHAR text[ClockDateChars];
    if (!FormatClockDate(LOCALE_NAME_USER_DEFAULT, &date, text, ARRAYSIZE(text)))
        return 1;
    char utf8[4 * ClockDateChars];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), NULL, NULL) == 0)
        return 1;
    printf("%s\n", utf8);
    return 0;
}
