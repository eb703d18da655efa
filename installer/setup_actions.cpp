// What TickabeeSetup.exe asks of Windows beyond NSIS's own commands, in a DLL it unpacks into
// its plug-ins folder and calls with the System plug-in (stdcall, plain names):
//   CheckSetupFolder(folder, appData, longestFile, longestFolder)  0 the pictures' folder is
//       accepted, 1 it is the user's own picture folder (or inside it), 2 it is too long for
//       the files below it (their longest relative path and folder, in characters)
//   LongestSetupFolder(longestFile, longestFolder)  the most characters the pictures' folder
//       may have with those files below it
//   SetupFolderFromCommandLine(folder, chars)  the folder of "/D=" on setup's own command
//       line into `folder` (`chars` characters), "/" taken for "\" (NSIS itself drops such a
//       folder): 0 none given, 1 taken, 2 not a full path
//   FileIsAsInstalled(path, sha256)  1 when file `path` still holds the bytes setup put there
//       (their SHA-256, 64 hexadecimal digits), else 0: the uninstaller removes only those
//   CancelPendingOperations(path)  cancels the deletion (or move away) of file `path` that an
//       earlier uninstall left for the next restart; the number cancelled, -1 on a failure
// Setup calls it with the file system's redirection on, so that its imports load from SysWOW64.
#include <windows.h>

#include "installer/install_checks.h"

extern "C" __declspec(dllexport) int __stdcall CheckSetupFolder(const WCHAR *folder, const WCHAR *appData,
                                                                int longestFile, int longestFolder)
{
    if (folder == NULL)
        return PicturesFolderTooLong;
    return CheckPicturesFolder(folder, appData != NULL ? appData : L"", longestFile, longestFolder);
}

extern "C" __declspec(dllexport) int __stdcall LongestSetupFolder(int longestFile, int longestFolder)
{
    return LongestPicturesFolderChars(longestFile, longestFolder);
}

extern "C" __declspec(dllexport) int __stdcall CancelPendingOperations(const WCHAR *path)
{
    if (path == NULL || path[0] == L'\0')
        return 0;
    return CancelPendingOperationsOn(path);
}

extern "C" __declspec(dllexport) int __stdcall SetupFolderFromCommandLine(WCHAR *folder, int chars)
{
    if (folder == NULL || chars <= 0)
        return CommandLineFolderUnusable;
    return FolderFromCommandLine(GetCommandLineW(), folder, (size_t)chars);
}

extern "C" __declspec(dllexport) int __stdcall FileIsAsInstalled(const WCHAR *path, const WCHAR *sha256)
{
    if (path == NULL || sha256 == NULL)
        return 0;
    return FileHasSha256(path, sha256) ? 1 : 0;
}
