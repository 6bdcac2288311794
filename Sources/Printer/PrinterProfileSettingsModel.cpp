/*
 * Turns changes of the printer profile settings into stored values, sampled curves and signals.
 * The settings live in a shared record that the setters and the loaders write directly; the model
 * itself keeps only the hand-edited black points. A black curve change is stored first, then
 * updateCurve(0) derives the control points, writes them to the record and emits the samples, and
 * only then is a preview refresh requested. Point edits stop after announcing the record, and the
 * caller must ask for the new curve. Loading from text, file or profile ends in one common
 * sequence of signals.
 */
#include "PrinterProfileSettingsModel.h"

#include "ColorValue.h"
#include "CxfWrapper.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "OBCInfo.h"
#include "Patch.h"
#include "ProfileSettingsInfo.h"
#include "QuartzelSDKWrapper.h"
#include "TestChartInfo.h"
#include "WholeFile.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include <vector>

namespace PrinterProfileSettingsModelDetail {

// The engine preset that seeds the hand-edited black curve.
constexpr int SeedBlackPreset = 1;

// True only if the patch was measured under the condition and that measurement holds a value in
// one of the print measurement colour spaces. Both pointers are tested as well as the results,
// since either could still be null.
bool hasPrintMeasurement(const Quvx::Patch& patch, eIlluminationMode condition)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    return patch.measuredColor(condition, measured) && measured
           && measured->color().findColorValue(Quvx::ColorValue::printMeasurementColorSpaces(), value) && value;
}

}

// The records are only stored, not taken over. The wrapper, the chart and the OBC record are
// tested for null before use, but the settings are used without a test and must exist as long as
// the model does.
PrinterProfileSettingsModel::PrinterProfileSettingsModel(CxfWrapper* cxfWrapper, ProfileSettingsInfo* settings,
                                                         TestChartInfo* chart, OBCInfo* obc, PlusNColorInfo* inks,
                                                         QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
    , m_settings(settings)
    , m_chart(chart)
    , m_obc(obc)
    , m_inks(inks)
{
}

PrinterProfileSettingsModel::~PrinterProfileSettingsModel()
{
    // The preview is held by the engine singleton, which outlives this model, so it has to be
    // released explicitly.
    QuartzelSDKWrapper::instance()->releasePrintPreview();
}

// In each preset the second coordinate rises from 0 to 100. Presets 3 and 4 begin at a first
// coordinate of 50 and 100, the others at 0. An unknown preset gives an empty list, which
// updateCurve() passes on to the sampling as it is.
QList<BlackCoordinate> PrinterProfileSettingsModel::inkCurvePoints(int inkCurve)
{
    switch (inkCurve) {
    case 0:
        return {BlackCoordinate(0, 0), BlackCoordinate(0, 24), BlackCoordinate(100, 64), BlackCoordinate(100, 100)};
    case 1:
        return {BlackCoordinate(0, 0), BlackCoordinate(0, 11), BlackCoordinate(100, 56), BlackCoordinate(100, 100)};
    case 2:
        return {BlackCoordinate(0, 0), BlackCoordinate(100, 56), BlackCoordinate(100, 100)};
    case 3:
        return {BlackCoordinate(50, 0), BlackCoordinate(100, 56), BlackCoordinate(100, 100)};
    case 4:
        return {BlackCoordinate(100, 0), BlackCoordinate(100, 100)};
    default:
        return {};
    }
}

// Derives the control points of the current black curve and, as a side effect, stores them in the
// settings. The hand-edited points are seeded even while a preset is active, but a preset does not
// alter points already there, so edits survive a switch to a preset and back.
QList<BlackCoordinate> PrinterProfileSettingsModel::blackCurvePoints()
{
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    // The fraction is cut off, not rounded: 92.7 becomes 92.
    const int maximumBlack = int(m_settings->maxBlack());
    const int start = m_settings->blackStart();
    // Three points or fewer count as not yet seeded and are replaced. removePoint() stops at four,
    // so removing points cannot make an edited list look unseeded.
    if (m_points.size() <= 3)
        m_points = engine->getPresetBlackCurvePoints(start, maximumBlack, PrinterProfileSettingsModelDetail::SeedBlackPreset);

    QList<BlackCoordinate> curvePoints;
    if (m_settings->blackCurveType() == CustomBlackCurveType) {
        // The engine may have given no seed points; then there is nothing to pin.
        if (!m_points.isEmpty()) {
            // The ends of a custom curve follow the black start and the maximum black, whatever
            // was edited. With a start of 10 and a maximum of 90 the first point becomes (0, 10)
            // and the last (90, 100).
            m_points.first().setCoordinate(0, start);
            m_points.last().setCoordinate(maximumBlack, 100);
        }
        curvePoints = m_points;
    } else {
        curvePoints = engine->getPresetBlackCurvePoints(start, maximumBlack, m_settings->blackCurveType());
    }
    m_settings->setBlackCoordinates(curvePoints);
    // Without a black start the curve runs from the second point on; the
    // record keeps all of them.
    if (start == 0 && !curvePoints.isEmpty())
        curvePoints.removeFirst();
    return curvePoints;
}

void PrinterProfileSettingsModel::emitCurve(const QList<BlackCoordinate>& controlPoints)
{
    emit sgUpdateCurve(QuartzelSDKWrapper::instance()->sampleBlackCurve(controlPoints, CurveSampleCount));
}

// For black this also rewrites the black coordinates in the settings; for an extra ink it only
// reads the preset number and samples its fixed points.
void PrinterProfileSettingsModel::updateCurve(int ink)
{
    if (ink == 0)
        emitCurve(blackCurvePoints());
    else
        emitCurve(inkCurvePoints(m_settings->inkCurve(ink)));
}

void PrinterProfileSettingsModel::setBlackCurveType(int type)
{
    m_settings->setBlackCurveType(type);
    // Must come before the refresh signal: it stores the new black points in the settings, and
    // refreshPreviewImage() renders from those settings. The same order holds in the two setters
    // below.
    updateCurve(0);
    emit sgRefreshPreviewImage();
}

void PrinterProfileSettingsModel::setBlackStart(int start)
{
    m_settings->setBlackStart(start);
    updateCurve(0);
    emit sgRefreshPreviewImage();
}

void PrinterProfileSettingsModel::setMaxBlack(double maximumBlack)
{
    m_settings->setMaxBlack(maximumBlack);
    updateCurve(0);
    emit sgRefreshPreviewImage();
}

int PrinterProfileSettingsModel::blackCurveType() const
{
    return m_settings->blackCurveType();
}

int PrinterProfileSettingsModel::blackStart() const
{
    return m_settings->blackStart();
}

PlusNColor PrinterProfileSettingsModel::plusNColor(int ink) const
{
    return m_settings->plusNColor(ink);
}

// A point that shares its K or its L with an existing one is ignored without a signal, which keeps
// both coordinates distinct among the points as they are added.
void PrinterProfileSettingsModel::addPoint(int k, int l)
{
    for (const BlackCoordinate& point : qAsConst(m_points)) {
        if (point.y() == double(l) || point.x() == double(k))
            return;
    }
    // Finds the first point with a larger L. With L values 0, 20, 60 and 100, a new L of 40 gives
    // index 2 and goes between 20 and 60, while an L of 10 gives index 1 and is refused.
    int index = 0;
    while (index < m_points.size() && m_points.at(index).y() <= double(l))
        ++index;
    // The first two points stay in front.
    if (index < 2)
        return;
    m_points.insert(index, BlackCoordinate(k, l));
    emit sgSelectKLPoint(index);
    emit sgProfileSettingsUpdated(m_settings);
}

// Neither sorts nor looks for duplicates, so the caller has to keep the points in the order of L
// that addPoint() searches by. For a custom curve, a moved first or last point is pinned again at
// the next updateCurve(0).
void PrinterProfileSettingsModel::movePoint(int index, int k, int l)
{
    if (index < 0 || index >= m_points.size())
        return;
    m_points[index].setCoordinate(k, l);
    emit sgProfileSettingsUpdated(m_settings);
}

void PrinterProfileSettingsModel::removePoint(int index)
{
    // At least four points always remain.
    if (m_points.size() < 5 || index >= m_points.size())
        return;
    if (index >= 0)
        m_points.removeAt(index);
    emit sgProfileSettingsUpdated(m_settings);
}

// The common ending after the settings were replaced as a whole or the chart changed. Black
// generation is offered for every colour space but 0, which is RGB. The curve comes last and
// writes the black points that fit the new settings back into the record.
void PrinterProfileSettingsModel::announceSettingsChanged()
{
    emit sgShowBlackgenerationControls(m_settings->colorSpace() != 0);
    emit sgColorSpaceChanged();
    emit sgProfileSettingsUpdated(m_settings);
    updateCurve(0);
}

// Reads straight into the shared record. On failure no signal is sent, so listeners are not told
// to update.
bool PrinterProfileSettingsModel::deSerializeAndUpdate(const QString& cxfText, bool resetWhitePoint)
{
    if (!m_cxfWrapper || !m_cxfWrapper->deSerializeProfileSettingsFromCxf(cxfText, *m_settings, resetWhitePoint))
        return false;
    emit sgAnimateUpdate(eWorkflowStep::ProfileSettings);
    announceSettingsChanged();
    return true;
}

bool PrinterProfileSettingsModel::deSerializeAndUpdateFromProfile(const QString& profilePath)
{
    if (!m_cxfWrapper)
        return false;
    const QString text = m_cxfWrapper->getCxfFromProfile(profilePath);
    // A profile without embedded settings is an ordinary case and returns false without a log
    // entry; only text that is present but cannot be read is logged. The white point is always
    // reset on this route.
    if (text.isEmpty())
        return false;
    if (!deSerializeAndUpdate(text, true)) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Failed to deSerialize and update from profile: %1").arg(profilePath));
        return false;
    }
    return true;
}

bool PrinterProfileSettingsModel::loadProfileSettings(const QString& fileName, bool resetWhitePoint)
{
    Logger* log = Logger::mainLog();
    // Tested separately so that the log can tell a missing file from an unreadable one.
    if (!QFileInfo::exists(fileName)) {
        log->error(LOG_LOCATION, QStringLiteral("Profile Configuration file not found - %1").arg(fileName));
        return false;
    }
    QString text;
    if (!m_cxfWrapper || !m_cxfWrapper->readCxfFile(fileName, text)) {
        log->error(LOG_LOCATION, QStringLiteral("Failed to read profile configuration file - %1").arg(fileName));
        return false;
    }
    if (!deSerializeAndUpdate(text, resetWhitePoint)) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Failed to de-serialize profile configuration from - %1").arg(fileName));
        return false;
    }
    return true;
}

bool PrinterProfileSettingsModel::saveProfileSettings(const QString& fileName)
{
    Logger* log = Logger::mainLog();
    if (fileName.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Empty save file name"));
        return false;
    }
    // Serialised before the file is touched, so settings that give no text cannot replace an
    // existing file with an empty one.
    const QString text = m_cxfWrapper ? m_cxfWrapper->serializeProfileSettingsToCxf(*m_settings) : QString();
    if (text.isEmpty()) {
        log->error(LOG_LOCATION,
                   QStringLiteral("Could not save file, work space data is empty. filename: %1").arg(fileName));
        return false;
    }
    // Written whole: a failed write leaves an earlier file as it was.
    QString error;
    // Tells a file that could not be opened from one that failed during writing; it serves only to
    // choose the log message.
    bool opened = false;
    if (!WholeFile::writeText(fileName, text, &error, &opened)) {
        log->error(LOG_LOCATION, QString::fromLatin1(opened ? "Could not save file, error writing file. filename: %1"
                                                            : "Could not save file, error opening file. filename: %1")
                                     .arg(fileName));
        log->error(LOG_LOCATION, error);
        return false;
    }
    // Reached only after a complete write, so the remembered configuration is one that was really
    // saved.
    WorkflowSettings::instance()->setLastUsedProfileConfiguration(fileName);
    return true;
}

// Missing preconditions return false quietly, and only a failed correction is logged. A caller
// should use the corrected list only when the result is true.
bool PrinterProfileSettingsModel::obcCorrectedMeasurements(QList<Quvx::Patch>& measurements,
                                                           QList<Quvx::Patch>& corrected)
{
    corrected.clear();
    if (!m_chart || m_chart->patchCount() == 0 || measurements.isEmpty())
        return false;
    const Quvx::Patch& first = measurements.first();
    // M2 is measured with the UV part of the light removed, so next to M0 it shows what
    // brighteners add; the correction needs both. Only the first patch is tested, on the
    // assumption that all patches were measured alike.
    if (!PrinterProfileSettingsModelDetail::hasPrintMeasurement(first, ILLUMINATION_M0)
        || !PrinterProfileSettingsModelDetail::hasPrintMeasurement(first, ILLUMINATION_M2))
        return false;
    if (!m_obc || !m_obc->containsPatches())
        return false;
    const QList<int> indices = m_obc->grayStandardIndices();
    QList<Quvx::Patch> grays = m_obc->patches();
    // The engine call takes a plain int pointer and a count, so the indices are copied into
    // contiguous storage that lives until the call returns.
    const std::vector<int> indexArray(indices.begin(), indices.end());
    if (indices.isEmpty()
        || !QuartzelSDKWrapper::instance()->getOBCCorrectedMeasurements(measurements, grays, indexArray.data(),
                                                                        int(indexArray.size()), corrected)) {
        Logger::mainLog()->error(
            LOG_LOCATION,
            QStringLiteral(
                "PrinterProfileSettingsView::loadWhitePointFromCurrentMeasurement() getOBCCorrectedMeasurements() failed."));
        return false;
    }
    return true;
}

void PrinterProfileSettingsModel::measurementConditions(QList<eIlluminationMode>& conditions)
{
    QList<eIlluminationMode> found;
    if (m_chart)
        m_chart->measurementConditions(found);
    // The OBC workflow replaces the list only if something was measured; an unmeasured chart
    // offers no condition there either.
    if (WorkflowModel::getWorkflowType() == int(eWorkflowType::PrinterProfileOBC) && !found.isEmpty())
        found = {ILLUMINATION_CUSTOM};
    conditions.append(found);
}

bool PrinterProfileSettingsModel::loadPreviewImage(const QString& fileName)
{
    // A FIFO or a device would keep the engine's read waiting.
    QString why;
    if (!WholeFile::isReadableDocument(fileName, WholeFile::MaxDocumentBytes, &why)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Preview picture refused: %1").arg(why));
        return false;
    }
    // The engine keeps the prepared picture: refreshPreviewImage() passes no file name and works
    // on what was loaded here.
    return QuartzelSDKWrapper::instance()->preparePrintPreview(fileName);
}

void PrinterProfileSettingsModel::refreshPreviewImage(QImage& image, int separation)
{
    QuartzelSDKWrapper::instance()->updateProfileSettingsPreview(*m_settings, image, separation);
}

void PrinterProfileSettingsModel::onWorkflowTypeChanged(eWorkflowType, TestChartColorSpace colorSpace)
{
    // A colour space outside 0 to 5 leaves the settings as they are and sends no signal.
    if (colorSpace < 0 || colorSpace > 5)
        return;
    m_settings->setColorSpace(colorSpace);
    emit sgColorSpaceChanged();
}

// Stores without emitting sgColorSpaceChanged, unlike onWorkflowTypeChanged(), so a sender that
// also listens to that signal is not called back.
void PrinterProfileSettingsModel::onColorSpaceChanged(TestChartColorSpace colorSpace)
{
    m_settings->setColorSpace(colorSpace);
}

// Changes nothing; it sends the current record again for listeners that need to catch up.
void PrinterProfileSettingsModel::onUpdateProfileSettings()
{
    emit sgProfileSettingsUpdated(m_settings);
}

// A changed chart gets the same signals as freshly loaded settings, including a newly computed
// black curve.
void PrinterProfileSettingsModel::onTestChartInfoUpdated()
{
    announceSettingsChanged();
}
