#pragma once

#include <QuorvaneDevice/QuorvaneDevice.h>

namespace QuorvaneDevice {

// Holder of one framework reference. The holder always takes a reference of
// its own; only an owning holder gives one back when it ends. Copies and
// assigned holders never own.
class Type
{
public:
    Type(QuvTypeRef value, bool owned);
    Type(const Type& other);
    Type& operator=(const Type& other);
    ~Type();

    // Gives the reference back when owning; the holder is empty afterwards.
    void deallocate();
    bool isEqualTo(const Type& other) const;

    QuvTypeRef typeRef() const { return m_reference; }
    bool isOwned() const { return m_owned; }

protected:
    // The held reference; raises "NULL QuvTypeRef" for the calling
    // operation when the holder is empty.
    QuvTypeRef heldReference(int line, const char* function, const char* file) const;

private:
    QuvTypeRef m_reference = nullptr;
    bool m_owned = false;
};

}

// The held reference of this holder, checked for the calling operation.
#define HELD_REFERENCE() heldReference(__LINE__, __PRETTY_FUNCTION__, __FILE__)
