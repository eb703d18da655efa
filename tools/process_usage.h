// What a process holds: GDI and USER objects, kernel handles, private memory and the
// working set. Shared by the benchmark and the robustness soak.
#pragma once
#include <windows.h>

struct ProcessUsage {
    DWORD gdiObjects;     // GetGuiResources; under Wine, which does not count them, a probe of our own table
    DWORD handles;        // GetProcessHandleCount; under Wine, a probe of the handle values
    SIZE_T privateBytes;  // PrivateUsage; under Wine, which leaves it 0, the commit charge (PagefileUsage)
    SIZE_T workingSet;
};

// The calling process's figures.
void ReadOwnUsage(ProcessUsage *usage);

// Live GDI objects of the calling process.
DWORD CountOwnGdiObjects();


// Private bytes and working set of any process opened with PROCESS_QUERY_(LIMITED_)INFORMATION
// and PROCESS_VM_READ. Returns FALSE when the platform cannot tell.
BOOL ReadMemoryUsage(HANDLE process, SIZE_T *privateBytes, SIZE_T *workingSet);

// The highest commit charge and working set the process has had since it started.
BOOL ReadPeakMemoryUsage(HANDLE process, SIZE_T *peakCommit, SIZE_T *peakWorkingSet);
