#include "render/picture_path.h"

#include <strsafe.h>
#include <wchar.h>

const WCHAR wallpaperFolderName[] = L"Wall paper";
const WCHAR imageFolderName[] = L"Image";

BOOL IsPlainFileName(const WCHAR *name)
{
    if (wcspbrk(name, L"\\/:") != NULL)
        return FALSE;
    return wcsstr(name, L"..") == NULL;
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
