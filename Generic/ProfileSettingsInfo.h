#pragma once

#include "BlackCoordinate.h"
#include "LabColorValue.h"
#include "PlusNColor.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// Every choice that shapes a printer ICC profile: perceptual controls, black
// generation with its K/L curve, ink limit, version, tables, chromatic
// adaptation, the profile's white point and the extra inks' ink generation.
class ProfileSettingsInfo : public QObject
{
    Q_OBJECT
public:
    ProfileSettingsInfo();
    ~ProfileSettingsInfo() override;

    // The extra inks, the CxF3 choice and the file name stay.
    void reset(bool includeWhitePoint);

    double neutralizeGray() const { return m_neutralizeGray; }
    void setNeutralizeGray(double value) { m_neutralizeGray = value; }
    double saturation() const { return m_saturation; }
    void setSaturation(double value) { m_saturation = value; }
    double smoothness() const { return m_smoothness; }
    void setSmoothness(double value) { m_smoothness = value; }
    double contrast() const { return m_contrast; }
    void setContrast(double value) { m_contrast = value; }
    int chromaticAdaptation() const { return m_chromaticAdaptation; }
    void setChromaticAdaptation(int index) { m_chromaticAdaptation = index; }
    QList<BlackCoordinate> blackCoordinates() const { return m_blackCoordinates; }
    void setBlackCoordinates(const QList<BlackCoordinate>& points);
    // 0, 1 or 2; stored without check.
    int blackType() const { return m_blackType; }
    int blackStart() const { return m_blackStart; }
    void setBlackStart(int start) { m_blackStart = start; }
    int blackWidth() const { return m_blackWidth; }
    void setBlackWidth(int width) { m_blackWidth = width; }
    double maxBlack() const { return m_maxBlack; }
    void setMaxBlack(double value) { m_maxBlack = value; }
    double inkLimit() const { return m_inkLimit; }
    // At most 300 + 100 per colour-space step once a colour space is set, at
    // least 120.
    void setInkLimit(double limit);
    double geometry() const { return m_geometry; }
    void setGeometry(double value) { m_geometry = value; }
    int profileVersion() const { return m_profileVersion; }
    void setProfileVersion(int version) { m_profileVersion = version; }
    int embeddedProfileVersion() const { return m_embeddedProfileVersion; }
    void setEmbeddedProfileVersion(int version) { m_embeddedProfileVersion = version; }
    int tableBitDepth() const { return m_tableBitDepth; }
    void setTableBitDepth(int depth) { m_tableBitDepth = depth; }
    bool intelligentBlack() const { return m_intelligentBlack; }
    void setIntelligentBlack(bool on) { m_intelligentBlack = on; }
    int colorSpace() const { return m_colorSpace; }
    // A new colour space also resets the ink limit to its maximum.
    void setColorSpace(int colorSpace);
    int blackCurveType() const { return m_blackCurveType; }
    void setBlackCurveType(int type) { m_blackCurveType = type; }
    int aToBTableSize() const { return m_aToBTableSize; }
    void setAToBTableSize(int size) { m_aToBTableSize = size; }
    int bToATableSize() const { return m_bToATableSize; }
    void setBToATableSize(int size) { m_bToATableSize = size; }
    int tableType() const { return m_tableType; }
    void setTableType(int type) { m_tableType = type; }
    int perceptualType() const { return m_perceptualType; }
    void setPerceptualType(int type) { m_perceptualType = type; }
    bool enableCxfData() const { return m_enableCxfData; }
    void setEnableCxfData(bool on) { m_enableCxfData = on; }

    // Extra inks. A null set is ignored; an owned set is deleted with the
    // record or when it is replaced. The second form keeps a copy.
    PlusNColorInfo* plusNColorInfo() const { return m_plusNColorInfo; }
    void setPlusNColorInfo(PlusNColorInfo* info, bool owned);
    void setPlusNColorInfo(const PlusNColorInfo* info);
    // Slots 1 to 4; another slot answers the default ink and stores nothing.
    int inkCurve(int slot) const { return m_plusNColorInfo->color(slot).inkCurve; }
    bool intelligentInk(int slot) const { return m_plusNColorInfo->color(slot).intelligentInk; }
    double neutralAmount(int slot) const { return m_plusNColorInfo->color(slot).neutralAmount; }
    double hueLikeness(int slot) const { return m_plusNColorInfo->color(slot).hueLikeness; }
    void setInkCurve(int slot, int curve);
    void setIntelligentInk(int slot, bool on);
    void setNeutralAmount(int slot, double amount);
    void setHueLikeness(int slot, double likeness);
    PlusNColor plusNColor(int slot) const { return m_plusNColorInfo->color(slot); }
    static QString colorToString(const PlusNColor& ink);
    static PlusNColor colorFromString(const QString& text);

    QMap<QString, QString> toCustomAttributes() const;
    void fromCustomAttributes(const QMap<QString, QString>& attributes, bool readWhitePoint);

    // "count::K,L|K,L|..." with two decimals; an empty list is "0".
    QString blackCoordinatesToString() const;
    // Empty for a malformed text or one whose count does not match.
    static QList<BlackCoordinate> blackCoordinatesFromString(const QString& text);

    bool useMaximumBlack = false;
    // 0 none of its own; above 0 profileWhitePoint holds it.
    int profileWhitePointType = 0;
    Quvx::LabColorValue profileWhitePoint;
    QString profileFileName;

public slots:
    void onInkLimitUpdated(int val);

protected:
    int m_blackType = 0;

private:
    template <typename Change>
    void changeInk(int slot, Change change);
    void replacePlusNColorInfo(PlusNColorInfo* info, bool owned);

    double m_neutralizeGray = 0;
    double m_saturation = 50;
    double m_smoothness = 50;
    double m_contrast = 50;
    int m_chromaticAdaptation = 0;
    QList<BlackCoordinate> m_blackCoordinates;
    int m_blackStart = 30;
    int m_blackWidth = 50;
    double m_maxBlack = 100;
    double m_inkLimit = 300;
    double m_geometry = 45;
    int m_profileVersion = 4;
    int m_embeddedProfileVersion = -1;
    int m_tableBitDepth = 16;
    bool m_intelligentBlack = true;
    int m_colorSpace = -1;
    PlusNColorInfo* m_plusNColorInfo = nullptr;
    int m_blackCurveType = 4;
    int m_aToBTableSize = 1;
    int m_bToATableSize = 1;
    int m_tableType = 0;
    int m_perceptualType = 0;
    bool m_enableCxfData = true;
    bool m_ownsPlusNColorInfo = true;
};
