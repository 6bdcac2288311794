/*
 * Drives the OBC page, turning drops, dialogs and button clicks into calls on the OBC model, and
 * drawing the model's grey patches in a graphics scene. Files and profiles are loaded into the
 * model's records first; the scene and the controls are then refreshed from those records. A
 * letter chosen in a box or clicked in the scene goes into the OBC record as the box index minus
 * one, so -1 means no letter. The grey chart is computed by the model, which answers through a
 * finished signal, and the page reports step progress to the shell by signals. A scene has to
 * exist, and match the record's chart type, before it is drawn or letters are selected in it.
 */
#include "OBCParametersView.h"

#include "ChartImageFormats.h"
#include "Cxf3OBCParametersFile.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "MeasurementModel.h"
#include "OBCInfo.h"
#include "OBCParametersModel.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "ReflectionContainerWidget.h"
#include "SaveFileDialog.h"
#include "TestChartInfo.h"
#include "TestChartPrint.h"
#include "TestChartWrapper.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"
#include "WholeFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGraphicsView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace OBCParametersViewDetail {

// Size asked of the model when the chart image is generated after a computation; the scene on the
// page is sized from the view instead.
const int ChartImageWidth = 1800;
const int ChartImageHeight = 2400;
// Value of the record's grayChartType that selects the OBCVexaGen2TestChartScene; other values get
// the plain scene.
const int VexaGen2Chart = 1;

QString applicationName()
{
    return EditionFacts::instance()->applicationName();
}

// Blocks until the user closes the box, so callers let a wait cursor go out of scope before they
// come here.
void inform(const QString& title, const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), title, text, QMessageBox::Ok);
}

int colorSpace()
{
    return WorkflowModel::getColorSpace();
}

// The workflow model hands out a plain number; the cast lets callers compare it with the enum and
// send it in signals.
eWorkflowType workflowType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

// Runs the command; what escapes it is logged and ends it.
void guarded(const QString& location, const std::function<void()>& command)
{
    // Nothing is rethrown, because an exception must not travel through Qt's event dispatch. Work
    // done before the throw stays done, while cursors and file objects held by the command are
    // released as the stack unwinds. The location comes from the caller, so the log names the
    // command and not this helper.
    try {
        command();
    } catch (const Exception&) {
        Logger::mainLog()->error(location, QStringLiteral("CMD caught exception; command canceled."));
    } catch (...) {
        Logger::mainLog()->error(location, QStringLiteral("CMD caught unexpected exception; command canceled."));
    }
}

}

OBCParametersView::OBCParametersView(MeasurementModel* measurementModel, OBCParametersModel* model, QWidget*)
    : QWidget(nullptr)
    , m_model(model)
    , m_measurementModel(measurementModel)
{
    // Creates the form's child widgets, so it has to come before any use of the boxes, buttons and
    // the reflection container below.
    setupUi(this);
    m_view = new QGraphicsView(this);
    m_view->setBackgroundBrush(QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern));
    m_view->setLineWidth(0);
    m_view->setFrameStyle(0);
    // The scene is sized to fit inside the view, so there is nothing to scroll to, and bars would
    // take space from the chart.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setObjectName(QStringLiteral("_obcParametersView"));
    // Files dropped on the page reach it only when it takes drops.
    setAcceptDrops(true);
    // Created without a parent, so the destructor has to delete it.
    m_printer = new TestChartPrint;
    m_scene = new OBCTestChartScene(m_view);
    m_view->setScene(m_scene);
    _reflectionContainerWidget->setWidget(m_view);
    // Entry 0 stands for no letter chosen, matching a stored index of -1.
    for (QComboBox* box : {_N8ComboBox, _N65ComboBox, _N5ComboBox, _N35ComboBox})
        box->setCurrentIndex(0);
    // Stays off until showEvent or updateControls has asked the model whether a chart can be
    // generated.
    _generateGreyChartButton->setEnabled(false);
    connect(m_model, &OBCParametersModel::sgOBCGreyChartThreadFinished, this,
            &OBCParametersView::onOBCGreyChartThreadFinished);
    connect(m_scene, &OBCTestChartScene::sgGrayPatchLetterClicked, this, &OBCParametersView::onGrayPatchLetterClicked);
    connect(m_model, &OBCParametersModel::sgUpdateView, this, &OBCParametersView::onUpdateView);
    // The page listens to its own index signals, so emitting one runs the same path as a user's
    // choice in the box: record, scene, reflection and step state. Setting a combo box index from
    // code does not emit activated, which is why these signals are needed.
    connect(this, &OBCParametersView::sgSetN8Index, this, &OBCParametersView::on__N8ComboBox_activated);
    connect(this, &OBCParametersView::sgSetN65Index, this, &OBCParametersView::on__N65ComboBox_activated);
    connect(this, &OBCParametersView::sgSetN5Index, this, &OBCParametersView::on__N5ComboBox_activated);
    connect(this, &OBCParametersView::sgSetN35Index, this, &OBCParametersView::on__N35ComboBox_activated);
}

// The view is a child widget and goes with the page; the printer helper has no parent and is
// deleted here.
OBCParametersView::~OBCParametersView()
{
    delete m_printer;
}

// Rebuilds the scene's content from the model. The size is taken afresh from the view, so this
// also serves after a resize. The old items are cleared first, or the new patches would be drawn
// on top of them, and the reflection is refreshed last so that it mirrors the finished drawing.
void OBCParametersView::redrawGrayChart()
{
    const QSize size = m_model->grayChartSceneSize(m_view->width(), m_view->height());
    m_scene->clear();
    m_scene->setSceneRect(0, 0, size.width(), size.height());
    m_scene->drawGrayChart(m_model->obcInfo()->patches(), m_model->grayChartState());
    _reflectionContainerWidget->updateReflection();
}

void OBCParametersView::updateControls()
{
    // Gloss level 0 is high gloss and any other value is matte, the same coding that the two radio
    // button slots write.
    OBCInfo* obc = m_model->obcInfo();
    _obcParametersLabel->setText(m_model->testChartInfo()->title());
    if (obc->glossLevel() != 0)
        _matteRadioButton->setChecked(true);
    else
        _highGlossRadioButton->setChecked(true);
    _generateGreyChartButton->setEnabled(m_model->canGenerateGrayChart());
    // Stored indexes are one lower than box indexes: a stored 4 selects entry 5, and -1 selects
    // entry 0. The lower bound keeps a smaller stored value from giving a negative box index.
    // These calls also write the index back to the record, so a stored -3 becomes -1.
    setN8MatchingIndex(qMax(0, obc->n8Index() + 1));
    setN65MatchingIndex(qMax(0, obc->n65Index() + 1));
    setN5MatchingIndex(qMax(0, obc->n5Index() + 1));
    setN35MatchingIndex(qMax(0, obc->n35Index() + 1));
    const bool grays = m_model->hasGrayPatches();
    for (QComboBox* box : {_N8ComboBox, _N65ComboBox, _N5ComboBox, _N35ComboBox})
        box->setEnabled(grays);
    // Only the N8 letter decides whether the step is complete; the other three may stay unset.
    // Grey patches are required as well, since a letter refers to one of them.
    emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, grays && m_model->isN8IndexSet());
    QString paper;
    QString printer;
    m_model->paperAndPrinterName(paper, printer);
    _lblPaperName->setText(paper);
    _lblPrinterName->setText(printer);
    // The print button is shown for colour spaces 0 and 1 and hidden for the others.
    _btnPrint->setVisible(OBCParametersViewDetail::colorSpace() == 0 || OBCParametersViewDetail::colorSpace() == 1);
}

// Replaces the scene with one of the class that fits the record's chart type, so the type must be
// stored before this is called. A view does not own its scene, hence the explicit delete, and a
// dying scene detaches itself from its view. The click connection dies with the old scene and is
// made again for the new one. The new scene stays empty until redrawGrayChart runs.
void OBCParametersView::createGrayChartScene()
{
    delete m_scene;
    if (m_model->obcInfo()->grayChartType == OBCParametersViewDetail::VexaGen2Chart)
        m_scene = new OBCVexaGen2TestChartScene(m_view);
    else
        m_scene = new OBCTestChartScene(m_view);
    m_view->setScene(m_scene);
    connect(m_scene, &OBCTestChartScene::sgGrayPatchLetterClicked, this, &OBCParametersView::onGrayPatchLetterClicked);
}

// A file that cannot be opened gives a null pointer and counts as a failed load. The file object
// lives only for this call; what the page needs later has to be in the model's records by then.
bool OBCParametersView::loadOBCFile(const QString& path)
{
    int version = 0;
    std::unique_ptr<Cxf3OBCParametersFile> file(Cxf3OBCParametersFile::open(path, version));
    return file && m_model->loadMeasurementFileWithOBC(file.get());
}

void OBCParametersView::onMeasurementDropped(QString fullfilePath)
{
    // Drops are ignored in other workflows, before anything is copied or changed.
    if (OBCParametersViewDetail::workflowType() != eWorkflowType::PrinterProfileOBC)
        return;
    OBCParametersViewDetail::guarded(LOG_LOCATION, [&] {
        QString path = fullfilePath;
        if (!path.startsWith(QLatin1Char('/')))
            path.prepend(QLatin1Char('/'));
        QString folder = WorkspaceUtilities::obcParametersFolder(OBCParametersViewDetail::colorSpace());
        // Loading goes ahead whether or not the copy succeeds; the copy only decides whether the
        // asset list is rebuilt.
        if (WorkspaceUtilities::copyFileToAssets(folder, path))
            emit sgRebuildAssetView(OBCParametersViewDetail::workflowType());
        bool loaded = false;
        {
            // This scope restores the normal cursor before a message box opens.
            OverrideCursor cursor(Qt::WaitCursor);
            loaded = loadOBCFile(path);
            if (loaded) {
                // The file brings the chart and its measurements along, so the earlier steps count
                // as done too.
                for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement})
                    emit sgWorkflowStepSetGreen(step, true);
                emit sgOBCMeasurementDropped(path);
            }
            _generateGreyChartButton->setEnabled(loaded);
            redrawGrayChart();
        }
        if (loaded) {
            // The measurement model's chart is preferred when there is one. Both messages are
            // advice only: the loaded data stay in place, and just one of the two is shown,
            // missing M0 data first. The brightener check needs the measurement model and is
            // skipped without it.
            TestChartInfo* chart = m_measurementModel ? m_measurementModel->testChartInfo() : m_model->testChartInfo();
            if (!chart->hasM0Measurements()) {
                OBCParametersViewDetail::inform(tr("No M0 (UV-included) measurements detected"),
                       tr("Please load a measurement file containing M0 and M2 measurements"));
            } else if (m_measurementModel && !m_measurementModel->isOpticalBrightenerPresent()) {
                OBCParametersViewDetail::inform(tr("No optical brighteners detected"), tr("OBC is not necessary for this paper."));
            }
            return;
        }
        // After a failed load the measurement and OBC steps lose their green state, and no
        // computation can be started from the button.
        _generateGreyChartButton->setEnabled(false);
        emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
        emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, false);
        emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, false);
        OBCParametersViewDetail::inform(OBCParametersViewDetail::applicationName(), tr("Please load a valid measurement file"));
    });
}

void OBCParametersView::onProfileDropped(QString profilePath)
{
    OBCParametersViewDetail::guarded(LOG_LOCATION, [&] {
        // A profile that does not suit the current colour space and workflow is dropped here
        // without a message from this page.
        if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profilePath, OBCParametersViewDetail::colorSpace(), OBCParametersViewDetail::workflowType()))
            return;
        bool loaded = false;
        {
            // The scope ends both the wait cursor and the file object before the warning can
            // appear.
            OverrideCursor cursor(Qt::WaitCursor);
            int version = 0;
            std::unique_ptr<Cxf3OBCParametersFile> file(Cxf3OBCParametersFile::openFromProfile(profilePath, version));
            loaded = m_model->updateFromProfileFile(file.get());
        }
        if (!loaded) {
            QMessageBox::warning(QApplication::activeWindow(), OBCParametersViewDetail::applicationName(),
                                 tr("Cannot load OBC measurement data from profile."), QMessageBox::Ok);
            return;
        }
        redrawGrayChart();
        // Unlike a dropped measurement file, a profile marks the OBC step green as well, without
        // looking at the N8 letter.
        for (eWorkflowStep step : {eWorkflowStep::PatchSet, eWorkflowStep::TestChart, eWorkflowStep::Measurement,
                                   eWorkflowStep::OBC})
            emit sgWorkflowStepSetGreen(step, true);
    });
}

void OBCParametersView::onPageSetupButton_clicked()
{
    m_printer->pageSetup(OBCParametersViewDetail::colorSpace(), 0, m_model->testChartInfo()->printerName);
}

// The shell's import request carries a step, and the page answers only for its own.
void OBCParametersView::onImportButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::OBC)
        return;
    OBCParametersViewDetail::guarded(LOG_LOCATION, [&] {
        const QString path =
            QFileDialog::getOpenFileName(this, tr("Open OBC Parameters"), WorkspaceUtilities::obcParametersFolder(OBCParametersViewDetail::colorSpace()),
                                         tr("OBC Parameters Files (*.oxf)"));
        if (path.isEmpty())
            return;
        // Set only after the dialog has closed, so the user never picks a file under a wait
        // cursor.
        OverrideCursor cursor(Qt::WaitCursor);
        if (loadOBCFile(path)) {
            // Must run before the generate button is switched off below, because updateControls
            // sets that button from the model's answer and would undo it.
            updateControls();
            emit sgWorkflowStepSetGreen(eWorkflowStep::TestChart, true);
            emit sgWorkflowStepSetGreen(eWorkflowStep::Measurement, true);
            _generateGreyChartButton->setEnabled(false);
            emit sgOBCMeasurementDropped(path);
        } else {
            emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, false);
            _generateGreyChartButton->setEnabled(true);
        }
        redrawGrayChart();
    });
}

void OBCParametersView::onSaveButtonPressed(eWorkflowStep step)
{
    if (step != eWorkflowStep::OBC)
        return;
    const QString title = _obcParametersLabel->text();
    // The title serves as file name, so "Glossy A" proposes "Glossy A.oxf"; an empty title falls
    // back to a fixed name. The name is appended directly to the folder, which therefore has to
    // end with a separator.
    const QString proposed = (title.isEmpty() ? QStringLiteral("My OBC parameters") : title) + QStringLiteral(".oxf");
    const QString path = QFileDialog::getSaveFileName(this, tr("Save OBC parameters"),
                                                      WorkspaceUtilities::obcParametersFolder(OBCParametersViewDetail::colorSpace()) + proposed,
                                                      tr("OBC parameters files (*.oxf)"));
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        OverrideCursor cursor(Qt::WaitCursor);
        std::unique_ptr<Cxf3OBCParametersFile> file(Cxf3OBCParametersFile::create(path, 3));
        // The file object writes itself from the model; failing to create it and failing to save
        // end in the same message.
        saved = file && file->saveOBCFile(m_model);
    }
    if (saved)
        emit sgRebuildAssetView(OBCParametersViewDetail::workflowType());
    else
        OBCParametersViewDetail::inform(OBCParametersViewDetail::applicationName(), tr("Error saving file: %1").arg(proposed));
}

void OBCParametersView::onOBCGreyChartThreadFinished(bool ok)
{
    // Success needs both the thread's result and patches in the record; a good result without
    // patches is treated as an error.
    if (ok && m_model->hasGrayPatches()) {
        _btnPrint->setEnabled(true);
        _btnSaveAs->setEnabled(true);
        reportOBCStep();
        const OBCInfo* obc = m_model->obcInfo();
        // The order must follow the OBCColumnIndex values, because the position in this array is
        // cast to a column. Unset letters, stored as -1, are skipped.
        const int stored[] = {obc->n8Index(), obc->n65Index(), obc->n5Index(), obc->n35Index()};
        for (int column = 0; column < 4; ++column) {
            if (stored[column] >= 0) {
                const auto index = static_cast<OBCColumnIndex>(column);
                m_scene->selectLetter(letterBox(index)->currentText(), index);
            }
        }
        m_model->generateGrayChartImage(OBCParametersViewDetail::ChartImageWidth, OBCParametersViewDetail::ChartImageHeight);
        _reflectionContainerWidget->updateReflection();
    } else {
        QMessageBox::critical(QApplication::activeWindow(), OBCParametersViewDetail::applicationName(),
                              tr("An error occurred while generating the gray values.\nThere may be a problem with "
                                 "the measurement data.\nPlease check the logfile for details."),
                              QMessageBox::Ok);
    }
    // Runs after a failure too, so that the scene shows the model's present state.
    redrawGrayChart();
}

void OBCParametersView::on__highGlossRadioButton_clicked(bool checked)
{
    // The two buttons are kept opposite by hand, and the record gets 0 for high gloss and 1 for
    // matte.
    _matteRadioButton->setChecked(!checked);
    m_model->obcInfo()->setGlossLevel(checked ? 0 : 1);
}

void OBCParametersView::on__matteRadioButton_clicked(bool checked)
{
    _highGlossRadioButton->setChecked(!checked);
    m_model->obcInfo()->setGlossLevel(checked ? 1 : 0);
}

void OBCParametersView::on__grayChartTypeComboBox_activated(int index)
{
    OBCInfo* obc = m_model->obcInfo();
    // Stored first, since createGrayChartScene reads it to choose the scene class.
    obc->grayChartType = index != 0 ? 1 : 0;
    if (m_model->testChartWrapper())
        m_model->testChartWrapper()->setOBCInstrumentLayout(obc->grayChartType);
    createGrayChartScene();
    redrawGrayChart();
    // The new scene knows no selected letters. Sending the stored indexes, plus one, through the
    // page's own signals selects them again: a stored 2 goes out as 3 and is stored as 2 once
    // more.
    emit sgSetN8Index(obc->n8Index() + 1);
    emit sgSetN65Index(obc->n65Index() + 1);
    emit sgSetN5Index(obc->n5Index() + 1);
    emit sgSetN35Index(obc->n35Index() + 1);
}

// The default branch stands for N35, so an unexpected column value also ends up at that box;
// storeIndex does the same for the record.
QComboBox* OBCParametersView::letterBox(OBCColumnIndex column) const
{
    switch (column) {
    case OBCColumnN8:
        return _N8ComboBox;
    case OBCColumnN65:
        return _N65ComboBox;
    case OBCColumnN5:
        return _N5ComboBox;
    default:
        return _N35ComboBox;
    }
}

void OBCParametersView::storeIndex(OBCColumnIndex column, int stored)
{
    OBCInfo* obc = m_model->obcInfo();
    switch (column) {
    case OBCColumnN8:
        obc->setN8Index(stored);
        break;
    case OBCColumnN65:
        obc->setN65Index(stored);
        break;
    case OBCColumnN5:
        obc->setN5Index(stored);
        break;
    default:
        obc->setN35Index(stored);
        break;
    }
}

// Takes a box index, not a stored one: 3 selects the fourth entry and stores 2, while 0 stores -1.
// The scene is told only when the chart is computed or loaded, as there are no patches to mark
// otherwise. Neither the reflection nor the step state is updated here; letterChosen adds both.
void OBCParametersView::setMatchingIndex(OBCColumnIndex column, int index)
{
    QComboBox* box = letterBox(column);
    box->setCurrentIndex(index);
    storeIndex(column, index - 1);
    if (m_model->grayChartState() == 1)
        m_scene->selectLetter(box->currentText(), column);
}

void OBCParametersView::reportOBCStep()
{
    // Looks at the N8 letter alone and, unlike updateControls, does not ask for grey patches.
    emit sgWorkflowStepSetGreen(eWorkflowStep::OBC, m_model->isN8IndexSet());
}

void OBCParametersView::letterChosen(OBCColumnIndex column, int index)
{
    setMatchingIndex(column, index);
    _reflectionContainerWidget->updateReflection();
    reportOBCStep();
}

void OBCParametersView::on__N8ComboBox_activated(int index)
{
    letterChosen(OBCColumnN8, index);
}

// Sets the letter without refreshing the reflection or reporting the step, which suits
// updateControls, where the step is reported once after all four letters are set.
void OBCParametersView::setN8MatchingIndex(int index)
{
    setMatchingIndex(OBCColumnN8, index);
}

void OBCParametersView::on__N65ComboBox_activated(int index)
{
    letterChosen(OBCColumnN65, index);
}

void OBCParametersView::setN65MatchingIndex(int index)
{
    setMatchingIndex(OBCColumnN65, index);
}

void OBCParametersView::on__N5ComboBox_activated(int index)
{
    letterChosen(OBCColumnN5, index);
}

void OBCParametersView::setN5MatchingIndex(int index)
{
    setMatchingIndex(OBCColumnN5, index);
}

void OBCParametersView::on__N35ComboBox_activated(int index)
{
    letterChosen(OBCColumnN35, index);
}

void OBCParametersView::setN35MatchingIndex(int index)
{
    setMatchingIndex(OBCColumnN35, index);
}

void OBCParametersView::on__generateGreyChartButton_clicked()
{
    // Switched off at once so that a second click cannot follow while the chart is computed. The
    // call only starts the work; the result arrives in onOBCGreyChartThreadFinished.
    _generateGreyChartButton->setEnabled(false);
    m_model->generateGrayChart();
}

void OBCParametersView::on_basicConditionsButton_clicked(bool checked)
{
    basicConditionsWidget->setVisible(checked);
}

void OBCParametersView::on_glossLevelButton_clicked(bool checked)
{
    glossLevelWidget->setVisible(checked);
}

void OBCParametersView::on_uvConditionButton_clicked(bool checked)
{
    uvConditionWidget->setVisible(checked);
}

void OBCParametersView::onUpdateView()
{
    // The drawing comes first because updateControls then selects the stored letters in the scene.
    redrawGrayChart();
    updateControls();
}

void OBCParametersView::onGrayPatchLetterClicked(const QString& letter, OBCColumnIndex column)
{
    if (column >= 0 && column <= 3) {
        QComboBox* box = letterBox(column);
        // A letter the box does not list gives -1 and leaves box and record unchanged. The scene
        // is not told to select it, as the click came from there.
        const int index = box->findText(letter, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            box->setCurrentIndex(index);
            storeIndex(column, index - 1);
        }
    }
    reportOBCStep();
}

void OBCParametersView::on__btnPrint_clicked()
{
    const QString base = WholeFile::privateTempPath(QStringLiteral("zylchart_XXXXXX"));
    const QString first = QDir::toNativeSeparators(base + QStringLiteral(".tif"));
    // Only a chart of exactly one page can be printed; with none or several the user is asked to
    // generate it again.
    if (m_model->numberOfPages() != 1) {
        OBCParametersViewDetail::inform(OBCParametersViewDetail::applicationName(), tr("Please regenerate the gray chart before printing"));
        return;
    }
    const int written = m_model->saveChartAs(first, ChartImageTiff);
    if (written <= 0) {
        OBCParametersViewDetail::inform(tr("Error"), tr("Unable to save images to %1.").arg(first));
        return;
    }
    QStringList pages;
    if (written == 1) {
        pages << first;
    } else {
        // Rebuilds the names of a multi-file save, numbered from 1 with the total behind: three
        // files end in _1_3.tif, _2_3.tif and _3_3.tif. They have to match the names saveChartAs
        // writes, or the printer helper would look for files that do not exist.
        for (int i = 1; i <= written; ++i)
            pages << QDir::toNativeSeparators(base + QStringLiteral("_%1_%2").arg(i).arg(written) + QStringLiteral(".tif"));
    }
    m_printer->print(pages, OBCParametersViewDetail::colorSpace(), 0, m_model->testChartInfo()->printerName);
}

void OBCParametersView::on__btnSaveAs_clicked()
{
    if (m_model->numberOfPages() != 1) {
        OBCParametersViewDetail::inform(OBCParametersViewDetail::applicationName(), tr("Please regenerate the gray chart before saving the image"));
        return;
    }
    const QString filters = chartImageSaveAsFilters(static_cast<TestChartColorSpace>(OBCParametersViewDetail::colorSpace())).join(QLatin1Char('\n'));
    const QString title = _obcParametersLabel->text();
    const QString proposed = (title.isEmpty() ? QStringLiteral("Default gray chart") : title) + QStringLiteral(".tif");
    QString chosen;
    const QString path = SaveFileDialog::getSaveFileName(nullptr, tr("Save gray chart image as"),
                                                         WorkspaceUtilities::testChartsFolder(OBCParametersViewDetail::colorSpace()) + proposed,
                                                         filters, &chosen, SaveFileDialog::Endings::KeepOffered);
    if (path.isEmpty())
        return;
    // The format is worked out from the typed path, the chosen filter and the filter list
    // together. The result is a number of files, so 0 means nothing was saved.
    if (m_model->saveChartAs(path, chartImageFormatToWrite(path, chosen, filters)) == 0)
        OBCParametersViewDetail::inform(tr("Error"), tr("Unable to save images to %1.").arg(path));
}

void OBCParametersView::resizeEvent(QResizeEvent*)
{
    // The scene size is derived from the view's size and has to be worked out again.
    redrawGrayChart();
}

void OBCParametersView::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts any drag without looking at its content; dropEvent sorts out what can be used.
    event->acceptProposedAction();
}

void OBCParametersView::dropEvent(QDropEvent* event)
{
    const QString path = FileUtilities::instance()->droppedFilePath(event);
    // Only files ending in .oxf, in upper or lower case, are loaded; other drops have no effect.
    if (!path.isEmpty() && path.endsWith(QLatin1String(".oxf"), Qt::CaseInsensitive))
        onMeasurementDropped(path);
}

void OBCParametersView::showEvent(QShowEvent*)
{
    _generateGreyChartButton->setEnabled(m_model->canGenerateGrayChart());
    // The record's chart type may have changed while the page was hidden, so the scene is rebuilt
    // on each show. Drawing follows, and updateControls comes after it to put the stored letters
    // back into the new scene.
    createGrayChartScene();
    redrawGrayChart();
    updateControls();
    _matteRadioButton->setFocus(Qt::OtherFocusReason);
    // Printing and saving need a chart that is computed or loaded; during a computation (0) or
    // without a chart (-1) both stay off.
    const bool generated = m_model->grayChartState() == 1;
    _btnPrint->setEnabled(generated);
    _btnSaveAs->setEnabled(generated);
    // The type box is set from the record only while there is no chart; in the other states it
    // keeps its current entry.
    if (m_model->grayChartState() == -1)
        _grayChartTypeComboBox->setCurrentIndex(m_model->obcInfo()->grayChartType == OBCParametersViewDetail::VexaGen2Chart ? 1 : 0);
}
