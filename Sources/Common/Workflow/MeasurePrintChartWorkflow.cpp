/*
 * Keeps a chart as a grid of rows, columns and pages in which one grey swatch stands for the
 * cells. onCreated() gives the measurement model the chart's address, so later loads assign into
 * that chart object instead of replacing it. activate() connects the signals to the define-chart
 * page and the step bar, and deactivate() cuts those connections. Saving writes the grid, device
 * and mode as named attributes, which loading turns back into values. Reads go through a snapshot
 * or a local chart, so a failed one leaves the earlier chart in place.
 */
#include "MeasurePrintChartWorkflow.h"

#include "ColorSample.h"
#include "Exception.h"
#include "Cxf3MeasurementOnlyFile1_1.h"
#include "Logger.h"
#include "NoTestChartMeasurementModel.h"
#include "PrintingOptionNames.h"
#include "RgbColorValue.h"
#include "Utilities.h"
#include "WorkflowView.h"
#include "WorkflowModel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

const int swatchSize = 10;

// Text that is not a whole number in int range counts as 0: "18" gives 18, while "18.5" and empty
// text give 0.
int decimalOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// The code of the first entry named exactly so; the fallback when none is.
int codeOfName(const QMap<int32_t, QString>& names, const QString& name, int fallback)
{
    // QMap iterates in ascending key order, so of two entries with the same name the lower code
    // wins. The comparison is case-sensitive.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == name)
            return it.key();
    }
    return fallback;
}

}

MeasurePrintChartWorkflow::MeasurePrintChartWorkflow(eWorkflowType type)
    : WorkFlow(type)
{
    qRegisterMetaType<MeasurementDeviceMap_t>("MeasurementDeviceMap_t");
    setPrinterInfoShown(false);
}

MeasurePrintChartWorkflow::~MeasurePrintChartWorkflow()
{
    // Done in the destructor body, while m_chart, whose address the model was given, still exists.
    delete m_measurementModel;
}

// Until this has run there is no measurement model, which is why other methods test for null. An
// override that does not call it has to supply a model through setMeasurementModel() and choose
// its own grid size.
void MeasurePrintChartWorkflow::onCreated()
{
    m_measurementModel = new NoTestChartMeasurementModel(&m_chart, false);
    m_chart.colorSpace = WorkflowModel::getColorSpace();
    const double grey[3] = {150.0, 150.0, 150.0};
    if (!m_swatch.addTargetColor(new Quvx::RgbColorValue(grey, 3)))
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("addTargetColor() failed."));
    // Sets only the dimensions, 18 by 28 or 504 cells; the patches themselves come from
    // buildChartPatches().
    setNumberOfRows(18);
    setNumberOfColumns(28);
}

void MeasurePrintChartWorkflow::activate()
{
    connectDefineChartPage();
    // Emitted after connecting, because the step bar hears it through the connection just made.
    emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
}

void MeasurePrintChartWorkflow::deactivate()
{
    disconnectDefineChartPage();
    WorkFlow::deactivate();
}

// The page lives in a library above this one: it is found by its object
// name and reached through its slots.
void MeasurePrintChartWorkflow::connectDefineChartPage()
{
    // Dropping the old connections first keeps a repeated call from connecting the same slots
    // twice, which would run them twice for one signal.
    disconnectDefineChartPage();
    QWidget* window = Utilities::getInstance()->mainWindow();
    QObject* page = window ? window->findChild<QObject*>(QStringLiteral("_definePatchChartView")) : nullptr;
    if (!page || !m_measurementModel)
        return;
    const bool reference = m_measurementModel->isReferenceChart();
    // The page's slots are looked up by text at run time, here and in the SIGNAL/SLOT connections,
    // so renaming one or changing its parameters breaks the link without a compile error.
    QMetaObject::invokeMethod(page, "setReferenceChartMode", Q_ARG(bool, reference));
    m_pageConnections << connect(m_measurementModel, SIGNAL(sgTestChartInfoUpdated()), page,
                                 SLOT(onTestChartInfoUpdated()))
                      << connect(this, SIGNAL(sgSetDeviceChoices(MeasurementDeviceMap_t)), page,
                                 SLOT(onSetDeviceChoices(MeasurementDeviceMap_t)));
    if (reference)
        m_pageConnections << connect(this, SIGNAL(sgUpdateView()), page, SLOT(onUpdateView()));
    if (WorkflowView* bar = window->findChild<WorkflowView*>())
        m_pageConnections << connect(this, &MeasurePrintChartWorkflow::sgWorkflowStepSetGreen, bar,
                                     &WorkflowView::onWorkflowStepSetGreen);
    // Comes last so that the page is already connected and receives the list. The call is virtual,
    // so a derived workflow sends its own choices.
    updateDeviceChoices();
}

void MeasurePrintChartWorkflow::disconnectDefineChartPage()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_pageConnections))
        disconnect(connection);
    m_pageConnections.clear();
}

// The old model is deleted before the new one is stored, so the argument must not be the current
// model. Its signal connections end with it, and the page hears the new model only after
// connectDefineChartPage() runs again.
void MeasurePrintChartWorkflow::setMeasurementModel(NoTestChartMeasurementModel* model)
{
    delete m_measurementModel;
    m_measurementModel = model;
}

MeasurementModel* MeasurePrintChartWorkflow::measurementModel()
{
    return m_measurementModel;
}

QString MeasurePrintChartWorkflow::helpTopic()
{
    return QStringLiteral("DefineChart");
}

void MeasurePrintChartWorkflow::clearChart()
{
    m_chart.clearPatches();
}

void MeasurePrintChartWorkflow::clearMeasurements()
{
    if (!m_measurementModel)
        return;
    for (Quvx::Patch& patch : m_measurementModel->testChartInfo()->patchesRef())
        patch.clearMeasurements();
}

void MeasurePrintChartWorkflow::setNumberOfRows(int rows)
{
    m_chart.setNumberOfRows(rows);
}

int MeasurePrintChartWorkflow::numberOfRows()
{
    return m_chart.numberOfRows();
}

void MeasurePrintChartWorkflow::setNumberOfColumns(int columns)
{
    m_chart.setNumberOfColumns(columns);
}

int MeasurePrintChartWorkflow::numberOfColumns()
{
    return m_chart.numberOfColumns();
}

void MeasurePrintChartWorkflow::setNumberOfPages(int pages)
{
    m_chart.setNumberOfPages(pages);
}

int MeasurePrintChartWorkflow::pageCount()
{
    return m_chart.pageCount();
}

// Fills page 1 column by column with copies of the swatch. The old patches are dropped first so
// that a rebuild does not add to them, and a grid with no rows or no columns ends up empty.
void MeasurePrintChartWorkflow::buildChartPatches()
{
    m_chart.clearPatches();
    const int rows = numberOfRows();
    const int columns = numberOfColumns();
    Quvx::PatchList_t& patches = m_chart.patchesRef();
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            patches.append(m_swatch);
            Quvx::Patch& patch = patches.last();
            patch.location.page = 1;
            patch.location.row = row;
            patch.location.column = column;
            // The index runs down a column before moving right: with 18 rows, row 3 of column 2
            // gets 2 * 18 + 3 = 39. Rows and columns count from 0, pages from 1.
            patch.index = column * rows + row;
        }
    }
}

// Draws from the dimensions and the swatch alone, so the preview does not depend on
// buildChartPatches() having run.
void MeasurePrintChartWorkflow::drawChartPreview(QGraphicsScene& scene, QGraphicsView* view, QRectF& sceneRect)
{
    const int rows = numberOfRows();
    const int columns = numberOfColumns();
    scene.setSceneRect(0, 0, columns * swatchSize, rows * swatchSize);
    // The caller's rectangle is one swatch larger each way than the scene: 28 columns by 18 rows
    // give a scene of 280 by 180 and a rectangle of 290 by 190.
    sceneRect.setWidth(columns * swatchSize + swatchSize);
    sceneRect.setHeight(rows * swatchSize + swatchSize);
    // The scene deletes its items on clear() and owns those passed to addItem(), so the samples
    // need no delete here.
    scene.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* sample = new ColorSample(m_swatch, swatchSize, view);
            sample->setDisplayMode(1);
            sample->setBorderWidth(0);
            sample->setBorderColor(Qt::black);
            sample->setRounded(false);
            sample->setPos(column * swatchSize, row * swatchSize);
            scene.addItem(sample);
        }
    }
}

void MeasurePrintChartWorkflow::updateDeviceChoices()
{
    emit sgSetDeviceChoices(deviceModelNamesForKind(eWorkflowType::MeasureChart));
}

bool MeasurePrintChartWorkflow::saveCustomAttributes(AttributeMap& attributes)
{
    if (!WorkFlow::saveCustomAttributes(attributes)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("saveCustomAttributes() failed."));
        return false;
    }
    attributes.insert(QStringLiteral("NumberPatchRows"), QString::number(numberOfRows()));
    attributes.insert(QStringLiteral("NumberPatchColumns"), QString::number(numberOfColumns()));
    attributes.insert(QStringLiteral("NumberPatchPages"), QString::number(pageCount()));
    attributes.insert(QStringLiteral("ColorSpace"), printerColorSpaceNames.value(m_chart.colorSpace));
    // Device and mode are stored by name, and a code that is not in the map becomes an empty
    // string. Loading looks the names up again, so renaming an entry cuts it off from documents
    // already saved.
    attributes.insert(QStringLiteral("MeasurementDevice"), deviceModelNames().value(m_chart.measurementDevice()));
    attributes.insert(QStringLiteral("MeasurementDeviceSerialNumber"),
                      QString::number(m_chart.measurementDeviceSerialNumber()));
    attributes.insert(QStringLiteral("MeasurementMode"), scanModeNames().value(m_chart.measurementMode));
    return true;
}

// Applies the attributes it recognises as it meets them and reports afterwards whether the
// required ones were all present. A false return can therefore leave some values already set.
bool MeasurePrintChartWorkflow::loadCustomAttributes(AttributeMap& attributes)
{
    if (!WorkFlow::loadCustomAttributes(attributes)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("loadCustomAttributes() failed."));
        return false;
    }
    // A name listed here needs a branch in the chain below, or it would be reported as missing on
    // every load.
    QStringList expected = {QStringLiteral("NumberPatchRows"), QStringLiteral("NumberPatchColumns"),
                            QStringLiteral("NumberPatchPages"), QStringLiteral("MeasurementDevice"),
                            QStringLiteral("MeasurementDeviceSerialNumber"), QStringLiteral("MeasurementMode")};
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        // Keys are compared in lower case, so the literals in the chain must be lower case too.
        const QString key = it.key().toLower();
        const QString& value = it.value();
        if (key == QLatin1String("numberpatchrows"))
            setNumberOfRows(decimalOrZero(value));
        else if (key == QLatin1String("numberpatchcolumns"))
            setNumberOfColumns(decimalOrZero(value));
        else if (key == QLatin1String("numberpatchpages"))
            setNumberOfPages(decimalOrZero(value));
        else if (key == QLatin1String("measurementdevice"))
            m_chart.setMeasurementDevice(
                codeOfName(deviceModelNamesForKind(eWorkflowType::MeasureChart), value, -1));
        else if (key == QLatin1String("measurementdeviceserialnumber"))
            m_chart.setMeasurementDeviceSerialNumber(decimalOrZero(value));
        else if (key == QLatin1String("measurementmode"))
            m_chart.measurementMode = codeOfName(scanModeNames(), value, 1);
        else
            continue;
        // Reached only for recognised keys, since the last branch skips the others. Of two keys
        // that differ only in case both are applied, and the second finds nothing left to remove.
        for (int i = 0; i < expected.size(); ++i) {
            if (expected.at(i).toLower() == key) {
                expected.removeAt(i);
                break;
            }
        }
    }
    if (expected.isEmpty())
        return true;
    QString missing;
    for (const QString& key : expected)
        missing += key + QLatin1Char(' ');
    Logger::mainLog()->error(
        LOG_LOCATION,
        QStringLiteral("MeasurePrintChartWorkflow: missing attributes { %1 }. Some state will not be restored.").arg(missing));
    return false;
}

// A false from the operation and a caught exception look the same to the caller. Being static, it
// needs no workflow object after the operation returns, even if the operation led to this one
// being destroyed.
bool MeasurePrintChartWorkflow::guarded(const std::function<bool()>& operation)
{
    try {
        return operation();
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unexpected exception."));
    }
    return false;
}

bool MeasurePrintChartWorkflow::saveWorkflow(const QString& path, AttributeMap& attributes)
{
    // Works on a copy, so the caller's map does not gain the grid's entries.
    AttributeMap copy = attributes;
    if (!saveCustomAttributes(copy))
        return false;
    std::unique_ptr<Cxf3MeasurementOnlyFile1_1> file(Cxf3MeasurementOnlyFile1_1::create(path, CxfVersion1_1));
    if (!file)
        return false;
    return guarded([&] { return file->saveWorkflow(measurementModel(), copy); });
}

bool MeasurePrintChartWorkflow::readWorkflowDocument(Cxf3MeasurementFile* document, AttributeMap& attributes)
{
    // Taken because the document loads through the model into the live chart, which may be half
    // changed when the load fails.
    const TestChartInfo before = m_chart;
    AttributeMap read;
    // The document's messages run event loops; this workflow may be replaced meanwhile.
    const QPointer<MeasurePrintChartWorkflow> self(this);
    const bool loaded = guarded([&] { return document->loadWorkflow(measurementModel(), read); });
    // Tested before the load result, because restoring m_chart is itself a member access and the
    // object may be gone.
    if (!self)
        return false;
    if (!loaded) {
        m_chart = before;
        return false;
    }
    attributes = read;
    if (m_chart.hasAnyMeasurement())
        emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
    return true;
}

bool MeasurePrintChartWorkflow::loadWorkflow(const QString& path, AttributeMap& attributes)
{
    int version = 0;
    std::unique_ptr<Cxf3MeasurementOnlyFile1_1> file;
    if (!guarded([&] {
            file.reset(Cxf3MeasurementOnlyFile1_1::open(path, version));
            return file != nullptr;
        }))
        return false;
    // False can also mean that this workflow no longer exists, so no member may be used on this
    // path.
    if (!readWorkflowDocument(file.get(), attributes))
        return false;
    updateDeviceChoices();
    return true;
}

bool MeasurePrintChartWorkflow::loadChart(const QString& path)
{
    int version = 0;
    std::unique_ptr<Cxf3MeasurementOnlyFile1_1> file(Cxf3MeasurementOnlyFile1_1::open(path, version));
    if (!file)
        return false;
    file->setLoadsMeasurements(false);
    TestChartInfo loaded;
    AttributeMap attributes;
    const bool read = file->load(loaded, WorkflowModel::getWorkflowType()) && file->cachedCustomAttributes(attributes);
    if (!read) {
        WorkFlow::showCriticalMessage(tr("Error loading chart."));
        return false;
    }
    // The chart is assigned first and the attributes applied over it; in the other order the
    // assignment would overwrite the grid, device and mode they set. The result is not tested, so
    // missing attributes are logged and the chart is kept.
    m_chart = loaded;
    loadCustomAttributes(attributes);
    file.reset();
    if (m_measurementModel)
        m_measurementModel->refresh(false);
    return true;
}

// The Measure button emits sgMeasure as soon as it is pressed down and leaves the dialog open;
// closing on a measurement is up to the receiver.
MeasureWhitePatch::MeasureWhitePatch(QWidget* parent)
    : QDialog(parent)
    , m_measureButton(new QPushButton(tr("Measure"), this))
{
    auto* cancel = new QPushButton(tr("Cancel"), this);
    // connectSlotsByName() pairs this name with on_cancelButton_clicked(), so it must be set
    // before that call and kept in step with the slot's name.
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cancel);
    layout->addWidget(m_measureButton);
    connect(m_measureButton, &QPushButton::pressed, this, &MeasureWhitePatch::sgMeasure);
    QMetaObject::connectSlotsByName(this);
}

void MeasureWhitePatch::on_cancelButton_clicked()
{
    // 0 is QDialog::Rejected, so exec() reports a cancel.
    done(0);
}
