// The module's string table, read into fixed buffers.
#pragma once
#include <windows.h>

// The text of string `id` of `instance` in `text` (`chars` characters long), UTF-16 as the
// table holds it, so that a translated table loses nothing; cut to fit, empty when there is
// none.
void LoadResourceTextW(HINSTANCE instance, UINT id, WCHAR *text, int chars);
