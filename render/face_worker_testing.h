// The tests' hook into the face jobs. Only tests include this header.
#pragma once
#include <windows.h>

// Called on the job's thread before each face is drawn (NULL: none).
typedef void (*FaceJobHook)(int clockIndex);
void SetFaceJobHook(FaceJobHook hook);

// How many pictures (wallpapers and middle pictures) the jobs have decoded so far.
LONG FaceJobPicturesDecoded();
