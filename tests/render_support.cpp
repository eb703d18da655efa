#include "render_support.h"

#include <stdlib.h>
#include <strsafe.h>

#include "support/test_support.h"

namespace {

void RemoveFilesIn(const std::wstring &folder)
{
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::wstring MakePictureFolder(const wchar_t *name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
    RemovePictureFolder(folder);
    CreateDirectoryW(folder.c_str(), NULL);
    CreateDirectoryW((folder + L"\\Wall paper").c_str(), NULL);
    CreateDirectoryW((folder + L"\\Image").c_str(), NULL);
    return folder;
}

void RemovePictureFolder(const std::wstring &folder)
{
    const wchar_t *subfolders[] = {L"\\Wall paper", L"\\Image"};
    for (const wchar_t *sub : subfolders) {
        RemoveFilesIn(folder + sub);
        RemoveDirectoryW((folder + sub).c_str());
    }
    RemoveFilesIn(folder);
    RemoveDirectoryW(folder.c_str());
}

bool SaveQuadrantPicture(const std::wstring &path, int width, int height, const ARGB colours[4],
                         const wchar_t *mimeType)
{
    CLSID encoder;
    if (!FindEncoder(mimeType, &encoder))
        return false;
    GpBitmap *bitmap = NULL;
    if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, NULL, &bitmap) != Ok)
        return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int quadrant = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
            GdipBitmapSetPixel(bitmap, x, y, colours[quadrant]);
        }
    }
    bool saved = GdipSaveImageToFile((GpImage *)bitmap, path.c_str(), &encoder, NULL) == Ok;
    GdipDisposeImage((GpImage *)bitmap);
    return saved;
}

bool SaveCrossPicture(const std::wstring &path, int width, int height, int splitX, int splitY, const ARGB colours[4],
                      const wchar_t *mimeType)
{
    CLSID encoder;
    if (!FindEncoder(mimeType, &encoder))
        return false;
    // Written through locked bits: a camera-sized picture pixel by pixel takes seconds.
    std::vector<ARGB> pixels((size_t)width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[(size_t)y * width + x] = colours[(x >= splitX ? 1 : 0) + (y >= splitY ? 2 : 0)];
    }
    GpBitmap *bitmap = NULL;
    if (GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppARGB, (BYTE *)pixels.data(), &bitmap)
        != Ok)
        return false;
    bool saved = GdipSaveImageToFile((GpImage *)bitmap, path.c_str(), &encoder, NULL) == Ok;
    GdipDisposeImage((GpImage *)bitmap);
    return saved;
}

bool SaveSolidPicture(const std::wstring &path, int width, int height, ARGB colour, const wchar_t *mimeType)
{
    const ARGB colours[4] = {colour, colour, colour, colour};
    return SaveQuadrantPicture(path, width, height, colours, mimeType);
}

bool ReadPicture(const std::wstring &path, PicturePixels *picture)
{
    GpBitmap *bitmap = NULL;
    if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Ok)
        return false;
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth((GpImage *)bitmap, &width);
    GdipGetImageHeight((GpImage *)bitmap, &height);
    picture->width = (int)width;
    picture->height = (int)height;
    picture->pixels.assign((size_t)width * height, 0);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            GdipBitmapGetPixel(bitmap, x, y, &picture->pixels[(size_t)y * width + x]);
    GdipDisposeImage((GpImage *)bitmap);
    return width > 0 && height > 0;
}

int ChannelDistance(ARGB a, ARGB b)
{
    int red = abs(RedOf(a) - RedOf(b));
    int green = abs(GreenOf(a) - GreenOf(b));
    int blue = abs(BlueOf(a) - BlueOf(b));
    int most = red > green ? red : green;
    return most > blue ? most : blue;
}

void SetDrawingSettings(Settings *settings, const std::wstring &folder, const wchar_t *caption, COLORREF baseColor)
{
    ZeroMemory(settings, sizeof(*settings));
    StringCchCopyW(settings->installFolder, ARRAYSIZE(settings->installFolder), folder.c_str());
    StringCchCopyW(settings->fileBack, ARRAYSIZE(settings->fileBack), L"missing.bmp");
    StringCchCopyW(settings->fileDial, ARRAYSIZE(settings->fileDial), L"missing.bmp");
    StringCchCopyW(settings->text, ARRAYSIZE(settings->text), caption);
    settings->baseColor = baseColor;
}
