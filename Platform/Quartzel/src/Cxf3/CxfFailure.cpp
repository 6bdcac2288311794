/*
 * Makes a fallback error text from the numeric status alone.
 */
#include "CxfFailure.h"

namespace Quartzel::Cxf3 {

std::string messageOfStatus(KZRStatus status)
{
    return "CxF3 call failed with status " + std::to_string(status);
}

}
