// The application manifest: embedded once in each shipped program with every entry Windows
// reads, and, since this test program embeds the same resources, in effect when it runs
// (version 6 of the common controls, per-monitor DPI awareness).
#include <windows.h>

#include <wctype.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

const wchar_t *const programs[] = {
    L"tickabee.scr",
    L"tickabee-render.exe",
};

const char *const requiredEntries[] = {
    "name=\"Microsoft.Windows.Common-Controls\"",
    "version=\"6.0.0.0\"",
    "publicKeyToken=\"6595b64144ccf1df\"",
    "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
    "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>",
    "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2,PerMonitor</dpiAwareness>",
    "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",   // Vista
    "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",   // 7
    "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",   // 8
    "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",   // 8.1
    "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",   // 10 and 11
};

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    std::vector<ULONG_PTR> *names = (std::vector<ULONG_PTR> *)param;
    names->push_back(IS_INTRESOURCE(name) ? (ULONG_PTR)name : (ULONG_PTR)-1);
    return TRUE;
}

// The manifests of a module: the ids of its RT_MANIFEST resources and the text of id 1.
struct ManifestInfo {
    std::vector<ULONG_PTR> ids;
    std::string text;
};

ManifestInfo ReadManifest(HMODULE module)
{
    ManifestInfo info;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(24), CountName, (LONG_PTR)&info.ids);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found != NULL) {
        HGLOBAL loaded = LoadResource(module, found);
        const char *bytes = (const char *)LockResource(loaded);
        if (bytes != NULL)
            info.text.assign(bytes, SizeofResource(module, found));
    }
    return info;
}

TEST(Manifest, EachProgramCarriesOneManifestWithEveryEntry)
{
    for (const wchar_t *program : programs) {
        std::wstring path = BuildPath(program);
        HMODULE module = LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, (HMODULE)NULL) << "cannot open " << testing::PrintToString(path);
        ManifestInfo info = ReadManifest(module);
        FreeLibrary(module);
        ASSERT_EQ(info.ids.size(), 1u) << "RT_MANIFEST resources in " << testing::PrintToString(path);
        EXPECT_EQ(info.ids[0], 1u);
        for (const char *entry : requiredEntries)
            EXPECT_NE(info.text.find(entry), std::string::npos)
                << testing::PrintToString(path) << " lacks " << entry;
    }
}

TEST(Manifest, ProgramsCarryTheSameManifestAsThisTest)
{
    ManifestInfo own = ReadManifest(GetModuleHandleW(NULL));
    ASSERT_FALSE(own.text.empty());
    for (const wchar_t *program : programs) {
        std::wstring path = BuildPath(program);
        HMODULE module = LoadLibraryExW(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, (HMODULE)NULL);
        ManifestInfo info = ReadManifest(module);
        FreeLibrary(module);
        EXPECT_EQ(info.text, own.text) << testing::PrintToString(path);
    }
}

TEST(Manifest, CommonControlsVersionSixIsLoaded)
{
    // The manifest's dependency sends comctl32.dll to the side-by-side copy of version 6.
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(controls, (HMODULE)NULL);
    wchar_t path[MAX_PATH];
    ZeroMemory(path, sizeof(path));
    GetModuleFileNameW(controls, path, ARRAYSIZE(path));
    FreeLibrary(controls);
    std::wstring lower = path;
    for (wchar_t &c : lower)
        c = (wchar_t)towlower(c);
    EXPECT_NE(lower.find(L"\\winsxs\\"), std::wstring::npos) << testing::PrintToString(lower);
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << testing::PrintToString(lower);
}

TEST(Manifest, ProcessIsPerMonitorDpiAware)
{
    // Windows 10 1607 and later (and Wine); looked up at run time like the program would.
    typedef HANDLE(WINAPI * GetContextProc)(void);
    typedef int(WINAPI * GetAwarenessProc)(HANDLE);
    typedef BOOL(WINAPI * EqualProc)(HANDLE, HANDLE);
    HMODULE user = GetModuleHandleW(L"user32.dll");
    GetContextProc getContext = (GetContextProc)(void *)GetProcAddress(user, "GetThreadDpiAwarenessContext");
    GetAwarenessProc getAwareness =
        (GetAwarenessProc)(void *)GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext");
    EqualProc equal = (EqualProc)(void *)GetProcAddress(user, "AreDpiAwarenessContextsEqual");
    ASSERT_NE(getContext, (GetContextProc)NULL);
    ASSERT_NE(getAwareness, (GetAwarenessProc)NULL);
    ASSERT_NE(equal, (EqualProc)NULL);
    typedef BOOL(WINAPI * ValidProc)(HANDLE);
    ValidProc valid = (ValidProc)(void *)GetProcAddress(user, "IsValidDpiAwarenessContext");
    ASSERT_NE(valid, (ValidProc)NULL);
    HANDLE context = getContext();
    const int perMonitorAware = 2;   // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(getAwareness(context), perMonitorAware);
    // Where the system knows version 2 of per-monitor awareness, the manifest asks for it first.
    const HANDLE perMonitorV2 = (HANDLE)(LONG_PTR)-4;   // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    const HANDLE perMonitor = (HANDLE)(LONG_PTR)-3;     // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE
    if (valid(perMonitorV2))
        EXPECT_TRUE(equal(context, perMonitorV2));
    else
        EXPECT_TRUE(equal(context, perMonitor));
}

}  // namespace
