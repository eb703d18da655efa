// What TickabeeSetup.exe asks of Windows beyond NSIS's own commands, in a DLL it unpacks into
// its plug-ins folder and calls with the System plug-in (stdcall, plain names):
//   CheckSetupFolder(folder, appData, longestFile, longestFolder)  0 the pictures' folder is
//       accepted, 1 it is the user's own picture folder (or inside it), 2 it is too long for
//       the files below it (their longest relative path and folder, in characters)
//   LongestSetupFolder(longestFile, longestFolder)  the most characters the pictures' folder
//       may have with those files below it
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
