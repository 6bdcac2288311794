/*
 * Writes one measured ambient colour as CxF3 text and reads it back, with luminance and lux
 * carried as custom attributes of display parameters. Writing picks the colour, collects the
 * attributes, has the engine build the document and then releases the engine objects in one place.
 * Reading opens a stream, leaves the work to readAmbientStream and closes the stream whatever the
 * result. Both directions return false on failure and log engine errors.
 */
#include "CxfWrapper.h"

#include "ColorValue.h"
#include "EngineAttributeMap.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <memory>

namespace {

// Writer and reader share these keys; changing one makes the value in texts already written
// unreadable.
const QString LuminanceKey = QStringLiteral("Orvy_Luminance");
const QString LuxKey = QStringLiteral("Lux");

// The colour an ambient text carries: spectral, else Yxy, else XYZ as Yxy.
std::unique_ptr<Quvx::ColorValue> ambientColor(const Quvx::MeasuredColorValue& measured)
{
    Quvx::ColorValue* value = nullptr;
    // The order sets the preference: Yxy is asked for only when there is no spectral value.
    if (measured.color().colorValue(kQuvColorSpace_Spectral, value) || measured.color().colorValue(kQuvColorSpace_Yxy, value))
        return std::unique_ptr<Quvx::ColorValue>(Quvx::ColorValue::colorValueFactory(value));
    Quvx::XYZColorValue* xyz = nullptr;
    if (measured.color().colorValue(kQuvColorSpace_XYZ, value) && value->toXYZ(xyz)) {
        auto yxy = std::make_unique<Quvx::YxyColorValue>();
        if (xyz->convertTo(*yxy))
            return yxy;
    }
    // No usable colour; the caller turns this into a failed write.
    return nullptr;
}

// Luminance and lux both depend on a Yxy value: without one the map stays empty, even if a lux
// value is known or the colour itself was converted from XYZ.
QMap<QString, QString> ambientAttributes(const Quvx::MeasuredColorValue& measured)
{
    QMap<QString, QString> attributes;
    Quvx::ColorValue* value = nullptr;
    Quvx::YxyColorValue* yxy = nullptr;
    if (!measured.color().colorValue(kQuvColorSpace_Yxy, value) || !value->toYxy(yxy))
        return attributes;
    // Six significant digits are kept, so 123.45678 is written as "123.457".
    attributes.insert(LuminanceKey, QString::number(yxy->Y(), 'g', 6));
    double lux = 0;
    if (measured.lux(lux))
        attributes.insert(LuxKey, QString::number(lux, 'g', 6));
    return attributes;
}

}

bool CxfWrapper::serializeAmbientMeasurementToCxf(const Quvx::MeasuredColorValue& measured, QString& text)
{
    // Emptied first, so a failed write leaves no earlier text behind.
    text.clear();
    // Declared outside the try block so that the release code after the handlers can reach them
    // however far the work got.
    QuvProfileDisplayParamsRef params = nullptr;
    QuvUniStringRef document = nullptr;
    QuvUniStringRef error = nullptr;
    bool made = false;
    try {
        // Must live until the marshal call is done, since the colour array below holds a reference
        // obtained from it.
        std::unique_ptr<Quvx::ColorValue> color = ambientColor(measured);
        if (!color)
            throw Exception(QStringLiteral("%1 -> Unknown ambient measurement type from : serializeAmbientMeasurementToCxf()")
                                .arg(LOG_LOCATION));
        KZRStatus status = KZR_SUCCESS;
        params = QuvProfileDisplayParamsCreate(&status);
        if (!params || status != KZR_SUCCESS)
            throw Exception(QStringLiteral("%1 -> Error creating custom attributes for cxf. Error code: %2")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(status)));
        const QMap<QString, QString> attributes = ambientAttributes(measured);
        // Without attributes the parameters are still passed on, just with no map set; the reader
        // accepts that.
        if (!attributes.isEmpty()) {
            EngineAttributeMap map;
            map.insert(attributes);
            QuvProfileDisplayParamsSetCustomAttributes(params, map.handle(), &status);
        }
        QuvColorRef colors[] = {color->quvUpdate()};
        status = KZR_SUCCESS;
        document = QuvAmbientDataMarshalToCxf3(1, colors, params, &error, &status);
        // Taken as a QString here because the engine string is released further down.
        const QString written = EngineString(document).text();
        if (written.isEmpty() || status != KZR_SUCCESS)
            throw Exception(QStringLiteral("%1 -> Error marshaling patch data to cxf. Error code: %2 and cxf3 error : %3")
                                .arg(LOG_LOCATION)
                                .arg(static_cast<int>(status))
                                .arg(EngineString(error).text()));
        text = written;
        made = true;
    } catch (const Exception& failure) {
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown error from serializeAmbientMeasurementToCxf()"));
    }
    // Reached after success and failure alike, as the handlers above swallow the exceptions.
    // References never filled in are still null and are skipped.
    for (QuvUniStringRef string : {document, error}) {
        if (string)
            QuvUniStringRelease(string);
    }
    if (params)
        QuvProfileDisplayParamsRelease(params);
    return made;
}

bool CxfWrapper::deSerializeAttributesFromCxf(const QString& text, Quvx::MeasuredColorValue& measured, double& luminance)
{
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling ambient data: QuvCxf3OpenStream() "
                                                              "Error code: %1")
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    // The result is held back so that the stream is closed on both outcomes; the status of closing
    // does not affect it.
    const bool read = readAmbientStream(stream, text, measured, luminance);
    QuvCxf3CloseStream(stream, &status);
    if (read)
        Logger::mainLog()->info(QStringLiteral("Finished CxfWrapper::deSerializeAttributesFromCxf(QString cxfStr)"));
    return read;
}

bool CxfWrapper::readAmbientStream(QuvStreamHandle stream, const QString& text, Quvx::MeasuredColorValue& measured,
                                   double& luminance)
{
    EngineString document(text);
    QuvColorRef* colors = nullptr;
    int count = 0;
    QuvProfileParamsRef params = nullptr;
    QuvUniStringRef error = nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvAmbientDataUnmarshalFromCxf3(stream, document.uniString(), &colors, &count, &params, &error, &status);
    // The message is copied out before its engine string is released, and is needed for the log
    // entry below.
    const QString errorText = EngineString(error).text();
    if (error)
        QuvUniStringRelease(error);
    if (!colors || count < 1 || status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling ambient data from cxf.\n  Error code: "
                                                              "%1\n  CxF error: %2")
                                                   .arg(static_cast<int>(status))
                                                   .arg(errorText));
        return false;
    }
    // Only the first colour is used, however many the document holds.
    Quvx::ColorValue* value = Quvx::ColorValue::colorValueFactory(colors[0]);
    if (!value || !measured.addColorValue(value))
        return false;
    // A colour without parameters is a full success; luminance and lux then keep what the caller
    // had.
    if (!params)
        return true;
    // The map stays the parameters'. Parameters without attributes (an
    // ambient colour written without a Yxy value) read as no attributes.
    QuvNameValueMapRef map = QuvProfileDisplayParamsGetCustomAttributes(params, &status);
    // By now the colour has been added, so a false from here leaves measured changed.
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error unmarshaling custom attributes in ambient data from "
                                                              "cxf. Error code: %1")
                                                   .arg(static_cast<int>(status)));
        return false;
    }
    const QMap<QString, QString> attributes = EngineAttributeMap::pairsOf(map);
    // A missing key leaves the caller's luminance alone, while a text that is no number reads as
    // 0.
    if (attributes.contains(LuminanceKey))
        luminance = attributes.value(LuminanceKey).toDouble();
    if (attributes.contains(LuxKey))
        measured.setLux(attributes.value(LuxKey).toDouble());
    return true;
}
