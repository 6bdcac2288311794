/*
 * Holds one framework reference, retains what it stores and compares holders through the
 * framework's own equality. Construction, copying and assignment refuse a null reference with an
 * exception, so a holder becomes empty through deallocate.
 */
#include "Type.h"

#include "DeviceException.h"

namespace QuorvaneDevice {

Type::Type(QuvTypeRef value, bool owned)
{
    if (!value)
        THROW_DEVICE_EXCEPTION("NULL value");
    m_reference = QuvRetain(value);
    m_owned = owned;
}

Type::Type(const Type& other)
{
    if (!other.m_reference)
        THROW_DEVICE_EXCEPTION("NULL QuvTypeRef");
    m_reference = QuvRetain(other.m_reference);
}

Type& Type::operator=(const Type& other)
{
    if (!other.m_reference || !m_reference)
        THROW_DEVICE_EXCEPTION("NULL QuvTypeRef");
    // Going on with the same object would drop its owned flag, so self-assignment leaves it as it
    // is.
    if (&other == this)
        return *this;
    // Retained before our own reference goes, in case both name one object.
    QuvTypeRef kept = QuvRetain(other.m_reference);
    deallocate();
    m_reference = kept;
    m_owned = false;
    return *this;
}

Type::~Type()
{
    // An explicitly emptied holder has nothing left to give back.
    if (m_reference)
        deallocate();
}

void Type::deallocate()
{
    // A second explicit call raises an exception; the destructor tests first because it must not
    // throw.
    if (!m_reference)
        THROW_DEVICE_EXCEPTION("NULL QuvTypeRef");
    if (m_owned)
        QuvRelease(m_reference);
    m_reference = nullptr;
    m_owned = false;
}

bool Type::isEqualTo(const Type& other) const
{
    return QuvEqual(HELD_REFERENCE(), other.m_reference) != 0;
}

QuvTypeRef Type::heldReference(int line, const char* function, const char* file) const
{
    // The position comes from the caller through HELD_REFERENCE, so the exception names the
    // operation that needed the reference, not this helper.
    if (!m_reference)
        throw DeviceException(line, function, file, "NULL QuvTypeRef");
    return m_reference;
}

}
