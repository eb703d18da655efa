// The tests' hook into the face jobs. Only tests include this header.
#pragma once
#include <windows.h>

// Called on the job's thread before each face is drawn (NULL: none).
typedef void (*FaceJobHook)(int clockIndex);
void SetFaceJobHook(FaceJobHook hook);
// Called on the job's thread after each face is drawn (a face skipped is not; NULL: none).
void SetFaceDrawnHook(FaceJobHook hook);

// How many pictures (wallpapers and middle pictures) the jobs have decoded so far.
LONG FaceJobPicturesDecoded();
