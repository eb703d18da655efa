// The user's own pictures in the options dialog, driven as a user drives it: the lists show
// the install folder's pictures, then the user's own; "Add pictures..." opens the system's
// Open dialog (its real window, typed into), files dropped on a list are added to it, the
// Delete key and the "Remove" menu item take a user's copy away after asking, and OK stores a
// name that the clock then draws from the user's folder. The user's folder and the files
// chosen lie in the test's own folder of the build tree; the prefix's Pictures folder is
// pointed there for each test, and put back. Every test ends with the install folder and the
// chosen files as they were: the dialog writes nowhere but in the user's folder (and, on OK,
// the user's settings).
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/own_pictures.h"
#include "dialogs/own_pictures_dialog.h"
#include "dialogs/own_pictures_dialog_testing.h"
#include "dialogs/picture_lists.h"
#include "dialogs/thumbnail.h"
#include "dialogs_fixture.h"
#include "dialogs_support.h"
#include "render/clock_buffers.h"
#include "render/picture_path.h"
#include "render_support.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "support/clock_drawing.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

const COLORREF orange = RGB(255, 140, 0);
const COLORREF purple = RGB(128, 0, 160);
const COLORREF teal = RGB(0, 128, 128);
const COLORREF pink = RGB(255, 100, 180);
// Where the Open dialog's file name box and its file types are in the system's template.
const int openFileNameBox = 1152;   // edt1
const int openFileTypes = 1136;     // cmb1
const DWORD absentLimitMs = 1500;   // how long a window that must not come is waited for

const wchar_t userShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t picturesValue[] = L"My Pictures";

ARGB Argb(COLORREF color)
{
    return ArgbFromColorref(color);
}

// What a folder tree holds: each file and folder, its size, time stamp and attributes.
std::vector<std::wstring> TreeListing(const std::wstring &folder, const std::wstring &skipped = L"")
{
    std::vector<std::wstring> listing;
    WIN32_FIND_DATAW found;
    ZeroMemory(&found, sizeof(found));
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return listing;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L".." || name == skipped)
            continue;
        listing.push_back(name + L" " + std::to_wstring(found.nFileSizeLow) + L" "
                          + std::to_wstring(found.ftLastWriteTime.dwLowDateTime) + L" "
                          + std::to_wstring(found.dwFileAttributes));
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            for (const std::wstring &inner : TreeListing(folder + L"\\" + name))
                listing.push_back(name + L"\\" + inner);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(listing.begin(), listing.end());
    return listing;
}

std::string FileBytes(const std::wstring &path)
{
    return ReadTextFile(path);
}

bool Exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The items of a list with the folder of each: "name" for the install folder's, "name (user)"
// for the user's.
std::vector<std::wstring> ItemsWithFolders(HWND list)
{
    std::vector<std::wstring> items;
    int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        items.push_back(ListText(list, i) + (ListItemFolder(list, i) == ItemInUserFolder ? L" (user)" : L""));
    return items;
}

std::string Items(HWND list)
{
    std::string text;
    for (const std::wstring &item : ItemsWithFolders(list))
        text += (text.empty() ? "" : ", ") + Narrow(item);
    return text;
}

class OwnPicturesTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        userFolder = pictures.root + L"\\user";
        AddSubFolder(&pictures, L"chosen");
        chosen = pictures.root + L"\\chosen";
        ASSERT_TRUE(SaveSolidPicture(Chosen(L"sunny.png"), 40, 30, Argb(orange), L"image/png"));
        ASSERT_TRUE(SaveSolidPicture(Chosen(L"leaf.jpg"), 48, 32, Argb(green), L"image/jpeg"));
        ASSERT_TRUE(SaveSolidPicture(Chosen(L"01.bmp"), 20, 20, Argb(purple), L"image/bmp"));
        AddTextFile(&pictures, L"chosen\\notes.txt", "not a picture");
        WriteOversizedBitmap(Chosen(L"huge.bmp"));
        // The Open dialog starts in the user's Pictures folder: here, the chosen files' folder.
        DWORD size = sizeof(oldPictures);
        ZeroMemory(oldPictures, sizeof(oldPictures));
        HKEY key = NULL;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userShellFolders, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            hadPictures = RegQueryValueExW(key, picturesValue, NULL, &oldPicturesType, (BYTE *)oldPictures, &size)
                == ERROR_SUCCESS;
            oldPicturesSize = size;
            RegCloseKey(key);
        }
        ASSERT_TRUE(SetRegistryValue(HKEY_CURRENT_USER, userShellFolders, picturesValue, REG_EXPAND_SZ,
                                     chosen.c_str(), (DWORD)((chosen.size() + 1) * sizeof(WCHAR))));
        // Everything but the user's folder, which is not there yet.
        ASSERT_FALSE(Exists(userFolder));
        before = TreeListing(pictures.root, L"user");
    }

    void TearDown() override
    {
        if (dialog != NULL)
            DestroyWindow(dialog);
        dialog = NULL;
        if (hadPictures)
            SetRegistryValue(HKEY_CURRENT_USER, userShellFolders, picturesValue, oldPicturesType, oldPictures,
                             oldPicturesSize);
        else
            DeleteRegistryValue(HKEY_CURRENT_USER, userShellFolders, picturesValue);
        // The install folder and the files chosen are as they were: copied, never moved or changed.
        EXPECT_EQ(TreeListing(pictures.root, L"user"), before);
        SetFileAttributesW(Chosen(L"readonly.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
        DialogsTest::TearDown();
    }

    std::wstring Chosen(const wchar_t *name) { return chosen + L"\\" + name; }
    std::wstring UserImage(const std::wstring &name) { return userFolder + L"\\Image\\" + name; }
    std::wstring UserWallpaper(const std::wstring &name) { return userFolder + L"\\Wall paper\\" + name; }

    // A BMP whose header states 20000 x 20000 pixels: over the size limits, refused before
    // any decoder reads it.
    void WriteOversizedBitmap(const std::wstring &path)
    {
        BITMAPFILEHEADER file;
        BITMAPINFOHEADER info;
        ZeroMemory(&file, sizeof(file));
        ZeroMemory(&info, sizeof(info));
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + 16;
        info.biSize = sizeof(info);
        info.biWidth = 20000;
        info.biHeight = 20000;
        info.biPlanes = 1;
        info.biBitCount = 24;
        std::string bytes((const char *)&file, sizeof(file));
        bytes.append((const char *)&info, sizeof(info));
        bytes.append(16, '\0');
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        WriteFile(handle, bytes.data(), (DWORD)bytes.size(), &written, NULL);
        CloseHandle(handle);
    }

    // Pictures in the user's folder before the dialog opens, as a user added them earlier.
    void AddUserPicture(const std::wstring &relative, COLORREF color)
    {
        std::wstring path = userFolder + L"\\" + relative;
        SHCreateDirectoryExW(NULL, path.substr(0, path.rfind(L'\\')).c_str(), NULL);
        ASSERT_TRUE(SaveSolidPicture(path, 24, 24, Argb(color), L"image/bmp"));
    }

    // Drops files on a list, as Explorer does, without waiting for more than a few of them.
    void DropWithoutWaiting(int listId, const std::vector<std::wstring> &paths)
    {
        SendMessageW(List(listId), WM_DROPFILES, (WPARAM)MakeDrop(paths), 0);
        PumpDialog(50);
    }

    // Drops files on a list and lets the messages flow until they are all added (many are
    // copied on a thread of their own).
    void Drop(int listId, const std::vector<std::wstring> &paths)
    {
        DropWithoutWaiting(listId, paths);
        DWORD start = GetTickCount();
        while (OwnPicturesBeingAdded() && GetTickCount() - start < nestedLimitMs)
            PumpDialog(20);
    }

    // Drops files that the dialog cannot add: its one message is read and closed.
    std::string DropExpectingMessage(int listId, const std::vector<std::wstring> &paths)
    {
        std::string text;
        HWND owner = NULL;
        bool found = RunNestedDialog([&] { Drop(listId, paths); }, "Tickabee",
                                     [&](HWND box) {
                                         text = MessageBoxText(box);
                                         owner = GetWindow(box, GW_OWNER);
                                         PostMessageW(box, WM_COMMAND, IDOK, 0);
                                     },
                                     dialog, nestedLimitMs);
        EXPECT_TRUE(found) << "no message";
        EXPECT_EQ(owner, dialog);
        return text;
    }

    // Presses Delete in a list, as the keyboard does; `answer` (IDYES, IDNO, or 0: no question
    // may come) closes the question. Returns the question's text.
    std::string PressDelete(int listId, int answer)
    {
        HWND list = List(listId);
        SetFocus(list);
        std::string question;
        HWND owner = NULL;
        bool yesAndNo = false;
        bool found = RunNestedDialog(
            [&] {
                PostMessageW(list, WM_KEYDOWN, VK_DELETE, 0x01530001);
                PostMessageW(list, WM_KEYUP, VK_DELETE, 0xC1530001);
                PumpDialog(answer == 0 ? absentLimitMs : 100);
            },
            "Tickabee",
            [&](HWND box) {
                question = MessageBoxText(box);
                owner = GetWindow(box, GW_OWNER);
                yesAndNo = GetDlgItem(box, IDYES) != NULL && GetDlgItem(box, IDNO) != NULL;
                PostMessageW(box, WM_COMMAND, answer != 0 ? answer : IDNO, 0);
            },
            dialog, nestedLimitMs);
        EXPECT_EQ(found, answer != 0) << question;
        if (found) {
            EXPECT_EQ(owner, dialog);
            EXPECT_TRUE(yesAndNo);
        }
        return question;
    }

    // Runs "Add pictures..." (or "Add wallpapers...") and types `names` into the Open dialog's
    // file name box, then presses Open; `check` reads the Open dialog first.
    void AddThroughOpenDialog(int buttonId, const wchar_t *names, const std::function<void(HWND)> &check = nullptr)
    {
        const char *title = buttonId == IDC_ADD_WALLPAPERS ? "Add wallpapers" : "Add pictures";
        bool found = RunNestedDialog([&] { Click(buttonId); }, title,
                                     [&](HWND open) {
                                         if (check)
                                             check(open);
                                         SetDlgItemTextW(open, openFileNameBox, names);
                                         PostMessageW(GetDlgItem(open, IDOK), BM_CLICK, 0, 0);
                                     },
                                     dialog, nestedLimitMs);
        EXPECT_TRUE(found) << "no Open dialog titled " << title;
    }

    // `count` small pictures "stem 1.png", "stem 2.png", ..., each of its own colour (the same
    // bytes twice would be one picture), among the chosen files.
    std::vector<std::wstring> WriteNumberedPictures(const std::wstring &stem, int count)
    {
        std::vector<std::wstring> paths;
        for (int i = 1; i <= count; ++i) {
            std::wstring path = Chosen((stem + L" " + std::to_wstring(i) + L".png").c_str());
            EXPECT_TRUE(SaveSolidPicture(path, 16, 16, Argb(RGB(30 * i, 100, 200)), L"image/png"));
            paths.push_back(path);
        }
        return paths;
    }

    std::wstring chosen;
    std::vector<std::wstring> before;
    bool hadPictures = false;
    DWORD oldPicturesType = REG_NONE;
    DWORD oldPicturesSize = 0;
    WCHAR oldPictures[512];
};

// The install folder's pictures first, sorted, then the user's own, sorted; a name in both is
// the user's, once; each item knows its folder, which its thumbnail is drawn from, and a stored
// name selects its item: the whole name first, then the first that begins with it.
TEST_F(OwnPicturesTest, ListsShowTheInstallFoldersPicturesThenTheUsersOwnEachOnce)
{
    AddUserPicture(L"Image\\zebra.bmp", teal);
    AddUserPicture(L"Image\\Apple pie.bmp", pink);
    AddUserPicture(L"Image\\10.bmp", blue);   // the install folder's 10.bmp is red
    AddUserPicture(L"Image\\Bee", orange);    // no extension; the install folder has Bee.bmp
    AddUserPicture(L"Wall paper\\my sky.bmp", blue);
    AddUserPicture(L"Wall paper\\tile.bmp", orange);
    // What Explorer writes into folders, and a hidden copy: none of them is a picture of the lists.
    const struct {
        const wchar_t *name;
        DWORD attributes;
    } hidden[] = {{L"Image\\desktop.ini", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                  {L"Image\\Thumbs.db", FILE_ATTRIBUTE_HIDDEN},
                  {L"Image\\02.bmp", FILE_ATTRIBUTE_HIDDEN},
                  {L"Wall paper\\desktop.ini", FILE_ATTRIBUTE_SYSTEM}};
    for (const auto &h : hidden) {
        AddUserPicture(h.name, pink);
        ASSERT_TRUE(SetFileAttributesW((userFolder + L"\\" + h.name).c_str(), h.attributes));
    }
    ASSERT_NE(Open(), nullptr);
    std::vector<std::wstring> images = {L"01.bmp",        L"02.bmp",         L"apple.bmp",
                                        L"Bee.bmp",       L"notes.txt",      L"10.bmp (user)",
                                        L"Apple pie.bmp (user)", L"Bee (user)", L"zebra.bmp (user)"};
    EXPECT_EQ(ItemsWithFolders(List(IDC_IMAGE_LIST)), images);
    std::vector<std::wstring> wallpapers = {L"31.bmp", L"Stripes.bmp", L"my sky.bmp (user)", L"tile.bmp (user)"};
    EXPECT_EQ(ItemsWithFolders(List(IDC_WALLPAPER_LIST)), wallpapers);

    // The user's copies are the ones drawn.
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"10.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(blue));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"tile.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(orange));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"zebra.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(teal));
    // The hidden copy hides nothing: the install folder's 02.bmp is the one drawn.
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"02.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_NE(Hex(SurfacePixel(surface, 50, 50)), Hex(pink));
    FreeSurface(&surface);
    WCHAR found[PicturePathChars];
    ASSERT_TRUE(FindPicturePath(found, ARRAYSIZE(found), userFolder.c_str(), installFolder.c_str(), imageFolderName,
                                L"02.bmp"));
    EXPECT_EQ(std::wstring(found), installFolder + L"\\Image\\02.bmp") << "the clock draws the visible one";
    CloseEnded();

    const struct {
        const wchar_t *stored;
        const wchar_t *selected;
        int index;
    } selections[] = {
        {L"10.bmp", L"10.bmp", 5},
        {L"zebra.bmp", L"zebra.bmp", 8},
        // The whole name before a longer one of the install folder that begins with it.
        {L"Bee", L"Bee", 7},
        // A name in neither: the first that begins with it, else the first item.
        {L"zeb", L"zebra.bmp", 8},
        {L"APPLE", L"apple.bmp", 2},
        {L"missing.bmp", L"01.bmp", 0},
    };
    for (const auto &s : selections) {
        SCOPED_TRACE(Narrow(s.stored));
        DeleteUserSettings();
        SetUserString(L"fileDial", s.stored);
        SetUserString(L"fileBack", L"my sky.bmp");
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCURSEL, 0, 0), s.index);
        EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"my sky.bmp");
        Click(IDOK);
        EXPECT_TRUE(Ended());
        EXPECT_EQ(UserString(L"fileDial"), s.selected);
        EXPECT_EQ(UserString(L"fileBack"), L"my sky.bmp");
        CloseEnded();
    }
}

// The real Open dialog: titled for its list, owned by the options dialog, its file types the
// pictures then all files, started in the user's Pictures folder (the two names typed are
// found there). The files are copied into the user's folder, made on this first add, listed at
// once as the user's, and the last one is selected.
TEST_F(OwnPicturesTest, OpenDialogCopiesTheChosenPicturesIntoTheUsersFolder)
{
    ASSERT_NE(Open(), nullptr);
    HWND owner = NULL;
    std::vector<std::wstring> types;
    std::wstring shownType;
    AddThroughOpenDialog(IDC_ADD_PICTURES, L"\"sunny.png\" \"leaf.jpg\"", [&](HWND open) {
        owner = GetWindow(open, GW_OWNER);
        HWND combo = GetDlgItem(open, openFileTypes);
        for (int i = 0; i < (int)SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
            WCHAR text[256];
            text[0] = L'\0';
            if (SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < (LRESULT)ARRAYSIZE(text))
                SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)text);
            types.push_back(text);
        }
        WCHAR text[256];
        GetWindowTextW(combo, text, ARRAYSIZE(text));
        shownType = text;
    });
    EXPECT_EQ(owner, dialog);
    EXPECT_EQ(types, (std::vector<std::wstring>{L"Pictures", L"All files"}));
    EXPECT_EQ(shownType, L"Pictures");
    EXPECT_FALSE(Ended());

    std::vector<std::wstring> images = {L"01.bmp",    L"02.bmp",           L"10.bmp",          L"apple.bmp",
                                        L"Bee.bmp",   L"notes.txt",        L"leaf.jpg (user)", L"sunny.png (user)"};
    EXPECT_EQ(ItemsWithFolders(List(IDC_IMAGE_LIST)), images);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"leaf.jpg");
    EXPECT_EQ(ListTexts(List(IDC_WALLPAPER_LIST)), (std::vector<std::wstring>{L"31.bmp", L"Stripes.bmp", L"tile.bmp"}));
    EXPECT_EQ(FileBytes(UserImage(L"sunny.png")), FileBytes(Chosen(L"sunny.png")));
    EXPECT_EQ(FileBytes(UserImage(L"leaf.jpg")), FileBytes(Chosen(L"leaf.jpg")));
    EXPECT_FALSE(FileBytes(UserImage(L"leaf.jpg")).empty());
    EXPECT_EQ(TreeListing(userFolder).size(), 3u) << "Image and the two copies";
    // Shown at once: drawn from the user's copies.
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"sunny.png", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(orange));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"leaf.jpg", ODA_DRAWENTIRE, 0);
    EXPECT_TRUE(Near(SurfacePixel(surface, 50, 50), green)) << Hex(SurfacePixel(surface, 50, 50));
    FreeSurface(&surface);

    // "Add wallpapers..." adds to the other list and its folder.
    AddThroughOpenDialog(IDC_ADD_WALLPAPERS, L"\"sunny.png\"");
    EXPECT_EQ(ItemsWithFolders(List(IDC_WALLPAPER_LIST)),
              (std::vector<std::wstring>{L"31.bmp", L"Stripes.bmp", L"tile.bmp", L"sunny.png (user)"}));
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"sunny.png");
    EXPECT_EQ(FileBytes(UserWallpaper(L"sunny.png")), FileBytes(Chosen(L"sunny.png")));
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"leaf.jpg");
}

// A wallpaper added that is larger than a quarter of the main monitor (width x height above
// the monitor's pixels / 4) is a photo: "Fill the screen with the wallpaper" is ticked with it
// (OK stores it). One of exactly a quarter, a picture added to the other list, or a policy that
// fixes the box leaves it as it was.
TEST_F(OwnPicturesTest, AWallpaperLargerThanAQuarterOfTheScreenIsAddedToFillIt)
{
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(screenWidth, 100);
    ASSERT_GT(screenHeight, 100);
    int halfWidth = screenWidth / 2;
    int halfHeight = (screenHeight + 1) / 2;
    // halfWidth x halfHeight is at most a quarter of the screen's pixels; one column more is past it.
    ASSERT_LE(4ll * halfWidth * (screenHeight / 2), 1ll * screenWidth * screenHeight);
    // Outside the folders the fixture keeps as they were.
    DeletePolicies();
    const std::wstring sizes = MakePictureFolder(L"fill sizes");
    const std::wstring quarter = sizes + L"\\Wall paper\\quarter.png";
    const std::wstring photo = sizes + L"\\Wall paper\\photo.png";
    const std::wstring otherPhoto = sizes + L"\\Wall paper\\other photo.png";
    ASSERT_TRUE(SaveSolidPicture(quarter, halfWidth, screenHeight / 2, Argb(orange), L"image/png"));
    ASSERT_TRUE(SaveSolidPicture(photo, halfWidth + 1, halfHeight, Argb(green), L"image/png"));
    ASSERT_TRUE(SaveSolidPicture(otherPhoto, halfWidth + 1, halfHeight, Argb(purple), L"image/png"));

    ASSERT_NE(Open(), nullptr);
    Drop(IDC_WALLPAPER_LIST, {quarter});
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"quarter.png");
    EXPECT_FALSE((IsDlgButtonChecked(dialog, IDC_WALLPAPER_FIT) == BST_CHECKED)) << "a quarter of the screen tiles";
    Drop(IDC_IMAGE_LIST, {photo});
    EXPECT_FALSE((IsDlgButtonChecked(dialog, IDC_WALLPAPER_FIT) == BST_CHECKED)) << "a middle picture";
    AddThroughOpenDialog(IDC_ADD_WALLPAPERS, (L"\"" + photo + L"\"").c_str());
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"photo.png");
    EXPECT_TRUE((IsDlgButtonChecked(dialog, IDC_WALLPAPER_FIT) == BST_CHECKED)) << "a photo fills the screen";
    // Its thumbnail shows it whole: green to the margin all round.
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, L"photo.png", ODA_DRAWENTIRE, 0);
    ThumbnailRect fit = FitThumbnail(100, 100, halfWidth + 1, halfHeight);
    EXPECT_EQ(Hex(SurfacePixel(surface, fit.x + 1, fit.y + fit.height / 2)), Hex(green));
    EXPECT_EQ(Hex(SurfacePixel(surface, fit.x + fit.width - 2, fit.y + fit.height / 2)), Hex(green));
    FreeSurface(&surface);
    Click(IDOK);
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    ASSERT_TRUE(QueryUserValue(L"wallpaperFit", &type, &data));
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(data, std::vector<BYTE>({1, 0, 0, 0}));
    CloseEnded();

    // A policy that tiles: the box stays as the policy says.
    DeleteUserSettings();
    ASSERT_TRUE(SetPolicyDword(HKEY_CURRENT_USER, L"wallpaperFit", 0));
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_WALLPAPER_FIT)));
    ClickItem(IDC_WALLPAPER_LIST, ItemIndex(IDC_WALLPAPER_LIST, L"31.bmp"));
    Drop(IDC_WALLPAPER_LIST, {otherPhoto});
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"other photo.png");
    EXPECT_FALSE((IsDlgButtonChecked(dialog, IDC_WALLPAPER_FIT) == BST_CHECKED));
    DeletePolicies();
    RemovePictureFolder(sizes);
}

// Cancel in the Open dialog adds nothing and makes no folder of the user's own.
TEST_F(OwnPicturesTest, CancelledOpenDialogAddsNothing)
{
    ASSERT_NE(Open(), nullptr);
    std::vector<std::wstring> listed = ListTexts(List(IDC_IMAGE_LIST));
    bool found = RunNestedDialog([&] { Click(IDC_ADD_PICTURES); }, "Add pictures",
                                 [&](HWND open) {
                                     SetDlgItemTextW(open, openFileNameBox, L"sunny.png");
                                     PostMessageW(GetDlgItem(open, IDCANCEL), BM_CLICK, 0, 0);
                                 },
                                 dialog, nestedLimitMs);
    ASSERT_TRUE(found);
    EXPECT_EQ(ListTexts(List(IDC_IMAGE_LIST)), listed);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01.bmp");
    EXPECT_FALSE(Exists(userFolder));
    EXPECT_FALSE(Ended());
}

// A name already used in either folder gets " (2)", " (3)"... before its extension; the
// install folder's file and the user's earlier copy stay as they are.
TEST_F(OwnPicturesTest, NameUsedInEitherFolderGetsTheNextNumber)
{
    AddUserPicture(L"Image\\leaf.jpg", teal);
    std::string earlier = FileBytes(UserImage(L"leaf.jpg"));
    ASSERT_NE(Open(), nullptr);
    Drop(IDC_IMAGE_LIST, {Chosen(L"01.bmp")});
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01 (2).bmp");
    // Another picture of that name (the same one again is not copied twice).
    AddSubFolder(&pictures, L"chosen\\other");
    ASSERT_TRUE(SaveSolidPicture(Chosen(L"other\\01.bmp"), 20, 20, Argb(teal), L"image/bmp"));
    before = TreeListing(pictures.root, L"user");
    Drop(IDC_IMAGE_LIST, {Chosen(L"other\\01.bmp"), Chosen(L"leaf.jpg")});
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"leaf (2).jpg");
    std::vector<std::wstring> images = {L"01.bmp",  L"02.bmp",    L"10.bmp",
                                        L"apple.bmp", L"Bee.bmp", L"notes.txt",
                                        L"01 (2).bmp (user)", L"01 (3).bmp (user)", L"leaf (2).jpg (user)",
                                        L"leaf.jpg (user)"};
    EXPECT_EQ(ItemsWithFolders(List(IDC_IMAGE_LIST)), images);
    EXPECT_EQ(FileBytes(UserImage(L"01 (2).bmp")), FileBytes(Chosen(L"01.bmp")));
    EXPECT_EQ(FileBytes(UserImage(L"01 (3).bmp")), FileBytes(Chosen(L"other\\01.bmp")));
    EXPECT_EQ(FileBytes(UserImage(L"leaf (2).jpg")), FileBytes(Chosen(L"leaf.jpg")));
    EXPECT_EQ(FileBytes(UserImage(L"leaf.jpg")), earlier);
    // Through the Open dialog the same.
    ASSERT_TRUE(SaveSolidPicture(Chosen(L"01.bmp"), 20, 20, Argb(pink), L"image/bmp"));
    before = TreeListing(pictures.root, L"user");
    AddThroughOpenDialog(IDC_ADD_PICTURES, L"\"01.bmp\"");
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01 (4).bmp");
    EXPECT_EQ(FileBytes(UserImage(L"01 (4).bmp")), FileBytes(Chosen(L"01.bmp")));
}

// A picture whose bytes the user's folder already holds, under its own name or another, is
// not copied again: the user is told so, and that picture is selected; the same bytes go to
// the other list's folder as a new picture.
TEST_F(OwnPicturesTest, APictureAlreadyInTheFolderIsNotCopiedAgainAndTheUserIsTold)
{
    ASSERT_TRUE(CopyFileW(Chosen(L"sunny.png").c_str(), Chosen(L"sunny copy.png").c_str(), TRUE));
    before = TreeListing(pictures.root, L"user");
    ASSERT_NE(Open(), nullptr);
    Drop(IDC_IMAGE_LIST, {Chosen(L"sunny.png"), Chosen(L"01.bmp")});
    ClickItem(IDC_IMAGE_LIST, ItemIndex(IDC_IMAGE_LIST, L"Bee.bmp"));
    int count = (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0);
    std::string text;
    bool found = RunNestedDialog([&] { Drop(IDC_IMAGE_LIST, {Chosen(L"sunny.png"), Chosen(L"sunny copy.png")}); },
                                 "Tickabee",
                                 [&](HWND box) {
                                     text = MessageBoxText(box);
                                     PostMessageW(box, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    EXPECT_TRUE(found);
    EXPECT_EQ(text, "These pictures are already in your pictures folder and were not copied again: "
                    "sunny.png, sunny copy.png");
    EXPECT_EQ(TreeListing(userFolder + L"\\Image").size(), 2u);
    EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), count);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"sunny.png");
    EXPECT_EQ(ListItemFolder(List(IDC_IMAGE_LIST), (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETCURSEL, 0, 0)),
              ItemInUserFolder);
    // A picture of the same name but other bytes is a new one, numbered.
    AddSubFolder(&pictures, L"chosen\\other");
    ASSERT_TRUE(SaveSolidPicture(Chosen(L"other\\sunny.png"), 40, 30, Argb(teal), L"image/png"));
    before = TreeListing(pictures.root, L"user");
    Drop(IDC_IMAGE_LIST, {Chosen(L"other\\sunny.png")});
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"sunny (2).png");
    // The wallpapers' folder is another: there it is new.
    Drop(IDC_WALLPAPER_LIST, {Chosen(L"sunny.png")});
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"sunny.png");
    EXPECT_EQ(FileBytes(UserWallpaper(L"sunny.png")), FileBytes(Chosen(L"sunny.png")));
}

// A file that is no picture, one over the size limits, one that cannot be read (another
// program holds it) and a folder are named in one message at the end; none of them is copied,
// and the pictures among them are added.
TEST_F(OwnPicturesTest, FilesThatCannotBeShownAreNamedInOneMessageAndNotCopied)
{
    ASSERT_TRUE(SaveSolidPicture(Chosen(L"locked.png"), 10, 10, Argb(pink), L"image/png"));
    AddSubFolder(&pictures, L"chosen\\a folder");
    before = TreeListing(pictures.root, L"user");
    HANDLE locked = CreateFileW(Chosen(L"locked.png").c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    ASSERT_NE(Open(), nullptr);
    std::string message = DropExpectingMessage(
        IDC_IMAGE_LIST, {Chosen(L"notes.txt"), Chosen(L"sunny.png"), Chosen(L"huge.bmp"), Chosen(L"locked.png"),
                         Chosen(L"a folder"), Chosen(L"leaf.jpg")});
    CloseHandle(locked);
    EXPECT_EQ(message, "These files are not pictures that can be shown: notes.txt, a folder\n\n"
                       "These pictures are larger than the limit of what can be shown: huge.bmp\n\n"
                       "These files could not be read: locked.png");
    EXPECT_EQ(TreeListing(userFolder + L"\\Image").size(), 2u);
    EXPECT_TRUE(Exists(UserImage(L"sunny.png")));
    EXPECT_TRUE(Exists(UserImage(L"leaf.jpg")));
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"leaf.jpg");
    int count = (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0);
    EXPECT_EQ(count, 8) << Items(List(IDC_IMAGE_LIST));

    // Through the Open dialog, typed by name, the same.
    std::string text;
    size_t steps = RunNestedDialogs([&] { Click(IDC_ADD_PICTURES); },
                                    {{"Add pictures",
                                      [](HWND open) {
                                          SetDlgItemTextW(open, openFileNameBox, L"\"notes.txt\" \"01.bmp\"");
                                          PostMessageW(GetDlgItem(open, IDOK), BM_CLICK, 0, 0);
                                      }},
                                     {"Tickabee",
                                      [&](HWND box) {
                                          text = MessageBoxText(box);
                                          PostMessageW(box, WM_COMMAND, IDOK, 0);
                                      }}},
                                    dialog, nestedLimitMs);
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(text, "These files are not pictures that can be shown: notes.txt");
    EXPECT_FALSE(Exists(UserImage(L"notes.txt")));
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01 (2).bmp");
}

HANDLE addingGate = NULL;
LONG filesHeld = 0;

void HoldAdding(int)
{
    InterlockedIncrement(&filesHeld);
    WaitForSingleObject(addingGate, 30000);
}

DWORD WINAPI OpenAddingGateSoon(void *)
{
    Sleep(300);
    SetEvent(addingGate);
    return 0;
}

// Many files are copied on a thread of their own with a progress bar, the dialog answering
// meanwhile; each is listed as it is copied, and the refused are named once at the end.
TEST_F(OwnPicturesTest, ManyFilesAreCopiedOnAThreadWithAProgressBarWhileTheDialogAnswers)
{
    std::vector<std::wstring> paths = WriteNumberedPictures(L"many", 7);
    paths.insert(paths.begin() + 3, Chosen(L"notes.txt"));
    before = TreeListing(pictures.root, L"user");
    addingGate = CreateEventW(NULL, TRUE, FALSE, NULL);
    filesHeld = 0;
    SetAddingHook(HoldAdding);
    ASSERT_NE(Open(), nullptr);
    int count = (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0);
    DropWithoutWaiting(IDC_IMAGE_LIST, paths);
    // The drop came back while the first file waits: the dialog answers, the bar shows.
    EXPECT_EQ(InterlockedCompareExchange(&filesHeld, 0, 0), 1);
    EXPECT_TRUE(OwnPicturesBeingAdded());
    HWND progress = GetDlgItem(dialog, IDC_ADD_PROGRESS);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(IsWindowVisible(progress));
    EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), count);
    // Another add meanwhile is refused, not mixed in.
    SendMessageW(List(IDC_WALLPAPER_LIST), WM_DROPFILES, (WPARAM)MakeDrop({Chosen(L"sunny.png")}), 0);
    std::string text;
    bool found = RunNestedDialog([&] {
                                     SetEvent(addingGate);
                                     PumpDialog(absentLimitMs);
                                 },
                                 "Tickabee",
                                 [&](HWND box) {
                                     text = MessageBoxText(box);
                                     PostMessageW(box, WM_COMMAND, IDOK, 0);
                                 },
                                 dialog, nestedLimitMs);
    SetAddingHook(NULL);
    CloseHandle(addingGate);
    EXPECT_TRUE(found);
    EXPECT_EQ(text, "These files are not pictures that can be shown: notes.txt");
    EXPECT_FALSE(OwnPicturesBeingAdded());
    EXPECT_FALSE(IsWindowVisible(progress));
    EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), count + 7);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"many 7.png");
    EXPECT_EQ(TreeListing(userFolder + L"\\Image").size(), 7u);
    EXPECT_FALSE(Exists(UserWallpaper(L"sunny.png"))) << "the second add was mixed in";
}

// The dialog closed while many files are copied: the copying stops, and nothing is left half.
TEST_F(OwnPicturesTest, ClosingTheDialogWhileFilesAreCopiedStopsTheCopying)
{
    std::vector<std::wstring> paths = WriteNumberedPictures(L"closing", 6);
    before = TreeListing(pictures.root, L"user");
    addingGate = CreateEventW(NULL, TRUE, FALSE, NULL);
    filesHeld = 0;
    SetAddingHook(HoldAdding);
    ASSERT_NE(Open(), nullptr);
    DropWithoutWaiting(IDC_IMAGE_LIST, paths);
    ASSERT_TRUE(OwnPicturesBeingAdded());
    Click(IDCANCEL);
    EXPECT_TRUE(Ended());
    // The first file is let go while the dialog is being destroyed, which waits for it.
    HANDLE opener = CreateThread(NULL, 0, OpenAddingGateSoon, NULL, 0, NULL);
    CloseEnded();
    WaitForSingleObject(opener, 30000);
    CloseHandle(opener);
    SetAddingHook(NULL);
    CloseHandle(addingGate);
    EXPECT_FALSE(OwnPicturesBeingAdded());
    EXPECT_EQ(InterlockedCompareExchange(&filesHeld, 0, 0), 1) << "a file was started after the dialog closed";
    EXPECT_LE(TreeListing(userFolder + L"\\Image").size(), 1u) << "the copying went on after the dialog closed";
}

// Posted by another program during an add, the dialog's "files done" message with a count the
// thread has not reached (0xFFFFFFFF, or just ahead of it) lists nothing and harms nothing;
// the add then ends as usual, each file listed once.
TEST_F(OwnPicturesTest, AForgedFilesDoneMessageDuringAnAddIsIgnored)
{
    std::vector<std::wstring> paths = WriteNumberedPictures(L"forged", 6);
    before = TreeListing(pictures.root, L"user");
    addingGate = CreateEventW(NULL, TRUE, FALSE, NULL);
    filesHeld = 0;
    SetAddingHook(HoldAdding);
    ASSERT_NE(Open(), nullptr);
    int count = (int)SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0);
    DropWithoutWaiting(IDC_IMAGE_LIST, paths);
    ASSERT_TRUE(OwnPicturesBeingAdded());
    for (WPARAM forged : {(WPARAM)0xFFFFFFFF, (WPARAM)-1, (WPARAM)1, (WPARAM)6, (WPARAM)7}) {
        PostMessageW(dialog, OwnPictureAddedMessage, forged, 0);
        PumpDialog(50);
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), count) << forged;
        EXPECT_TRUE(OwnPicturesBeingAdded()) << forged;
    }
    SetEvent(addingGate);
    DWORD start = GetTickCount();
    while (OwnPicturesBeingAdded() && GetTickCount() - start < nestedLimitMs)
        PumpDialog(20);
    SetAddingHook(NULL);
    CloseHandle(addingGate);
    EXPECT_FALSE(OwnPicturesBeingAdded());
    // Forged again after the end: nothing is running, nothing happens.
    PostMessageW(dialog, OwnPictureAddedMessage, 0xFFFFFFFF, 0);
    PumpDialog(50);
    EXPECT_EQ(SendMessageW(List(IDC_IMAGE_LIST), LB_GETCOUNT, 0, 0), count + 6) << Items(List(IDC_IMAGE_LIST));
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"forged 6.png");
    EXPECT_EQ(TreeListing(userFolder + L"\\Image").size(), 6u);
}

// Small pictures, each of its own content, written fast: a 2 x 2 BMP whose pixels carry the
// number. Returns their paths.
std::vector<std::wstring> WriteManyPhotos(const std::wstring &folder, int count)
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        BITMAPFILEHEADER file;
        BITMAPINFOHEADER info;
        ZeroMemory(&file, sizeof(file));
        ZeroMemory(&info, sizeof(info));
        unsigned char pixels[16] = {(unsigned char)i, (unsigned char)(i >> 8), 200, 0, 0, 0, 40, 80,
                                    120, 0,          0,                       0,   9, 8, 7, 0};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + sizeof(pixels);
        info.biSize = sizeof(info);
        info.biWidth = 2;
        info.biHeight = 2;
        info.biPlanes = 1;
        info.biBitCount = 24;
        std::string bytes((const char *)&file, sizeof(file));
        bytes.append((const char *)&info, sizeof(info));
        bytes.append((const char *)pixels, sizeof(pixels));
        std::wstring path = folder + L"\\photo " + std::to_wstring(10000 + i) + L".bmp";
        HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        WriteFile(handle, bytes.data(), (DWORD)bytes.size(), &written, NULL);
        CloseHandle(handle);
        paths.push_back(path);
    }
    return paths;
}

// Handles this thread's messages for `ms`, one at a time as the modal loop does (PumpDialog
// drains the queue first, which a timer that is always due never lets end).
void PumpFor(HWND dialog, DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG message;
        if (!PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// A key pressed as the keyboard presses it: through the system's input queue, which the
// dialog reads only once its posted messages are handled.
void PressKey(WORD key)
{
    INPUT input[2];
    ZeroMemory(input, sizeof(input));
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// 2,000 photos dropped at once: Esc (from the keyboard) and OK act at once, the copying stops
// within a file, and OK stores the picture selected at the click, not the last one added.
TEST_F(OwnPicturesTest, EscAndOkDuringALargeAddActAtOnceAndStopTheCopying)
{
    AddSubFolder(&pictures, L"chosen\\many");
    std::vector<std::wstring> photos = WriteManyPhotos(chosen + L"\\many", 2000);
    before = TreeListing(pictures.root, L"user");
    for (int key : {VK_ESCAPE, VK_RETURN}) {
        ASSERT_NE(Open(), nullptr);
        SetForegroundWindow(dialog);
        SetFocus(List(IDC_IMAGE_LIST));
        ClickItem(IDC_IMAGE_LIST, ItemIndex(IDC_IMAGE_LIST, L"Bee.bmp"));
        SendMessageW(List(IDC_IMAGE_LIST), WM_DROPFILES, (WPARAM)MakeDrop(photos), 0);
        PumpFor(dialog, 300);
        ASSERT_TRUE(OwnPicturesBeingAdded()) << "the add ended before the key: too few photos "
                                             << TreeListing(userFolder + L"\\Image").size();
        ASSERT_EQ(GetForegroundWindow(), dialog);
        DWORD pressed = GetTickCount();
        PressKey((WORD)key);
        while (!Ended() && GetTickCount() - pressed < 10000)
            PumpFor(dialog, 10);
        DWORD took = GetTickCount() - pressed;
        ASSERT_TRUE(Ended()) << key;
        EXPECT_LT(took, 2000u) << key;
        size_t copied = TreeListing(userFolder + L"\\Image").size();
        PumpFor(dialog, 500);
        size_t later = TreeListing(userFolder + L"\\Image").size();
        EXPECT_LE(later, copied + 1) << key << ": the copying went on after the dialog closed";
        EXPECT_LT(later, photos.size()) << key;
        EXPECT_FALSE(OwnPicturesBeingAdded());
        CloseEnded();
        if (key == VK_RETURN)
            EXPECT_EQ(UserString(L"fileDial"), L"Bee.bmp");
        // The next round adds them all again, as new.
        std::wstring folder = userFolder + L"\\Image";
        SHFILEOPSTRUCTW remove;
        ZeroMemory(&remove, sizeof(remove));
        std::wstring from = folder + L'\0';
        remove.wFunc = FO_DELETE;
        remove.pFrom = from.c_str();
        remove.fFlags = FOF_NO_UI;
        SHFileOperationW(&remove);
        ASSERT_FALSE(Exists(folder));
    }
}

// Each reason a file could not be added is said in its own words: the folder cannot be written
// (a file in its place), the name is too long for it, not a picture; long lists wrap.
TEST_F(OwnPicturesTest, WhyFilesCouldNotBeAddedIsSaidAndLongListsWrap)
{
    // A file where the user's "Image" folder goes.
    ASSERT_TRUE(SHCreateDirectoryExW(NULL, userFolder.c_str(), NULL) == ERROR_SUCCESS);
    AddTextFile(&pictures, L"user\\Image", "in the way");
    ASSERT_NE(Open(), nullptr);
    std::string message = DropExpectingMessage(IDC_IMAGE_LIST, {Chosen(L"sunny.png")});
    EXPECT_EQ(message, "Your pictures folder " + Narrow(userFolder) + "\\Image cannot be written. "
                       "These files could not be added: sunny.png");
    CloseEnded();
    DeleteFileW((userFolder + L"\\Image").c_str());

    // A folder of the user's so long that "sunny.png" (9 characters) does not fit in it.
    std::wstring longFolder = userFolder + L"\\";
    longFolder += std::wstring(MAX_PATH - 1 - 8 - 7 - longFolder.size(), L'u');
    ASSERT_EQ(SHCreateDirectoryExW(NULL, (longFolder + L"\\Image").c_str(), NULL), ERROR_SUCCESS);
    userFolder = longFolder;
    ASSERT_NE(Open(), nullptr);
    message = DropExpectingMessage(IDC_IMAGE_LIST, {Chosen(L"sunny.png"), Chosen(L"notes.txt")});
    EXPECT_EQ(message, "These files are not pictures that can be shown: notes.txt\n\n"
                       "These names are too long for your pictures folder: sunny.png");
    CloseEnded();

    // Many names refused: a line of the list never runs past 60 characters.
    std::vector<std::wstring> refused;
    for (int i = 10; i < 22; ++i) {
        std::wstring name = L"chosen\\not a picture, number " + std::to_wstring(i) + L".txt";
        AddTextFile(&pictures, name, "text");
        refused.push_back(pictures.root + L"\\" + name);
    }
    refused.push_back(Chosen(L"") + std::wstring(90, L'n') + L".txt");
    AddTextFile(&pictures, L"chosen\\" + std::wstring(90, L'n') + L".txt", "text");
    before = TreeListing(pictures.root, L"user");
    ASSERT_NE(Open(), nullptr);
    message = DropExpectingMessage(IDC_IMAGE_LIST, refused);
    const std::string prefix = "These files are not pictures that can be shown: ";
    ASSERT_EQ(message.compare(0, prefix.size(), prefix), 0) << message;
    std::string names = message.substr(prefix.size());
    size_t lines = 0;
    for (size_t at = 0; at <= names.size(); ++lines) {
        size_t end = names.find('\n', at);
        if (end == std::string::npos)
            end = names.size();
        EXPECT_LE(end - at, 60u) << names.substr(at, end - at);
        at = end + 1;
    }
    EXPECT_GE(lines, 6u) << message;
    for (int i = 10; i < 22; ++i)
        EXPECT_NE(message.find("number " + std::to_string(i) + ".txt"), std::string::npos) << i;
}

// Dropped on the wallpaper list, files go to the user's "Wall paper"; names beyond ASCII are
// copied, listed, drawn and stored as they are; a read-only file's copy can be removed again.
TEST_F(OwnPicturesTest, FilesDroppedOnAListAreAddedToThatList)
{
    const std::wstring bee = L"\x043F\x0447\x0435\x043B\x0430 \xD83D\xDC1D \x65E5.png";
    ASSERT_TRUE(SaveSolidPicture(Chosen(bee.c_str()), 12, 12, Argb(pink), L"image/png"));
    ASSERT_TRUE(SaveSolidPicture(Chosen(L"readonly.bmp"), 12, 12, Argb(teal), L"image/bmp"));
    SetFileAttributesW(Chosen(L"readonly.bmp").c_str(), FILE_ATTRIBUTE_READONLY);
    before = TreeListing(pictures.root, L"user");
    ASSERT_NE(Open(), nullptr);
    std::vector<std::wstring> images = ListTexts(List(IDC_IMAGE_LIST));
    Drop(IDC_WALLPAPER_LIST, {Chosen(bee.c_str()), Chosen(L"readonly.bmp")});
    EXPECT_EQ(ListTexts(List(IDC_IMAGE_LIST)), images);
    EXPECT_EQ(ItemsWithFolders(List(IDC_WALLPAPER_LIST)),
              (std::vector<std::wstring>{L"31.bmp", L"Stripes.bmp", L"tile.bmp", L"readonly.bmp (user)",
                                         bee + L" (user)"}));
    EXPECT_EQ(FileBytes(UserWallpaper(bee)), FileBytes(Chosen(bee.c_str())));
    EXPECT_FALSE(Exists(userFolder + L"\\Image"));
    EXPECT_EQ(GetFileAttributesW(UserWallpaper(L"readonly.bmp").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"readonly.bmp");
    EXPECT_EQ(PressDelete(IDC_WALLPAPER_LIST, IDYES), "Remove readonly.bmp from your pictures?");
    EXPECT_FALSE(Exists(UserWallpaper(L"readonly.bmp")));

    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_WALLPAPER_LIST, bee.c_str(), ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(pink));
    FreeSurface(&surface);
    ClickItem(IDC_WALLPAPER_LIST, ItemIndex(IDC_WALLPAPER_LIST, bee.c_str()));
    Click(IDOK);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(UserString(L"fileBack"), bee);
}

// In the photo style the wallpaper is unused: its list takes no drops (nothing is copied, the
// list stays as it was); back in the dial style it takes them again.
TEST_F(OwnPicturesTest, FilesDroppedOnTheWallpapersInThePhotoStyleAreNotAdded)
{
    ASSERT_NE(Open(), nullptr);
    HWND style = GetDlgItem(dialog, IDC_STYLE);
    HWND list = List(IDC_WALLPAPER_LIST);
    std::vector<std::wstring> wallpapers = ListTexts(list);
    SendMessageW(style, CB_SETCURSEL, StylePhoto, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_STYLE, CBN_SELCHANGE), (LPARAM)style);
    ASSERT_FALSE(IsWindowEnabled(list));
    EXPECT_EQ(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    DropWithoutWaiting(IDC_WALLPAPER_LIST, {Chosen(L"sunny.png")});
    PumpDialog(200);
    EXPECT_FALSE(OwnPicturesBeingAdded());
    EXPECT_EQ(ListTexts(list), wallpapers);
    EXPECT_FALSE(Exists(UserWallpaper(L"sunny.png")));

    SendMessageW(style, CB_SETCURSEL, StyleDial, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_STYLE, CBN_SELCHANGE), (LPARAM)style);
    EXPECT_TRUE(IsWindowEnabled(list));
    EXPECT_NE(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    Drop(IDC_WALLPAPER_LIST, {Chosen(L"sunny.png")});
    EXPECT_EQ(FileBytes(UserWallpaper(L"sunny.png")), FileBytes(Chosen(L"sunny.png")));
    EXPECT_EQ(SelectedText(list), L"sunny.png");
}

// Delete on a picture of the user's folder asks once; No keeps it, Yes deletes that copy only.
// The removed picture was selected: the default one is. An install folder's picture the
// user's copy hid shows again; Delete on an install folder's picture does nothing.
TEST_F(OwnPicturesTest, DeleteRemovesOnlyTheUsersCopyAfterAsking)
{
    AddUserPicture(L"Image\\zebra.bmp", teal);
    AddUserPicture(L"Image\\10.bmp", blue);
    SetUserString(L"fileDial", L"zebra.bmp");
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"zebra.bmp");

    EXPECT_EQ(PressDelete(IDC_IMAGE_LIST, IDNO), "Remove zebra.bmp from your pictures?");
    EXPECT_TRUE(Exists(UserImage(L"zebra.bmp")));
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"zebra.bmp");
    EXPECT_EQ(ItemIndex(IDC_IMAGE_LIST, L"zebra.bmp"), 6);

    // Asked once: after Yes no other window comes.
    size_t windows = RunNestedDialogs(
        [&] {
            SetFocus(List(IDC_IMAGE_LIST));
            PostMessageW(List(IDC_IMAGE_LIST), WM_KEYDOWN, VK_DELETE, 0x01530001);
            PumpDialog(absentLimitMs);
        },
        {{"Tickabee", [](HWND box) { PostMessageW(box, WM_COMMAND, IDYES, 0); }},
         {NULL, [](HWND other) { PostMessageW(other, WM_COMMAND, IDCANCEL, 0); }}},
        dialog, nestedLimitMs);
    EXPECT_EQ(windows, 1u);
    EXPECT_FALSE(Exists(UserImage(L"zebra.bmp")));
    EXPECT_EQ(ItemIndex(IDC_IMAGE_LIST, L"zebra.bmp"), LB_ERR);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01.bmp");
    EXPECT_TRUE(Exists(pictures.root + L"\\Image\\01.bmp"));

    // The user's 10.bmp hid the install folder's, which shows again once it is removed.
    ClickItem(IDC_IMAGE_LIST, ItemIndex(IDC_IMAGE_LIST, L"10.bmp"));
    EXPECT_EQ(PressDelete(IDC_IMAGE_LIST, IDYES), "Remove 10.bmp from your pictures?");
    EXPECT_FALSE(Exists(UserImage(L"10.bmp")));
    EXPECT_EQ(ItemsWithFolders(List(IDC_IMAGE_LIST)),
              (std::vector<std::wstring>{L"01.bmp", L"02.bmp", L"10.bmp", L"apple.bmp", L"Bee.bmp", L"notes.txt"}));
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"01.bmp");
    Surface surface;
    MakeSurface(&surface, 100, 100, RGB(0, 0, 0));
    DrawDecodedItem(&surface, IDC_IMAGE_LIST, L"10.bmp", ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Hex(SurfacePixel(surface, 50, 50)), Hex(red));
    FreeSurface(&surface);

    // The install folder's pictures cannot be removed here.
    ClickItem(IDC_IMAGE_LIST, ItemIndex(IDC_IMAGE_LIST, L"02.bmp"));
    PressDelete(IDC_IMAGE_LIST, 0);
    EXPECT_EQ(SelectedText(List(IDC_IMAGE_LIST)), L"02.bmp");
    EXPECT_EQ(ListTexts(List(IDC_IMAGE_LIST)).size(), 6u);
    EXPECT_FALSE(Ended());
}

// The item under the pointer, scrolled into view and right-clicked as the mouse does.
void RightClickItem(HWND list, int index)
{
    SendMessageW(list, LB_SETTOPINDEX, index, 0);
    LPARAM at = ItemMiddle(list, index);
    SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(list, WM_RBUTTONUP, 0, at);
}

// The texts of a menu window's items.
std::vector<std::wstring> MenuTexts(HWND menuWindow)
{
    std::vector<std::wstring> texts;
    HMENU menu = (HMENU)SendMessageW(menuWindow, MN_GETHMENU, 0, 0);
    for (int i = 0; menu != NULL && i < GetMenuItemCount(menu); ++i) {
        WCHAR text[128];
        text[0] = L'\0';
        GetMenuStringW(menu, (UINT)i, text, ARRAYSIZE(text), MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

// Chooses a menu's first item with the keyboard, or closes it with Esc.
void PressMenuKeys(HWND menuWindow, bool choose)
{
    if (choose) {
        PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0x01500001);
        PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    } else {
        PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    }
}

// The context menu of a picture of the user's folder has "Remove", which asks and removes it;
// the selection (another picture) stays. The install folder's pictures have no menu. From the
// keyboard (Shift+F10), the menu is the selected picture's; Esc closes it, removing nothing.
TEST_F(OwnPicturesTest, ContextMenuRemovesAPictureOfTheUsersFolder)
{
    AddUserPicture(L"Image\\zebra.bmp", teal);
    AddUserPicture(L"Image\\yak.bmp", pink);
    SetUserString(L"fileDial", L"02.bmp");
    ASSERT_NE(Open(), nullptr);
    HWND list = List(IDC_IMAGE_LIST);
    std::vector<std::wstring> texts;
    std::string question;
    size_t steps = RunNestedDialogs([&] { RightClickItem(list, ItemIndex(IDC_IMAGE_LIST, L"zebra.bmp")); },
                                    {{"",
                                      [&](HWND menu) {
                                          texts = MenuTexts(menu);
                                          PressMenuKeys(menu, true);
                                      }},
                                     {"Tickabee",
                                      [&](HWND box) {
                                          question = MessageBoxText(box);
                                          PostMessageW(box, WM_COMMAND, IDYES, 0);
                                      }}},
                                    dialog, nestedLimitMs);
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(texts, std::vector<std::wstring>{L"&Remove"});
    EXPECT_EQ(question, "Remove zebra.bmp from your pictures?");
    EXPECT_FALSE(Exists(UserImage(L"zebra.bmp")));
    EXPECT_TRUE(Exists(UserImage(L"yak.bmp")));
    EXPECT_EQ(SelectedText(list), L"02.bmp");
    EXPECT_EQ(ItemIndex(IDC_IMAGE_LIST, L"zebra.bmp"), LB_ERR);

    // No menu on an install folder's picture.
    bool menu = RunNestedDialog(
        [&] {
            RightClickItem(list, ItemIndex(IDC_IMAGE_LIST, L"apple.bmp"));
            PumpDialog(absentLimitMs);
        },
        "", [](HWND window) { PressMenuKeys(window, false); }, dialog, nestedLimitMs);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(Exists(pictures.root + L"\\Image\\apple.bmp"));

    // From the keyboard: the selected picture's menu, at its place; Esc removes nothing.
    ClickItem(IDC_IMAGE_LIST, ItemIndex(IDC_IMAGE_LIST, L"yak.bmp"));
    RECT menuRect;
    ZeroMemory(&menuRect, sizeof(menuRect));
    bool shown = RunNestedDialog([&] { SendMessageW(dialog, WM_CONTEXTMENU, (WPARAM)list, MAKELPARAM(-1, -1)); }, "",
                                 [&](HWND menu) {
                                     GetWindowRect(menu, &menuRect);
                                     PressMenuKeys(menu, false);
                                 },
                                 dialog, nestedLimitMs);
    EXPECT_TRUE(shown);
    RECT item;
    SendMessageW(list, LB_GETITEMRECT, ItemIndex(IDC_IMAGE_LIST, L"yak.bmp"), (LPARAM)&item);
    MapWindowPoints(list, NULL, (POINT *)&item, 2);
    POINT corner = {menuRect.left, menuRect.top};
    EXPECT_TRUE(PtInRect(&item, corner)) << corner.x << "," << corner.y;
    EXPECT_TRUE(Exists(UserImage(L"yak.bmp")));
    EXPECT_EQ(SelectedText(list), L"yak.bmp");
    EXPECT_FALSE(Ended());
}

// OK stores the names of the pictures added, and the clock drawn for the stored settings (with
// the user's folder, as the saver reads it) shows them: the middle picture and the wallpaper.
TEST_F(OwnPicturesTest, OkStoresTheAddedPicturesAndTheClockDrawsThem)
{
    ASSERT_NE(Open(), nullptr);
    AddThroughOpenDialog(IDC_ADD_PICTURES, L"\"sunny.png\"");
    AddThroughOpenDialog(IDC_ADD_WALLPAPERS, L"\"01.bmp\"");
    EXPECT_EQ(SelectedText(List(IDC_WALLPAPER_LIST)), L"01.bmp");
    Click(IDOK);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(UserString(L"fileDial"), L"sunny.png");
    EXPECT_EQ(UserString(L"fileBack"), L"01.bmp");

    Settings settings;
    ZeroMemory(&settings, sizeof(settings));
    LoadSettings(&settings);
    StringCchCopyW(settings.installFolder, ARRAYSIZE(settings.installFolder), installFolder.c_str());
    StringCchCopyW(settings.userFolder, ARRAYSIZE(settings.userFolder), userFolder.c_str());
    settings.text[0] = L'\0';
    ClockBuffers buffers;
    ZeroMemory(&buffers, sizeof(buffers));
    HDC screen = GetDC(NULL);
    CreateClockBuffers(screen, 640, 480, 0, &buffers);
    ReleaseDC(NULL, screen);
    ASSERT_NE(buffers.faceDC, nullptr);
    SYSTEMTIME time;
    ZeroMemory(&time, sizeof(time));
    DrawClockForSettings(buffers.faceDC, buffers.frameDC, TRUE, 640, 480, &settings, FALSE, &time);
    // The face, without the hands: the 40 x 30 picture in the middle, the wallpaper in the corners.
    EXPECT_EQ(Hex(GetPixel(buffers.faceDC, 320 - 10, 240 + 8)), Hex(orange));
    EXPECT_EQ(Hex(GetPixel(buffers.faceDC, 5, 5)), Hex(purple));
    EXPECT_EQ(Hex(GetPixel(buffers.faceDC, 630, 470)), Hex(purple));
    ReleaseClockBuffers(&buffers);
}

// The Open dialog's "Pictures" pattern: every extension the system's decoders name, each once
// as "*.ext", among them the formats the drawing platform reads everywhere. The pattern this
// system gives is printed.
TEST(OwnPicturesFilter, PatternHoldsTheExtensionsOfTheSystemsDecoders)
{
    WCHAR pattern[FilterPatternChars];
    BuildPictureFilterPattern(pattern, ARRAYSIZE(pattern));
    printf("the Pictures pattern here: %s\n", Narrow(pattern).c_str());
    std::vector<std::wstring> extensions;
    std::wstring all = pattern;
    for (size_t at = 0; at <= all.size();) {
        size_t end = all.find(L';', at);
        if (end == std::wstring::npos)
            end = all.size();
        std::wstring item = all.substr(at, end - at);
        ASSERT_GE(item.size(), 3u) << Narrow(all);
        EXPECT_EQ(item.substr(0, 2), L"*.") << Narrow(item);
        EXPECT_EQ(item.find_first_of(L"*?, ", 2), std::wstring::npos) << Narrow(item);
        for (wchar_t &c : item)
            c = (wchar_t)towlower(c);
        EXPECT_EQ(std::count(extensions.begin(), extensions.end(), item), 0) << "twice: " << Narrow(item);
        extensions.push_back(item);
        at = end + 1;
    }
    for (const wchar_t *always : {L"*.bmp", L"*.png", L"*.jpg", L"*.jpeg", L"*.gif"})
        EXPECT_EQ(std::count(extensions.begin(), extensions.end(), std::wstring(always)), 1) << Narrow(always);
}

}  // namespace
