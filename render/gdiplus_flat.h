// The GDI+ flat interface, as the renderer and the dialog previews use it.
// Only the flat functions (Gdip*) and their plain types are used; the C++
// wrapper classes that the header also declares are not.
#pragma once
#include <windows.h>
#include <objidl.h>   // PROPID and IStream, which the lean Windows headers leave out
#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;
