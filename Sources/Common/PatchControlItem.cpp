/*
 * Draws the two kinds of patch cell: a chart patch with its target and measured colours, and a
 * compared pair with one colour from each data set. Neither keeps its colours: each paint asks the
 * models again, so a new reading shows at the next repaint. The chart item reaches its patch
 * through patch(), which checks that the model, the chart and the index still hold; the pair goes
 * through dataSetColor(), which answers white when a step fails.
 */
#include "PatchControlItem.h"

#include "ByFirstColorSpace.h"
#include "CGATSFile.h"
#include "DataAnalysisModel.h"
#include "Exception.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MeasurementDetailModel.h"
#include "MeasurementModel.h"
#include "Patch.h"
#include "PreferredColorValue.h"
#include "TestChartInfo.h"

#include <QPainter>

namespace PatchItemsDetail {

// One cosmetic black pen for every chart patch.
const QPen& patchPen()
{
    // Width 0 keeps the outline one pixel wide at every zoom of the view; the static lets the
    // returned reference outlive the call.
    static const QPen pen(QBrush(Qt::black, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

QColor displayColor(Quvx::ColorValue* value)
{
    return value->displayRGB(-1);
}

// The screen colour of a reading, as the patch viewer and the data set pages
// show it, whichever colour spaces its file stored first; white when it holds
// no value.
QColor readingColor(Quvx::MeasuredColorValue* measured)
{
    Quvx::ColorValue* value = nullptr;
    if (!Quvx::shownReadingValue(measured->color(), value) || !value)
        return QColor(255, 255, 255, 255);
    return Quvx::readingDisplayColor(measured->measurementCondition(), value);
}

}

// The index must be valid now, since the location is copied from the list here; later uses go
// through patch(), which checks it again. Both triangles share the diagonal from lower left to
// upper right, so together they cover the cell.
PatchControlItem::PatchControlItem(MeasurementModel* model, int index, int width, int height)
    : m_model(model)
    , m_chart(model->testChartInfo())
    , m_patches(&model->patchList())
    , m_index(index)
    , m_location(qAsConst(*m_patches).at(index).location)
    , m_width(width)
    , m_height(height)
    , m_targetTriangle{QPointF(0, 0), QPointF(0, height), QPointF(width, 0)}
    , m_measuredTriangle{QPointF(0, height), QPointF(width, 0), QPointF(width, height)}
{
}

PatchControlItem::~PatchControlItem() = default;

const Quvx::Patch* PatchControlItem::patch() const
{
    // The order of the tests matters: the list pointer is good only while the model and its chart
    // live, so both are tested before the list is asked for its size.
    if (!m_model || !m_chart || m_index < 0 || m_index >= m_patches->size())
        return nullptr;
    return &qAsConst(*m_patches).at(m_index);
}

QRectF PatchControlItem::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

void PatchControlItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Qt does not support exceptions passing through its event handling, so they end here, and one
    // patch that fails does not stop the others.
    try {
        paintPatch(painter);
    } catch (const Exception& error) {
        Logger::mainLog()->error(LOG_LOCATION, error.text());
    } catch (...) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unknown exception in PatchControlItem::paint()"));
    }
}

void PatchControlItem::paintPatch(QPainter* painter)
{
    using PatchItemsDetail::displayColor;
    const Quvx::ByFirstColorSpace selector(Quvx::ColorValue::printMeasurementColorSpaces());
    const QColor white(255, 255, 255, 255);
    QColor fill = white;
    Quvx::MeasuredColorValue* measured = nullptr;
    const Quvx::Patch* patch = this->patch();
    const bool isMeasured = patch && findMeasuredColorValueInSpaces(*patch, selector, measured);
    Quvx::ColorValue* value = nullptr;
    if (isMeasured && measuredOnly) {
        fill = PatchItemsDetail::readingColor(measured);
    } else {
        // Also reached without a reading when measuredOnly is set, so such a patch still shows its
        // target; one with no target colour stays white.
        if (patch && patch->targetColor(value))
            fill = displayColor(value);
        if (isMeasured) {
            painter->setBrush(QBrush(fill, Qt::SolidPattern));
            painter->setPen(PatchItemsDetail::patchPen());
            painter->drawPolygon(m_targetTriangle, 3);
            painter->setBrush(QBrush(PatchItemsDetail::readingColor(measured), Qt::SolidPattern));
            painter->drawPolygon(m_measuredTriangle, 3);
            // The rectangle below would cover both halves, so the split patch ends here.
            return;
        }
    }
    painter->setBrush(QBrush(fill, Qt::SolidPattern));
    painter->setPen(PatchItemsDetail::patchPen());
    painter->drawRect(QRect(0, 0, m_width, m_height));
}

void PatchControlItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    // patch() is the range check and gives only a const patch, so the list is indexed again for
    // the call.
    if (patch())
        (*m_patches)[m_index].triggerPatchViewerDialog();
}

PatchCompareItem::PatchCompareItem(int width, int height)
    : m_width(width)
    , m_height(height)
{
    // Without this Qt sends the item no hover events, and m_hovered would stay false.
    setAcceptHoverEvents(true);
}

PatchCompareItem::~PatchCompareItem() = default;

void PatchCompareItem::setSource(MeasurementDetailModel* model, DataAnalysisModel* analysis, int row)
{
    m_model = model;
    m_analysis = analysis;
    m_row = row;
}

MeasurementDetailModel* PatchCompareItem::model() const
{
    return m_model;
}

QRectF PatchCompareItem::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

QColor PatchCompareItem::dataSetColor(int dataSet) const
{
    const QColor white(255, 255, 255, 255);
    if (!m_model || !m_analysis)
        return white;
    Quvx::Patch* patch = m_model->getPatch(m_model->index(m_row, dataSet - 1));
    if (!patch)
        return white;
    const eIlluminationMode condition = m_analysis->columnConverter(dataSet - 1).measurementCondition();
    Quvx::MeasuredColorValue* measured = nullptr;
    if (!patch->measuredColor(condition, measured))
        return white;
    // The spectrum or L*a*b* go before an XYZ.
    QVector<QuvColorSpace> preference{kQuvColorSpace_Spectral, kQuvColorSpace_Lab};
    if (dataSet == 2)
        preference.append(kQuvColorSpace_XYZ);
    Quvx::ColorValue* value = nullptr;
    if (!Quvx::preferredColorValue(measured->color(), preference, value))
        return white;
    return Quvx::readingDisplayColor(condition, value);
}

void PatchCompareItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // In a cell 25 wide g is 21.75 and o is 2.625, so the two halves fill a square from 2.625 to
    // 21.75 both ways. The height is not used: the cell is taken to be square.
    const double g = 0.87 * m_width;
    const double o = (m_width + 2 - g) / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    m_triangleB[0] = QPointF(o, o);
    m_triangleB[1] = QPointF(o, g);
    m_triangleB[2] = QPointF(g, o);
    m_triangleA[0] = QPointF(o, g);
    m_triangleA[1] = QPointF(g, o);
    m_triangleA[2] = QPointF(g, g);
    painter->setBrush(QBrush(dataSetColor(1), Qt::SolidPattern));
    painter->setPen(QPen(QColor(Qt::black), 1));
    painter->drawPolygon(m_triangleA, 3);
    painter->setBrush(QBrush(dataSetColor(2), Qt::SolidPattern));
    painter->drawPolygon(m_triangleB, 3);
    if (m_hovered) {
        const double s = 0.81 * m_width;
        const double offset = (m_width - s) / 2;
        QPen pen(annotated ? annotationColor : QColor(Qt::white), 4.0);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        // The painter still holds data set B's brush, which would fill the frame and hide both
        // halves.
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(offset, offset, s, s));
    }
    if (annotated) {
        // At 25 wide the side is 23.25 and the offset 0.875, so this frame lies around the hover
        // frame, which starts at 2.375, and both can show at once.
        const double s = 0.93 * m_width;
        const double offset = (m_width - s) / 2;
        QPen pen(annotationColor, 2.0);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(offset, offset, s, s));
    }
}

void PatchCompareItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // The flag is set first; the base class then asks for the repaint that shows the frame.
    m_hovered = true;
    QGraphicsItem::hoverEnterEvent(event);
}

void PatchCompareItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = false;
    QGraphicsItem::hoverLeaveEvent(event);
}
