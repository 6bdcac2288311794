/*
 * Ties a LittleCMS context to the object that owns it. The object is the context's user data,
 * which lets the static log handler find it and overwrite its last error with each new one.
 */
#include "LcmsContext.h"

#include <new>

namespace Quartzel {

std::unique_ptr<LcmsContext> LcmsContext::create()
{
    std::unique_ptr<LcmsContext> result(new LcmsContext());
    result->context_ = cmsCreateContext(nullptr, result.get());
    if (!result->context_)
        throw std::bad_alloc();
    cmsSetLogErrorHandlerTHR(result->context_, &LcmsContext::keepError);
    return result;
}

LcmsContext::~LcmsContext()
{
    cmsDeleteContext(context_);
}

void LcmsContext::keepError(cmsContext context, cmsUInt32Number code, const char* text)
{
    auto* self = static_cast<LcmsContext*>(cmsGetContextUserData(context));
    if (!self)
        return;
    self->lastError_.code = code;
    self->lastError_.text = text ? text : "";
}

}
