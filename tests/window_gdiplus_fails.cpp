// Test stand-in for a gdiplus.dll that cannot start: GdiplusStartup fails. The saver
// imports more of gdiplus.dll than that; the .def made at build time points each of the
// others at StandInNeverCalled, which ends the process with code 3 (no test expects it)
// should the saver ever call one without a running GDI+.
#include <windows.h>

extern "C" int WINAPI GdiplusStartup(ULONG_PTR *token, const void *, void *)
{
    if (token != NULL)
        *token = 0;
    return 1;   // GenericError
}

extern "C" void StandInNeverCalled(void)
{
    ExitProcess(3);
}
