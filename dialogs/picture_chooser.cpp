// The system's Open dialog for adding pictures, with a filter of the picture formats the
// imaging component's decoders know (so WebP or HEIF are offered where the system has them).
#include "dialogs/own_pictures.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <strsafe.h>
#include <wincodec.h>

enum {
    DecoderExtensionsChars = 512   // one decoder's ".jpeg,.jpe,.jpg,...", terminator included
};

// What the drawing platform reads on every system, for where the decoders cannot be asked.
static const WCHAR alwaysReadExtensions[] = L".bmp,.dib,.gif,.jpg,.jpeg,.jpe,.jfif,.png";

// Each decoder's extensions into the pattern; FALSE when the component could not be asked.
static BOOL AppendDecoderExtensions(WCHAR *pattern, size_t chars)
{
    IWICImagingFactory *factory = NULL;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                (void **)&factory)))
        return FALSE;
    IEnumUnknown *decoders = NULL;
    if (FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, &decoders))) {
        factory->Release();
        return FALSE;
    }
    IUnknown *component = NULL;
    ULONG fetched = 0;
    while (decoders->Next(1, &component, &fetched) == S_OK && fetched == 1) {
        IWICBitmapCodecInfo *codec = NULL;
        if (SUCCEEDED(component->QueryInterface(__uuidof(IWICBitmapCodecInfo), (void **)&codec))) {
            WCHAR extensions[DecoderExtensionsChars];
            UINT length = 0;
            extensions[0] = L'\0';
            // A decoder whose list does not fit the buffer gives none of it, rather than a cut one.
            if (SUCCEEDED(codec->GetFileExtensions(ARRAYSIZE(extensions), extensions, &length)))
                AppendFilterExtensions(pattern, chars, extensions);
            codec->Release();
        }
        component->Release();
        component = NULL;
    }
    decoders->Release();
    factory->Release();
    return TRUE;
}

void BuildPictureFilterPattern(WCHAR *pattern, size_t chars)
{
    if (chars == 0)
        return;
    pattern[0] = L'\0';
    HRESULT started = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    BOOL asked = AppendDecoderExtensions(pattern, chars);
    if (SUCCEEDED(started))
        CoUninitialize();
    if (!asked || pattern[0] == L'\0')
        AppendFilterExtensions(pattern, chars, alwaysReadExtensions);
}

// The user's Pictures folder as the dialog's folder for when it has none of its own to return
// to (the system remembers where the user last chose files for this program).
static void StartInPictures(IFileOpenDialog *dialog)
{
    PWSTR pictures = NULL;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, NULL, &pictures)))
        return;
    IShellItem *folder = NULL;
    if (SUCCEEDED(SHCreateItemFromParsingName(pictures, NULL, __uuidof(IShellItem), (void **)&folder))) {
        dialog->SetDefaultFolder(folder);
        folder->Release();
    }
    CoTaskMemFree(pictures);
}

// Every chosen file's path to `chosen`; how many there were.
static int ReportChosenFiles(IFileOpenDialog *dialog, PictureChosen chosen, void *context)
{
    IShellItemArray *items = NULL;
    if (FAILED(dialog->GetResults(&items)))
        return 0;
    DWORD count = 0;
    if (FAILED(items->GetCount(&count)))
        count = 0;
    int reported = 0;
    for (DWORD i = 0; i < count; ++i) {
        IShellItem *item = NULL;
        if (FAILED(items->GetItemAt(i, &item)))
            continue;
        PWSTR path = NULL;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            chosen(path, context);
            ++reported;
            CoTaskMemFree(path);
        }
        item->Release();
    }
    items->Release();
    return reported;
}

int ChoosePictureFiles(HWND owner, const WCHAR *title, const WCHAR *picturesName, const WCHAR *allFilesName,
                       PictureChosen chosen, void *context)
{
    HRESULT started = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileOpenDialog *dialog = NULL;
    int count = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, NULL, CLSCTX_INPROC_SERVER, __uuidof(IFileOpenDialog),
                                   (void **)&dialog))) {
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_ALLOWMULTISELECT | FOS_FILEMUSTEXIST | FOS_FORCEFILESYSTEM);
        dialog->SetTitle(title);
        WCHAR pattern[FilterPatternChars];
        BuildPictureFilterPattern(pattern, ARRAYSIZE(pattern));
        COMDLG_FILTERSPEC types[2];
        types[0].pszName = picturesName;
        types[0].pszSpec = pattern;
        types[1].pszName = allFilesName;
        types[1].pszSpec = L"*.*";
        dialog->SetFileTypes(ARRAYSIZE(types), types);
        dialog->SetFileTypeIndex(1);
        StartInPictures(dialog);
        // Show fails with ERROR_CANCELLED when the user cancels.
        if (SUCCEEDED(dialog->Show(owner)))
            count = ReportChosenFiles(dialog, chosen, context);
        dialog->Release();
    }
    if (SUCCEEDED(started))
        CoUninitialize();
    return count;
}
