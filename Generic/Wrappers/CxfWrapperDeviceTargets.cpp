/*
 * Imports measurement colours from a CxF3 file as patches that carry a device value computed with
 * a printer profile. readMeasurementsFromFile walks the colour groups of the stream, takes
 * spectral data where a group has it and L*a*b* otherwise, and passes the colours on. Each colour
 * then becomes a patch holding its original value, an L*a*b* value and a device value. A stream
 * error ends the import, while a colour that can't be converted is dropped alone. Small lookups in
 * engine maps and colour space arrays are here too.
 */
#include "CxfWrapper.h"

#include "EngineString.h"
#include "Exception.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "SpectralColorValue.h"

#include <QFile>

#include <memory>

namespace {

// Group names of a stream; throws Exception with the read error.
QStringList groupNamesOf(QuvStreamHandle stream, const QString& failure)
{
    // The failure text must still contain one open placeholder, which receives the status code.
    // Either a false return or a bad status counts as an error.
    QuvUniStringRef* names = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3GetQuartzelColorGroupNames(stream, &names, &count, &status) || status != KZR_SUCCESS)
        throw Exception(failure.arg(static_cast<int>(status)));
    QStringList groups;
    for (int i = 0; i < count; ++i)
        groups << EngineString(names[i]).text();
    return groups;
}

// Spectral (12) when the group holds it, else L*a*b* (1), else none (-1).
int importSpaceOf(QuvStreamHandle stream, const QString& group, const QString& failure)
{
    int* spaces = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    EngineString name(group);
    QuvCxf3GetColorSpacesForGroupID(stream, name.uniString(), &spaces, &count, &status);
    if (status != KZR_SUCCESS)
        throw Exception(failure.arg(static_cast<int>(status)));
    // The outer loop runs over the wanted spaces, not the stored ones, so preference beats storage
    // order: a group listing 1 and then 12 still gives 12.
    for (int wanted : {int(kQuvColorSpace_Spectral), int(kQuvColorSpace_Lab)}) {
        if (CxfWrapper::containsColorSpace(spaces, count, wanted))
            return wanted;
    }
    return -1;
}

// Adds the L*a*b* (made from a spectrum when needed) and the device value
// of the profile to the patch; throws Exception when a step fails.
void addDeviceTargets(Quvx::Patch& patch, Quvx::ColorValue& value, const QString& profilePath)
{
    // For an L*a*b* colour the patch's existing value is used directly and no second L*a*b* target
    // is added.
    Quvx::ColorValue* lab = &value;
    if (value.colorSpace() == kQuvColorSpace_Spectral) {
        auto& spectrum = static_cast<Quvx::SpectralColorValue&>(value);
        // The spectrum is brought to the default range first, keeping its own calibration
        // standard, because the L*a*b* step below works from that copy.
        Quvx::SpectralColorValue standard;
        if (!spectrum.convertTo(standard, Quvx::SpectralRange(), spectrum.calibrationStandard()))
            throw Exception(QStringLiteral("Conversion of spectral to standard range failed."));
        // The unique_ptr frees the new value if the conversion fails and throws before the patch
        // receives it.
        auto converted = std::make_unique<Quvx::LabColorValue>();
        if (!standard.convertTo(*converted, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
            throw Exception(QStringLiteral("Convert Spectral-to-Lab failed"));
        // The plain pointer is taken before release(), which empties the unique_ptr; the profile
        // conversion below still needs the object.
        lab = converted.get();
        patch.addTargetColor(converted.release());
    }
    // This check makes the static_cast below valid, because a value that was neither spectral nor
    // L*a*b* reaches this point unconverted.
    if (lab->colorSpace() != kQuvColorSpace_Lab)
        throw Exception(QStringLiteral("Unsupported colorspace %1").arg(static_cast<int>(lab->colorSpace())));
    Quvx::ColorValue* device = nullptr;
    if (!static_cast<Quvx::LabColorValue*>(lab)->convertWithProfile(profilePath, device) || !device)
        throw Exception(QStringLiteral("Convert Lab-to-device failed"));
    patch.addTargetColor(device);
}

}

// Adds to patches without clearing it and returns whether the list holds anything at the end.
// Patches from before the call count, and so do those from groups read before an error, so true
// does not mean that the file was read completely.
bool CxfWrapper::readMeasurementsFromFile(const QString& profilePath, const QString& cxfPath,
                                          Quvx::PatchList_t& patches)
{
    QuvStreamHandle stream = 0;
    try {
        if (!QFile::exists(cxfPath))
            throw Exception(QStringLiteral("%1 -> CxF3 file not found: '%2'").arg(LOG_LOCATION, cxfPath));
        stream = openCxf3File(cxfPath);
        if (!stream)
            throw Exception(QStringLiteral("%1 -> Cxf3 stream open failed: '%2'").arg(LOG_LOCATION, cxfPath));
        // The second placeholder is filled with a literal %1, which leaves a slot for the code. A
        // later arg(5) turns "Error %1 reading" into "Error 5 reading".
        const QString failure = QStringLiteral("%1 -> Error %2 reading Measurement colors from CxF3 file '%3'.")
                                    .arg(LOG_LOCATION, QStringLiteral("%1"), cxfPath);
        for (const QString& group : groupNamesOf(stream, failure)) {
            const int space = importSpaceOf(stream, group, failure);
            // A group with neither supported space is skipped without an error, so other groups in
            // the file can still be imported.
            if (space < 0)
                continue;
            QuvColorRef* colors = nullptr;
            int count = 0;
            KZRStatus status = KZR_SUCCESS;
            EngineString name(group);
            QuvCxf3GetColorsByColorSpace(stream, name.uniString(), static_cast<QuvColorSpace>(space), &colors, &count,
                                         &status);
            if (status != KZR_SUCCESS)
                throw Exception(failure.arg(static_cast<int>(status)));
            colorsToDeviceFromQuvColorRef(colors, count, profilePath, patches);
        }
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text().isEmpty()
                                                   ? QStringLiteral("Error reading Measurement colors from CxF3 file.")
                                                   : error.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown error reading Measurement colors from CxF3 file."));
    }
    if (stream)
        closeStream(stream);
    return !patches.isEmpty();
}

// Returns true even when colours were dropped, so the caller has to look at patches. If the second
// of three colours fails, two patches are added and their positions no longer match the colour
// indexes.
bool CxfWrapper::colorsToDeviceFromQuvColorRef(const QVector<QuvColorRef>& colors, const QString& profilePath,
                                               Quvx::PatchList_t& patches)
{
    for (int i = 0; i < colors.size(); ++i) {
        // The patch is appended first and filled through a reference, which holds only while the
        // list is not changed. The handler below takes the same patch off again.
        patches.append(Quvx::Patch());
        Quvx::Patch& patch = patches.last();
        try {
            Quvx::ColorValue* value = Quvx::ColorValue::colorValueFactory(colors[i]);
            // When the patch refuses the value it has not taken ownership, so the value is deleted
            // here; deleting null after a failed factory call does nothing.
            if (!value || !patch.addTargetColor(value)) {
                delete value;
                throw Exception(QStringLiteral("Unsupported color"));
            }
            addDeviceTargets(patch, *value, profilePath);
        } catch (const Exception& error) {
            Logger::mainLog()->info(QStringLiteral("CxfWrapper::colorsToDeviceFromQuvColorRef(): %1; color %2 ignored.")
                                        .arg(error.text())
                                        .arg(i));
            patches.removeLast();
        }
    }
    return true;
}

// Copies the engine's array into a vector for the overload above. A null array or a count of zero
// gives an empty vector and adds no patches.
bool CxfWrapper::colorsToDeviceFromQuvColorRef(const QuvColorRef* colors, int count, const QString& profilePath,
                                               Quvx::PatchList_t& patches)
{
    QVector<QuvColorRef> copied;
    for (int i = 0; colors && i < count; ++i)
        copied << colors[i];
    return colorsToDeviceFromQuvColorRef(copied, profilePath, patches);
}

// Looks up a number stored as text in a named map of the colour. The return value says whether the
// entry exists, not whether it is a number: text such as "abc" gives true with value 0.
bool CxfWrapper::colorUserMapInt(QuvColorRef color, const QString& mapName, const QString& key, int& value)
{
    value = 0;
    EngineString name(mapName);
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvColorGetUserMap(color, name.uniString(), &status);
    if (!map || status != KZR_SUCCESS) {
        QuvNameValueMapRelease(map);
        return false;
    }
    EngineString entry(key);
    QuvUniStringRef text = QuvNameValueMapGetValue(map, entry.uniString(), &status);
    const bool found = text && status == KZR_SUCCESS;
    // The number is read before the string and the map are released below.
    if (found)
        value = EngineString(text).text().toInt();
    if (text)
        QuvUniStringRelease(text);
    QuvNameValueMapRelease(map);
    return found;
}

// A null array is treated as empty, so callers may pass on whatever the engine returned.
bool CxfWrapper::containsColorSpace(const int* colorSpaces, int count, int colorSpace)
{
    for (int i = 0; colorSpaces && i < count; ++i) {
        if (colorSpaces[i] == colorSpace)
            return true;
    }
    return false;
}
