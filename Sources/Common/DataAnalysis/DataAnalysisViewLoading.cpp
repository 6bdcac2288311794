/*
 * Loads dropped or chosen files into the two data sets of the comparison and decides whether the
 * pair may be compared. A drop picks the target set, loadDataSet sends the file to the model's
 * loader that fits its suffix, and a new set B must then pass checkDataSetFiles before it is kept.
 * Set A comes first, because loading it empties B and B is judged against it. The patches and file
 * names live in the model, while the ready flags, labels and step signals here follow them. Each
 * successful load clears the earlier results.
 */
#include "DataAnalysisView.h"

#include "ColorValue.h"
#include "DataAnalysisModel.h"
#include "EditionFacts.h"
#include "Exception.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "ProfileFileKinds.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace DataAnalysisLoadingDetail {

// The leading dot in the suffix matters: "chart.cmxf" does not end in ".mxf", so the kinds stay
// apart whatever order they are tested in. Case is ignored, so "CHART.MXF" matches ".mxf".
bool hasSuffix(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The box is modal and blocks until it is closed, so a caller showing a wait cursor should drop it
// first.
void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), EditionFacts::instance()->applicationName(), text,
                         QMessageBox::Ok);
}

// The workspace folder a dropped measurement file is offered to; empty for other files.
QString assetFolderFor(const QString& path)
{
    const int colorSpace = WorkflowModel::getColorSpace();
    if (hasSuffix(path, ".mxf"))
        return WorkspaceUtilities::measurementsFolder(colorSpace);
    if (hasSuffix(path, ".cmxf"))
        return WorkspaceUtilities::measureChartMeasurementsFolder(colorSpace);
    if (hasSuffix(path, ".rmxf"))
        return WorkspaceUtilities::measureReferenceMeasurementsFolder(colorSpace);
    return QString();
}

// Maps the number of target coordinates to a name for the warning text, for example 4 to CMYK and
// 6 to CMYK+2. Counts outside 3 to 8 give an empty string, which the caller takes as an invalid
// colour space.
QString colorSpaceNameOfCount(int coordinates)
{
    switch (coordinates) {
    case 3:
        return QStringLiteral("RGB");
    case 4:
        return QStringLiteral("CMYK");
    case 5:
        return QStringLiteral("CMYK+1");
    case 6:
        return QStringLiteral("CMYK+2");
    case 7:
        return QStringLiteral("CMYK+3");
    case 8:
        return QStringLiteral("CMYK+4");
    default:
        return QString();
    }
}

// Returns null for an empty list or when the first patch has no target, so callers must test the
// result. Only the first patch is looked at; it stands for the whole list.
Quvx::ColorValue* firstTarget(const QList<Quvx::Patch>& patches)
{
    Quvx::ColorValue* target = nullptr;
    if (patches.isEmpty() || !patches.first().targetColor(target))
        return nullptr;
    return target;
}

} // namespace DataAnalysisLoadingDetail

void DataAnalysisView::onDataset_A_Dropped(QString fileName)
{
    emit sgAnimateUpdate(eWorkflowStep::DataSetA);
    loadDataSet(fileName, DataSetA);
}

// While set A is empty, a file dropped on B goes to A, since B cannot be checked without it. Two
// drops on B in a row therefore fill A and then B.
void DataAnalysisView::onDataset_B_Dropped(QString fileName)
{
    if (_model->getDataSetA().isEmpty()) {
        emit sgAnimateUpdate(eWorkflowStep::DataSetA);
        loadDataSet(fileName, DataSetA);
    } else {
        emit sgAnimateUpdate(eWorkflowStep::DataSetB);
        loadDataSet(fileName, DataSetB);
    }
}

void DataAnalysisView::loadDataSet(QString path, int set)
{
    using namespace DataAnalysisLoadingDetail;
    // Checked before any state changes, so a missing file leaves both data sets and their labels
    // as they were.
    if (!QFileInfo::exists(path)) {
        WorkFlow::showCriticalMessage(tr("Could not open file: \n\n%1").arg(path));
        return;
    }
    try {
        // A new set A invalidates B, so B's patches, ready flag, label, patch count and green step
        // are all reset together. This happens before the file is read, so B stays empty even if
        // loading A then fails.
        if (set == DataSetA) {
            WorkFlow* workflow = WorkFlow::currentInstance();
            if (workflow) {
                workflow->removeIlluminationModes(1);
                workflow->removeIlluminationModes(0);
                workflow->clearMismatchWarning();
                // The mismatch dialog is switched off while both measurement conditions are reset
                // to -1, and switched on again right after.
                workflow->setMismatchDialogEnabled(0, false);
            }
            _model->setSelectedMeasurementCondition(DataSetA, -1);
            _model->setSelectedMeasurementCondition(DataSetB, -1);
            if (workflow)
                workflow->setMismatchDialogEnabled(0, true);
            _model->clearDataSetB();
            _dataSetBReady = false;
            ui._datasetBLabel->clear();
            emit sgUpdateMetaInfoB(QStringLiteral("0"));
            emit sgWorkflowStepSetGreen(eWorkflowStep::DataSetB, false);
        }

        // Only the three measurement suffixes yield a folder; profiles and text files are loaded
        // from where they are without being copied. The asset view is rebuilt only when the copy
        // reports success.
        QString folder = assetFolderFor(path);
        if (!folder.isEmpty() && WorkspaceUtilities::copyFileToAssets(folder, path))
            emit sgRebuildAssetView(static_cast<eWorkflowType>(WorkflowModel::getWorkflowType()));

        // Held by pointer so that the cursor can be dropped early, before a message box, and is
        // still released on every return or exception.
        auto wait = std::make_unique<OverrideCursor>(Qt::WaitCursor);
        const auto target = static_cast<DataSetType>(set);
        bool loaded = false;
        // Each branch keeps its message with the %1 marker, which is filled in only if loading
        // fails. An unknown suffix leaves loaded false and so takes the same failure path.
        QString failure;
        if (hasSuffix(path, ".mxf") || hasSuffix(path, ".rmxf")) {
            loaded = _model->loadMeasurementFile(path, target);
            failure = tr("Error loading CxF measurement file: \n\n%1");
        } else if (ProfileFileKinds::isProfileFile(path)) {
            loaded = _model->loadProfile(path, target);
            failure = tr("Error loading profile file: \n\n%1");
        } else if (hasSuffix(path, ".txt")) {
            loaded = _model->loadCGATSFile(path, target);
            failure = tr("Error loading CGATS measurement file: \n\n%1");
        } else if (hasSuffix(path, ".cmxf")) {
            loaded = _model->loadMeasurementOnlyFile(path, target);
            failure = tr("Error loading CxF measurements-only file: \n\n%1");
        } else {
            failure = tr("Invalid file type: \n\n%1");
        }
        if (!loaded) {
            wait.reset();
            QString text = failure.arg(fileNameOf(path));
            if (ProfileFileKinds::isProfileFile(path))
                text += QStringLiteral("\n\n") + DataAnalysisModel::profileDataProblem(path);
            WorkFlow::showCriticalMessage(text);
            return;
        }

        if (set == DataSetA) {
            _model->setDataSetAName(path);
            ui._datasetALabel->setText(fileNameOf(path));
            _dataSetAReady = true;
        } else {
            // The name must be stored before the check, because checkDataSetFiles reads both names
            // and both patch lists from the model.
            _model->setDataSetBName(path);
            wait.reset();
            const bool accepted = checkDataSetFiles();
            wait = std::make_unique<OverrideCursor>(Qt::WaitCursor);
            // B is already in the model when it is refused, so it has to be taken out again here.
            if (!accepted) {
                _model->clearDataSetB();
                _dataSetBReady = false;
                ui._datasetBLabel->clear();
                // The earlier comparison's B is gone: its results, and the report of them, go too.
                onClearResults();
                wait.reset();
                emit sgUpdateMetaInfoB(QStringLiteral("0"));
                return;
            }
            ui._datasetBLabel->setText(fileNameOf(path));
            _dataSetBReady = true;
            emit sgWorkflowStepSetGreen(eWorkflowStep::DataSetB, true);
        }
        emit sgWorkflowStepSetGreen(eWorkflowStep::DataSetA, true);
        _resultsValid = false;
        onClearResults();
        updateButtonStates();
    } catch (const Exception&) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught exception; command canceled."));
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("CMD caught unexpected exception; command canceled."));
    }
}

// Expects both sets and their names to be in the model already. Stops at the first failed test,
// and also records in _bothMeasurementsOnly whether both files are .cmxf.
bool DataAnalysisView::checkDataSetFiles()
{
    using namespace DataAnalysisLoadingDetail;
    const QString pathA = _model->getDataSetAName();
    const QString pathB = _model->getDataSetBName();
    if (pathA == pathB) {
        warn(tr("Cannot accept data set.\nPlease select two different files to compare"));
        return false;
    }
    const auto acceptedKind = [](const QString& path) {
        return hasSuffix(path, ".mxf") || hasSuffix(path, ".cmxf") || hasSuffix(path, ".rmxf")
            || hasSuffix(path, ".txt") || hasSuffix(path, ".cxf") || ProfileFileKinds::isProfileFile(path);
    };
    if (!acceptedKind(pathA)) {
        warn(tr("Cannot accept data set A\n%1\n must be a measurement file or a profile").arg(fileNameOf(pathA)));
        return false;
    }
    if (!acceptedKind(pathB)) {
        warn(tr("Cannot accept data set B\n%1\n must be a measurement file or a profile").arg(fileNameOf(pathB)));
        return false;
    }
    QList<Quvx::Patch>& a = _model->getDataSetA();
    QList<Quvx::Patch>& b = _model->getDataSetB();
    if (a.isEmpty()) {
        warn(tr("Cannot accept data set A\n%1\ndoes not contain any measurements").arg(pathA));
        return false;
    }
    if (b.isEmpty()) {
        warn(tr("Cannot accept data set B\n%1\ndoes not contain any measurements").arg(fileNameOf(pathB)));
        return false;
    }
    _bothMeasurementsOnly = hasSuffix(pathA, ".cmxf") && hasSuffix(pathB, ".cmxf");
    // Two .cmxf files are compared by patch count alone, without looking at targets: 100 against
    // 100 patches passes, 100 against 99 is refused.
    if (_bothMeasurementsOnly) {
        if (a.size() == b.size())
            return true;
        warn(tr("Data Set A has %1 patches.\nData Set B has %2 patches.\nData sets must have the same number of "
                "patches.")
                 .arg(a.size())
                 .arg(b.size()));
        return false;
    }
    // Matching by target is tried only when the lists do not already agree position by position.
    // Since a and b refer to the model's own lists, the model is handed copies of them.
    if (!haveSameTargets(a, b) && !_model->matchDataSetsByTarget(QList<Quvx::Patch>(a), QList<Quvx::Patch>(b))) {
        warn(tr("Cannot accept file for comparison because\nData Set A and Data set B\nare not subsets of each other"));
        return false;
    }
    Quvx::ColorValue* targetA = firstTarget(a);
    Quvx::ColorValue* targetB = firstTarget(b);
    if (!targetA || !targetB)
        return false;
    // The warning names the colour space of A as the one B should have: with 4 coordinates in A
    // and 3 in B, it asks for CMYK target patches.
    const int countA = targetA->coordinates().size();
    if (countA != targetB->coordinates().size()) {
        const QString name = colorSpaceNameOfCount(countA);
        if (name.isEmpty())
            warn(tr("Invalid color space in Data Set A"));
        else
            warn(tr("Cannot accept data set B\n%1 should contain\n%2 target patches").arg(fileNameOf(pathB), name));
        return false;
    }
    // The counts are read after any matching, through the references to the model's lists.
    emit sgUpdateMetaInfoA(QString::number(a.size()));
    emit sgUpdateMetaInfoB(QString::number(b.size()));
    return true;
}

// Compares by position, so the same patches in another order do not count as equal. A missing
// target on either side, or one pair outside the tolerance of 0.1, ends the comparison with false;
// two empty lists are equal.
bool DataAnalysisView::haveSameTargets(const QList<Quvx::Patch>& a, const QList<Quvx::Patch>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        Quvx::ColorValue* targetA = nullptr;
        Quvx::ColorValue* targetB = nullptr;
        if (!a.at(i).targetColor(targetA) || !b.at(i).targetColor(targetB) || !targetA || !targetB
            || !targetA->withinTolerance(targetB, 0.1))
            return false;
    }
    return true;
}
