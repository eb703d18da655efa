#include "render/picture_loading.h"

#include <objbase.h>
#include <wchar.h>
#include <wincodec.h>
#include <wincodecsdk.h>

#include "render/clock_math.h"
#include "render/picture_header.h"
#include "render/picture_orientation.h"
#include "render/photo_layout.h"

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

// The imaging component's reader of TIFF-structured directories (IFDs), which mingw-w64
// declares without defining; the identity is the platform's.
const CLSID ifdMetadataReaderClass = {0x8f914656, 0x9d0a, 0x4eb2, {0x90, 0x19, 0x0b, 0xf9, 0x6d, 0x8a, 0x9e, 0xe6}};
const USHORT orientationTag = 274;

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

// A source's pixels from (x, y) on, as many as the bitmap holds.
struct SourceArea {
    IWICBitmapSource *source;
    INT x;
    INT y;
};

HRESULT CopyFromSource(void *area, UINT width, UINT height, UINT stride, BYTE *pixels)
{
    const SourceArea *from = (const SourceArea *)area;
    WICRect rect = {from->x, from->y, (INT)width, (INT)height};
    return from->source->CopyPixels(&rect, stride, stride * height, pixels);
}

// The frame's pixels in `rect`, with their transparency, as a 32-bit bitmap.
GpBitmap *DecodeRect(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame, const StoredRect &rect)
{
    IWICFormatConverter *converter = NULL;
    GpBitmap *bitmap = NULL;
    if (SUCCEEDED(factory->CreateFormatConverter(&converter))
        && SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL, 0.0,
                                           WICBitmapPaletteTypeCustom))) {
        SourceArea area = {converter, (INT)rect.x, (INT)rect.y};
        bitmap = BitmapFromRows(rect.width, rect.height, PixelFormat32bppARGB, CopyFromSource, &area);
    }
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
                                           WICBitmapPaletteTypeCustom))) {
        SourceArea area = {converter, 0, 0};
        bitmap = BitmapFromRows(width, height, PixelFormat24bppRGB, CopyFromSource, &area);
    }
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

HRESULT CopyPremultipliedFromSource(void *source, UINT, UINT height, UINT stride, BYTE *pixels)
{
    return ((IWICBitmapSource *)source)->CopyPixels(NULL, stride, stride * height, pixels);
}

// The frame reduced to width x height by the imaging component's scaler, with its
// transparency: premultiplied before it is averaged, so that no colour of a transparent pixel
// bleeds into its neighbours.
GpBitmap *DecodeScaledWithAlpha(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame, UINT width, UINT height)
{
    IWICFormatConverter *converter = NULL;
    IWICBitmapScaler *scaler = NULL;
    GpBitmap *bitmap = NULL;
    if (SUCCEEDED(factory->CreateFormatConverter(&converter))
        && SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, NULL, 0.0,
                                           WICBitmapPaletteTypeCustom))
        && SUCCEEDED(factory->CreateBitmapScaler(&scaler))
        && SUCCEEDED(scaler->Initialize(converter, width, height, WICBitmapInterpolationModeFant)))
        bitmap = BitmapFromRows(width, height, PixelFormat32bppPARGB, CopyPremultipliedFromSource, scaler);
    if (scaler != NULL)
        scaler->Release();
    if (converter != NULL)
        converter->Release();
    return bitmap;
}

// The frame (frameWidth x frameHeight as stored) decoded at width x height or, for a JPEG
// whose decoder scales by 2, 4 or 8 itself, at the smallest such reduction that is not
// smaller; NULL when neither works.
GpBitmap *DecodeAtSize(ImagingSession *session, IWICBitmapDecoder *decoder, IWICBitmapFrameDecode *frame,
                       UINT frameWidth, UINT frameHeight, UINT width, UINT height)
{
    GUID container = GUID_NULL;
    if (SUCCEEDED(decoder->GetContainerFormat(&container)) && IsEqualGUID(container, GUID_ContainerFormatJpeg)) {
        int reduction = 1;
        while (reduction < 8 && RoundedUpShare(frameWidth, reduction * 2) >= width
               && RoundedUpShare(frameHeight, reduction * 2) >= height)
            reduction *= 2;
        if (reduction > 1) {
            GpBitmap *bitmap = DecodeScaledByTransform(frame, RoundedUpShare(frameWidth, reduction),
                                                       RoundedUpShare(frameHeight, reduction));
            if (bitmap != NULL)
                return bitmap;
        }
    }
    return DecodeScaledWithAlpha(session->factory, frame, width, height);
}

// The orientation in a JPEG's EXIF block (among the file's first bytes, `start`), read by
// the imaging component's own directory reader; as stored when there is none.
int ReadExifOrientation(IWICImagingFactory *factory, const PictureFileStart *start)
{
    size_t offset = 0;
    size_t length = 0;
    BOOL bigEndian = FALSE;
    UINT directory = 0;
    if (!FindJpegExifBlock(start->bytes, start->count, &offset, &length) || length > MAXDWORD
        || !ReadTiffBlockHeader(start->bytes + offset, length, &bigEndian, &directory))
        return OrientationAsStored;
    int orientation = OrientationAsStored;
    IWICStream *stream = NULL;
    IWICPersistStream *persist = NULL;
    IWICMetadataReader *reader = NULL;
    LARGE_INTEGER at;
    at.QuadPart = directory;
    // The directory's offsets count from the start of the block, where the stream starts.
    if (SUCCEEDED(factory->CreateStream(&stream))
        && SUCCEEDED(stream->InitializeFromMemory(start->bytes + offset, (DWORD)length))
        && SUCCEEDED(stream->Seek(at, STREAM_SEEK_SET, NULL))
        && SUCCEEDED(CoCreateInstance(ifdMetadataReaderClass, NULL, CLSCTX_INPROC_SERVER,
                                      __uuidof(IWICPersistStream), (void **)&persist))
        && SUCCEEDED(persist->LoadEx(stream, NULL, bigEndian ? WICPersistOptionBigEndian
                                                            : WICPersistOptionLittleEndian))
        && SUCCEEDED(persist->QueryInterface(__uuidof(IWICMetadataReader), (void **)&reader))) {
        PROPVARIANT id;
        PROPVARIANT value;
        PropVariantInit(&id);
        PropVariantInit(&value);
        id.vt = VT_UI2;
        id.uiVal = orientationTag;
        if (SUCCEEDED(reader->GetValue(NULL, &id, &value)) && value.vt == VT_UI2)
            orientation = UsableOrientation(value.uiVal);
        PropVariantClear(&value);
    }
    if (reader != NULL)
        reader->Release();
    if (persist != NULL)
        persist->Release();
    if (stream != NULL)
        stream->Release();
    return orientation;
}

// How the frame is to be turned to show upright (1 to 8; 1 as stored): the Orientation tag
// of a JPEG's EXIF block or of a TIFF's first directory. A tag that is missing, of another
// type than SHORT, or out of 1 to 8 leaves the picture as stored.
int ReadOrientation(IWICImagingFactory *factory, IWICBitmapDecoder *decoder, IWICBitmapFrameDecode *frame,
                    const PictureFileStart *start)
{
    GUID container = GUID_NULL;
    if (FAILED(decoder->GetContainerFormat(&container)))
        return OrientationAsStored;
    BOOL jpeg = IsEqualGUID(container, GUID_ContainerFormatJpeg);
    const WCHAR *query = NULL;
    if (jpeg)
        query = L"/app1/ifd/{ushort=274}";
    else if (IsEqualGUID(container, GUID_ContainerFormatTiff))
        query = L"/ifd/{ushort=274}";
    else
        return OrientationAsStored;
    IWICMetadataQueryReader *metadata = NULL;
    PROPVARIANT value;
    PropVariantInit(&value);
    HRESULT found = frame->GetMetadataQueryReader(&metadata);
    if (SUCCEEDED(found))
        found = metadata->GetMetadataByName(query, &value);
    if (metadata != NULL)
        metadata->Release();
    if (SUCCEEDED(found)) {
        int orientation = value.vt == VT_UI2 ? UsableOrientation(value.uiVal) : OrientationAsStored;
        PropVariantClear(&value);
        return orientation;
    }
    PropVariantClear(&value);
    // Some imaging components (Wine's) give a JPEG's frame no metadata at all.
    return jpeg ? ReadExifOrientation(factory, start) : OrientationAsStored;
}

// The bitmap turned and mirrored upright for `orientation`; NULL, with the bitmap gone,
// when that fails.
GpBitmap *TurnUpright(GpBitmap *bitmap, int orientation)
{
    if (bitmap == NULL || orientation == OrientationAsStored)
        return bitmap;
    RotateFlipType type = UprightRotateFlip(orientation);
    Status turned = Ok;
    if (type == Rotate90FlipX || type == Rotate270FlipX) {
        // A quarter turn and a mirroring in two steps, the turn first as documented: given
        // both at once, Wine's GDI+ mirrors first, which is the other diagonal.
        turned = GdipImageRotateFlip((GpImage *)bitmap, type == Rotate90FlipX ? Rotate90FlipNone : Rotate270FlipNone);
        if (turned == Ok)
            turned = GdipImageRotateFlip((GpImage *)bitmap, RotateNoneFlipX);
    } else {
        turned = GdipImageRotateFlip((GpImage *)bitmap, type);
    }
    if (turned != Ok) {
        GdipDisposeImage((GpImage *)bitmap);
        return NULL;
    }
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
// component where it knows the file (only the part that becomes the upright picture's
// top-left corner when cornerWidth and cornerHeight are not 0; reduced for a preview when
// longerSide is not 0; decoded no larger than `target` draws it when that is not NULL),
// turned upright, else loaded by the drawing platform. The upright picture's own size goes to
// *width and *height.
GpImage *LoadWithinLimits(const WCHAR *path, UINT cornerWidth, UINT cornerHeight, int longerSide,
                          const PictureTarget *target, UINT *width, UINT *height)
{
    *width = 0;
    *height = 0;
    // Read before any decoder opens the file: a picture over the limits never reaches one.
    PictureFileStart start;
    if (!ReadPictureFileStart(path, &start))
        return NULL;
    if (!HeaderAllowsDecoding(start.header)) {
        ReleasePictureFileStart(&start);
        return NULL;
    }
    ImagingSession session;
    if (StartImaging(&session)) {
        IWICBitmapDecoder *decoder = NULL;
        IWICBitmapFrameDecode *frame = NULL;
        UINT frameWidth = 0;
        UINT frameHeight = 0;
        BOOL known = OpenFirstFrame(&session, path, &decoder, &frame)
            && SUCCEEDED(frame->GetSize(&frameWidth, &frameHeight));
        GpBitmap *bitmap = NULL;
        int orientation = OrientationAsStored;
        if (known && PictureSizeAcceptable(frameWidth, frameHeight)) {
            orientation = ReadOrientation(session.factory, decoder, frame, &start);
            bitmap = DecodeReducedJpeg(&session, decoder, frame, frameWidth, frameHeight, longerSide);
            if (bitmap == NULL && target != NULL) {
                // Decoded no larger than drawn: the size is chosen for the upright picture,
                // and the stored frame is scaled to the same size before it is turned.
                BOOL swaps = OrientationSwapsSides(orientation);
                UINT decodedWidth = 0;
                UINT decodedHeight = 0;
                ChooseDecodedSize(target, swaps ? frameHeight : frameWidth, swaps ? frameWidth : frameHeight,
                                  &decodedWidth, &decodedHeight);
                if (swaps) {
                    UINT side = decodedWidth;
                    decodedWidth = decodedHeight;
                    decodedHeight = side;
                }
                if (decodedWidth < frameWidth || decodedHeight < frameHeight)
                    bitmap = DecodeAtSize(&session, decoder, frame, frameWidth, frameHeight, decodedWidth,
                                          decodedHeight);
            }
            if (bitmap == NULL) {
                // The whole picture, or the part of it that becomes the upright corner.
                bitmap = DecodeRect(session.factory, frame,
                                    StoredRectOfUprightCorner(orientation, frameWidth, frameHeight,
                                                              cornerWidth != 0 ? cornerWidth : (UINT)MaxPictureSide,
                                                              cornerHeight != 0 ? cornerHeight : (UINT)MaxPictureSide));
            }
            bitmap = TurnUpright(bitmap, orientation);
        }
        CloseFrame(decoder, frame);
        EndImaging(&session);
        if (known) {
            ReleasePictureFileStart(&start);
            // Over the limit, or pixels the component could not convert: as a file that did not load.
            if (bitmap != NULL) {
                BOOL swaps = OrientationSwapsSides(orientation);
                *width = swaps ? frameHeight : frameWidth;
                *height = swaps ? frameWidth : frameHeight;
            }
            return (GpImage *)bitmap;
        }
    }
    ReleasePictureFileStart(&start);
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

// Whether `name` ends in an extension of one of the four formats whose headers are read.
static BOOL NamedAsHeaderFormat(const WCHAR *name)
{
    static const WCHAR *const extensions[] = {L".png", L".jpg", L".jpeg", L".jpe", L".jfif", L".gif", L".bmp", L".dib"};
    const WCHAR *dot = wcsrchr(name, L'.');
    if (dot == NULL || wcschr(dot, L'\\') != NULL)
        return FALSE;
    for (const WCHAR *extension : extensions) {
        if (CompareStringOrdinal(dot, -1, extension, -1, TRUE) == CSTR_EQUAL)
            return TRUE;
    }
    return FALSE;
}

BOOL PictureStartMayDecode(const WCHAR *name, const PictureFileStart *start)
{
    if (start == NULL || start->count == 0 || !HeaderAllowsDecoding(start->header))
        return FALSE;
    return start->header.result != PictureHeaderOther || name == NULL || !NamedAsHeaderFormat(name);
}

BOOL PictureFileMayDecode(const WCHAR *path)
{
    PictureFileStart start;
    if (!ReadPictureFileStart(path, &start))
        return FALSE;
    BOOL may = PictureStartMayDecode(path, &start);
    ReleasePictureFileStart(&start);
    return may;
}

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
    return LoadWithinLimits(path, 0, 0, 0, NULL, &width, &height);
}

GpImage *LoadPictureCorner(const WCHAR *path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return NULL;
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    return LoadWithinLimits(path, (UINT)width, (UINT)height, 0, NULL, &pictureWidth, &pictureHeight);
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
    return LoadWithinLimits(path, 0, 0, longerSide, NULL, width, height);
}

void ChooseDecodedSize(const PictureTarget *target, UINT width, UINT height, UINT *decodedWidth, UINT *decodedHeight)
{
    *decodedWidth = width;
    *decodedHeight = height;
    if (width == 0 || height == 0) {
        *decodedWidth = 0;
        *decodedHeight = 0;
        return;
    }
    if (target == NULL || target->boxWidth <= 0)
        return;
    PictureRect rect;
    PhotoPlacement placement;
    if (target->scaling == PictureFittedInSquare) {
        if (!FitPicture(0, 0, target->boxWidth, width, height, &rect))
            return;
    } else if (target->scaling == PictureCoveringArea) {
        if (!CoverPicture(0, 0, target->boxWidth, target->boxHeight, width, height, &rect))
            return;
    } else if (target->scaling == PicturePlacedAsPhoto) {
        if (!PlacePhoto(target->boxWidth, target->boxHeight, width, height, &placement))
            return;
        rect = placement.rect;
    } else {
        return;
    }
    // A sliver drawn 0 pixels thin still keeps a pixel.
    UINT drawnWidth = rect.width > 0 ? (UINT)rect.width : 1;
    UINT drawnHeight = rect.height > 0 ? (UINT)rect.height : 1;
    if (drawnWidth < width)
        *decodedWidth = drawnWidth;
    if (drawnHeight < height)
        *decodedHeight = drawnHeight;
}

GpImage *LoadScaledPicture(const WCHAR *path, const PictureTarget *target, UINT *width, UINT *height)
{
    return LoadWithinLimits(path, 0, 0, 0, target, width, height);
}
