// The contrast-ratio, black-point, flare and ambient-light sections of the display settings page.
#include "DisplayProfileOptionsView.h"

#include "ArdleStyleSliderWidget.h"
#include "Customization.h"
#include "DisplayProfileOptionsModel.h"
#include "Exception.h"
#include "Utilities.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>

#include <cmath>

namespace DisplayContrastLimits {

// The typed black luminance is compared in ten-thousandths of cd/m2.
const float lowest = 0.3f;
const float highest = 10.0f;

// Scales value and limits alike and cuts off the rest, so both ends are inclusive in spite of
// float rounding. A typed 0.3 is slightly less than 0.3f, yet both become 3000 and it passes;
// 0.29999 becomes 2999 and fails, while 10.00005 becomes 100000 and still passes.
bool accepted(double value)
{
    const auto scaled = static_cast<long long>(std::trunc(value * 10000.0));
    return scaled >= static_cast<long long>(std::trunc(static_cast<double>(lowest) * 10000.0))
        && scaled <= static_cast<long long>(std::trunc(static_cast<double>(highest) * 10000.0));
}

// Blocks until the user closes the box, so callers restore the field or return only afterwards.
void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(), text,
                         QMessageBox::Ok);
}

}

void DisplayProfileOptionsView::fillContrastRatioComboBox()
{
    m_ui.cbContrastRatio->clear();
    for (const QString& name : blackPointOptionNames())
        m_ui.cbContrastRatio->addItem(name);
    // Selected last, because clearing drops the selection and the first row added becomes the
    // current one.
    m_ui.cbContrastRatio->setCurrentIndex(m_contrastRatioIndex);
}

void DisplayProfileOptionsView::checkFixedWhiteLuminance()
{
    // A black point given in cd/m2 needs a white luminance that is a known number too. The
    // exception leaves the calling case before it stores or shows anything.
    if (m_model->isNativeLuminance()) {
        throw Exception(tr("To select a fixed black point, \nyou must also select a fixed white point (white luminance "
                           "cannot be Native)."));
    }
}

// QComboBox emits activated only for a user's choice, so the setCurrentIndex calls in here do not
// start the slot again.
void DisplayProfileOptionsView::on_cbContrastRatio_activated(QString contrast)
{
    // A text missing from the names gives 0 and so selects the native case; the default branch is
    // reached only by a key outside 0 to 5.
    const int key = blackPointOptionNames().key(contrast, 0);
    try {
        switch (key) {
        case 0:
            m_model->setNativeContrastRatio();
            m_ui.contrastRatioStackedWidget->hide();
            break;
        case 1:
            m_model->setContrastRatio(static_cast<int>(m_ui.contrastRatioAsl->data()));
            showContrastPage(m_ui.customRatioPage);
            break;
        case 2:
            m_model->setIccPcsBlackPoint();
            m_ui.contrastRatioStackedWidget->hide();
            break;
        case 3:
            if (loadContrastRatioProfiles())
                showContrastPage(m_ui.fromPrinterProfilePage);
            else
                m_ui.cbContrastRatio->setCurrentIndex(0);
            break;
        case 4:
            checkFixedWhiteLuminance();
            // Stores the number already in the field at once, or the model's own value if the
            // field is empty, so the choice takes effect without further typing.
            updateCustomBlackLuminance();
            showContrastPage(m_ui.customBlackPointPage);
            break;
        case 5:
            checkFixedWhiteLuminance();
            m_ui.contrastRatioStackedWidget->hide();
            showBlackLuminanceMeasurementPage();
            break;
        default:
            throw Exception(tr("Internal error: Unrecognized contrast ratio."));
        }
        // Read back from the box instead of taken from the key, because the profile case may have
        // moved the selection to row 0.
        m_contrastRatioIndex = m_ui.cbContrastRatio->currentIndex();
    } catch (const Exception& rule) {
        showRuleFailure(rule.text());
        m_ui.cbContrastRatio->setCurrentIndex(m_contrastRatioIndex);
    }
}

void DisplayProfileOptionsView::on_contrastRatioAsl_dataChanged(float data)
{
    // The cast drops the fraction, so a slider value of 287.9 is stored as 287.
    m_model->setContrastRatio(static_cast<int>(data));
}

// Fills the list and also stores a ratio in the model. It returns false when there are no profiles
// or the model cannot use the selected one, and the caller then leaves the profile page unopened.
bool DisplayProfileOptionsView::loadContrastRatioProfiles()
{
    m_ui.cbProfileContrastRatio->clear();
    const QMap<QString, QFileInfo>& profiles = m_model->contrastRatioProfiles();
    if (profiles.isEmpty())
        return false;
    // The row shows the file name and carries the full path as its data, which the activation slot
    // reads back.
    for (const QFileInfo& profile : profiles)
        m_ui.cbProfileContrastRatio->addItem(profile.fileName(), WorkspaceUtilities::nativeCanonicalPath(profile));
    int index = 0;
    QString path;
    if (!m_model->contrastRatioProfile().isEmpty()) {
        path = m_model->contrastRatioProfile();
        index = qMax(0, m_ui.cbProfileContrastRatio->findText(QFileInfo(path).fileName(), Qt::MatchExactly));
    } else {
        // QMap iterates in key order, so first() is the entry that was added as row 0, matching
        // the index set above.
        path = profiles.first().absoluteFilePath();
    }
    if (!m_model->setContrastRatioFromProfile(path)) {
        DisplayContrastLimits::warn(tr("Could not calculate contrast ratio from profile: %1").arg(path));
        return false;
    }
    m_ui.cbProfileContrastRatio->setCurrentIndex(index);
    return true;
}

void DisplayProfileOptionsView::on_cbProfileContrastRatio_activated(int index)
{
    const QString path = m_ui.cbProfileContrastRatio->itemData(index).toString();
    if (!m_model->setContrastRatioFromProfile(path))
        DisplayContrastLimits::warn(tr("Could not calculate contrast ratio from profile: %1").arg(path));
}

void DisplayProfileOptionsView::on_edCustomBlackPointLum_returnPressed()
{
    m_blackLuminanceReturnPressed = true;
    updateCustomBlackLuminance();
}

void DisplayProfileOptionsView::on_edCustomBlackPointLum_editingFinished()
{
    // Return makes the line edit emit returnPressed and then editingFinished; leaving the field
    // emits only the latter. The flag is cleared either way, so the next edit is handled again.
    if (!m_blackLuminanceReturnPressed)
        updateCustomBlackLuminance();
    m_blackLuminanceReturnPressed = false;
}

void DisplayProfileOptionsView::updateCustomBlackLuminance()
{
    const QString text = m_ui.edCustomBlackPointLum->text();
    double value = 0.0;
    // An empty field means keep the stored value: it is written back with three decimals and still
    // passes through the range check below.
    if (text.isEmpty()) {
        value = m_model->customBlackLuminance();
        m_ui.edCustomBlackPointLum->setText(QString::number(value, 'f', 3));
    } else {
        bool number = false;
        value = text.toDouble(&number);
        if (!number) {
            DisplayContrastLimits::warn(tr("Input is not a valid floating-point number: %1").arg(text));
            showCustomBlackLuminance();
            return;
        }
    }
    if (!DisplayContrastLimits::accepted(value)) {
        DisplayContrastLimits::warn(tr("Black luminance must be between %1 and %2.")
                                        .arg(QString::number(DisplayContrastLimits::lowest, 'g', 6),
                                             QString::number(DisplayContrastLimits::highest, 'g', 6)));
        showCustomBlackLuminance();
        return;
    }
    m_model->setCustomBlackLuminance(value);
}

void DisplayProfileOptionsView::showCustomBlackLuminance()
{
    // Replaces whatever was typed, which is how refused input is undone. Three decimals are shown,
    // so a stored 0.4567 appears as 0.457.
    m_ui.edCustomBlackPointLum->setText(QString::number(m_model->customBlackLuminance(), 'f', 3));
}

void DisplayProfileOptionsView::showMeasuredBlackLuminance()
{
    // The number is padded to six characters, so 0.45 becomes 0.450 with one space before it. The
    // raised two is added after translation and stays out of the translated text.
    m_ui.lblMeasuredBlackPointLuminance->setText(
        tr("%1 cd/m").arg(m_model->measuredBlackLuminance(), 6, 'f', 3) + superscriptTwo);
}

void DisplayProfileOptionsView::showBlackLuminanceMeasurementPage()
{
    startDeviceMeasurement(&m_blackLuminanceDelegate, 1);
}

void DisplayProfileOptionsView::on_chkFlare_clicked(bool checked)
{
    // The model gets the new setting first, so whatever the invalidation triggers already finds it
    // there.
    m_model->setFlareCorrection(checked);
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::on_chkFlare_clicked ====="));
}

void DisplayProfileOptionsView::on_chkAmbientLightSmartControl_clicked(bool checked)
{
    m_model->setAmbientLightSmartControl(checked);
    invalidateMeasurements(QStringLiteral("DisplayProfileOptionsView::on_chkAmbientLightSmartControl_clicked ====="));
}
