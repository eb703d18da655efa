#include "installer/install_checks.h"

#include <strsafe.h>
#include <wchar.h>

namespace {

const WCHAR usersOwnFolderName[] = L"Morvell\\Tickabee";
const WCHAR sessionManagerKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
// Session Manager carries out both lists at the restart, the second one after the first.
const WCHAR *const pendingOperationValues[] = {L"PendingFileRenameOperations", L"PendingFileRenameOperations2"};

size_t BoundedLength(const WCHAR *text, size_t chars)
{
    size_t length = 0;
    if (FAILED(StringCchLengthW(text, chars, &length)))
        return chars;
    return length;
}

// `path` without its trailing backslashes, but for the one of a drive's root ("C:\").
void TrimSeparators(WCHAR *path)
{
    size_t length = BoundedLength(path, InstallPathChars);
    while (length > 0 && path[length - 1] == L'\\' && !(length == 3 && path[1] == L':'))
        path[--length] = L'\0';
}

// The form of `path` the checks compare: the NT prefix Session Manager writes ("\??\") taken
// off, a full path, its long names as far as it exists, no trailing backslash.
BOOL NormalizePath(const WCHAR *path, WCHAR *normal)
{
    WCHAR plain[InstallPathChars];
    normal[0] = L'\0';
    if (wcsncmp(path, L"\\??\\UNC\\", 8) == 0 || wcsncmp(path, L"\\\\?\\UNC\\", 8) == 0) {
        if (FAILED(StringCchPrintfW(plain, ARRAYSIZE(plain), L"\\\\%s", path + 8)))
            return FALSE;
    } else if (wcsncmp(path, L"\\??\\", 4) == 0 || wcsncmp(path, L"\\\\?\\", 4) == 0) {
        if (FAILED(StringCchCopyW(plain, ARRAYSIZE(plain), path + 4)))
            return FALSE;
    } else if (FAILED(StringCchCopyW(plain, ARRAYSIZE(plain), path))) {
        return FALSE;
    }
    WCHAR full[InstallPathChars];
    DWORD fullLength = GetFullPathNameW(plain, ARRAYSIZE(full), full, NULL);
    if (fullLength == 0 || fullLength >= ARRAYSIZE(full))
        return FALSE;
    TrimSeparators(full);
    // The long names of the part that exists; what is still to be made is kept as written.
    size_t existing = BoundedLength(full, ARRAYSIZE(full));
    for (;;) {
        WCHAR head[InstallPathChars];
        if (FAILED(StringCchCopyNW(head, ARRAYSIZE(head), full, existing)))
            return FALSE;
        WCHAR longHead[InstallPathChars];
        DWORD longLength = GetLongPathNameW(head, longHead, ARRAYSIZE(longHead));
        if (longLength > 0 && longLength < ARRAYSIZE(longHead)) {
            if (FAILED(StringCchPrintfW(normal, InstallPathChars, L"%s%s", longHead, full + existing)))
                return FALSE;
            TrimSeparators(normal);
            return TRUE;
        }
        const WCHAR *slash = NULL;
        for (size_t i = 0; i < existing; i++) {
            if (full[i] == L'\\')
                slash = full + i;
        }
        if (slash == NULL || slash == full)
            break;
        existing = (size_t)(slash - full);
    }
    return SUCCEEDED(StringCchCopyW(normal, InstallPathChars, full));
}

BOOL SameNormalPath(const WCHAR *a, const WCHAR *b)
{
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// Whether an operation's file `source` (as Session Manager keeps it) names `normalPath`.
BOOL SourceIsPath(const WCHAR *source, const WCHAR *normalPath)
{
    WCHAR normalSource[InstallPathChars];
    return NormalizePath(source, normalSource) && SameNormalPath(normalSource, normalPath);
}

// Reads one of Session Manager's lists into a buffer of the process heap (NULL: none there, or
// unreadable: `*failed`); `*chars` its length in characters.
WCHAR *ReadOperations(HKEY key, const WCHAR *name, DWORD *chars, BOOL *failed)
{
    *chars = 0;
    *failed = FALSE;
    for (int attempt = 0; attempt < 4; attempt++) {
        DWORD type = REG_NONE;
        DWORD bytes = 0;
        LONG status = RegQueryValueExW(key, name, NULL, &type, NULL, &bytes);
        if (status == ERROR_FILE_NOT_FOUND)
            return NULL;
        if (status != ERROR_SUCCESS || type != REG_MULTI_SZ) {
            *failed = status != ERROR_SUCCESS;
            return NULL;
        }
        // Room for two more terminators, for a value stored without its own.
        DWORD capacity = bytes + 2 * sizeof(WCHAR);
        WCHAR *operations = (WCHAR *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, capacity);
        if (operations == NULL) {
            *failed = TRUE;
            return NULL;
        }
        DWORD read = bytes;
        status = RegQueryValueExW(key, name, NULL, &type, (BYTE *)operations, &read);
        if (status == ERROR_SUCCESS && type == REG_MULTI_SZ) {
            *chars = read / sizeof(WCHAR);
            return operations;
        }
        HeapFree(GetProcessHeap(), 0, operations);
        if (status != ERROR_MORE_DATA) {
            *failed = TRUE;
            return NULL;
        }
    }
    *failed = TRUE;
    return NULL;
}

}  // namespace

BOOL UsersOwnPicturesFolder(WCHAR *folder, size_t folderChars, const WCHAR *appData)
{
    WCHAR base[InstallPathChars];
    if (folderChars == 0)
        return FALSE;
    folder[0] = L'\0';
    if (appData == NULL || appData[0] == L'\0' || FAILED(StringCchCopyW(base, ARRAYSIZE(base), appData)))
        return FALSE;
    TrimSeparators(base);
    if (FAILED(StringCchPrintfW(folder, folderChars, L"%s\\%s", base, usersOwnFolderName))) {
        folder[0] = L'\0';
        return FALSE;
    }
    return TRUE;
}

BOOL SamePath(const WCHAR *a, const WCHAR *b)
{
    WCHAR normalA[InstallPathChars];
    WCHAR normalB[InstallPathChars];
    return NormalizePath(a, normalA) && NormalizePath(b, normalB) && SameNormalPath(normalA, normalB);
}

BOOL FolderIsWithin(const WCHAR *folder, const WCHAR *top)
{
    WCHAR normalFolder[InstallPathChars];
    WCHAR normalTop[InstallPathChars];
    if (!NormalizePath(folder, normalFolder) || !NormalizePath(top, normalTop))
        return FALSE;
    if (SameNormalPath(normalFolder, normalTop))
        return TRUE;
    size_t topLength = BoundedLength(normalTop, ARRAYSIZE(normalTop));
    if (topLength == 0 || BoundedLength(normalFolder, ARRAYSIZE(normalFolder)) <= topLength)
        return FALSE;
    // A root keeps its backslash ("C:\"); any other folder is followed by one.
    BOOL topEndsWithSeparator = normalTop[topLength - 1] == L'\\';
    return CompareStringOrdinal(normalFolder, (int)topLength, normalTop, (int)topLength, TRUE) == CSTR_EQUAL &&
           (topEndsWithSeparator || normalFolder[topLength] == L'\\');
}

int LongestPicturesFolderChars(int longestFile, int longestFolder)
{
    int forFiles = LongestFilePathChars - 1 - longestFile;
    int forFolders = LongestFolderPathChars - 1 - longestFolder;
    return forFiles < forFolders ? forFiles : forFolders;
}

PicturesFolderVerdict CheckPicturesFolder(const WCHAR *folder, const WCHAR *appData, int longestFile,
                                          int longestFolder)
{
    WCHAR written[InstallPathChars];
    if (FAILED(StringCchCopyW(written, ARRAYSIZE(written), folder)))
        return PicturesFolderTooLong;
    WCHAR own[InstallPathChars];
    if (UsersOwnPicturesFolder(own, ARRAYSIZE(own), appData) && FolderIsWithin(written, own))
        return PicturesFolderIsUsersOwn;
    // The folder as it is written is what the saver's paths are made of.
    TrimSeparators(written);
    if ((int)BoundedLength(written, ARRAYSIZE(written)) > LongestPicturesFolderChars(longestFile, longestFolder))
        return PicturesFolderTooLong;
    return PicturesFolderAccepted;
}

// Whether a pair of the list moves another file onto `normalPath` (a replacement that waits for
// the restart, target "!\??\path" or "\??\path").
BOOL ListReplaces(const WCHAR *operations, DWORD chars, const WCHAR *normalPath)
{
    DWORD at = 0;
    while (at < chars) {
        DWORD sourceLength = (DWORD)wcsnlen(operations + at, chars - at);
        if (sourceLength == 0 || at + sourceLength + 1 >= chars)
            return FALSE;
        DWORD target = at + sourceLength + 1;
        DWORD targetLength = (DWORD)wcsnlen(operations + target, chars - target);
        if (target + targetLength >= chars)
            return FALSE;
        const WCHAR *name = operations + target;
        if (name[0] == L'!')
            name++;
        if (name[0] != L'\0' && SourceIsPath(name, normalPath))
            return TRUE;
        at = target + targetLength + 1;
    }
    return FALSE;
}

int RemovePendingOperationsOn(WCHAR *operations, DWORD *chars, const WCHAR *path)
{
    WCHAR normalPath[InstallPathChars];
    if (!NormalizePath(path, normalPath))
        return 0;
    // A new copy waits to take the file's place at the restart (an installer found it in use,
    // as Windows Installer does): the deletion before it belongs to that replacement.
    if (ListReplaces(operations, *chars, normalPath))
        return 0;
    int removed = 0;
    DWORD at = 0;
    while (at < *chars) {
        DWORD sourceLength = (DWORD)wcsnlen(operations + at, *chars - at);
        // An empty source ends the list; a pair cut short leaves the rest as it is.
        if (sourceLength == 0 || at + sourceLength + 1 >= *chars)
            break;
        DWORD target = at + sourceLength + 1;
        DWORD targetLength = (DWORD)wcsnlen(operations + target, *chars - target);
        if (target + targetLength >= *chars)
            break;
        DWORD next = target + targetLength + 1;
        if (SourceIsPath(operations + at, normalPath)) {
            MoveMemory(operations + at, operations + next, (*chars - next) * sizeof(WCHAR));
            *chars -= next - at;
            removed++;
        } else {
            at = next;
        }
    }
    return removed;
}

int CancelPendingOperationsOn(const WCHAR *path)
{
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, sessionManagerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY,
                      &key) != ERROR_SUCCESS)
        return -1;
    int cancelled = 0;
    BOOL failed = FALSE;
    for (const WCHAR *name : pendingOperationValues) {
        DWORD chars = 0;
        BOOL unreadable = FALSE;
        WCHAR *operations = ReadOperations(key, name, &chars, &unreadable);
        failed = failed || unreadable;
        if (operations == NULL)
            continue;
        int removed = RemovePendingOperationsOn(operations, &chars, path);
        if (removed > 0) {
            // Nothing left but terminators: the list goes.
            BOOL empty = TRUE;
            for (DWORD i = 0; i < chars && empty; i++)
                empty = operations[i] == L'\0';
            LONG status = empty ? RegDeleteValueW(key, name)
                                : RegSetValueExW(key, name, 0, REG_MULTI_SZ, (const BYTE *)operations,
                                                 chars * (DWORD)sizeof(WCHAR));
            if (status == ERROR_SUCCESS)
                cancelled += removed;
            else
                failed = TRUE;
        }
        HeapFree(GetProcessHeap(), 0, operations);
    }
    RegCloseKey(key);
    return failed ? -1 : cancelled;
}
