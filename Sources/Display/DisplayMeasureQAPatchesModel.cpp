/*
 * Runs the measurement of the reference patches on a display and turns the readings into D50
 * L*a*b* values. onPageShown() prepares blank copies of the patches; then nextPatchColor() and
 * addMeasurement() alternate, once each per patch, until the latter returns false. The last
 * reading triggers computeLabValues(), which stores the results in the shared reference info and
 * logs them. finishMeasurements() closes the run and restores the earlier results if no new ones
 * were stored.
 */
#include "DisplayMeasureQAPatchesModel.h"

#include "DisplayPatchColor.h"
#include "DisplayQAReferenceInfo.h"
#include "EditionFacts.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "QuartzelSDKWrapper.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QApplication>
#include <QMessageBox>

namespace QAPatchesModelLocal {

constexpr double MaximumLightness = 100.0;

void showProfileError(const QString& text)
{
    EditionFacts* facts = EditionFacts::instance();
    // Modal: the call returns only after the user closes the box. The Qt application name stands
    // in when there are no edition facts.
    QMessageBox::critical(QApplication::activeWindow(),
                          facts ? facts->applicationName() : QApplication::applicationName(), text, QMessageBox::Ok);
}

QString number(double value)
{
    // Six significant digits, so 95.04712 becomes 95.0471.
    return QString::number(value, 'g', 6);
}

QString line(int index, double first, double second, double third)
{
    // arg(index) fills %0, the lowest marker, and the three-string arg() then fills %1 to %3 in
    // one pass.
    return QStringLiteral("%0\t%1\t%2\t%3\n").arg(index).arg(number(first), number(second), number(third));
}

Quvx::ColorValue* emissiveValue(const Quvx::Patch& patch, QuvColorSpace space)
{
    // Null comes back both for a patch without an emissive reading and for a reading without a
    // value in this space, so callers need a single check.
    Quvx::MeasuredColorValue* measured = nullptr;
    Quvx::ColorValue* value = nullptr;
    if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured
        || !measured->color().colorValue(space, value))
        return nullptr;
    return value;
}

// The target's L*a*b*, from its spectrum (D50, 2°) when it has no L*a*b* value.
bool targetLab(const Quvx::Patch& patch, Quvx::LabColorValue& lab)
{
    Quvx::ColorValue* value = nullptr;
    // An L*a*b* value with fewer than three coordinates is passed over, and the spectrum is tried
    // instead.
    if (patch.targetColor(kQuvColorSpace_Lab, value) && value && value->coordinates().size() >= 3) {
        lab = Quvx::LabColorValue(value->coordinates());
        return true;
    }
    Quvx::SpectralColorValue* spectrum = nullptr;
    return patch.targetColor(kQuvColorSpace_Spectral, value) && value && value->toSpectral(spectrum)
           && spectrum->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg);
}

}

DisplayMeasureQAPatchesModel::DisplayMeasureQAPatchesModel(DisplayQAReferenceInfo* referenceInfo)
    : QObject(nullptr)
    , m_referenceInfo(referenceInfo)
{
}

void DisplayMeasureQAPatchesModel::reset()
{
    // With the list empty, nextPatchColor() returns black and addMeasurement() drops readings
    // until onPageShown() fills it again.
    m_currentIndex = 0;
    m_patches.clear();
    m_processedCount = 0;
}

void DisplayMeasureQAPatchesModel::onPageShown()
{
    m_currentIndex = 0;
    m_patches.clear();
    m_processedCount = 0;
    m_patchCount = 0;
    for (const Quvx::Patch& reference : m_referenceInfo->referencePatches) {
        Quvx::Patch copy(reference);
        // The run collects its readings on these copies, so old readings on a reference patch
        // cannot be mistaken for new ones.
        copy.clearMeasurements();
        m_patches.append(copy);
    }
    // The last complete run's readings wait aside: a run that does not end
    // gives them back.
    m_earlierMeasurements = m_referenceInfo->displayMeasurements;
    // Stays empty until computeLabValues() succeeds; finishMeasurements() relies on this to tell
    // whether the run produced results.
    m_referenceInfo->displayMeasurements.clear();
    m_patchCount = m_referenceInfo->referencePatches.size();
}

int DisplayMeasureQAPatchesModel::displayIndex() const
{
    return m_referenceInfo->displayIndex;
}

void DisplayMeasureQAPatchesModel::reportProgress()
{
    // Raised before the message, so the first of 24 patches reads 1 of 24.
    ++m_processedCount;
    emit sgStatusMessage(tr("Processing patch %1 of %2").arg(m_processedCount).arg(m_patchCount));
}

QColor DisplayMeasureQAPatchesModel::nextPatchColor()
{
    // The index is only read here and moves in addMeasurement(). Each successful call counts as
    // progress, so a second call for the same patch would put the count ahead.
    if (m_currentIndex >= 0 && m_currentIndex < m_patches.size()) {
        QColor color;
        if (DisplayPatchColor::rgbTarget(m_patches.at(m_currentIndex), color)) {
            reportProgress();
            return color;
        }
        Logger::displayError(LOG_LOCATION, QStringLiteral("There is no next RGB patch available to display on screen."));
    } else {
        Logger::displayError(LOG_LOCATION, QStringLiteral("Not enough patches in the list or the index is wrong."));
    }
    // Both failures end here, logged but without counting as progress.
    return QColor(Qt::black);
}

bool DisplayMeasureQAPatchesModel::addMeasurement(const Quvx::MeasuredColorValue& measured)
{
    // Without a patch to take it, a reading is dropped: the run is over.
    if (m_currentIndex < 0 || m_currentIndex >= m_patches.size())
        return false;
    m_patches[m_currentIndex].addMeasuredColor(new Quvx::MeasuredColorValue(measured));
    // With three patches, the first two readings return true and move the index to 1 and 2; the
    // third starts the evaluation and returns false. False therefore means no further patch, not
    // success.
    if (m_currentIndex + 1 == m_patches.size()) {
        computeLabValues(m_patches);
        return false;
    }
    ++m_currentIndex;
    return true;
}

void DisplayMeasureQAPatchesModel::finishMeasurements(bool success)
{
    // Results already stored by computeLabValues() are kept even when the run is reported as
    // failed; the old ones return only into an empty list.
    if (!success && m_referenceInfo->displayMeasurements.isEmpty())
        m_referenceInfo->displayMeasurements = m_earlierMeasurements;
    m_earlierMeasurements.clear();
    emit sgMeasurementsDone(success);
}

// All or nothing: the list is a by-value working copy, and any failure returns before it is
// stored, so displayMeasurements never holds a partly converted run.
void DisplayMeasureQAPatchesModel::computeLabValues(QList<Quvx::Patch> patches)
{
    const QString profile = m_referenceInfo->activeProfilePath;
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    // The profile's white and matrix go into the reference info as well as into the conversion
    // below. Both are read before the loop because each patch needs them.
    if (!engine->profileWhiteXYZ(profile, m_referenceInfo->whitePointXYZ)) {
        QAPatchesModelLocal::showProfileError(
            tr("Failed to read the Luminance tag from the display profile - %1.").arg(profile));
        return;
    }
    if (!engine->chromaticAdaptationMatrix(profile, m_referenceInfo->chromaticAdaptation)) {
        QAPatchesModelLocal::showProfileError(
            tr("Failed to read the chromatic adaptation matrix from the display profile - %1.").arg(profile));
        return;
    }
    const QList<double>& whiteXYZ = m_referenceInfo->whitePointXYZ;
    // QList::value() yields 0.0 for a missing entry, where at() would assert.
    Quvx::XYZColorValue white(whiteXYZ.value(0), whiteXYZ.value(1), whiteXYZ.value(2));
    QVector<double> matrix = m_referenceInfo->chromaticAdaptation.toVector();

    for (Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        if (!patch.measuredColor(ILLUMINATION_EMISSIVE, measured) || !measured) {
            Logger::displayError(LOG_LOCATION,
                                 QStringLiteral("Failed to get emissive measured colors from display measured patches"));
            return;
        }
        auto* lab = new Quvx::LabColorValue();
        Quvx::ColorValue* value = nullptr;
        Quvx::SpectralColorValue* spectrum = nullptr;
        Quvx::XYZColorValue* xyz = nullptr;
        QString failure;
        // A spectrum takes precedence, and XYZ serves only readings without one. If the conversion
        // of a spectrum fails, XYZ is not tried and the whole evaluation stops.
        if (measured->color().colorValue(kQuvColorSpace_Spectral, value) && value && value->toSpectral(spectrum)) {
            if (!spectrum->convertToD50(*lab, white, matrix))
                failure = QStringLiteral("Failed to convert Spectrals to Lab");
        } else if (measured->color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(xyz)) {
            if (!xyz->convertToD50(*lab, white, matrix))
                failure = QStringLiteral("Failed to convert xyz to Lab");
        } else {
            failure = QStringLiteral("Neither spectrals nor XYZ data available");
        }
        if (!failure.isEmpty()) {
            // The value has not been handed to the reading yet, so it has to be freed here.
            delete lab;
            Logger::displayError(LOG_LOCATION, failure);
            return;
        }
        // Lightness is measured against the profile's white, so a patch brighter than that comes
        // out above 100: 100.4 is stored as 100, with a* and b* unchanged.
        if (lab->L() > QAPatchesModelLocal::MaximumLightness)
            lab->setL(QAPatchesModelLocal::MaximumLightness);
        measured->setColorValue(lab);
    }
    // Reached only when every patch was converted. logResults() reads the stored list, so it has
    // to come after this.
    m_referenceInfo->displayMeasurements = patches;
    logResults();
}

void DisplayMeasureQAPatchesModel::logResults()
{
    using namespace QAPatchesModelLocal;
    // Collects all sections into one string and logs it as a single entry.
    QString text = QStringLiteral("----------Reference Labs------------------- \n");
    int row = 0;
    for (const Quvx::Patch& patch : m_referenceInfo->referencePatches) {
        Quvx::LabColorValue lab;
        if (targetLab(patch, lab))
            text += line(row++, lab.L(), lab.a(), lab.b());
    }
    text += QStringLiteral("----------Reference RGBS------------------- \n");
    row = 0;
    for (const Quvx::Patch& patch : m_referenceInfo->referencePatches) {
        Quvx::ColorValue* rgb = nullptr;
        if (patch.targetColor(kQuvColorSpace_RGB, rgb) && rgb && rgb->coordinates().size() >= 3)
            text += line(row++, rgb->coordinates().at(0), rgb->coordinates().at(1), rgb->coordinates().at(2));
    }
    // The two sections differ only in header and colour space, so one loop writes both.
    const struct {
        const char* header;
        QuvColorSpace space;
    } measuredSections[] = {{"----------Measured XYZ values------------------- \n", kQuvColorSpace_XYZ},
                            {"----------Measured lab values------------------- \n", kQuvColorSpace_Lab}};
    for (const auto& section : measuredSections) {
        text += QLatin1String(section.header);
        row = 0;
        for (const Quvx::Patch& patch : m_referenceInfo->displayMeasurements) {
            Quvx::ColorValue* value = emissiveValue(patch, section.space);
            if (value && value->coordinates().size() >= 3)
                text += line(row++, value->coordinates().at(0), value->coordinates().at(1), value->coordinates().at(2));
        }
    }
    text += QStringLiteral("----------Measured RGB values------------------- \n");
    row = 0;
    for (const Quvx::Patch& patch : m_referenceInfo->displayMeasurements) {
        if (Quvx::ColorValue* xyz = emissiveValue(patch, kQuvColorSpace_XYZ)) {
            // Derived from the measured XYZ for this display, not the RGB that was sent to it;
            // redF() and its siblings give components on a 0 to 1 scale.
            const QColor shown = xyz->displayRGB(m_referenceInfo->displayIndex);
            text += line(row++, shown.redF(), shown.greenF(), shown.blueF());
        }
    }
    Logger::displayInfo(text);
}
