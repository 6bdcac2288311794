/*
 * Previews how a picture will print, either as CMYK separations or as the picture in its own
 * colour model with the printed colours. A factory function builds the transform from the source
 * to L*a*b*, for composites also the one back, and then attaches the device that apply needs.
 * apply turns the pixels into L*a*b*, runs the costly separation just at the nodes of a Table
 * spanning the picture's colours, and interpolates each pixel from it. The adjustments in the
 * settings take effect at those nodes, so a new table is built on every call.
 */
#include "PrintPreview.h"

#include "../Icc/ColorEncoding.h"
#include "../Icc/IccFile.h"
#include "../Objects/Failure.h"
#include "DeviceModel.h"
#include "InkMixingModel.h"
#include "ParallelRunner.h"
#include "PictureProfiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

using namespace Quartzel;

namespace {

// Points along each axis: 13 * 13 * 13 = 2197 separations per table, however many pixels the
// picture has.
constexpr int TablePoints = 13;
constexpr double NeutralReach = 12.0; // chroma at which the grey pull has faded to 1/e

// The perceptual controls, then the lightness range fitted to the printer.
cmsCIELab adjusted(const cmsCIELab& lab, const PreviewSettings& settings, double paper, double black)
{
    // 50 leaves the picture unchanged. Contrast 75 gives a factor of 1.25 around middle lightness,
    // so L* 80 becomes 50 + 30 * 1.25 = 87.5; the clamp catches what leaves 0 to 100.
    const double contrast = 1 + (settings.contrast - 50) / 100;
    const double saturation = 1 + (settings.saturation - 50) / 100;
    const double lightness = std::clamp(50 + (lab.L - 50) * contrast, 0.0, 100.0);
    double a = lab.a * saturation, b = lab.b * saturation;
    const double chroma = std::hypot(a, b);
    // At neutralGray 100 a colour of chroma 0 is pulled fully to grey, at chroma 12 a and b keep
    // about 63 percent, and at chroma 24 about 98 percent, so vivid colours hardly change.
    const double pull = settings.neutralGray / 100 * std::exp(-(chroma / NeutralReach) * (chroma / NeutralReach));
    a *= 1 - pull;
    b *= 1 - pull;
    // Puts 0 to 100 onto the range from black to paper: with paper 95 and black 15, lightness 50
    // becomes 15 + 50 * 80 / 100 = 55.
    return {black + lightness * (paper - black) / 100, a, b};
}

LcmsProfile openPreviewProfile(cmsContext context, const std::string& path, cmsColorSpaceSignature space)
{
    LcmsProfile profile = openProfileFromFile(context, path);
    failUnless(colorSpaceOf(profile.get()) == space, KZR_COLORSPACE_MISMATCH);
    return profile;
}

}

// Device values (CMYK, or printed L*a*b*) on a grid over a box of L*a*b*.
class _QuvPrintPreviewTransform::Table {
public:
    using NodeFunction = std::function<void(const cmsCIELab&, double*)>;

    // The box is the smallest one holding the L*a*b* values in labs, three floats per pixel, so
    // the nodes are spent on the colours the picture has. Construction also fills the table;
    // afterwards it is only read.
    Table(const std::vector<float>& labs, int outputs, const NodeFunction& node) : outputs_(outputs)
    {
        for (int axis = 0; axis < 3; ++axis) {
            low_[axis] = high_[axis] = labs.empty() ? 0.0f : labs[size_t(axis)];
            for (size_t i = size_t(axis); i < labs.size(); i += 3)
                low_[axis] = std::min(low_[axis], labs[i]), high_[axis] = std::max(high_[axis], labs[i]);
            // Keeps every axis wider than zero, since lookup divides by the width. A picture of
            // one flat colour would otherwise give 0 / 0.
            high_[axis] = std::max(high_[axis], low_[axis] + 1e-3f);
        }
        values_.resize(size_t(TablePoints * TablePoints * TablePoints * outputs));
        // values_ has its full size before the work is shared out, and each plane fills its own
        // part of it. node may be called from several threads at once and must cope with that.
        PrinterProfile::runParallel(size_t(TablePoints), 0, [&](size_t plane) {
            const int i = int(plane);
            for (int j = 0; j < TablePoints; ++j)
                for (int k = 0; k < TablePoints; ++k)
                    node({coordinate(0, i), coordinate(1, j), coordinate(2, k)}, &values_[index(i, j, k)]);
        }, [] { return false; });
    }

    // Trilinear interpolation between the eight nodes around the colour; a colour outside the box
    // gets the value at its edge.
    void lookup(const float* lab, double* out) const
    {
        int base[3];
        double fraction[3];
        for (int axis = 0; axis < 3; ++axis) {
            const double t = std::clamp((lab[axis] - low_[axis]) / (high_[axis] - low_[axis]), 0.0f, 1.0f)
                * (TablePoints - 1);
            // The cap keeps the upper neighbour inside the table. On an axis from 20 to 80, 52.5
            // gives t = 6.5, so base 6 and fraction 0.5; 80 gives t = 12, so base 11 and fraction
            // 1.
            base[axis] = std::min(int(t), TablePoints - 2);
            fraction[axis] = t - base[axis];
        }
        std::fill(out, out + outputs_, 0.0);
        // Each bit of corner picks the lower or upper node on one axis: 5, binary 101, is upper on
        // axes 0 and 2. The eight weights add up to 1.
        for (int corner = 0; corner < 8; ++corner) {
            double weight = 1;
            int at[3];
            for (int axis = 0; axis < 3; ++axis) {
                const bool upper = (corner >> axis) & 1;
                at[axis] = base[axis] + upper;
                weight *= upper ? fraction[axis] : 1 - fraction[axis];
            }
            const double* node = &values_[index(at[0], at[1], at[2])];
            for (int o = 0; o < outputs_; ++o)
                out[o] += weight * node[o];
        }
    }

private:
    double coordinate(int axis, int point) const
    {
        return low_[axis] + (high_[axis] - low_[axis]) * point / (TablePoints - 1);
    }
    size_t index(int i, int j, int k) const
    {
        // The third axis runs fastest, and the outputs of a node lie together: with four outputs,
        // node (1, 0, 0) starts at 169 * 4 = 676.
        return size_t(((i * TablePoints + j) * TablePoints + k) * outputs_);
    }

    int outputs_;
    float low_[3], high_[3];
    std::vector<double> values_;
};

_QuvPrintPreviewTransform::_QuvPrintPreviewTransform(const std::string& labPreviewPath, const Image& image,
                                                     bool composite)
    : RefCounted(Kind), context_(LcmsContext::create()), composite_(composite)
{
    failUnless(!image.isEmpty(), KZR_OBJECT_NOT_INITIALIZED);
    const Raster& raster = image.raster();
    failUnless(!raster.iccProfile.empty(), KZR_STATUS_NO_EMBEDDED_PROFILE);
    sourceModel_ = raster.model;
    sourceProfile_ = raster.iccProfile;
    const LcmsProfile lab = openPreviewProfile(context_->get(), labPreviewPath, cmsSigLabData);
    LcmsProfile embedded = openEmbeddedProfile(context_->get(), sourceProfile_);
    failUnless(embedded && profileFits(embedded.get(), sourceModel_), KZR_IMAGE_PROFILE_ERROR);
    // TYPE_Lab_FLT delivers plain L*a*b* numbers as floats, which Table uses without scaling. The
    // two profiles may close when the constructor ends, because a Little CMS transform does not
    // need them once it is created.
    toLab_ = cmsCreateTransformTHR(context_->get(), embedded.get(), pixelFormatOf(raster), lab.get(), TYPE_Lab_FLT,
                                   INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (composite)
        fromLab_ = cmsCreateTransformTHR(context_->get(), lab.get(), TYPE_Lab_FLT, embedded.get(), pixelFormatOf(raster),
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    failUnless(toLab_ && (fromLab_ || !composite), KZR_ERROR_CREATING_TRANSFORM);
}

_QuvPrintPreviewTransform::~_QuvPrintPreviewTransform()
{
    // The device and the transforms go first, while context_ and inkModel_ still exist; members
    // are destroyed after this body.
    device_.reset();
    if (toLab_)
        cmsDeleteTransform(toLab_);
    if (fromLab_)
        cmsDeleteTransform(fromLab_);
}

PrintPreviewTransformPtr _QuvPrintPreviewTransform::forSeparations(const std::string& labPreviewPath,
                                                                  const std::string& cmykPreviewPath,
                                                                  const Image& image)
{
    PrintPreviewTransformPtr result = PrintPreviewTransformPtr::adopt(
        new _QuvPrintPreviewTransform(labPreviewPath, image, false));
    // Kept in the object because writeSeparations attaches it to every result.
    result->printerProfile_ = readWholeFile(cmykPreviewPath);
    // Opened in the transform's own context, which outlives the device.
    const LcmsProfile printer = openProfileFromMemory(result->context_->get(), result->printerProfile_);
    failUnless(cmsGetColorSpace(printer.get()) == cmsSigCmykData, KZR_COLORSPACE_MISMATCH);
    result->device_ = std::make_unique<ProfileDevice>(printer.get());
    return result;
}

PrintPreviewTransformPtr _QuvPrintPreviewTransform::forComposite(const std::string& labPreviewPath, const Image& image)
{
    PrintPreviewTransformPtr result = PrintPreviewTransformPtr::adopt(
        new _QuvPrintPreviewTransform(labPreviewPath, image, true));
    result->inkModel_ = std::make_unique<InkMixingModel>(isoPaperType1Inks());
    // The object owns the ink model as well, so the model stays alive while the device is in use.
    result->device_ = std::make_unique<InkModelDevice>(*result->inkModel_);
    return result;
}

std::vector<float> _QuvPrintPreviewTransform::labOfPixels(const Raster& source) const
{
    // Packed without gaps between rows, so pixel n starts at 3 * n; the writers below rely on
    // this.
    std::vector<float> labs(size_t(source.width) * size_t(source.height) * 3);
    for (int row = 0; row < source.height; ++row)
        cmsDoTransform(toLab_, source.samples.data() + size_t(row) * source.rowBytes(),
                       labs.data() + size_t(row) * size_t(source.width) * 3, cmsUInt32Number(source.width));
    return labs;
}

void _QuvPrintPreviewTransform::writeSeparations(const Table& table, const std::vector<float>& labs,
                                                 Raster& result) const
{
    double cmyk[4];
    for (size_t pixel = 0; pixel < labs.size() / 3; ++pixel) {
        table.lookup(&labs[3 * pixel], cmyk);
        // Ink amounts run from 0 to 1 and are rounded to bytes: 0.5 becomes 127.5 and then 128.
        // The clamp keeps stray values from wrapping in the cast.
        for (size_t ink = 0; ink < 4; ++ink)
            result.samples[4 * pixel + ink] = std::uint8_t(std::lround(std::clamp(cmyk[ink], 0.0, 1.0) * 255));
    }
    result.iccProfile = printerProfile_;
}

void _QuvPrintPreviewTransform::writeComposite(const Table& table, const std::vector<float>& labs,
                                               Raster& result) const
{
    std::vector<float> printed(labs.size());
    double lab[3];
    for (size_t pixel = 0; pixel < labs.size() / 3; ++pixel) {
        table.lookup(&labs[3 * pixel], lab);
        for (size_t c = 0; c < 3; ++c)
            printed[3 * pixel + c] = float(lab[c]);
    }
    for (int row = 0; row < result.height; ++row)
        cmsDoTransform(fromLab_, printed.data() + size_t(row) * size_t(result.width) * 3,
                       result.samples.data() + size_t(row) * result.rowBytes(), cmsUInt32Number(result.width));
    // fromLab_ ends in the source profile's space, so that profile describes the result.
    result.iccProfile = sourceProfile_;
}

void _QuvPrintPreviewTransform::apply(const Image& source, Image& destination, const PreviewSettings& settings) const
{
    failUnless(!source.isEmpty(), KZR_OBJECT_NOT_INITIALIZED);
    const Raster& picture = source.raster();
    failUnless(picture.model == sourceModel_, KZR_COLORSPACE_MISMATCH);
    // The separator uses device_, so apply needs an object made by forSeparations or forComposite.
    const Separator separator(*device_, settings.separation);
    const double paper = separator.paperLightness(), black = separator.blackLightness();
    const std::vector<float> labs = labOfPixels(picture);
    // The output count must match what the function writes: four inks, or three L*a*b* values. The
    // function runs during construction, possibly on several threads, and just reads the locals it
    // captures.
    const Table table(labs, composite_ ? 3 : 4, [&](const cmsCIELab& lab, double* out) {
        const Cmyk cmyk = separator.separate(adjusted(lab, settings, paper, black));
        if (!composite_) {
            std::copy(cmyk.begin(), cmyk.end(), out);
            return;
        }
        // For a composite the inks are turned back into the colour they print, so the table goes
        // straight from wanted to printed colour.
        const cmsCIELab printed = separator.print(cmyk);
        out[0] = printed.L, out[1] = printed.a, out[2] = printed.b;
    });
    // labs and the table are complete by now, and the source pixels are not read again after the
    // destination is reshaped.
    destination.reshape(picture.width, picture.height, composite_ ? sourceModel_ : PixelModel::Cmyk);
    if (composite_)
        writeComposite(table, labs, destination.raster());
    else
        writeSeparations(table, labs, destination.raster());
}
