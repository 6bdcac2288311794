#pragma once

// The compressor of the maker's controllers: deltaCompress of the compression
// library, loaded from the application tree on the first compression.

#include "DisplayCompression.h"

#include "Compression/DeltaCompress.h"

#include <array>

class DynamicLibrary;

class HarnbyDisplayCompressionMac : public DisplayCompression
{
public:
    using DeltaCompressFunction = int (*)(compression::DELTA_BIT_WIDTH_INFO, int, const uint16_t*, int*, uint8_t*, int,
                                          compression::STEEP_RANGE*, uint16_t*, uint16_t*);

    HarnbyDisplayCompressionMac();
    ~HarnbyDisplayCompressionMac() override;

    bool getCompressedData(const std::vector<unsigned short>& lut, std::vector<unsigned char>& steep,
                           std::vector<unsigned char>& data) override;

    void clearRange();
    bool isLoaded();
    bool getCompressionData(const std::vector<unsigned short>& lut, std::vector<unsigned char>& data);
    bool getSteepData(std::vector<unsigned char>& steep);
    bool getCompressionLength(const std::vector<unsigned short>& values, int& length);

    // The library's path below the application folder.
    static QString compressorLibrary();

private:
    DeltaCompressFunction m_compress = nullptr;
    compression::DELTA_BIT_WIDTH_INFO m_widths{14, 7, 16};
    compression::STEEP_RANGE m_steepRange{};
    unsigned short m_steepWord = 0;
    std::array<unsigned short, 128>* m_steepTable;
    DynamicLibrary* m_library = nullptr;
};
