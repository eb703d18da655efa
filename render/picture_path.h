// Where the pictures live: the two folders under the install folder, and the one way
// every caller puts a picture's path together.
#pragma once
#include <windows.h>

enum {
    PicturePathChars = 260   // every picture path and folder pattern, terminator included
};

extern const WCHAR wallpaperFolderName[];   // "Wall paper": the tiled wallpapers
extern const WCHAR imageFolderName[];       // "Image": the middle pictures

// Whether a file's attributes (GetFileAttributes, a folder listing's) make it a picture file
// the clock and the dialog look at: a file, not a folder, and neither hidden nor system
// (desktop.ini and Thumbs.db, which Explorer writes into folders).
BOOL IsPictureFileAttributes(DWORD attributes);

// Whether `path` names such a file, there now.
BOOL IsPictureFile(const WCHAR *path);

// TRUE for a file name without any folder part: no '\', '/' or ':', and neither "." nor "..".
BOOL IsPlainFileName(const WCHAR *name);

// folder + "\" + subfolder + "\" + file into `path` (pathChars characters). FALSE, with
// `path` empty, when the file name holds a folder part or the whole would not fit:
// such a picture counts as one that did not load.
BOOL BuildPicturePath(WCHAR *path, size_t pathChars, const WCHAR *folder, const WCHAR *subfolder,
                      const WCHAR *file);

// The path of picture `file` of `subfolder` ("Wall paper" or "Image"): in the user's own
// folder when it is a picture file there (IsPictureFile; none when userFolder is empty), else in the install folder, also
// when it is in neither (it then shows as a picture that did not load). FALSE, with `path`
// empty, as BuildPicturePath.
BOOL FindPicturePath(WCHAR *path, size_t pathChars, const WCHAR *userFolder, const WCHAR *installFolder,
                     const WCHAR *subfolder, const WCHAR *file);
