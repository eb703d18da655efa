#include "host/startup.h"

#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "settings/settings.h"

enum { FatalMessageBytes = 256 };   // a fatal message, terminator included

void LoadResourceTexts(HINSTANCE instance, HostState *state)
{
    LoadResourceText(instance, IDS_PRODUCT_NAME, state->productName, sizeof(state->productName));
    LoadResourceText(instance, IDS_WINDOW_CLASS, state->windowClassName, sizeof(state->windowClassName));
    LoadResourceText(instance, IDS_VERSION, state->versionText, sizeof(state->versionText));
    LoadResourceText(instance, IDS_COPYRIGHT, state->copyrightText, sizeof(state->copyrightText));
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
    char text[FatalMessageBytes];
    LoadResourceText(host.instance, textId, text, sizeof(text));
    MessageBoxA(NULL, text, host.productName, MB_ICONHAND);
}
