#pragma once

#include "Type.h"

#include <map>
#include <string>
#include <vector>

namespace QuorvaneDevice {

// The encoded data attached to a response.
class Data : public Type
{
public:
    Data(QuvTypeRef data, bool owned);
    Data(const Data& other) = default;
    Data& operator=(const Data& other) = default;

    // The data decoded as an array of dictionaries of texts.
    std::vector<std::map<std::string, std::string>> arrayFromData() const;
};

}
