// What both installers check before they write: the pictures' folder is never the user's own
// picture folder nor inside it, however the path is spelled, nor too long for the files below
// it; and the restart's deletions that an uninstall left are taken out for a file installed
// again, and only for that file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "installer/install_checks.h"

namespace {

const wchar_t appData[] = L"C:\\users\\pat\\AppData\\Roaming";

struct FolderCase {
    const wchar_t *folder;
    PicturesFolderVerdict verdict;
};

const FolderCase ownFolderCases[] = {
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee", PicturesFolderIsUsersOwn},
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee\\", PicturesFolderIsUsersOwn},
    {L"c:\\USERS\\Pat\\appdata\\roaming\\MORVELL\\tickabee", PicturesFolderIsUsersOwn},
    {L"C:/users/pat/AppData/Roaming/Morvell/Tickabee", PicturesFolderIsUsersOwn},
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Other\\..\\Tickabee", PicturesFolderIsUsersOwn},
    {L"C:\\users\\pat\\AppData\\Roaming\\.\\Morvell\\Tickabee\\.", PicturesFolderIsUsersOwn},
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee\\Image", PicturesFolderIsUsersOwn},
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee\\Sub\\Deeper", PicturesFolderIsUsersOwn},
    // Beside it, above it, or another user's: not the installing user's own folder.
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee Pictures", PicturesFolderAccepted},
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\TickabeeX\\Tickabee", PicturesFolderAccepted},
    {L"C:\\users\\pat\\AppData\\Roaming\\Morvell", PicturesFolderAccepted},
    {L"C:\\users\\pat\\AppData\\Roaming", PicturesFolderAccepted},
    {L"C:\\users\\sam\\AppData\\Roaming\\Morvell\\Tickabee", PicturesFolderAccepted},
    {L"C:\\Program Files\\Tickabee", PicturesFolderAccepted},
    {L"D:\\Pictures\\Tickabee", PicturesFolderAccepted},
};

TEST(PicturesFolder, TheUsersOwnFolderAndWhatIsInsideItAreRefused)
{
    for (const FolderCase &c : ownFolderCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        EXPECT_EQ(CheckPicturesFolder(c.folder, appData, 17, 10), c.verdict);
    }
}

TEST(PicturesFolder, AnAppDataFolderWithATrailingBackslashNamesTheSameOwnFolder)
{
    WCHAR own[InstallPathChars];
    ASSERT_TRUE(UsersOwnPicturesFolder(own, ARRAYSIZE(own), L"C:\\users\\pat\\AppData\\Roaming\\"));
    EXPECT_EQ(std::wstring(own), L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee");
    EXPECT_EQ(CheckPicturesFolder(L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee", L"C:\\users\\pat\\AppData\\Roaming\\",
                                  17, 10),
              PicturesFolderIsUsersOwn);
}

TEST(PicturesFolder, WithoutAKnownAppDataOnlyTheLengthCounts)
{
    EXPECT_EQ(CheckPicturesFolder(L"C:\\users\\pat\\AppData\\Roaming\\Morvell\\Tickabee", L"", 17, 10),
              PicturesFolderAccepted);
}

TEST(PicturesFolder, RootsAndFoldersInsideThem)
{
    EXPECT_TRUE(FolderIsWithin(L"C:\\", L"C:\\"));
    EXPECT_TRUE(FolderIsWithin(L"C:\\Tickabee", L"C:\\"));
    EXPECT_FALSE(FolderIsWithin(L"D:\\Tickabee", L"C:\\"));
    EXPECT_FALSE(FolderIsWithin(L"C:\\", L"C:\\Tickabee"));
    EXPECT_TRUE(SamePath(L"\\??\\C:\\windows\\system32\\tickabee.scr", L"C:\\Windows\\System32\\TICKABEE.SCR"));
    EXPECT_FALSE(SamePath(L"C:\\windows\\system32\\tickabee.scr.old", L"C:\\windows\\system32\\tickabee.scr"));
}

// The longest folder: the paths below it must fit MAX_PATH (a file: 259 characters, a folder:
// 247, room for an 8.3 name left), each with a backslash after the folder.
struct LengthCase {
    int longestFile;
    int longestFolder;
    int limit;
};

const LengthCase lengthCases[] = {
    {17, 10, 236},   // "Wall paper\31.bmp", "Wall paper": the folder bounds it
    {26, 12, 232},   // "policy\en-US\tickabee.adml", "policy\en-US": the file bounds it
    {13, 0, 245},    // "uninstall.exe" alone
};

TEST(PicturesFolder, TheLongestFolderLeavesRoomForTheLongestPaths)
{
    for (const LengthCase &c : lengthCases) {
        SCOPED_TRACE(std::to_string(c.longestFile) + " " + std::to_string(c.longestFolder));
        EXPECT_EQ(LongestPicturesFolderChars(c.longestFile, c.longestFolder), c.limit);
        for (int length : {c.limit - 1, c.limit, c.limit + 1, 240, 300}) {
            SCOPED_TRACE(length);
            std::wstring folder = L"C:\\" + std::wstring(length - 3, L'a');
            EXPECT_EQ(CheckPicturesFolder(folder.c_str(), appData, c.longestFile, c.longestFolder),
                      length <= c.limit ? PicturesFolderAccepted : PicturesFolderTooLong);
            // A trailing backslash is not part of the paths below it.
            folder += L"\\";
            EXPECT_EQ(CheckPicturesFolder(folder.c_str(), appData, c.longestFile, c.longestFolder),
                      length <= c.limit ? PicturesFolderAccepted : PicturesFolderTooLong);
        }
    }
}

TEST(PicturesFolder, AFolderLongerThanAnyBufferIsTooLong)
{
    std::wstring folder = L"C:\\" + std::wstring(InstallPathChars + 10, L'a');
    EXPECT_EQ(CheckPicturesFolder(folder.c_str(), appData, 17, 10), PicturesFolderTooLong);
}

// Session Manager's list: pairs of source and target, each with its terminator, the list with
// one more. An empty target deletes the source; "!" before a target replaces what is there.
std::vector<wchar_t> MultiString(const std::vector<std::wstring> &strings, bool finalTerminator = true)
{
    std::vector<wchar_t> list;
    for (const std::wstring &text : strings) {
        list.insert(list.end(), text.begin(), text.end());
        list.push_back(L'\0');
    }
    if (finalTerminator)
        list.push_back(L'\0');
    return list;
}

const wchar_t saver[] = L"C:\\windows\\system32\\tickabee.scr";

struct PendingCase {
    const char *what;
    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    int removed;
};

const PendingCase pendingCases[] = {
    {"the saver's deletion", {L"\\??\\C:\\windows\\system32\\tickabee.scr", L""}, {}, 1},
    {"the same file in other letters", {L"\\??\\C:\\Windows\\System32\\TICKABEE.SCR", L""}, {}, 1},
    {"a move of the saver away", {L"\\??\\C:\\windows\\system32\\tickabee.scr", L"\\??\\C:\\old.scr"}, {}, 1},
    {"others' operations stay, in their order",
     {L"\\??\\C:\\temp\\a.tmp", L"", L"\\??\\C:\\windows\\system32\\tickabee.scr", L"", L"\\??\\C:\\temp\\b.new",
      L"!\\??\\C:\\windows\\b.dll"},
     {L"\\??\\C:\\temp\\a.tmp", L"", L"\\??\\C:\\temp\\b.new", L"!\\??\\C:\\windows\\b.dll"},
     1},
    {"the saver twice", {L"\\??\\C:\\windows\\system32\\tickabee.scr", L"", L"\\??\\C:\\x.tmp", L"",
                         L"\\??\\C:\\windows\\system32\\tickabee.scr", L""},
     {L"\\??\\C:\\x.tmp", L""}, 2},
    {"a file whose name begins with the saver's", {L"\\??\\C:\\windows\\system32\\tickabee.scr.old", L""},
     {L"\\??\\C:\\windows\\system32\\tickabee.scr.old", L""}, 0},
    {"a replacement waiting for the restart keeps the deletion before it",
     {L"\\??\\C:\\windows\\system32\\tickabee.scr", L"", L"\\??\\C:\\windows\\system32\\msi1A2B.tmp",
      L"\\??\\C:\\windows\\system32\\tickabee.scr"},
     {L"\\??\\C:\\windows\\system32\\tickabee.scr", L"", L"\\??\\C:\\windows\\system32\\msi1A2B.tmp",
      L"\\??\\C:\\windows\\system32\\tickabee.scr"},
     0},
    {"another file put in the saver's place stays that program's",
     {L"\\??\\C:\\temp\\new.scr", L"!\\??\\C:\\windows\\system32\\tickabee.scr"},
     {L"\\??\\C:\\temp\\new.scr", L"!\\??\\C:\\windows\\system32\\tickabee.scr"}, 0},
};

TEST(PendingOperations, OnlyTheOperationsOnTheInstalledFileAreTakenOut)
{
    for (const PendingCase &c : pendingCases) {
        SCOPED_TRACE(c.what);
        std::vector<wchar_t> list = MultiString(c.before);
        DWORD chars = (DWORD)list.size();
        EXPECT_EQ(RemovePendingOperationsOn(list.data(), &chars, saver), c.removed);
        std::vector<wchar_t> expected = MultiString(c.after);
        ASSERT_EQ(chars, (DWORD)expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), list.begin()));
    }
}

TEST(PendingOperations, AListStoredWithoutItsLastTerminator)
{
    std::vector<wchar_t> list = MultiString({L"\\??\\C:\\x.tmp", L"", L"\\??\\C:\\windows\\system32\\tickabee.scr", L""},
                                            false);
    DWORD chars = (DWORD)list.size();
    EXPECT_EQ(RemovePendingOperationsOn(list.data(), &chars, saver), 1);
    std::vector<wchar_t> expected = MultiString({L"\\??\\C:\\x.tmp", L""}, false);
    ASSERT_EQ(chars, (DWORD)expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), list.begin()));
}

TEST(PendingOperations, APairCutShortIsLeftAsItIs)
{
    // A source without its target: nothing after it can be read as a pair.
    std::vector<wchar_t> list = MultiString({L"\\??\\C:\\windows\\system32\\tickabee.scr"}, false);
    DWORD chars = (DWORD)list.size();
    EXPECT_EQ(RemovePendingOperationsOn(list.data(), &chars, saver), 0);
    EXPECT_EQ(chars, (DWORD)list.size());
    DWORD none = 0;
    EXPECT_EQ(RemovePendingOperationsOn(list.data(), &none, saver), 0);
}

}  // namespace
