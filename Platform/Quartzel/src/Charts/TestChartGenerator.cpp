/*
 * Turns a list of device colours into a printable test chart, shown as an RGBA preview or saved as
 * TIFF, PDF or EPS pages. create() fixes the channel count and patch values; the setters then
 * check their input and store it either in settings_, which decides the geometry, or in content_,
 * which holds what is drawn. layout() works out the geometry from settings_ and the patch count on
 * demand and keeps it. Preview and saving both start from that layout and render each page to a
 * raster in the chart's own inks, which the preview then converts to screen colours.
 */
#include "TestChartGenerator.h"

#include "../Objects/Failure.h"
#include "ChartManifest.h"
#include "InkMixingModel.h"
#include "PageWriters.h"

#include <WholeFileTemporary.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

using namespace Quartzel;
using namespace Quartzel::Charts;

namespace TestChartGeneratorDetail {

constexpr int LargestPreviewSide = 16384;
constexpr long LargestPreviewArea = 64L * 1000 * 1000;

// Default extra inks of slots 1-4 when the caller names none: orange, green,
// red, blue.
constexpr InkLab DefaultExtraInks[4] = {{66, 52, 80}, {52, -66, 22}, {48, 68, 45}, {30, 25, -60}};

// Lengths arrive in centimetres and are kept in millimetres, so 21 becomes 210. NaN and infinity
// fail here with KZR_BAD_VALUE, before the callers' range checks.
double centimetres(double value)
{
    failUnless(std::isfinite(value), KZR_BAD_VALUE);
    return value * 10.0;
}

// Device pixels to sRGB through the printing model of the page's inks
// (ISO 12647-2 paper type 1 and the chart's extra inks); one conversion per
// distinct pixel value.
class PreviewColors {
public:
    // For RGB the model and the transform stay unset, and toRgba() copies the pixel as it is. From
    // four channels up, the first four inks come from the paper type and each further one from
    // extraInks, or from the default of its slot if the list is too short. At most 8 channels fit,
    // as there are four defaults.
    PreviewColors(int channels, const std::vector<InkLab>& extraInks) : channels_(channels)
    {
        if (channels < 4)
            return;
        InkSet inks = isoPaperType1Inks();
        inks.inks.resize(4);
        for (int i = 4; i < channels; ++i) {
            const InkLab lab = size_t(i - 4) < extraInks.size() ? extraInks[size_t(i - 4)] : DefaultExtraInks[i - 4];
            inks.inks.push_back(cmsCIELab{lab[0], lab[1], lab[2]});
        }
        model_.emplace(std::move(inks));
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        transform_ = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        // A Little CMS transform does not need its profiles once it is created, so both can be
        // closed here.
        cmsCloseProfile(lab);
        cmsCloseProfile(srgb);
    }
    ~PreviewColors()
    {
        if (transform_)
            cmsDeleteTransform(transform_);
    }
    // The object owns transform_, and a copy would delete the same handle a second time.
    PreviewColors(const PreviewColors&) = delete;
    PreviewColors& operator=(const PreviewColors&) = delete;

    void toRgba(const uint8_t* pixel, uint8_t* rgba)
    {
        rgba[3] = 255;
        if (channels_ == 3 || !transform_) {
            std::copy_n(pixel, 3, rgba);
            return;
        }
        // The whole ink combination is the key, so pixels of one flat patch run the model and the
        // transform once and then reuse the cached result.
        std::vector<uint8_t> key(pixel, pixel + channels_);
        auto found = cache_.find(key);
        if (found == cache_.end()) {
            // Eight is the largest channel count, CMYK and four extra inks. The model is given
            // fractions, so a pixel value of 255 becomes 1.0 and 51 becomes 0.2.
            double coverages[8];
            for (int c = 0; c < channels_; ++c)
                coverages[c] = pixel[c] / 255.0;
            const cmsCIELab lab = model_->relativeLab(coverages);
            std::array<uint8_t, 3> rgb{};
            cmsDoTransform(transform_, &lab, rgb.data(), 1);
            found = cache_.emplace(std::move(key), rgb).first;
        }
        std::copy_n(found->second.data(), 3, rgba);
    }

private:
    int channels_;
    std::optional<InkMixingModel> model_;
    cmsHTRANSFORM transform_ = nullptr;
    std::map<std::vector<uint8_t>, std::array<uint8_t, 3>> cache_;
};

// "<stem>_<i>_<n><suffix>" for pages of a chart of several, the path itself
// for a chart of one page.
std::string pagePath(const std::string& path, int page, int pages)
{
    if (pages == 1)
        return path;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts as the start of a suffix only after the last slash and not directly behind it.
    // Page 2 of 3 of /a/chart.tif becomes /a/chart_2_3.tif, while /a.b/chart becomes
    // /a.b/chart_2_3 because its dot belongs to the directory.
    const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasSuffix ? path.substr(0, dot) : path;
    const std::string suffix = hasSuffix ? path.substr(dot) : std::string();
    return stem + "_" + std::to_string(page) + "_" + std::to_string(pages) + suffix;
}

}

using namespace TestChartGeneratorDetail;

RefPtr<TestChartGenerator> TestChartGenerator::create(const std::vector<Color*>& colors)
{
    failUnless(!colors.empty(), KZR_BAD_PARAMETER);
    // The first colour sets the space for the whole chart, and the loop below rejects a colour of
    // another space. The list must therefore be known to be non-empty first.
    const QuvColorSpace space = colors.front()->colorSpace();
    int channels = 0;
    if (space == kQuvColorSpace_RGB)
        channels = 3;
    else if (space == kQuvColorSpace_CMYK)
        channels = 4;
    else if (space >= kQuvColorSpace_CMYKPlus1 && space <= kQuvColorSpace_CMYKPlus4)
        channels = 4 + (space - kQuvColorSpace_CMYKPlus1 + 1);
    // channels is still 0 if no branch above matched, which marks an unsupported space.
    failUnless(channels > 0, KZR_COLORSPACE_NOTSUPPORTED);
    auto generator = RefPtr<TestChartGenerator>::adopt(new TestChartGenerator);
    generator->content_.channels = channels;
    generator->content_.patchValues.reserve(colors.size());
    for (Color* color : colors) {
        failUnless(color->colorSpace() == space, KZR_COLORSPACE_MISMATCH);
        generator->content_.patchValues.push_back(pixelValueOf(color->coordinates(), channels));
    }
    return generator;
}

void TestChartGenerator::setName(const std::string& utf8)
{
    content_.title = utf8;
}

void TestChartGenerator::setInfoFormat(const std::string& utf8)
{
    failUnless(isSafeInfoFormat(utf8), KZR_BAD_PARAMETER);
    content_.infoFormat = utf8;
}

void TestChartGenerator::setCopyright(const std::string& utf8)
{
    content_.copyright = utf8;
}

void TestChartGenerator::setLayout(int layout)
{
    failUnless(isKnownLayout(layout), KZR_BAD_PARAMETER);
    settings_.layout = layout;
    changed();
}

void TestChartGenerator::setOrientation(int orientation)
{
    failUnless(orientation == 0 || orientation == 1, KZR_BAD_PARAMETER);
    settings_.orientation = orientation;
    changed();
}

void TestChartGenerator::setPaperFormat(int paperCode)
{
    failUnless(isKnownPaper(paperCode), KZR_BAD_PARAMETER);
    settings_.paperCode = paperCode;
    // Code 0 stands for the custom page, whose size comes from setPageDimensions(); another code
    // switches back to a listed paper.
    settings_.customPaper = paperCode == 0;
    changed();
}

void TestChartGenerator::setPageDimensions(double widthCm, double heightCm)
{
    const double width = centimetres(widthCm);
    const double height = centimetres(heightCm);
    // The 1e-9 slack keeps a size at the very limit from failing through rounding in the
    // conversion from centimetres. Both sides are checked before either is stored, so a rejected
    // call changes nothing.
    const auto fits = [](double mm) { return mm >= SmallestCustomPageMm - 1e-9 && mm <= LargestCustomPageMm + 1e-9; };
    failUnless(fits(width) && fits(height), KZR_OUT_OF_RANGE);
    settings_.customPaper = true;
    settings_.paperCode = 0;
    settings_.customWidthMm = width;
    settings_.customHeightMm = height;
    changed();
}

void TestChartGenerator::setMargins(double topCm, double bottomCm, double leftCm, double rightCm)
{
    const double top = centimetres(topCm), bottom = centimetres(bottomCm);
    const double left = centimetres(leftCm), right = centimetres(rightCm);
    failUnless(top >= 0 && bottom >= 0 && left >= 0 && right >= 0, KZR_OUT_OF_RANGE);
    double width = 0, height = 0;
    // The check uses the paper and orientation in force at this call, so set those before the
    // margins.
    orientedPaper(settings_, width, height);
    failUnless(top + bottom < std::max(width, height) && left + right < std::max(width, height), KZR_OUT_OF_RANGE);
    settings_.marginTop = top;
    settings_.marginBottom = bottom;
    settings_.marginLeft = left;
    settings_.marginRight = right;
    changed();
}

void TestChartGenerator::setTightMargins(bool tight)
{
    settings_.tightMargins = tight;
    changed();
}

void TestChartGenerator::setBarcode(bool barcode)
{
    settings_.barcode = barcode;
    content_.barcode = barcode;
}

void TestChartGenerator::setPatchWidthPercent(double percent)
{
    failUnless(std::isfinite(percent) && percent >= 0 && percent <= 100, KZR_OUT_OF_RANGE);
    settings_.patchWidthPercent = percent;
    changed();
}

void TestChartGenerator::setPatchHeightPercent(double percent)
{
    failUnless(std::isfinite(percent) && percent >= 0 && percent <= 100, KZR_OUT_OF_RANGE);
    settings_.patchHeightPercent = percent;
    changed();
}

void TestChartGenerator::setHeaderEdgePercent(int percent)
{
    failUnless(percent >= 0 && percent <= 100, KZR_OUT_OF_RANGE);
    settings_.headerEdgePercent = percent;
    changed();
}

void TestChartGenerator::setExtraInks(std::vector<std::string> names, std::vector<InkLab> labs)
{
    failUnless(names.size() == labs.size(), KZR_BAD_PARAMETER);
    // Empty lists restore the default inks and names. Otherwise there must be one entry per
    // channel beyond four, so a 6-channel chart takes exactly 2, and RGB and CMYK charts accept
    // only empty lists.
    failUnless(names.empty() || int(names.size()) == content_.channels - 4, KZR_BAD_PARAMETER);
    extraInkNames_ = std::move(names);
    extraInkLabs_ = std::move(labs);
}

// Takes one mark from 0 to 2 per patch, in patch order, or an empty list for no marks. The list is
// stored only after each mark has passed.
void TestChartGenerator::setGamutMarks(std::vector<int> marks)
{
    failUnless(marks.empty() || int(marks.size()) == patchCount(), KZR_BAD_PARAMETER);
    for (int mark : marks)
        failUnless(mark >= 0 && mark <= 2, KZR_OUT_OF_RANGE);
    content_.gamutMarks = std::move(marks);
}

const ChartLayout& TestChartGenerator::layout() const
{
    // Computed at the first request and then kept in layout_, which is why a const method can fill
    // it. The returned reference points into that member, so do not hold it across a change of
    // settings.
    if (!layout_)
        layout_ = layOut(settings_, patchCount());
    return *layout_;
}

SizeLimits TestChartGenerator::limits() const
{
    return sizeLimits(settings_);
}

namespace TestChartGeneratorDetail {
// A negative percent means the caller set none, and the default size is then expressed as its
// position between the limits: 10 between 5 and 25 gives 25. Limits that leave no range give 0,
// which also avoids dividing by zero.
double percentIn(double percent, double value, double minimum, double maximum)
{
    if (percent >= 0)
        return percent;
    return maximum > minimum ? std::clamp((value - minimum) * 100.0 / (maximum - minimum), 0.0, 100.0) : 0.0;
}
}

double TestChartGenerator::patchWidthPercent() const
{
    const SizeLimits l = limits();
    return percentIn(settings_.patchWidthPercent, l.defaultWidth, l.minWidth, l.maxWidth);
}

double TestChartGenerator::patchHeightPercent() const
{
    const SizeLimits l = limits();
    return percentIn(settings_.patchHeightPercent, l.defaultHeight, l.minHeight, l.maxHeight);
}

int TestChartGenerator::headerEdgePercent() const
{
    const SizeLimits l = limits();
    return int(std::lround(percentIn(settings_.headerEdgePercent, l.defaultHeader, l.minHeader, l.maxHeader)));
}

// Returns 0 for inches, which applies only to a listed inch paper, and 1 for everything else,
// custom pages included. Rendering compares the result with 0 to choose its units.
int TestChartGenerator::dimensionUnit() const
{
    return !settings_.customPaper && isInchPaper(settings_.paperCode) ? 0 : 1;
}

std::vector<std::string> TestChartGenerator::pageInkNames() const
{
    if (content_.channels == 3)
        return {};
    std::vector<std::string> names = {"Cyan", "Magenta", "Yellow", "Black"};
    for (int i = 4; i < content_.channels; ++i) {
        const size_t extra = size_t(i - 4);
        // A missing or empty name falls back to the channel's 1-based number, so the first extra
        // ink is Ink5.
        names.push_back(extra < extraInkNames_.size() && !extraInkNames_[extra].empty() ? extraInkNames_[extra]
                                                                                        : "Ink" + std::to_string(i + 1));
    }
    return names;
}

std::vector<uint8_t> TestChartGenerator::previewRgba(int page, int width, int height) const
{
    failUnless(width >= 1 && height >= 1, KZR_BAD_PARAMETER);
    // The area limit is needed as well as the side limit, since 16384 by 16384 is over 268 million
    // pixels; 8000 by 8000 just passes. Widening to long comes before the multiplication.
    failUnless(width <= LargestPreviewSide && height <= LargestPreviewSide && long(width) * height <= LargestPreviewArea,
               KZR_OUT_OF_RANGE);
    const ChartLayout& chart = layout();
    failUnless(page >= 1 && page <= chart.pages, KZR_BAD_PARAMETER);
    PageTransform transform;
    // The smaller ratio fits the whole page without distortion, and the offsets centre it. A 210
    // by 297 page in 420 by 800 pixels gets scale 2, offsetX 0 and offsetY (800 - 594) / 2 = 103.
    transform.scale = std::min(width / chart.paperWidth, height / chart.paperHeight);
    transform.offsetX = (width - chart.paperWidth * transform.scale) / 2;
    transform.offsetY = (height - chart.paperHeight * transform.scale) / 2;
    PageRaster raster(width, height, content_.channels, paperValue(content_.channels));
    renderPage(raster, chart, content_, page, transform, dimensionUnit() == 0);
    // Built anew for each preview, so it uses the current extra inks and its cache cannot hold
    // colours of earlier ones.
    PreviewColors colors(content_.channels, extraInkLabs_);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* pixel = raster.row(y);
        uint8_t* out = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x)
            colors.toRgba(pixel + size_t(x) * size_t(content_.channels), out + size_t(x) * 4);
    }
    return rgba;
}

int TestChartGenerator::savePages(const std::string& path, int format) const
{
    failUnless(format >= 0 && format <= 2, KZR_BAD_PARAMETER);
    failUnless(!path.empty(), KZR_FILE_NAME_ERROR);
    const ChartLayout& chart = layout();
    failUnless(chart.pages >= 1 && patchCount() > 0, KZR_BAD_PARAMETER);
    PageFileInfo info;
    info.widthMm = chart.paperWidth;
    info.heightMm = chart.paperHeight;
    info.resolution = PageResolution;
    info.inkNames = pageInkNames();
    info.title = content_.title;
    // Each page is written beside its file and renamed over it once every page is written.
    std::vector<std::unique_ptr<WholeFile::Temporary>> temporaries;
    for (int page = 1; page <= chart.pages; ++page) {
        // The temporaries stay in the list until the loop has ended, so a failure on a later page
        // comes before any commit.
        temporaries.push_back(std::make_unique<WholeFile::Temporary>(pagePath(path, page, chart.pages)));
        const WholeFile::Temporary& temporary = *temporaries.back();
        failUnless(temporary.isOpen(), KZR_FILE_CREATE_ERROR);
        const PageRaster raster = renderFullPage(chart, content_, page, dimensionUnit() == 0);
        if (format == 0)
            writeTiffPage(temporary.path(), raster, info);
        else if (format == 1)
            writePdfPage(temporary.path(), raster, info);
        else
            writeEpsPage(temporary.path(), raster, info);
    }
    for (const auto& temporary : temporaries)
        failUnless(temporary->commit(), KZR_FILE_WRITE_ERROR);
    // Manifests follow the commits, so each names a page file already in place, and pagePath()
    // gets the same arguments as above to arrive at the same name. They are written only while
    // simulatorActive() holds.
    for (int page = 1; page <= chart.pages && simulatorActive(); ++page) {
        ManifestPage manifest;
        manifest.pageFile = pagePath(path, page, chart.pages);
        manifest.page = page;
        manifest.channels = content_.channels;
        manifest.inkNames = info.inkNames;
        manifest.barcode = content_.barcode ? barcodeText(page, content_.title) : std::string();
        manifest.resolution = PageResolution;
        writeManifest(chart, manifest);
    }
    return chart.pages;
}
