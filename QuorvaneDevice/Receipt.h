#pragma once

#include "Type.h"

#include <string>

namespace QuorvaneDevice {

// The receipt of a sent command; responses are matched with isEqualTo.
class Receipt : public Type
{
public:
    Receipt(QuvTypeRef receipt, bool owned);
    // A fresh framework receipt of that name (owning).
    explicit Receipt(const std::string& name);
    Receipt(const Receipt& other) = default;
    Receipt& operator=(const Receipt& other) = default;
};

}
