#include "dialogs/own_pictures_dialog.h"

#include <commctrl.h>
#include <strsafe.h>

#include "dialogs/own_pictures.h"
#include "dialogs/own_pictures_dialog_testing.h"
#include "dialogs/picture_lists.h"
#include "render/picture_loading.h"
#include "render/picture_path.h"
#include "resources/resource.h"
#include "settings/string_table.h"

enum {
    RefusedNamesChars = 2048,    // the names of the files that could not be added for one reason, joined
    RefusedLineChars = 60,       // a line of those names: longer lists wrap, so that the box stays narrow
    MessageChars = 6144,         // a message box's text, terminator included
    ResourceTextChars = 256,     // a string of the table, terminator included
    DroppedPathChars = 32768,    // the longest path a drop can name
    PictureListSubclass = 1,     // WatchPictureList's subclass id
    FewPicturesAdded = 4,        // up to this many files are added at once; more on a thread, with progress
    ProgressLeft = 441,          // the progress bar's place, in dialog units: under "Add pictures..."
    ProgressTop = 164,
    ProgressWidth = 59,
    ProgressHeight = 10
};

// What became of the files that were not copied, each said in its own words, in this order.
enum RefusedReason {
    RefusedAlreadyThere,   // the user's folder holds the same picture: not copied again
    RefusedNotAPicture,    // not pictures Tickabee shows
    RefusedTooLarge,       // pictures over the size limits
    RefusedUnreadable,     // files that could not be read
    RefusedFolder,         // the user's folder cannot be written
    RefusedNotWritten,     // the copy could not be written
    RefusedNameTooLong,    // no name that fits the user's folder
    RefusedOther,          // a name that is no plain file name
    RefusedReasons
};

// The reason of each result that copies nothing (PictureAdded and PictureSkipped have none).
static RefusedReason ReasonOf(AddPictureResult result)
{
    switch (result) {
    case PictureAlreadyThere:      return RefusedAlreadyThere;
    case PictureNotAPicture:       return RefusedNotAPicture;
    case PictureTooLarge:          return RefusedTooLarge;
    case PictureUnreadable:        return RefusedUnreadable;
    case PictureFolderNotWritable: return RefusedFolder;
    case PictureNotCopied:         return RefusedNotWritten;
    case PictureNameTooLong:       return RefusedNameTooLong;
    default:                       return RefusedOther;
    }
}

// The table's text that says each reason, its one %s the names (the folder's, two: the folder,
// then the names).
static const UINT reasonTexts[RefusedReasons] = {
    IDS_ADD_ALREADY_THERE, IDS_ADD_NOT_PICTURES,  IDS_ADD_TOO_LARGE,     IDS_ADD_UNREADABLE,
    IDS_ADD_FOLDER_FAILED, IDS_ADD_NOT_WRITTEN,   IDS_ADD_NAME_TOO_LONG, IDS_ADD_FAILED,
};

// The names refused for one reason, "a.txt, b.doc", wrapped into lines of RefusedLineChars.
struct RefusedNames {
    WCHAR names[RefusedNamesChars];
    size_t lineChars;   // characters on the last line
    BOOL cut;           // more names than the text holds: it ends in "..."
};

// One add of several files: what was added last and which could not be.
struct AddingPictures {
    HWND dialog;
    int listId;
    const OwnPicturesContext *context;
    WCHAR lastAdded[PicturePathChars];
    int added;
    RefusedNames refused[RefusedReasons];
    BOOL busy;         // the wait cursor shows
    HCURSOR previousCursor;
};

// The files of one add, their paths one after another, each ended by a null.
struct PathList {
    WCHAR *chars;
    size_t used;
    size_t capacity;
    int count;
};

// What the thread that adds many files tells the dialog about each of them.
struct AddedFile {
    AddPictureResult result;
    WCHAR name[PicturePathChars];   // the copy's name, when added
    const WCHAR *path;              // into the job's paths
};

// The folders an add copies into and looks for names in: copies of the dialog's record's,
// so that the thread that adds many files reads nothing the dialog owns.
struct AddingFolders {
    WCHAR userFolder[SettingsTextChars];
    WCHAR installFolder[SettingsTextChars];
    const WCHAR *subfolder;   // ListSubfolder's, which lives as long as the program
};

// Many files added on a thread of their own, so that the dialog goes on answering. The thread
// counts the files it has done in `done`; a timer of the dialog lists them, a few at a time
// (listing a file into a long list takes longer than copying a small one), and the timer's
// message comes after every click and key, so that the dialog answers at once however many
// files there are. At its end the thread posts OwnPictureAddedMessage (wParam its count), which
// only hurries the last look: the timer sees the end as well, so that a lost message costs a
// moment. The dialog and the thread each hold a reference: the job is freed by whichever lets
// go last, so that a closing dialog never waits long for a copy.
struct AddingJob {
    // Written before the thread starts, then only read.
    HWND dialog;
    AddingFolders folders;
    PathList paths;
    AddedFile *files;        // files[i] is the thread's until `done` passes i, then the dialog's
    LONG count;
    // Changed with interlocked operations only.
    volatile LONG references;
    volatile LONG done;      // files finished, their results written before it moves on
    volatile LONG ended;     // the thread has finished with the files: `done` moves no more
    volatile LONG stop;      // the dialog closes: no file after the one being copied
    // The dialog's thread only.
    AddingPictures adding;
    LONG listed;             // files taken into the list
    HANDLE thread;
};

enum {
    AddingTimer = 0x7EA0,   // the dialog's timer that lists the files done
    AddingTimerMs = 20,
    ListingSliceMs = 30     // the longest one look lists files for: then the dialog answers again
};

static AddingJob *runningJob;   // at most one at a time, for the one options dialog
static AddingHook volatile addingHook;

static int ShowMessage(HWND dialog, const OwnPicturesContext *context, const WCHAR *text, UINT type)
{
    WCHAR caption[ResourceTextChars];
    LoadResourceTextW(context->instance, IDS_PRODUCT_NAME, caption, ARRAYSIZE(caption));
    return MessageBoxW(dialog, text, caption, type);
}

static void StartAdding(AddingPictures *adding, HWND dialog, int listId, const OwnPicturesContext *context)
{
    ZeroMemory(adding, sizeof(*adding));
    adding->dialog = dialog;
    adding->listId = listId;
    adding->context = context;
}

// Appends `text` to the names, or marks them cut (ending in "...") when it does not fit.
static void AppendRefused(RefusedNames *refused, const WCHAR *text)
{
    if (refused->cut)
        return;
    size_t used = wcslen(refused->names);
    if (FAILED(StringCchCatW(refused->names, ARRAYSIZE(refused->names), text))) {
        refused->names[used] = L'\0';
        StringCchCatW(refused->names, ARRAYSIZE(refused->names), used > 0 ? L", ..." : L"...");
        refused->cut = TRUE;
    }
}

// The names one after another, "a.txt, b.doc", a new line before a name that would make its
// line longer than RefusedLineChars; a name longer than a line is broken into lines of its own.
static void NoteRefused(AddingPictures *adding, RefusedReason reason, const WCHAR *path)
{
    const WCHAR *name = FileNamePart(path);
    if (name[0] == L'\0')
        name = path;
    RefusedNames *refused = &adding->refused[reason];
    size_t length = wcslen(name);
    if (refused->names[0] != L'\0') {
        BOOL wrap = refused->lineChars + 2 + length > RefusedLineChars;
        AppendRefused(refused, wrap ? L",\n" : L", ");
        refused->lineChars = wrap ? 0 : refused->lineChars + 2;
    }
    while (length > 0 && !refused->cut) {
        size_t room = RefusedLineChars - refused->lineChars;
        if (room == 0) {
            AppendRefused(refused, L"\n");
            refused->lineChars = 0;
            continue;
        }
        WCHAR piece[RefusedLineChars + 1];
        size_t take = length < room ? length : room;
        StringCchCopyNW(piece, ARRAYSIZE(piece), name, take);
        AppendRefused(refused, piece);
        refused->lineChars += take;
        name += take;
        length -= take;
    }
}

// What one file's add did to the list and the names refused. A picture already there is
// selected at the end as an added one is.
static void TakeAddedFile(AddingPictures *adding, const WCHAR *path, AddPictureResult result, const WCHAR *name)
{
    switch (result) {
    case PictureAdded: {
        HWND list = GetDlgItem(adding->dialog, adding->listId);
        InsertPictureItem(list, name, ItemInUserFolder);
        StringCchCopyW(adding->lastAdded, ARRAYSIZE(adding->lastAdded), name);
        ++adding->added;
        break;
    }
    case PictureSkipped:
        break;
    case PictureAlreadyThere:
        StringCchCopyW(adding->lastAdded, ARRAYSIZE(adding->lastAdded), name);
        ++adding->added;
        NoteRefused(adding, RefusedAlreadyThere, path);
        break;
    default:
        NoteRefused(adding, ReasonOf(result), path);
        break;
    }
}

static void CopyFolders(AddingFolders *folders, const OwnPicturesContext *context, int listId)
{
    StringCchCopyW(folders->userFolder, ARRAYSIZE(folders->userFolder), context->folders->userFolder);
    StringCchCopyW(folders->installFolder, ARRAYSIZE(folders->installFolder), context->folders->installFolder);
    folders->subfolder = ListSubfolder(listId);
}

static AddPictureResult AddFile(const AddingFolders *folders, const WCHAR *path, WCHAR *name)
{
    return AddOwnPicture(path, folders->userFolder, folders->installFolder, folders->subfolder, name);
}

// Appends one paragraph of the refused files' message: the table's text `textId`, its one %s
// the names (or, with `folder`, the folder first and the names second).
static void AppendRefusedParagraph(WCHAR *message, size_t chars, const AddingPictures *adding, UINT textId,
                                   const WCHAR *names, const WCHAR *folder)
{
    WCHAR format[ResourceTextChars];
    WCHAR paragraph[MessageChars];
    LoadResourceTextW(adding->context->instance, textId, format, ARRAYSIZE(format));
    if (folder != NULL)
        StringCchPrintfW(paragraph, ARRAYSIZE(paragraph), format, folder, names);
    else
        StringCchPrintfW(paragraph, ARRAYSIZE(paragraph), format, names);
    if (message[0] != L'\0')
        StringCchCatW(message, chars, L"\n\n");
    StringCchCatW(message, chars, paragraph);
}

// A wallpaper added that is a photo (larger than a quarter of the main monitor) is to fill the
// screen rather than tile: the box that says so is checked, as a click would (the list and the
// preview follow), unless a policy fixes it. Only the header of the one selected is read.
static void FillScreenWithPhoto(const AddingPictures *adding)
{
    HWND box = GetDlgItem(adding->dialog, IDC_WALLPAPER_FIT);
    if (box == NULL || !IsWindowEnabled(box) || IsDlgButtonChecked(adding->dialog, IDC_WALLPAPER_FIT) == BST_CHECKED)
        return;
    WCHAR path[PicturePathChars];
    UINT width = 0;
    UINT height = 0;
    if (!BuildItemPath(path, adding->context->folders, adding->listId, ItemInUserFolder, adding->lastAdded)
        || !ReadPictureSize(path, &width, &height)
        || !PictureFillsScreen(width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)))
        return;
    CheckDlgButton(adding->dialog, IDC_WALLPAPER_FIT, BST_CHECKED);
    SendMessageW(adding->dialog, WM_COMMAND, MAKEWPARAM(IDC_WALLPAPER_FIT, BN_CLICKED), (LPARAM)box);
}

// Selects the last picture added (which scrolls it into view) and says, in one message, what
// became of the files not copied: each reason in its own paragraph, naming its files.
static void FinishAdding(AddingPictures *adding)
{
    if (adding->busy)
        SetCursor(adding->previousCursor);
    HWND list = GetDlgItem(adding->dialog, adding->listId);
    if (adding->added > 0) {
        int index = FindPictureItem(list, adding->lastAdded, ItemInUserFolder);
        if (index != LB_ERR)
            SendMessageW(list, LB_SETCURSEL, (WPARAM)index, 0);
        // Drawn whole, so that the selection frame moves with the selection.
        InvalidateRect(list, NULL, FALSE);
        if (adding->listId == IDC_WALLPAPER_LIST)
            FillScreenWithPhoto(adding);
    }
    WCHAR message[MessageChars];
    message[0] = L'\0';
    BOOL refused = FALSE;
    for (int reason = 0; reason < RefusedReasons; ++reason) {
        const WCHAR *names = adding->refused[reason].names;
        if (names[0] == L'\0')
            continue;
        refused = refused || reason != RefusedAlreadyThere;
        if (reason != RefusedFolder) {
            AppendRefusedParagraph(message, ARRAYSIZE(message), adding, reasonTexts[reason], names, NULL);
            continue;
        }
        WCHAR folder[PicturePathChars];
        const WCHAR *userFolder = adding->context->folders->userFolder;
        if (FAILED(StringCchPrintfW(folder, ARRAYSIZE(folder), L"%s\\%s", userFolder, ListSubfolder(adding->listId))))
            StringCchCopyW(folder, ARRAYSIZE(folder), userFolder);
        AppendRefusedParagraph(message, ARRAYSIZE(message), adding, reasonTexts[reason], names, folder);
    }
    if (message[0] != L'\0')
        ShowMessage(adding->dialog, adding->context, message, MB_OK | (refused ? MB_ICONWARNING : MB_ICONINFORMATION));
}

static void FreePathList(PathList *paths)
{
    if (paths->chars != NULL)
        HeapFree(GetProcessHeap(), 0, paths->chars);
    ZeroMemory(paths, sizeof(*paths));
}

// Appends a path; FALSE when there is no memory for it (it is then left out).
static BOOL AppendPath(PathList *paths, const WCHAR *path)
{
    size_t length = wcslen(path) + 1;
    if (paths->used + length > paths->capacity) {
        size_t capacity = paths->capacity * 2 + length + 4096;
        WCHAR *grown = paths->chars == NULL
                           ? (WCHAR *)HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(WCHAR))
                           : (WCHAR *)HeapReAlloc(GetProcessHeap(), 0, paths->chars, capacity * sizeof(WCHAR));
        if (grown == NULL)
            return FALSE;
        paths->chars = grown;
        paths->capacity = capacity;
    }
    CopyMemory(paths->chars + paths->used, path, length * sizeof(WCHAR));
    paths->used += length;
    ++paths->count;
    return TRUE;
}

static void GatherPath(const WCHAR *path, void *context)
{
    AppendPath((PathList *)context, path);
}

// A few files, added here and now: the header of each is read, nothing is decoded.
static void AddFewFiles(AddingPictures *adding, const PathList *paths)
{
    AddingFolders folders;
    CopyFolders(&folders, adding->context, adding->listId);
    const WCHAR *path = paths->chars;
    for (int i = 0; i < paths->count; ++i, path += wcslen(path) + 1) {
        if (!adding->busy) {
            adding->previousCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
            adding->busy = TRUE;
        }
        WCHAR name[PicturePathChars];
        TakeAddedFile(adding, path, AddFile(&folders, path, name), name);
    }
    FinishAdding(adding);
}

static void ReleaseAddingJob(AddingJob *job)
{
    if (InterlockedDecrement(&job->references) != 0)
        return;
    FreePathList(&job->paths);
    if (job->files != NULL)
        HeapFree(GetProcessHeap(), 0, job->files);
    HeapFree(GetProcessHeap(), 0, job);
}

static BOOL JobStopped(AddingJob *job)
{
    return InterlockedCompareExchange(&job->stop, 0, 0) != 0;
}

static DWORD WINAPI AddJobFiles(void *parameter)
{
    AddingJob *job = (AddingJob *)parameter;
    LONG done = 0;
    for (; done < job->count && !JobStopped(job); ++done) {
        AddingHook hook = addingHook;
        if (hook != NULL)
            hook((int)done);
        // Stopped while the hook held it: that file is not started.
        if (JobStopped(job))
            break;
        AddedFile *file = &job->files[done];
        file->result = AddFile(&job->folders, file->path, file->name);
        InterlockedExchange(&job->done, done + 1);
    }
    InterlockedExchange(&job->ended, 1);
    if (!JobStopped(job))
        PostMessageW(job->dialog, OwnPictureAddedMessage, (WPARAM)(ULONG)done, 0);
    ReleaseAddingJob(job);
    return 0;
}

// The dialog lets go of the job: the thread stops before its next file and, when it ends,
// frees the job. With `waitMs`, the copy in hand is waited for that long, so that a closing
// program leaves no file half copied.
static void LetGoOfJob(AddingJob *job, DWORD waitMs)
{
    InterlockedExchange(&job->stop, 1);
    KillTimer(job->dialog, AddingTimer);
    ShowWindow(GetDlgItem(job->dialog, IDC_ADD_PROGRESS), SW_HIDE);
    if (job->thread != NULL) {
        if (waitMs > 0)
            WaitForSingleObject(job->thread, waitMs);
        CloseHandle(job->thread);
    }
    ReleaseAddingJob(job);
}

// The progress bar under the Add buttons, made the first time it is wanted.
static HWND ShowAddProgress(HWND dialog, int count)
{
    HWND progress = GetDlgItem(dialog, IDC_ADD_PROGRESS);
    if (progress == NULL) {
        INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&classes);
        RECT place = {ProgressLeft, ProgressTop, ProgressLeft + ProgressWidth, ProgressTop + ProgressHeight};
        MapDialogRect(dialog, &place);
        progress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, dialog,
                                   (HMENU)(INT_PTR)IDC_ADD_PROGRESS, (HINSTANCE)GetWindowLongPtrW(dialog, GWLP_HINSTANCE),
                                   NULL);
    }
    if (progress != NULL) {
        SendMessageW(progress, PBM_SETRANGE32, 0, count);
        SendMessageW(progress, PBM_SETPOS, 0, 0);
        ShowWindow(progress, SW_SHOWNA);
    }
    return progress;
}

// Lists the files the thread has done since the last look, for ListingSliceMs at most; once
// it has ended and all are listed, the add is finished: the bar goes, the last added is
// selected, the refused are named.
static void TakeJobProgress(AddingJob *job)
{
    BOOL ended = InterlockedCompareExchange(&job->ended, 0, 0) != 0;
    LONG done = InterlockedCompareExchange(&job->done, 0, 0);
    if (done > job->count)
        done = job->count;
    DWORD start = GetTickCount();
    for (; job->listed < done && GetTickCount() - start < ListingSliceMs; ++job->listed) {
        const AddedFile *file = &job->files[job->listed];
        TakeAddedFile(&job->adding, file->path, file->result, file->name);
    }
    SendDlgItemMessageW(job->dialog, IDC_ADD_PROGRESS, PBM_SETPOS, (WPARAM)job->listed, 0);
    if (!ended || job->listed < done)
        return;
    runningJob = NULL;
    AddingPictures adding = job->adding;
    LetGoOfJob(job, AddingStopWaitMs);
    FinishAdding(&adding);
}

static void CALLBACK LookAtAddingJob(HWND dialog, UINT, UINT_PTR, DWORD)
{
    AddingJob *job = runningJob;
    if (job != NULL && job->dialog == dialog)
        TakeJobProgress(job);
}

// Many files: copied on a thread of their own with the progress bar showing, each listed as
// it is done. Where the thread cannot be started, they are added here and now.
static void AddManyFiles(AddingPictures *adding, PathList *paths)
{
    AddingJob *job = (AddingJob *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(AddingJob));
    AddedFile *files = (AddedFile *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, paths->count * sizeof(AddedFile));
    if (job == NULL || files == NULL) {
        if (job != NULL)
            HeapFree(GetProcessHeap(), 0, job);
        if (files != NULL)
            HeapFree(GetProcessHeap(), 0, files);
        AddFewFiles(adding, paths);
        return;
    }
    job->dialog = adding->dialog;
    CopyFolders(&job->folders, adding->context, adding->listId);
    job->adding = *adding;
    job->paths = *paths;
    ZeroMemory(paths, sizeof(*paths));   // the job's now
    job->files = files;
    job->count = job->paths.count;
    job->references = 2;
    const WCHAR *path = job->paths.chars;
    for (LONG i = 0; i < job->count; ++i, path += wcslen(path) + 1)
        files[i].path = path;
    job->thread = CreateThread(NULL, 0, AddJobFiles, job, 0, NULL);
    if (job->thread == NULL) {
        AddFewFiles(&job->adding, &job->paths);
        job->references = 1;
        ReleaseAddingJob(job);
        return;
    }
    runningJob = job;
    ShowAddProgress(adding->dialog, job->count);
    SetTimer(adding->dialog, AddingTimer, AddingTimerMs, LookAtAddingJob);
}

// The files gathered for one add, a few at once and many on a thread.
static void AddGatheredFiles(HWND dialog, int listId, const OwnPicturesContext *context, PathList *paths)
{
    AddingPictures adding;
    StartAdding(&adding, dialog, listId, context);
    if (paths->count > FewPicturesAdded)
        AddManyFiles(&adding, paths);
    else
        AddFewFiles(&adding, paths);
    FreePathList(paths);
}

// Whether an add is still running: one whose end message was lost is found ended here.
static BOOL StillAdding(HWND dialog)
{
    LookAtAddingJob(dialog, WM_TIMER, AddingTimer, 0);
    return runningJob != NULL;
}

BOOL OwnPicturesBeingAdded(void)
{
    return runningJob != NULL;
}

void SetAddingHook(AddingHook hook)
{
    addingHook = hook;
}

void OnOwnPictureAdded(HWND dialog, WPARAM done)
{
    AddingJob *job = runningJob;
    if (job == NULL || job->dialog != dialog)
        return;
    // Only the end the thread has reached: anyone can post this message, with any number.
    if (InterlockedCompareExchange(&job->ended, 0, 0) == 0
        || done != (WPARAM)(ULONG)InterlockedCompareExchange(&job->done, 0, 0))
        return;
    TakeJobProgress(job);
}

void StopAddingPictures(HWND dialog, DWORD waitMs)
{
    AddingJob *job = runningJob;
    if (job == NULL || job->dialog != dialog)
        return;
    runningJob = NULL;
    LetGoOfJob(job, waitMs);
}

void AddPicturesFromOpenDialog(HWND dialog, int listId, const OwnPicturesContext *context)
{
    // One add at a time: the files of the next wait until this one has listed its own.
    if (StillAdding(dialog)) {
        MessageBeep(MB_OK);
        return;
    }
    WCHAR title[ResourceTextChars];
    WCHAR picturesName[ResourceTextChars];
    WCHAR allFilesName[ResourceTextChars];
    UINT titleId = listId == IDC_WALLPAPER_LIST ? IDS_ADD_WALLPAPERS_TITLE : IDS_ADD_PICTURES_TITLE;
    LoadResourceTextW(context->instance, titleId, title, ARRAYSIZE(title));
    LoadResourceTextW(context->instance, IDS_FILTER_PICTURES, picturesName, ARRAYSIZE(picturesName));
    LoadResourceTextW(context->instance, IDS_FILTER_ALL_FILES, allFilesName, ARRAYSIZE(allFilesName));
    PathList paths;
    ZeroMemory(&paths, sizeof(paths));
    ChoosePictureFiles(dialog, title, picturesName, allFilesName, GatherPath, &paths);
    AddGatheredFiles(dialog, listId, context, &paths);
}

void AddDroppedPictures(HWND dialog, int listId, const OwnPicturesContext *context, HDROP drop)
{
    PathList paths;
    ZeroMemory(&paths, sizeof(paths));
    WCHAR *path = !StillAdding(dialog) ? (WCHAR *)HeapAlloc(GetProcessHeap(), 0, DroppedPathChars * sizeof(WCHAR)) : NULL;
    UINT count = path != NULL ? DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0) : 0;
    for (UINT i = 0; i < count; ++i) {
        if (DragQueryFileW(drop, i, NULL, 0) >= DroppedPathChars)
            continue;
        if (DragQueryFileW(drop, i, path, DroppedPathChars) > 0)
            AppendPath(&paths, path);
    }
    if (path != NULL)
        HeapFree(GetProcessHeap(), 0, path);
    DragFinish(drop);
    if (runningJob != NULL) {
        MessageBeep(MB_OK);
        return;
    }
    AddGatheredFiles(dialog, listId, context, &paths);
}

// The default picture of a list, as "Set to default" selects it.
static void SelectDefaultPicture(HWND list, int listId)
{
    Settings defaults;
    ZeroMemory(&defaults, sizeof(defaults));
    SetDefaultSettings(&defaults);
    SelectStoredPicture(list, listId == IDC_WALLPAPER_LIST ? defaults.fileBack : defaults.fileDial, FALSE);
}

BOOL AskToRemovePicture(HWND dialog, int listId, int index, const OwnPicturesContext *context)
{
    HWND list = GetDlgItem(dialog, listId);
    WCHAR name[PicturePathChars];
    if (list == NULL || index < 0 || ListItemFolder(list, index) != ItemInUserFolder
        || !GetListItemName(list, index, name))
        return FALSE;
    WCHAR format[ResourceTextChars];
    WCHAR message[MessageChars];
    LoadResourceTextW(context->instance, IDS_REMOVE_QUESTION, format, ARRAYSIZE(format));
    StringCchPrintfW(message, ARRAYSIZE(message), format, name);
    if (ShowMessage(dialog, context, message, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return TRUE;
    const Settings *folders = context->folders;
    if (!RemoveOwnPicture(folders->userFolder, ListSubfolder(listId), name)) {
        LoadResourceTextW(context->instance, IDS_REMOVE_FAILED, format, ARRAYSIZE(format));
        StringCchPrintfW(message, ARRAYSIZE(message), format, name);
        ShowMessage(dialog, context, message, MB_OK | MB_ICONERROR);
        return TRUE;
    }
    // The item may have moved while the question was open (a drop meanwhile): found again.
    index = FindPictureItem(list, name, ItemInUserFolder);
    LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    WCHAR selectedName[PicturePathChars];
    int selectedFolder = ItemInInstallFolder;
    BOOL keepSelection = selected != LB_ERR && selected != index && GetListItemName(list, (int)selected, selectedName);
    if (keepSelection)
        selectedFolder = ListItemFolder(list, (int)selected);
    if (index != LB_ERR)
        SendMessageW(list, LB_DELETESTRING, (WPARAM)index, 0);
    // The install folder's picture of that name was hidden by the user's copy.
    WCHAR installed[PicturePathChars];
    if (BuildItemPath(installed, folders, listId, ItemInInstallFolder, name) && IsPictureFile(installed))
        InsertPictureItem(list, name, ItemInInstallFolder);
    int reselect = keepSelection ? FindPictureItem(list, selectedName, selectedFolder) : LB_ERR;
    if (reselect != LB_ERR)
        SendMessageW(list, LB_SETCURSEL, (WPARAM)reselect, 0);
    else
        SelectDefaultPicture(list, listId);
    InvalidateRect(list, NULL, FALSE);
    return TRUE;
}

// The item at a point of the screen, or LB_ERR where there is none.
static int ItemAt(HWND list, POINT screen)
{
    POINT client = screen;
    ScreenToClient(list, &client);
    LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    // The high word says the point is outside every item.
    return HIWORD(hit) != 0 ? LB_ERR : (int)LOWORD(hit);
}

BOOL ShowPictureMenu(HWND dialog, HWND window, LPARAM screenPoint, const OwnPicturesContext *context)
{
    int listId = GetDlgCtrlID(window);
    if (GetParent(window) != dialog || (listId != IDC_IMAGE_LIST && listId != IDC_WALLPAPER_LIST))
        return FALSE;
    POINT at = {(short)LOWORD(screenPoint), (short)HIWORD(screenPoint)};
    int index;
    if (at.x == -1 && at.y == -1) {
        // From the keyboard (Shift+F10, the menu key): the selected item, the menu at its middle.
        index = (int)SendMessageW(window, LB_GETCURSEL, 0, 0);
        RECT item;
        ZeroMemory(&item, sizeof(item));
        if (index == LB_ERR || SendMessageW(window, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item) == LB_ERR)
            return TRUE;
        at.x = (item.left + item.right) / 2;
        at.y = (item.top + item.bottom) / 2;
        ClientToScreen(window, &at);
    } else {
        index = ItemAt(window, at);
    }
    // The install folder's pictures have no menu: they cannot be removed here.
    if (index == LB_ERR || ListItemFolder(window, index) != ItemInUserFolder)
        return TRUE;
    WCHAR text[ResourceTextChars];
    LoadResourceTextW(context->instance, IDS_REMOVE_COMMAND, text, ARRAYSIZE(text));
    HMENU menu = CreatePopupMenu();
    if (menu == NULL)
        return TRUE;
    AppendMenuW(menu, MF_STRING, IDM_REMOVE_PICTURE, text);
    UINT command = (UINT)TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, dialog,
                                        NULL);
    DestroyMenu(menu);
    if (command == IDM_REMOVE_PICTURE)
        AskToRemovePicture(dialog, listId, index, context);
    return TRUE;
}

static LRESULT CALLBACK PictureListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data)
{
    const OwnPicturesContext *context = (const OwnPicturesContext *)data;
    switch (message) {
    case WM_DROPFILES:
        // A list a policy fixes takes no picture of the user's.
        if (IsWindowEnabled(list))
            AddDroppedPictures(GetParent(list), GetDlgCtrlID(list), context, (HDROP)wParam);
        else
            DragFinish((HDROP)wParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE
            && AskToRemovePicture(GetParent(list), GetDlgCtrlID(list),
                                  (int)SendMessageW(list, LB_GETCURSEL, 0, 0), context))
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(list, PictureListProc, PictureListSubclass);
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

void WatchPictureList(HWND list, const OwnPicturesContext *context)
{
    if (list == NULL)
        return;
    SetWindowSubclass(list, PictureListProc, PictureListSubclass, (DWORD_PTR)context);
    DragAcceptFiles(list, TRUE);
}
