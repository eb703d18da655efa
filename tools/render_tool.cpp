// tickabee-render: draws one frame of the clock, as the saver would at a given time
// and size, with the installed settings and pictures, and saves it as a PNG.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "host/process_state.h"
#include "render/clock.h"
#include "render/clock_buffers.h"
#include "render/gdiplus_flat.h"
#include "tools/render_args.h"

namespace {

// The PNG encoder's class id among GDI+'s encoders.
BOOL FindPngEncoder(CLSID *encoder)
{
    UINT count = 0;
    UINT bytes = 0;
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0)
        return FALSE;
    ImageCodecInfo *codecs = (ImageCodecInfo *)malloc(bytes);
    if (codecs == NULL)
        return FALSE;
    BOOL found = FALSE;
    if (GdipGetImageEncoders(count, bytes, codecs) == Ok) {
        for (UINT i = 0; i < count && !found; ++i) {
            if (codecs[i].MimeType != NULL && wcscmp(codecs[i].MimeType, L"image/png") == 0) {
                *encoder = codecs[i].Clsid;
                found = TRUE;
            }
        }
    }
    free(codecs);
    return found;
}

// Copies width x height pixels of `source` into a 32-bit picture and saves it as PNG.
BOOL SavePng(HDC source, int width, int height, const WCHAR *path)
{
    CLSID encoder;
    ZeroMemory(&encoder, sizeof(encoder));
    if (!FindPngEncoder(&encoder))
        return FALSE;
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top-down, as GDI+ reads scan lines
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    HBITMAP section = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (section == NULL || bits == NULL)
        return FALSE;
    HDC copyDC = CreateCompatibleDC(source);
    HGDIOBJ previous = SelectObject(copyDC, section);
    BitBlt(copyDC, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();

    BOOL saved = FALSE;
    GpBitmap *picture = NULL;
    if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppRGB, (BYTE *)bits, &picture) == Ok) {
        saved = GdipSaveImageToFile((GpImage *)picture, path, &encoder, NULL) == Ok;
        GdipDisposeImage((GpImage *)picture);
    }
    SelectObject(copyDC, previous);
    DeleteDC(copyDC);
    DeleteObject(section);
    return saved;
}

enum RenderResult {
    RenderSaved,
    RenderNoBuffers,     // the buffers could not be created (too large for the memory there is)
    RenderNotWritten
};

// Draws the frame as the saver window would and saves it. In preview the buffers are
// enlarged as the window enlarges them and the frame is shrunk into the client size.
RenderResult RenderToPng(const RenderRequest *request, int *bufferWidth, int *bufferHeight)
{
    ChooseBufferSize(request->preview, request->width, request->height, bufferWidth, bufferHeight);
    HDC screen = GetDC(NULL);
    ClockBuffers buffers;
    ZeroMemory(&buffers, sizeof(buffers));
    CreateClockBuffers(screen, *bufferWidth, *bufferHeight, &buffers);
    RenderResult result = RenderNoBuffers;
    if (buffers.faceBitmap != NULL && buffers.frameBitmap != NULL) {
        BOOL saved = FALSE;
        DrawClockAt(buffers.faceDC, buffers.frameDC, TRUE, *bufferWidth, *bufferHeight, &host.settings,
                    host.runMode, &request->time);
        if (request->preview) {
            HDC windowDC = CreateCompatibleDC(screen);
            HBITMAP windowBitmap = CreateCompatibleBitmap(screen, request->width, request->height);
            HGDIOBJ previous = SelectObject(windowDC, windowBitmap);
            PresentFrame(windowDC, 0, 0, request->width, request->height, &buffers);
            saved = SavePng(windowDC, request->width, request->height, request->outputPath);
            SelectObject(windowDC, previous);
            DeleteDC(windowDC);
            DeleteObject(windowBitmap);
        } else {
            saved = SavePng(buffers.frameDC, *bufferWidth, *bufferHeight, request->outputPath);
        }
        result = saved ? RenderSaved : RenderNotWritten;
    }
    ReleaseClockBuffers(&buffers);
    ReleaseDC(NULL, screen);
    return result;
}

int RunRenderTool()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    RenderRequest request;
    ZeroMemory(&request, sizeof(request));
    if (arguments == NULL || count < 1 || !ParseRenderArguments(count - 1, arguments + 1, &request)) {
        fprintf(stderr, "%s\n", renderUsage);
        if (arguments != NULL)
            LocalFree(arguments);
        return 2;
    }

    // The saver's own start-up: resource texts, install folder, settings, GDI+.
    ULONG_PTR gdiplusToken = 0;
    const char *failure = StartTickabee(GetModuleHandleA(NULL), &gdiplusToken);
    if (failure != NULL) {
        fprintf(stderr, "%s\n", failure);
        LocalFree(arguments);
        return 1;
    }
    host.runMode = request.preview ? RunModePreview : RunModeSaver;

    int exitCode = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    switch (RenderToPng(&request, &bufferWidth, &bufferHeight)) {
    case RenderSaved:
        break;
    case RenderNoBuffers:
        fprintf(stderr, "tickabee-render: could not create a %dx%d frame\n", bufferWidth, bufferHeight);
        exitCode = 1;
        break;
    case RenderNotWritten:
        fwprintf(stderr, L"tickabee-render: could not write %ls\n", request.outputPath);
        exitCode = 1;
        break;
    }
    GdiplusShutdown(gdiplusToken);
    LocalFree(arguments);
    return exitCode;
}

}  // namespace

int main()
{
    return RunRenderTool();
}
