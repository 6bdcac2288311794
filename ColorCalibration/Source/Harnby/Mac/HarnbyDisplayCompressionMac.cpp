/*
 * Compresses a lookup table with a function taken from a dynamic library and packs the steep-range
 * data that comes with it. getCompressedData runs two steps in a fixed order: getCompressionData
 * calls the library and leaves the steep range, word and table in members, and getSteepData then
 * turns those members into bytes. The library is loaded on first use and kept for later calls.
 */
#include "HarnbyDisplayCompressionMac.h"

#include "CalException.h"
#include "DynamicLibrary.h"
#include "Logger.h"
#include "SourceLocation.h"
#include "Util.h"

#include <QDebug>

#include <cstring>
#include <memory>

QString HarnbyDisplayCompressionMac::compressorLibrary()
{
    return QStringLiteral("../Frameworks/libCompression.so.1");
}

// The table starts as zeros and belongs to this object, which deletes it in the destructor.
HarnbyDisplayCompressionMac::HarnbyDisplayCompressionMac() : m_steepTable(new std::array<unsigned short, 128>()) {}

HarnbyDisplayCompressionMac::~HarnbyDisplayCompressionMac()
{
    delete m_steepTable;
}

void HarnbyDisplayCompressionMac::clearRange()
{
    // Without this reset, getSteepData could report the range of the previous table. The steep
    // table itself keeps its old content, which is not read while the range's first byte is 0.
    std::memset(&m_steepRange, 0, sizeof m_steepRange);
    m_steepWord = 0;
}

bool HarnbyDisplayCompressionMac::isLoaded()
{
    // m_library is set for good only when the function was found too, so a non-null value means
    // m_compress can be called.
    if (m_library)
        return true;
    const QString path = Util::appPath() + QStringLiteral("/") + compressorLibrary();
    qDebug().noquote() << path;
    Logger* logger = Logger::getInstance();
    logger->message(QStringLiteral("Loading compression library at '%1'.").arg(path));
    m_library = DynamicLibrary::getInstance(path);
    if (!m_library) {
        logger->error(CAL_LOCATION, QStringLiteral("Could not load compression library."));
        return false;
    }
    if (!m_library->loadFunction(QStringLiteral("deltaCompress"), m_compress)) {
        logger->error(CAL_LOCATION, QStringLiteral("Could not initialize compression library."));
        // The instance is given back and the pointer cleared, so the next call tries the load
        // again.
        DynamicLibrary::freeInstance(path);
        m_library = nullptr;
        return false;
    }
    return true;
}

bool HarnbyDisplayCompressionMac::getCompressedData(const std::vector<unsigned short>& lut,
                                                    std::vector<unsigned char>& steep, std::vector<unsigned char>& data)
{
    log(QStringLiteral("--- Uncompressed Data ---"));
    log(lut);
    try {
        if (!getCompressionData(lut, data))
            throw CalException(QStringLiteral("getCompressionData() failed."));
        if (!getSteepData(steep))
            throw CalException(QStringLiteral("getSteepData() failed."));
        return true;
    } catch (const CalException& e) {
        log(e.message());
        return false;
    }
}

bool HarnbyDisplayCompressionMac::getCompressionData(const std::vector<unsigned short>& lut,
                                                     std::vector<unsigned char>& data)
{
    if (!isLoaded())
        return false;
    data.clear();
    clearRange();
    std::vector<unsigned short> values;
    values.reserve(lut.size());
    // Dropping two bits turns 16-bit entries into 14-bit ones: 65535 becomes 16383.
    for (unsigned short value : lut)
        values.push_back((unsigned short)(value >> 2));
    try {
        int length = 0;
        // The library is called twice with the same values, first without a buffer to learn the
        // size, then with one of that size.
        if (!getCompressionLength(values, length))
            throw CalException(QStringLiteral("getCompressionLength() failed."));
        // At least one byte is allocated, and a negative length cannot turn into a huge size_t.
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[size_t(length > 0 ? length : 1)]);
        const int result = m_compress(m_widths, int(values.size()), values.data(), &length, buffer.get(), 128,
                                      &m_steepRange, &m_steepWord, m_steepTable->data());
        if (result != 0)
            throw CalException(QStringLiteral("Failed to get compressed data. error = %1.").arg(result));
        // The second call may change length, and the result is cut to what it reports.
        data.assign(buffer.get(), buffer.get() + (length > 0 ? length : 0));
        log(QStringLiteral("--- Compressed Data ---"));
        log(data);
        return true;
    } catch (const CalException& e) {
        log(e.message());
        // The caller gets an empty vector on failure, not a partial result.
        data.clear();
        return false;
    }
}

bool HarnbyDisplayCompressionMac::getCompressionLength(const std::vector<unsigned short>& values, int& length)
{
    if (!isLoaded())
        return false;
    length = 0;
    const int result = m_compress(m_widths, int(values.size()), values.data(), &length, nullptr, 128, nullptr, nullptr,
                                  nullptr);
    if (result == 0)
        return true;
    log(QStringLiteral("Failed to get compression size. error = %1.").arg(result));
    return false;
}

bool HarnbyDisplayCompressionMac::getSteepData(std::vector<unsigned char>& steep)
{
    steep.clear();
    // A zero first byte means there is no steep range; that counts as success with an empty
    // vector.
    if (m_steepRange.bytes[0] == 0)
        return true;
    try {
        if (!m_steepTable)
            throw CalException(QStringLiteral("NULL steep table."));
        // Six range bytes, two for the word and 128 entries of two bytes make 264 bytes, with the
        // low byte first in each pair.
        steep.insert(steep.end(), m_steepRange.bytes, m_steepRange.bytes + 6);
        steep.push_back((unsigned char)(m_steepWord & 0xFF));
        steep.push_back((unsigned char)(m_steepWord >> 8));
        for (unsigned short entry : *m_steepTable) {
            steep.push_back((unsigned char)(entry & 0xFF));
            steep.push_back((unsigned char)(entry >> 8));
        }
        log(QStringLiteral("--- Steep data---"));
        log(steep);
        return true;
    } catch (const CalException& e) {
        log(e.message());
        return false;
    }
}
