/*
 * Reads a CxF3 document through the engine's stream calls and hands its colours on as patch lists.
 * open() or openText() records the source and gets a stream, parse() feeds the bytes to that
 * stream, and the group queries then work on m_stream alone, so callers have to keep that order.
 * Measured colours pass from readGroupColors() through a colour space test and the choice of an
 * illumination condition to storeMeasurements(). Calibration is handled separately:
 * detectCalibrationStandard() finds or asks for the standard, and convertToKova() takes a source
 * standard by name and works through a group's spectral colours.
 */
#include "CxfFile.h"

#include "CalibrationStandardNames.h"
#include "QuartzelSDKWrapper.h"
#include "CxfEngineText.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "EngineString.h"
#include "ImportDeclareAndConvertDialog.h"
#include "Logger.h"
#include "MeasurementConditionNames.h"
#include "OverrideCursor.h"
#include "PatchVec.h"
#include "WholeFile.h"

#include <QuorvaneStandard.h>

#include <QCoreApplication>
#include <QVector>

namespace {

int statusCode(KZRStatus status)
{
    return static_cast<int>(status);
}

}

CxfFile::CxfFile() = default;

// A virtual call made in a destructor resolves to this class, so an override of close() in a
// derived class does not run here.
CxfFile::~CxfFile()
{
    if (m_stream != 0)
        close();
    m_file.close();
}

// The document check comes first and short-circuits the QFile open, so a refused file is never
// opened. On success the file stays open but unread, because parse() does the reading.
bool CxfFile::open(const QString& path)
{
    m_fileName = path;
    m_text.clear();
    m_file.setFileName(path);
    QString why;
    if (!WholeFile::isReadableDocument(path, WholeFile::MaxDocumentBytes, &why)
        || !m_file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3 file open failed.\nfile: %1").arg(m_fileName));
        // The check's own reason gets a second log entry, but only when it supplied one.
        if (!why.isEmpty())
            Logger::mainLog()->error(LOG_LOCATION, why);
        return false;
    }
    return openStream();
}

// The file name is emptied because later messages quote it and would otherwise name an earlier
// file. The UTF-8 bytes wait in m_text until parse().
bool CxfFile::openText(const QString& text)
{
    m_fileName.clear();
    m_text = text.toUtf8();
    return openStream();
}

// On failure m_stream is set to 0, the value that isOpen(), close() and the destructor take to
// mean that there is no stream.
bool CxfFile::openStream()
{
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3 stream open failed.\nfile: %1\nerror:%2")
                                                   .arg(m_fileName)
                                                   .arg(statusCode(status)));
        m_stream = 0;
        return false;
    }
    m_stream = stream;
    return true;
}

// Needs a stream from open() or openText(). m_parsed turns true only when the engine both returns
// success and reports a success status.
bool CxfFile::parse()
{
    if (!isOpen())
        return false;
    // An open m_file marks a document that came from disk; otherwise the text held in memory is
    // used. The read is capped at the same limit that open() passed to the document check.
    const QByteArray bytes = m_file.isOpen() ? m_file.read(WholeFile::MaxDocumentBytes) : m_text;
    // The source is given up before the result is known, so another parse(), even after a failure,
    // needs a new open() or openText().
    m_file.close();
    m_text.clear();
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3ReadStream(m_stream, bytes.constData(), &status) || status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3 parse failed.\nfile: %1\nerror: %2")
                                                   .arg(m_fileName)
                                                   .arg(statusCode(status)));
        return false;
    }
    m_parsed = true;
    return true;
}

// Returns true only when there was a stream and the engine closed it without error. The handle and
// the parsed flag are reset in either case, so a failed close is not tried again by the
// destructor.
bool CxfFile::close()
{
    bool closed = false;
    if (m_stream != 0) {
        KZRStatus status = KZR_SUCCESS;
        QuvCxf3CloseStream(m_stream, &status);
        closed = status == KZR_SUCCESS;
    }
    m_stream = 0;
    m_parsed = false;
    return closed;
}

// More than a plain query: it logs an error when there is no stream, which lets parse() return at
// once without a message of its own.
bool CxfFile::isOpen()
{
    if (m_stream != 0)
        return true;
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3 file must be opened first.\nfile: %1").arg(m_fileName));
    return false;
}

bool CxfFile::isParsed()
{
    return m_parsed;
}

// Names are appended to the list, not put in place of its contents, so pass an empty list to get
// this document's groups alone.
bool CxfFile::objectTypes(QStringList& names)
{
    QuvUniStringRef* read = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3GetQuartzelColorGroupNames(m_stream, &read, &count, &status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3 error getting object types.\nfile: %1\nerror: %2")
                                                   .arg(m_fileName)
                                                   .arg(statusCode(status)));
        return false;
    }
    for (int i = 0; i < count; ++i)
        names << wideText(read[i]);
    return true;
}

// Collects the groups that hold at least one of the wanted colour spaces. Matches are appended to
// found and success is judged by whether it is empty, so the caller should pass an empty list.
bool CxfFile::findMeasurementObjectTypes(const QList<int>& colorSpaces, QStringList& found)
{
    QStringList groups;
    if (!objectTypes(groups))
        return false;
    for (const QString& group : groups) {
        int* spaces = nullptr;
        int count = 0;
        KZRStatus status = KZR_SUCCESS;
        QuvUniStringRef name = newWideString(group);
        QuvCxf3GetColorSpacesForGroupID(m_stream, name, &spaces, &count, &status);
        QuvUniStringRelease(name);
        for (int wanted : colorSpaces) {
            // The qMax() turns a negative count into an empty range; without it the end pointer
            // would lie before the start.
            if (!std::count(spaces, spaces + qMax(count, 0), wanted))
                continue;
            Logger::mainLog()->info(QStringLiteral("CxF3: found colorspace '%1' in ObjectType '%2'.")
                                        .arg(QuartzelSDKWrapper::colorSpaceName(wanted), group));
            found << group;
            // One match is enough. Without the break, a group holding two of the wanted spaces
            // would be listed twice.
            break;
        }
    }
    if (found.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3: No L*a*b* or Spectral colors found.\n"));
        return false;
    }
    return true;
}

// Logs nothing itself but returns the engine status, so that each caller can report the failure in
// its own words. The engine's copy of the group name is released on success and failure alike.
bool CxfFile::readGroupColors(const QString& objectType, QuvColorRef*& colors, int& count, KZRStatus& status)
{
    status = KZR_SUCCESS;
    QuvUniStringRef name = newWideString(objectType);
    QuvCxf3GetColors(m_stream, name, &colors, &count, &status);
    QuvUniStringRelease(name);
    return status == KZR_SUCCESS;
}

// Fails unless the space that firstColorSpace() gives for the group is the requested one. colors
// and count may already be set when it returns false, so use them only after true.
bool CxfFile::getColorObjects(const QString& objectType, QuvColorSpace colorSpace, QuvColorRef*& colors, int& count)
{
    KZRStatus status = KZR_SUCCESS;
    if (!readGroupColors(objectType, colors, count, status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error reading colors.\nObjectType: %1\nError: %2")
                                                   .arg(objectType)
                                                   .arg(statusCode(status)));
        return false;
    }
    const QuvColorSpace space = firstColorSpace(colors, count, status);
    if (status != KZR_SUCCESS || space != colorSpace) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error getting colorspace '%1'.\nObjectType: %2\nError: %3")
                                                   .arg(QuartzelSDKWrapper::colorSpaceName(colorSpace), objectType)
                                                   .arg(statusCode(status)));
        return false;
    }
    return true;
}

// Replaces the contents of patches with the group's colours as targets. Besides RGB and CMYK it
// accepts the codes 13 to 16 inclusive: 13 passes the test, 17 is refused before the document is
// read.
bool CxfFile::getTargetColors(const QString& objectType, QuvColorSpace colorSpace, Quvx::PatchList_t& patches)
{
    const bool accepted = colorSpace == kQuvColorSpace_RGB || colorSpace == kQuvColorSpace_CMYK ||
                          (colorSpace >= 13 && colorSpace <= 16);
    if (!accepted) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported colorspace '%1'.\nObjectType: %2")
                                                   .arg(QuartzelSDKWrapper::colorSpaceName(colorSpace), objectType));
        return false;
    }
    QuvColorRef* colors = nullptr;
    int count = 0;
    if (!getColorObjects(objectType, colorSpace, colors, count)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getTargetColors(): getColorObjects() failed."));
        return false;
    }
    // Cleared only after the colours have been read and checked, so any earlier failure leaves the
    // caller's patches as they were.
    patches.clear();
    Quvx::PatchVec vec(patches);
    if (!vec.quvAddTargets(colors, static_cast<unsigned long>(count))) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getTargetColors(): quvAddTargets() failed."));
        return false;
    }
    return true;
}

// id is written only on success; after a failure it keeps its former value.
bool CxfFile::getMeasurementID(const QString& objectType, QString& id)
{
    EngineString group(objectType);
    QuvUniStringRef read = nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3GetMeasurementID(m_stream, group.uniString(), &read, &status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral("CxfFile::getMeasurementID(): QuvCxf3GetMeasurementID() failed. objectType=%1, Error=%2.")
                .arg(objectType)
                .arg(statusCode(status)));
        return false;
    }
    // The text is taken into id before the engine's string is released on the next line.
    id = EngineString(read).text();
    QuvUniStringRelease(read);
    return true;
}

// A true result means only that the engine answered. code can still be -1, when the engine's value
// does not occur in the illumination table.
bool CxfFile::getDeviceIllumination(const QString& id, int& code)
{
    EngineString measurement(id);
    int engineCode = -1;
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3GetMeasurementIllumination(m_stream, measurement.uniString(), &engineCode, &status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getDeviceIllumination(): "
                                                              "QuvCxf3GetMeasurementIllumination() failed. ID=%1, Error=%2.")
                                                   .arg(id)
                                                   .arg(statusCode(status)));
        return false;
    }
    // The table runs from our code to the engine's, so this is a lookup by value, with -1 as the
    // fallback.
    code = MeasurementConditionNames::instance()->illuminationTable().key(engineCode, -1);
    return true;
}

// Works like getDeviceIllumination(), but with a small table of its own that is filled on first
// use and kept for the life of the object.
bool CxfFile::getDeviceFilterType(const QString& id, int& code)
{
    if (m_filterTypes.isEmpty()) {
        m_filterTypes.insert(0, 1);
        m_filterTypes.insert(1, 2);
    }
    EngineString measurement(id);
    int engineCode = -1;
    KZRStatus status = KZR_SUCCESS;
    if (!QuvCxf3GetMeasurementFilterType(m_stream, measurement.uniString(), &engineCode, &status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getDeviceFilterType(): "
                                                              "QuvCxf3GetMeasurementFilterType() failed. ID=%1, Error=%2.")
                                                   .arg(id)
                                                   .arg(statusCode(status)));
        return false;
    }
    // Looks up by value: engine code 1 gives 0, engine code 2 gives 1, and any other gives -1.
    code = m_filterTypes.key(engineCode, -1);
    return true;
}

// Derives the M condition from the illumination and filter codes of a measurement. A code that
// cannot be read counts as -1 and does not stop the choice.
int CxfFile::conditionFromFile(const QString& id)
{
    int illumination = -1;
    int filter = -1;
    if (!getDeviceIllumination(id, illumination))
        illumination = -1;
    if (!getDeviceFilterType(id, filter))
        filter = -1;
    // Either code being 0 decides for M0 before M1 is considered: illumination 1 with filter 0
    // gives M0, illumination 1 with filter 1 gives M1. Everything else ends as M2, including -1
    // for both.
    if (illumination == 0 || filter == 0)
        return ILLUMINATION_M0;
    return illumination == 1 ? ILLUMINATION_M1 : ILLUMINATION_M2;
}

// Accepts Lab and spectral groups only. Pass ILLUMINATION_NONE to have the condition worked out
// from the file; any other value is used as given.
bool CxfFile::getMeasuredColors(const QString& objectType, Quvx::PatchList_t& patches, int condition)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!readGroupColors(objectType, colors, count, status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error reading colors from CxF3 file.\nObjectType: %1\nError: %2")
                                                   .arg(objectType)
                                                   .arg(statusCode(status)));
        return false;
    }
    const QuvColorSpace space = firstColorSpace(colors, count, status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error getting colorspace '%1'.\nObjectType: %2\nError: %3")
                                                   .arg(QuartzelSDKWrapper::colorSpaceName(space), objectType)
                                                   .arg(statusCode(status)));
        return false;
    }
    if (space != kQuvColorSpace_Lab && space != kQuvColorSpace_Spectral) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unsupported colorspace '%1'.\nObjectType: %2")
                                                   .arg(QuartzelSDKWrapper::colorSpaceName(space), objectType));
        return false;
    }
    // The ID is required even when the caller has fixed the condition, so a group whose ID cannot
    // be read fails in both cases.
    QString id;
    if (!getMeasurementID(objectType, id)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getMeasuredColors(): getMeasurementID failed."));
        return false;
    }
    if (condition == ILLUMINATION_NONE)
        condition = conditionFromFile(id);
    return storeMeasurements(objectType, colors, count, patches, condition);
}

// An empty patch list is filled with new patches from the colours. A list that already has patches
// receives the measurements instead, and keeps its patches.
bool CxfFile::storeMeasurements(const QString& objectType, QuvColorRef* colors, int count, Quvx::PatchList_t& patches,
                                int condition)
{
    Quvx::PatchVec vec(patches);
    const auto mode = static_cast<eIlluminationMode>(condition);
    if (patches.isEmpty()) {
        if (!vec.quvAddMeasurements(mode, colors, static_cast<unsigned long>(count))) {
            Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getMeasuredColors(): quvAddMeasurements failed."));
            return false;
        }
        return true;
    }
    // Existing patches need exactly one colour each: 24 colours for 23 patches are refused before
    // anything is stored.
    if (count != patches.size()) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Cannot import measurements from ObjectType (%1).\nThe number of  "
                                                "measurements (%2) does not equal the current number of patches (%3).\n")
                                     .arg(objectType)
                                     .arg(count)
                                     .arg(patches.size()));
        return false;
    }
    if (!vec.quvSetMeasurements(mode, colors, static_cast<unsigned long>(count))) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxfFile::getMeasuredColors(): quvSetMeasurements failed."));
        return false;
    }
    return true;
}

// The outcome of the read is not reported. text starts out empty, so callers have to expect an
// empty result.
QString CxfFile::calibrationStandard(const QString& objectType)
{
    QString text;
    readCalibrationText(m_stream, objectType, text);
    return text;
}

// The first group with a recognised standard decides, and later groups are not consulted. If none
// has one, or the groups cannot be listed, a modal dialog asks the user, so this has to run on the
// GUI thread.
bool CxfFile::detectCalibrationStandard(const QString& message, int& standard)
{
    standard = CALIBRATION_STANDARD_UNKNOWN;
    QStringList groups;
    if (objectTypes(groups)) {
        for (const QString& group : groups) {
            const int found = calibrationStandardFromName(calibrationStandard(group));
            if (found != CALIBRATION_STANDARD_UNKNOWN) {
                standard = found;
                return true;
            }
        }
    }
    QMap<int, QString> choices = CalibrationStandardNames::instance()->names(1);
    // Unknown is taken out of the choices so that the user has to declare a real standard.
    choices.remove(CALIBRATION_STANDARD_UNKNOWN);
    ImportDeclareAndConvertDialog dialog;
    dialog.setMode(0, QString());
    dialog.setMessage(message);
    dialog.setDeclareChoices(choices);
    OverrideCursor arrow(Qt::ArrowCursor);
    // When the dialog is not accepted, standard stays at CALIBRATION_STANDARD_UNKNOWN as set at
    // the start.
    if (dialog.exec() != 1)
        return false;
    standard = dialog.declared();
    return true;
}

// The location comes in as a parameter so that the log entry points at the step that failed and
// not at this helper.
void CxfFile::reportConversionFailure(const QString& location, const QString& text)
{
    Logger::mainLog()->error(location, text);
    CxfMessages::critical(text);
}

// Handles spectral groups whose source standard is PELD or VORQ. Each failure is both logged and
// shown to the user, so callers need not report it again.
bool CxfFile::convertToKova(const QString& objectType, const QString& sourceStandard)
{
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!readGroupColors(objectType, colors, count, status)) {
        reportConversionFailure(LOG_LOCATION, QCoreApplication::translate("CxfFile", "Error reading CxF colors.\nObjectType: %1\nError: %2")
                                                  .arg(objectType)
                                                  .arg(statusCode(status)));
        return false;
    }
    int coordinates = 0;
    QuvColorSpace space = -1;
    // The first colour stands for the whole group. An empty group would give no colour to ask, so
    // it is turned into a no-data status and reported by the check below.
    if (count > 0 && colors) {
        coordinates = QuvColorGetNumberOfCoordinates(colors[0], &status);
        if (status == KZR_SUCCESS)
            space = QuvColorGetColorSpace(colors[0], &status);
    } else {
        status = KZR_CXF_NO_DATA;
    }
    if (status != KZR_SUCCESS) {
        reportConversionFailure(LOG_LOCATION, QStringLiteral("Error getting colorspace '%1'.\nObjectType: %2\nError: %3")
                                                  .arg(QuartzelSDKWrapper::colorSpaceName(space), objectType)
                                                  .arg(statusCode(status)));
        return false;
    }
    if (space != kQuvColorSpace_Spectral) {
        reportConversionFailure(LOG_LOCATION, QStringLiteral("Cannot convert color data to KOVA: no reflectance data.\nObjectType: %1")
                                                  .arg(objectType));
        return false;
    }
    // -1 marks a standard without a known conversion. The comparison is exact and case-sensitive,
    // so "peld" is refused.
    int sourceCode = -1;
    if (sourceStandard == QLatin1String("PELD"))
        sourceCode = kQuvCalStandard_PELD;
    else if (sourceStandard == QLatin1String("VORQ"))
        sourceCode = kQuvCalStandard_VORQ;
    if (sourceCode < 0) {
        reportConversionFailure(LOG_LOCATION, QStringLiteral("Unsupported transformation from '%1' to KOVA.\nObjectType: %2")
                                                  .arg(sourceStandard, objectType));
        return false;
    }
    // One buffer, sized by the first colour's coordinate count, is shared by all the conversions.
    QVector<double> buffer(coordinates);
    for (int i = 0; i < count; ++i) {
        bool readable = false;
        // Only a colour that was readable and still failed stops the run; an unreadable one is
        // passed over. At such a stop, the colours before it have already been through the
        // conversion.
        if (!transformColorToKova(colors[i], buffer, sourceCode, readable) && readable) {
            reportConversionFailure(LOG_LOCATION, QStringLiteral("Calibration conversion failed for color %1.\nObjectType: %2")
                                                      .arg(i)
                                                      .arg(objectType));
            return false;
        }
    }
    return true;
}
