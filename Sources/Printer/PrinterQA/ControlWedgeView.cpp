/*
 * Shows and saves ready-made control wedges in place of generated charts. The wedge type held by
 * the QA settings model is looked up in a static table, which supplies the preview picture, the
 * instruments on offer, the file formats and the embedded print file. Saving copies that print
 * file out and writes a layout manifest for it. Type 14 is the exception: its preview and its
 * saving go to the base class. Because the base class works with a chart generator, the wedge's
 * own page count is put back after a refresh and before a save.
 */
#include "ControlWedgeView.h"

#include "ChartImageFormats.h"
#include "DeviceModelNames.h"
#include "Logger.h"
#include "ReferenceQASettingsModel.h"
#include "ReflectionContainerWidget.h"
#include "TestChartInfo.h"
#include "TestChartModel.h"
#include "WedgeSheets.h"
#include "WholeFile.h"
#include "WorkflowModel.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace ControlWedgeViewParts {

// Cast to eWorkflowType to fetch the device names that fill the combo box and to turn its texts
// back into codes; both uses must keep the same kind.
constexpr int printerQAKind = 13;

// One wedge's resources, with file names relative to the :/printerqa/ resource folder. The formats
// list decides what is offered, while the three name fields decide what is copied. A name field
// may hold a file of another format: type 5 names its TIFF in all three.
struct WedgeEntry
{
    // Null for type 14, whose preview is drawn by the base class.
    const char* picture;
    QList<int> devices;
    // When false, the device list is still filled but the user cannot change it.
    bool deviceListEnabled;
    QList<int> formats; // offer order
    const char* tiff;
    const char* pdf;
    // Null where the wedge has no such file; saving in that format is then refused.
    const char* eps;
};

// The order of the codes in these lists is the order of the combo box entries, so the readers
// appear as 8, 7, 6, 5.
const QList<int> handHeld{0, 1, 2, 3, 4};
const QList<int> readers{8, 7, 6, 5};

// The wedges this page knows; types without an entry have no name.
const QMap<int, WedgeEntry>& wedgeTable()
{
    using F = TestChartImageFileFormat;
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const QMap<int, WedgeEntry> table{
        {0, {"IDEAlliance-Wedge-900x416.png", handHeld, true, {F::ChartImagePdf},
             "IDEAlliance_ISO_12647-7_Control_Strip_2009.pdf", "IDEAlliance_ISO_12647-7_Control_Strip_2009.pdf",
             "IDEAlliance_ISO_12647-7_Control_Strip_2009.pdf"}},
        {1, {"IDEAlliance-Wedge-2013-(zyl)-900x114.png", handHeld, true,
             {F::ChartImageEps, F::ChartImageTiff, F::ChartImagePdf},
             "IDEAlliance ISO 12647-7 Control Wedge 2013 (zyl).tif",
             "IDEAlliance ISO 12647-7 Control Wedge 2013 (zyl).pdf",
             "IDEAlliance ISO 12647-7 Control Wedge 2013 (zyl).eps"}},
        {2, {"IDEAlliance-Wedge-2013-(Ostrel)-900x802.png", readers, true,
             {F::ChartImageEps, F::ChartImageTiff, F::ChartImagePdf},
             "IDEAlliance ISO 12647-7 Control Wedge 2013 (Ostrel).tif",
             "IDEAlliance ISO 12647-7 Control Wedge 2013 (Ostrel).pdf",
             "IDEAlliance ISO 12647-7 Control Wedge 2013 (Ostrel).eps"}},
        {3, {"IDEAlliance tc2011_R_Ostrel.png", readers, true, {F::ChartImageTiff, F::ChartImagePdf},
             "IDEAlliance tc2011_R_Ostrel.tif", "IDEAlliance tc2011_R_Ostrel.pdf", nullptr}},
        {4, {"IT8.7-4 CMYK random 1P Ostrel-548x900.png", readers, true, {F::ChartImageTiff, F::ChartImagePdf},
             "IT8.7-4 CMYK random 1P Ostrel.tif", "IT8.7-4 CMYK random 1P Ostrel.pdf", nullptr}},
        {5, {"P2P25Xa-Wedge-413x900.png", readers, true, {F::ChartImageTiff}, "P2P25Xa.tif", "P2P25Xa.tif",
             "P2P25Xa.tif"}},
        {8, {"FOGRA-Mediaedge3-AED-900x416.png", handHeld, true, {F::ChartImageTiff, F::ChartImageEps},
             "MKV30ATD.tif", "MKV30AED.eps", "MKV30AED.eps"}},
        {9, {"FOGRA-Mediaedge3-ED-900x416.png", handHeld, true, {F::ChartImageEps}, "MKV30_ED.eps", "MKV30_ED.eps",
             "MKV30_ED.eps"}},
        {10, {"FOGRA-Mediaedge3-LFP-900x383.png", handHeld, true, {F::ChartImageTiff, F::ChartImagePdf},
              "MK3LFP_engl.tif", "MK3LFP_engl.pdf", "MK3LFP_engl.pdf"}},
        {11, {"japan_color_control_strip_54_vexa_pixmap.png", {0, 1}, true, {F::ChartImageTiff, F::ChartImagePdf},
              "Japan_Color_control_strip_54_Vexa.tif", "Japan_Color_control_strip_54_Vexa.pdf", nullptr}},
        {12, {"japan_color_control_strip_54_vexa_pixmap.png", {2, 3, 4}, false,
              {F::ChartImageTiff, F::ChartImagePdf}, "Japan_Color_control_strip_54_Gantrel.tif",
              "Japan_Color_control_strip_54_Gantrel.pdf", nullptr}},
        {13, {"japan_color_control_strip_54_Ostrel_pixmap.png", {5}, false, {F::ChartImageTiff, F::ChartImagePdf},
              "Japan_Color_control_strip_54_Ostrel.tif", "Japan_Color_control_strip_54_Ostrel.pdf", nullptr}},
        {14, {nullptr, {2, 3, 4}, false, {F::ChartImageTiff, F::ChartImagePdf}, nullptr, nullptr, nullptr}},
        {15, {"JPC974 1.png", readers, false, {F::ChartImageTiff}, "JPC974 1.tif", "JPC974 1.tif", "JPC974 1.tif"}},
    };
    return table;
}

QString resource(const char* name)
{
    return QStringLiteral(":/printerqa/") + QLatin1String(name);
}

bool copyWhole(const QString& from, const QString& to)
{
    return WholeFile::copy(from, to, WholeFile::MaxDocumentBytes);
}

}

ControlWedgeView::ControlWedgeView(TestChartModel* model, ReferenceQASettingsModel* qaModel, QWidget* parent)
    : TestChartView(model, parent)
    , m_qaModel(qaModel)
{
    setObjectName(QStringLiteral("_controlWedgeView"));
    // A wedge type picked on the wedge page brings its device.
    connect(model, &TestChartModel::sgMeasurementDeviceChosen, this, &ControlWedgeView::takeChosenDevice);
}

// Selects a newly connected instrument if the current wedge offers it. The combo box holds only
// names, so each text is mapped back to its code and compared. An instrument that is not in the
// list changes nothing, and a controller that reports again is left out before the selection is
// touched.
void ControlWedgeView::onDeviceConnected(QuorvaneDevice::DeviceController* controller)
{
    const bool known = reportsAgain(controller);
    const int code = measurementDeviceForController(controller);
    if (known)
        return;
    const MeasurementDeviceMap_t names = deviceModelNamesForKind(static_cast<eWorkflowType>(ControlWedgeViewParts::printerQAKind));
    for (int i = 0; i < m_form.deviceTypeComboBox->count(); ++i) {
        const int entry = names.key(m_form.deviceTypeComboBox->itemText(i), 0);
        if (entry != code)
            continue;
        // Readings in no file stay with the instrument that took them.
        if (!dropsUnsavedReadings(code)) {
            m_model->setMeasurementDevice(code);
            currentDevice = code;
        }
        // Noted as connected even when unsaved readings kept the earlier instrument selected.
        if (code != -1 && !connectedDevices.contains(code))
            connectedDevices << code;
        if (isVisible())
            onUpdateView();
        return;
    }
}

void ControlWedgeView::attachModelAndDevices()
{
    if (m_model->testChartInfo() && m_model->testChartInfo()->controlWedge) {
        m_form._btnSaveAs->setEnabled(true);
        m_form.fograDisclaimerWidget->hide();
    }
    TestChartView::attachModelAndDevices();
}

void ControlWedgeView::updatePreviewImage()
{
    m_model->recreateGenerator();
    const int width = m_form._reflectionContainerWidget->contentSize().width();
    const int height = m_form._reflectionContainerWidget->contentSize().height();
    const int type = m_qaModel->controlWedgeType();
    const auto& table = ControlWedgeViewParts::wedgeTable();
    QString picture;
    bool enabled = false;
    // For type 14 the picture stays empty, so the block below does not paint over what the base
    // class drew.
    if (type == 14) {
        TestChartView::updatePreviewImage();
    } else if (table.contains(type)) {
        // operator[] on a const QMap returns a copy, which this reference keeps alive to the end
        // of the block. A missing key would give a default entry, hence the contains() test before
        // it.
        const ControlWedgeViewParts::WedgeEntry& entry = table[type];
        enabled = entry.deviceListEnabled;
        picture = ControlWedgeViewParts::resource(entry.picture);
        // Type 15 has two sheets; every page after the first shows the second picture.
        if (type == 15 && m_model->currentPage() > 1)
            picture = ControlWedgeViewParts::resource("JPC974 2.png");
    }
    if (type != 14)
        enabled = table.contains(type) && table[type].deviceListEnabled;
    m_form.deviceTypeComboBox->setEnabled(enabled);
    fillDeviceTypeComboBox();
    if (!picture.isEmpty() && m_previewLabel) {
        m_previewLabel->setPixmap(
            QPixmap(picture).scaled(QSize(width, height), Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    m_form._reflectionContainerWidget->updateReflection();
    keepWedgePages();
}

// Copies the wedge's page count to the chart. Type 14 is left out because its pages come from the
// generator, and a count of zero is ignored so that the chart keeps the one it has.
void ControlWedgeView::keepWedgePages()
{
    TestChartInfo* chart = m_model->testChartInfo();
    const int pages = m_qaModel->wedgeChart().numberOfPages();
    if (chart && m_qaModel->controlWedgeType() != 14 && pages > 0)
        chart->setNumberOfPages(pages);
}

void ControlWedgeView::onUpdateView()
{
    // The base refresh goes first so that the page count, the title and the disabled controls set
    // below have the last word.
    TestChartView::onUpdateView();
    keepWedgePages();
    const bool pages = m_qaModel->wedgeChart().pageCount() > 1;
    m_form.pageBackButton->setVisible(pages);
    m_form.pageForwardButton->setVisible(pages);
    m_form._pageLabel->setText(m_model->title());
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // different widget classes.
    for (QWidget* widget : {static_cast<QWidget*>(m_form.deviceSetupWidget), static_cast<QWidget*>(m_form.paperFormatComboBox),
                            static_cast<QWidget*>(m_form.paperSizeWidget), static_cast<QWidget*>(m_form.label_10),
                            static_cast<QWidget*>(m_form.pageOrientationWidget), static_cast<QWidget*>(m_form.marginsWidget),
                            static_cast<QWidget*>(m_form.patchLayoutDefaultCheckBox),
                            static_cast<QWidget*>(m_form.patchLayoutWidget), static_cast<QWidget*>(m_form.lblLegacyCharts),
                            static_cast<QWidget*>(m_form.chbLegacyCharts)})
        widget->setEnabled(false);
}

// Lists the instruments for the current wedge, or every named device if the type has no entry,
// then selects the current one again by its name.
void ControlWedgeView::fillDeviceTypeComboBox()
{
    const int type = m_qaModel->controlWedgeType();
    const MeasurementDeviceMap_t names = deviceModelNamesForKind(static_cast<eWorkflowType>(ControlWedgeViewParts::printerQAKind));
    const auto& table = ControlWedgeViewParts::wedgeTable();
    const QList<int> devices = table.contains(type) ? table[type].devices : names.keys();
    m_form.deviceTypeComboBox->clear();
    for (int code : devices)
        m_form.deviceTypeComboBox->addItem(names.value(code));
    const QString current =
        deviceModelNamesForKind(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType())).value(currentDevice);
    const int index = m_form.deviceTypeComboBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // If the current device is not offered, the first entry stays selected: wedge 13 lists only
    // device 5, so with device 2 current the box shows device 5 while currentDevice remains 2.
    if (index >= 0)
        m_form.deviceTypeComboBox->setCurrentIndex(index);
}

// Returns one filter name per line in the entry's format order. A type without an entry offers EPS
// alone.
QString ControlWedgeView::getSaveAsFilters()
{
    const int type = m_qaModel->controlWedgeType();
    const auto& table = ControlWedgeViewParts::wedgeTable();
    const QList<int> formats = table.contains(type) ? table[type].formats : QList<int>{ChartImageEps};
    const QMap<int, QString> filters = chartImageFilterNames();
    QStringList texts;
    for (int format : formats)
        texts << filters.value(format);
    return texts.join(QLatin1Char('\n'));
}

// Copies the embedded print file for the chosen format to the user's path. Unknown types are
// logged and refused.
bool ControlWedgeView::saveTestChartImage(QString saveFileName, TestChartImageFileFormat fileFormat)
{
    const int type = m_qaModel->controlWedgeType();
    if (type == 14)
        return TestChartView::saveTestChartImage(saveFileName, fileFormat);
    // The overwrite check before the save lays out the generator's pages.
    keepWedgePages();
    const auto& table = ControlWedgeViewParts::wedgeTable();
    if (!table.contains(type)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown control wedge type %1.").arg(type));
        return false;
    }
    const ControlWedgeViewParts::WedgeEntry& entry = table[type];
    // Any format other than TIFF and PDF takes the EPS name. For type 3 that name is null, so the
    // save returns false.
    const char* name = fileFormat == ChartImageTiff ? entry.tiff : fileFormat == ChartImagePdf ? entry.pdf : entry.eps;
    if (!name)
        return false;
    const QString source = ControlWedgeViewParts::resource(name);
    if (!source.contains(QLatin1String("JPC974")))
        return saveSheet(source, saveFileName, 1);
    const QString suffix = saveFileName.mid(saveFileName.lastIndexOf(QLatin1Char('.')) + 1);
    // The JPC974 wedge is saved as two files and the name the user chose is not written itself.
    // The cut of four characters assumes a dot and a three-letter extension: wedge.tif becomes
    // wedge 1.tif.
    QString destination = saveFileName.left(saveFileName.size() - 4) + QStringLiteral(" 1.") + suffix;
    if (!saveSheet(source, destination, 1))
        return false;
    // Removes the six characters of the first ending, space, 1, dot and extension, so wedge 1.tif
    // becomes wedge 2.tif. If this second copy fails, the first file stays on disk.
    destination = destination.left(destination.size() - 6) + QStringLiteral(" 2.") + suffix;
    return saveSheet(ControlWedgeViewParts::resource("JPC974 2.tif"), destination, 2);
}

// A print file is a copy of the wedge's sheet; the simulated instruments
// find its patches by the manifest.
bool ControlWedgeView::saveSheet(const QString& source, const QString& destination, int sheet)
{
    if (!ControlWedgeViewParts::copyWhole(source, destination))
        return false;
    // A missing manifest is logged but does not fail the save, as the print file itself has been
    // written. Both sheets of a two-sheet wedge pass the same patch list and differ in the sheet
    // number.
    if (!WedgeSheets::writeManifest(destination, m_qaModel->wedgeChart().patchesRef(), sheet))
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("No layout manifest was written for %1.").arg(destination));
    return true;
}

void ControlWedgeView::showEvent(QShowEvent* event)
{
    TestChartInfo* chart = m_model->testChartInfo();
    const bool wedge = chart && chart->controlWedge;
    const int device = m_model->measurementDevice();
    // Orientation 0 needs device 2, 4, 6 or 8 together with a wedge of 72 patches; device 3, or a
    // wedge of 54 patches, gives 1. Testing wedge before the patch count also keeps a null chart
    // from being dereferenced.
    const bool portrait = (device == 2 || device == 4 || device == 6 || device == 8) && wedge &&
                          chart->patchesRef().size() == 72;
    m_model->setPaperOrientation(portrait ? 0 : 1);
    // Saving is disabled first and enabled again only for a wedge chart, so a state left from an
    // earlier showing does not persist.
    m_form._btnSaveAs->setEnabled(false);
    if (wedge) {
        m_form._btnSaveAs->setEnabled(true);
        m_form.fograDisclaimerWidget->hide();
    }
    TestChartView::showEvent(event);
}
