#pragma once

#include "../Icc/LcmsContext.h"
#include "NameValueMap.h"
#include "Quartzel/QuartzelTypes.h"
#include "RefCounted.h"
#include "UniString.h"

#include <memory>
#include <string>

// An ICC profile opened for reading, with a LittleCMS context of its own.
// Texts and maps read from it are kept here and handed out as the profile's.
struct _QuvProfile final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::Profile;

    // KZR_FILE_OPEN_ERROR, KZR_FILE_READ_ERROR or KZR_NOT_VALID_ICC on failure.
    static Quartzel::RefPtr<_QuvProfile> open(const std::string& pathUtf8);

    cmsHPROFILE handle() const noexcept { return profile_.get(); }
    cmsContext context() const noexcept { return context_->get(); }
    const std::string& path() const noexcept { return path_; }

    Quartzel::UniStringPtr description;   // read on first request
    Quartzel::NameValueMapPtr metaData;   // read on first request

private:
    _QuvProfile(std::unique_ptr<Quartzel::LcmsContext> context, Quartzel::LcmsProfile profile, std::string path);
    ~_QuvProfile() override;

    std::unique_ptr<Quartzel::LcmsContext> context_;
    Quartzel::LcmsProfile profile_;
    std::string path_;
};

// A whole profile loaded for editing its tags and saving it again.
struct _QuvEditableICCProfile final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::EditableProfile;

    static Quartzel::RefPtr<_QuvEditableICCProfile> open(const std::string& pathUtf8);

    cmsHPROFILE handle() const noexcept { return profile_.get(); }

private:
    _QuvEditableICCProfile(std::unique_ptr<Quartzel::LcmsContext> context, Quartzel::LcmsProfile profile);
    ~_QuvEditableICCProfile() override;

    std::unique_ptr<Quartzel::LcmsContext> context_;
    Quartzel::LcmsProfile profile_;
};

namespace Quartzel {
using Profile = ::_QuvProfile;
using ProfilePtr = RefPtr<Profile>;
using EditableProfile = ::_QuvEditableICCProfile;
using EditableProfilePtr = RefPtr<EditableProfile>;
}
