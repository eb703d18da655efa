#include "installer/install_checks.h"

#include <wincrypt.h>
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

// What tells a file or folder apart whatever it is called: its volume and its file ID.
struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

// The identity of the file or folder `path` (a link is followed); FALSE when it cannot be opened.
BOOL ReadIdentity(const WCHAR *path, FileIdentity *identity)
{
    HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION information;
    BOOL read = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    if (!read)
        return FALSE;
    identity->volume = information.dwVolumeSerialNumber;
    identity->indexHigh = information.nFileIndexHigh;
    identity->indexLow = information.nFileIndexLow;
    return TRUE;
}

BOOL SameIdentity(const FileIdentity &a, const FileIdentity &b)
{
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// The length of the parent of the first `length` characters of the normal path `path` ("C:\A"
// for "C:\A\B", "C:\" for "C:\A"), or 0 at a root.
size_t ParentLength(const WCHAR *path, size_t length)
{
    size_t slash = length;
    while (slash > 0 && path[slash - 1] != L'\\')
        slash--;
    if (slash == 0 || slash == length)
        return 0;
    // A drive's root keeps its backslash; a share's root ("\\server\share") is not gone above.
    if (slash == 3 && path[1] == L':')
        return 3;
    if (path[0] == L'\\' && path[1] == L'\\') {
        int separators = 0;
        for (size_t i = 2; i < slash - 1; i++)
            separators += path[i] == L'\\';
        if (separators < 1)
            return 0;
    }
    return slash - 1;
}

// The identity of the deepest part of the normal path `path` that exists, and how many
// characters of `path` that part takes: FALSE when no part of it can be opened.
BOOL DeepestExisting(const WCHAR *path, FileIdentity *identity, size_t *existingLength)
{
    size_t length = BoundedLength(path, InstallPathChars);
    while (length > 0) {
        WCHAR head[InstallPathChars];
        if (SUCCEEDED(StringCchCopyNW(head, ARRAYSIZE(head), path, length)) && ReadIdentity(head, identity)) {
            *existingLength = length;
            return TRUE;
        }
        length = ParentLength(path, length);
    }
    return FALSE;
}

// Whether `rest` (a path below some folder, without a leading backslash, "" for the folder
// itself) is `topRest` or lies below it.
BOOL RestIsWithin(const WCHAR *rest, const WCHAR *topRest)
{
    size_t topLength = BoundedLength(topRest, InstallPathChars);
    if (topLength == 0)
        return TRUE;
    size_t length = BoundedLength(rest, InstallPathChars);
    if (length < topLength ||
        CompareStringOrdinal(rest, (int)topLength, topRest, (int)topLength, TRUE) != CSTR_EQUAL)
        return FALSE;
    return length == topLength || rest[topLength] == L'\\';
}

// What follows the first `length` characters of `path`, without its leading backslash.
const WCHAR *RestAfter(const WCHAR *path, size_t length)
{
    const WCHAR *rest = path + length;
    while (*rest == L'\\')
        rest++;
    return rest;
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

BOOL FolderIsWithinOnDisk(const WCHAR *folder, const WCHAR *top)
{
    WCHAR normalFolder[InstallPathChars];
    WCHAR normalTop[InstallPathChars];
    if (!NormalizePath(folder, normalFolder) || !NormalizePath(top, normalTop))
        return FALSE;
    // `top` itself, or where it does not exist yet its deepest existing parent and the names
    // still to be made below that.
    FileIdentity topIdentity;
    size_t topExisting = 0;
    if (!DeepestExisting(normalTop, &topIdentity, &topExisting))
        return FALSE;
    const WCHAR *topRest = RestAfter(normalTop, topExisting);
    // The folder and each of its parents that exist, compared with that.
    size_t length = BoundedLength(normalFolder, ARRAYSIZE(normalFolder));
    while (length > 0) {
        WCHAR head[InstallPathChars];
        FileIdentity identity;
        if (SUCCEEDED(StringCchCopyNW(head, ARRAYSIZE(head), normalFolder, length)) && ReadIdentity(head, &identity) &&
            SameIdentity(identity, topIdentity) && RestIsWithin(RestAfter(normalFolder, length), topRest))
            return TRUE;
        length = ParentLength(normalFolder, length);
    }
    return FALSE;
}

BOOL FileHasSha256(const WCHAR *path, const WCHAR *sha256)
{
    enum { HashBytes = 32 };
    if (sha256 == NULL || BoundedLength(sha256, 2 * HashBytes + 2) != 2 * HashBytes)
        return FALSE;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    BOOL whole = CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT) &&
                 CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash);
    static BYTE buffer[65536];
    while (whole) {
        DWORD read = 0;
        if (!ReadFile(file, buffer, sizeof(buffer), &read, NULL)) {
            whole = FALSE;
            break;
        }
        if (read == 0)
            break;
        whole = CryptHashData(hash, buffer, read, 0);
    }
    BYTE digest[HashBytes];
    DWORD digestBytes = sizeof(digest);
    whole = whole && CryptGetHashParam(hash, HP_HASHVAL, digest, &digestBytes, 0) && digestBytes == HashBytes;
    if (hash != 0)
        CryptDestroyHash(hash);
    if (provider != 0)
        CryptReleaseContext(provider, 0);
    CloseHandle(file);
    if (!whole)
        return FALSE;
    WCHAR hex[2 * HashBytes + 1];
    for (int i = 0; i < HashBytes; i++)
        StringCchPrintfW(hex + 2 * i, 3, L"%02x", digest[i]);
    return CompareStringOrdinal(hex, -1, sha256, -1, TRUE) == CSTR_EQUAL;
}

CommandLineFolder FolderFromCommandLine(const WCHAR *commandLine, WCHAR *folder, size_t folderChars)
{
    if (folderChars == 0)
        return CommandLineFolderUnusable;
    folder[0] = L'\0';
    if (commandLine == NULL)
        return CommandLineFolderNone;
    // As setup reads it: "/D=" after a blank, the rest of the line taken whole, quotes and all.
    const WCHAR *value = NULL;
    for (const WCHAR *at = commandLine; *at != L'\0'; at++) {
        if ((at[0] == L' ' || at[0] == L'\t') && at[1] == L'/' && at[2] == L'D' && at[3] == L'=') {
            value = at + 4;
            break;
        }
    }
    if (value == NULL)
        return CommandLineFolderNone;
    WCHAR written[InstallPathChars];
    if (FAILED(StringCchCopyW(written, ARRAYSIZE(written), value)))
        return CommandLineFolderUnusable;
    size_t length = BoundedLength(written, ARRAYSIZE(written));
    while (length > 0 && (written[length - 1] == L' ' || written[length - 1] == L'\t'))
        written[--length] = L'\0';
    // Windows takes "/" for "\" in a path: so does setup.
    for (size_t i = 0; i < length; i++) {
        if (written[i] == L'/')
            written[i] = L'\\';
    }
    // A full path only: a drive and its root ("C:\..."), or a share ("\\server\share...").
    BOOL drive = length >= 3 && ((written[0] >= L'A' && written[0] <= L'Z') || (written[0] >= L'a' && written[0] <= L'z')) &&
                 written[1] == L':' && written[2] == L'\\';
    BOOL share = length >= 5 && written[0] == L'\\' && written[1] == L'\\' && written[2] != L'\\' && written[2] != L'?' &&
                 written[2] != L'.';
    if ((!drive && !share) || wcschr(written, L'"') != NULL)
        return CommandLineFolderUnusable;
    // Doubled separators inside the path are one.
    size_t to = share ? 2 : 0;
    for (size_t from = to; from < length; from++) {
        if (written[from] == L'\\' && to > 0 && written[to - 1] == L'\\')
            continue;
        written[to++] = written[from];
    }
    written[to] = L'\0';
    TrimSeparators(written);
    if (FAILED(StringCchCopyW(folder, folderChars, written))) {
        folder[0] = L'\0';
        return CommandLineFolderUnusable;
    }
    return CommandLineFolderTaken;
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
    // By name, and by the folders themselves: a link, a junction or another drive letter can
    // give the user's folder a second name.
    if (UsersOwnPicturesFolder(own, ARRAYSIZE(own), appData) &&
        (FolderIsWithin(written, own) || FolderIsWithinOnDisk(written, own)))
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
