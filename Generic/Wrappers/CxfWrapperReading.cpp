/*
 * Reads CxF documents into engine streams, colours, patches and custom attributes. A document
 * comes from a file or a string, is parsed into a stream, and the stream's named colour groups
 * then fill a patch list. A stream handle of 0 means that there is none; any other handle returned
 * by the open methods must be given to closeStream by the caller. Inside the stream reader
 * failures travel as exceptions, which the public methods turn into a log entry and a false or
 * empty result.
 */
#include "CxfWrapper.h"

#include "CxfEngineText.h"
#include "EngineAttributeMap.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "PatchVec.h"
#include "WholeFile.h"

#include <QFile>

namespace {

const QString StreamSignature = QStringLiteral(
    "CxfWrapper::deSerializeMeasurementsFromCxf(QuvStreamHandle h, PatchList_t& patchList, QMap<QString, QString>& "
    "customAttributes, eDeviceCalibrationStandard& fromCalStd, bool isAnchorCalibration)");
const QString TextSignature =
    QStringLiteral("CxfWrapper::deSerializeMeasurementsFromCxf(QString cxfStr, QMap<QString, QString>& customAttributes)");

QString textUpToNul(const QByteArray& bytes)
{
    // Text after the first NUL is dropped: the bytes "ab", NUL, "cd" give "ab". indexOf answers -1
    // when there is no NUL, and then the whole array is decoded.
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// The colours of a group; false with the engine status.
bool groupColors(QuvStreamHandle stream, const QString& group, QuvColorRef*& colors, int& count, KZRStatus& status)
{
    EngineString name(group);
    // The outputs are reset first, so that values from an earlier group cannot be mistaken for
    // this one's. Callers reuse one status variable for several groups.
    status = KZR_SUCCESS;
    colors = nullptr;
    count = 0;
    QuvCxf3GetColors(stream, name.uniString(), &colors, &count, &status);
    return status == KZR_SUCCESS;
}

// The text must hold a %1, which takes the numeric status.
Exception statusError(const QString& text, KZRStatus status)
{
    return Exception(text.arg(static_cast<int>(status)));
}

}

// The text is assigned only after a complete read; on failure the caller's string keeps its
// earlier value.
bool CxfWrapper::readCxfFile(const QString& path, QString& text)
{
    QByteArray bytes;
    QString why;
    if (!WholeFile::read(path, WholeFile::MaxDocumentBytes, bytes, &why, true)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
        Logger::mainLog()->error(LOG_LOCATION, why);
        return false;
    }
    text = textUpToNul(bytes);
    Logger::mainLog()->info(QStringLiteral("Read in Cxf file: ") + path);
    return true;
}

// Returns a parsed stream that the caller must close, or 0 after logging the reason. The existence
// test comes first so that a missing file gets its own message and no stream is opened for it.
QuvStreamHandle CxfWrapper::openCxf3File(const QString& path)
{
    if (!QFile::exists(path)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CxF3 file not found: %1").arg(path));
        return 0;
    }
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Cxf3 stream open failed: %1").arg(path));
        return 0;
    }
    QByteArray bytes;
    QString why;
    if (!WholeFile::read(path, WholeFile::MaxDocumentBytes, bytes, &why, true)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Cxf3 file open failed: %1").arg(path));
        Logger::mainLog()->error(LOG_LOCATION, why);
        // The stream was opened before the file was read, so from here on each failing exit has to
        // close it.
        closeStream(stream);
        return 0;
    }
    // Decoding and encoding again gives the parser valid UTF-8 that ends at the first NUL, with
    // malformed sequences turned into replacement characters. The array is a named variable
    // because constData() points into it during the call.
    const QByteArray utf8 = textUpToNul(bytes).toUtf8();
    // Parsing counts as done only when the call returns true and the status is also a success.
    if (!QuvCxf3ReadStream(stream, utf8.constData(), &status) || status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error %1 while parsing Cxf3 file: %2")
                                                   .arg(static_cast<int>(status))
                                                   .arg(path));
        closeStream(stream);
        return 0;
    }
    return stream;
}

// The same contract as openCxf3File for text already in memory: a parsed stream for the caller to
// close, or 0 with nothing left open.
QuvStreamHandle CxfWrapper::openCxf3Stream(const QString& text)
{
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Cxf3 stream open failed: %1").arg(static_cast<int>(status)));
        return 0;
    }
    const QByteArray utf8 = text.toUtf8();
    if (!QuvCxf3ReadStream(stream, utf8.constData(), &status) || status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Error %1 while parsing Cxf3 stream").arg(static_cast<int>(status)));
        closeStream(stream);
        return 0;
    }
    return stream;
}

void CxfWrapper::closeStream(QuvStreamHandle stream)
{
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3CloseStream(stream, &status);
}

// Appends the handles of the "Measurement" group to the vector without clearing it, so a second
// call adds to the first one's colours. On failure the vector is unchanged.
bool CxfWrapper::getColors(QuvStreamHandle stream, QVector<QuvColorRef>& colors)
{
    QuvColorRef* read = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!groupColors(stream, QStringLiteral("Measurement"), read, count, status)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error %1 reading Measurement colors from CxF3 file.")
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    for (int i = 0; i < count; ++i)
        colors << read[i];
    return true;
}

// Reads an already parsed stream, which stays open for the caller to close. Exceptions thrown here
// and in readStreamMeasurements end in the catch below, so a caller sees just true or false.
bool CxfWrapper::deSerializeMeasurementsFromCxf(QuvStreamHandle stream, Quvx::PatchList_t& patches,
                                                QMap<QString, QString>& attributes,
                                                eDeviceCalibrationStandard& standard, bool anchor, int target,
                                                int workflowType)
{
    Logger::mainLog()->info(QStringLiteral("Starting ") + StreamSignature);
    try {
        EngineAttributeMap map;
        KZRStatus status = KZR_SUCCESS;
        if (!map.isValid(status))
            throw statusError(QStringLiteral("Error %1 creating NameValueMap."), status);
        // The attributes are collected before the patches, but reach the caller's map only after
        // the measurements were read, so a failed read leaves that map as it was.
        QuvCxf3GetCustomAttributes(stream, map.handle(), &status);
        if (status != KZR_SUCCESS)
            throw statusError(QStringLiteral("Error %1 getting custom attributes."), status);
        // The requested target counts for workflow types 7 and 13 alone. With type 3 and target 2,
        // for example, the target becomes -1, and -1 is also what the caller gets back as the
        // standard.
        if (workflowType != 7 && workflowType != 13)
            target = -1;
        if (!readStreamMeasurements(stream, patches, standard, anchor, target, workflowType))
            return false;
        attributes = map.toQMap();
        // The patches have been through the conversion to the target by now, so the target
        // replaces the standard that was declared for the readings.
        standard = static_cast<eDeviceCalibrationStandard>(target);
        Logger::mainLog()->info(QStringLiteral("Finished ") + StreamSignature);
        return true;
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
        return false;
    }
}

// Fills the patches from the groups of the stream: targets first, then either the UV and VIS pair
// or the plain measurements. Engine failures are thrown, while a failed import of the calibration
// standard returns false. Call it inside a handler for Exception, as
// deSerializeMeasurementsFromCxf does.
bool CxfWrapper::readStreamMeasurements(QuvStreamHandle stream, Quvx::PatchList_t& patches,
                                        eDeviceCalibrationStandard& standard, bool anchor, int target, int workflowType)
{
    QuvColorRef* targets = nullptr;
    int targetCount = 0;
    KZRStatus status = KZR_SUCCESS;
    if (!groupColors(stream, QStringLiteral("Target"), targets, targetCount, status))
        throw statusError(QStringLiteral("Error %1 reading Target colors from CxF3 file."), status);
    Quvx::PatchVec vec(patches);
    if (!vec.quvAddTargets(targets, static_cast<unsigned long>(targetCount)))
        throw Exception(QStringLiteral("Error adding Target colors to patch list."));
    const QString setM0 = QStringLiteral("CxfWrapper::deSerializeMeasurementsFromCxf(): error setting M0 measurements.");
    const QString setM2 = QStringLiteral("CxfWrapper::deSerializeMeasurementsFromCxf(): error setting M2 measurements.");
    QuvColorRef *uv = nullptr, *visible = nullptr;
    int uvCount = 0, visibleCount = 0;
    // Success in reading the UV group decides the branch. A failure here is no error yet; it leads
    // to the plain "Measurement" group, and the next groupColors call resets the status.
    if (groupColors(stream, QStringLiteral("UVMeasurement"), uv, uvCount, status)) {
        if (!groupColors(stream, QStringLiteral("VISMeasurement"), visible, visibleCount, status))
            throw statusError(QStringLiteral("Error %1 reading Visible (non-UV) measurements from CxF3 file."), status);
        // The two groups describe the same patches, so their counts must agree: 24 UV readings
        // beside 23 VIS readings are refused before either set is stored.
        if (uvCount != visibleCount)
            throw Exception(QStringLiteral("UV-include measurement count %1 differs from UV-exclude measurement count %2")
                                .arg(uvCount)
                                .arg(visibleCount));
        // The standard is imported from the group whose readings are about to be used, and before
        // they are stored, so a failure here leaves the measurements unset.
        if (!importCalibrationStandard(stream, QStringLiteral("UVMeasurement"), target, standard, anchor, workflowType))
            return false;
        if (!vec.quvSetMeasurements(ILLUMINATION_M0, uv, static_cast<unsigned long>(uvCount)))
            throw Exception(setM0);
        // The readings without UV go in as M2, and the plain measurements of the other branch do
        // too. M0 is filled only when the file has the pair.
        if (!vec.quvSetMeasurements(ILLUMINATION_M2, visible, static_cast<unsigned long>(visibleCount)))
            throw Exception(setM2);
    } else {
        if (!groupColors(stream, QStringLiteral("Measurement"), visible, visibleCount, status))
            throw statusError(QStringLiteral("Error %1 reading Measurements from CxF3 file. Neither UV data nor "
                                             "Measurements available."),
                              status);
        if (!importCalibrationStandard(stream, QStringLiteral("Measurement"), target, standard, anchor, workflowType))
            return false;
        if (!vec.quvSetMeasurements(ILLUMINATION_M2, visible, static_cast<unsigned long>(visibleCount)))
            throw Exception(setM2);
    }
    // Declaring comes before converting: the conversion needs to know which standard the stored
    // readings are in before it can bring them to the target.
    vec.declareCalibration(standard);
    vec.convertCalibration(static_cast<eDeviceCalibrationStandard>(target));
    return true;
}

// Parses the text itself instead of taking a stream, and lets one engine call deliver colours,
// targets and attributes together. It opens and closes its own stream and does no calibration
// step.
bool CxfWrapper::deSerializeMeasurementsFromCxf(const QString& text, Quvx::PatchList_t& patches,
                                                QMap<QString, QString>& attributes)
{
    Logger::mainLog()->info(QStringLiteral("Starting ") + TextSignature);
    EngineAttributeMap map;
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling patch data: QuvCxf3OpenStream() Error "
                                                              "code: %1")
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    EngineString document(text);
    QuvColorRef *measured = nullptr, *targets = nullptr;
    int count = 0;
    QuvUniStringRef error = nullptr;
    QuvMeasurementDataWithCustomAttributesUnmarshalFromCxf3(stream, document.uniString(), &measured, &targets, &count, 0,
                                                            map.handle(), &error, &status);
    // Both arrays must be there as well as a good status, since both are used below with the one
    // shared count.
    bool read = status == KZR_SUCCESS && measured && targets;
    if (!read) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling patch data from cxf.\n  Error code: "
                                                              "%1\n  CxF error: %2")
                                                   .arg(static_cast<int>(status))
                                                   .arg(EngineString(error).text()));
    } else {
        Quvx::PatchVec vec(patches);
        // Targets are set here, where the stream version adds them.
        if (!vec.quvSetTargets(targets, static_cast<unsigned long>(count))) {
            Logger::mainLog()->error(LOG_LOCATION,
                                     QStringLiteral("CxfWrapper::deSerializeMeasurementsFromCxf(): xrSetTargets() failed."));
            read = false;
        }
        // This runs even when the targets failed, so one call can log both failures; either of
        // them makes the result false.
        if (!vec.quvSetMeasurements(ILLUMINATION_M2, measured, static_cast<unsigned long>(count))) {
            Logger::mainLog()->error(
                LOG_LOCATION, QStringLiteral("CxfWrapper::deSerializeMeasurementsFromCxf(): xrSetMeasurements() failed."));
            read = false;
        }
        // The attributes are handed over once the document was unmarshalled, even if storing the
        // targets or measurements failed.
        attributes = map.toQMap();
    }
    // Success and failure after the opening both pass through here, so the error string and the
    // stream are released in one place.
    if (error)
        QuvUniStringRelease(error);
    closeStream(stream);
    Logger::mainLog()->info(QStringLiteral("Finished ") + TextSignature);
    return read;
}

// Looks up one custom attribute of a CxF text. The answer is empty when the attribute is absent
// and also when anything fails, so the two cannot be told apart by the result.
QString CxfWrapper::customAttributeFromCxf(const QString& text, const QString& name)
{
    QString value;
    QuvStreamHandle stream = 0;
    try {
        KZRStatus status = KZR_SUCCESS;
        stream = QuvCxf3OpenStream(&status);
        if (status != KZR_SUCCESS) {
            // Zero keeps the clean-up at the end from closing a stream whose opening failed.
            stream = 0;
            throw Exception(QStringLiteral("%1 -> Error opening stream.").arg(LOG_LOCATION));
        }
        EngineAttributeMap map;
        if (!map.isValid(status))
            throw Exception(QStringLiteral("%1 -> Error creating customAttributes.").arg(LOG_LOCATION));
        EngineString document(text);
        QuvColorRef *colors = nullptr, *further = nullptr;
        int count = 0;
        QuvUniStringRef error = nullptr;
        QuvPatchDataWithCustomAttributesUnmarshalFromCxf3(stream, document.uniString(), &colors, &count, &further,
                                                          map.handle(), &error, &status);
        // The message is copied and the engine string released before the check below can throw,
        // as a throw would skip the release.
        const QString errorText = EngineString(error).text();
        if (error)
            QuvUniStringRelease(error);
        // A document without patch colours counts as a failure, even if attributes were read from
        // it.
        if (status != KZR_SUCCESS || !colors || count == 0)
            throw Exception(QStringLiteral("%1 -> Error unmarshalling Patch Set info from Cxf. Error: %2")
                                .arg(LOG_LOCATION, errorText));
        value = map.toQMap().value(name);
    } catch (const Exception& error) {
        // An expected failure is logged as information, an unknown exception as an error.
        Logger::mainLog()->info(error.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QString());
    }
    // Placed after the handlers so that the stream is closed on the normal path and after a caught
    // exception alike.
    if (stream)
        closeStream(stream);
    return value;
}
