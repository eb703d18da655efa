// The user's own pictures on disk: the names their copies get, the copy and the removal.
#include "dialogs/own_pictures.h"

#include <shlobj.h>
#include <strsafe.h>
#include <wchar.h>

#include "render/gdiplus_flat.h"
#include "render/picture_header.h"
#include "render/picture_loading.h"
#include "render/picture_path.h"

BOOL NumberFileName(WCHAR *destination, size_t chars, const WCHAR *name, int number)
{
    if (chars == 0)
        return FALSE;
    destination[0] = L'\0';
    HRESULT result;
    if (number <= 1) {
        result = StringCchCopyW(destination, chars, name);
    } else {
        // A leading dot starts a name (".hidden"), not an extension.
        const WCHAR *dot = wcsrchr(name, L'.');
        if (dot == NULL || dot == name)
            dot = name + wcslen(name);
        result = StringCchPrintfW(destination, chars, L"%.*s (%d)%s", (int)(dot - name), name, number, dot);
    }
    if (FAILED(result)) {
        destination[0] = L'\0';
        return FALSE;
    }
    return TRUE;
}

BOOL ChooseFreeFileName(WCHAR *destination, size_t chars, const WCHAR *name, size_t longestName,
                        FileNameTaken taken, void *context)
{
    for (int number = 1; number <= NumberedNamesTried; ++number) {
        // A longer number never makes a shorter name: once one is too long, all that follow are.
        if (!NumberFileName(destination, chars, name, number) || wcslen(destination) > longestName)
            break;
        if (!taken(destination, context))
            return TRUE;
    }
    if (chars > 0)
        destination[0] = L'\0';
    return FALSE;
}

size_t LongestFileNameIn(const WCHAR *folder, const WCHAR *subfolder)
{
    // folder + "\" + subfolder + "\" + name, and the terminator.
    size_t around = wcslen(folder) + wcslen(subfolder) + 3;
    return around < PicturePathChars ? PicturePathChars - around : 0;
}

// Whether `extension` (without its "*") is among the ';'-separated "*.ext" of `pattern`.
static BOOL PatternHasExtension(const WCHAR *pattern, const WCHAR *extension, size_t length)
{
    for (const WCHAR *at = pattern; *at != L'\0';) {
        const WCHAR *end = wcschr(at, L';');
        size_t itemLength = end != NULL ? (size_t)(end - at) : wcslen(at);
        if (itemLength == length + 1 && at[0] == L'*' && _wcsnicmp(at + 1, extension, length) == 0)
            return TRUE;
        if (end == NULL)
            break;
        at = end + 1;
    }
    return FALSE;
}

// Whether the `length` characters at `extension` are one extension: a dot, then at least one
// character, none of them a wildcard, a separator or a space.
static BOOL IsExtension(const WCHAR *extension, size_t length)
{
    if (length < 2 || extension[0] != L'.')
        return FALSE;
    for (size_t i = 1; i < length; ++i)
        if (wcschr(L"*?;,. \t\\/:", extension[i]) != NULL)
            return FALSE;
    return TRUE;
}

int AppendFilterExtensions(WCHAR *pattern, size_t chars, const WCHAR *extensions)
{
    int appended = 0;
    for (const WCHAR *at = extensions; *at != L'\0';) {
        // Windows separates them with commas; Wine's imaging component with semicolons for some.
        const WCHAR *end = wcspbrk(at, L",;");
        size_t length = end != NULL ? (size_t)(end - at) : wcslen(at);
        if (IsExtension(at, length) && !PatternHasExtension(pattern, at, length)) {
            size_t used = wcslen(pattern);
            // ";" unless first, "*", the extension, and the terminator.
            size_t needed = (used > 0 ? 1 : 0) + 1 + length + 1;
            if (used + needed <= chars) {
                StringCchPrintfW(pattern + used, chars - used, L"%s*%.*s", used > 0 ? L";" : L"", (int)length, at);
                ++appended;
            }
        }
        if (end == NULL)
            break;
        at = end + 1;
    }
    return appended;
}

BOOL PictureFillsScreen(UINT width, UINT height, int screenWidth, int screenHeight)
{
    if (width == 0 || height == 0 || screenWidth <= 0 || screenHeight <= 0)
        return FALSE;
    // Four times the picture's pixels against the screen's, in 64 bits: no rounding, no overflow.
    return 4ull * width * height > (unsigned long long)screenWidth * (unsigned long long)screenHeight;
}

const WCHAR *FileNamePart(const WCHAR *path)
{
    const WCHAR *name = path;
    for (const WCHAR *at = path; *at != L'\0'; ++at)
        if (*at == L'\\' || *at == L'/')
            name = at + 1;
    return name;
}

AddPictureResult CheckPictureToAdd(const WCHAR *path)
{
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PictureNotAPicture;
    PictureFileStart start;
    if (!ReadPictureFileStart(path, &start))
        return PictureUnreadable;
    PictureHeader header = start.header;
    ReleasePictureFileStart(&start);
    if (header.result == PictureHeaderSizeRead)
        return PictureSizeAcceptable(header.width, header.height) ? PictureAdded : PictureTooLarge;
    if (header.result != PictureHeaderOther)
        return PictureNotAPicture;
    UINT width = 0;
    UINT height = 0;
    if (ReadPictureSize(path, &width, &height))
        return PictureSizeAcceptable(width, height) ? PictureAdded : PictureTooLarge;
    GpImage *picture = LoadLimitedPicture(path);
    if (picture == NULL)
        return PictureNotAPicture;
    GdipDisposeImage(picture);
    return PictureAdded;
}

enum {
    CompareChunkBytes = 65536   // read at a time from each of two files compared
};

// Whether two open files hold the same bytes (their sizes known equal).
static BOOL SameBytes(HANDLE first, HANDLE second, BYTE *one, BYTE *other)
{
    for (;;) {
        DWORD read = 0;
        DWORD readOther = 0;
        if (!ReadFile(first, one, CompareChunkBytes, &read, NULL)
            || !ReadFile(second, other, CompareChunkBytes, &readOther, NULL) || read != readOther)
            return FALSE;
        if (read == 0)
            return TRUE;
        if (memcmp(one, other, read) != 0)
            return FALSE;
    }
}

static HANDLE OpenToCompare(const WCHAR *path)
{
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                       FILE_FLAG_SEQUENTIAL_SCAN, NULL);
}

BOOL FindSameContent(const WCHAR *folder, const WCHAR *path, WCHAR *sameName)
{
    sameName[0] = L'\0';
    WIN32_FILE_ATTRIBUTE_DATA source;
    WCHAR pattern[PicturePathChars];
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &source)
        || FAILED(StringCchPrintfW(pattern, ARRAYSIZE(pattern), L"%s\\*", folder)))
        return FALSE;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    BYTE *buffers = NULL;
    HANDLE opened = INVALID_HANDLE_VALUE;
    BOOL same = FALSE;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || found.nFileSizeLow != source.nFileSizeLow
            || found.nFileSizeHigh != source.nFileSizeHigh)
            continue;
        WCHAR candidate[PicturePathChars];
        if (FAILED(StringCchPrintfW(candidate, ARRAYSIZE(candidate), L"%s\\%s", folder, found.cFileName)))
            continue;
        if (buffers == NULL)
            buffers = (BYTE *)HeapAlloc(GetProcessHeap(), 0, 2 * CompareChunkBytes);
        if (opened == INVALID_HANDLE_VALUE)
            opened = OpenToCompare(path);
        if (buffers == NULL || opened == INVALID_HANDLE_VALUE)
            break;
        HANDLE other = OpenToCompare(candidate);
        if (other == INVALID_HANDLE_VALUE)
            continue;
        SetFilePointer(opened, 0, NULL, FILE_BEGIN);
        same = SameBytes(opened, other, buffers, buffers + CompareChunkBytes);
        CloseHandle(other);
        if (same)
            StringCchCopyW(sameName, PicturePathChars, found.cFileName);
    } while (!same && FindNextFileW(search, &found));
    FindClose(search);
    if (opened != INVALID_HANDLE_VALUE)
        CloseHandle(opened);
    if (buffers != NULL)
        HeapFree(GetProcessHeap(), 0, buffers);
    return same;
}

// The two folders a name must be free in: the user's and the install folder's subfolder.
struct PictureFolders {
    const WCHAR *userFolder;
    const WCHAR *installFolder;
    const WCHAR *subfolder;
};

// Anything of that name there, a file or a folder, takes it; a path too long to be built
// names nothing there.
static BOOL NameUsedIn(const WCHAR *folder, const WCHAR *subfolder, const WCHAR *name)
{
    WCHAR path[PicturePathChars];
    return folder[0] != L'\0' && BuildPicturePath(path, ARRAYSIZE(path), folder, subfolder, name)
        && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

static BOOL NameUsedInEitherFolder(const WCHAR *name, void *context)
{
    const PictureFolders *folders = (const PictureFolders *)context;
    return NameUsedIn(folders->userFolder, folders->subfolder, name)
        || NameUsedIn(folders->installFolder, folders->subfolder, name);
}

// Makes userFolder\subfolder and the folders above it that are missing.
static BOOL MakeOwnFolder(const WCHAR *userFolder, const WCHAR *subfolder)
{
    WCHAR folder[PicturePathChars];
    if (FAILED(StringCchPrintfW(folder, ARRAYSIZE(folder), L"%s\\%s", userFolder, subfolder)))
        return FALSE;
    int made = SHCreateDirectoryExW(NULL, folder, NULL);
    if (made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS || made == ERROR_FILE_EXISTS) {
        DWORD attributes = GetFileAttributesW(folder);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    return FALSE;
}

// A copy keeps the attributes of the file it came from: a read-only, hidden or system one
// could not be removed from the dialog, or would not show in its list.
static void MakeCopyPlain(const WCHAR *path)
{
    DWORD attributes = GetFileAttributesW(path);
    const DWORD unwanted = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & unwanted) == 0)
        return;
    attributes &= ~unwanted;
    SetFileAttributesW(path, attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL);
}

AddPictureResult AddOwnPicture(const WCHAR *source, const WCHAR *userFolder, const WCHAR *installFolder,
                               const WCHAR *subfolder, WCHAR *addedName)
{
    addedName[0] = L'\0';
    DWORD attributes = GetFileAttributesW(source);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
        && !IsPictureFileAttributes(attributes))
        return PictureSkipped;
    const WCHAR *name = FileNamePart(source);
    if (name[0] == L'\0' || !IsPlainFileName(name))
        return PictureNameNotPlain;
    AddPictureResult shown = CheckPictureToAdd(source);
    if (shown != PictureAdded)
        return shown;
    if (userFolder[0] == L'\0' || !MakeOwnFolder(userFolder, subfolder))
        return PictureFolderNotWritable;
    WCHAR ownFolder[PicturePathChars];
    if (SUCCEEDED(StringCchPrintfW(ownFolder, ARRAYSIZE(ownFolder), L"%s\\%s", userFolder, subfolder))
        && FindSameContent(ownFolder, source, addedName))
        return PictureAlreadyThere;
    PictureFolders folders = {userFolder, installFolder, subfolder};
    size_t longest = LongestFileNameIn(userFolder, subfolder);
    size_t nameLength = wcslen(name);
    // A name another program takes between the choice and the copy: the next free one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        WCHAR chosen[PicturePathChars];
        WCHAR path[PicturePathChars];
        if (!ChooseFreeFileName(chosen, ARRAYSIZE(chosen), name, longest, NameUsedInEitherFolder, &folders)
            || !BuildPicturePath(path, ARRAYSIZE(path), userFolder, subfolder, chosen)) {
            // " (2)" is the shortest a numbered name grows by.
            return nameLength + 4 > longest ? PictureNameTooLong : PictureNotCopied;
        }
        if (CopyFileW(source, path, TRUE)) {
            MakeCopyPlain(path);
            StringCchCopyW(addedName, PicturePathChars, chosen);
            return PictureAdded;
        }
        DWORD error = GetLastError();
        // The copy's name is new: what another program holds is the file being added.
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            return PictureUnreadable;
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_DISK_FULL
            || error == ERROR_HANDLE_DISK_FULL)
            return PictureFolderNotWritable;
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return PictureNotCopied;
    }
    return PictureNotCopied;
}

BOOL RemoveOwnPicture(const WCHAR *userFolder, const WCHAR *subfolder, const WCHAR *name)
{
    WCHAR path[PicturePathChars];
    if (userFolder[0] == L'\0' || !BuildPicturePath(path, ARRAYSIZE(path), userFolder, subfolder, name))
        return FALSE;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FALSE;
    // The user asked for it to go: a copy put there read-only by hand goes too.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
        SetFileAttributesW(path, writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
    }
    return DeleteFileW(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
