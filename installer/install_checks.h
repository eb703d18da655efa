// What both installers check before they write, and what they undo of an earlier removal:
// the pictures' folder a user chose (never the user's own picture folder, never one too long
// for the pictures it is to hold), and the deletions an uninstall left for the next restart
// of files that are installed again.
#pragma once
#include <windows.h>

enum {
    // The longest path a file of ours may have, and a folder of ours (CreateDirectory leaves
    // room for an 8.3 name below it), both without the terminator.
    LongestFilePathChars = MAX_PATH - 1,
    LongestFolderPathChars = MAX_PATH - 12 - 1,
    // Every folder and file path these checks handle, terminator included.
    InstallPathChars = 1024
};

enum PicturesFolderVerdict {
    PicturesFolderAccepted = 0,
    PicturesFolderIsUsersOwn = 1,   // the user's own picture folder, or inside it
    PicturesFolderTooLong = 2       // a file or folder of ours below it would pass the limits above
};

// The folder Tickabee keeps the pictures a user adds in: appData + "\Morvell\Tickabee".
BOOL UsersOwnPicturesFolder(WCHAR *folder, size_t folderChars, const WCHAR *appData);

// Whether `folder` is `top` or lies inside it, both taken as full paths with their long
// names where they exist ("..", "/", short names and trailing backslashes do not hide it).
BOOL FolderIsWithin(const WCHAR *folder, const WCHAR *top);

// Whether `folder` is `top` or lies inside it as the file system sees them, whatever names
// they go by (a symbolic link, a junction, another drive letter): the folder and each of its
// parents that exist are opened and compared with `top` by volume serial number and file ID.
// Where `top` does not exist yet, its deepest existing parent is compared, and the names still
// to be made below it must follow.
BOOL FolderIsWithinOnDisk(const WCHAR *folder, const WCHAR *top);

// Whether `a` and `b` name the same file or folder, compared as FolderIsWithin does.
BOOL SamePath(const WCHAR *a, const WCHAR *b);

// The most characters a pictures' folder may have (without a trailing backslash) when the
// longest of the files below it is `longestFile` characters ("Wall paper\31.bmp": 17) and the
// longest folder `longestFolder` ("Wall paper": 10); paths below it take one more for the
// backslash.
int LongestPicturesFolderChars(int longestFile, int longestFolder);

// Whether `folder` may hold the pictures: not the user's own picture folder under `appData`
// (the installing user's roaming application data; empty: not known) nor inside it, and short
// enough for the files the installer puts below it.
PicturesFolderVerdict CheckPicturesFolder(const WCHAR *folder, const WCHAR *appData, int longestFile,
                                          int longestFolder);

// Takes out of the multi-string `operations` (pairs "source" "target" as Session Manager keeps
// them in PendingFileRenameOperations, with `chars` characters in all, terminators included)
// every pair whose source is `path`: its deletion, or its move elsewhere, at the restart.
// A list that also moves another file onto `path` (a replacement waiting for the restart) is
// left as it is. Returns the number of pairs taken out; `*chars` becomes the new length.
int RemovePendingOperationsOn(WCHAR *operations, DWORD *chars, const WCHAR *path);

// The same in the registry: cancels what the next restart would do to the file `path` (its
// deletion or its move away, recorded by an uninstall that found it in use). Returns the
// number of operations cancelled, or -1 when they could not be read or written.
int CancelPendingOperationsOn(const WCHAR *path);

// Whether the file `path` holds exactly the bytes whose SHA-256 is `sha256` (64 hexadecimal
// digits, either case): an uninstaller removes only a file still as it was installed.
BOOL FileHasSha256(const WCHAR *path, const WCHAR *sha256);

enum CommandLineFolder {
    CommandLineFolderNone = 0,      // no "/D=" on the line
    CommandLineFolderTaken = 1,     // `folder` is what it gives, with "" for "/"
    CommandLineFolderUnusable = 2   // not a full path (a drive's or a share's), or too long
};

// The pictures' folder given to setup as "/D=folder" (last on the line, without quotes, as
// NSIS reads it) in `commandLine`: forward slashes become backslashes, doubled separators and a
// trailing one go.
CommandLineFolder FolderFromCommandLine(const WCHAR *commandLine, WCHAR *folder, size_t folderChars);
