// The corpus of awkward pictures that tests/make-bad-pictures writes into
// <build>/bad-pictures, with what each file must do when the drawing platform opens it.
#pragma once
#include <windows.h>

#include <string>

enum CorpusLoad {
    CorpusMustLoad,      // well-formed: the platform decodes it
    CorpusMustNotLoad,   // not a picture at all
    CorpusMayLoad        // damaged: the platform may decode a part of it or refuse it
};

struct CorpusFile {
    const wchar_t *name;
    CorpusLoad load;
    bool solid;          // a solid, non-white colour wherever the tests probe it
};

const CorpusFile pictureCorpus[] = {
    {L"zero-bytes.bmp", CorpusMustNotLoad, false},
    {L"truncated.bmp", CorpusMayLoad, false},
    {L"truncated.png", CorpusMayLoad, false},
    {L"truncated.jpg", CorpusMayLoad, false},
    {L"truncated.gif", CorpusMayLoad, false},
    {L"text-file.bmp", CorpusMustNotLoad, false},
    {L"huge-header.bmp", CorpusMustNotLoad, false},  // claims 60000 x 60000: refused from its header
    {L"huge-header.gif", CorpusMustNotLoad, false},  // the same, in its screen and image descriptors
    {L"huge-header.jpg", CorpusMustNotLoad, false},  // a real 360 x 360 JPEG whose header claims 60000 x 60000
    {L"huge-header.png", CorpusMustNotLoad, false},  // a PNG header claiming the same
    {L"bomb-30000.bmp", CorpusMustNotLoad, false},   // claims 30000 x 30000: over the size limit
    {L"real-20000.png", CorpusMustNotLoad, false},   // a real 20000 x 20000 picture: over the limit too
    {L"one-pixel.png", CorpusMustLoad, false},
    {L"palette-8bit.bmp", CorpusMustLoad, true},
    {L"alpha-32bit.bmp", CorpusMustLoad, true},
    {L"alpha-32bit.png", CorpusMustLoad, true},
    {L"animated.gif", CorpusMustLoad, true},
    {L"picture.tif", CorpusMustLoad, true},
    {L"picture.ico", CorpusMustLoad, true},
};

// The corpus folder, usable as an install folder ("Wall paper" and "Image" inside).
std::wstring CorpusFolder();

// Whether the program's picture loading takes the file (a non-zero pixel width).
bool CorpusFileLoads(const std::wstring &path);

// Ends the process with a message when Progress has not been called for `seconds`,
// so a picture that hangs the drawing fails the test instead of stalling the run.
void StartHangWatchdog(DWORD seconds);
void ReportProgress(const wchar_t *what);
