#pragma once

#include "Objects/Failure.h"

#include <string>

// A failure with a text for the error out-parameters of the CxF3 calls and
// for the text that QuvCxf3WriteStream hands back when it cannot write.
namespace Quartzel::Cxf3 {

struct DocumentFailure : Failure {
    std::string message;
};

[[noreturn]] inline void failWithMessage(KZRStatus status, std::string message)
{
    throw DocumentFailure{{status}, std::move(message)};
}

// The text of a failure that brings none.
std::string messageOfStatus(KZRStatus status);

}
