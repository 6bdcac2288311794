/*
 * Keeps the settings for building a profile, holds its ink limit within bounds and converts part
 * of the settings to and from text. The ink limit depends on the colour space, so the colour space
 * has to be set before the limit. The extra inks live in a PlusNColorInfo that may be owned or
 * borrowed, and single ink changes go through changeInk(). Black curve points and custom
 * attributes each have a writer and a reader that must agree on format and keys.
 */
#include "ProfileSettingsInfo.h"

#include "OptionTable.h"
#include "PrintingOptionNames.h"
#include "QuartzelSDKWrapper.h"

namespace {

const QString KeyTableType = QStringLiteral("TableType");
const QString KeyPerceptualType = QStringLiteral("PerceptualType");
// In sorted order this key comes before the three coordinate keys, since "T" sorts before "_".
// fromCustomAttributes() relies on that, so keep it in mind when renaming.
const QString KeyWhitePointType = QStringLiteral("ProfileWhitePointType");
const QString KeyWhitePointL = QStringLiteral("ProfileWhitePoint_L");
const QString KeyWhitePointA = QStringLiteral("ProfileWhitePoint_a");
const QString KeyWhitePointB = QStringLiteral("ProfileWhitePoint_b");
const QString KeyProfileFilename = QStringLiteral("ProfileFilename");

// The lower bound in both setInkLimit() and setColorSpace().
constexpr double MinimumInkLimit = 120;
constexpr double UnsetWhitePointValue = -999;

// The largest ink limit of a colour space: 300 for RGB, 100 more per channel
// after that.
double maximumInkLimit(int colorSpace)
{
    // Colour space 0 gives 300, 1 gives 400 and 4 gives 700. The unset value -1 would give 200,
    // which is why setInkLimit() leaves out the cap in that case.
    return 300 + 100 * colorSpace;
}

// QString::number() writes a decimal point in any locale, so the comma stays free as a separator
// in the curve text. 45.5 with 4 decimals becomes "45.5000".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

}

ProfileSettingsInfo::ProfileSettingsInfo()
    : m_plusNColorInfo(new PlusNColorInfo(-1))
{
    reset(true);
}

// A borrowed set is left alone here; its owner must keep it alive as long as this object uses it.
ProfileSettingsInfo::~ProfileSettingsInfo()
{
    if (m_ownsPlusNColorInfo)
        delete m_plusNColorInfo;
}

// Puts the settings back to their defaults but leaves the extra inks and profileFileName as they
// are. With includeWhitePoint false, the white point survives too.
void ProfileSettingsInfo::reset(bool includeWhitePoint)
{
    m_colorSpace = -1;
    m_neutralizeGray = 0;
    m_saturation = 50;
    m_smoothness = 50;
    m_contrast = 50;
    m_intelligentBlack = true;
    useMaximumBlack = false;
    m_maxBlack = 100;
    m_inkLimit = 300;
    m_blackStart = 30;
    m_blackWidth = 50;
    m_geometry = 45;
    m_profileVersion = 4;
    m_embeddedProfileVersion = -1;
    if (includeWhitePoint) {
        // -999 in each coordinate marks "no white point"; it is no colour, so
        // it is set without the colour check that reports a negative L*.
        profileWhitePointType = 0;
        profileWhitePoint = Quvx::LabColorValue();
        profileWhitePoint.setL(UnsetWhitePointValue);
        profileWhitePoint.setA(UnsetWhitePointValue);
        profileWhitePoint.setB(UnsetWhitePointValue);
    }
    m_tableBitDepth = 16;
    m_aToBTableSize = 1;
    m_bToATableSize = 1;
    m_tableType = 0;
    m_perceptualType = 0;
    m_blackType = 0;
    m_blackCurveType = 4;
    // Must come after start, maximum and curve type are set, because the points are derived from
    // them, here from 30, 100 and 4.
    m_blackCoordinates =
        QuartzelSDKWrapper::instance()->getPresetBlackCurvePoints(m_blackStart, int(m_maxBlack), m_blackCurveType);
    m_chromaticAdaptation = 0;
}

void ProfileSettingsInfo::setBlackCoordinates(const QList<BlackCoordinate>& points)
{
    if (&points != &m_blackCoordinates)
        m_blackCoordinates = points;
}

// Caps first, then applies the minimum. In colour space 1 a limit of 500 becomes 400, and 100
// becomes 120. While no colour space is set, only the minimum applies.
void ProfileSettingsInfo::setInkLimit(double limit)
{
    if (m_colorSpace != -1)
        limit = qMin(limit, maximumInkLimit(m_colorSpace));
    m_inkLimit = qMax(limit, MinimumInkLimit);
}

void ProfileSettingsInfo::onInkLimitUpdated(int val)
{
    setInkLimit(double(val));
}

// A real change replaces the ink limit with the maximum of the new space, dropping any limit set
// before: going from 0 to 1 gives 400. Setting the same space again keeps the limit.
void ProfileSettingsInfo::setColorSpace(int colorSpace)
{
    if (colorSpace == m_colorSpace)
        return;
    m_colorSpace = colorSpace;
    m_inkLimit = qMax(MinimumInkLimit, maximumInkLimit(colorSpace));
}

// Deletes the old set only if it is owned and is not the one being passed in, which would
// otherwise be stored after its deletion. Passing the current set again just changes who owns it.
void ProfileSettingsInfo::replacePlusNColorInfo(PlusNColorInfo* info, bool owned)
{
    if (m_ownsPlusNColorInfo && m_plusNColorInfo != info)
        delete m_plusNColorInfo;
    m_plusNColorInfo = info;
    m_ownsPlusNColorInfo = owned;
}

// With owned true, this object takes over the set and deletes it later; the caller must not. A
// null pointer is ignored and the current set stays.
void ProfileSettingsInfo::setPlusNColorInfo(PlusNColorInfo* info, bool owned)
{
    if (info)
        replacePlusNColorInfo(info, owned);
}

// Stores an owned copy, so the caller keeps its set. The copy is made before the old set is
// deleted, so passing the current set works as well.
void ProfileSettingsInfo::setPlusNColorInfo(const PlusNColorInfo* info)
{
    if (info)
        replacePlusNColorInfo(new PlusNColorInfo(*info), true);
}

// color() returns the ink by value, so the change is made on a copy and takes effect only through
// setColor(). Slots outside 1 to 4 are ignored.
template <typename Change>
void ProfileSettingsInfo::changeInk(int slot, Change change)
{
    if (slot < 1 || slot > 4)
        return;
    PlusNColor ink = m_plusNColorInfo->color(slot);
    change(ink);
    m_plusNColorInfo->setColor(slot, ink);
}

void ProfileSettingsInfo::setInkCurve(int slot, int curve)
{
    changeInk(slot, [curve](PlusNColor& ink) { ink.inkCurve = PlusNColor::clampInkCurve(curve); });
}

void ProfileSettingsInfo::setIntelligentInk(int slot, bool on)
{
    changeInk(slot, [on](PlusNColor& ink) { ink.intelligentInk = on; });
}

void ProfileSettingsInfo::setNeutralAmount(int slot, double amount)
{
    changeInk(slot, [amount](PlusNColor& ink) { ink.neutralAmount = amount; });
}

void ProfileSettingsInfo::setHueLikeness(int slot, double likeness)
{
    changeInk(slot, [likeness](PlusNColor& ink) { ink.hueLikeness = likeness; });
}

QString ProfileSettingsInfo::colorToString(const PlusNColor& ink)
{
    return PlusNColorInfo::colorToString(ink);
}

PlusNColor ProfileSettingsInfo::colorFromString(const QString& text)
{
    return PlusNColorInfo::colorFromString(text);
}

// The coordinates are written only for a type above 0, which keeps the -999 markers out of the
// attributes of a reset object.
QMap<QString, QString> ProfileSettingsInfo::toCustomAttributes() const
{
    QMap<QString, QString> attributes;
    attributes.insert(KeyTableType, OptionTable::name(tableTypeNames(), m_tableType));
    attributes.insert(KeyPerceptualType, OptionTable::name(renderingStyleNames(), m_perceptualType));
    attributes.insert(KeyWhitePointType, QString::number(profileWhitePointType));
    if (profileWhitePointType > 0) {
        attributes.insert(KeyWhitePointL, fixed(profileWhitePoint.L(), 4));
        attributes.insert(KeyWhitePointA, fixed(profileWhitePoint.a(), 4));
        attributes.insert(KeyWhitePointB, fixed(profileWhitePoint.b(), 4));
    }
    return attributes;
}

// Keys that are absent or not known leave their settings unchanged. With readWhitePoint false, the
// white-point keys are passed over too.
void ProfileSettingsInfo::fromCustomAttributes(const QMap<QString, QString>& attributes, bool readWhitePoint)
{
    // Keys in sorted order: a white-point type of the same map is read before
    // the coordinates it governs.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QString& key = it.key();
        if (key == KeyTableType) {
            m_tableType = OptionTable::code(tableTypeNames(), it.value(), 0);
        } else if (key == KeyPerceptualType) {
            m_perceptualType = OptionTable::code(renderingStyleNames(), it.value(), 0);
        } else if (key == KeyProfileFilename) {
            profileFileName = it.value();
        } else if (readWhitePoint && key == KeyWhitePointType) {
            bool ok = false;
            const int type = it.value().toInt(&ok);
            if (ok)
                profileWhitePointType = type;
        } else if (readWhitePoint && (key == KeyWhitePointL || key == KeyWhitePointA || key == KeyWhitePointB)) {
            bool ok = false;
            const double value = it.value().toDouble(&ok);
            // Coordinates count only when the type in force is above 0. That is the type just read
            // from the map or, if it had none that parses, the one already set.
            if (!ok || profileWhitePointType <= 0)
                continue;
            if (key == KeyWhitePointL)
                profileWhitePoint.setL(value);
            else if (key == KeyWhitePointA)
                profileWhitePoint.setA(value);
            else
                profileWhitePoint.setB(value);
        }
    }
}

// Writes the number of points, "::" and the points, for example "2::0.00,0.00|100.00,100.00".
// Without points the text is just "0". Values are rounded to two decimals, so finer detail is
// lost.
QString ProfileSettingsInfo::blackCoordinatesToString() const
{
    QString text = QString::number(m_blackCoordinates.size());
    if (m_blackCoordinates.isEmpty())
        return text;
    QStringList points;
    for (const BlackCoordinate& point : m_blackCoordinates)
        points.append(fixed(point.x(), 2) + QLatin1Char(',') + fixed(point.y(), 2));
    return text + QStringLiteral("::") + points.join(QLatin1Char('|'));
}

// Reads the text of blackCoordinatesToString(). A bare "0" has no "::" part and so gives the empty
// list it was written from.
QList<BlackCoordinate> ProfileSettingsInfo::blackCoordinatesFromString(const QString& text)
{
    const QStringList parts = text.split(QStringLiteral("::"));
    if (parts.size() != 2)
        return {};
    const int count = parts.at(0).toInt();
    QList<BlackCoordinate> points;
    for (const QString& piece : parts.at(1).split(QLatin1Char('|'))) {
        // A piece without its second value is not a point; values past the
        // second are not read.
        const QStringList values = piece.split(QLatin1Char(','));
        if (values.size() < 2)
            return {};
        points.append(BlackCoordinate(values.at(0).toDouble(), values.at(1).toDouble()));
    }
    // The leading count guards against a cut or extended text: "3::" followed by two points gives
    // an empty list, not a partial curve.
    return points.size() == count ? points : QList<BlackCoordinate>();
}
