// Pictures as the engine reads them (TIFF, PNG, JPEG): the image object with
// its samples and embedded profile, the profile written out and opened, and
// the representative colours of the picture.
#include "FuzzSupport.h"

using namespace PalimorFuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuvSetMaximumColorCountForImageExtraction(4);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const std::string embedded = scratchPath("embedded.icc");
    const String path = inputFile(data, size, "input.img");
    KZRStatus status = -1;
    QuvQuartzelImageRef image = QuvQuartzelImageCreateFromFile(path.get(), 0, &status);
    bool small = false;
    if (image) {
        const int width = QuvQuartzelImageGetWidth(image, nullptr);
        const int height = QuvQuartzelImageGetHeight(image, nullptr);
        const int samples = QuvQuartzelImageGetSamplesPerPixel(image, nullptr);
        small = size_t(width) * size_t(height) <= 256 * 256;
        QuvQuartzelImageGetColorSpace(image, nullptr);
        QuvQuartzelImageGetICCProfileSize(image);
        // The first and the last sample must be there.
        if (const uint8_t* pixels = QuvQuartzelImageGetData(image, nullptr)) {
            const size_t count = size_t(width) * size_t(height) * size_t(samples);
            if (count > 0 && (pixels[0] == 1 || pixels[count - 1] == 1))
                status = 0;
        }
        QuvQuartzelImageRelease(image);
    }
    const String profilePath = text(embedded);
    QuvPixelMapExtractProfileFromImage(path.get(), profilePath.get(), &status);
    if (status == KZR_SUCCESS) {
        QuvProfileRef profile = QuvProfileFromPathCreate(profilePath.get(), nullptr);
        QuvUniStringRelease(QuvProfileGetDeviceClass(profile, nullptr));
        QuvProfileRelease(profile);
    }
    // Colour extraction works through every pixel: only small pictures, so
    // that each input stays quick under the sanitizers.
    double lab[3 * 4];
    if (small)
        QuvExtractColorsFromImage(path.get(), lab, nullptr);
    return 0;
}
