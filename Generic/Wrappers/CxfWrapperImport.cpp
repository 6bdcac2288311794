/*
 * Settles which calibration standard imported colours have and which one they should end up with,
 * asking the user where the file doesn't decide it. importCalibrationStandard reads the stored
 * standard and calls promptCalibrationStandard only if it differs from what is wanted. The chosen
 * pair fits declareAndConvertCalibration, while convertColorsToKova handles raw engine colours.
 * Cancelling travels as an exception in some methods and as a false return in others, so callers
 * must know which kind they use.
 */
#include "CxfWrapper.h"

#include "CalibrationStandardNames.h"
#include "ComboPickerDialog.h"
#include "CxfEngineText.h"
#include "CxfMessages.h"
#include "EngineString.h"
#include "Exception.h"
#include "ImportDeclareAndConvertDialog.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "PatchVec.h"

#include <QuorvaneStandard.h>

#include <QApplication>
#include <QCoreApplication>
#include <QVector>

namespace {

const char* const Canceled = "User canceled command.";

// Free functions have no class context of their own, so the lookup names CxfWrapper explicitly and
// shares its translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("CxfWrapper", text);
}

// Codes 1 to 4 and 10 to 12 count as display workflows; 5 to 9 and 13 do not, and can lead to a
// dialog in promptCalibrationStandard.
bool isDisplayWorkflow(int workflowType)
{
    return (workflowType >= 1 && workflowType <= 4) || (workflowType >= 10 && workflowType <= 12);
}

// Long names of the standards; 0 ("Unknown") is left out for an anchor.
QMap<int, QString> declareChoices(bool anchor)
{
    QMap<int, QString> names = CalibrationStandardNames::instance()->names(1);
    if (anchor)
        names.remove(CALIBRATION_STANDARD_UNKNOWN);
    return names;
}

QString capitalized(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Logs the text and also shows it to the user, so it suits expected failures; the catch-all
// handlers below only log.
void reportFailure(const QString& location, const QString& text)
{
    Logger::mainLog()->error(location, text);
    CxfMessages::critical(text);
}

}

// The noun is placed inside translated sentences. Without an anchor the workflow type makes no
// difference.
QString CxfWrapper::importNoun(bool anchor, int workflowType)
{
    if (anchor && workflowType == 7)
        return tr("profile");
    if (anchor && workflowType == 13)
        return tr("reference measurement");
    return tr("measurement file");
}

// On true, declared holds the source standard and target the wanted one. Read errors and a
// cancelled dialog both end as a message to the user and a false return.
bool CxfWrapper::importCalibrationStandard(QuvStreamHandle stream, const QString& objectType, int& target,
                                           eDeviceCalibrationStandard& declared, bool anchor, int workflowType)
{
    try {
        QString stored;
        const KZRStatus status = readCalibrationText(stream, objectType, stored);
        if (status != KZR_SUCCESS)
            throw Exception(tr("Error reading the calibration standard from the CxF file.\nError: %1").arg(static_cast<int>(status)));
        declared = calibrationStandardFromName(stored);
        // Without an anchor the incoming target is overwritten with KOVA. With an anchor the
        // caller's target is the standard to match, so it must be set before the call. Either way,
        // a file that already matches needs no prompt.
        if (!anchor) {
            target = KOVA;
            if (declared == KOVA)
                return true;
        } else if (declared == target) {
            return true;
        }
        // The prompt works on plain integers, so the enum is copied out here and written back only
        // after the user has agreed.
        int declaredCode = declared;
        const bool spectral = hasSpectralData(stream, objectType);
        if (!promptCalibrationStandard(target, declaredCode, spectral, anchor, workflowType))
            throw Exception(tr(Canceled));
        declared = static_cast<eDeviceCalibrationStandard>(declaredCode);
        return true;
    } catch (const Exception& error) {
        reportFailure(LOG_LOCATION, error.text());
        return false;
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unexpected error processing the CxF calibration standard."));
        return false;
    }
}

// Returns false only when a dialog is not accepted. Several cases are settled without asking, and
// the order of the tests decides which one applies.
bool CxfWrapper::promptCalibrationStandard(int& target, int& declared, bool spectral, bool anchor, int workflowType)
{
    // An anchor with a known standard sets the target itself, so nothing is converted. The test
    // relies on the known standards lying between these two enum values.
    if (anchor && declared >= KOVA && declared <= CALIBRATION_STANDARD_REFERENCE) {
        target = declared;
        return true;
    }
    const QMap<int, QString> longNames = CalibrationStandardNames::instance()->names(1);
    QString message = tr("Palimor recommends measurements that are calibrated to the %1 standard here. ")
                          .arg(longNames.value(target));
    // Display workflows get a fixed target and no question; declared keeps what was read from the
    // file.
    if (isDisplayWorkflow(workflowType)) {
        target = 6;
        return true;
    }
    const QString noun = importNoun(anchor, workflowType);
    message += declared == CALIBRATION_STANDARD_UNKNOWN
                   ? tr("The %1 you want to import does not use a known standard.").arg(noun)
                   : tr("The %1 you want to import uses a different standard.").arg(noun);
    const QString hint = tr("\n\nIf you know the calibration, you can declare it here.");
    OverrideCursor arrow(Qt::ArrowCursor);
    ImportDeclareAndConvertDialog dialog;
    if (!spectral) {
        // Without spectra no conversion is possible, so a known standard is kept as the target. A
        // PELD file imported without an anchor arrives with target KOVA and leaves with target
        // PELD.
        if (declared != CALIBRATION_STANDARD_UNKNOWN) {
            target = declared;
            return true;
        }
        dialog.setMode(0, QString());
        dialog.setMessage(tr("The %1 you want to import cannot be converted to another standard because spectral "
                             "data is not available.").arg(noun) + hint);
        const QMap<int, QString> choices = declareChoices(anchor);
        dialog.setDeclareChoices(choices);
        // Only an unknown standard gets this far, and an anchor's list leaves that entry out, so
        // the preselection takes effect only without an anchor.
        if (choices.contains(declared))
            dialog.setDeclared(declared);
        if (dialog.exec() != 1)
            return false;
        target = dialog.declared();
        return true;
    }
    dialog.setMode(1, capitalized(noun));
    dialog.setMessage(declared == CALIBRATION_STANDARD_UNKNOWN ? message + hint : message);
    dialog.setTarget(target);
    // A known standard is offered as the sole choice, so the user can pick the target but can't
    // redeclare the source. An unknown one opens the full list.
    QMap<int, QString> choices;
    if (declared == CALIBRATION_STANDARD_UNKNOWN)
        choices = declareChoices(anchor);
    else
        choices.insert(declared, longNames.value(declared));
    dialog.setDeclareChoices(choices);
    if (dialog.exec() != 1)
        return false;
    declared = dialog.declared();
    target = dialog.target();
    return true;
}

// Throws when the colours or their space can't be read, so that an unreadable stream is not
// mistaken for one without spectra, which would change the questions asked.
bool CxfWrapper::hasSpectralData(QuvStreamHandle stream, const QString& objectType)
{
    EngineString object(objectType);
    QuvColorRef* colors = nullptr;
    int count = 0;
    KZRStatus status = KZR_SUCCESS;
    QuvCxf3GetColors(stream, object.uniString(), &colors, &count, &status);
    if (status != KZR_SUCCESS) {
        throw Exception(QStringLiteral("CxfWrapper::hasSpectralData(): Error reading CxF colors.\nObjectType: %1\n     Error: %2")
                            .arg(objectType)
                            .arg(static_cast<int>(status)));
    }
    const QuvColorSpace space = firstColorSpace(colors, count, status);
    if (status != KZR_SUCCESS) {
        throw Exception(QStringLiteral("CxfWrapper::hasSpectralData(): Error reading CxF colorspace.\nObjectType: %1\n     Error: %2")
                            .arg(objectType)
                            .arg(static_cast<int>(status)));
    }
    // The answer rests on the one space firstColorSpace returned; the colours are not compared
    // with each other here.
    return space == kQuvColorSpace_Spectral;
}

// Declaring comes first because the conversion has to know which standard it starts from. The
// return value is that of the conversion.
bool CxfWrapper::declareAndConvertCalibration(Quvx::PatchList_t& patches, int declared, int target)
{
    Quvx::PatchVec vec(patches);
    vec.declareCalibration(static_cast<eDeviceCalibrationStandard>(declared));
    return vec.convertCalibration(static_cast<eDeviceCalibrationStandard>(target));
}

bool CxfWrapper::convertColorsToKova(QuvColorRef* colors, int count, int source)
{
    // An empty set returns false without a message, and it also keeps convertEachToKova from
    // reading colors[0] of an empty array.
    if (count == 0)
        return false;
    try {
        // The engine has its own codes for the standards, so the source is mapped, not cast.
        // Sources other than PELD and VORQ are refused with a message.
        int sourceCode = -1;
        if (source == PELD)
            sourceCode = kQuvCalStandard_PELD;
        else if (source == VORQ)
            sourceCode = kQuvCalStandard_VORQ;
        else
            throw Exception(tr("Unsupported transformation from '%1' to KOVA.").arg(source));
        convertEachToKova(colors, count, sourceCode);
        return true;
    } catch (const Exception& error) {
        reportFailure(LOG_LOCATION, error.text());
        return false;
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unexpected error converting to KOVA."));
        return false;
    }
}

// Stops at the first colour that fails, and nothing here undoes the work on those before it. After
// an exception the array should not be taken as uniformly in one standard.
void CxfWrapper::convertEachToKova(QuvColorRef* colors, int count, int sourceCode)
{
    KZRStatus status = KZR_SUCCESS;
    const int coordinates = QuvColorGetNumberOfCoordinates(colors[0], &status);
    if (status != KZR_SUCCESS || coordinates <= 0)
        throw Exception(QStringLiteral("Could not convert to KOVA: QuvColorGetNumberOfCoordinates failed."));
    // One buffer, sized from the first colour, serves the whole array, so the colours are expected
    // to share its number of coordinates.
    QVector<double> buffer(coordinates);
    for (int i = 0; i < count; ++i) {
        // The flag tells the two failures apart: still false means the coordinates could not be
        // read, true means the transform itself failed.
        bool readable = false;
        if (transformColorToKova(colors[i], buffer, sourceCode, readable))
            continue;
        if (!readable)
            throw Exception(QStringLiteral("Could not convert to KOVA: QuvColorGetCoordinates failed."));
        throw Exception(QStringLiteral("Could not convert to KOVA: Transform of color[%1] failed.").arg(i));
    }
}

// There are three outcomes: Yes gives true, No gives false and means import unconverted, and
// Cancel throws so that the whole import stops. No is the default button.
bool CxfWrapper::confirmConversionToRecommendedStandard(const QString& standardName)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    const QString text = tr("The calibration standard for the colors you want to import is '%1'.\n\n"
                            "Convert colors to the KOVA standard (recommended)?")
                             .arg(standardName);
    const auto answer = CxfMessages::question(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::No);
    if (answer == QMessageBox::Cancel)
        throw Exception(tr(Canceled));
    return answer == QMessageBox::Yes;
}

// Never returns false: any answer but Yes throws, so code after the call may assume consent.
bool CxfWrapper::confirmImportAsStandard(const QString& standardName, const QString& extraText)
{
    OverrideCursor arrow(Qt::ArrowCursor);
    QString text = tr("Palimor recommends KOVA color measurements.\n\n");
    if (!extraText.isEmpty())
        text += QStringLiteral("%1\n\n").arg(extraText);
    text += tr("Continue to import as %1?").arg(standardName);
    if (CxfMessages::question(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        throw Exception(tr(Canceled));
    return true;
}

// Returns false and leaves chosen untouched when the user cancels or no valid entry is selected.
bool CxfWrapper::selectMeasurementData(const QStringList& names, QString& chosen)
{
    ComboPickerDialog picker(QApplication::activeWindow());
    picker.setModal(true);
    picker.setWindowTitle(tr(" Select measurement data"));
    picker.setPrompt(tr("This file contains different types of measurement data. Please select which type you would "
                        "like to import:"));
    // Underscores become spaces for display only. The pick is mapped back by position, so
    // "Spot_Colors" is shown as "Spot Colors" but returned unchanged; shown must keep the order of
    // names.
    QStringList shown;
    for (const QString& name : names)
        shown << QString(name).replace(QLatin1Char('_'), QLatin1Char(' '));
    picker.addChoices(shown);
    // Removes one override cursor, such as a busy cursor, before the picker opens; it is not set
    // again afterwards.
    QApplication::restoreOverrideCursor();
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The index is -1 when nothing is selected, for instance with an empty list, so it is checked
    // before names is read.
    const int index = picker.currentIndex();
    if (index < 0 || index >= names.size())
        return false;
    chosen = names.at(index);
    return true;
}
