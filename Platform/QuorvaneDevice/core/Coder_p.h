#pragma once

#include "Values_p.h"

namespace quvdev {

// The framework's encoding of structured response data (CBOR).
class Coder
{
public:
    static QByteArray encode(const QVariant& value);
    // The decoded object, or null when the bytes are not an encoded value.
    static Ref<Object> decode(const QByteArray& bytes);
};

}
