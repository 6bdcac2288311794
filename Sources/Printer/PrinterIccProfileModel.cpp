/*
 * Decides whether a printer profile can be made from the current chart, explains what is missing
 * and hands the job to the creation thread. The chart, settings and other data objects come in
 * through the constructor, and methods that dereference them test for null first. WorkflowModel is
 * asked for the workflow type at each call, and the answer selects the data required, the extra
 * checks and the kind of profile started. The profile name is kept in the settings, while the hot
 * folder choice is kept in the shared WorkflowSettings.
 */
#include "PrinterIccProfileModel.h"

#include "MeasurementConditionNames.h"

#include "CreateProfileThread.h"
#include "Logger.h"
#include "OBCInfo.h"
#include "ProfileSettingsInfo.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QFileInfo>
#include <QLocale>

PrinterIccProfileModel* PrinterIccProfileModel::s_applicationModel = nullptr;

// The data objects are kept as plain pointers and the destructor does not delete them, so they
// must outlive the model.
PrinterIccProfileModel::PrinterIccProfileModel(TestChartInfo* chart, ProfileSettingsInfo* settings,
                                               LightingInfo* lighting, OBCInfo* obc, PlusNColorInfo* inks,
                                               QObject* parent)
    : m_chart(chart)
    , m_settings(settings)
    , m_lighting(lighting)
    , m_obc(obc)
    , m_inks(inks)
{
    setParent(parent);
}

PrinterIccProfileModel::~PrinterIccProfileModel()
{
    // Clears the static pointer only if it refers to this object, so it does not dangle and
    // another model's entry is left alone.
    if (s_applicationModel == this)
        s_applicationModel = nullptr;
}

QString PrinterIccProfileModel::noHotFolder()
{
    StringsFactory* strings = StringsFactory::getInstance();
    // The strings may not be filled in yet, and an empty "none" would break the comparison in
    // isHotFolderUsed.
    if (strings->none.isEmpty())
        strings->init();
    return strings->none;
}

void PrinterIccProfileModel::clearProfileName()
{
    if (m_settings)
        m_settings->profileFileName.clear();
}

void PrinterIccProfileModel::setProfileName(const QString& name)
{
    if (m_settings)
        m_settings->profileFileName = name;
}

QString PrinterIccProfileModel::profileName()
{
    if (!m_settings)
        return QString();
    // A name already present wins. Otherwise a default is built once and stored, so later calls
    // return the same name until it is cleared or replaced.
    if (!m_settings->profileFileName.isEmpty())
        return m_settings->profileFileName;
    QString base = chartTitle();
    const QLocale::Language language = QLocale().language();
    if (language == QLocale::Japanese || language == QLocale::Chinese)
        base = QStringLiteral("Chart %1 Patches").arg(measuredPatchCount());
    m_settings->profileFileName = defaultProfileName(base);
    return m_settings->profileFileName;
}

bool PrinterIccProfileModel::isDataComplete()
{
    if (!m_chart || m_chart->patchesRef().isEmpty())
        return false;
    // OBC needs both the M0 and M2 measurements and a grey chart with patches and a valid N8
    // index. The other types need only the condition selected on the chart.
    if (WorkflowModel::getWorkflowType() == static_cast<int>(eWorkflowType::PrinterProfileOBC)) {
        return m_chart->hasMeasurementsForCondition(ILLUMINATION_M0)
            && m_chart->hasMeasurementsForCondition(ILLUMINATION_M2) && m_obc && m_obc->containsPatches()
            && m_obc->n8Index() >= 0;
    }
    return m_chart->hasMeasurementsForCondition(static_cast<eIlluminationMode>(m_chart->selectedMeasurementCondition()));
}

QString PrinterIccProfileModel::missingDataText()
{
    // From here on something is known to be missing, so the tests below only pick the best
    // explanation, from no chart at all to some patches unmeasured.
    if (isDataComplete())
        return QString();
    if (!m_chart || m_chart->patchesRef().isEmpty())
        return tr("The profile cannot be saved: the workflow has no measured chart.\n\nMeasure the printed chart on "
                  "the Measurement step, or load a measurement file there.");
    if (WorkflowModel::getWorkflowType() == static_cast<int>(eWorkflowType::PrinterProfileOBC))
        return tr("The profile cannot be saved: the optical brightener correction needs the chart measured in M0 and "
                  "in M2, and the measured grey chart.\n\nMeasure both charts, or load their measurement files.");
    if (!m_chart->hasAnyMeasurement())
        return tr("The profile cannot be saved: the chart has not been measured.\n\nMeasure the printed chart on the "
                  "Measurement step, or load a measurement file there.");
    // A chart being read has no condition chosen yet.
    const int chosen = m_chart->selectedMeasurementCondition();
    // The value is used as an index into the labels, so one outside M0 to M2 gives an empty name
    // and leads to the text that names no condition.
    const QString condition = chosen >= ILLUMINATION_M0 && chosen <= ILLUMINATION_M2
        ? MeasurementConditionNames::instance()->names(MeasurementConditionNames::Labels).value(chosen)
        : QString();
    if (condition.isEmpty())
        return tr("The profile cannot be saved: not every patch of the chart has been measured.\n\nMeasure the "
                  "missing patches on the Measurement step, or load a measurement file there.");
    return tr("The profile cannot be saved: not every patch of the chart has been measured in %1.\n\nMeasure the "
              "missing patches on the Measurement step, or load a measurement file there.")
        .arg(condition);
}

bool PrinterIccProfileModel::checkBeforeProfileCreation(QString& errorText)
{
    // The general checks come first and may already have filled in errorText.
    if (!IccProfileModel::checkBeforeProfileCreation(errorText))
        return false;
    if (WorkflowModel::getWorkflowType() != static_cast<int>(eWorkflowType::PrinterProfileOptimization))
        return true;
    const QString path = m_chart ? m_chart->optimizeProfile() : QString();
    // An empty path does not exist either, so a missing chart or an unset profile ends in the same
    // error.
    if (QFileInfo::exists(path))
        return true;
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Could not find profile path [%1] for optimization. Perhaps the "
                                                          "internal name no longer matches the real file name on disk.")
                                               .arg(path));
    errorText = tr("The selected profile \"%1\" could not be found on your computer.\nPlease go back and select a valid "
                   "profile on the Patch Set page.")
                    .arg(QFileInfo(path).fileName());
    return false;
}

void PrinterIccProfileModel::startProfileCreation(const QString& name)
{
    // The base class call has to come first, because the thread is fetched only after it; if there
    // is none, nothing more is started.
    IccProfileModel::startProfileCreation(name);
    CreateProfileThread* thread = creationThread();
    if (!thread)
        return;
    if (WorkflowModel::getWorkflowType() == static_cast<int>(eWorkflowType::PrinterProfileOBC))
        thread->startOBCProfile(m_chart, m_settings, m_lighting, m_obc, tempProfilePath());
    else
        thread->startPrinterProfile(m_chart, m_settings, m_lighting, tempProfilePath());
}

QString PrinterIccProfileModel::hotFolder()
{
    return WorkflowSettings::instance()->lastHotFolderSelected();
}

bool PrinterIccProfileModel::isHotFolderUsed()
{
    // No hot folder is stored as the "none" text, not as an empty string, so the test is a
    // comparison.
    return hotFolder() != noHotFolder();
}

// Counts all patches of the chart, whether or not they hold measurements; hasMeasuredData answers
// that question.
int PrinterIccProfileModel::measuredPatchCount()
{
    return m_chart ? m_chart->patchesRef().size() : 0;
}

bool PrinterIccProfileModel::hasMeasuredData()
{
    return m_chart && m_chart->hasMeasurements();
}

QList<Quvx::Patch> PrinterIccProfileModel::measuredPatches()
{
    return m_chart ? m_chart->patches() : QList<Quvx::Patch>();
}

bool PrinterIccProfileModel::includeCxfData()
{
    return m_settings && m_settings->enableCxfData();
}

void PrinterIccProfileModel::setIncludeCxfData(bool include)
{
    if (m_settings)
        m_settings->setEnableCxfData(include);
}

QString PrinterIccProfileModel::chartTitle()
{
    return m_chart ? m_chart->title() : QString();
}

void PrinterIccProfileModel::setChartTitle(const QString& title)
{
    if (m_chart)
        m_chart->setTitle(title);
}

void PrinterIccProfileModel::workflowTypeChanged(eWorkflowType, int chartColorSpace)
{
    resetForWorkflowType();
    // The old name is cleared only when onInitializeData has asked for it. This applies to all
    // workflow types, while the defaults below are for Easy alone.
    if (m_initializeData)
        clearProfileName();
    if (!m_settings || WorkflowModel::getWorkflowType() != static_cast<int>(eWorkflowType::PrinterProfileEasy))
        return;
    // The reset runs first so that the values set after it remain.
    m_settings->reset(true);
    m_settings->setPlusNColorInfo(m_inks, false);
    m_settings->setColorSpace(chartColorSpace);
    // Colour space 1 gets an ink limit of 400 with the black options switched on; the others get
    // 300.
    if (chartColorSpace == 1) {
        m_settings->useMaximumBlack = true;
        m_settings->setIntelligentBlack(true);
        m_settings->setInkLimit(400);
    } else {
        m_settings->setInkLimit(300);
    }
}

QStringList PrinterIccProfileModel::hotFolders()
{
    return WorkflowSettings::instance()->hotFolders();
}

void PrinterIccProfileModel::setHotFolder(const QString& folder)
{
    WorkflowSettings::instance()->setLastHotFolderSelected(folder);
    // The choice of hot folder affects whether a profile can be made, so the ready state is worked
    // out again after each change.
    updateReadyToMakeProfile();
}

void PrinterIccProfileModel::addHotFolder(const QString& folder)
{
    setHotFolder(folder);
    WorkflowSettings::instance()->appendHotFolder(folder);
    emit sgUpdateView();
}

// The page removes only folders other than "None", so the list normally
// keeps an entry; when nothing is left, none is selected.
void PrinterIccProfileModel::removeHotFolder(const QString& folder)
{
    // The list left after the removal supplies the next selection, its first entry.
    const QStringList folders = WorkflowSettings::instance()->removeHotFolder(folder);
    setHotFolder(folders.isEmpty() ? noHotFolder() : folders.first());
    emit sgUpdateView();
}

void PrinterIccProfileModel::onInitializeData(bool initialize)
{
    m_initializeData = initialize;
}

void PrinterIccProfileModel::onTestChartInfoUpdated()
{
    // The new chart's title replaces any earlier profile name. An empty title leaves the name
    // empty, and profileName then builds a default.
    setProfileName(chartTitle());
    IccProfileModel::onTestChartInfoUpdated();
}
