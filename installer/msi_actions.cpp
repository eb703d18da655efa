// Custom actions of Tickabee.msi, in a DLL the package carries (it is never installed).
// Windows Installer makes the folders above the pictures' folder that do not exist yet (for
// INSTALLDIR="D:\Pictures\Tickabee\" perhaps D:\Pictures) but keeps no record of them:
//   RecordMadeFolder   (immediate, after CostFinalize) sets the private property MadeFolder to
//                      the outermost folder the installation is about to make above INSTALLDIR,
//                      or keeps the one the installed version recorded when the folder stays;
//                      with none, the component that records it is left out;
//   RemoveMadeFolders  (deferred, on removal; CustomActionData "INSTALLDIR|MadeFolder") removes
//                      INSTALLDIR and the folders above it up to MadeFolder, from the inside out,
//                      while they are empty. It never removes a folder outside MadeFolder.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <shlwapi.h>
#include <strsafe.h>

namespace {

// Paths beyond this length are not ours to record; the actions then do nothing.
const DWORD PathCapacity = 1024;
const wchar_t *const MadeFolderComponent = L"MadeFolder";

// Whether property `name` was read whole into `value` (PathCapacity characters).
bool ReadProperty(MSIHANDLE install, const wchar_t *name, wchar_t *value)
{
    DWORD length = PathCapacity;
    value[0] = L'\0';
    return MsiGetPropertyW(install, name, value, &length) == ERROR_SUCCESS;
}

// `path` without its trailing backslashes ("C:\A\B\" -> "C:\A\B").
void TrimSeparators(wchar_t *path)
{
    size_t length = 0;
    if (FAILED(StringCchLengthW(path, PathCapacity, &length)))
        return;
    while (length > 0 && path[length - 1] == L'\\')
        path[--length] = L'\0';
}

bool SameFolder(const wchar_t *a, const wchar_t *b)
{
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// Whether `folder` is `top` or lies inside it.
bool InsideFolder(const wchar_t *folder, const wchar_t *top)
{
    size_t topLength = 0;
    if (FAILED(StringCchLengthW(top, PathCapacity, &topLength)) || topLength == 0)
        return false;
    if (SameFolder(folder, top))
        return true;
    return CompareStringOrdinal(folder, (int)topLength, top, (int)topLength, TRUE) == CSTR_EQUAL &&
           folder[topLength] == L'\\';
}

// Replaces `path` by its parent folder; false when `path` is a root (drive or share) or has
// no parent. `path` has no trailing backslash.
bool ToParent(wchar_t *path)
{
    const wchar_t *afterRoot = PathSkipRootW(path);
    wchar_t *slash = wcsrchr(path, L'\\');
    if (afterRoot == NULL || slash == NULL || slash < afterRoot)
        return false;
    // The parent of "C:\A" is the root "C:\", which keeps its backslash.
    if (slash == afterRoot - 1)
        slash[1] = L'\0';
    else
        slash[0] = L'\0';
    return true;
}

bool IsRoot(const wchar_t *path)
{
    const wchar_t *afterRoot = PathSkipRootW(path);
    return afterRoot != NULL && *afterRoot == L'\0';
}

// The outermost folder above `folder` that does not exist (copied into `made`), or "".
void OutermostMissingParent(const wchar_t *folder, wchar_t *made)
{
    wchar_t path[PathCapacity];
    made[0] = L'\0';
    if (FAILED(StringCchCopyW(path, PathCapacity, folder)))
        return;
    while (ToParent(path) && !IsRoot(path) && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        StringCchCopyW(made, PathCapacity, path);
}

bool FolderGoneOrRemoved(const wchar_t *folder)
{
    if (RemoveDirectoryW(folder))
        return true;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall RecordMadeFolder(MSIHANDLE install)
{
    wchar_t folder[PathCapacity];
    wchar_t installed[PathCapacity];
    wchar_t recorded[PathCapacity];
    wchar_t made[PathCapacity];
    made[0] = L'\0';
    if (ReadProperty(install, L"INSTALLDIR", folder) && folder[0] != L'\0') {
        TrimSeparators(folder);
        ReadProperty(install, L"INSTALLEDFOLDER", installed);
        ReadProperty(install, L"MadeFolder", recorded);
        TrimSeparators(installed);
        TrimSeparators(recorded);
        // An upgrade or repair in the installed folder: the folders were made by the first
        // installation, whose record stays; anywhere else the record is new.
        if (recorded[0] != L'\0' && SameFolder(installed, folder) && InsideFolder(folder, recorded))
            StringCchCopyW(made, PathCapacity, recorded);
        else
            OutermostMissingParent(folder, made);
    }
    MsiSetPropertyW(install, L"MadeFolder", made);
    if (made[0] == L'\0')
        MsiSetComponentStateW(install, MadeFolderComponent, INSTALLSTATE_ABSENT);
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall RemoveMadeFolders(MSIHANDLE install)
{
    wchar_t data[2 * PathCapacity];
    DWORD length = ARRAYSIZE(data);
    data[0] = L'\0';
    if (MsiGetPropertyW(install, L"CustomActionData", data, &length) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    wchar_t *separator = wcschr(data, L'|');
    if (separator == NULL)
        return ERROR_SUCCESS;
    *separator = L'\0';
    wchar_t folder[PathCapacity];
    wchar_t made[PathCapacity];
    if (FAILED(StringCchCopyW(folder, PathCapacity, data)) || FAILED(StringCchCopyW(made, PathCapacity, separator + 1)))
        return ERROR_SUCCESS;
    TrimSeparators(folder);
    TrimSeparators(made);
    if (made[0] == L'\0' || IsRoot(made) || SameFolder(folder, made) || !InsideFolder(folder, made))
        return ERROR_SUCCESS;
    // A folder still holding something (pictures a user added) stops the walk.
    if (!FolderGoneOrRemoved(folder))
        return ERROR_SUCCESS;
    while (ToParent(folder) && InsideFolder(folder, made)) {
        if (!FolderGoneOrRemoved(folder) || SameFolder(folder, made))
            break;
    }
    return ERROR_SUCCESS;
}
