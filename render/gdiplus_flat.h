// The GDI+ flat interface, as the renderer and the dialog previews use it.
// Only the flat functions (Gdip*) and their plain types are used; the C++
// wrapper classes that the header also declares are not.
#pragma once
#include <windows.h>
#include <objidl.h>   // PROPID and IStream, which the lean Windows headers leave out
#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Starts GDI+ version 1 with no debug callback, its background thread and external
// codecs left on; the token is for GdiplusShutdown.
inline Status StartGdiplus(ULONG_PTR *token)
{
    GdiplusStartupInput input;
    ZeroMemory(&input, sizeof(input));
    input.GdiplusVersion = 1;
    return GdiplusStartup(token, &input, NULL);
}
