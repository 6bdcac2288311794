#pragma once

// Turns a LUT into the two byte strings of a compressed LUT upload: the steep
// array and the data array.

#include <QString>

#include <vector>

class DisplayCompression
{
public:
    virtual ~DisplayCompression();
    virtual bool getCompressedData(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                                   std::vector<unsigned char>& data) = 0;

    // Lines of the compression log.
    void log(const QString& text);
    template <typename Element>
    void log(const std::vector<Element>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            log(QStringLiteral("[%1]  %2").arg(i).arg(unsigned(values[i])));
    }
};
