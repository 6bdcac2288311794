/*
 * Reads printer parameters back into profile settings or a viewing illuminant. The readings run
 * inside guardedReading(): helpers call the engine, check() turns a bad status into an Exception,
 * and the guard logs it and answers false. Engine copies sit in Held objects, so they are released
 * on that path too. Values are gathered first and written afterwards, so a failed engine read
 * leaves the caller's settings or illuminant as they were. PrinterParamsTables translates engine
 * codes into the indexes the settings use.
 */
#include "QuartzelSDKWrapper.h"

#include "BlackCoordinate.h"
#include "EngineString.h"
#include "Exception.h"
#include "Logger.h"
#include "PrinterParamsTables.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelUtilities.h"
#include "ViewingIlluminant.h"

#include <QVector>

#include <functional>

namespace {

// Logged by guardedReading() for anything thrown that is not an Exception, whichever reading was
// running.
const char* const unknownReadingError = "Unknown error in populatePrinterProfileSettingsWithProfileParams()";

// The location goes into the text because guardedReading() logs nothing but that text. Giving both
// strings to one arg() call replaces %1 and %2 in a single pass, so a percent sign in the location
// is not taken for a place marker.
[[noreturn]] void throwReadingFailure(const QString& location, const QString& text)
{
    throw Exception(QStringLiteral("%1 -> %2").arg(location, text));
}

// Belongs right after an engine call, before its value is used. Since it throws on an error, the
// code behind it can count on KZR_SUCCESS, and one status variable can serve a whole reader.
void check(KZRStatus status, const QString& location, const char* function)
{
    if (status != KZR_SUCCESS)
        throwReadingFailure(location, QStringLiteral("Error calling %1()").arg(QString::fromLatin1(function)));
}

// Releases an engine object of the reading when the scope ends.
template <typename Ref, void (*release)(Ref)>
struct Held
{
    // With no constructor declared, callers can fill this member in braces straight from a copy
    // call. Do not copy a Held: both objects would release the same reference.
    Ref ref = nullptr;
    // Also runs while an exception unwinds the stack, which is why the readers put a copy into a
    // Held before they check its status.
    ~Held()
    {
        if (ref)
            release(ref);
    }
};

// What was read for one extra ink. The initial values matter: applyInk() writes 50, 50, false and
// -1 when neither the parameters nor the settings have anything for the ink.
struct InkValues
{
    bool present = false;
    double neutralAmount = 50;
    double hueLikeness = 50;
    bool intelligent = false;
    int curve = -1;
};

// Black values held back until the engine reads are done. start and maximum are derived from the
// curve points and are applied only when there are at least two of them.
struct BlackValues
{
    bool present = false;
    bool useMaximum = false;
    bool intelligent = false;
    int width = 0;
    int curveType = -1;
    QList<BlackCoordinate> points;
    int start = 0;
    double maximum = 0;
};

// Table sizes and adaptation are still engine codes here and are translated when they are written
// to the settings, whereas colorSpace already holds the settings' index.
struct PlainValues
{
    double saturation = 0, smoothness = 0, contrast = 0, neutralizeGray = 0, geometry = 0;
    int bitDepth = 0, aToB = 0, bToA = 0, adaptation = 0, version = 0, embeddedVersion = 0, colorSpace = -1;
};

// Returns -1 when the parameters have no ink limit. An engine error throws instead, so the two
// cases stay apart at this level.
int readInkLimit(QuvProfilePrinterParamsRef params)
{
    KZRStatus status = KZR_SUCCESS;
    // The status is checked before the answer is used; otherwise a failed query could pass for a
    // missing limit.
    const bool has = QuvProfilePrinterParamsHasInkLimit(params, &status);
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsHasInkLimit");
    if (!has)
        return -1;
    Held<QuvInkLimitRef, QuvInkLimitRelease> limit{QuvProfilePrinterParamsInkLimitCopy(params, &status)};
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsInkLimitCopy");
    const int value = QuvInkLimitGetInkValue(limit.ref, &status);
    check(status, LOG_LOCATION, "QuvInkLimitGetInkValue");
    return value;
}

BlackValues readBlackGeneration(QuvProfilePrinterParamsRef params)
{
    BlackValues black;
    KZRStatus status = KZR_SUCCESS;
    black.present = QuvProfilePrinterParamsHasBlackGeneration(params, &status);
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsHasBlackGeneration");
    if (!black.present)
        return black;
    Held<QuvBlackGenerationRef, QuvBlackGenerationRelease> generation{
        QuvProfilePrinterParamsBlackGenerationCopy(params, &status)};
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsBlackGenerationCopy");
    const int type = QuvBlackGenerationGetBlackType(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvBlackGenerationGetBlackType");
    // These are the types createBlackGen() accepts when writing. The type is tested here but not
    // kept in BlackValues.
    if (type < 0 || type > 2)
        throwReadingFailure(LOG_LOCATION, QStringLiteral("Unhandled black type"));
    black.useMaximum = QuvBlackGenerationGetUseMaximumBlack(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvBlackGenerationGetUseMaximumBlack");
    black.intelligent = QuvBlackGenerationGetIsIntelligentBlackEnabled(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvBlackGenerationGetIsIntelligentBlackEnabled");
    // The cast drops the fraction: a width of 37.8 is read as 37.
    black.width = int(QuvBlackGenerationGetBlackWidth(generation.ref, &status));
    check(status, LOG_LOCATION, "QuvBlackGenerationGetBlackWidth");
    black.curveType = PrinterParamsTables::strengthCode(QuvBlackGenerationGetCurveType(generation.ref, &status));
    check(status, LOG_LOCATION, "QuvBlackGenerationGetCurveType");
    const int count = QuvBlackGenerationGetCurveNumberOfPoints(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvBlackGenerationGetCurveNumberOfPoints");
    // Without points, the flags, the width and the curve type are still returned, with an empty
    // point list.
    if (count <= 0)
        return black;
    QVector<double> x(count);
    QVector<double> y(count);
    QuvBlackGenerationGetCurvePoints(generation.ref, x.data(), y.data(), count, &status);
    check(status, LOG_LOCATION, "QuvBlackGenerationGetCurvePoints");
    for (int i = 0; i < count; ++i)
        black.points.append(BlackCoordinate(x[i], y[i]));
    // The start is the y value of the second point and the maximum the x value of the last, both
    // cut to whole numbers. With x = {0, 40, 95.5} and y = {0, 20.7, 80}, start is 20 and maximum
    // is 95. A single point gives no start, as y[1] would lie outside the vector.
    if (count >= 2)
        black.start = int(y[1]);
    black.maximum = int(x[count - 1]);
    return black;
}

// ink counts from 1, as in the writer. A missing ink comes back with present false and the default
// values, and applyInk() decides what takes its place.
InkValues readInkGeneration(QuvProfilePrinterParamsRef params, int ink)
{
    InkValues values;
    KZRStatus status = KZR_SUCCESS;
    values.present = QuvProfilePrinterParamsHasExtraColorInkGeneration(params, ink, &status);
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsHasExtraColorInkGeneration");
    if (!values.present)
        return values;
    Held<QuvInkGenerationRef, QuvInkGenerationRelease> generation{
        QuvProfilePrinterParamsExtraColorInkGenerationCopy(params, ink, &status)};
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsExtraColorInkGenerationCopy");
    values.neutralAmount = QuvInkGenerationGetNeutralAmount(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvInkGenerationGetNeutralAmount");
    values.hueLikeness = QuvInkGenerationGetHueLikeness(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvInkGenerationGetHueLikeness");
    values.intelligent = QuvInkGenerationGetPreserveGamut(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvInkGenerationGetPreserveGamut");
    const int count = QuvInkGenerationGetCurveNumberOfPoints(generation.ref, &status);
    check(status, LOG_LOCATION, "QuvInkGenerationGetCurveNumberOfPoints");
    // A vector cannot have a negative size, so a count of -1 gives empty ones. The point query is
    // then skipped, but inkCurveFromPoints() still receives the count as the engine gave it.
    QVector<double> amounts(qMax(count, 0));
    QVector<double> positions(qMax(count, 0));
    if (count > 0) {
        QuvInkGenerationGetCurvePoints(generation.ref, amounts.data(), positions.data(), count, &status);
        check(status, LOG_LOCATION, "QuvInkGenerationGetCurvePoints");
    }
    values.curve = PrinterParamsTables::inkCurveFromPoints(amounts.constData(), positions.constData(), count);
    return values;
}

PlainValues readPlainValues(QuvProfilePrinterParamsRef params)
{
    PlainValues plain;
    KZRStatus status = KZR_SUCCESS;
// Expands to two statements and uses the local plain, params and status, so it fits only this
// function and must not be the body of an if without braces. #function puts the getter's name into
// the error text.
#define READ(field, function)               \
    plain.field = function(params, &status); \
    check(status, LOG_LOCATION, #function)
    READ(saturation, QuvProfilePrinterParamsGetSaturation);
    READ(smoothness, QuvProfilePrinterParamsGetSmoothness);
    READ(contrast, QuvProfilePrinterParamsGetContrast);
    READ(neutralizeGray, QuvProfilePrinterParamsGetNeutralizeGray);
    READ(bitDepth, QuvProfilePrinterParamsGetTableBitDepth);
    READ(aToB, QuvProfilePrinterParamsGetTableSizeAToBEnum);
    READ(bToA, QuvProfilePrinterParamsGetTableSizeBToAEnum);
    READ(adaptation, QuvProfilePrinterParamsGetChromaticAdaptation);
    READ(geometry, QuvProfilePrinterParamsGetGeometry);
    READ(version, QuvProfilePrinterParamsGetProfileVersion);
    READ(embeddedVersion, QuvProfilePrinterParamsGetEmbeddedProfileVersion);
#undef READ
    // Read without the macro, because one value has to be turned into an error between the call
    // and the check.
    const QuvColorSpace space = QuvProfilePrinterParamsGetColorSpace(params, &status);
    // "None" counts as a failed read.
    if (space == QuvColorSpace(29))
        status = KZR_FAILURE;
    check(status, LOG_LOCATION, "QuvProfilePrinterParamsGetColorSpace");
    plain.colorSpace = PrinterParamsTables::colorSpaceIndex(space);
    return plain;
}

// Runs one reading: a failure is logged and answers false.
bool guardedReading(const std::function<bool()>& reading)
{
    try {
        return reading();
    } catch (const Exception& failure) {
        // A text from throwReadingFailure() already begins with the location, so none is passed
        // here.
        Logger::mainLog()->info(failure.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QString::fromLatin1(unknownReadingError));
    }
    return false;
}

// Picks the source of an ink's values: the parameters, else the settings, else the defaults of
// InkValues. It is called after the reset, so the settings it falls back on are those in force
// after it, not the ones the caller passed in.
void applyInk(ProfileSettingsInfo& settings, int ink, const InkValues& read)
{
    InkValues values = read;
    if (!read.present) {
        // The settings' own ink when they carry extra inks, else the defaults.
        if (settings.plusNColorInfo()) {
            values.neutralAmount = settings.neutralAmount(ink);
            values.hueLikeness = settings.hueLikeness(ink);
            values.intelligent = settings.intelligentInk(ink);
            values.curve = settings.inkCurve(ink);
        }
    }
    // When the settings' own ink was chosen, these write its values back. With no extra inks at
    // all they write the defaults, so the four fields are set on every path.
    settings.setNeutralAmount(ink, values.neutralAmount);
    settings.setHueLikeness(ink, values.hueLikeness);
    settings.setIntelligentInk(ink, values.intelligent);
    settings.setInkCurve(ink, values.curve);
}

}

int QuartzelSDKWrapper::inkCurveFromPoints(const double* amounts, const double* positions, int count)
{
    return PrinterParamsTables::inkCurveFromPoints(amounts, positions, count);
}

int QuartzelSDKWrapper::printerParamsInkLimit(QuvProfilePrinterParamsRef params)
{
    // A missing limit and a failed reading both answer -1. limit is assigned only once
    // readInkLimit() has returned, so the guard's own result can be ignored.
    int limit = -1;
    guardedReading([&] {
        limit = readInkLimit(params);
        return true;
    });
    return limit;
}

bool QuartzelSDKWrapper::populatePrinterProfileSettingsWithInkParams(QuvProfilePrinterParamsRef params,
                                                                     ProfileSettingsInfo& settings,
                                                                     bool withWhitePoint)
{
    return guardedReading([&] {
        const int inkLimit = readInkLimit(params);
        const BlackValues black = readBlackGeneration(params);
        // Ink 1 goes to slot 0 and ink 4 to slot 3. The four are queried whatever the colour
        // space, and a missing one is simply marked as not present.
        InkValues inks[4];
        for (int ink = 1; ink <= 4; ++ink)
            inks[ink - 1] = readInkGeneration(params, ink);
        const PlainValues plain = readPlainValues(params);
        KZRStatus status = KZR_SUCCESS;
        // Neither put into a Held nor released, because this map stays the parameters'. Its status
        // is not passed to check() either: with no map or an error the attributes are empty and
        // the reading goes on.
        QuvNameValueMapRef map = QuvProfilePrinterParamsGetCustomAttributes(params, &status);
        const QMap<QString, QString> attributes =
            map && status == KZR_SUCCESS ? QuartzelUtilities::nameValueMapToQMap(map) : QMap<QString, QString>();

        // The settings change from here on. Keep engine reads that can throw above this line, or a
        // failure would leave the settings half filled.
        settings.reset(withWhitePoint);
        settings.setColorSpace(plain.colorSpace);
        settings.setInkLimit(inkLimit);
        // Without a black generation the values of the reset stay.
        if (black.present) {
            settings.setBlackCurveType(black.curveType);
            // With fewer than two points no start was taken from the curve, so neither start nor
            // maximum is written and the reset's values stay.
            if (black.points.size() >= 2) {
                settings.setBlackStart(black.start);
                settings.setMaxBlack(black.maximum);
            }
            settings.setBlackWidth(black.width);
            settings.setBlackCoordinates(black.points);
            settings.useMaximumBlack = black.useMaximum;
            settings.setIntelligentBlack(black.intelligent);
        }
        for (int ink = 1; ink <= 4; ++ink)
            applyInk(settings, ink, inks[ink - 1]);
        settings.setSaturation(plain.saturation);
        settings.setSmoothness(plain.smoothness);
        settings.setContrast(plain.contrast);
        settings.setNeutralizeGray(plain.neutralizeGray);
        settings.setTableBitDepth(plain.bitDepth);
        // Engine codes become settings indexes here, the opposite direction to tableSizeEnum() and
        // adaptationCode() in the writer.
        settings.setAToBTableSize(PrinterParamsTables::tableSizeIndex(plain.aToB));
        settings.setBToATableSize(PrinterParamsTables::tableSizeIndex(plain.bToA));
        settings.setChromaticAdaptation(PrinterParamsTables::adaptationIndex(plain.adaptation));
        settings.setProfileVersion(plain.version);
        settings.setEmbeddedProfileVersion(plain.embeddedVersion);
        settings.setGeometry(plain.geometry);
        // Comes last, so the attributes are applied to settings that already hold the values read
        // above.
        settings.fromCustomAttributes(attributes, withWhitePoint);
        return true;
    });
}

namespace {

ViewingIlluminant measuredIlluminant(QuvIlluminantRef light)
{
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef curve = QuvIlluminantGetIlluminantCurve(light, &status);
    check(status, LOG_LOCATION, "QuvIlluminantGetIlluminantCurve");
    Quvx::SpectralColorValue spectrum;
    // The value may take the curve or refuse it, and the comparison below tells which: the same
    // pointer means the value now holds it, a different one means it has to be released here.
    spectrum = curve;
    // A colour the value refused is still ours.
    if (static_cast<_QuvColor*>(spectrum) != curve && curve)
        QuvColorRelease(curve);
    ViewingIlluminant illuminant(spectrum);
    QuvUniStringRef name = QuvIlluminantGetName(light, &status);
    check(status, LOG_LOCATION, "QuvIlluminantGetName");
    illuminant.setName(fromUniString(name));
    return illuminant;
}

// Chooses how to build the illuminant by the engine's type code: 0 gives a spectrum with a name, 5
// a temperature, 6 and 8 are refused, and other codes are passed on as they are. A light of type 5
// with a CCT of 5000 becomes ViewingIlluminant(5000.0).
ViewingIlluminant illuminantOf(QuvIlluminantRef light, QuvIlluminantType type)
{
    switch (int(type)) {
    case 0:
        return measuredIlluminant(light);
    case 5: {
        KZRStatus status = KZR_SUCCESS;
        const double temperature = QuvIlluminantGetCCT(light, &status);
        check(status, LOG_LOCATION, "QuvIlluminantGetCCT");
        return ViewingIlluminant(temperature);
    }
    case 6:
    case 8:
        // Needs no break: throwReadingFailure() is declared [[noreturn]], so control cannot run on
        // into the default case.
        throwReadingFailure(LOG_LOCATION, QStringLiteral("Unsupported illuminant type - %1").arg(int(type)));
    default:
        return ViewingIlluminant(type);
    }
}

}

// True does not promise an illuminant: parameters without one also succeed and leave the argument
// as it was. On false the argument is unchanged too, as it is assigned only after the last test.
bool QuartzelSDKWrapper::populatePrinterProfileSettingsWithProfileParams(QuvProfilePrinterParamsRef params,
                                                                         ViewingIlluminant& illuminant)
{
    return guardedReading([&] {
        KZRStatus status = KZR_SUCCESS;
        const bool has = QuvProfilePrinterParamsHasViewIlluminant(params, &status);
        check(status, LOG_LOCATION, "QuvProfilePrinterParamsHasViewIlluminant");
        if (!has)
            return true;
        Held<QuvViewingEnvironmentRef, QuvViewingEnvironmentRelease> environment{
            QuvProfilePrinterParamsViewIlluminantCopy(params, &status)};
        check(status, LOG_LOCATION, "QuvProfilePrinterParamsViewIlluminantCopy");
        // Declared after environment, so the light is released first when the lambda ends.
        Held<QuvIlluminantRef, QuvIlluminantRelease> light{
            QuvViewingEnvironmentCreateIlluminantCopy(environment.ref, &status)};
        check(status, LOG_LOCATION, "QuvViewingEnvironmentCreateIlluminantCopy");
        const QuvIlluminantType type = QuvIlluminantGetType(light.ref, &status);
        // A type of -1 counts as a failed read even when the engine reports success.
        if (int(type) == -1)
            status = KZR_FAILURE;
        check(status, LOG_LOCATION, "QuvIlluminantGetType");
        const ViewingIlluminant read = illuminantOf(light.ref, type);
        // An illuminant the writer could not write again is refused here.
        KZRStatus made = KZR_SUCCESS;
        // This environment is only a trial and is released at once. The pointer alone decides,
        // since createViewingEnvRef() returns null whenever it fails.
        QuvViewingEnvironmentRef usable = QuartzelSDKWrapper::instance()->createViewingEnvRef(read, made);
        if (!usable)
            throwReadingFailure(LOG_LOCATION, QStringLiteral("Unusable viewing illuminant"));
        QuvViewingEnvironmentRelease(usable);
        illuminant = read;
        return true;
    });
}
