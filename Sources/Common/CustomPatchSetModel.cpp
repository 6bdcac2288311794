#include "CustomPatchSetModel.h"

#include "Customization.h"
#include "Cxf3MeasurementFile.h"
#include "CxfDocumentOpening.h"
#include "DataAnalysisModel.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementConditionNames.h"
#include "OverrideCursor.h"
#include "SpectralColorValue.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <memory>

CustomPatchSetModel::CustomPatchSetModel(CxfWrapper* cxfWrapper)
    : m_cxfWrapper(cxfWrapper)
{
}

bool CustomPatchSetModel::loadMeasurements(const QString& path)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    const QString name = QFileInfo(nativePath).baseName();
    int version = 0;
    auto file = openDocumentOrNull([&] { return Cxf3MeasurementFile::open(nativePath, version); });
    if (!file)
        return false;
    TestChartInfo chart;
    if (!file->load(chart, WorkflowModel::getWorkflowType()))
        return false;
    patchSetName = name;
    m_patches = chart.patchesRef();
    for (Quvx::Patch& patch : m_patches) {
        if (!convertMeasurement(patch))
            return false;
    }
    if (DataAnalysisModel* analysis = DataAnalysisModel::applicationModel())
        analysis->setSelectedMeasurementCondition(1, chart.selectedMeasurementCondition());
    // In display QA the loaded patches are the reference, data set B.
    selectDisplayQACondition(chart.selectedMeasurementCondition());
    emit sgPatchesChanged();
    return true;
}

// The first measurement in the order M0, M1, M2, ambient, emissive, its
// L*a*b* value through the target profile as the patch's device target.
bool CustomPatchSetModel::convertMeasurement(Quvx::Patch& patch)
{
    Logger* log = Logger::mainLog();
    Quvx::MeasuredColorValue* measured = nullptr;
    for (int condition : MeasurementConditionNames::instance()->conditions()) {
        if (patch.measuredColor(static_cast<eIlluminationMode>(condition), measured) && measured)
            break;
        measured = nullptr;
    }
    if (!measured) {
        log->error(LOG_LOCATION, QStringLiteral("Failed to load measurements"));
        return false;
    }
    Quvx::ColorValue* value = nullptr;
    Quvx::LabColorValue converted;
    Quvx::LabColorValue* lab = nullptr;
    if (measured->color().colorValue(kQuvColorSpace_Spectral, value)) {
        Quvx::SpectralColorValue* spectrum = nullptr;
        if (value->toSpectral(spectrum)) {
            if (!spectrum->convertTo(converted, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg)) {
                log->error(LOG_LOCATION, QStringLiteral("Failed to convert Spectral values to Lab color space."));
                return false;
            }
            lab = &converted;
        } else if (!value->toLab(lab)) {
            log->error(LOG_LOCATION, QStringLiteral("Failed to cast ColorValue to LAB"));
            return false;
        }
    } else if (measured->color().colorValue(kQuvColorSpace_Lab, value)) {
        if (!value->toLab(lab)) {
            log->error(LOG_LOCATION, QStringLiteral("Failed to cast ColorValue to LAB"));
            return false;
        }
    } else {
        log->error(LOG_LOCATION, QStringLiteral("Failed to load Lab or spectral measurements"));
        return false;
    }
    Quvx::ColorValue* device = nullptr;
    if (!lab->convertWithProfile(m_targetColorProfilePath, device) || !device) {
        log->error(LOG_LOCATION, QStringLiteral("Failed to convert LAB values to profile color space. Profiler[ %1 ]")
                                     .arg(m_targetColorProfilePath));
        return false;
    }
    patch.setTargetColor(device);
    delete device;
    return true;
}

CustomPatchSetView::CustomPatchSetView(CustomPatchSetModel* model, QWidget* parent)
    : GenericPatchSetView(model, parent)
    , m_customModel(model)
{
}

bool CustomPatchSetView::loadFile(QString path)
{
    auto* wait = new OverrideCursor(Qt::WaitCursor);
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    const QString title = Customization::getInstance()->applicationName();
    QFile test(path);
    if (!test.open(QIODevice::ReadOnly | QIODevice::Text)) {
        delete wait;
        QMessageBox::warning(QApplication::activeWindow(), title,
                             GenericPatchSetView::tr("Unable to open %1 file").arg(path), QMessageBox::Ok);
        return false;
    }
    test.close();
    if (path.endsWith(QStringLiteral(".mxf"), Qt::CaseInsensitive) && m_customModel->loadMeasurements(path)) {
        delete wait;
        return true;
    }
    delete wait;
    QMessageBox::warning(QApplication::activeWindow(), title, GenericPatchSetView::tr("Invalid measurement file"),
                         QMessageBox::Ok);
    return false;
}
