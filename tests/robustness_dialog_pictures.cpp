// The options dialog on an install folder that holds the bad-picture corpus: every
// file is listed, and every thumbnail the real OptionsDialogProc draws is a white
// square where the file does not load, the picture where it does; nothing crashes
// or hangs, neither when we ask for each item nor when the lists paint themselves.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"
#include "dialogs_support.h"
#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "robustness_picture_corpus.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace {

::testing::Environment *const gdiplus = UseGdiplusInTests();

class DialogCorpus : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartHangWatchdog(60);
    }
    void SetUp() override
    {
        DeleteUserSettings();
        ReportProgress(L"creating the options dialog");
        dialog = CreateOptionsDialog(CorpusFolder().c_str());
        ASSERT_NE(dialog, (HWND)NULL);
    }
    void TearDown() override
    {
        if (dialog != NULL)
            DestroyWindow(dialog);
        DeleteUserSettings();
    }

    HWND dialog = NULL;
};

std::wstring ItemText(HWND list, int index)
{
    WCHAR name[MAX_PATH];
    name[0] = L'\0';
    if (SendMessageW(list, LB_GETTEXTLEN, index, 0) < MAX_PATH)
        SendMessageW(list, LB_GETTEXT, index, (LPARAM)name);
    return name;
}

const CorpusFile *FindCorpusFile(const std::wstring &name)
{
    for (const CorpusFile &file : pictureCorpus)
        if (lstrcmpiW(file.name, name.c_str()) == 0)
            return &file;
    return NULL;
}

struct ListCase {
    int id;
    const wchar_t *subFolder;
};

const ListCase lists[] = {{IDC_WALLPAPER_LIST, L"Wall paper"}, {IDC_IMAGE_LIST, L"Image"}};

// At most this long for the items in view to be decoded.
const DWORD thumbnailLimitMs = 30000;

TEST_F(DialogCorpus, EveryThumbnailIsWhiteWhereTheFileDoesNotLoad)
{
    // Shown, as only items in view are decoded (after they were first drawn white).
    ShowWindow(dialog, SW_SHOWNA);
    for (const ListCase &c : lists) {
        HWND list = GetDlgItem(dialog, c.id);
        ASSERT_NE(list, (HWND)NULL);
        int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
        // Every file is listed, pictures or not (the stamp of the corpus lives a folder higher).
        EXPECT_EQ(count, (int)ARRAYSIZE(pictureCorpus));
        int side = (int)SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
        ASSERT_GT(side, 16);

        HDC screen = GetDC(NULL);
        HDC itemDC = CreateCompatibleDC(screen);
        HBITMAP itemBitmap = CreateCompatibleBitmap(screen, side, side);
        HGDIOBJ previous = SelectObject(itemDC, itemBitmap);
        ReleaseDC(NULL, screen);
        for (int index = 0; index < count; ++index) {
            std::wstring name = ItemText(list, index);
            SCOPED_TRACE(Narrow(name));
            ReportProgress(name.c_str());
            const CorpusFile *file = FindCorpusFile(name);
            ASSERT_NE(file, nullptr);
            PatBlt(itemDC, 0, 0, side, side, BLACKNESS);
            // Drawn over black the second time, once its picture was decoded (or failed to).
            EXPECT_TRUE(DrawDecodedItemThroughDialog(dialog, c.id, index, itemDC, side, side, ODA_DRAWENTIRE, 0,
                                                     thumbnailLimitMs));

            bool loads = CorpusFileLoads(CorpusFolder() + L"\\" + c.subFolder + L"\\" + name);
            COLORREF centre = GetPixel(itemDC, side / 2, side / 2);
            // The white margin is there in every case: the item was drawn over the black.
            EXPECT_TRUE(IsWhite(GetPixel(itemDC, 1, 1))) << std::hex << GetPixel(itemDC, 1, 1);
            if (!loads) {
                EXPECT_TRUE(IsWhite(centre)) << std::hex << centre;
                EXPECT_TRUE(IsWhite(GetPixel(itemDC, side - 6, side - 6)));
            }
            if (loads && file->solid) {
                EXPECT_FALSE(IsWhite(centre)) << std::hex << centre;
            }
        }
        SelectObject(itemDC, previous);
        DeleteObject(itemBitmap);
        DeleteDC(itemDC);
    }
}

TEST_F(DialogCorpus, ListsPaintEveryItemThemselves)
{
    ShowWindow(dialog, SW_SHOWNA);
    for (const ListCase &c : lists) {
        HWND list = GetDlgItem(dialog, c.id);
        int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int index = 0; index < count; ++index) {
            ReportProgress(ItemText(list, index).c_str());
            // Scrolled so that the item is in view, then painted through the list's own road.
            SendMessageW(list, LB_SETTOPINDEX, index, 0);
            SendMessageW(list, LB_SETCURSEL, index, 0);
            RedrawWindow(list, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            EXPECT_TRUE(WaitForThumbnails(dialog, thumbnailLimitMs));
        }
        EXPECT_TRUE(IsWindow(list));
    }
    EXPECT_TRUE(IsWindow(dialog));
}

}  // namespace
