/*
 * Exposes picture conversion, in-memory images and colour extraction as C functions. Handles and
 * flags are checked inside the lambda given to apiCall or apiQuiet, because the functions are
 * noexcept and a failed check has to end there. Three calls work purely from file paths; the image
 * calls share an Image handle that starts at CreateFromFile or CreateAndSetup and ends at Release.
 * Colour extraction uses no handle, but depends on a count set beforehand.
 */
#include "ApiCall.h"
#include "../Objects/UniString.h"
#include "../Imaging/ColorExtraction.h"
#include "../Imaging/ImageCodecs.h"
#include "../Imaging/PictureProfiles.h"
#include "../Imaging/QuartzelImage.h"
#include "Quartzel/QuartzelProfiles.h"

using namespace Quartzel;

namespace {

// Hands back a reference and makes no copy, so the path handle must stay alive for as long as the
// string is in use.
const std::string& imagePathOf(QuvUniStringRef path)
{
    return checkedHandle(path)->utf8();
}

// Flags arguments are reserved: 0 is the only value.
void requireNoFlags(int flags)
{
    failUnless(flags == 0, KZR_BAD_PARAMETER);
}

// Stricter than checkedHandle alone: an empty image fails with KZR_OBJECT_NOT_INITIALIZED. Saving
// and raw data access need this, while the size and colour space getters skip it and also answer
// for an empty image.
const Image* filledImage(QuvQuartzelImageRef image)
{
    const Image* checked = checkedHandle(image);
    failUnless(!checked->isEmpty(), KZR_OBJECT_NOT_INITIALIZED);
    return checked;
}

}

void QuvImageTransform(QuvUniStringRef picture, QuvUniStringRef profilePath, QuvUniStringRef outputPicture,
                       KZRStatus* status) noexcept
{
    apiCall(status, [&] { transformPicture(imagePathOf(picture), imagePathOf(profilePath), imagePathOf(outputPicture)); });
}

void QuvImageEmbedProfile(QuvUniStringRef image, QuvUniStringRef profilePath, QuvUniStringRef outputImage,
                          KZRStatus* status) noexcept
{
    apiCall(status, [&] { embedPictureProfile(imagePathOf(image), imagePathOf(profilePath), imagePathOf(outputImage)); });
}

void QuvPixelMapExtractProfileFromImage(QuvUniStringRef picture, QuvUniStringRef profilePath,
                                        KZRStatus* status) noexcept
{
    apiCall(status, [&] { extractPictureProfile(imagePathOf(picture), imagePathOf(profilePath)); });
}

QuvQuartzelImageRef QuvQuartzelImageCreateFromFile(QuvUniStringRef path, int flags, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string& file = imagePathOf(path);
        requireNoFlags(flags);
        // leak() passes the reference on to the caller, who gives it back through
        // QuvQuartzelImageRelease.
        return Image::fromFile(file).leak();
    });
}

size_t QuvQuartzelImageGetICCProfileSize(QuvQuartzelImageRef image) noexcept
{
    // There is no status here, so a result of 0 can mean an image without a profile as well as a
    // failed call.
    return apiQuiet(size_t(0), [&] { return checkedHandle(image)->raster().iccProfile.size(); });
}

void QuvQuartzelImageResize(QuvQuartzelImageRef image, int flags, int height, int width, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        Image* target = checkedHandle(image);
        requireNoFlags(flags);
        // The C signature takes height before width, but resize wants width first. A call with
        // height 600 and width 800 becomes resize(800, 600).
        target->resize(width, height);
    });
}

QuvQuartzelImageRef QuvQuartzelImageCreateAndSetup(int width, int height, int samplesPerPixel,
                                                   QuvColorSpace colorSpace, int flags, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requireNoFlags(flags);
        return Image::create(width, height, samplesPerPixel, colorSpace).leak();
    });
}

void QuvQuartzelImageSaveAsTiff(QuvQuartzelImageRef image, QuvUniStringRef path, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const Image* source = filledImage(image);
        writeImageFile(imagePathOf(path), source->raster(), ImageFormat::Tiff);
    });
}

void QuvQuartzelImageClear(QuvQuartzelImageRef image) noexcept
{
    apiQuiet(0, [&] {
        checkedHandle(image)->clear();
        // The value is there for apiQuiet, which pairs the lambda's result with its fallback; the
        // caller gets nothing back.
        return 0;
    });
}

int QuvQuartzelImageGetWidth(QuvQuartzelImageRef image, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(image)->raster().width; });
}

int QuvQuartzelImageGetHeight(QuvQuartzelImageRef image, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(image)->raster().height; });
}

int QuvQuartzelImageGetSamplesPerPixel(QuvQuartzelImageRef image, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(image)->raster().samplesPerPixel(); });
}

QuvColorSpace QuvQuartzelImageGetColorSpace(QuvQuartzelImageRef image, KZRStatus* status) noexcept
{
    return apiCall<QuvColorSpace>(status, kQuvColorSpace_None, [&] { return checkedHandle(image)->colorSpace(); });
}

uint8_t* QuvQuartzelImageGetData(QuvQuartzelImageRef image, KZRStatus* status) noexcept
{
    // The pointer leads into the image's own sample storage, so the caller must not free it, and
    // must fetch it again after anything that reallocates the samples. The const_cast is needed
    // because filledImage returns a const image.
    return apiCall(status, [&] { return const_cast<Image*>(filledImage(image))->raster().samples.data(); });
}

void QuvQuartzelImageRelease(QuvQuartzelImageRef image) noexcept
{
    releaseHandle(image);
}

void QuvSetMaximumColorCountForImageExtraction(int count) noexcept
{
    setExtractionCount(count);
}

void QuvExtractColorsFromImage(QuvUniStringRef path, double* lab, KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const std::string& picture = imagePathOf(path);
        // Tested before the extraction, so a null buffer fails without the picture being
        // processed.
        requiredPointer(lab);
        const std::vector<cmsCIELab> colors = extractColors(picture, extractionCount());
        // Colours are packed as L, a, b triples: colour 2 fills lab[6] to lab[8]. The caller must
        // provide three doubles for each colour extracted; places past the last colour keep their
        // old contents.
        for (size_t i = 0; i < colors.size(); ++i) {
            lab[3 * i] = colors[i].L;
            lab[3 * i + 1] = colors[i].a;
            lab[3 * i + 2] = colors[i].b;
        }
    });
}
