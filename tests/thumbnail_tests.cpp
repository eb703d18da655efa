// The options dialog's thumbnails without a window: where a picture goes in its item, how a
// wallpaper tiles, and which slot of the cache of drawn items an item takes and which waiting
// item is decoded first. Linked with those two files alone.
#include <gtest/gtest.h>

#include <wchar.h>

#include <string>
#include <vector>

#include "dialogs/picture_lists.h"
#include "dialogs/thumbnail.h"
#include "dialogs/thumbnail_cache.h"
#include "render/picture_path.h"

namespace {

struct FitCase {
    int itemWidth, itemHeight, pictureWidth, pictureHeight;
    int x, y, width, height;
};

const FitCase fitCases[] = {
    // Reduced: the longer side becomes 100 - 8.
    {100, 100, 400, 200, 4, 27, 92, 46},
    // Enlarged to the same place.
    {100, 100, 46, 23, 4, 27, 92, 46},
    // The single-precision scale truncates 91.99999 to 91.
    {100, 100, 29, 29, 4, 4, 91, 91},
    {100, 100, 92, 92, 4, 4, 92, 92},
    // Portrait pictures keep their proportions the other way round.
    {100, 100, 200, 400, 27, 4, 46, 92},
    // A wider item: its longer side counts, the picture is centred in it.
    {120, 100, 100, 100, 4, -6, 112, 112},
    {213, 213, 1, 1, 4, 4, 205, 205},
};

TEST(ThumbnailFit, TableOfPicturesInItems)
{
    for (const FitCase &c : fitCases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in "
                                        << c.itemWidth << "x" << c.itemHeight);
        ThumbnailRect rect = FitThumbnail(c.itemWidth, c.itemHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(rect.y, c.y);
        EXPECT_EQ(rect.width, c.width);
        EXPECT_EQ(rect.height, c.height);
    }
}

TEST(ThumbnailFit, LongerSideIsNeverLongerThanTheItemLessItsMargins)
{
    for (int size = 1; size <= 600; size++) {
        ThumbnailRect rect = FitThumbnail(100, 100, size, size);
        EXPECT_GE(rect.width, 91) << size;
        EXPECT_LE(rect.width, 92) << size;
        EXPECT_EQ(rect.width, rect.height) << size;
    }
}

TEST(WallpaperTiles, FillTheItemInsideAFourPixelMargin)
{
    ThumbnailRect fill = WallpaperFillRect(100, 100);
    EXPECT_EQ(fill.x, 4);
    EXPECT_EQ(fill.y, 4);
    EXPECT_EQ(fill.width, 92);
    EXPECT_EQ(fill.height, 92);
    ThumbnailRect wide = WallpaperFillRect(150, 80);
    EXPECT_EQ(wide.width, 142);
    EXPECT_EQ(wide.height, 72);
}

struct TileCase {
    int itemCoordinate, pictureSize, source;
};

const TileCase tileCases[] = {
    // A 10-pixel picture: the first tile inside the margin shows columns 4 to 9.
    {4, 10, 4}, {9, 10, 9}, {10, 10, 0}, {95, 10, 5},
    // A picture larger than the item shows its region from pixel 4 on.
    {4, 300, 4}, {95, 300, 95},
    {4, 3, 1}, {5, 1, 0},
};

TEST(WallpaperTiles, AnchoredAtTheItemsCorner)
{
    for (const TileCase &c : tileCases)
        EXPECT_EQ(WallpaperTileSource(c.itemCoordinate, c.pictureSize), c.source)
            << c.itemCoordinate << " in " << c.pictureSize;
}

// The margin, the frame and the focus rectangle at a window's DPI: the frame three pixels at
// 96 DPI, each scaled and rounded, the frame and the focus always inside the margin.
TEST(ThumbnailSizes, ScaleWithTheDpiAndStayInsideTheMargin)
{
    const struct {
        UINT dpi;
        int margin, frameWidth, focusWidth;
    } cases[] = {{96, 4, 3, 1}, {120, 5, 4, 1}, {144, 6, 4, 2}, {192, 8, 6, 2}, {288, 12, 9, 3}, {72, 3, 2, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dpi);
        ThumbnailSizes sizes = ThumbnailSizesFor(c.dpi);
        EXPECT_EQ(sizes.margin, c.margin);
        EXPECT_EQ(sizes.frameWidth, c.frameWidth);
        EXPECT_EQ(sizes.focusWidth, c.focusWidth);
        EXPECT_LE(sizes.frameWidth + sizes.focusWidth, sizes.margin);
    }
}

TEST(ThumbnailSizes, PixelsAt96DpiScaledAndRounded)
{
    const int cases[][3] = {{4, 96, 4}, {4, 144, 6}, {3, 144, 5}, {3, 120, 4}, {203, 144, 305}, {61, 144, 92},
                            {1, 48, 1}, {0, 144, 0}, {203, 192, 406}};
    for (const auto &c : cases)
        EXPECT_EQ(ScaleToDpi(c[0], (UINT)c[1]), c[2]) << c[0] << " at " << c[1];
}

// A wider margin at a higher DPI: the picture's longer side fills the item less twice it.
TEST(ThumbnailFit, MarginOfTheDpi)
{
    ThumbnailRect rect = FitThumbnail(150, 150, 400, 200, 6);
    EXPECT_EQ(rect.x, 6);
    EXPECT_EQ(rect.y, 40);
    EXPECT_EQ(rect.width, 138);
    EXPECT_EQ(rect.height, 69);
    ThumbnailRect fill = WallpaperFillRect(150, 150, 6);
    EXPECT_EQ(fill.x, 6);
    EXPECT_EQ(fill.width, 138);
}

// Under a high-contrast theme the lists take the theme's window colour and draw the focus in
// its text colour; otherwise white and the system's dotted focus. The frame is the highlight's.
// The name under a thumbnail: the file name less its last extension, cut to its buffer.
TEST(ThumbnailName, TheFileNameWithoutItsExtension)
{
    const struct {
        const wchar_t *file;
        size_t chars;
        const wchar_t *name;
    } cases[] = {
        {L"City.jpg", 260, L"City"},
        {L"City (2).jpg", 260, L"City (2)"},
        {L"holiday.2026.png", 260, L"holiday.2026"},
        {L"no extension", 260, L"no extension"},
        {L".jpg", 260, L".jpg"},
        {L"\x732B.jpeg", 260, L"\x732B"},
        {L"Sunflower.jpg", 4, L"Sun"},
        {L"a.b", 1, L""},
    };
    for (const auto &c : cases) {
        wchar_t name[260];
        wmemset(name, L'#', ARRAYSIZE(name));
        ThumbnailItemName(c.file, name, c.chars);
        EXPECT_STREQ(name, c.name) << c.chars;
    }
}

// The picture takes the square at the item's top; what is left under it is the name's.
TEST(ThumbnailName, ThePictureTakesTheSquareAtTheTop)
{
    EXPECT_EQ(ThumbnailPictureHeight(100, 120), 100);
    EXPECT_EQ(ThumbnailPictureHeight(100, 100), 100);
    EXPECT_EQ(ThumbnailPictureHeight(100, 80), 80);
}

TEST(ThumbnailLook, HighContrastTakesTheSchemesColours)
{
    const COLORREF window = RGB(0, 0, 0), highlight = RGB(0, 255, 255), text = RGB(255, 255, 0);
    ThumbnailLook contrast = ChooseThumbnailLook(TRUE, window, highlight, text);
    EXPECT_EQ(contrast.background, window);
    EXPECT_EQ(contrast.selectionFrame, highlight);
    EXPECT_EQ(contrast.focus, text);
    ThumbnailLook plain = ChooseThumbnailLook(FALSE, window, highlight, text);
    EXPECT_EQ(plain.background, RGB(255, 255, 255));
    EXPECT_EQ(plain.selectionFrame, highlight);
    EXPECT_EQ(plain.focus, CLR_INVALID);
    // The names are in the system's colours with or without the theme.
    for (const ThumbnailLook &look : {contrast, plain}) {
        EXPECT_EQ(look.nameBackground, window);
        EXPECT_EQ(look.nameText, text);
    }
}

const int pictureList = 1007;
const int wallpaperList = 1006;

ThumbnailKey Key(int listId, const wchar_t *name, int width = 100, int height = 100)
{
    ThumbnailKey key;
    ZeroMemory(&key, sizeof(key));
    key.listId = listId;
    key.width = width;
    key.height = height;
    wcsncpy(key.name, name, PicturePathChars - 1);
    return key;
}

// A slot as the choice sees it: its state, what it holds and when it was used last.
struct SlotCase {
    ThumbnailSlotState state;
    const wchar_t *name;    // of the picture list at 100 x 100
    DWORD lastUse;
};

std::vector<ThumbnailSlot> Slots(const std::vector<SlotCase> &cases)
{
    std::vector<ThumbnailSlot> slots(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        ZeroMemory(&slots[i], sizeof(slots[i]));
        slots[i].state = cases[i].state;
        slots[i].key = Key(pictureList, cases[i].name);
        slots[i].lastUse = cases[i].lastUse;
    }
    return slots;
}

const ThumbnailSlotState F = ThumbnailSlotFree;
const ThumbnailSlotState W = ThumbnailSlotWaiting;
const ThumbnailSlotState K = ThumbnailSlotKept;

struct ChoiceCase {
    const char *what;
    std::vector<SlotCase> slots;
    const wchar_t *wanted;
    int chosen;
};

TEST(ThumbnailCache, AnItemTakesItsOwnSlotElseTheFirstFreeElseTheOneUnusedLongest)
{
    const ChoiceCase cases[] = {
        {"all free", {{F, L"", 0}, {F, L"", 0}, {F, L"", 0}}, L"a.bmp", 0},
        {"kept", {{K, L"b.bmp", 5}, {K, L"a.bmp", 9}, {F, L"", 0}}, L"a.bmp", 1},
        {"waiting", {{K, L"b.bmp", 5}, {F, L"", 0}, {W, L"a.bmp", 7}}, L"a.bmp", 2},
        // Its own slot beats a free one before it.
        {"own after a free one", {{F, L"", 0}, {K, L"a.bmp", 2}}, L"a.bmp", 1},
        {"first free", {{K, L"b.bmp", 1}, {F, L"", 0}, {K, L"c.bmp", 2}, {F, L"", 0}}, L"a.bmp", 1},
        // While one is free, nothing is given up.
        {"free beats unused longest", {{K, L"b.bmp", 8}, {K, L"c.bmp", 3}, {F, L"", 0}}, L"a.bmp", 2},
        {"none free: unused longest", {{K, L"b.bmp", 8}, {W, L"c.bmp", 3}, {K, L"d.bmp", 5}}, L"a.bmp", 1},
        {"none free: first of equals", {{K, L"b.bmp", 4}, {K, L"c.bmp", 2}, {K, L"d.bmp", 2}}, L"a.bmp", 1},
        {"none free: slot 0 oldest", {{K, L"b.bmp", 1}, {K, L"c.bmp", 2}}, L"a.bmp", 0},
        // Names are compared as stored: another case is another item.
        {"name's case", {{K, L"A.BMP", 1}, {K, L"c.bmp", 2}, {F, L"", 0}}, L"a.bmp", 2},
    };
    for (const ChoiceCase &c : cases) {
        std::vector<ThumbnailSlot> slots = Slots(c.slots);
        ThumbnailKey wanted = Key(pictureList, c.wanted);
        EXPECT_EQ(ChooseThumbnailSlot(slots.data(), (int)slots.size(), &wanted), c.chosen) << c.what;
    }
}

TEST(ThumbnailCache, AnItemIsAnotherAtAnotherSizeOrInTheOtherList)
{
    std::vector<ThumbnailSlot> slots = Slots({{K, L"a.bmp", 1}, {F, L"", 0}});
    const ThumbnailKey others[] = {Key(wallpaperList, L"a.bmp"), Key(pictureList, L"a.bmp", 90, 100),
                                   Key(pictureList, L"a.bmp", 100, 90), Key(pictureList, L"a.bm")};
    for (const ThumbnailKey &other : others) {
        EXPECT_FALSE(SameThumbnailKey(&slots[0].key, &other)) << other.listId << " " << other.width << "x"
                                                               << other.height;
        EXPECT_EQ(ChooseThumbnailSlot(slots.data(), (int)slots.size(), &other), 1);
    }
    ThumbnailKey same = Key(pictureList, L"a.bmp");
    EXPECT_TRUE(SameThumbnailKey(&slots[0].key, &same));
}

// The user's copy of a name and the install folder's are two files: two items.
TEST(ThumbnailCache, AnItemOfTheUsersFolderIsAnotherThanTheInstallFoldersOfTheSameName)
{
    std::vector<ThumbnailSlot> slots = Slots({{K, L"a.bmp", 1}, {F, L"", 0}});
    ThumbnailKey users = Key(pictureList, L"a.bmp");
    users.folder = ItemInUserFolder;
    EXPECT_FALSE(SameThumbnailKey(&slots[0].key, &users));
    EXPECT_EQ(ChooseThumbnailSlot(slots.data(), (int)slots.size(), &users), 1);
    slots[0].key.folder = ItemInUserFolder;
    EXPECT_TRUE(SameThumbnailKey(&slots[0].key, &users));

    // A slot asked for an item keeps the whole key, its folder with it, and is found by it again.
    ThumbnailCache cache;
    ZeroMemory(&cache, sizeof(cache));
    PictureFileStamp file;
    ZeroMemory(&file, sizeof(file));
    MarkThumbnailWaiting(&cache, &cache.slots[3], &users, &file, 7);
    EXPECT_TRUE(SameThumbnailKey(&cache.slots[3].key, &users));
    EXPECT_EQ(cache.slots[3].itemIndex, 7);
    EXPECT_EQ(ChooseThumbnailSlot(cache.slots, KeptThumbnails, &users), 3);
    ThumbnailKey installs = Key(pictureList, L"a.bmp");
    EXPECT_NE(ChooseThumbnailSlot(cache.slots, KeptThumbnails, &installs), 3);
}

TEST(ThumbnailCache, TheItemAskedForFirstIsDecodedFirst)
{
    const struct {
        const char *what;
        std::vector<SlotCase> slots;
        int next;
    } cases[] = {
        {"none waits", {{F, L"", 0}, {K, L"a.bmp", 1}}, -1},
        {"one", {{K, L"a.bmp", 1}, {W, L"b.bmp", 6}}, 1},
        {"the earliest", {{W, L"a.bmp", 9}, {K, L"b.bmp", 1}, {W, L"c.bmp", 4}, {W, L"d.bmp", 7}}, 2},
        {"first of equals", {{W, L"a.bmp", 3}, {W, L"b.bmp", 3}}, 0},
    };
    for (const auto &c : cases) {
        std::vector<ThumbnailSlot> slots = Slots(c.slots);
        EXPECT_EQ(NextWaitingThumbnail(slots.data(), (int)slots.size()), c.next) << c.what;
    }
}

// Each part of a file's stamp on its own tells one version of a picture from another.
TEST(ThumbnailCache, APictureFileIsTheSameOnlyWhileItsIdentitySizeAndTimeStampAre)
{
    PictureFileStamp base;
    ZeroMemory(&base, sizeof(base));
    base.volumeSerial = 0x1234ABCD;
    base.fileIndexHigh = 0x2;
    base.fileIndexLow = 0x51;
    base.sizeHigh = 0;
    base.sizeLow = 374;
    base.lastWrite.dwLowDateTime = 0x89ABCDEF;
    base.lastWrite.dwHighDateTime = 0x01DA0000;
    PictureFileStamp same = base;
    EXPECT_TRUE(SamePictureFile(&base, &same));
    for (int part = 0; part < 7; ++part) {
        PictureFileStamp other = base;
        DWORD *fields[] = {&other.volumeSerial, &other.fileIndexHigh, &other.fileIndexLow, &other.sizeHigh,
                           &other.sizeLow, &other.lastWrite.dwLowDateTime, &other.lastWrite.dwHighDateTime};
        // One 100-nanosecond step of the time stamp counts too.
        *fields[part] += 1;
        EXPECT_FALSE(SamePictureFile(&base, &other)) << "part " << part;
    }
}

// A slot shows the file only when it holds a drawn item of that very version.
TEST(ThumbnailCache, OnlyAKeptSlotOfTheFileAsItIsShowsIt)
{
    std::vector<ThumbnailSlot> slots = Slots({{K, L"a.bmp", 1}, {W, L"a.bmp", 1}, {F, L"", 0}});
    PictureFileStamp file;
    ZeroMemory(&file, sizeof(file));
    file.fileIndexLow = 7;
    for (ThumbnailSlot &slot : slots)
        slot.file = file;
    EXPECT_TRUE(SlotShowsFile(&slots[0], &file));
    EXPECT_FALSE(SlotShowsFile(&slots[1], &file));
    EXPECT_FALSE(SlotShowsFile(&slots[2], &file));
    PictureFileStamp replaced = file;
    replaced.fileIndexLow = 8;
    EXPECT_FALSE(SlotShowsFile(&slots[0], &replaced));
}

// A list as the options dialog fills it: the install folder's items first, then the user's.
HWND MakePictureList(const std::vector<std::pair<const wchar_t *, int>> &items)
{
    HWND list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | LBS_HASSTRINGS, 0, 0, 100, 100, NULL, NULL,
                                GetModuleHandleW(NULL), NULL);
    for (const auto &item : items) {
        LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)item.first);
        SendMessageW(list, LB_SETITEMDATA, (WPARAM)index, (LPARAM)item.second);
    }
    return list;
}

// One rule selects a stored name wherever a list selects one: the whole name first (in either
// folder), then the first item that begins with it, then the first item; a policy's name
// selects only its own item.
TEST(SelectStoredPicture, TheWholeNameFirstThenTheFirstThatBeginsWithItThenTheFirst)
{
    HWND list = MakePictureList({{L"01.bmp and more.bmp", ItemInInstallFolder},
                                 {L"02.bmp", ItemInInstallFolder},
                                 {L"31.jpg", ItemInInstallFolder},
                                 {L"01.bmp", ItemInUserFolder},
                                 {L"Zoo.png", ItemInUserFolder}});
    ASSERT_NE(list, nullptr);
    const struct {
        const wchar_t *name;
        BOOL managed;
        LRESULT selected;
    } cases[] = {
        {L"01.bmp", FALSE, 3},     {L"01.BMP", FALSE, 3},  {L"02.bmp", FALSE, 1}, {L"zoo.png", FALSE, 4},
        {L"31", FALSE, 2},         {L"missing.bmp", FALSE, 0}, {L"", FALSE, 0},
        {L"01.bmp", TRUE, 3},      {L"31", TRUE, LB_ERR},  {L"missing.bmp", TRUE, LB_ERR},
        {L"C:\\Pictures\\02.bmp", TRUE, LB_ERR},
    };
    for (const auto &c : cases) {
        SendMessageW(list, LB_SETCURSEL, 2, 0);
        SelectStoredPicture(list, c.name, c.managed);
        EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), c.selected)
            << std::string(c.name, c.name + wcslen(c.name)) << (c.managed ? " managed" : "");
    }
    DestroyWindow(list);
}

// Hidden and system files (desktop.ini, Thumbs.db) are no pictures, and neither is a folder.
TEST(PictureFiles, HiddenSystemFilesAndFoldersAreNoPictures)
{
    const struct {
        DWORD attributes;
        BOOL picture;
    } cases[] = {
        {FILE_ATTRIBUTE_NORMAL, TRUE},
        {FILE_ATTRIBUTE_ARCHIVE, TRUE},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, TRUE},
        {FILE_ATTRIBUTE_HIDDEN, FALSE},
        {FILE_ATTRIBUTE_SYSTEM, FALSE},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, FALSE},
        {FILE_ATTRIBUTE_DIRECTORY, FALSE},
        {INVALID_FILE_ATTRIBUTES, FALSE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPictureFileAttributes(c.attributes), c.picture) << std::hex << c.attributes;
}

}  // namespace
