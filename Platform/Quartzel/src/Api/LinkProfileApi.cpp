// Device-link profiles through the C interface: building a link between the
// two profiles its meta data names, and reading a link back.

#include "ApiCall.h"
#include "../Icc/DeviceLinkBuilder.h"
#include "../Icc/DeviceLinkReader.h"
#include "../Objects/LinkProfileParams.h"
#include "../Objects/UniString.h"
#include "Quartzel.h"

using namespace Quartzel;

// What a device-link build gives back: the file it wrote.
struct _QuvLinkProfile final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::LinkProfile;
    explicit _QuvLinkProfile(std::string path) : RefCounted(Kind), path(std::move(path)) {}
    const std::string path;
};

namespace {

const wchar_t SourceProfileKey[] = L"DeviceLinkSourceProfileName";
const wchar_t DestinationProfileKey[] = L"DeviceLinkDestinationProfileName";

std::string requiredEntry(const NameValueMap* map, const wchar_t* key)
{
    failUnless(map != nullptr, KZR_NOT_PRESENT);
    const UniStringPtr value = map->value(key);
    failUnless(value && !value->utf8().empty(), KZR_NOT_PRESENT);
    return value->utf8();
}

std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Gamut-mapping codes: 0 absolute, 1 relative colorimetric, 2 relative
// colorimetric with black-point compensation, 3 perceptual.
void applyGamutMapping(int mapping, DeviceLinkOptions& options)
{
    static const cmsUInt32Number intents[] = {INTENT_ABSOLUTE_COLORIMETRIC, INTENT_RELATIVE_COLORIMETRIC,
                                              INTENT_RELATIVE_COLORIMETRIC, INTENT_PERCEPTUAL};
    options.intent = intents[mapping];
    options.blackPointCompensation = mapping == 2;
}

constexpr int BlackComponent = 3;

DeviceLinkOptions optionsOf(const LinkProfileParams& params)
{
    DeviceLinkOptions options;
    applyGamutMapping(params.gamutMapping, options);
    options.preserveBlack = params.linkType == kQuvLinkType_PreserveBlackChannel
                            || params.preservedColors[BlackComponent].has_value();
    options.gridPoints = params.tableDimensions;
    options.inkLimit = params.inkLimit;
    options.profileVersion = params.profileVersion;
    return options;
}

}

QuvLinkProfileRef QuvLinkProfileCreateAdv(QuvLinkProfileParamsRef params, QuvUniStringRef path,
    QuvNameValueMapRef metaData, QuvProgressControlRef progress, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const LinkProfileParams& link = *checkedParams<LinkProfileParams>(params);
        const NameValueMap* map = metaData ? checkedHandle(metaData) : nullptr;
        ProgressControl* control = progress ? checkedHandle(progress) : nullptr;
        DeviceLinkRequest request;
        request.outputPath = checkedHandle(path)->utf8();
        failUnless(!request.outputPath.empty(), KZR_FILE_NAME_ERROR);
        request.sourceProfile = requiredEntry(map, SourceProfileKey);
        request.destinationProfile = requiredEntry(map, DestinationProfileKey);
        request.description = baseNameOf(request.outputPath);
        request.metaData = map;
        request.options = optionsOf(link);
        const DeviceLinkSpaces spaces = deviceLinkSpaces(request);
        failUnless(spaces.source == link.sourceColorSpace && spaces.destination == link.destinationColorSpace,
                   KZR_COLORSPACE_MISMATCH);
        buildDeviceLink(request, control);
        return makeRef<_QuvLinkProfile>(request.outputPath).leak();
    });
}

void QuvLinkProfileRelease(QuvLinkProfileRef link) noexcept
{
    if (link && link->objectKind() == _QuvLinkProfile::Kind)
        link->release();
}

QuvLinkRef QuvLinkOpen(QuvUniStringRef path, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string file = checkedHandle(path)->utf8();
        failUnless(!file.empty(), KZR_FILE_NAME_ERROR);
        return _QuvLink::open(file).leak();
    });
}

void QuvLinkClose(QuvLinkRef link, KZRStatus* status) noexcept
{
    apiCall(status, [&] { checkedHandle(link)->release(); });
}

QuvColorSpace QuvGetLinkInputColorSpace(QuvLinkRef link, KZRStatus* status) noexcept
{
    return apiCall(status, QuvColorSpace(kQuvColorSpace_None), [&] { return checkedHandle(link)->inputSpace(); });
}

QuvColorSpace QuvGetLinkOutputColorSpace(QuvLinkRef link, KZRStatus* status) noexcept
{
    return apiCall(status, QuvColorSpace(kQuvColorSpace_None), [&] { return checkedHandle(link)->outputSpace(); });
}

bool QuvGetLinkInputCurve(QuvLinkRef link, const double** values, int* count, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(values);
        requiredPointer(count);
        const std::vector<double>& curves = checkedHandle(link)->inputCurves();
        *values = curves.data();
        *count = int(curves.size());
        return true;
    });
}

bool QuvGetLinkRenderedData(QuvLinkRef link, const double** values, int* count, int* gridPoints,
    KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(values);
        requiredPointer(count);
        requiredPointer(gridPoints);
        _QuvLink* open = checkedHandle(link);
        const std::vector<double>& table = open->renderedTable();
        *values = table.data();
        *count = int(table.size());
        *gridPoints = open->gridPoints();
        return true;
    });
}
