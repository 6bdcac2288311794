/*
 * Lets the user choose an RGB primaries preset or enter custom primaries as x, y or u', v' on six
 * sliders. m_currentId holds the chosen preset; it decides which slider page is visible, what
 * sgUseCustomColorSpace reports and which sliders the primary getters read. Slider edits and the
 * use-defaults boxes act on each other through their slots, which setupUi connects by name. The
 * state is loaded from the workflow settings on each show and written back on each hide.
 */
#include "RGBPrimariesWidget.h"

#include "ArdleStyleSliderWidget.h"
#include "Customization.h"
#include "RGBPrimaries.h"
#include "UVPrimeColorValue.h"
#include "WorkflowSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>

#include <cmath>

namespace RGBPrimariesWidgetValues {

// A slider counts as at its default within 0.001; the margin absorbs the
// single-precision noise of the slider values.
const double defaultTolerance = 0.001 - 1e-6;

}

RGBPrimariesWidget::RGBPrimariesWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::RGBPrimariesForm)
{
    m_ui->setupUi(this);
    m_ui->customPrimariesStackedWidget->hide();
    fillColorSpaces();
    // The slots are already connected at this point, because setupUi does that before it returns.
    for (ArdleStyleSliderWidget* slider : xySliders() + uvSliders()) {
        slider->setNumDecimal(3);
        slider->setLowerLimit(0.0f);
    }
    for (ArdleStyleSliderWidget* slider : xySliders())
        slider->setUpperLimit(0.9f);
    for (ArdleStyleSliderWidget* slider : uvSliders())
        slider->setUpperLimit(0.6f);
}

RGBPrimariesWidget::~RGBPrimariesWidget() = default;

void RGBPrimariesWidget::fillColorSpaces()
{
    m_ui->cbColorSpaces->clear();
    const OptionNameTable names = RGBPrimaries::names();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // Presets the product does not support are left out, so a list index is not a preset id.
        // The id travels as item data and must be read from there.
        if (Customization::getInstance()->supportsModelFeature(it.key()))
            m_ui->cbColorSpaces->addItem(it.value(), it.key());
    }
}

void RGBPrimariesWidget::showCustomPage(int page)
{
    m_ui->customPrimariesStackedWidget->setCurrentIndex(page);
    m_ui->customPrimariesStackedWidget->show();
}

// Brings the page and the signal in line with m_currentId, so the id must be set first. Preset 6
// hides the sliders like the other fixed presets, but the customization decides the value it
// sends.
void RGBPrimariesWidget::applyColorSpace()
{
    switch (m_currentId) {
    case 6:
        m_ui->customPrimariesStackedWidget->hide();
        emit sgUseCustomColorSpace(Customization::getInstance()->forcesHardwareOptions());
        break;
    case RGBPrimaries::CustomXy:
        showCustomPage(0);
        emit sgUseCustomColorSpace(true);
        break;
    case RGBPrimaries::CustomUv:
        showCustomPage(1);
        emit sgUseCustomColorSpace(true);
        break;
    default:
        m_ui->customPrimariesStackedWidget->hide();
        emit sgUseCustomColorSpace(false);
    }
}

// Finds the entry by its displayed name. If the preset is not in the list, the selection stays as
// it was while m_currentId still takes the new id.
void RGBPrimariesWidget::selectColorSpace(int id)
{
    m_currentId = id;
    const QString name = RGBPrimaries::names().value(id);
    for (int i = 0; i < m_ui->cbColorSpaces->count(); ++i) {
        if (m_ui->cbColorSpaces->itemText(i) == name) {
            m_ui->cbColorSpaces->setCurrentIndex(i);
            break;
        }
    }
    if (id == RGBPrimaries::CustomXy || id == RGBPrimaries::CustomUv) {
        showCustomPage(id == RGBPrimaries::CustomXy ? 0 : 1);
        emit sgUseCustomColorSpace(true);
    } else {
        m_ui->customPrimariesStackedWidget->hide();
        emit sgUseCustomColorSpace(false);
    }
}

void RGBPrimariesWidget::setPrimaries(RGBPrimaries* primaries)
{
    if (!primaries)
        return;
    m_currentId = primaries->preset();
    // An id that is not in the list gives index -1, which clears the selection.
    m_ui->cbColorSpaces->setCurrentIndex(m_ui->cbColorSpaces->findData(m_currentId));
    QPair<double, double> red, green, blue;
    if (primaries->isCustom() && primaries->customPrimaries(red, green, blue)) {
        const QList<double> values{red.first, red.second, green.first, green.second, blue.first, blue.second};
        // The pairs are taken as u', v' for the u'v' preset and as x, y for the other custom one,
        // without conversion.
        setSliders(m_currentId == RGBPrimaries::CustomUv ? uvSliders() : xySliders(), values);
    }
    applyColorSpace();
}

// QComboBox emits activated only for a choice by the user, so code that calls setCurrentIndex has
// to set m_currentId and apply it itself.
void RGBPrimariesWidget::on_cbColorSpaces_activated(int index)
{
    m_currentId = m_ui->cbColorSpaces->itemData(index).toInt();
    applyColorSpace();
}

// Order red, green, blue with x before y. The defaults, the stored settings and the 2 * index
// lookups depend on it.
QList<ArdleStyleSliderWidget*> RGBPrimariesWidget::xySliders() const
{
    return {m_ui->redxAsl, m_ui->redyAsl, m_ui->greenxAsl, m_ui->greenyAsl, m_ui->bluexAsl, m_ui->blueyAsl};
}

QList<ArdleStyleSliderWidget*> RGBPrimariesWidget::uvSliders() const
{
    return {m_ui->reduAsl, m_ui->redvAsl, m_ui->greenuAsl, m_ui->greenvAsl, m_ui->blueuAsl, m_ui->bluevAsl};
}

QList<double> RGBPrimariesWidget::defaultXY()
{
    return {0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
}

QList<double> RGBPrimariesWidget::defaultUV()
{
    const QList<double> xy = defaultXY();
    QList<double> uv;
    for (int i = 0; i < 6; i += 2) {
        double u = 0.0;
        double v = 0.0;
        xyToUVPrime(u, v, xy.at(i), xy.at(i + 1));
        uv << u << v;
    }
    return uv;
}

// All sliders must match, and defaults needs at least as many values as there are sliders. For a
// default of 0.64 a slider at 0.6405 still counts, while 0.641 does not.
bool RGBPrimariesWidget::atDefaults(const QList<ArdleStyleSliderWidget*>& sliders, const QList<double>& defaults)
{
    for (int i = 0; i < sliders.size(); ++i) {
        if (std::fabs(static_cast<double>(sliders.at(i)->data()) - defaults.at(i))
            >= RGBPrimariesWidgetValues::defaultTolerance)
            return false;
    }
    return true;
}

void RGBPrimariesWidget::setSliders(const QList<ArdleStyleSliderWidget*>& sliders, const QList<double>& values)
{
    // Stops at the shorter list, so surplus sliders keep their values.
    for (int i = 0; i < sliders.size() && i < values.size(); ++i)
        sliders.at(i)->setData(static_cast<float>(values.at(i)));
}

QList<double> RGBPrimariesWidget::sliderValues(const QList<ArdleStyleSliderWidget*>& sliders)
{
    QList<double> values;
    for (ArdleStyleSliderWidget* slider : sliders)
        values << static_cast<double>(slider->data());
    return values;
}

// Checks all six sliders, since a single one away from its default must untick the box. Ticking it
// here runs the box's slot, which moves nearly matching sliders to the exact defaults.
void RGBPrimariesWidget::xyEdited()
{
    m_ui->chkUseDefaultsXY->setChecked(atDefaults(xySliders(), defaultXY()));
    emit sgUseCustomColorSpace(true);
}

void RGBPrimariesWidget::uvEdited()
{
    m_ui->chkUseDefaultsUV->setChecked(atDefaults(uvSliders(), defaultUV()));
    emit sgUseCustomColorSpace(true);
}

void RGBPrimariesWidget::on_chkUseDefaultsXY_stateChanged(int state)
{
    // Unticking leaves the sliders alone. Without this return, an edit away from the defaults,
    // which unticks the box, would be overwritten at once.
    if (state != Qt::Checked)
        return;
    setSliders(xySliders(), defaultXY());
    emit sgUseCustomColorSpace(true);
}

void RGBPrimariesWidget::on_chkUseDefaultsUV_stateChanged(int state)
{
    if (state != Qt::Checked)
        return;
    setSliders(uvSliders(), defaultUV());
    emit sgUseCustomColorSpace(true);
}

// The slider slots ignore the new value, because the shared handler reads the whole set again.
void RGBPrimariesWidget::on_redxAsl_dataChanged(float)
{
    xyEdited();
}

void RGBPrimariesWidget::on_redyAsl_dataChanged(float)
{
    xyEdited();
}

void RGBPrimariesWidget::on_greenxAsl_dataChanged(float)
{
    xyEdited();
}

void RGBPrimariesWidget::on_greenyAsl_dataChanged(float)
{
    xyEdited();
}

void RGBPrimariesWidget::on_bluexAsl_dataChanged(float)
{
    xyEdited();
}

void RGBPrimariesWidget::on_blueyAsl_dataChanged(float)
{
    xyEdited();
}

void RGBPrimariesWidget::on_reduAsl_dataChanged(float)
{
    uvEdited();
}

void RGBPrimariesWidget::on_redvAsl_dataChanged(float)
{
    uvEdited();
}

void RGBPrimariesWidget::on_greenuAsl_dataChanged(float)
{
    uvEdited();
}

void RGBPrimariesWidget::on_greenvAsl_dataChanged(float)
{
    uvEdited();
}

void RGBPrimariesWidget::on_blueuAsl_dataChanged(float)
{
    uvEdited();
}

void RGBPrimariesWidget::on_bluevAsl_dataChanged(float)
{
    uvEdited();
}

// On failure u and v keep the caller's values.
bool RGBPrimariesWidget::xyToUVPrime(double& u, double& v, double x, double y)
{
    Quvx::UVPrimeColorValue value;
    if (!value.fromxy(x, y))
        return false;
    u = value.u();
    v = value.v();
    return true;
}

bool RGBPrimariesWidget::uvPrimeToXY(double& x, double& y, double u, double v)
{
    Quvx::UVPrimeColorValue value(QVector<double>{u, v});
    // Converts into locals so that x and y are written only on success.
    double convertedX = 0.0;
    double convertedY = 0.0;
    if (!value.convertToxy(convertedX, convertedY))
        return false;
    x = convertedX;
    y = convertedY;
    return true;
}

// The index is 0 for red, 1 for green and 2 for blue; green reads positions 2 and 3. Values from
// the u'v' page are converted, and a fixed preset returns false without touching x and y.
bool RGBPrimariesWidget::primaryXY(int index, double& x, double& y)
{
    if (m_currentId == RGBPrimaries::CustomXy) {
        const QList<double> values = sliderValues(xySliders());
        x = values.at(2 * index);
        y = values.at(2 * index + 1);
        return true;
    }
    if (m_currentId == RGBPrimaries::CustomUv) {
        const QList<double> values = sliderValues(uvSliders());
        return uvPrimeToXY(x, y, values.at(2 * index), values.at(2 * index + 1));
    }
    return false;
}

// The mirror of primaryXY: here the xy page is converted and the u'v' page is read directly.
bool RGBPrimariesWidget::primaryUV(int index, double& u, double& v)
{
    if (m_currentId == RGBPrimaries::CustomXy) {
        const QList<double> values = sliderValues(xySliders());
        return xyToUVPrime(u, v, values.at(2 * index), values.at(2 * index + 1));
    }
    if (m_currentId == RGBPrimaries::CustomUv) {
        const QList<double> values = sliderValues(uvSliders());
        u = values.at(2 * index);
        v = values.at(2 * index + 1);
        return true;
    }
    return false;
}

bool RGBPrimariesWidget::redPrimaryXY(double& x, double& y)
{
    return primaryXY(0, x, y);
}

bool RGBPrimariesWidget::greenPrimaryXY(double& x, double& y)
{
    return primaryXY(1, x, y);
}

bool RGBPrimariesWidget::bluePrimaryXY(double& x, double& y)
{
    return primaryXY(2, x, y);
}

bool RGBPrimariesWidget::redPrimaryUV(double& u, double& v)
{
    return primaryUV(0, u, v);
}

bool RGBPrimariesWidget::greenPrimaryUV(double& u, double& v)
{
    return primaryUV(1, u, v);
}

bool RGBPrimariesWidget::bluePrimaryUV(double& u, double& v)
{
    return primaryUV(2, u, v);
}

// The stored settings replace whatever selectColorSpace or setPrimaries chose while the widget was
// hidden.
void RGBPrimariesWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    WorkflowSettings* settings = WorkflowSettings::instance();
    const int stored = settings->lastRGBPrimary();
    int index = 0;
    // Nothing stored, or a preset missing from the list, falls back to the first entry.
    if (stored != -1)
        index = qMax(0, m_ui->cbColorSpaces->findData(stored));
    m_ui->cbColorSpaces->setCurrentIndex(index);
    m_currentId = m_ui->cbColorSpaces->itemData(index).toInt();
    applyColorSpace();

    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    if (settings->lastRGBPrimaryXy(a, b, c, d, e, f)) {
        setSliders(xySliders(), {a, b, c, d, e, f});
        m_ui->chkUseDefaultsXY->setChecked(atDefaults(xySliders(), defaultXY()));
    } else {
        // Without stored values, ticking the box fills the sliders with the defaults through its
        // slot. A box that is already ticked emits nothing.
        m_ui->chkUseDefaultsXY->setChecked(true);
    }
    if (settings->lastRGBPrimaryUv(a, b, c, d, e, f)) {
        setSliders(uvSliders(), {a, b, c, d, e, f});
        m_ui->chkUseDefaultsUV->setChecked(atDefaults(uvSliders(), defaultUV()));
    } else {
        m_ui->chkUseDefaultsUV->setChecked(true);
    }
    emit sgUseCustomColorSpace(stored != 0 && stored != 1);
}

void RGBPrimariesWidget::hideEvent(QHideEvent* event)
{
    WorkflowSettings* settings = WorkflowSettings::instance();
    // Saves the preset id instead of the list index, which depends on the supported presets. Both
    // slider sets are saved whatever the preset, so custom values survive a switch to a fixed one.
    settings->setLastRGBPrimary(m_currentId);
    const QList<double> xy = sliderValues(xySliders());
    settings->setLastRGBPrimaryXy(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]);
    const QList<double> uv = sliderValues(uvSliders());
    settings->setLastRGBPrimaryUv(uv[0], uv[1], uv[2], uv[3], uv[4], uv[5]);
    QWidget::hideEvent(event);
}
