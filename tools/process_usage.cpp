#include "tools/process_usage.h"

#include <psapi.h>

DWORD CountOwnGdiObjects()
{
    DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (count != 0)
        return count;
    // Wine's GetGuiResources is a stub. Its GDI handle table is per process, and a handle
    // value with a zero upper word matches whatever object lives in that slot, so every
    // slot can be asked for its object type. Windows checks the upper word and never
    // gets here, since it always counts at least the stock objects.
    for (ULONG_PTR slot = 1; slot < 0x10000; ++slot)
        if (GetObjectType((HGDIOBJ)slot) != 0)
            ++count;
    return count;
}

// Open kernel handles of the calling process.
static DWORD CountOwnHandles()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count != 0)
        return count;
    // Wine answers 0. Its handles are small multiples of 4, handed out from the bottom.
    count = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation((HANDLE)value, &flags))
            ++count;
    }
    return count;
}

BOOL ReadMemoryUsage(HANDLE process, SIZE_T *privateBytes, SIZE_T *workingSet)
{
    PROCESS_MEMORY_COUNTERS_EX counters;
    ZeroMemory(&counters, sizeof(counters));
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(process, (PROCESS_MEMORY_COUNTERS *)&counters, sizeof(counters)))
        return FALSE;
    *privateBytes = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    *workingSet = counters.WorkingSetSize;
    return TRUE;
}

BOOL ReadPeakMemoryUsage(HANDLE process, SIZE_T *peakCommit, SIZE_T *peakWorkingSet)
{
    PROCESS_MEMORY_COUNTERS counters;
    ZeroMemory(&counters, sizeof(counters));
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(process, &counters, sizeof(counters)))
        return FALSE;
    *peakCommit = counters.PeakPagefileUsage;
    *peakWorkingSet = counters.PeakWorkingSetSize;
    return TRUE;
}

void ReadOwnUsage(ProcessUsage *usage)
{
    ZeroMemory(usage, sizeof(*usage));
    usage->gdiObjects = CountOwnGdiObjects();
    usage->handles = CountOwnHandles();
    ReadMemoryUsage(GetCurrentProcess(), &usage->privateBytes, &usage->workingSet);
}
