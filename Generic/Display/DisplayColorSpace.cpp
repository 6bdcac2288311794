/*
 * Holds one RGB colour space choice and answers questions about its white point and tone curve
 * from the id. setColorSpace() has the engine check ids 0 to 6 and takes other ids without asking
 * it; factory() hands out an object only when that succeeded, and the caller owns it. The white
 * point and gamma methods depend on m_id alone, apart from the edition's style in gamma().
 */
#include "DisplayColorSpace.h"

#include "EditionFacts.h"
#include "Exception.h"
#include "Logger.h"
#include "OptionTable.h"
#include "RGBPrimaries.h"
#include "xyColorValue.h"

#include "Quartzel.h"

namespace {

// The engine's RGB colour space of ids 0 to 6; -1 for the others.
int engineColorSpace(int id)
{
    // The two numberings swap neighbours: 0 and 1, 2 and 3, 4 and 5 change places, and 6 stays.
    return OptionTable::mapCode({{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 6}}, id, -1);
}

}

DisplayColorSpace::DisplayColorSpace()
    : QObject(nullptr)
{
    KZRStatus status = KZR_SUCCESS;
    m_matchingParams = QuvDisplayMatchingParamsCreate(&status);
    if (status != KZR_SUCCESS) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("QuvDisplayMatchingParamsCreate failed, error = %1.").arg(status));
    }
}

DisplayColorSpace::~DisplayColorSpace()
{
    delete m_primaries;
    if (m_matchingParams)
        QuvDisplayMatchingParamsRelease(m_matchingParams);
}

DisplayColorSpace* DisplayColorSpace::factory(int id)
{
    auto* colorSpace = new DisplayColorSpace();
    if (colorSpace->setColorSpace(id))
        return colorSpace;
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("DisplayColorSpace::factory(%1) failed.").arg(id));
    delete colorSpace;
    return nullptr;
}

bool DisplayColorSpace::setColorSpace(int id)
{
    // Everything is reset before the engine is asked, so after a refusal the object has id -1 and
    // no primaries instead of the previous colour space.
    m_customPrimaries = false;
    m_nativeWhite = false;
    m_id = -1;
    delete m_primaries;
    m_primaries = nullptr;
    const int engineSpace = engineColorSpace(id);
    // Ids without an engine counterpart, such as 9 or 10, skip the check, so only a refusal by the
    // engine makes this method return false.
    if (engineSpace != -1) {
        try {
            KZRStatus status = KZR_SUCCESS;
            QuvDisplayMatchingParamsSetRGBColorSpace(m_matchingParams, engineSpace, &status);
            if (status != KZR_SUCCESS) {
                throw Exception(
                    QStringLiteral("QuvDisplayMatchingParamsSetRGBColorSpace failed, error = %1.").arg(status));
            }
        } catch (const Exception& error) {
            Logger::mainLog()->error(LOG_LOCATION, error.text());
            return false;
        }
    }
    m_nativeWhite = id == 6;
    m_customPrimaries = id == 7 || id == 8;
    m_id = id;
    m_primaries = new RGBPrimaries(id);
    return true;
}

bool DisplayColorSpace::whitePointIlluminant(int& illuminant) const
{
    switch (m_id) {
    case 0: case 1: case 2: case 3: case 5: case 10:
        illuminant = 2;
        return true;
    default:
        return false;
    }
}

bool DisplayColorSpace::whitePoint(Quvx::xyColorValue& white) const
{
    // The first group is the one whitePointIlluminant() reports as D65. Ids 4 and 9 have a
    // chromaticity here but no illuminant there, so a caller should not treat a false from that
    // method as having no white.
    switch (m_id) {
    case 0: case 1: case 2: case 3: case 5: case 10:
        white.setValue(0.3127, 0.329);
        return true;
    case 4:
        white.setValue(0.314, 0.351);
        return true;
    case 9:
        white.setValue(0.31, 0.316);
        return true;
    default:
        return false;
    }
}

bool DisplayColorSpace::gamma(double& value, QString& name) const
{
    const QString standard = QObject::tr("Standard (default)");
    const QString custom = QObject::tr("Custom");
    const bool alternate = EditionFacts::instance()->useAlternateStyle();
    switch (m_id) {
    case 1:
        name = QObject::tr("sRGB");
        return false;
    // The alternate style turns the labels round: id 2 goes from standard 2.2 to custom 2.0, and
    // id 4 from custom 2.6 to standard 2.2.
    case 2:
        name = alternate ? custom : standard;
        // The float constant widens to about 2.20000005, so comparing the result with the double
        // 2.2 for equality fails.
        value = alternate ? 2.0 : static_cast<double>(2.2f);
        return true;
    case 4:
        name = alternate ? standard : custom;
        value = alternate ? static_cast<double>(2.2f) : static_cast<double>(2.6f);
        return true;
    case 10:
        name = custom;
        value = static_cast<double>(m_palSecamGamma);
        return true;
    default:
        name = standard;
        value = static_cast<double>(2.2f);
        return true;
    }
}
