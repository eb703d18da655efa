#include "settings/string_table.h"

void LoadResourceText(HINSTANCE instance, UINT id, char *text, int bytes)
{
    if (bytes <= 0)
        return;
    // LoadString leaves the buffer as it was when the table has no such string.
    text[0] = '\0';
    LoadStringA(instance, id, text, bytes);
}

void LoadResourceTextW(HINSTANCE instance, UINT id, WCHAR *text, int chars)
{
    if (chars <= 0)
        return;
    text[0] = L'\0';
    LoadStringW(instance, id, text, chars);
}
