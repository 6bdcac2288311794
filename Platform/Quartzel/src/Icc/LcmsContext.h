#pragma once

#include <lcms2.h>

#include <memory>
#include <string>

namespace Quartzel {

// A LittleCMS context of its own for one engine object, so that objects used
// on different threads never share LittleCMS state. Its log handler keeps the
// last error code and text.
class LcmsContext {
public:
    struct LastError {
        cmsUInt32Number code = 0;
        std::string text;
    };

    static std::unique_ptr<LcmsContext> create();
    ~LcmsContext();
    LcmsContext(const LcmsContext&) = delete;
    LcmsContext& operator=(const LcmsContext&) = delete;

    cmsContext get() const noexcept { return context_; }
    const LastError& lastError() const noexcept { return lastError_; }

private:
    LcmsContext() = default;
    static void keepError(cmsContext context, cmsUInt32Number code, const char* text);

    cmsContext context_ = nullptr;
    LastError lastError_;
};

// Closes a LittleCMS profile handle.
struct ProfileCloser {
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using LcmsProfile = std::unique_ptr<void, ProfileCloser>;

}
