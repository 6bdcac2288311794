/*
 * Builds colour transforms from two profile files or from a chain of open profiles, and applies
 * them to single colours. Each transform gets a newly created lcms context of its own. The handles
 * returned are the caller's to release.
 */
#include "ApiCall.h"
#include "../Icc/IccFile.h"
#include "../Objects/Profile.h"
#include "../Objects/Transform.h"
#include "Quartzel/QuartzelProfiles.h"

using namespace Quartzel;

QuvTransformRef QuvTransformCreateHandleFromTwoProfiles(const char* sourcePathUtf8, const char* destinationPathUtf8,
                                                        int intent, KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        requiredPointer(sourcePathUtf8);
        requiredPointer(destinationPathUtf8);
        // Both files are opened in this context, which then moves into the transform. The two
        // local profiles end with the lambda, after create has used them.
        auto context = LcmsContext::create();
        const LcmsProfile source = openProfileFromFile(context->get(), sourcePathUtf8);
        const LcmsProfile destination = openProfileFromFile(context->get(), destinationPathUtf8);
        return Transform::create(std::move(context), {source.get(), destination.get()}, intent).leak();
    });
}

QuvTransformRef QuvTransformCreate(const QuvProfileRef* profiles, int count, const int* intents,
                                   KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        // At least one profile is needed, which also makes the read of intents[0] below valid.
        failUnless(count > 0, KZR_BAD_PARAMETER);
        requiredPointer(profiles);
        requiredPointer(intents);
        std::vector<cmsHPROFILE> chain;
        for (int i = 0; i < count; ++i)
            chain.push_back(checkedHandle(profiles[i])->handle());
        // Only the first intent is used; the chain keeps the order of the caller's array.
        return Transform::create(LcmsContext::create(), chain, intents[0]).leak();
    });
}

QuvColorRef QuvTransformDoTransform(QuvTransformRef transform, QuvColorRef color, KZRStatus* status) noexcept
{
    return apiCall(status, [&] { return checkedHandle(transform)->apply(*checkedHandle(color)).leak(); });
}

void QuvTransformRelease(QuvTransformRef transform) noexcept
{
    releaseHandle(transform);
}
