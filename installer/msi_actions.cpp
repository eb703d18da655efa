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
// What the package puts into INSTALLDIR, and what an earlier removal left for the restart:
//   CheckPicturesFolder (immediate, after CostFinalize) refuses, with the message of the
//                      property FolderIsUsersOwnMessage or FolderTooLongMessage ([1] the folder,
//                      [2] the most characters it may have), an INSTALLDIR that is the
//                      installing user's own picture folder or inside it, or one that is too
//                      long for the longest file and folder of the package below it;
//   KeepOthersFiles    (immediate, before CostFinalize, in every session) sets KeptComponents
//                      ("|Image1|...|") to the components whose file is in INSTALLDIR already and
//                      was not installed there by a Tickabee package, and on removal those
//                      whose file no longer holds what the package put there (its MD5 sum in
//                      the MsiFileHash table that wixl writes): each of those components
//                      has the condition NOT (KeptComponents >< "|Id|") (build_msi.cmake), so
//                      that the package neither overwrites nor removes such a file. The paths
//                      are resolved here from the Directory table, as CostFinalize will;
//   ListInstalledFiles (immediate, after CostFinalize) sets CancelPendingOperations to the files
//                      the installation puts;
//   CancelPendingOperations (deferred, after InstallFiles; CustomActionData "path|path|...")
//                      cancels the deletion at the restart that an uninstall left for any of
//                      those files, which would otherwise remove them again.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <shlwapi.h>
#include <strsafe.h>

#include "installer/install_checks.h"

namespace {

// Paths beyond this length are not ours to record; the actions then do nothing.
const DWORD PathCapacity = 1024;
const wchar_t *const MadeFolderComponent = L"MadeFolder";
// The files of the package, each a path of at most PathCapacity characters and a separator.
const DWORD FileListCapacity = 32768;
const wchar_t FileListSeparator = L'|';   // never in a Windows path
const DWORD GuidChars = 39;
const DWORD IdentifierChars = 73;
// The Directory table's parents, followed up from a file's folder: far more than the package's.
const int DirectoryDepth = 16;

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


// One file of the package: its component, where the installation puts it, and whether that is
// below INSTALLDIR.
struct PackageFile {
    wchar_t file[IdentifierChars];
    wchar_t component[IdentifierChars];
    wchar_t componentId[GuidChars];
    wchar_t path[PathCapacity];
    bool inPicturesFolder;
};

typedef void (*FileVisitor)(MSIHANDLE install, const PackageFile *file, void *context);

bool RecordString(MSIHANDLE record, UINT field, wchar_t *value, DWORD capacity)
{
    DWORD length = capacity;
    value[0] = L'\0';
    return MsiRecordGetStringW(record, field, value, &length) == ERROR_SUCCESS;
}

// The folder of Directory table row `directory` into `path`, without a trailing backslash, as
// CostFinalize resolves it: the property of the same name where it is set (INSTALLDIR given on
// the command line, the system folders), else the parent's folder and the row's target name.
bool ResolveDirectory(MSIHANDLE install, MSIHANDLE database, const wchar_t *directory, wchar_t *path, int depth)
{
    if (depth > DirectoryDepth)
        return false;
    if (ReadProperty(install, directory, path) && path[0] != L'\0') {
        TrimSeparators(path);
        return true;
    }
    PMSIHANDLE view;
    PMSIHANDLE query = MsiCreateRecord(1);
    MsiRecordSetStringW(query, 1, directory);
    PMSIHANDLE record;
    if (MsiDatabaseOpenViewW(database, L"SELECT `Directory_Parent`, `DefaultDir` FROM `Directory` WHERE `Directory` = ?",
                             &view) != ERROR_SUCCESS ||
        MsiViewExecute(view, query) != ERROR_SUCCESS || MsiViewFetch(view, &record) != ERROR_SUCCESS)
        return false;
    wchar_t parent[IdentifierChars];
    wchar_t defaultDir[PathCapacity];
    if (!RecordString(record, 1, parent, ARRAYSIZE(parent)) || !RecordString(record, 2, defaultDir, ARRAYSIZE(defaultDir)))
        return false;
    // "target:source", each "short|long": the target's long name; "." is the parent itself.
    wchar_t *colon = wcschr(defaultDir, L':');
    if (colon != NULL)
        *colon = L'\0';
    const wchar_t *name = wcschr(defaultDir, L'|');
    name = name != NULL ? name + 1 : defaultDir;
    if (parent[0] == L'\0' || wcscmp(parent, directory) == 0) {
        // The root (TARGETDIR): the root drive unless TARGETDIR itself is set.
        if (!ReadProperty(install, L"ROOTDRIVE", path) || path[0] == L'\0')
            return false;
        TrimSeparators(path);
        return true;
    }
    if (!ResolveDirectory(install, database, parent, path, depth + 1))
        return false;
    if (wcscmp(name, L".") == 0)
        return true;
    return SUCCEEDED(StringCchCatW(path, PathCapacity, L"\\")) && SUCCEEDED(StringCchCatW(path, PathCapacity, name));
}

// Calls `visit` for every file of the File table; false when the table could not be read.
// `resolved`: after CostFinalize, with the folders Windows Installer resolved; before it,
// with the folders ResolveDirectory finds.
bool ForEachPackageFile(MSIHANDLE install, bool resolved, FileVisitor visit, void *context)
{
    PMSIHANDLE database = MsiGetActiveDatabase(install);
    if (database == 0)
        return false;
    wchar_t folder[PathCapacity];
    DWORD folderLength = ARRAYSIZE(folder);
    if (resolved ? MsiGetTargetPathW(install, L"INSTALLDIR", folder, &folderLength) != ERROR_SUCCESS
                 : !ResolveDirectory(install, database, L"INSTALLDIR", folder, 0))
        return false;
    TrimSeparators(folder);
    PMSIHANDLE view;
    if (MsiDatabaseOpenViewW(database,
                             L"SELECT `File`.`FileName`, `Component`.`Directory_`, `Component`.`Component`, "
                             L"`Component`.`ComponentId`, `File`.`File` FROM `File`, `Component` "
                             L"WHERE `File`.`Component_` = `Component`.`Component`",
                             &view) != ERROR_SUCCESS ||
        MsiViewExecute(view, 0) != ERROR_SUCCESS)
        return false;
    bool whole = true;
    for (;;) {
        PMSIHANDLE record;
        UINT fetched = MsiViewFetch(view, &record);
        if (fetched == ERROR_NO_MORE_ITEMS)
            break;
        if (fetched != ERROR_SUCCESS)
            return false;
        PackageFile file;
        wchar_t name[PathCapacity];
        wchar_t directory[IdentifierChars];
        wchar_t target[PathCapacity];
        DWORD targetLength = ARRAYSIZE(target);
        if (!RecordString(record, 1, name, ARRAYSIZE(name)) || !RecordString(record, 2, directory, ARRAYSIZE(directory)) ||
            !RecordString(record, 3, file.component, ARRAYSIZE(file.component)) ||
            !RecordString(record, 4, file.componentId, ARRAYSIZE(file.componentId)) ||
            !RecordString(record, 5, file.file, ARRAYSIZE(file.file)) ||
            (resolved ? MsiGetTargetPathW(install, directory, target, &targetLength) != ERROR_SUCCESS
                      : !ResolveDirectory(install, database, directory, target, 0))) {
            whole = false;
            continue;
        }
        // "SHORT~1.BMP|long name.bmp": the long name is the one installed.
        const wchar_t *longName = wcschr(name, L'|');
        longName = longName != NULL ? longName + 1 : name;
        TrimSeparators(target);
        if (FAILED(StringCchPrintfW(file.path, ARRAYSIZE(file.path), L"%s\\%s", target, longName))) {
            whole = false;
            continue;
        }
        file.inPicturesFolder = FolderIsWithin(target, folder) != FALSE;
        visit(install, &file, context);
    }
    return whole;
}

// The longest path below the pictures' folder, of a file and of a folder, in characters.
struct LongestPaths {
    size_t folderLength;
    int file;
    int folder;
};

void MeasureFile(MSIHANDLE, const PackageFile *file, void *context)
{
    LongestPaths *longest = (LongestPaths *)context;
    if (!file->inPicturesFolder)
        return;
    size_t length = 0;
    if (FAILED(StringCchLengthW(file->path, PathCapacity, &length)) || length <= longest->folderLength)
        return;
    int relative = (int)(length - longest->folderLength - 1);
    if (relative > longest->file)
        longest->file = relative;
    const wchar_t *lastSlash = wcsrchr(file->path, L'\\');
    int folder = lastSlash != NULL ? (int)(lastSlash - file->path) - (int)longest->folderLength - 1 : 0;
    if (folder > longest->folder)
        longest->folder = folder;
}

// Shows (where the interface does) and logs the refusal of `folder`: the text of property
// `messageProperty`, with [1] the folder and [2] the most characters it may have.
void ReportRefusedFolder(MSIHANDLE install, const wchar_t *messageProperty, const wchar_t *folder, int limit)
{
    wchar_t message[PathCapacity];
    if (!ReadProperty(install, messageProperty, message) || message[0] == L'\0')
        StringCchCopyW(message, ARRAYSIZE(message), L"[1]");
    PMSIHANDLE record = MsiCreateRecord(2);
    MsiRecordSetStringW(record, 0, message);
    MsiRecordSetStringW(record, 1, folder);
    MsiRecordSetInteger(record, 2, limit);
    MsiProcessMessage(install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONWARNING), record);
}

// Whether a Tickabee package (this one or another version) installed component
// `componentId` at `path`.
bool InstalledByPackage(const wchar_t *componentId, const wchar_t *path)
{
    wchar_t product[GuidChars];
    for (DWORD index = 0; MsiEnumClientsW(componentId, index, product) == ERROR_SUCCESS; index++) {
        wchar_t installed[PathCapacity];
        DWORD length = ARRAYSIZE(installed);
        if (MsiGetComponentPathW(product, componentId, installed, &length) == INSTALLSTATE_LOCAL &&
            SamePath(installed, path))
            return true;
    }
    return false;
}

// A list of names or paths joined by FileListSeparator, with one at each end when `framed`.
struct NameList {
    wchar_t text[FileListCapacity];
    bool framed;
    bool whole;
};

void StartList(NameList *list, bool framed)
{
    list->text[0] = L'\0';
    list->framed = framed;
    list->whole = true;
    if (framed)
        StringCchCopyNW(list->text, ARRAYSIZE(list->text), &FileListSeparator, 1);
}

void AddToList(NameList *list, const wchar_t *item)
{
    if (!list->framed && list->text[0] != L'\0' &&
        FAILED(StringCchCatNW(list->text, ARRAYSIZE(list->text), &FileListSeparator, 1)))
        list->whole = false;
    if (FAILED(StringCchCatW(list->text, ARRAYSIZE(list->text), item)))
        list->whole = false;
    if (list->framed && FAILED(StringCchCatNW(list->text, ARRAYSIZE(list->text), &FileListSeparator, 1)))
        list->whole = false;
}

// Whether the framed list `list` ("|a|b|") holds `item`.
bool ListHolds(const wchar_t *list, const wchar_t *item)
{
    wchar_t framed[IdentifierChars + 2];
    if (FAILED(StringCchPrintfW(framed, ARRAYSIZE(framed), L"%c%s%c", FileListSeparator, item, FileListSeparator)))
        return false;
    return wcsstr(list, framed) != NULL;
}

// Whether the file at `file->path` still holds what the package puts there, by its MD5 sum in
// the MsiFileHash table (a file the table has no row for cannot be told: unchanged).
bool AsPackaged(MSIHANDLE install, const PackageFile *file)
{
    PMSIHANDLE database = MsiGetActiveDatabase(install);
    PMSIHANDLE view;
    PMSIHANDLE query = MsiCreateRecord(1);
    MsiRecordSetStringW(query, 1, file->file);
    PMSIHANDLE record;
    if (database == 0 ||
        MsiDatabaseOpenViewW(database,
                             L"SELECT `HashPart1`, `HashPart2`, `HashPart3`, `HashPart4` FROM `MsiFileHash` "
                             L"WHERE `File_` = ?",
                             &view) != ERROR_SUCCESS ||
        MsiViewExecute(view, query) != ERROR_SUCCESS || MsiViewFetch(view, &record) != ERROR_SUCCESS)
        return true;
    MSIFILEHASHINFO hash;
    hash.dwFileHashInfoSize = sizeof(hash);
    if (MsiGetFileHashW(file->path, 0, &hash) != ERROR_SUCCESS)
        return false;
    for (UINT part = 0; part < 4; part++) {
        if ((DWORD)MsiRecordGetInteger(record, part + 1) != hash.dwData[part])
            return false;
    }
    return true;
}

// What KeepOthersFiles gathers: the components to leave out, and whether the product is being
// removed (a file the user has replaced since is then left too).
struct KeptFiles {
    NameList *components;
    bool removing;
};

void KeepOthersFile(MSIHANDLE install, const PackageFile *file, void *context)
{
    KeptFiles *kept = (KeptFiles *)context;
    if (!file->inPicturesFolder || GetFileAttributesW(file->path) == INVALID_FILE_ATTRIBUTES)
        return;
    if (!InstalledByPackage(file->componentId, file->path) || (kept->removing && !AsPackaged(install, file)))
        AddToList(kept->components, file->component);
}

// The files the installation puts: those of the components not kept out (`kept`).
struct InstalledFiles {
    NameList paths;
    wchar_t kept[FileListCapacity];
};

void ListInstalledFile(MSIHANDLE, const PackageFile *file, void *context)
{
    InstalledFiles *installed = (InstalledFiles *)context;
    if (!ListHolds(installed->kept, file->component))
        AddToList(&installed->paths, file->path);
}

wchar_t fileListData[FileListCapacity];
NameList keptComponents;
InstalledFiles installedFiles;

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

extern "C" __declspec(dllexport) UINT __stdcall CheckPicturesFolder(MSIHANDLE install)
{
    wchar_t folder[PathCapacity];
    wchar_t appData[PathCapacity];
    if (!ReadProperty(install, L"INSTALLDIR", folder) || folder[0] == L'\0')
        return ERROR_SUCCESS;
    ReadProperty(install, L"AppDataFolder", appData);
    TrimSeparators(folder);
    LongestPaths longest = {0, 0, 0};
    if (FAILED(StringCchLengthW(folder, PathCapacity, &longest.folderLength)) ||
        !ForEachPackageFile(install, true, MeasureFile, &longest))
        return ERROR_INSTALL_FAILURE;
    int limit = LongestPicturesFolderChars(longest.file, longest.folder);
    switch (CheckPicturesFolder(folder, appData, longest.file, longest.folder)) {
    case PicturesFolderAccepted:
        return ERROR_SUCCESS;
    case PicturesFolderIsUsersOwn:
        ReportRefusedFolder(install, L"FolderIsUsersOwnMessage", folder, limit);
        return ERROR_INSTALL_FAILURE;
    case PicturesFolderTooLong:
    default:
        ReportRefusedFolder(install, L"FolderTooLongMessage", folder, limit);
        return ERROR_INSTALL_FAILURE;
    }
}

extern "C" __declspec(dllexport) UINT __stdcall KeepOthersFiles(MSIHANDLE install)
{
    StartList(&keptComponents, true);
    wchar_t remove[PathCapacity];
    ReadProperty(install, L"REMOVE", remove);
    KeptFiles kept = {&keptComponents, CompareStringOrdinal(remove, -1, L"ALL", -1, TRUE) == CSTR_EQUAL};
    // Folders that cannot be resolved (a removal without its Install path) keep nothing out.
    if (!ForEachPackageFile(install, false, KeepOthersFile, &kept) || !keptComponents.whole)
        StartList(&keptComponents, true);
    MsiSetPropertyW(install, L"KeptComponents", keptComponents.text[1] != L'\0' ? keptComponents.text : L"");
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall ListInstalledFiles(MSIHANDLE install)
{
    StartList(&installedFiles.paths, false);
    ReadProperty(install, L"KeptComponents", installedFiles.kept);
    if (!ForEachPackageFile(install, true, ListInstalledFile, &installedFiles) || !installedFiles.paths.whole)
        return ERROR_INSTALL_FAILURE;
    MsiSetPropertyW(install, L"CancelPendingOperations", installedFiles.paths.text);
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall CancelPendingOperations(MSIHANDLE install)
{
    DWORD length = ARRAYSIZE(fileListData);
    if (MsiGetPropertyW(install, L"CustomActionData", fileListData, &length) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    wchar_t *path = fileListData;
    while (path != NULL && *path != L'\0') {
        wchar_t *separator = wcschr(path, FileListSeparator);
        if (separator != NULL)
            *separator = L'\0';
        CancelPendingOperationsOn(path);
        path = separator != NULL ? separator + 1 : NULL;
    }
    return ERROR_SUCCESS;
}
