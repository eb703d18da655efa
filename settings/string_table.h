// The module's string table, read into fixed buffers.
#pragma once
#include <windows.h>

// The text of string `id` of `instance` in `text` (bytes long), cut to fit; empty when there
// is none.
void LoadResourceText(HINSTANCE instance, UINT id, char *text, int bytes);
// The same in UTF-16, `chars` characters long.
void LoadResourceTextW(HINSTANCE instance, UINT id, WCHAR *text, int chars);
