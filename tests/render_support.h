// Helpers of the renderer's tests: pictures made at run time in a temporary folder,
// pictures read back pixel by pixel.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "render/gdiplus_flat.h"
#include "settings/settings.h"

// A fresh folder under the temporary folder with "Wall paper" and "Image" inside;
// RemovePictureFolder deletes it with every file in its two sub-folders.
std::wstring MakePictureFolder(const wchar_t *name);
void RemovePictureFolder(const std::wstring &folder);

// A drawing's settings: `folder` as the install folder, pictures that are not there (a white
// background and a white disc), `caption` and `baseColor`; everything else zero.
void SetDrawingSettings(Settings *settings, const std::wstring &folder, const wchar_t *caption, COLORREF baseColor);

// Saves a width x height picture whose four quadrants have the given ARGB colours
// (top-left, top-right, bottom-left, bottom-right), in the format of `mimeType`
// ("image/png", "image/bmp", "image/jpeg").
bool SaveQuadrantPicture(const std::wstring &path, int width, int height, const ARGB colours[4],
                         const wchar_t *mimeType);
// The same with the four parts split at column splitX and row splitY instead of the middle.
bool SaveCrossPicture(const std::wstring &path, int width, int height, int splitX, int splitY, const ARGB colours[4],
                      const wchar_t *mimeType);
bool SaveSolidPicture(const std::wstring &path, int width, int height, ARGB colour, const wchar_t *mimeType);

// A picture file decoded into ARGB pixels, row by row.
struct PicturePixels {
    int width = 0;
    int height = 0;
    std::vector<ARGB> pixels;
    ARGB At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};
bool ReadPicture(const std::wstring &path, PicturePixels *picture);

// Channel access for ARGB and COLORREF.
inline int RedOf(ARGB c) { return (int)((c >> 16) & 0xFF); }
inline int GreenOf(ARGB c) { return (int)((c >> 8) & 0xFF); }
inline int BlueOf(ARGB c) { return (int)(c & 0xFF); }
inline ARGB ArgbFromColorref(COLORREF c)
{
    return 0xFF000000u | ((ARGB)GetRValue(c) << 16) | ((ARGB)GetGValue(c) << 8) | GetBValue(c);
}
// The largest difference of one channel between two colours (alpha ignored).
int ChannelDistance(ARGB a, ARGB b);
