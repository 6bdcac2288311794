/*
 * Turns a chart's settings into a map of text attributes and reads such a map back. Writing
 * happens in one pass in toAttributeMap, which fills in entries whatever the workflow step.
 * Reading goes through fromAttributeMap, which asks stepReads whether the given step wants a key
 * and then hands the pair to readAttribute, where the text is turned into a field value. Coded
 * settings travel as names, so both directions depend on the same name tables. A new attribute
 * therefore needs an entry in toAttributeMap, in one of the key sets and in readAttribute.
 */
#include "TestChartInfo.h"

#include "DeviceModelNames.h"
#include "MeasurementConditionNames.h"
#include "OptionNames.h"
#include "OptionTable.h"
#include "PrintingNames.h"
#include "PrintingOptionNames.h"

#include <QSet>

namespace {

// Used for writing the condition name only; reading back looks for M0, M1 or M2 inside the text
// instead of using this table.
const int kConditionNameKind = 3;

// These spellings are part of the format: readAttribute compares with exactly "True", so "true" or
// "1" reads back as false.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

// Six significant digits without trailing zeros: 100.0 becomes "100" and 33.3333333 becomes
// "33.3333".
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

// Slot 3 gives "PLUS_3_COLOR"; readAttribute takes the digit back out by its position, so the
// prefix length matters.
QString plusKey(int slot)
{
    return QStringLiteral("PLUS_%1_COLOR").arg(slot);
}

// Text up to the first NUL character.
QString untilNul(const QString& text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Hands 0 to the lookup as its fallback, so 0 has to be an acceptable code for the settings read
// this way.
int codeOrZero(const QMap<int, QString>& table, const QString& name)
{
    return OptionTable::code(table, name, 0);
}

// Keys by the first step that reads them: the chart's content (patch set and
// later), its layout (test chart and later), and its measurement.
const QSet<QString>& patchSetKeys()
{
    // Built on the first call and shared afterwards. A key that is in none of the three sets is
    // skipped by fromAttributeMap, even if readAttribute has a branch for it.
    static const QSet<QString> keys{
        "TitleString",       "OptimizeProfile",           "ImagePath",      "TestChartType",
        "ColorSpace",        "InkLimit",                  "numberCorePatches", "numberImagePatches",
        "numberSpotPatches", "ColorCorrectionPatchCount", "DarkLightRatio", "LockWriteProtection",
        "WriteProtected",    "ScramblePatches",           "numLinearSteps", "linearMeasurements",
        "PLUS_1_COLOR",      "PLUS_2_COLOR",              "PLUS_3_COLOR",   "PLUS_4_COLOR"};
    return keys;
}

// Read at steps 7 and 8. PaperFormat and DimensionUnit must stay in the same set, because the
// paper name can be looked up only once the unit is known.
const QSet<QString>& testChartKeys()
{
    static const QSet<QString> keys{
        "PaperFormat",           "PaperOrientation",       "DimensionUnit",        "MeasurementDevice",
        "MeasurementDeviceSerialNumber", "MeasurementMode", "PrintMarginTop",       "PrintMarginBottom",
        "PrintMarginLeft",       "PrintMarginRight",       "HeaderEdgeSizePercent", "PatchSizeWidthPercent",
        "PatchSizeHeightPercent", "PatchSizeWidthValue",   "PatchSizeHeightValue", "PageWidth",
        "PageHeight",            "NumberPatchPages",       "NumberPatchRows",      "NumberPatchColumns",
        "UsePatchSettingDefaults", "UseLegacyTestChart",   "BarCodeEnabled",       "TightMarginsEnabled"};
    return keys;
}

// Read at step 8 only; at the earlier steps the fields behind these keys keep their present
// values.
const QSet<QString>& measurementKeys()
{
    static const QSet<QString> keys{"MeasurementPerPatch", "LowTestChartResolution", "PrinterType",
                                    "PaperType",           "PrinterName",            "Paper",
                                    "SelectedMeasurementCondition"};
    return keys;
}

// Tells whether a step reads a key, by walking from the step's own set down to the earlier ones.
// "PrinterName" is accepted at step 8 and refused at 7; "PaperFormat" is accepted at 7 and 8 and
// refused at 6; "InkLimit" is accepted at all three. Any other step reads nothing.
bool stepReads(eWorkflowStep step, const QString& key)
{
    switch (static_cast<int>(step)) {
    case 8:
        if (measurementKeys().contains(key))
            return true;
        // Falling through is what makes a later step also read the keys of the earlier ones.
        [[fallthrough]];
    case 7:
        if (testChartKeys().contains(key))
            return true;
        [[fallthrough]];
    case 6:
        return patchSetKeys().contains(key);
    default:
        return false;
    }
}

}

// A code without an entry in the table gives an empty string.
QString TestChartInfo::measurementDeviceName() const
{
    return deviceModelNames().value(m_measurementDevice);
}

// Builds the complete map from the current fields. Codes are looked up with value(), so a code
// missing from its table is written as an empty string rather than left out.
QMap<QString, QString> TestChartInfo::toAttributeMap() const
{
    QMap<QString, QString> map;
    PrinterTypes printerTypes;
    const QMap<int, QString>& conditionNames = MeasurementConditionNames::instance()->names(kConditionNameKind);

    map.insert("TitleString", m_title);
    map.insert("OptimizeProfile", m_optimizeProfile);
    map.insert("ImagePath", imagePath);
    map.insert("TestChartType", chartTypeNames().value(m_testChartType));
    map.insert("ColorSpace", printerColorSpaceNames.value(colorSpace));
    map.insert("InkLimit", QString::number(m_inkLimit));
    // Only the number of patches in each category is written, not the patches; reading back sets
    // these counts on the collection.
    map.insert("numberCorePatches", QString::number(m_patchCollection.patchCount(Quvx::kPatchCategoryCore)));
    map.insert("numberImagePatches", QString::number(m_patchCollection.patchCount(Quvx::kPatchCategoryImage)));
    map.insert("numberSpotPatches", QString::number(m_patchCollection.patchCount(Quvx::kPatchCategorySpot)));
    map.insert("ColorCorrectionPatchCount", patchCountOptionNames.value(m_colorCorrectionPatchCount));
    map.insert("DarkLightRatio", QString::number(darkLightRatio));
    map.insert("LockWriteProtection", boolText(m_lockWriteProtection));
    map.insert("WriteProtected", boolText(m_writeProtected));
    map.insert("ScramblePatches", boolText(m_scramblePatches));
    map.insert("numLinearSteps", QString::number(m_numberOfLinearSteps));
    map.insert("linearMeasurements", m_linearMeasurements);
    // Without colour info the four PLUS keys are absent from the map, not empty. Slots count from
    // 1, matching the names in patchSetKeys.
    if (m_plusNColorInfo) {
        for (int slot = 1; slot <= 4; ++slot)
            map.insert(plusKey(slot), PlusNColorInfo::colorToString(m_plusNColorInfo->color(slot)));
    }

    // The unit decides which table of paper names is used, so the written name can be looked up
    // again only with the same unit.
    map.insert("PaperFormat", paperSizeNames(m_dimensionUnit != 0).value(m_paperFormat));
    map.insert("PaperOrientation", paperOrientationNames().value(m_paperOrientation));
    map.insert("DimensionUnit", dimensionUnitNames().value(m_dimensionUnit));
    // Written from the general device table, whereas reading looks the name up in the table for
    // the workflow type.
    map.insert("MeasurementDevice", measurementDeviceName());
    map.insert("MeasurementDeviceSerialNumber", QString::number(m_measurementDeviceSerialNumber));
    map.insert("MeasurementMode", scanModeNames().value(measurementMode));
    map.insert("PrintMarginTop", fixed(m_printMarginTop));
    map.insert("PrintMarginBottom", fixed(m_printMarginBottom));
    map.insert("PrintMarginLeft", fixed(m_printMarginLeft));
    map.insert("PrintMarginRight", fixed(m_printMarginRight));
    map.insert("HeaderEdgeSizePercent", QString::number(m_headerEdgeSizePercent));
    map.insert("PatchSizeWidthPercent", general(m_patchWidthPercent));
    map.insert("PatchSizeHeightPercent", general(m_patchHeightPercent));
    map.insert("PatchSizeWidthValue", fixed(m_patchWidthValue));
    map.insert("PatchSizeHeightValue", fixed(m_patchHeightValue));
    map.insert("PageWidth", fixed(m_pageWidth));
    map.insert("PageHeight", fixed(m_pageHeight));
    map.insert("NumberPatchPages", QString::number(m_numberOfPages));
    map.insert("NumberPatchRows", QString::number(m_numberOfRows));
    map.insert("NumberPatchColumns", QString::number(m_numberOfColumns));
    map.insert("UsePatchSettingDefaults", boolText(usePatchSettingDefaults));
    map.insert("UseLegacyTestChart", boolText(useLegacyTestChart));
    map.insert("BarCodeEnabled", boolText(m_barCodeEnabled));
    map.insert("TightMarginsEnabled", boolText(m_tightMarginsEnabled));

    map.insert("MeasurementPerPatch", QString::number(measurementPerPatch));
    map.insert("LowTestChartResolution", boolText(lowTestChartResolution));
    map.insert("PrinterType", printerTypes.printingProcessNames().value(printerType));
    map.insert("PaperType", printerTypes.paperTypeNames().value(paperType));
    map.insert("PrinterName", printerName);
    map.insert("Paper", paper);
    // Reading finds the condition again only if this name contains M0, M1 or M2.
    map.insert("SelectedMeasurementCondition", conditionNames.value(m_selectedMeasurementCondition));
    return map;
}

// Applies the attributes the step reads and leaves the other fields as they are, so values from an
// earlier load stay when a key is absent. The workflow type matters only for looking up the
// measuring device.
void TestChartInfo::fromAttributeMap(const QMap<QString, QString>& attributes, eWorkflowType type,
                                     eWorkflowStep step)
{
    // Stays set through the whole loop, including the signal that the device branch emits, so a
    // directly connected slot runs while it is true.
    m_loadingAttributes = true;
    // These two are cleared first because an absent key changes nothing: a map without them must
    // not leave the chart locked from an earlier load. This happens even for a step that reads no
    // keys.
    m_lockWriteProtection = false;
    m_writeProtected = false;
    // QMap iterates in key order, so "DimensionUnit" is read before "PaperFormat".
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (stepReads(step, it.key()))
            readAttribute(it.key(), it.value(), attributes, type, step);
    }
    m_loadingAttributes = false;
}

// Stores one attribute in its field and returns false if no branch takes the key; fromAttributeMap
// ignores that result. A PLUS key also ends there when the chart has no colour info.
bool TestChartInfo::readAttribute(const QString& key, const QString& value, const QMap<QString, QString>& attributes,
                                  eWorkflowType type, eWorkflowStep step)
{
    // Worked out for every key but used only by the yes-or-no branches.
    const bool flag = value == QLatin1String("True");
    if (key == "TitleString") m_title = untilNul(value);
    else if (key == "OptimizeProfile") m_optimizeProfile = untilNul(value);
    else if (key == "ImagePath") imagePath = value;
    else if (key == "linearMeasurements") m_linearMeasurements = value;
    else if (key == "PrinterName") printerName = value;
    else if (key == "Paper") paper = value;
    else if (key == "TestChartType") m_testChartType = codeOrZero(chartTypeNames(), value);
    else if (key == "ColorSpace") colorSpace = codeOrZero(printerColorSpaceNames, value);
    else if (key == "InkLimit") m_inkLimit = std::max(value.toInt(), 120);
    else if (key == "numberCorePatches") m_patchCollection.setCoreCount(value.toInt());
    else if (key == "numberImagePatches") m_patchCollection.setImageCount(value.toInt());
    else if (key == "numberSpotPatches") m_patchCollection.setSpotCount(value.toInt());
    else if (key == "ColorCorrectionPatchCount") m_colorCorrectionPatchCount = codeOrZero(patchCountOptionNames, value);
    else if (key == "DarkLightRatio") darkLightRatio = value.toInt();
    else if (key == "LockWriteProtection") m_lockWriteProtection = flag;
    else if (key == "WriteProtected") m_writeProtected = flag;
    else if (key == "ScramblePatches") m_scramblePatches = flag;
    else if (key == "numLinearSteps") m_numberOfLinearSteps = value.toInt();
    else if (key.startsWith("PLUS_") && m_plusNColorInfo)
        m_plusNColorInfo->setColor(key.mid(5, 1).toInt(), PlusNColorInfo::colorFromString(value));
    else if (key == "PaperFormat") m_paperFormat = codeOrZero(paperSizeNames(m_dimensionUnit != 0), value);
    else if (key == "PaperOrientation") m_paperOrientation = codeOrZero(paperOrientationNames(), value);
    else if (key == "DimensionUnit") m_dimensionUnit = codeOrZero(dimensionUnitNames(), value);
    else if (key == "MeasurementDevice") {
        // This name is mapped straight to code 1, without consulting the table for the workflow
        // type.
        if (value == QLatin1String("Vexa 2nd Generation")) {
            m_measurementDevice = 1;
        } else {
            QString name = value;
            // The English name is replaced by its translation before the lookup, so the table is
            // searched for the text in the user's language.
            if (name == QLatin1String("Gantrel (Compatibility Mode)"))
                name = QObject::tr("Gantrel (Compatibility Mode)");
            m_measurementDevice = codeOrZero(deviceModelNamesForKind(type), name);
        }
        // Sent whenever a device is read, even if the code did not change, and after the field is
        // set, because the chart kind is chosen from the new code: 1 and 3 give the
        // second-generation chart.
        emit sgGrayChartTypeUpdated(m_measurementDevice == 1 || m_measurementDevice == 3
                                        ? OBCGrayChartSecondGeneration
                                        : OBCGrayChartStandard);
    } else if (key == "MeasurementDeviceSerialNumber") m_measurementDeviceSerialNumber = value.toInt();
    else if (key == "MeasurementMode") {
        // MeasurementScanningMode serves only as a marker here: its presence matters, its value is
        // not read. With it, the mode is found by a word in the text, so "strip" in any case gives
        // 1 and "Spot" gives 3; a text with neither word leaves the mode unchanged.
        if (static_cast<int>(step) == 8 && attributes.contains(QStringLiteral("MeasurementScanningMode"))) {
            if (value.contains(QLatin1String("Strip"), Qt::CaseInsensitive))
                measurementMode = 1;
            else if (value.contains(QLatin1String("Spot"), Qt::CaseInsensitive))
                measurementMode = 3;
        } else {
            const int mode = codeOrZero(scanModeNames(), value);
            // Code 0 is not kept as a mode but becomes 1, the same value the strip branch sets.
            measurementMode = mode == 0 ? 1 : mode;
        }
    } else if (key == "PrintMarginTop") m_printMarginTop = value.toDouble();
    else if (key == "PrintMarginBottom") m_printMarginBottom = value.toDouble();
    else if (key == "PrintMarginLeft") m_printMarginLeft = value.toDouble();
    else if (key == "PrintMarginRight") m_printMarginRight = value.toDouble();
    else if (key == "HeaderEdgeSizePercent") m_headerEdgeSizePercent = value.toInt();
    else if (key == "PatchSizeWidthPercent") m_patchWidthPercent = value.toDouble();
    else if (key == "PatchSizeHeightPercent") m_patchHeightPercent = value.toDouble();
    else if (key == "PatchSizeWidthValue") m_patchWidthValue = value.toDouble();
    else if (key == "PatchSizeHeightValue") m_patchHeightValue = value.toDouble();
    else if (key == "PageWidth") m_pageWidth = value.toDouble();
    else if (key == "PageHeight") m_pageHeight = value.toDouble();
    else if (key == "NumberPatchPages") m_numberOfPages = value.toInt();
    else if (key == "NumberPatchRows") m_numberOfRows = value.toInt();
    else if (key == "NumberPatchColumns") m_numberOfColumns = value.toInt();
    else if (key == "UsePatchSettingDefaults") usePatchSettingDefaults = flag;
    else if (key == "UseLegacyTestChart") useLegacyTestChart = flag;
    else if (key == "BarCodeEnabled") m_barCodeEnabled = flag;
    else if (key == "TightMarginsEnabled") m_tightMarginsEnabled = flag;
    else if (key == "MeasurementPerPatch") measurementPerPatch = value.toInt();
    else if (key == "LowTestChartResolution") lowTestChartResolution = flag;
    else if (key == "PrinterType") printerType = codeOrZero(PrinterTypes().printingProcessNames(), value);
    else if (key == "PaperType") paperType = codeOrZero(PrinterTypes().paperTypeNames(), value);
    else if (key == "SelectedMeasurementCondition") {
        // Searching for the short name accepts longer texts too, such as "M1 (D50)". A text with
        // none of the three gives -1 rather than keeping the old choice.
        if (value.contains(QLatin1String("M0"))) m_selectedMeasurementCondition = 0;
        else if (value.contains(QLatin1String("M1"))) m_selectedMeasurementCondition = 1;
        else if (value.contains(QLatin1String("M2"))) m_selectedMeasurementCondition = 2;
        else m_selectedMeasurementCondition = -1;
    } else
        return false;
    return true;
}
