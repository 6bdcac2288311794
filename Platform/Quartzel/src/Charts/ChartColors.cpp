/*
 * Makes chart colours numbered from 1 and formats numbers for charts. The array form builds on the
 * list form and passes ownership of the colours on to the receiver of the array.
 */
#include "ChartColors.h"

#include "../Objects/ColorArrays.h"
#include "../Objects/NameValueMap.h"

#include <locale>
#include <sstream>

namespace Quartzel::Charts {

std::vector<ColorPtr> numberedColors(const std::vector<std::vector<double>>& values, QuvColorSpace space)
{
    std::vector<ColorPtr> colors;
    colors.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        ColorPtr color = Color::create(space, values[i]);
        NameValueMapPtr location = NameValueMap::create();
        location->set("SampleID", std::to_string(i + 1));
        location->set("SampleName", std::to_string(i + 1));
        color->addUserMap(L"Location", *location);
        colors.push_back(std::move(color));
    }
    return colors;
}

QuvColorRef* handOutNumberedColors(const std::vector<std::vector<double>>& values, QuvColorSpace space, int* count)
{
    std::vector<ColorPtr> colors = numberedColors(values, space);
    // Read before the move, which leaves the vector's size unreliable.
    const int size = int(colors.size());
    QuvColorRef* array = handOutColors(std::move(colors));
    *count = size;
    return array;
}

std::string decimalText(double value, int decimals)
{
    std::ostringstream stream;
    // Keeps the point as decimal sign, whatever the program's locale.
    stream.imbue(std::locale::classic());
    stream.precision(decimals);
    stream << std::fixed << value;
    std::string text = stream.str();
    // Without a point, zeros belong to the number: 100 must not become 1. With two decimals, 2.5
    // goes from "2.50" to "2.5", and 3 from "3.00" through "3." to "3".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

}
