#include "Coder_p.h"

#include <QCborValue>

namespace quvdev {

// Encoded data starts with the CBOR self-describe tag, so that plain bytes
// (a version number as text, say) are never taken for an encoded value.
static const char selfDescribeTag[] = "\xd9\xd9\xf7";

QByteArray Coder::encode(const QVariant& value)
{
    return QCborValue(QCborKnownTags::Signature, QCborValue::fromVariant(value)).toCbor();
}

Ref<Object> Coder::decode(const QByteArray& bytes)
{
    if (!bytes.startsWith(QByteArray::fromRawData(selfDescribeTag, 3)))
        return nullptr;
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !value.isTag())
        return nullptr;
    return objectFromVariant(value.taggedValue().toVariant());
}

}
