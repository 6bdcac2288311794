/*
 * Shows uniformity measurements as a grid of framed cells, each judged against the middle one.
 * populate takes the reference luminance and white point from the middle cell, then builds a
 * short-lived GridWidgetItem for each cell; the item works out the text lines and the colour, and
 * addCell turns them into labels. On each resize fitTexts picks one font size and line arrangement
 * for the whole grid. Items point at the cells in m_cells without copying them, and thresholds,
 * kinds and grey level have to be set before populate reads them.
 */
#include "GridWidget.h"

#include "LabColorValue.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "XYZColorValue.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace UniformityCellStyle {
const char* const defaultStyle = "background-color: rgb(255, 255, 255); color: rgb(128, 128, 128);";
const char* const pass = "background-color: rgba(0, 255, 0, 50); color: rgb(50, 50, 50);";
const char* const fail = "background-color: rgba(255, 0, 0, 50); color: rgb(50, 50, 50);";
const char* const transparent = "background-color: transparent;";
}

namespace UniformityGridDetail {

// Null stands both for a grey level the cell does not have and for a patch without an emissive
// reading, so callers need one test.
Quvx::MeasuredColorValue* emissiveValue(const QMap<int, Quvx::Patch>& cell, int greyLevel)
{
    const auto patch = cell.constFind(greyLevel);
    if (patch == cell.cend())
        return nullptr;
    Quvx::MeasuredColorValue* value = nullptr;
    return patch->measuredColor(ILLUMINATION_EMISSIVE, value) ? value : nullptr;
}

// Accepts null, so the result of emissiveValue can be passed straight in. The cast relies on
// having asked for XYZ, and out keeps its old value on failure.
bool yOf(const Quvx::MeasuredColorValue* value, double& out)
{
    Quvx::ColorValue* xyz = nullptr;
    if (!value || !value->color().colorValue(kQuvColorSpace_XYZ, xyz) || !xyz)
        return false;
    out = static_cast<Quvx::XYZColorValue*>(xyz)->Y();
    return true;
}

// Cuts the fraction: 119.9 becomes 119.
bool yOf(const Quvx::MeasuredColorValue* value, int& out)
{
    double y = 0;
    if (!yOf(value, y))
        return false;
    out = static_cast<int>(y);
    return true;
}

// Six significant digits, trailing zeros dropped: 1.2345678 gives 1.23457 and 2.0 gives 2.
QString formatted(double value)
{
    return QString::number(value, 'g', 6);
}

// Room around and between a cell's texts.
constexpr int cellMargin = 2;
constexpr int lineSpacing = 4;
// Below this the texts would no longer be readable.
constexpr int smallestPixelSize = 7;

}

GridWidgetItem::GridWidgetItem(const QMap<int, Quvx::Patch>* cell)
    : style(QLatin1String(UniformityCellStyle::defaultStyle))
    , cell(cell)
{
}

GridWidgetItem::~GridWidgetItem() = default;

Quvx::MeasuredColorValue* GridWidgetItem::measured(int greyLevel) const
{
    return cell ? UniformityGridDetail::emissiveValue(*cell, greyLevel) : nullptr;
}

bool GridWidgetItem::luminance(int greyLevel, int& out) const
{
    return UniformityGridDetail::yOf(measured(greyLevel), out);
}

// From the luminances as measured: the whole numbers shown would move the
// change by up to a percentage point at common luminances.
bool GridWidgetItem::luminanceDeltaPercent(int greyLevel, double& out) const
{
    double y = 0;
    // Without a reference (or a black one) there is no change to give.
    if (referenceY <= 0 || !UniformityGridDetail::yOf(measured(greyLevel), y))
        return false;
    // Unsigned: readings of 114 and 126 against a reference of 120 both give 5.
    const double change = std::abs(y - referenceY) * 100.0 / referenceY;
    // A change that is a whole percentage in the readings' decimals is that
    // percentage, not a hair above or below it.
    out = std::round(change * 1e9) / 1e9;
    return true;
}

// Both colours are converted against the same white point, without which their Lab values could
// not be compared. The vectors are filled, in the order L, a, b, only when both conversions
// succeed.
bool GridWidgetItem::labPair(int greyLevel, QVector<double>& reference, QVector<double>& sample) const
{
    Quvx::MeasuredColorValue* value = measured(greyLevel);
    if (!value || !referenceValue || !whitePoint)
        return false;
    Quvx::LabColorValue referenceLab;
    Quvx::LabColorValue sampleLab;
    if (!referenceValue->convertToDefaultLab(referenceLab, *whitePoint) || !value->convertToDefaultLab(sampleLab, *whitePoint))
        return false;
    reference = {referenceLab.L(), referenceLab.a(), referenceLab.b()};
    sample = {sampleLab.L(), sampleLab.a(), sampleLab.b()};
    return true;
}

bool GridWidgetItem::deltaE2000(int greyLevel, double& out) const
{
    QVector<double> reference, sample;
    return labPair(greyLevel, reference, sample)
        && Quvx::LabColorValue::getDeltaE2000(reference, sample, 1.0, 1.0, 1.0, out);
}

bool GridWidgetItem::deltaEab(int greyLevel, double& out) const
{
    QVector<double> reference, sample;
    return labPair(greyLevel, reference, sample) && Quvx::LabColorValue::getDeltaEAB(reference, sample, out);
}

// Turns one result kind into a line and, for the judging kinds, a cell colour. The text starts as
// "n/a", so a value that cannot be computed shows as such. When several kinds judge, the last one
// called sets the style.
void GridWidgetItem::addEntry(int kind, int greyLevel, QMap<QString, QString>& lines)
{
    using namespace UniformityGridDetail;
    QString label = QObject::tr("n/a");
    QString value = QObject::tr("n/a");
    const auto judge = [this](bool failed) {
        style = QLatin1String(failed ? UniformityCellStyle::fail : UniformityCellStyle::pass);
    };
    // Threshold lines: empty label and value, the cell coloured.
    const auto threshold = [&](bool computed, double difference, int limit) {
        // The reference passes without a computed difference, since it would be compared with
        // itself.
        if (isReference) {
            label.clear();
            value.clear();
            judge(false);
        } else if (computed) {
            label.clear();
            value.clear();
            // Equal to the limit still passes: with a limit of 3, 3.0 is green and 3.1 red.
            judge(std::abs(difference) > limit);
        }
    };
    double difference = 0;
    switch (kind) {
    case eUniformityResultKind::Luminance: {
        label = QObject::tr("Luminance:");
        int y = 0;
        if (luminance(greyLevel, y))
            value = QString::number(y);
        break;
    }
    case eUniformityResultKind::LuminanceDelta: {
        const bool computed = luminanceDeltaPercent(greyLevel, difference);
        if (isReference) {
            label.clear();
            value.clear();
            if (computed)
                judge(false);
        } else {
            label = QObject::tr("Luminance % \u2206:");
            if (computed) {
                // The text drops the fraction but the judgement keeps it: with a threshold of 5,
                // 5.7 shows as 5% and fails.
                value = QString::number(static_cast<int>(difference)) + QLatin1Char('%');
                judge(difference > luminanceThreshold);
            }
        }
        break;
    }
    case eUniformityResultKind::DeltaE:
        label = QObject::tr("\u2206E:");
        if (deltaE2000(greyLevel, difference))
            value = formatted(difference);
        break;
    case eUniformityResultKind::DeltaEThreshold: {
        const bool computed = deltaE2000(greyLevel, difference);
        threshold(computed, difference, deltaEThreshold);
        break;
    }
    case eUniformityResultKind::DeltaEab:
        label = QObject::tr("\u2206Eab:");
        if (deltaEab(greyLevel, difference))
            value = formatted(difference);
        break;
    case eUniformityResultKind::DeltaEabThreshold: {
        const bool computed = deltaEab(greyLevel, difference);
        threshold(computed, difference, deltaEabThreshold);
        break;
    }
    default:
        break;
    }
    // The map is keyed by label: two threshold lines with empty labels become one blank line, and
    // addCell gets the lines sorted by label, not in the order of the kinds.
    lines.insert(label, value);
}

GridWidget::GridWidget(QWidget* parent, UniformityCells* cells)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
    , m_cells(cells)
{
    m_layout->setSpacing(1);
    // The cells take the grid's whole width.
    m_layout->setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QLatin1String(UniformityCellStyle::transparent));
}

GridWidget::~GridWidget() = default;

// Marks a missing luminance with -1, which luminanceDeltaPercent refuses like any reference not
// above 0. A value without luminance makes this false, and populate then gives the items no
// reference at all.
bool GridWidget::findReference(const QMap<int, Quvx::Patch>& cell)
{
    m_referenceValue = UniformityGridDetail::emissiveValue(cell, greyLevel);
    const bool hasLuminance = UniformityGridDetail::yOf(m_referenceValue, m_referenceY);
    if (!hasLuminance)
        m_referenceY = -1;
    m_referenceLuminance = hasLuminance ? static_cast<int>(m_referenceY) : -1;
    return hasLuminance && m_referenceValue;
}

void GridWidget::populate()
{
    if (!m_cells || m_cells->isEmpty())
        return;
    // With 25 cells this is index 12, the centre of a 5 by 5 grid; an even count takes the lower
    // of the two middle cells, index 1 of 4.
    const int middle = (m_cells->size() - 1) / 2;
    const QMap<int, Quvx::Patch>& reference = m_cells->at(middle);
    const bool found = findReference(reference);

    m_whitePoint = nullptr;
    const auto patch = reference.constFind(greyLevel);
    if (patch != reference.cend()) {
        Quvx::MeasuredColorValue* value = nullptr;
        // Ends at the first emissive reading with XYZ, or when the patch has no reading at the
        // index.
        for (unsigned long i = 0; !m_whitePoint && patch->measuredColorByIndex(i, value); ++i) {
            if (!value || value->measurementCondition() != ILLUMINATION_EMISSIVE)
                continue;
            Quvx::ColorValue* xyz = nullptr;
            if (value->color().colorValue(kQuvColorSpace_XYZ, xyz) && xyz)
                m_whitePoint = static_cast<Quvx::XYZColorValue*>(xyz);
        }
    }
    if (!m_whitePoint)
        Logger::displayInfo(QStringLiteral("Unable to determine white point, no XYZ data available"));

    for (int i = 0; i < m_cells->size(); ++i) {
        const QMap<int, Quvx::Patch>& cell = m_cells->at(i);
        GridWidgetItem item(&cell);
        item.luminanceThreshold = luminanceThreshold;
        item.deltaEThreshold = deltaEThreshold;
        item.deltaEabThreshold = deltaEabThreshold;
        item.isReference = i == middle;
        if (found) {
            item.referenceLuminance = m_referenceLuminance;
            item.referenceY = m_referenceY;
            item.referenceValue = m_referenceValue;
        }
        const auto own = cell.constFind(greyLevel);
        const Quvx::PatchLocation location = own != cell.cend() ? own->location : Quvx::PatchLocation();
        // Stands in for a missing location by assuming a square grid filled row by row: with 25
        // cells n is 5, and cell 7 goes to row 1, column 2.
        const int n = int(std::lround(std::sqrt(double(m_cells->size()))));
        addCell(item, location.row >= 0 ? location.row : i / std::max(1, n),
                location.column >= 0 ? location.column : i % std::max(1, n));
    }
}

void GridWidget::addCell(GridWidgetItem& item, int row, int column)
{
    auto* frame = new QFrame(this);
    auto* column_layout = new QVBoxLayout(frame);
    // Narrow cells keep their room for the texts.
    column_layout->setContentsMargins(UniformityGridDetail::cellMargin, UniformityGridDetail::cellMargin,
                                      UniformityGridDetail::cellMargin, UniformityGridDetail::cellMargin);
    // Set before the entries are made, since labPair reads it.
    item.whitePoint = m_whitePoint;
    QMap<QString, QString> lines;
    for (int kind : m_kinds)
        item.addEntry(kind, greyLevel, lines);

    const auto verticalSpacer = [] { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); };
    column_layout->addItem(verticalSpacer());
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        // fitTexts relies on this shape: it takes a row with exactly four items as a text line and
        // reads the label at index 1 and the value at 2.
        auto* row_layout = new QHBoxLayout;
        row_layout->setSpacing(UniformityGridDetail::lineSpacing);
        row_layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto* label = new QLabel(it.key(), frame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The frame's style also reaches its children, so without this a label would paint the
        // translucent tint a second time.
        label->setStyleSheet(QLatin1String(UniformityCellStyle::transparent));
        auto* value = new QLabel(it.value(), frame);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setStyleSheet(QLatin1String(UniformityCellStyle::transparent));
        row_layout->addWidget(label);
        row_layout->addWidget(value);
        row_layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        column_layout->addLayout(row_layout);
    }
    column_layout->addItem(verticalSpacer());
    frame->setStyleSheet(item.style);
    m_layout->addWidget(frame, row, column);
}

void GridWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTexts();
}

// Finds one font size for the whole grid: from the style's size downwards it tries each size side
// by side, then stacked, and takes the first that fits. Does nothing until there are cells with
// text lines.
void GridWidget::fitTexts()
{
    using namespace UniformityGridDetail;
    // QLabel is itself a QFrame, so a recursive search would return the labels as cells too.
    const QList<QFrame*> frames = findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
    if (frames.isEmpty() || m_layout->columnCount() < 1 || m_layout->rowCount() < 1)
        return;
    // Each cell's lines: a row of its frame's layout with a label and a value.
    QList<QList<QBoxLayout*>> cells;
    int rowSpacing = 0;
    for (QFrame* frame : frames) {
        QList<QBoxLayout*> lines;
        for (int i = 0; frame->layout() && i < frame->layout()->count(); ++i)
            if (auto* line = qobject_cast<QBoxLayout*>(frame->layout()->itemAt(i)->layout()); line && line->count() == 4)
                lines << line;
        cells << lines;
        if (frame->layout())
            rowSpacing = std::max(rowSpacing, frame->layout()->spacing());
    }
    const auto text = [](QBoxLayout* line, int index) {
        auto* label = qobject_cast<QLabel*>(line->itemAt(index)->widget());
        return label ? label->text() : QString();
    };
    // The labels share one style, so the first one found speaks for all fonts.
    QLabel* sample = nullptr;
    for (const QList<QBoxLayout*>& lines : qAsConst(cells))
        for (QBoxLayout* line : lines)
            if (!sample)
                sample = qobject_cast<QLabel*>(line->itemAt(1)->widget());
    if (!sample)
        return;
    // Read once, before a fitted size is applied. Reading it later would return the shrunken size,
    // and the text could never grow back.
    if (m_stylePixelSize <= 0) {
        sample->ensurePolished();
        m_stylePixelSize = QFontInfo(sample->font()).pixelSize();
        if (m_stylePixelSize <= 0)
            return;
    }
    const QMargins margins = m_layout->contentsMargins();
    const int columns = m_layout->columnCount();
    const int rows = m_layout->rowCount();
    // For example 504 pixels, 5 columns and a spacing of 1 give (504 - 4) / 5 = 100 per cell,
    // margins being 0.
    const int cellWidth = (width() - margins.left() - margins.right() - (columns - 1) * m_layout->horizontalSpacing()) / columns;
    const int cellHeight = (height() - margins.top() - margins.bottom() - (rows - 1) * m_layout->verticalSpacing()) / rows;
    // Side by side, or each value under its label.
    const auto fits = [&](int pixelSize, bool stacked) {
        QFont font = sample->font();
        font.setPixelSize(pixelSize);
        const QFontMetrics metrics(font);
        for (const QList<QBoxLayout*>& lines : qAsConst(cells)) {
            const int count = int(lines.size());
            const int lineHeight = stacked ? 2 * metrics.height() + lineSpacing : metrics.height();
            // Two lines of height 16 with a row spacing of 6 need 2 * 16 + 6 + 4 = 42; stacked
            // they need 2 * 36 + 6 + 4 = 82.
            if (count * lineHeight + (count - 1) * rowSpacing + 2 * cellMargin > cellHeight)
                return false;
            for (QBoxLayout* line : lines) {
                const int label = metrics.horizontalAdvance(text(line, 1));
                const int value = metrics.horizontalAdvance(text(line, 2));
                // A label of 60 and a value of 30 need 98 side by side but only 64 stacked.
                const int needed = (stacked ? std::max(label, value) : label + lineSpacing + value) + 2 * cellMargin;
                if (needed > cellWidth)
                    return false;
            }
        }
        return true;
    };
    int pixelSize = m_stylePixelSize;
    bool stacked = false;
    // The smallest size is not tested: from 9 the loop tries 9 and 8, and if neither fits it
    // settles on 7, side by side, whether or not that fits.
    for (; pixelSize > smallestPixelSize; --pixelSize) {
        if (fits(pixelSize, false))
            break;
        if (fits(pixelSize, true)) {
            stacked = true;
            break;
        }
    }
    if (pixelSize == m_fittedPixelSize && stacked == m_stacked)
        return;
    m_fittedPixelSize = pixelSize;
    m_stacked = stacked;
    QString style = QLatin1String(UniformityCellStyle::transparent);
    // At the style's own size no font-size is written, so the labels return to the inherited font.
    if (pixelSize < m_stylePixelSize)
        style += QStringLiteral(" font-size: %1px;").arg(pixelSize);
    for (const QList<QBoxLayout*>& lines : qAsConst(cells))
        for (QBoxLayout* line : lines) {
            line->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
            // The spacers centre a line across the cell; a stacked line needs no room for them.
            for (int end : {0, 3})
                if (QSpacerItem* spacer = line->itemAt(end)->spacerItem())
                    spacer->changeSize(stacked ? 0 : 20, stacked ? 0 : 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
            for (int index : {1, 2})
                if (QWidget* label = line->itemAt(index)->widget())
                    label->setStyleSheet(style);
            // Needed after changeSize: the layout keeps cached sizes until it is invalidated.
            line->invalidate();
        }
}
