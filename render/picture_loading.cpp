#include "render/picture_loading.h"

#include <objbase.h>
#include <wincodec.h>

#include "render/picture_header.h"

// The decoder's scaling interface, which mingw-w64's wincodec.h does not declare; the layout
// and identity are the platform's.
MIDL_INTERFACE("3B16811B-6A43-4ec9-B713-3D5A0C13B940")
IWICBitmapSourceTransform : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect *rect, UINT width, UINT height,
                                                 WICPixelFormatGUID *format, WICBitmapTransformOptions transform,
                                                 UINT stride, UINT bufferSize, BYTE *buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT *width, UINT *height) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID *format) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions transform, BOOL *supported) = 0;
};
__CRT_UUID_DECL(IWICBitmapSourceTransform, 0x3b16811b, 0x6a43, 0x4ec9, 0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40)

namespace {

// The imaging component for one call: COM on this thread and the component's factory.
struct ImagingSession {
    BOOL comStarted;
    IWICImagingFactory *factory;
};

void EndImaging(ImagingSession *session)
{
    if (session->factory != NULL)
        session->factory->Release();
    if (session->comStarted)
        CoUninitialize();
    ZeroMemory(session, sizeof(*session));
}

BOOL StartImaging(ImagingSession *session)
{
    ZeroMemory(session, sizeof(*session));
    HRESULT started = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    // S_OK and S_FALSE each want their CoUninitialize. RPC_E_CHANGED_MODE: the thread
    // already runs COM in the other model, which serves as it is.
    session->comStarted = SUCCEEDED(started);
    if (FAILED(started) && started != RPC_E_CHANGED_MODE)
        return FALSE;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                (void **)&session->factory))) {
        session->factory = NULL;
        EndImaging(session);
        return FALSE;
    }
    return TRUE;
}

// The decoder of a file and its first frame; both NULL when the component does not know it.
BOOL OpenFirstFrame(ImagingSession *session, const WCHAR *path, IWICBitmapDecoder **decoder,
                    IWICBitmapFrameDecode **frame)
{
    *decoder = NULL;
    *frame = NULL;
    if (FAILED(session->factory->CreateDecoderFromFilename(path, NULL, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                           decoder))) {
        *decoder = NULL;
        return FALSE;
    }
    if (FAILED((*decoder)->GetFrame(0, frame))) {
        *frame = NULL;
        (*decoder)->Release();
        *decoder = NULL;
        return FALSE;
    }
    return TRUE;
}

void CloseFrame(IWICBitmapDecoder *decoder, IWICBitmapFrameDecode *frame)
{
    if (frame != NULL)
        frame->Release();
    if (decoder != NULL)
        decoder->Release();
}

UINT RoundedUpShare(UINT size, int reduction)
{
    return (UINT)(((unsigned long long)size + (unsigned long long)reduction - 1) / (unsigned long long)reduction);
}

// Fills a new drawing-platform bitmap of width x height in `format` (24-bit RGB or 32-bit
// ARGB, laid out as the imaging component's 24bppBGR and 32bppBGRA) from `source`; NULL
// when that fails.
typedef HRESULT (*CopyRows)(void *source, UINT width, UINT height, UINT stride, BYTE *pixels);

GpBitmap *BitmapFromRows(UINT width, UINT height, PixelFormat format, CopyRows copy, void *source)
{
    GpBitmap *bitmap = NULL;
    if (GdipCreateBitmapFromScan0((INT)width, (INT)height, 0, format, NULL, &bitmap) != Ok)
        return NULL;
    GpRect all = {0, 0, (INT)width, (INT)height};
    BitmapData data;
    ZeroMemory(&data, sizeof(data));
    if (GdipBitmapLockBits(bitmap, &all, ImageLockModeWrite, format, &data) != Ok) {
        GdipDisposeImage((GpImage *)bitmap);
        return NULL;
    }
    HRESULT copied = E_FAIL;
    if (data.Stride > 0)
        copied = copy(source, width, height, (UINT)data.Stride, (BYTE *)data.Scan0);
    GdipBitmapUnlockBits(bitmap, &data);
    if (FAILED(copied)) {
        GdipDisposeImage((GpImage *)bitmap);
        return NULL;
    }
    return bitmap;
}

HRESULT CopyFromTransform(void *source, UINT width, UINT height, UINT stride, BYTE *pixels)
{
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    return ((IWICBitmapSourceTransform *)source)
        ->CopyPixels(NULL, width, height, &format, WICBitmapTransformRotate0, stride, stride * height, pixels);
}

HRESULT CopyFromSource(void *source, UINT width, UINT height, UINT stride, BYTE *pixels)
{
    WICRect corner = {0, 0, (INT)width, (INT)height};
    return ((IWICBitmapSource *)source)->CopyPixels(&corner, stride, stride * height, pixels);
}

// The frame's top-left width x height pixels, with their transparency, as a 32-bit bitmap.
GpBitmap *DecodeCorner(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame, UINT width, UINT height)
{
    IWICFormatConverter *converter = NULL;
    GpBitmap *bitmap = NULL;
    if (SUCCEEDED(factory->CreateFormatConverter(&converter))
        && SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL, 0.0,
                                           WICBitmapPaletteTypeCustom)))
        bitmap = BitmapFromRows(width, height, PixelFormat32bppARGB, CopyFromSource, (IWICBitmapSource *)converter);
    if (converter != NULL)
        converter->Release();
    return bitmap;
}

// The decoder's own scaling: JPEG decoders reduce by 2, 4 or 8 while they decode.
GpBitmap *DecodeScaledByTransform(IWICBitmapFrameDecode *frame, UINT width, UINT height)
{
    IWICBitmapSourceTransform *transform = NULL;
    if (FAILED(frame->QueryInterface(__uuidof(IWICBitmapSourceTransform), (void **)&transform)))
        return NULL;
    GpBitmap *bitmap = NULL;
    UINT closestWidth = width;
    UINT closestHeight = height;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(transform->GetClosestSize(&closestWidth, &closestHeight))
        && SUCCEEDED(transform->GetClosestPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)
        && closestWidth == width && closestHeight == height)
        bitmap = BitmapFromRows(width, height, PixelFormat24bppRGB, CopyFromTransform, transform);
    transform->Release();
    return bitmap;
}

// Where the decoder cannot scale itself: the whole frame decoded once and reduced on the way.
GpBitmap *DecodeScaledByScaler(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame, UINT width, UINT height)
{
    IWICBitmapScaler *scaler = NULL;
    IWICFormatConverter *converter = NULL;
    GpBitmap *bitmap = NULL;
    if (SUCCEEDED(factory->CreateBitmapScaler(&scaler))
        && SUCCEEDED(scaler->Initialize(frame, width, height, WICBitmapInterpolationModeFant))
        && SUCCEEDED(factory->CreateFormatConverter(&converter))
        && SUCCEEDED(converter->Initialize(scaler, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, NULL, 0.0,
                                           WICBitmapPaletteTypeCustom)))
        bitmap = BitmapFromRows(width, height, PixelFormat24bppRGB, CopyFromSource, (IWICBitmapSource *)converter);
    if (converter != NULL)
        converter->Release();
    if (scaler != NULL)
        scaler->Release();
    return bitmap;
}

// A JPEG reduced by 2, 4 or 8 so that its longer side stays at least `longerSide` long;
// NULL for any other picture, or one too small to reduce.
GpBitmap *DecodeReducedJpeg(ImagingSession *session, IWICBitmapDecoder *decoder, IWICBitmapFrameDecode *frame,
                            UINT width, UINT height, int longerSide)
{
    GUID container = GUID_NULL;
    if (longerSide <= 0 || FAILED(decoder->GetContainerFormat(&container))
        || !IsEqualGUID(container, GUID_ContainerFormatJpeg))
        return NULL;
    int reduction = ChooseReduction(width, height, longerSide);
    if (reduction == 1)
        return NULL;
    UINT reducedWidth = RoundedUpShare(width, reduction);
    UINT reducedHeight = RoundedUpShare(height, reduction);
    GpBitmap *bitmap = DecodeScaledByTransform(frame, reducedWidth, reducedHeight);
    if (bitmap == NULL)
        bitmap = DecodeScaledByScaler(session->factory, frame, reducedWidth, reducedHeight);
    return bitmap;
}

// Whether the first bytes of the file let it go on to a decoder: a PNG, JPEG, GIF or BMP
// only when its header states a size within the limits; any other file, for the imaging
// component to measure.
BOOL HeaderAllowsDecoding(const PictureHeader &header)
{
    switch (header.result) {
    case PictureHeaderOther:
        return TRUE;
    case PictureHeaderSizeRead:
        return PictureSizeAcceptable(header.width, header.height);
    default:   // cut short or broken: no decoder could show it, and none is given it
        return FALSE;
    }
}

// What the loading functions share: the picture opened and decoded once by the imaging
// component where it knows the file (only its corner when cornerWidth and cornerHeight are
// not 0; reduced for a preview when longerSide is not 0), else loaded by the drawing
// platform. The picture's own size goes to *width and *height.
GpImage *LoadWithinLimits(const WCHAR *path, UINT cornerWidth, UINT cornerHeight, int longerSide, UINT *width,
                          UINT *height)
{
    *width = 0;
    *height = 0;
    // Read before any decoder opens the file: a picture over the limits never reaches one.
    PictureFileStart start;
    if (!ReadPictureFileStart(path, &start))
        return NULL;
    BOOL allowed = HeaderAllowsDecoding(start.header);
    ReleasePictureFileStart(&start);
    if (!allowed)
        return NULL;
    ImagingSession session;
    if (StartImaging(&session)) {
        IWICBitmapDecoder *decoder = NULL;
        IWICBitmapFrameDecode *frame = NULL;
        UINT frameWidth = 0;
        UINT frameHeight = 0;
        BOOL known = OpenFirstFrame(&session, path, &decoder, &frame)
            && SUCCEEDED(frame->GetSize(&frameWidth, &frameHeight));
        GpBitmap *bitmap = NULL;
        if (known && PictureSizeAcceptable(frameWidth, frameHeight)) {
            bitmap = DecodeReducedJpeg(&session, decoder, frame, frameWidth, frameHeight, longerSide);
            if (bitmap == NULL) {
                if (cornerWidth == 0 || cornerWidth > frameWidth)
                    cornerWidth = frameWidth;
                if (cornerHeight == 0 || cornerHeight > frameHeight)
                    cornerHeight = frameHeight;
                bitmap = DecodeCorner(session.factory, frame, cornerWidth, cornerHeight);
            }
        }
        CloseFrame(decoder, frame);
        EndImaging(&session);
        if (known) {
            // Over the limit, or pixels the component could not convert: as a file that did not load.
            if (bitmap != NULL) {
                *width = frameWidth;
                *height = frameHeight;
            }
            return (GpImage *)bitmap;
        }
    }
    // A file the imaging component does not know (a metafile, say) is measured once loaded.
    GpImage *image = NULL;
    if (GdipLoadImageFromFile(path, &image) != Ok)
        return NULL;
    GdipGetImageWidth(image, width);
    GdipGetImageHeight(image, height);
    if (!PictureSizeAcceptable(*width, *height)) {
        GdipDisposeImage(image);
        *width = 0;
        *height = 0;
        return NULL;
    }
    return image;
}

}  // namespace

BOOL PictureSizeAcceptable(UINT width, UINT height)
{
    if (width == 0 || height == 0 || width > MaxPictureSide || height > MaxPictureSide)
        return FALSE;
    return (unsigned long long)width * height <= maxPicturePixels;
}

BOOL ReadPictureSize(const WCHAR *path, UINT *width, UINT *height)
{
    *width = 0;
    *height = 0;
    // PNG, JPEG, GIF and BMP from our own reading of their headers: no decoder opens them.
    PictureFileStart start;
    if (!ReadPictureFileStart(path, &start))
        return FALSE;
    PictureHeader header = start.header;
    ReleasePictureFileStart(&start);
    if (header.result == PictureHeaderSizeRead) {
        *width = header.width;
        *height = header.height;
        return TRUE;
    }
    if (header.result != PictureHeaderOther)
        return FALSE;
    ImagingSession session;
    if (!StartImaging(&session))
        return FALSE;
    IWICBitmapDecoder *decoder = NULL;
    IWICBitmapFrameDecode *frame = NULL;
    BOOL read = OpenFirstFrame(&session, path, &decoder, &frame) && SUCCEEDED(frame->GetSize(width, height));
    CloseFrame(decoder, frame);
    EndImaging(&session);
    if (!read) {
        *width = 0;
        *height = 0;
    }
    return read;
}

GpImage *LoadLimitedPicture(const WCHAR *path)
{
    UINT width = 0;
    UINT height = 0;
    return LoadWithinLimits(path, 0, 0, 0, &width, &height);
}

GpImage *LoadPictureCorner(const WCHAR *path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return NULL;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    return LoadWithinLimits(path, (UINT)width, (UINT)height, 0, &pictureWidth, &pictureHeight);
}

int ChooseReduction(UINT width, UINT height, int longerSide)
{
    UINT longer = width > height ? width : height;
    int reduction = 1;
    while (reduction < 8 && (long long)RoundedUpShare(longer, reduction * 2) >= (long long)longerSide)
        reduction *= 2;
    return reduction;
}

GpImage *LoadPreviewPicture(const WCHAR *path, int longerSide, UINT *width, UINT *height)
{
    return LoadWithinLimits(path, 0, 0, longerSide, width, height);
}
