// Gamma, colour space, presets, warm-up advice and the kept black measurement of the display settings page.
#include "DisplayProfileOptionsView.h"

#include <QScopedValueRollback>

#include "ArdleStyleSliderWidget.h"
#include "ChromaticityWidget.h"
#include "Customization.h"
#include "DisplayColorSpace.h"
#include "DisplayOptionTables.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "RGBPrimariesWidget.h"
#include "WorkflowSettings.h"
#include "WorkspaceUtilities.h"
#include "XYZColorValue.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointF>
#include <QSettings>

namespace DisplayGammaSection {

// Matches any name that contains the text, in any case. The gamma slots use it to decide whether
// the slider may be moved.
bool isSRGBName(const QString& name)
{
    return name.contains(QLatin1String("sRGB"), Qt::CaseInsensitive);
}

// The triangle drawn for a fixed preset: red, green and blue x, y.
bool presetPrimaries(int id, QPointF (&primaries)[3])
{
    // Unknown ids return false and leave the array as it was, so a caller must not draw from it in
    // that case.
    switch (id) {
    case 0:
        primaries[0] = {0.64, 0.33};
        primaries[1] = {0.21, 0.71};
        primaries[2] = {0.15, 0.06};
        return true;
    case 4:
        primaries[0] = {0.68, 0.32};
        primaries[1] = {0.265, 0.69};
        primaries[2] = {0.15, 0.06};
        return true;
    // These five ids share one triangle. They differ from id 0 in the green corner alone, which is
    // 0.30, 0.60 here and 0.21, 0.71 there.
    case 1: case 2: case 3: case 5: case 6:
        primaries[0] = {0.64, 0.33};
        primaries[1] = {0.30, 0.60};
        primaries[2] = {0.15, 0.06};
        return true;
    default:
        return false;
    }
}

}

void DisplayProfileOptionsView::on_gammaComboBox_activated(QString gammaTypeSelected)
{
    // The type has to be set before colorSpaceGamma is asked below, so that the model already
    // works with the new choice.
    m_model->setGammaType(gammaTypeSelected);
    // The second comparison uses the translated text, so the combo box entry and this string must
    // stay the same in every language.
    if (DisplayGammaSection::isSRGBName(gammaTypeSelected) || gammaTypeSelected == tr("Standard (default)")) {
        QString name;
        double value = 0.0;
        m_model->colorSpaceGamma(name, value);
        m_ui.gammaAsl->setData(static_cast<float>(value));
        // The model gets the double itself and not the slider's float, which would store 2.2 as
        // about 2.20000005.
        m_model->setGammaValue(value);
    }
    m_ui.gammaAsl->setEnabled(!DisplayGammaSection::isSRGBName(gammaTypeSelected));
}

void DisplayProfileOptionsView::on_gammaAsl_dataChanged(float gammaValue)
{
    const int type = m_model->gammaType();
    // Both sides are floats, so the exact comparison works; against the double 2.2 it would never
    // be equal. Moving to 2.4 under the standard type switches to Custom, and moving back to 2.2
    // returns to the standard type.
    if (gammaValue != 2.2f && type == DisplayProfileOptionsInfo::GammaStandard) {
        m_ui.gammaComboBox->setCurrentIndex(1);
        // Setting the index from code does not emit activated, so the slot is called by hand to
        // bring the model along. Indexes 0 and 1 rely on the standard entry coming first and
        // Custom second.
        on_gammaComboBox_activated(tr("Custom"));
    } else if (gammaValue == 2.2f && type == DisplayProfileOptionsInfo::GammaCustom) {
        m_ui.gammaComboBox->setCurrentIndex(0);
        on_gammaComboBox_activated(tr("Standard (default)"));
    }
    // Stored last, because the switch to the standard type writes the colour space's own gamma and
    // the slider's value has to win.
    m_model->setGammaValue(gammaValue);
}

void DisplayProfileOptionsView::on_primariesWidget_sgUseCustomColorSpace(bool isCustomColorSpace)
{
    // Showing the u'v' diagram hands the editor its primaries again, and the
    // editor tells its colour space once more: that inner call is this one.
    if (m_applyingPrimaries)
        return;
    // The flag is put back on every way out, including the early returns below. A plain assignment
    // would leave the slot blocked after the first of them.
    const QScopedValueRollback<bool> applying(m_applyingPrimaries, true);
    Customization* edition = Customization::getInstance();
    const eWorkflowType type = workflowType();
    // Displays without hardware calibration and both projector workflows leave here before
    // anything is changed.
    if (!edition->isHardwareCalibrationDisplay() || type == eWorkflowType::ProjectorProfile
        || type == eWorkflowType::ProjectorProfileEasy)
        return;
    edition->setHardwareCalibrationChosen(isCustomColorSpace);
    RGBPrimariesWidget* editor = m_ui.primariesWidget;
    const int id = editor->currentColorSpaceId();
    DisplayProfileOptionsInfo* record = m_model->optionsRecord();
    // Only another colour space brings its own white point and tone: the
    // page showing the stored one again keeps what was chosen since (a
    // measured white among them).
    const DisplayColorSpace* stored = record->colorSpace();
    // A record without a colour space counts as different. If the record holds id 4 and the editor
    // shows 4, nothing is set; if the editor shows 6, the space is replaced.
    if (!stored || stored->colorSpaceId() != id) {
        // The editor's remembered colour space, first shown over a record
        // just reset, leaves the white point and tone the record starts from.
        const int whiteType = record->whitePointType();
        const int illuminant = record->whitePointIlluminant();
        const int gammaType = record->gammaType();
        const double gammaValue = record->gammaValue();
        m_model->setColorSpace(id);
        if (m_recordFresh) {
            record->setWhitePointType(whiteType);
            record->setWhitePointIlluminant(illuminant);
            record->setGammaType(gammaType);
            record->setGammaValue(gammaValue);
        }
        // This follows the restore on purpose of order: id 6 ends with the native white point even
        // on a fresh record, unless the hardware options are forced.
        if (id == 6 && !edition->forcesHardwareOptions())
            record->setWhitePointType(DisplayProfileOptionsInfo::Native);
    }

    const QString name = gammaTypeNames().value(m_model->gammaType());
    const int entry = m_ui.gammaComboBox->findText(name, Qt::MatchExactly);
    // A gamma type without a name, or one that is not in the list, leaves the selection alone. The
    // slider is still enabled then, because an empty name is not an sRGB name.
    if (!name.isEmpty() && entry >= 0)
        m_ui.gammaComboBox->setCurrentIndex(entry);
    m_ui.gammaAsl->setEnabled(!DisplayGammaSection::isSRGBName(name));
    m_ui.gammaAsl->setData(static_cast<float>(m_model->gammaValue()));

    double xy[3][2] = {};
    // The pairs start at zero and each flag tells whether the editor filled its pair, so an unread
    // pair is not taken for a real corner at 0, 0.
    bool read[3] = {editor->redPrimaryXY(xy[0][0], xy[0][1]), editor->greenPrimaryXY(xy[1][0], xy[1][1]),
                    editor->bluePrimaryXY(xy[2][0], xy[2][1])};
    QPointF primaries[3];
    if (edition->isHardwareCalibrationChosen()) {
        // The record takes the corners together or not at all, so it cannot end up with a triangle
        // mixed from old and new ones.
        if (read[0] && read[1] && read[2]) {
            record->setRedPrimary(xy[0][0], xy[0][1]);
            record->setGreenPrimary(xy[1][0], xy[1][1]);
            record->setBluePrimary(xy[2][0], xy[2][1]);
        }
        m_ui.chromaticityWidget->setUPrimeVPrimeView(id == 8);
        // Pairs the editor could not give are the record's.
        for (int i = 0; i < 3; ++i) {
            double x = xy[i][0];
            double y = xy[i][1];
            // If just green could not be read, the drawing uses red and blue from the editor and
            // green from the record, while the record itself stays unchanged.
            if (!read[i])
                (i == 0 ? record->redPrimary(x, y) : i == 1 ? record->greenPrimary(x, y) : record->bluePrimary(x, y));
            primaries[i] = {x, y};
        }
    } else if (id == 9 || id == 10) {
        double x = 0, y = 0;
        record->redPrimary(x, y);
        primaries[0] = {x, y};
        record->greenPrimary(x, y);
        primaries[1] = {x, y};
        record->bluePrimary(x, y);
        primaries[2] = {x, y};
    } else if (id == 7 || id == 8) {
        for (int i = 0; i < 3; ++i)
            primaries[i] = {xy[i][0], xy[i][1]};
    } else if (!DisplayGammaSection::presetPrimaries(id, primaries)) {
        // An id without known corners ends here, before the controls and the diagram are updated,
        // since the array holds no triangle to draw.
        return;
    }
    if (!edition->useAlternateStyle())
        onUpdateColorSpaceControls();
    // The diagram takes x, y pairs, as its white point, and draws them in
    // the coordinates of the view it shows.
    m_ui.chromaticityWidget->setPrimaries(primaries[0].x(), primaries[0].y(), primaries[1].x(), primaries[1].y(),
                                          primaries[2].x(), primaries[2].y());
    // A native white point is not drawn from stored values, so the diagram's white is left as it
    // is.
    if (m_model->isNativeWhitePoint())
        return;
    const QList<double> white = m_model->whitePointValues();
    // The last two of the three values are x and y. Any other list size is logged and the white
    // point is not moved.
    if (white.size() == 3)
        m_ui.chromaticityWidget->setWhitePoint(Qt::black, white.at(1), white.at(2));
    else
        Logger::displayError(LOG_LOCATION, QStringLiteral("Failed to set whitepoint."));
}

void DisplayProfileOptionsView::onShoeSoleViewChanged(bool isUPrimeVPrime)
{
    // Ids 7 and 8 are paired with the two views: 8 goes with u'v' and 7 with the other one. If
    // view and id already agree, or another id is selected, no selection is made.
    RGBPrimariesWidget* editor = m_ui.primariesWidget;
    const int id = editor->currentColorSpaceId();
    if (id == 7 && isUPrimeVPrime)
        editor->selectColorSpace(8);
    else if (id == 8 && !isUPrimeVPrime)
        editor->selectColorSpace(7);
    // Done for every id and after the selection, so the editor shows the model's colour space in
    // any case.
    editor->setPrimaries(m_model->colorSpace());
}

void DisplayProfileOptionsView::on_presetCombobox_activated(QString presetSelected)
{
    // The name is remembered before loading, so it is kept even if the file cannot be read. The
    // list holds names without folder and extension; both are added here.
    WorkflowSettings::instance()->setLastPresetSelected(presetSelected);
    onDisplayProfileOptionsDropped(WorkspaceUtilities::displayProfileOptionsFolder() + presetSelected
                                   + QStringLiteral(".dpxf"));
}

void DisplayProfileOptionsView::on_chkWarmupMessage_clicked(bool checked)
{
    // A ticked box means hide, so the visibility is the opposite of the value that is stored.
    m_ui.warmupMessageWidget->setVisible(!checked);
    Customization* edition = Customization::getInstance();
    QSettings settings(edition->organizationName(), edition->applicationName());
    settings.setValue(QStringLiteral("HideWarmupMessage"), checked);
}

void DisplayProfileOptionsView::onKeepMeasuredBlackLuminance(Quvx::MeasuredColorValue& mc)
{
    Logger::mainLog()->debug(LOG_LOCATION, QStringLiteral("DisplayProfileOptionsView::onKeepMeasuredBlackLuminance()"));
    Quvx::ColorValue* value = nullptr;
    Quvx::XYZColorValue* xyz = nullptr;
    // The order of the tests matters: each pointer is checked before it is used, and Y, the
    // luminance, is read only when the whole conversion to XYZ has worked.
    if (mc.color().colorValue(kQuvColorSpace_XYZ, value) && value && value->toXYZ(xyz) && xyz) {
        m_model->setMeasuredBlackLuminance(xyz->Y());
    } else {
        QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(),
                             tr("Error processing the measurement. Black point not applied."), QMessageBox::Ok);
    }
    // Both flags are cleared after a failure too, so the page does not stay in its measuring
    // state. The refresh comes last because it should see them cleared.
    m_measuringWhite = false;
    m_measuringLuminance = false;
    onUpdateView();
}
