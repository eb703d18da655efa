#include "host/startup.h"

#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "settings/settings.h"

enum { FatalMessageChars = 256 };   // a fatal message, terminator included

void LoadResourceTexts(HINSTANCE instance, HostState *state)
{
    LoadResourceTextW(instance, IDS_PRODUCT_NAME, state->productName, ARRAYSIZE(state->productName));
    LoadResourceTextW(instance, IDS_WINDOW_CLASS, state->windowClassName, ARRAYSIZE(state->windowClassName));
    LoadResourceTextW(instance, IDS_VERSION, state->versionText, ARRAYSIZE(state->versionText));
    LoadResourceTextW(instance, IDS_COPYRIGHT, state->copyrightText, ARRAYSIZE(state->copyrightText));
}

UINT StartTickabee(HINSTANCE instance, ULONG_PTR *gdiplusToken)
{
    host.instance = instance;
    LoadResourceTexts(instance, &host);
    if (!ReadInstallFolder(host.settings.installFolder))
        return IDS_REGISTRY_DAMAGED;
    // Without a folder of the user's own, the install folder's pictures are all there is.
    ReadUserFolder(host.settings.userFolder);
    LoadSettings(&host.settings);

    if (StartGdiplus(gdiplusToken) != Ok)
        return IDS_GDIPLUS_FAILED;
    LoadClockTypeface(instance, MAKEINTRESOURCEW(IDR_TYPEFACE), &host.typeface);
    return 0;
}

void StopTickabee(ULONG_PTR gdiplusToken)
{
    ReleaseClockTypeface(&host.typeface);
    GdiplusShutdown(gdiplusToken);
}

void ShowFatalMessage(UINT textId)
{
    WCHAR text[FatalMessageChars];
    LoadResourceTextW(host.instance, textId, text, ARRAYSIZE(text));
    MessageBoxW(NULL, text, host.productName, MB_ICONHAND);
}
