// The pictures the built saver carries, read from its resources as Windows reads them:
// the about box's logo and the program's icon group.
#include <windows.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "support/test_support.h"

namespace {

#pragma pack(push, 2)
// The layout of an RT_GROUP_ICON resource: a header, then one entry per image.
struct IconGroupHeader {
    WORD reserved;
    WORD type;    // 1 for icons
    WORD count;
};
struct IconGroupEntry {
    BYTE width;   // 0 for 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;      // of the RT_ICON resource that holds the image
};
#pragma pack(pop)

// The bytes of one resource of the saver, empty when it has none.
std::string ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (found == NULL)
        return std::string();
    const char *bytes = (const char *)LockResource(LoadResource(module, found));
    return bytes != NULL ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

class SaverResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryExW(BuildPath(L"tickabee.scr").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, (HMODULE)NULL);
    }
    void TearDown() override
    {
        if (module != NULL)
            FreeLibrary(module);
    }
    HMODULE module = NULL;
};

TEST_F(SaverResources, LogoIsA203By61UncompressedTwentyFourBitBitmap)
{
    std::string bytes = ResourceBytes(module, MAKEINTRESOURCEW(IDB_LOGO), MAKEINTRESOURCEW(2));   // RT_BITMAP
    ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    memcpy(&header, bytes.data(), sizeof(header));
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(header.biWidth, 203);
    EXPECT_EQ(abs(header.biHeight), 61);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, (DWORD)BI_RGB);
    EXPECT_EQ(header.biClrUsed, 0u);
    // Rows of 203 * 3 bytes padded to 612, with no colour table before them.
    const size_t rowBytes = (203 * 3 + 3) & ~3;
    EXPECT_EQ(bytes.size(), header.biSize + rowBytes * 61);
    // The static control of the about box can make a bitmap of it.
    HBITMAP logo = (HBITMAP)LoadImageW(module, MAKEINTRESOURCEW(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_NE(logo, (HBITMAP)NULL);
    BITMAP info;
    ZeroMemory(&info, sizeof(info));
    GetObjectW(logo, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 203);
    EXPECT_EQ(info.bmHeight, 61);
    EXPECT_EQ(info.bmBitsPixel, 24);
    DeleteObject(logo);
}

TEST_F(SaverResources, IconGroupHoldsEverySizeInThirtyTwoBits)
{
    std::string group = ResourceBytes(module, MAKEINTRESOURCEW(IDI_TICKABEE), MAKEINTRESOURCEW(14));   // RT_GROUP_ICON
    ASSERT_GE(group.size(), sizeof(IconGroupHeader));
    IconGroupHeader header;
    memcpy(&header, group.data(), sizeof(header));
    EXPECT_EQ(header.reserved, 0);
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(IconGroupEntry));
    std::set<int> sizes;
    for (WORD i = 0; i < header.count; ++i) {
        IconGroupEntry entry;
        memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
        int side = entry.width == 0 ? 256 : entry.width;
        SCOPED_TRACE(side);
        EXPECT_EQ(entry.height == 0 ? 256 : entry.height, side);
        EXPECT_EQ(entry.bitCount, 32);
        sizes.insert(side);
        // The image the entry names is there, as large as the entry says, and of its size.
        std::string image = ResourceBytes(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));   // RT_ICON
        ASSERT_EQ(image.size(), entry.bytesInResource);
        ASSERT_GE(image.size(), 24u);
        if (image.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0) {
            // PNG: the width and height follow the IHDR chunk's name, big-endian.
            const BYTE *ihdr = (const BYTE *)image.data() + 16;
            EXPECT_EQ((ihdr[0] << 24) | (ihdr[1] << 16) | (ihdr[2] << 8) | ihdr[3], side);
            EXPECT_EQ((ihdr[4] << 24) | (ihdr[5] << 16) | (ihdr[6] << 8) | ihdr[7], side);
        } else {
            BITMAPINFOHEADER bitmap;
            memcpy(&bitmap, image.data(), sizeof(bitmap));
            EXPECT_EQ(bitmap.biWidth, side);
            EXPECT_EQ(bitmap.biHeight, 2 * side);   // the colour image and its mask
            EXPECT_EQ(bitmap.biBitCount, 32);
        }
        // Windows picks this image for an icon of this size.
        HICON icon = (HICON)LoadImageW(module, MAKEINTRESOURCEW(IDI_TICKABEE), IMAGE_ICON, side, side, 0);
        EXPECT_NE(icon, (HICON)NULL);
        if (icon != NULL)
            DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
}

}  // namespace
