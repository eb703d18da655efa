#include "render/picture_path.h"

#include <strsafe.h>
#include <wchar.h>

const WCHAR wallpaperFolderName[] = L"Wall paper";
const WCHAR imageFolderName[] = L"Image";

BOOL IsPictureFileAttributes(DWORD attributes)
{
    const DWORD notPictures = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & notPictures) == 0;
}

BOOL IsPictureFile(const WCHAR *path)
{
    return IsPictureFileAttributes(GetFileAttributesW(path));
}

BOOL IsPlainFileName(const WCHAR *name)
{
    if (wcspbrk(name, L"\\/:") != NULL)
        return FALSE;
    // With no separator in the name, only "." and ".." themselves name a folder; two dots
    // inside a name ("photo..jpg") cannot climb out of one.
    return wcscmp(name, L".") != 0 && wcscmp(name, L"..") != 0;
}

BOOL BuildPicturePath(WCHAR *path, size_t pathChars, const WCHAR *folder, const WCHAR *subfolder,
                      const WCHAR *file)
{
    if (pathChars == 0)
        return FALSE;
    path[0] = L'\0';
    if (!IsPlainFileName(file))
        return FALSE;
    // StringCchPrintf fails rather than cut when the result is too long.
    HRESULT result = StringCchPrintfW(path, pathChars, L"%s\\%s\\%s", folder, subfolder, file);
    if (FAILED(result)) {
        path[0] = L'\0';
        return FALSE;
    }
    return TRUE;
}

BOOL FindPicturePath(WCHAR *path, size_t pathChars, const WCHAR *userFolder, const WCHAR *installFolder,
                     const WCHAR *subfolder, const WCHAR *file)
{
    WCHAR userPath[PicturePathChars];
    BOOL inUserFolder = userFolder[0] != L'\0'
        && BuildPicturePath(userPath, ARRAYSIZE(userPath), userFolder, subfolder, file) && IsPictureFile(userPath);
    if (inUserFolder) {
        if (SUCCEEDED(StringCchCopyW(path, pathChars, userPath)))
            return TRUE;
        if (pathChars > 0)
            path[0] = L'\0';
        return FALSE;
    }
    return BuildPicturePath(path, pathChars, installFolder, subfolder, file);
}
