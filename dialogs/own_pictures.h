// The pictures a user adds to their own folder: the name a copy gets, copying a chosen file
// there, removing a copy again, and the system's Open dialog with a filter of the picture
// formats the system decodes.
#pragma once
#include <windows.h>

enum {
    NumberedNamesTried = 9999,    // "name (2)" ... "name (9999)": after that a file is not added
    FilterPatternChars = 2048     // the Open dialog's "*.bmp;*.jpg;..." pattern, terminator included
};

// Pure naming.

// `name` with " (number)" before its extension, the part from its last dot on ("a.b.jpg":
// "a.b (2).jpg"); a name without one, or whose only dot is its first character, gets it at the
// end. Number 1 gives the name itself. FALSE, with `destination` empty, when it does not fit
// `chars`.
BOOL NumberFileName(WCHAR *destination, size_t chars, const WCHAR *name, int number);

// Whether a file name is already used (in either picture folder).
typedef BOOL (*FileNameTaken)(const WCHAR *name, void *context);

// The first of `name`, "name (2)", "name (3)", ... up to NumberedNamesTried that `taken` does
// not know and that has at most `longestName` characters. FALSE, with `destination` empty,
// when none does (or none fits `chars`).
BOOL ChooseFreeFileName(WCHAR *destination, size_t chars, const WCHAR *name, size_t longestName,
                        FileNameTaken taken, void *context);

// The longest file name whose path in folder\subfolder still fits a PicturePathChars buffer;
// 0 when not even one character does.
size_t LongestFileNameIn(const WCHAR *folder, const WCHAR *subfolder);

// Appends the extensions of a list such as ".jpeg,.jpe,.jpg" (as the imaging component names
// a decoder's, separated by commas or semicolons) to a filter pattern such as "*.bmp;*.png" of
// `chars` characters, each as "*.ext" and each once (case ignored). An extension that does not
// fit is left out, and so is one that is none (no leading dot, nothing after it, or a wildcard,
// separator or space inside). Returns how many were appended.
int AppendFilterExtensions(WCHAR *pattern, size_t chars, const WCHAR *extensions);

// Whether a wallpaper of width x height is a photo to fill the screen with rather than a
// pattern to tile: more pixels than a quarter of a screen of screenWidth x screenHeight
// (width x height > screenWidth x screenHeight / 4). FALSE for a size of 0.
BOOL PictureFillsScreen(UINT width, UINT height, int screenWidth, int screenHeight);

// The file system's side.

// The last part of a path: what follows its last '\' or '/' (the whole path without one).
const WCHAR *FileNamePart(const WCHAR *path);

enum AddPictureResult {
    PictureAdded,
    PictureAlreadyThere,       // the user's folder has a file of the same content: nothing copied
    PictureSkipped,            // a hidden or system file (desktop.ini, Thumbs.db): no picture, left out
    PictureNotAPicture,        // not a picture Tickabee shows (or a folder, or a damaged one)
    PictureTooLarge,           // a picture over the size limits
    PictureUnreadable,         // the file cannot be opened or read (another program holds it)
    PictureNameNotPlain,       // a name that is no plain file name: nothing copied
    PictureFolderNotWritable,  // no folder of the user's own, a file in its place, or it cannot be written
    PictureNameTooLong,        // the name, or every numbered one, too long for the user's folder
    PictureNotCopied           // the copy could not be written (every numbered name taken, another failure)
};

// Whether the picture at `path` is one Tickabee shows (PictureAdded), told without decoding it
// where its header says: a PNG, JPEG, GIF or BMP whose header states a size within the limits
// (PictureSizeAcceptable); another format whose size the imaging component reads within them,
// or, where it reads none, that loads as the clock loads its pictures (LoadLimitedPicture).
// Otherwise why not: PictureNotAPicture, PictureTooLarge or PictureUnreadable.
AddPictureResult CheckPictureToAdd(const WCHAR *path);

// Whether `folder` holds a file whose bytes are those of the file at `path` (found by size,
// then compared); its name goes to `sameName` (a PicturePathChars buffer, empty when none).
BOOL FindSameContent(const WCHAR *folder, const WCHAR *path, WCHAR *sameName);

// Copies the picture at `source` into userFolder\subfolder (made on the first add), under its
// own name or, when that is used in either folder (userFolder's or installFolder's subfolder),
// the first free numbered one; never moves it and never overwrites anything. A picture whose
// bytes a file of userFolder\subfolder already holds is not copied again (PictureAlreadyThere,
// that file's name in `addedName`). The copy is made
// writable, so that it can be removed again. The name it got goes to `addedName` (a
// PicturePathChars buffer). Safe on any thread.
AddPictureResult AddOwnPicture(const WCHAR *source, const WCHAR *userFolder, const WCHAR *installFolder,
                               const WCHAR *subfolder, WCHAR *addedName);

// Deletes the copy `name` of userFolder\subfolder, and nothing else. TRUE when it is gone
// (also when it was gone already).
BOOL RemoveOwnPicture(const WCHAR *userFolder, const WCHAR *subfolder, const WCHAR *name);

// The filter pattern of every file extension the imaging component's decoders name, such as
// "*.bmp;*.dib;*.gif;*.jpg;...", into `pattern` (FilterPatternChars); where the component
// cannot be asked, the formats the drawing platform always reads (BMP, GIF, JPEG, PNG).
void BuildPictureFilterPattern(WCHAR *pattern, size_t chars);

// Shows the system's Open dialog owned by `owner`: titled `title`, several files at once,
// existing files of the file system only, starting in the user's Pictures folder, with the
// file types `picturesName` (the pattern of BuildPictureFilterPattern) and `allFilesName`.
// `chosen` is called with the path of each file chosen, after the dialog has closed. Returns
// how many were chosen: 0 when the user cancelled or the dialog could not be shown.
typedef void (*PictureChosen)(const WCHAR *path, void *context);
int ChoosePictureFiles(HWND owner, const WCHAR *title, const WCHAR *picturesName, const WCHAR *allFilesName,
                       PictureChosen chosen, void *context);
