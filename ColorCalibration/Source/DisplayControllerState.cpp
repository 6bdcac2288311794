// The controller's calibration state: making and discarding it, its values,
// the calibration file of a profile, and the scrambling of calibration files.

#include "CalException.h"
#include "CalibrationFile.h"
#include "CalibrationReader.h"
#include "CalibrationState.h"
#include "CalibrationWriter.h"
#include "DisplayColorSpace.h"
#include "DisplayController.h"
#include "Logger.h"
#include "SourceLocation.h"

#include <QFileInfo>

#include <array>
#include <memory>
#include <mutex>

namespace controllerstate {

// Three permutations of the byte values, one per position modulo 3. Each keeps
// 0 at 0, so that a scrambled text never holds a zero byte that would end it.
constexpr unsigned char scramble(int table, int byte)
{
    // The three factors are odd, so multiplying by them modulo 256 maps no two bytes to the same
    // result. An even factor would make bytes collide, and decrypt could not tell them apart.
    const unsigned factors[3] = {167u, 89u, 211u};
    const unsigned rotations[3] = {3u, 5u, 1u};
    const unsigned product = (factors[table] * unsigned(byte)) & 0xFFu;
    // The product's eight bits are rotated left, which loses none of them. For table 0 and byte
    // 65: 167 * 65 = 10855, which is 103 modulo 256, and 103 rotated by 3 gives 59.
    return (unsigned char)(((product << rotations[table]) | (product >> (8u - rotations[table]))) & 0xFFu);
}

// Lays the three tables end to end, so byte b of table t sits at t * 256 + b; byte 5 of table 2 is
// entry 517. encrypt and decrypt both index by this layout.
constexpr std::array<unsigned char, 768> buildCryptArray()
{
    std::array<unsigned char, 768> table{};
    for (int t = 0; t < 3; ++t)
        for (int b = 0; b < 256; ++b)
            table[size_t(t * 256 + b)] = scramble(t, b);
    return table;
}

constexpr std::array<unsigned char, 768> CRYPT_ARRAY = buildCryptArray();

// Bytes up to the first zero byte.
QByteArray upToZero(const QByteArray& bytes)
{
    // indexOf gives -1 when there is no zero byte, and the whole array is then returned. A zero at
    // index 0 gives an empty array.
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

// The argument order sets the direction of the copy, and the target's old contents are replaced
// whole. The constant true lets the one-line table accessors below return the call directly.
template <typename Lut>
bool copyLut(const Lut& from, Lut& to)
{
    to = from;
    return true;
}

}

// m_state owns the object until discardState deletes it.
bool DisplayController::newState()
{
    m_state = new CalibrationState;
    return true;
}

void DisplayController::discardState()
{
    // Deleting null does nothing, so a second call is harmless. The reset to null matters:
    // calibrationNotLoaded and colorSpace() take a non-null pointer as a live state.
    delete m_state;
    m_state = nullptr;
}

bool DisplayController::isSaveCalibrationSupported()
{
    return false;
}

// True means only that a state object exists. It is already true right after newState, before
// stateLoad has read a file.
bool DisplayController::stateIsCalibrationLoaded()
{
    return m_state != nullptr;
}

// The sense is inverted: true means the state is missing and the caller should give up. The error
// is logged under the caller's location, not this one.
bool DisplayController::calibrationNotLoaded(const char* location)
{
    if (m_state)
        return false;
    Logger::getInstance()->error(QString::fromLatin1(location), QStringLiteral("No calibration state."));
    return true;
}

bool DisplayController::stateSetOptimumContrast(double contrast)
{
    return m_state->setOptimumContrast(contrast);
}

bool DisplayController::stateOptimumContrast(double& contrast)
{
    if (calibrationNotLoaded(CAL_LOCATION_C))
        return false;
    // The fraction is dropped and the result is held in 16 bits, so 1000.7 comes out as 1000.
    contrast = double((unsigned short)(int(m_state->optimumContrast())));
    return true;
}

bool DisplayController::stateSetBrightness(double brightness)
{
    // The state is tested first, and the short circuit then skips colorSpaceNotSet, so a missing
    // state logs one error instead of two.
    if (calibrationNotLoaded(CAL_LOCATION_C) || colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    colorSpace()->m_brightness = brightness;
    return true;
}

bool DisplayController::stateBrightness(double& brightness)
{
    if (calibrationNotLoaded(CAL_LOCATION_C) || colorSpaceNotSet(CAL_LOCATION_C))
        return false;
    brightness = colorSpace()->m_brightness;
    return true;
}

bool DisplayController::stateSetColorMatrix(std::vector<double>& matrix)
{
    return m_state->setColorMatrix(matrix);
}

bool DisplayController::stateColorMatrix(std::vector<double>& matrix)
{
    return m_state->colorMatrix(matrix);
}

// Setters pass the caller's table as the source and getters pass it as the target. These accessors
// use m_state directly, so newState must have run, and they do not check the table's length.
bool DisplayController::stateSetRedPreLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(lut, m_state->m_redPreLut); }
bool DisplayController::stateRedPreLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(m_state->m_redPreLut, lut); }
bool DisplayController::stateSetGreenPreLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(lut, m_state->m_greenPreLut); }
bool DisplayController::stateGreenPreLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(m_state->m_greenPreLut, lut); }
bool DisplayController::stateSetBluePreLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(lut, m_state->m_bluePreLut); }
bool DisplayController::stateBluePreLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(m_state->m_bluePreLut, lut); }
bool DisplayController::stateSetRedPostLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(lut, m_state->m_redPostLut); }
bool DisplayController::stateRedPostLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(m_state->m_redPostLut, lut); }
bool DisplayController::stateSetGreenPostLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(lut, m_state->m_greenPostLut); }
bool DisplayController::stateGreenPostLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(m_state->m_greenPostLut, lut); }
bool DisplayController::stateSetBluePostLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(lut, m_state->m_bluePostLut); }
bool DisplayController::stateBluePostLUT(std::vector<unsigned short>& lut) { return controllerstate::copyLut(m_state->m_bluePostLut, lut); }

QString DisplayController::calibrationFileForProfile(const QString& profile)
{
    // completeBaseName drops the directory and cuts at the last dot. Adding the extension first
    // means that cut takes the extension, so a profile named Office.D65 keeps its own dotted
    // ending.
    const QString name = QFileInfo(profile + CALIBRATION_FILE_EXTENSION).completeBaseName();
    // The folder is joined without a separator, so m_calibrationPath has to end in one. Without a
    // state the result is a bare file name.
    return (m_state ? m_state->m_calibrationPath : QString()) + name + CALIBRATION_FILE_EXTENSION;
}

bool DisplayController::stateSave(const QString& profile, const QString& displayIdentifier)
{
    try {
        if (profile.isEmpty())
            throw CalException(QStringLiteral("Profile filename is empty."));
        if (!m_state)
            throw CalException(QStringLiteral("No calibration state."));
        // Both fields are set before the writer is made, because the writer is given the state.
        // They keep their new values even if writing fails.
        m_state->m_profileName = profile.trimmed();
        m_state->m_displayIdentifier = displayIdentifier;
        std::unique_ptr<CalibrationWriter> writer(CalibrationWriter::factory(m_state, CAL_VAL_SCHEMA_10));
        // A null writer counts as failure and returns false without a log entry here.
        return writer && writer->write(calibrationFileForProfile(profile));
    } catch (const CalException& e) {
        Logger::getInstance()->error(CAL_LOCATION, e.message());
        return false;
    }
}

bool DisplayController::stateLoad(const QString& profile, const QString& displayIdentifier)
{
    try {
        if (profile.isEmpty())
            throw CalException(QStringLiteral("Profile filename is empty."));
        // The file is looked for in the folder of the current state, so the state has to be in
        // place before loading.
        std::unique_ptr<CalibrationReader> reader(
            CalibrationReader::factory(calibrationFileForProfile(profile), displayIdentifier));
        if (!reader)
            throw CalException(QStringLiteral("CalibrationReader::factory() failed."));
        return reader->read(m_state);
    } catch (const CalException& e) {
        Logger::getInstance()->error(CAL_LOCATION, e.message());
        return false;
    }
}

bool DisplayController::stateView(const QString& path, QString& text)
{
    try {
        if (path.isEmpty())
            throw CalException(QStringLiteral("Filename is empty."));
        // Takes a file path as it stands rather than a profile name, so viewing needs no
        // calibration state.
        std::unique_ptr<CalibrationReader> reader(CalibrationReader::factory(path, QString()));
        if (!reader)
            throw CalException(QStringLiteral("CalibrationReader::factory() failed."));
        return reader->readText(text);
    } catch (const CalException& e) {
        Logger::getInstance()->error(CAL_LOCATION, e.message());
        return false;
    }
}

bool DisplayController::readCalibrationHeader(const QString& path, QString& variant, QString& schema,
                                              QString& identifier)
{
    // The reader gets the schema before the variant, the reverse of this method's own parameters.
    // All are QString, so a mix-up would still compile.
    return CalibrationReader::readHeader(path, schema, variant, identifier);
}

bool DisplayController::encrypt(QString& text)
{
    QByteArray bytes = text.toUtf8();
    // The table is picked by byte position, so equal letters differ: "AAA" becomes bytes 59, 51
    // and 39. The cast to unsigned char keeps bytes above 127 from giving a negative index.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(controllerstate::CRYPT_ARRAY[size_t((i % 3) * 256 + (unsigned char)(bytes[i]))]);
    const QByteArray scrambled = controllerstate::upToZero(bytes);
    QString result = QString::fromUtf8(scrambled);
    // fromUtf8 replaces invalid sequences, so a changed round trip shows that the bytes are not
    // UTF-8. Latin-1 then gives each byte the character of the same code.
    if (result.toUtf8() != scrambled)
        result = QString::fromLatin1(scrambled);
    text = result;
    return true;
}

bool DisplayController::decrypt(QString& text)
{
    static std::array<unsigned char, 768> inverse{};
    static std::once_flag built;
    // The inverse tables are filled once, even if several threads arrive together, and are only
    // read afterwards.
    std::call_once(built, [] {
        for (int t = 0; t < 3; ++t)
            for (int j = 0; j < 256; ++j)
                inverse[size_t(t * 256 + controllerstate::CRYPT_ARRAY[size_t(t * 256 + j)])] = (unsigned char)j;
    });
    QByteArray bytes(text.size(), '\0');
    // Each character supplies its low byte, and its position picks the table as in encrypt.
    for (int i = 0; i < text.size(); ++i)
        bytes[i] = char(inverse[size_t((i % 3) * 256 + (text.at(i).unicode() & 0xFF))]);
    // UTF-8 is decoded only after all bytes are restored, since one character may span several
    // positions and so several tables.
    text = QString::fromUtf8(controllerstate::upToZero(bytes));
    return true;
}
