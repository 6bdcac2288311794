/*
 * Declares the chart object that carries layout, inks, patches and measurement state together, and
 * that tells listeners about some changes by signal. Callers set the unit and layout, fill the
 * patch categories, then ask for pages, rows and columns. Category edits and flat-list queries
 * meet in m_patchList, which has to be refreshed from the collection after insertPatch and
 * removePatch. Several accessors hand out references to internal lists, and changes made through
 * them bypass both that refresh and the signals. Plain public fields sit beside the accessors and
 * likewise notify nobody.
 */
#pragma once

#include "ColorValueTypes.h"
#include "OBCGrayChartType.h"
#include "PatchCollection.h"
#include "PlusNColor.h"
#include "WorkflowTypes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

// One printer test chart as the printer steps pass it on: page and patch
// layout, measuring device, colour space and inks, the patches by category
// with the flat working list, and the printer and paper it was printed on.
// Lengths are kept in millimetres; the unit-dependent accessors convert.
class TestChartInfo : public QObject
{
    Q_OBJECT
public:
    TestChartInfo();
    // Copies the chart's content, not its QObject identity: signal connections have to be made
    // again for the copy. The ink limit may come out higher than in the source.
    TestChartInfo(const TestChartInfo& other);
    TestChartInfo& operator=(const TestChartInfo& other);
    ~TestChartInfo() override;

    // Virtual, but the call in the constructor runs this class's version, since a derived part
    // does not exist at that point.
    virtual void reset();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int paperFormat() const { return m_paperFormat; }
    void setPaperFormat(int format) { m_paperFormat = format; }
    int paperOrientation() const { return m_paperOrientation; }
    void setPaperOrientation(int orientation) { m_paperOrientation = orientation; }
    int measurementDevice() const { return m_measurementDevice; }
    // Also emits the gray chart type that belongs to the device.
    void setMeasurementDevice(int device);
    int measurementDeviceSerialNumber() const { return m_measurementDeviceSerialNumber; }
    void setMeasurementDeviceSerialNumber(int serial) { m_measurementDeviceSerialNumber = serial; }
    int testChartType() const { return m_testChartType; }
    void setTestChartType(int type) { m_testChartType = type; }
    // 2 millimetres; any other value inches.
    int dimensionUnit() const { return m_dimensionUnit; }
    // Converts nothing that is stored. It decides how later calls of the unit-dependent accessors
    // read and return lengths, so set it before them.
    void setDimensionUnit(int unit) { m_dimensionUnit = unit; }
    int inkLimit() const { return m_inkLimit; }
    // At least 120.
    void setInkLimit(int limit);
    QString optimizeProfile() const { return m_optimizeProfile; }
    void setOptimizeProfile(const QString& path) { m_optimizeProfile = path; }
    int colorCorrectionPatchCount() const { return m_colorCorrectionPatchCount; }
    void setColorCorrectionPatchCount(int count);

    // These four return the margin in the current unit.
    double printMarginTop() const;
    double printMarginBottom() const;
    double printMarginLeft() const;
    double printMarginRight() const;
    // The Cm accessors ignore the unit: a stored margin of 5.0 mm reads as 0.5.
    double printMarginTopCm() const { return m_printMarginTop / 10.0; }
    double printMarginBottomCm() const { return m_printMarginBottom / 10.0; }
    double printMarginLeftCm() const { return m_printMarginLeft / 10.0; }
    double printMarginRightCm() const { return m_printMarginRight / 10.0; }
    void setPrintMarginTop(double margin);
    void setPrintMarginBottom(double margin);
    void setPrintMarginLeft(double margin);
    void setPrintMarginRight(double margin);
    int headerEdgeSizePercent() const { return m_headerEdgeSizePercent; }
    void setHeaderEdgeSizePercent(int percent) { m_headerEdgeSizePercent = percent; }
    // The percentages are stored separately from the millimetre values below; setting one does not
    // update the other.
    double patchWidthPercent() const { return m_patchWidthPercent; }
    double patchHeightPercent() const { return m_patchHeightPercent; }
    void setPatchWidthPercent(double percent) { m_patchWidthPercent = percent; }
    void setPatchHeightPercent(double percent) { m_patchHeightPercent = percent; }
    // Millimetres, whatever the unit.
    double patchWidthValue() const { return m_patchWidthValue; }
    double patchHeightValue() const { return m_patchHeightValue; }
    double patchWidthValueCm() const { return m_patchWidthValue / 10.0; }
    // Takes the current unit, unlike the getter above, which returns millimetres.
    void setPatchWidthValue(double width);
    void setPatchHeightValue(double height);
    // Ignores the unit: 1.2 is stored as 12 mm.
    void setPatchWidthValueCm(double width) { m_patchWidthValue = width * 10.0; }
    void setPatchHeightValueCm(double height) { m_patchHeightValue = height * 10.0; }
    double pageWidth() const;
    double pageHeight() const;
    double pageWidthCm() const { return m_pageWidth / 10.0; }
    double pageHeightCm() const { return m_pageHeight / 10.0; }
    void setPageWidth(double width);
    void setPageHeight(double height);
    void setPageWidthCm(double width) { m_pageWidth = width * 10.0; }
    void setPageHeightCm(double height) { m_pageHeight = height * 10.0; }
    // A stored number that is not derived from the patches; pageCount() works it out from the list
    // and can differ.
    int numberOfPages() const { return m_numberOfPages; }
    int numberOfRows() const { return m_numberOfRows; }
    int numberOfColumns() const { return m_numberOfColumns; }
    void setNumberOfPages(int pages) { m_numberOfPages = pages; }
    void setNumberOfRows(int rows) { m_numberOfRows = rows; }
    void setNumberOfColumns(int columns) { m_numberOfColumns = columns; }
    // Writable in place. rowsOnPage consults it from two entries upwards, and then for the pages
    // before the last entry.
    QVector<int>& rowsPerPage() { return m_rowsPerPage; }

    bool lockWriteProtection() const { return m_lockWriteProtection; }
    bool writeProtected() const { return m_writeProtected; }
    bool barCodeEnabled() const { return m_barCodeEnabled; }
    bool tightMarginsEnabled() const { return m_tightMarginsEnabled; }
    bool standardPaperSize() const { return m_standardPaperSize; }
    bool scramblePatches() const { return m_scramblePatches; }
    void setLockWriteProtection(bool on) { m_lockWriteProtection = on; }
    void setWriteProtected(bool on) { m_writeProtected = on; }
    void setBarCodeEnabled(bool on) { m_barCodeEnabled = on; }
    void setTightMarginsEnabled(bool on) { m_tightMarginsEnabled = on; }
    void setStandardPaperSize(bool on) { m_standardPaperSize = on; }
    void setScramblePatches(bool on) { m_scramblePatches = on; }
    int numberOfLinearSteps() const { return m_numberOfLinearSteps; }
    void setNumberOfLinearSteps(int steps) { m_numberOfLinearSteps = steps; }
    QString linearMeasurements() const { return m_linearMeasurements; }
    void setLinearMeasurements(const QString& path) { m_linearMeasurements = path; }
    int selectedMeasurementCondition() const { return m_selectedMeasurementCondition; }
    // Stores the value unchecked; reselectMeasurementCondition replaces it if the patches do not
    // offer it.
    void setSelectedMeasurementCondition(int condition) { m_selectedMeasurementCondition = condition; }

    // Changes the target alone, which lets it differ from the measurement standard. A later
    // setMeasurementCalibration may overwrite it, depending on the workflow.
    void setTargetCalibration(eDeviceCalibrationStandard standard) { targetCalibration = standard; }
    // Also the target standard, except in printer profile optimisation,
    // printer QA and data analysis.
    void setMeasurementCalibration(eDeviceCalibrationStandard standard, eWorkflowType type);

    // Extra inks, slots 1 to 4.
    PlusNColorInfo* plusNColorInfo() const { return m_plusNColorInfo; }
    // Without an ink set this returns a default-constructed ink, and the setters below do nothing.
    PlusNColor plusNColor(int slot) const;
    void setPlusNColor(int slot, const PlusNColor& ink);
    void resetPlusNColor(int slot);
    void loadPlusNColors();
    // A null set is ignored; an owned set is deleted with the chart.
    void setPlusNColorInfo(PlusNColorInfo* info, bool owned);
    static QString plusNColorToString(const PlusNColor& ink);
    static PlusNColor plusNColorFromString(const QString& text);

    // Patches.
    Quvx::PatchList_t patches() const { return m_patchList; }
    // Direct access to the flat list. Patches added or removed here do not enter the categories,
    // and the next setPatches, setImagePatches or rebuildPatchList replaces the list from the
    // collection.
    Quvx::PatchList_t& patchesRef() { return m_patchList; }
    const Quvx::PatchList_t& patchesRef() const { return m_patchList; }
    void copyPatchesTo(Quvx::PatchList_t& list) const { list = m_patchList; }
    // Counts the flat list, whereas the category counts below ask the collection. After
    // insertPatch or removePatch the two can disagree until rebuildPatchList has run.
    int patchCount() const { return m_patchList.size(); }
    int corePatchCount() const;
    int imagePatchCount() const;
    int spotPatchCount() const;
    Quvx::PatchList_t& patchesOfCategory(const QString& category);
    // "All" cuts the list by the stored category sizes.
    void setPatches(const Quvx::PatchList_t& patches, const QString& category);
    void setCorePatches(const Quvx::PatchList_t& patches);
    void clearCorePatches();
    // References into the collection: after changing their length, call rebuildPatchList to bring
    // the flat list into step.
    Quvx::PatchList_t& corePatchesRef();
    Quvx::PatchList_t& imagePatchesRef();
    Quvx::PatchList_t& spotPatchesRef();
    // Refreshes the flat list and the condition but sends no update signal, in contrast to
    // setCorePatches.
    void setImagePatches(const Quvx::PatchList_t& patches);
    void clearImagePatches();
    // Neither rebuilds the flat list; rebuildPatchList does.
    void insertPatch(int index, const Quvx::Patch& patch, const QString& category);
    void removePatch(int index, const QString& category);
    void rebuildPatchList();
    // Empties the categories and the flat list together and emits nothing; the spot colour sources
    // are kept.
    void clearPatches();
    Quvx::PatchCollection& patchCollection() { return m_patchCollection; }
    Quvx::PatchCollection& spotColorSources() { return m_spotColorSources; }

    // Spot colours: the chosen sources, from which the "Spot" category is
    // made (the sources themselves, or correction patches around each).
    void setSpotColors(const Quvx::PatchList_t& patches);
    void addSpotColors(const Quvx::PatchList_t& patches);
    // Targets converted through the profile to optimise; false leaves all as it was.
    bool addSpotColorsFromEngineColors(const QVector<_QuvColor*>& colors);
    void convertSpotColorsWithProfile();
    void clearSpotColors();
    Quvx::PatchList_t& spotColorsRef();
    void regenerateSpotPatches();
    void generateSpotCorrectionPatches();

    // Layout of the flat list; pages count from 1.
    int pageCount() const;
    // Devices 2, 3 and 4 can have fewer columns than the layout says when the list does not fill
    // the pages.
    int columnsOnPage(int page) const;
    // May return -1 for a device code it has no rule for.
    int rowsOnPage(int page) const;
    // Applies the handheld rule whatever the device is, and disregards rowsPerPage().
    int rowsOnHandheldPage(int page) const;

    // Measurements of the flat list.
    bool hasIncompleteMeasurements() const;
    bool hasMeasurements() const;
    bool hasMeasurementsForCondition(eIlluminationMode condition) const;
    // Looks at print colour spaces alone, while the two queries at the top include display spaces.
    bool hasAnyMeasurement() const;
    bool hasM0Measurements() const;
    void clearMeasurements();
    // Adds to the list passed in, so pass an empty one to get this chart's conditions alone.
    void measurementConditions(QList<eIlluminationMode>& conditions) const;
    void reselectMeasurementCondition();

    // Checks with a message box; see the texts.
    bool checkColorSpace() const;
    // Returns true even after warning, so the result cannot be used to detect a missing size.
    bool warnMissingPatchSize() const;

    // The chart's attributes as stored in files, and back for a workflow step.
    QMap<QString, QString> toAttributeMap() const;
    void fromAttributeMap(const QMap<QString, QString>& attributes, eWorkflowType type, eWorkflowStep step);
    QString measurementDeviceName() const;

    // The cast -1 marks a standard that has not been set; handle it before using the value as an
    // enumerator.
    eDeviceCalibrationStandard measurementCalibration = static_cast<eDeviceCalibrationStandard>(-1);
    eDeviceCalibrationStandard targetCalibration = static_cast<eDeviceCalibrationStandard>(-1);
    int darkLightRatio = 50;
    // -1 none, 0 RGB, 1 CMYK, 2 to 5 CMYK + 1 to 4.
    int colorSpace = -1;
    bool lowTestChartResolution = false;
    int measurementPerPatch = 0;
    // 1 single scan, 2 dual scan, 3 single spot, 4 dual spot.
    int measurementMode = 2;
    int printerType = 0;
    QString printerName;
    int paperType = 0;
    QString paper;
    bool usePatchSettingDefaults = true;
    bool useLegacyTestChart = false;
    QString imagePath;
    bool controlWedge = false;

signals:
    // setPatches emits it after the flat list and the selected condition have been refreshed, so a
    // slot may query the chart directly.
    void sgTestChartUpdated();
    void sgGrayChartTypeUpdated(OBCGrayChartType grayChartType);
    // Carries the limit after it was raised to the minimum, not the number the caller passed.
    void sgInkLimitUpdated(int inkLimit);

private:
    // Shared by the copy constructor and assignment. It lists the fields one by one, so a new
    // field must be added here as well as in reset(), or copies will silently lose it.
    // m_loadingAttributes is left out, as it describes work in progress rather than the chart.
    void copyBody(const TestChartInfo& other);
    void resetFields();
    double toUnit(double millimetres) const;
    double fromUnit(double value) const;
    // Common rule behind rowsOnPage for devices 0 and 1 and behind rowsOnHandheldPage.
    int handheldRows(int page) const;
    bool readAttribute(const QString& key, const QString& value, const QMap<QString, QString>& attributes,
                       eWorkflowType type, eWorkflowStep step);

    QString m_title;
    int m_paperFormat = 16;
    int m_paperOrientation = 1;
    int m_measurementDevice = 1;
    int m_measurementDeviceSerialNumber = 0;
    int m_testChartType = -1;
    int m_dimensionUnit = 2;
    // May belong to someone else; check m_ownsPlusNColorInfo before deleting or replacing it.
    PlusNColorInfo* m_plusNColorInfo = nullptr;
    QString m_optimizeProfile;
    int m_inkLimit = 300;
    int m_colorCorrectionPatchCount = 0;
    // Margins, patch size values and page size are in millimetres whatever m_dimensionUnit says;
    // code inside the class that reads them directly must not convert again.
    double m_printMarginTop = 5.0;
    double m_printMarginBottom = 5.0;
    double m_printMarginLeft = 5.0;
    double m_printMarginRight = 5.0;
    int m_headerEdgeSizePercent = 0;
    double m_patchWidthPercent = 0.0;
    double m_patchHeightPercent = 0.0;
    double m_patchWidthValue = 0.0;
    double m_patchHeightValue = 0.0;
    double m_pageWidth = 50.0;
    double m_pageHeight = 50.0;
    int m_numberOfPages = 0;
    int m_numberOfRows = 0;
    int m_numberOfColumns = 0;
    QVector<int> m_rowsPerPage;
    bool m_lockWriteProtection = false;
    bool m_writeProtected = false;
    bool m_barCodeEnabled = false;
    bool m_tightMarginsEnabled = false;
    bool m_standardPaperSize = true;
    bool m_scramblePatches = false;
    int m_numberOfLinearSteps = 28;
    QString m_linearMeasurements;
    // -1 for none, otherwise an eIlluminationMode value kept as an int.
    int m_selectedMeasurementCondition = -1;
    // Flat working list, assigned from m_patchCollection.allPatches(); it is a list of its own,
    // not a view of the collection.
    Quvx::PatchList_t m_patchList;
    Quvx::PatchCollection m_patchCollection;
    Quvx::PatchCollection m_spotColorSources;
    // While true, setInkLimit stores without emitting. reset() switches it off.
    bool m_loadingAttributes = false;
    // Has to start as false: the copy constructor reaches copyBody before any ink set exists.
    bool m_ownsPlusNColorInfo = false;
};
