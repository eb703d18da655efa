// tickabee-render: draws one frame of the clock, as the saver would at a given time
// and size, with the installed settings and pictures, and saves it as a PNG.
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "host/startup.h"
#include "render/clock_screen.h"
#include "render/gdiplus_flat.h"
#include "settings/picture_cycle.h"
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

// Each clock's look at the request's time, as the saver shows it: its picture of the change
// (the next where one cannot be shown, as the saver skips it) and the date.
void ChooseShownLooks(const ClockScreen *clocks, const RenderRequest *request, PictureCycle *cycle, ClockLook *looks)
{
    BOOL fullScreen = !request->preview;
    long long slot = ChangeSlot(&request->time, host.settings.changeEvery);
    for (int i = 0; i < clocks->layout.clockCount; ++i) {
        for (;;) {
            ClockLookAt(&host.settings, &host.typeface, cycle, fullScreen, &request->time, i, &looks[i]);
            if (!PictureChanges(&host.settings, fullScreen))
                break;
            int index = CyclePictureIndex(cycle->count, cycle->chosen, cycle->failed, slot, i);
            if (index < 0)
                break;
            GpImage *picture = LoadClockPicture(&looks[i]);
            if (picture != NULL) {
                GdipDisposeImage(picture);
                break;
            }
            cycle->failed[index] = 1;
        }
    }
}

enum RenderResult {
    RenderSaved,
    RenderNoBuffers,     // a buffer could not be created (too large for the memory there is)
    RenderNotWritten
};

// The first clock whose buffers could not be made, or NULL.
const ClockBuffers *FailedClock(const ClockScreen *screen)
{
    for (int i = 0; i < screen->layout.clockCount; ++i) {
        if (!ClockBuffersMade(&screen->clocks[i]))
            return &screen->clocks[i];
    }
    return NULL;
}

// Draws the picture as the saver window would and saves it: in the preview one clock in
// enlarged buffers shrunk into the client size; full screen the whole virtual screen, black
// where no clock is, each clock drawn at its monitor's size and place. For RenderNoBuffers,
// *failedWidth x *failedHeight is the frame that could not be made.
RenderResult RenderToPng(const RenderRequest *request, const ClockLook *look, PictureCycle *cycle, int *failedWidth,
                         int *failedHeight)
{
    *failedWidth = request->width;
    *failedHeight = request->height;
    HDC screenDC = GetDC(NULL);
    HDC windowDC = CreateCompatibleDC(screenDC);
    HBITMAP windowBitmap = CreateCompatibleBitmap(screenDC, request->width, request->height);
    HGDIOBJ previous = SelectObject(windowDC, windowBitmap);
    RenderResult result = windowBitmap != NULL ? RenderSaved : RenderNoBuffers;
    ClockScreen clocks;
    ZeroMemory(&clocks, sizeof(clocks));
    if (result == RenderSaved) {
        BOOL made = request->preview
            ? BuildPreviewClock(screenDC, request->width, request->height, &clocks)
            : BuildMonitorClocks(screenDC, &request->display, host.settings.monitors == MonitorsMainOnly,
                                 host.settings.shift == ShiftMove, &clocks);
        const ClockBuffers *failed = FailedClock(&clocks);
        if (!made && failed != NULL) {
            *failedWidth = failed->width;
            *failedHeight = failed->height;
            result = RenderNoBuffers;
        }
    }
    if (result == RenderSaved) {
        ClockInputs inputs;
        ZeroMemory(&inputs, sizeof(inputs));
        inputs.look = look;
        inputs.homePageOverlay = !request->preview;
        static ClockLook looks[MaxMonitors];
        ChooseShownLooks(&clocks, request, cycle, looks);
        inputs.clockLooks = looks;
        DrawClockScreen(&clocks, &inputs, &request->time);
        RECT all = {0, 0, request->width, request->height};
        PresentClockScreen(&clocks, windowDC, &all);
        if (!SavePng(windowDC, request->width, request->height, request->outputPath))
            result = RenderNotWritten;
    }
    ReleaseClockScreen(&clocks);
    SelectObject(windowDC, previous);
    DeleteDC(windowDC);
    if (windowBitmap != NULL)
        DeleteObject(windowBitmap);
    ReleaseDC(NULL, screenDC);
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
    UINT failure = StartTickabee(GetModuleHandleW(NULL), &gdiplusToken);
    if (failure != 0) {
        WCHAR text[256];
        LoadResourceTextW(host.instance, failure, text, ARRAYSIZE(text));
        fprintf(stderr, "%ls\n", text);
        LocalFree(arguments);
        return 1;
    }
    ClockLook look;
    ClockLookFromSettings(&host.settings, &host.typeface, &look);
    // Without a date the time is today's.
    if (!request.dated) {
        SYSTEMTIME today;
        GetLocalTime(&today);
        request.time.wYear = today.wYear;
        request.time.wMonth = today.wMonth;
        request.time.wDay = today.wDay;
    }
    PictureCycle cycle;
    ZeroMemory(&cycle, sizeof(cycle));
    if (PictureChanges(&host.settings, !request.preview))
        ReadPictureCycle(&host.settings, &cycle);

    int exitCode = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    switch (RenderToPng(&request, &look, &cycle, &bufferWidth, &bufferHeight)) {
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
    ReleasePictureCycle(&cycle);
    StopTickabee(gdiplusToken);
    LocalFree(arguments);
    return exitCode;
}

}  // namespace

int main()
{
    return RunRenderTool();
}
