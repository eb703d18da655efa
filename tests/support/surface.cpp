#include "support/surface.h"

BITMAPINFO TopDownBitmapInfo(int width, int height)
{
    BITMAPINFO info;
    ZeroMemory(&info, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

static BOOL SelectSurface(Surface *surface, HANDLE section, DWORD offset, int width, int height, COLORREF fill)
{
    BITMAPINFO info = TopDownBitmapInfo(width, height);
    void *bits = NULL;
    surface->bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, section, offset);
    if (surface->bitmap == NULL)
        return FALSE;
    surface->bits = (DWORD *)bits;
    surface->dc = CreateCompatibleDC(NULL);
    surface->previous = SelectObject(surface->dc, surface->bitmap);
    surface->width = width;
    surface->height = height;
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(surface->dc, &all, brush);
    DeleteObject(brush);
    GdiFlush();
    return TRUE;
}

BOOL MakeSurface(Surface *surface, int width, int height, COLORREF fill)
{
    ZeroMemory(surface, sizeof(*surface));
    return SelectSurface(surface, NULL, 0, width, height, fill);
}

BOOL MakeGuardedSurface(Surface *surface, int width, int height, COLORREF fill, int guardRows)
{
    ZeroMemory(surface, sizeof(*surface));
    size_t rowPixels = (size_t)width;
    size_t pixels = rowPixels * (height + 2 * (size_t)guardRows);
    surface->memory = CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0,
                                         (DWORD)(pixels * sizeof(DWORD)), NULL);
    if (surface->memory == NULL)
        return FALSE;
    surface->block = (DWORD *)MapViewOfFile(surface->memory, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (surface->block == NULL)
        return FALSE;
    surface->guardRows = guardRows;
    for (size_t i = 0; i < pixels; ++i)
        surface->block[i] = guardPixel;
    DWORD offset = (DWORD)(rowPixels * guardRows * sizeof(DWORD));
    return SelectSurface(surface, surface->memory, offset, width, height, fill);
}

void FreeSurface(Surface *surface)
{
    if (surface->dc != NULL) {
        SelectObject(surface->dc, surface->previous);
        DeleteDC(surface->dc);
    }
    if (surface->bitmap != NULL)
        DeleteObject(surface->bitmap);
    if (surface->block != NULL)
        UnmapViewOfFile(surface->block);
    if (surface->memory != NULL)
        CloseHandle(surface->memory);
    ZeroMemory(surface, sizeof(*surface));
}

COLORREF SurfacePixel(const Surface &surface, int x, int y)
{
    GdiFlush();
    DWORD value = surface.bits[y * surface.width + x];
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

int SurfacePixelsOf(const Surface &surface, COLORREF color)
{
    int count = 0;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            if (SurfacePixel(surface, x, y) == color)
                ++count;
    return count;
}

int ChangedGuardPixels(const Surface &surface)
{
    if (surface.block == NULL)
        return 0;
    GdiFlush();
    size_t rowPixels = (size_t)surface.width;
    size_t guard = rowPixels * surface.guardRows;
    size_t after = guard + rowPixels * surface.height;
    int changed = 0;
    for (size_t i = 0; i < guard; ++i) {
        if (surface.block[i] != guardPixel)
            ++changed;
        if (surface.block[after + i] != guardPixel)
            ++changed;
    }
    return changed;
}

bool IsWhite(COLORREF color)
{
    return GetRValue(color) >= 250 && GetGValue(color) >= 250 && GetBValue(color) >= 250;
}
