// Pictures over the size limit, as wallpaper, as middle picture and as the options dialog's
// previews: refused before their pixels are decoded, so that they take neither the seconds
// nor the gigabytes decoding them would, and shown as pictures that did not load.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"
#include "dialogs_support.h"
#include "host/process_state.h"
#include "render/clock_buffers.h"
#include "render/clock.h"
#include "render/gdiplus_flat.h"
#include "render/picture_loading.h"
#include "resources/resource.h"
#include "robustness_picture_corpus.h"
#include "support/surface.h"
#include "support/test_support.h"
#include "tools/process_usage.h"
#include "support/clock_drawing.h"

namespace {

struct OversizedCase {
    const wchar_t *name;
    UINT width;              // what the header says
    UINT height;
};

// Each is refused from the size its header states, before any decoder opens it: Wine's
// imaging component would decode a PNG or JPEG whole on opening it (a JPEG claiming
// 60000 x 60000 makes its 64-bit decoder fault), where Windows reads the header alone.
const OversizedCase oversizedPictures[] = {
    {L"bomb-30000.bmp", 30000, 30000},    // 1 KB of file: 2.7 GB decoded
    {L"huge-header.jpg", 60000, 60000},   // 93 KB of file: 10 GB decoded
    {L"huge-header.png", 60000, 60000},   // 71 bytes of file: 10 GB decoded
    {L"real-20000.png", 20000, 20000},    // 1.2 MB of file: 1.2 GB decoded, 1.6 GB as 32 bits
};

// Generous bounds: a refusal reads a header, which takes milliseconds and a few megabytes.
const DWORD refusalLimitMs = 3000;
const SIZE_T peakMemoryLimit = 512u * 1024 * 1024;

std::string Name(const wchar_t *name)
{
    return std::string(name, name + wcslen(name));
}

SIZE_T PeakWorkingSet()
{
    SIZE_T peakCommit = 0;
    SIZE_T peakWorkingSet = 0;
    ReadPeakMemoryUsage(GetCurrentProcess(), &peakCommit, &peakWorkingSet);
    return peakWorkingSet;
}

// The face with the picture as wallpaper and as middle picture, and its preview in both
// lists of the real options dialog, white wherever the picture would be.
void DrawEverywhere(const wchar_t *name)
{
    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    SetDefaultSettings(&settings);
    lstrcpynW(settings.installFolder, CorpusFolder().c_str(), SettingsTextChars);
    lstrcpynW(settings.fileBack, name, SettingsTextChars);
    lstrcpynW(settings.fileDial, name, SettingsTextChars);
    settings.text[0] = L'\0';
    HDC screen = GetDC(NULL);
    ClockBuffers buffers;
    ZeroMemory(&buffers, sizeof(buffers));
    CreateClockBuffers(screen, 400, 300, 0, &buffers);
    ReleaseDC(NULL, screen);
    ASSERT_NE(buffers.faceDC, (HDC)NULL);
    PatBlt(buffers.faceDC, 0, 0, 400, 300, BLACKNESS);
    SYSTEMTIME time = ClockTime(4, 7, 45);
    DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, 400, 300, &settings, TRUE, &time);
    EXPECT_TRUE(IsWhite(GetPixel(buffers.faceDC, 5, 5)));
    EXPECT_TRUE(IsWhite(GetPixel(buffers.faceDC, 200, 140)));
    ReleaseClockBuffers(&buffers);

    HWND dialog = CreateOptionsDialog(CorpusFolder().c_str());
    ASSERT_NE(dialog, (HWND)NULL);
    // The lists keep this picture alone, so that the figures are its own: the dialog, shown,
    // decodes the items in view (after it first drew them white).
    for (int listId : {IDC_WALLPAPER_LIST, IDC_IMAGE_LIST}) {
        HWND list = GetDlgItem(dialog, listId);
        ASSERT_NE(SendMessageW(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name), LB_ERR);
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)name);
    }
    ShowWindow(dialog, SW_SHOWNA);
    for (int listId : {IDC_WALLPAPER_LIST, IDC_IMAGE_LIST}) {
        HWND list = GetDlgItem(dialog, listId);
        LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
        ASSERT_NE(index, LB_ERR);
        HDC itemDC = CreateCompatibleDC(NULL);
        HDC screenDC = GetDC(NULL);
        HBITMAP bitmap = CreateCompatibleBitmap(screenDC, 100, 100);
        ReleaseDC(NULL, screenDC);
        HGDIOBJ previous = SelectObject(itemDC, bitmap);
        PatBlt(itemDC, 0, 0, 100, 100, BLACKNESS);
        EXPECT_TRUE(DrawDecodedItemThroughDialog(dialog, listId, (int)index, itemDC, 100, 100, ODA_DRAWENTIRE, 0,
                                                 60000));
        EXPECT_TRUE(IsWhite(GetPixel(itemDC, 50, 50))) << listId;
        SelectObject(itemDC, previous);
        DeleteObject(bitmap);
        DeleteDC(itemDC);
    }
    DestroyWindow(dialog);
}

TEST(OversizedPictures, AreRefusedInBoundedTimeAndMemoryAndShowAsNotLoaded)
{
    ULONG_PTR token = 0;
    ASSERT_EQ(StartGdiplus(&token), Ok);
    StartHangWatchdog(60);
    DeleteUserSettings();
    // The bomb first: its figures are then its own, as the peak only ever grows.
    for (const OversizedCase &c : oversizedPictures) {
        SCOPED_TRACE(Name(c.name));
        ReportProgress(c.name);
        std::wstring path = CorpusFolder() + L"\\Image\\" + c.name;
        UINT width = 0;
        UINT height = 0;
        DWORD start = GetTickCount();
        BOOL read = ReadPictureSize(path.c_str(), &width, &height);
        DWORD readMs = GetTickCount() - start;
        EXPECT_TRUE(read);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_FALSE(PictureSizeAcceptable(width, height));

        start = GetTickCount();
        GpImage *image = LoadLimitedPicture(path.c_str());
        DWORD loadMs = GetTickCount() - start;
        EXPECT_EQ(image, (GpImage *)NULL);
        if (image != NULL)
            GdipDisposeImage(image);
        // Decoded at the size a face draws it: refused by the same header checks.
        PictureTarget target = {PictureFittedInSquare, 615, 615};
        UINT scaledWidth = 1;
        UINT scaledHeight = 1;
        start = GetTickCount();
        image = LoadScaledPicture(path.c_str(), &target, &scaledWidth, &scaledHeight);
        DWORD scaledMs = GetTickCount() - start;
        EXPECT_EQ(image, (GpImage *)NULL);
        EXPECT_EQ(scaledWidth, 0u);
        EXPECT_EQ(scaledHeight, 0u);
        EXPECT_LT(scaledMs, refusalLimitMs);
        if (image != NULL)
            GdipDisposeImage(image);

        start = GetTickCount();
        DrawEverywhere(c.name);
        DWORD drawMs = GetTickCount() - start;

        SIZE_T peak = PeakWorkingSet();
        printf("%ls: header %s in %lu ms, refused load %lu ms, face and both previews %lu ms; peak working set "
               "%.1f MB (bound %.1f MB)\n",
               c.name, read ? "read" : "not read", (unsigned long)readMs, (unsigned long)loadMs,
               (unsigned long)drawMs, peak / 1048576.0, peakMemoryLimit / 1048576.0);
        EXPECT_LT(readMs, refusalLimitMs);
        EXPECT_LT(loadMs, refusalLimitMs);
        EXPECT_LT(drawMs, refusalLimitMs);
        EXPECT_LT(peak, peakMemoryLimit);
    }
    DeleteUserSettings();
    GdiplusShutdown(token);
}

}  // namespace
