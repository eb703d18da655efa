#include "host/startup.h"

#include "render/gdiplus_flat.h"
#include "resources/resource.h"
#include "settings/settings.h"

void LoadResourceText(HINSTANCE instance, UINT id, char *text, int bytes)
{
    if (bytes <= 0)
        return;
    text[0] = '\0';
    LoadStringA(instance, id, text, bytes);
}

void LoadResourceTexts(HINSTANCE instance, HostState *state)
{
    LoadStringA(instance, IDS_PRODUCT_NAME, state->productName, sizeof(state->productName));
    LoadStringA(instance, IDS_WINDOW_CLASS, state->windowClassName, sizeof(state->windowClassName));
    LoadStringA(instance, IDS_VERSION, state->versionText, sizeof(state->versionText));
    LoadStringA(instance, IDS_COPYRIGHT, state->copyrightText, sizeof(state->copyrightText));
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
    return 0;
}
