// Scanner (input) profiles through the C interface: the two creations, the
// fit statistics of the profile object and its release.

#include "ApiCall.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/ProfileInputParams.h"
#include "Quartzel.h"
#include "ScannerProfileBuilder.h"

#include <map>
#include <utility>

namespace SP = Quartzel::ScannerProfile;

// What a scanner-profile build leaves behind for the program: how well the
// profile reproduces the reference at the target's patches.
struct _QuvInputProfile final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::InputProfile;
    // Copies the statistics into the object, so they outlast the build result they came from.
    explicit _QuvInputProfile(const SP::FitStatistics& statistics)
        : RefCounted(Kind)
        , fit(statistics)
    {
    }
    SP::FitStatistics fit;
};

using namespace Quartzel;

namespace {

// Turns a colour into a plain triple. A colour of another space, or one without exactly three
// coordinates, fails with KZR_COLORSPACE_MISMATCH, so the three index reads below stay in range.
SP::Vec3 coordinatesIn(const Color* color, QuvColorSpace space)
{
    failUnless(color->colorSpace() == space && color->coordinates().size() == 3, KZR_COLORSPACE_MISMATCH);
    const std::vector<double>& c = color->coordinates();
    return {c[0], c[1], c[2]};
}

// Reference i goes with scanned index order[i].
std::vector<SP::ScanPatch> scanPatches(const QuvColorRef* referenceLab, const QuvColorRef* scannedRgb, int referenceCount,
    int scannedCount, const std::vector<int>& order)
{
    // Both lists are walked with one index, so unequal counts must fail before the arrays are
    // read.
    failUnless(referenceCount == scannedCount, KZR_BAD_PARAMETER);
    const std::vector<Color*> references = colorsFromArray(referenceLab, referenceCount);
    const std::vector<Color*> scanned = colorsFromArray(scannedRgb, scannedCount);
    std::vector<SP::ScanPatch> patches(references.size());
    for (size_t i = 0; i < references.size(); ++i) {
        patches[i].lab = coordinatesIn(references[i], kQuvColorSpace_Lab);
        // An empty order means that patch i goes with scan i; otherwise order needs one entry for
        // each reference. With order {1, 0}, reference 0 takes scan 1 and reference 1 takes scan
        // 0.
        patches[i].rgb = coordinatesIn(scanned[size_t(order.empty() ? int(i) : order[i])], kQuvColorSpace_RGB);
    }
    return patches;
}

// Pairs references with scanned patches of the same row and column; when the
// positions do not pair every patch once, patches go together in their order.
std::vector<int> pairedOrder(const int* referenceRowColumns, const int* scannedRowColumns, int count)
{
    failUnless(referenceRowColumns && scannedRowColumns, KZR_INVALID_PTR);
    // emplace keeps the first scan at a position and ignores later ones. A repeated scanned
    // position therefore leaves fewer distinct positions than references, and the loop below ends
    // with the empty order.
    std::map<std::pair<int, int>, int> scannedAt;
    for (int i = 0; i < count; ++i)
        scannedAt.emplace(std::make_pair(scannedRowColumns[2 * i], scannedRowColumns[2 * i + 1]), i);
    std::vector<int> order;
    // Keeps a negative count from turning into a huge size.
    std::vector<bool> taken(size_t(std::max(count, 0)), false);
    for (int i = 0; i < count; ++i) {
        const auto found = scannedAt.find({referenceRowColumns[2 * i], referenceRowColumns[2 * i + 1]});
        // Two references at one position would share a scan, and a reference without a scan has no
        // partner. Either case drops the whole pairing, since a partial order would be too short
        // for scanPatches.
        if (found == scannedAt.end() || taken[size_t(found->second)])
            return {};
        taken[size_t(found->second)] = true;
        order.push_back(found->second);
    }
    return order;
}

// The path as UTF-8; an empty one fails with KZR_FILE_NAME_ERROR before any patch is read.
std::string pathOfProfile(QuvUniStringRef path)
{
    std::string text = checkedHandle(path)->utf8();
    failUnless(!text.empty(), KZR_FILE_NAME_ERROR);
    return text;
}

// The base name of the file, for the profile's description.
std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // Cuts only the last extension, so "/a/scan.v2.icc" gives "scan.v2". A dot in first place is
    // part of the name: ".scan" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Both creations end here. It checks the parameter object, path, target code and patches in that
// order, builds the profile into the file at path, and returns an object holding the fit
// statistics. An empty order pairs the patches by index.
QuvInputProfileRef buildInputProfile(int targetCode, const QuvColorRef* referenceLab, const QuvColorRef* scannedRgb,
    int referenceCount, int scannedCount, const std::vector<int>& order, QuvProfileInputParamsRef params,
    QuvUniStringRef path, KZRStatus* status) noexcept
{
    // Carries the builder's own status out of the lambda, which can otherwise only return the
    // handle.
    KZRStatus built = KZR_SUCCESS;
    QuvInputProfileRef profile = apiCall(status, [&]() -> QuvInputProfileRef {
        ProfileInputParams* input = checkedHandle(params);
        const std::string output = pathOfProfile(path);
        failUnless(SP::isKnownTargetCode(targetCode), KZR_UNSUPPORTED_INPUT_TARGET_TYPE);
        const std::vector<SP::ScanPatch> patches = scanPatches(referenceLab, scannedRgb, referenceCount, scannedCount, order);
        SP::BuildParameters parameters;
        parameters.targetCode = targetCode;
        parameters.profileVersion = input->profileVersion;
        parameters.description = baseNameOf(output);
        parameters.metadata = {{"CreatorApp", "Palimor"}};
        const SP::BuildResult result = SP::buildScannerProfile(patches, parameters, output);
        // Scan statistics go into the caller's parameter object before the status is judged. They
        // can thus be read after a failed build too, except for these two statuses, which leave
        // the earlier values in place.
        if (result.status != SP::StatusUnsupportedTarget && result.status != SP::StatusBadParameter) {
            const SP::ScanStatistics& scan = result.scan;
            input->statistics = {scan.highlightClipPercent, scan.shadowClipPercent, scan.neutralRampBumps,
                scan.initialDeltaE, scan.maximumInitialDeltaE, scan.averageGamma};
        }
        // Overexposure counts as a result with a warning: the profile object is still made. Other
        // statuses apart from success end the call here.
        if (result.status != SP::StatusSuccess && result.status != SP::StatusOverexposed)
            fail(KZRStatus(result.status));
        built = KZRStatus(result.status);
        return makeRef<_QuvInputProfile>(result.fit).leak();
    });
    // Reports the warning once apiCall is done. The caller can therefore get a valid handle
    // together with a status other than KZR_SUCCESS, and must still release it.
    if (profile && built != KZR_SUCCESS)
        reportStatus(status, built);
    return profile;
}

// Shared by the getters below. The reference points into the profile object, so it may be used
// only while the handle is alive; the getters copy the numbers out at once.
const SP::FitStatistics& fitOf(QuvInputProfileRef profile)
{
    return checkedHandle(profile)->fit;
}

}

QuvInputProfileRef QuvProfileScannerCreate(int targetCode, const QuvColorRef* referenceLab, const QuvColorRef* scannedRGB,
    int referenceCount, int scannedCount, QuvProfileInputParamsRef params, QuvUniStringRef path,
    KZRStatus* status) noexcept
{
    // The empty order pairs reference i with scan i.
    return buildInputProfile(targetCode, referenceLab, scannedRGB, referenceCount, scannedCount, {}, params, path, status);
}

QuvInputProfileRef QuvProfileScannerGenericCreate(const QuvColorRef* referenceLab, const QuvColorRef* scannedRGB,
    int referenceCount, int scannedCount, const int* referenceRowColumns, const int* scannedRowColumns,
    QuvProfileInputParamsRef params, QuvUniStringRef path, KZRStatus* status) noexcept
{
    std::vector<int> order;
    // The pairing runs before buildInputProfile and so needs its own error capture. Unequal or
    // non-positive counts skip it and leave order empty; unequal ones are then refused in
    // scanPatches.
    const KZRStatus pairing = apiStatus([&] {
        if (referenceCount == scannedCount && referenceCount > 0)
            order = pairedOrder(referenceRowColumns, scannedRowColumns, referenceCount);
    });
    // Stops here, so that a failed pairing isn't taken for an empty order, which would mean
    // pairing by index.
    if (pairing != KZR_SUCCESS) {
        reportStatus(status, pairing);
        return nullptr;
    }
    return buildInputProfile(11, referenceLab, scannedRGB, referenceCount, scannedCount, order, params, path, status);
}

double QuvInputProfileGetAverageDeltaEAll(QuvInputProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return fitOf(profile).averageDeltaEAll; });
}

double QuvInputProfileGetAverageDeltaECMC(QuvInputProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return fitOf(profile).averageDeltaECmc; });
}

double QuvInputProfileGetAverageDeltaEInGamut(QuvInputProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return fitOf(profile).averageDeltaEInGamut; });
}

double QuvInputProfileGetAverageDeltaECMCInGamut(QuvInputProfileRef profile, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return fitOf(profile).averageDeltaECmcInGamut; });
}

void QuvInputProfileGetPercentInAndOutGamut(QuvInputProfileRef profile, int* inGamut, int* outOfGamut,
    KZRStatus* status) noexcept
{
    apiCall(status, [&] {
        const SP::FitStatistics& fit = fitOf(profile);
        *requiredPointer(inGamut) = fit.inGamut;
        *requiredPointer(outOfGamut) = fit.outOfGamut;
    });
}

void QuvInputProfileRelease(QuvInputProfileRef profile) noexcept
{
    releaseHandle(profile);
}
