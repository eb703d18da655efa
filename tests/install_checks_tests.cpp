// What both installers check before they write: the pictures' folder is never the user's own
// picture folder nor inside it, however the path is spelled, nor too long for the files below
// it; and the restart's deletions that an uninstall left are taken out for a file installed
// again, and only for that file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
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

// A scratch folder of the test's own in %TEMP%, removed with everything in it at the end.
struct ScratchFolder {
    std::wstring path;
    ScratchFolder()
    {
        WCHAR temp[MAX_PATH];
        GetTempPathW(ARRAYSIZE(temp), temp);
        path = std::wstring(temp) + L"install_checks_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path.c_str(), NULL);
    }
    ~ScratchFolder() { RemoveTree(path); }
    static void RemoveTree(const std::wstring &folder)
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(folder + L"\\" + name);
                else
                    DeleteFileW((folder + L"\\" + name).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }
};

struct DiskCase {
    const wchar_t *below;   // below the scratch folder
    BOOL within;
};

// The folders themselves compared: the user's folder as it is, and where it is still to be made
// (the walk then compares its deepest existing parent and the names still to come).
TEST(PicturesFolder, FoldersOnDiskAreComparedByWhatTheyAre)
{
    ScratchFolder scratch;
    const std::wstring own = scratch.path + L"\\Roaming\\Morvell\\Tickabee";
    for (const wchar_t *folder : {L"\\Roaming", L"\\Roaming\\Morvell", L"\\Roaming\\Morvell\\Tickabee Pictures",
                                  L"\\Other"})
        ASSERT_TRUE(CreateDirectoryW((scratch.path + folder).c_str(), NULL));
    const DiskCase missingOwn[] = {
        {L"\\Roaming\\Morvell\\Tickabee", TRUE},
        {L"\\Roaming\\Morvell\\Tickabee\\Image", TRUE},
        {L"\\Roaming\\Morvell\\Tickabee Pictures", FALSE},
        {L"\\Roaming\\Morvell\\TickabeeX\\Tickabee", FALSE},
        {L"\\Roaming\\Morvell", FALSE},
        {L"\\Other\\Tickabee", FALSE},
    };
    for (const DiskCase &c : missingOwn) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.below)) + " with the user's folder still to be made");
        EXPECT_EQ(FolderIsWithinOnDisk((scratch.path + c.below).c_str(), own.c_str()), c.within);
    }
    ASSERT_TRUE(CreateDirectoryW(own.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW((own + L"\\Image").c_str(), NULL));
    const DiskCase existingOwn[] = {
        {L"\\Roaming\\Morvell\\Tickabee", TRUE},
        {L"\\Roaming\\Morvell\\Tickabee\\", TRUE},
        {L"\\Roaming\\Morvell\\Tickabee\\Image", TRUE},
        {L"\\Roaming\\Morvell\\Tickabee\\Sub\\Deeper", TRUE},
        {L"\\Roaming\\Morvell\\Tickabee Pictures", FALSE},
        {L"\\Roaming\\Morvell", FALSE},
        {L"\\Other", FALSE},
        {L"\\Other\\Tickabee", FALSE},
    };
    for (const DiskCase &c : existingOwn) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.below)));
        EXPECT_EQ(FolderIsWithinOnDisk((scratch.path + c.below).c_str(), own.c_str()), c.within);
    }
    // The short name of a folder on the way is the same folder.
    WCHAR shortName[InstallPathChars];
    DWORD shortLength = GetShortPathNameW((scratch.path + L"\\Roaming\\Morvell\\Tickabee Pictures").c_str(), shortName,
                                          ARRAYSIZE(shortName));
    ASSERT_GT(shortLength, 0u);
    EXPECT_FALSE(FolderIsWithinOnDisk(shortName, own.c_str()));
    shortLength = GetShortPathNameW((own + L"\\Image").c_str(), shortName, ARRAYSIZE(shortName));
    ASSERT_GT(shortLength, 0u);
    EXPECT_TRUE(FolderIsWithinOnDisk(shortName, own.c_str()));
    // The appData of those folders: refused by the check both installers make.
    const std::wstring appDataHere = scratch.path + L"\\Roaming";
    EXPECT_EQ(CheckPicturesFolder((own + L"\\Image").c_str(), appDataHere.c_str(), 17, 10), PicturesFolderIsUsersOwn);
    EXPECT_EQ(CheckPicturesFolder((scratch.path + L"\\Other").c_str(), appDataHere.c_str(), 17, 10),
              PicturesFolderAccepted);
}

TEST(InstalledFiles, AFileIsAsInstalledOnlyWhileItHoldsTheSameBytes)
{
    ScratchFolder scratch;
    const std::wstring file = scratch.path + L"\\01.bmp";
    // SHA-256 of "abc".
    const wchar_t abc[] = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const wchar_t abcUpper[] = L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    auto write = [&](const char *bytes) {
        HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(out, bytes, (DWORD)strlen(bytes), &written, NULL);
        CloseHandle(out);
    };
    EXPECT_FALSE(FileHasSha256(file.c_str(), abc));   // not there
    write("abc");
    EXPECT_TRUE(FileHasSha256(file.c_str(), abc));
    EXPECT_TRUE(FileHasSha256(file.c_str(), abcUpper));
    EXPECT_FALSE(FileHasSha256(file.c_str(), L"ba7816bf"));
    EXPECT_FALSE(FileHasSha256(file.c_str(), L""));
    // A user's picture put in its place, of the same size, and one longer.
    write("abd");
    EXPECT_FALSE(FileHasSha256(file.c_str(), abc));
    write("abcabc");
    EXPECT_FALSE(FileHasSha256(file.c_str(), abc));
    // A folder is no file.
    EXPECT_FALSE(FileHasSha256(scratch.path.c_str(), abc));
}

struct CommandLineCase {
    const wchar_t *line;
    CommandLineFolder result;
    const wchar_t *folder;
};

const CommandLineCase commandLineCases[] = {
    {L"\"C:\\dl\\TickabeeSetup.exe\" /S", CommandLineFolderNone, L""},
    {L"TickabeeSetup.exe /S /D=C:\\Pictures\\Tickabee", CommandLineFolderTaken, L"C:\\Pictures\\Tickabee"},
    {L"TickabeeSetup.exe /S /D=C:/Pictures/Tickabee", CommandLineFolderTaken, L"C:\\Pictures\\Tickabee"},
    {L"TickabeeSetup.exe /S /D=C:/Pictures/Tickabee/", CommandLineFolderTaken, L"C:\\Pictures\\Tickabee"},
    {L"TickabeeSetup.exe /S /D=c:/My Pictures//Tickabee  ", CommandLineFolderTaken, L"c:\\My Pictures\\Tickabee"},
    {L"TickabeeSetup.exe /S /D=C:/", CommandLineFolderTaken, L"C:\\"},
    {L"TickabeeSetup.exe /S /D=//school/pictures/Tickabee", CommandLineFolderTaken, L"\\\\school\\pictures\\Tickabee"},
    {L"TickabeeSetup.exe /S /D=\\\\school\\pictures", CommandLineFolderTaken, L"\\\\school\\pictures"},
    {L"TickabeeSetup.exe /S /D=Pictures/Tickabee", CommandLineFolderUnusable, L""},
    {L"TickabeeSetup.exe /S /D=C:Pictures", CommandLineFolderUnusable, L""},
    {L"TickabeeSetup.exe /S /D=\"C:\\Pictures\"", CommandLineFolderUnusable, L""},
    {L"TickabeeSetup.exe /S /D=", CommandLineFolderUnusable, L""},
    // "/d=" is no folder for setup, nor a "/D=" inside another argument.
    {L"TickabeeSetup.exe /S /d=C:/Pictures", CommandLineFolderNone, L""},
    {L"TickabeeSetup.exe /S/D=C:/Pictures", CommandLineFolderNone, L""},
};

TEST(PicturesFolder, TheFolderOnSetupsCommandLineIsTakenWithEitherSlash)
{
    for (const CommandLineCase &c : commandLineCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        WCHAR folder[InstallPathChars] = L"unchanged";
        EXPECT_EQ(FolderFromCommandLine(c.line, folder, ARRAYSIZE(folder)), c.result);
        EXPECT_EQ(std::wstring(folder), std::wstring(c.folder));
    }
    std::wstring tooLong = L"TickabeeSetup.exe /S /D=C:/" + std::wstring(InstallPathChars, L'a');
    WCHAR folder[InstallPathChars];
    EXPECT_EQ(FolderFromCommandLine(tooLong.c_str(), folder, ARRAYSIZE(folder)), CommandLineFolderUnusable);
    EXPECT_EQ(FolderFromCommandLine(L"x /D=C:/Pictures/Tickabee", folder, 8), CommandLineFolderUnusable);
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
