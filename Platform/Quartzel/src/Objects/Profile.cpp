/*
 * Opens ICC profiles from a path, for reading or for editing, each in a LittleCMS context of its
 * own. The object owns both, and the profile must be closed while its context still exists.
 */
#include "Profile.h"

#include "../Icc/IccFile.h"

using namespace Quartzel;

_QuvProfile::_QuvProfile(std::unique_ptr<LcmsContext> context, LcmsProfile profile, std::string path)
    : RefCounted(Kind), context_(std::move(context)), profile_(std::move(profile)), path_(std::move(path))
{
}

// The LittleCMS profile goes before its context.
_QuvProfile::~_QuvProfile()
{
    profile_.reset();
}

ProfilePtr _QuvProfile::open(const std::string& pathUtf8)
{
    auto context = LcmsContext::create();
    // The context comes first because the profile is opened in it. If opening throws, the
    // unique_ptr frees the context.
    LcmsProfile profile = openProfileFromFile(context->get(), pathUtf8);
    return ProfilePtr::adopt(new _QuvProfile(std::move(context), std::move(profile), pathUtf8));
}

_QuvEditableICCProfile::_QuvEditableICCProfile(std::unique_ptr<LcmsContext> context, LcmsProfile profile)
    : RefCounted(Kind), context_(std::move(context)), profile_(std::move(profile))
{
}

_QuvEditableICCProfile::~_QuvEditableICCProfile()
{
    // Closes the profile while its context is alive, as in _QuvProfile.
    profile_.reset();
}

EditableProfilePtr _QuvEditableICCProfile::open(const std::string& pathUtf8)
{
    auto context = LcmsContext::create();
    LcmsProfile profile = openProfileFromFile(context->get(), pathUtf8);
    return EditableProfilePtr::adopt(new _QuvEditableICCProfile(std::move(context), std::move(profile)));
}
