/*
 * Opens a device link and presents it as input curves plus one sampled table. The curves are plain
 * identities, so renderedTable holds the link's whole effect on a regular grid, obtained by
 * running the grid nodes through LittleCMS. Both results are computed on first use and cached in
 * the object, which keeps the profile and its context open for that.
 */
#include "DeviceLinkReader.h"

#include "DeviceLinkBuilder.h"
#include "IccFile.h"

#include <cmath>

namespace {

// Four-channel inputs get the grid PostScript colour renderings commonly
// use; three-channel inputs a finer one.
int gridFor(cmsUInt32Number inputChannels)
{
    return inputChannels >= 4 ? 17 : 33;
}

}

Quartzel::RefPtr<_QuvLink> _QuvLink::open(const std::string& pathUtf8)
{
    auto context = Quartzel::LcmsContext::create();
    Quartzel::LcmsProfile profile = Quartzel::openProfileFromFile(context->get(), pathUtf8);
    Quartzel::failUnless(cmsGetDeviceClass(profile.get()) == cmsSigLinkClass, KZR_NOT_VALID_ICC);
    return Quartzel::RefPtr<_QuvLink>::adopt(new _QuvLink(std::move(context), std::move(profile)));
}

// The spaces are read from profile_, not from the parameter, which has been moved from by then.
// This depends on profile_ being declared before them; context_ comes earlier still, so the
// profile closes before its context.
_QuvLink::_QuvLink(std::unique_ptr<Quartzel::LcmsContext> context, Quartzel::LcmsProfile profile)
    : RefCounted(Kind), context_(std::move(context)), profile_(std::move(profile)),
      inputSpace_(Quartzel::deviceSpaceOfSignature(cmsGetColorSpace(profile_.get()))),
      outputSpace_(Quartzel::deviceSpaceOfSignature(cmsGetPCS(profile_.get())))
{
}

_QuvLink::~_QuvLink() = default;

int _QuvLink::gridPoints() const noexcept
{
    return gridFor(cmsChannelsOf(cmsGetColorSpace(profile_.get())));
}

const std::vector<double>& _QuvLink::inputCurves()
{
    if (!curves_.empty())
        return curves_;
    const cmsUInt32Number channels = cmsChannelsOf(cmsGetColorSpace(profile_.get()));
    // One value is repeated for all channels before the next point: with 3 channels, point 128
    // fills entries 384 to 386 with 128 / 255.
    for (int i = 0; i < CurvePoints; ++i)
        curves_.insert(curves_.end(), channels, double(i) / (CurvePoints - 1));
    return curves_;
}

const std::vector<double>& _QuvLink::renderedTable()
{
    if (!table_.empty())
        return table_;
    const cmsUInt32Number inputs = cmsChannelsOf(cmsGetColorSpace(profile_.get()));
    const cmsUInt32Number outputs = cmsChannelsOf(cmsGetPCS(profile_.get()));
    // Two bytes per channel and no float, to match the 16-bit buffers below.
    const cmsUInt32Number inputFormat = cmsFormatterForColorspaceOfProfile(profile_.get(), 2, FALSE);
    const cmsUInt32Number outputFormat = cmsFormatterForPCSOfProfile(profile_.get(), 2, FALSE);
    Quartzel::failUnless(inputFormat != 0 && outputFormat != 0, KZR_COLORSPACE_NOTSUPPORTED);
    // A device link already contains both ends, so the output profile is null.
    cmsHTRANSFORM transform = cmsCreateTransformTHR(context_->get(), profile_.get(), inputFormat, nullptr,
        outputFormat, cmsGetHeaderRenderingIntent(profile_.get()), cmsFLAGS_NOCACHE);
    Quartzel::failUnless(transform != nullptr, KZR_ICC_ERROR);
    const int grid = gridPoints();
    size_t nodes = 1;
    for (cmsUInt32Number c = 0; c < inputs; ++c)
        nodes *= size_t(grid);
    std::vector<cmsUInt16Number> in(nodes * inputs);
    for (size_t node = 0; node < nodes; ++node) {
        size_t rest = node;
        // Splits the node number into grid digits, last channel first, which makes that channel
        // the fastest. With 3 inputs and grid 33, node 34 has digits 0, 1, 1 and gives 0, 2048,
        // 2048.
        for (cmsUInt32Number c = inputs; c-- > 0;) {
            in[node * inputs + c] = cmsUInt16Number(std::lround(double(rest % size_t(grid)) * 65535.0 / (grid - 1)));
            rest /= size_t(grid);
        }
    }
    std::vector<cmsUInt16Number> out(nodes * outputs);
    cmsDoTransform(transform, in.data(), out.data(), cmsUInt32Number(nodes));
    cmsDeleteTransform(transform);
    // Reserving first means that a failed allocation leaves the table empty, so a later call
    // starts afresh instead of returning part of it.
    table_.reserve(out.size());
    for (cmsUInt16Number value : out)
        table_.push_back(value / 65535.0);
    return table_;
}
