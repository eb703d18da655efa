#include "settings/string_table.h"

void LoadResourceTextW(HINSTANCE instance, UINT id, WCHAR *text, int chars)
{
    if (chars <= 0)
        return;
    // LoadString leaves the buffer as it was when the table has no such string.
    text[0] = L'\0';
    LoadStringW(instance, id, text, chars);
}
