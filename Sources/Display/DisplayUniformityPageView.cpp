/*
 * Leads the user through the uniformity grid on a full-screen page: it paints the greys of one
 * cell, collects a reading for each and gives the finished cell to the page model. showPage()
 * resets the run and orders the cells; startCell() begins one, and measurementsReceived() asks for
 * the next grey, stores the cell or has it repeated. m_cellIndex moves on when a cell starts, so
 * during measuring it names the following cell while m_currentCell holds the one being read.
 * m_measuring separates painting a grey from waiting for the instrument to be placed. After the
 * last cell the page closes and starts the correction or requests the next page.
 */
#include "DisplayUniformityPageView.h"

#include "ConfirmationMessage.h"
#include "Customization.h"
#include "DeviceController.h"
#include "DisplayMeasurePatchesUtility.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayPatchTiming.h"
#include "DisplayUniformityInfo.h"
#include "GuidedPageSupport.h"
#include "Logger.h"
#include "MeasuredColorValue.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "RgbColorValue.h"
#include "Utilities.h"
#include "WorkflowModel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace UniformityPageViewLocal {

// These waits are base values in milliseconds; each use passes through
// DisplayPatchTiming::scaled(), so the actual time can differ.
constexpr int PaintSettleMs = 200;
constexpr int NextGreyMs = 250;
constexpr int CorrectionStartMs = 1000;

int roundHalfUp(double value)
{
    // Halves go up: 119.5 becomes 120 and 119.4 becomes 119.
    return int(std::floor(value + 0.5));
}

QColor targetColor(const Quvx::Patch& patch)
{
    Quvx::ColorValue* target = nullptr;
    Quvx::RgbColorValue* rgb = nullptr;
    // A patch without a usable RGB target is painted in the same grey as the waiting cells instead
    // of stopping the page.
    if (!patch.targetColor(target) || !target || !target->toRgb(rgb) || !rgb || rgb->coordinates().size() < 3)
        return QColor(Qt::gray);
    const QVector<double>& channels = rgb->coordinates();
    // Channels are taken on a 0 to 255 scale; fractions are cut off and values outside are
    // clamped, so 127.9 gives 127 and 300 gives 255.
    return QColor(qBound(0, int(channels[0]), 255), qBound(0, int(channels[1]), 255), qBound(0, int(channels[2]), 255));
}

}

DisplayUniformityPageView::DisplayUniformityPageView(DisplayUniformityPageModel* model, ScreenPatchesPainter* painter,
                                                     const std::string& deviceName, QWidget* parent)
    : BaseDeviceView(painter, deviceName, parent)
    , m_model(model)
    , m_panel(nullptr)
    , m_pictureLabel(nullptr)
{
    // Must come before the connections, because the panel is still null until setupPage() creates
    // it.
    setupPage();
    connect(m_panel, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayUniformityPageView::onNextPageClicked);
    connect(m_panel, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayUniformityPageView::onPreviousPageClicked);
    connect(m_model, &DisplayUniformityPageModel::sgUniformityComplete, this,
            &DisplayUniformityPageView::sgUniformityCorrectionComplete);
}

DisplayUniformityPageView::~DisplayUniformityPageView()
{
    // The panel is also a Qt child of this page. Deleting it here takes it off the page's child
    // list, so the base destructor does not delete it a second time.
    delete m_panel;
    m_cells.clear();
    m_currentCell.clear();
}

void DisplayUniformityPageView::setupPage()
{
    // Created before the labels, which createLabels() makes children of the panel and adds to it.
    m_panel = new MonitorCalibrationIndicatorWindow(this);
    m_pictureLabel = new QLabel(this);
    GuidedPageSupport::centre(new QVBoxLayout(this), m_pictureLabel);
    createLabels();
}

void DisplayUniformityPageView::createLabels()
{
    m_instructionLabel = new QLabel(m_panel);
    m_instructionLabel->setWordWrap(true);
    GuidedPageSupport::colorText(m_instructionLabel);
    m_detectionLabel = new QLabel(tr("Device not detected!!!"), m_panel);
    GuidedPageSupport::colorText(m_detectionLabel, Qt::yellow);
    m_detectionLabel->setAlignment(Qt::AlignCenter);
    m_panel->setTask(DisplayMeasurePatchesUtility::getInstance()->taskCaption(tr("Uniformity Page")));
    m_panel->setNextEnabled(true);
    m_panel->addWidget(m_instructionLabel);
    m_panel->addWidget(m_detectionLabel);
    m_detectionLabel->hide();
}

eWorkflowType DisplayUniformityPageView::currentWorkflowType()
{
    // Read from the workflow model at each call, so the page acts on the workflow that is current
    // at that moment.
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

void DisplayUniformityPageView::setupTexts()
{
    setupTitle();
    setInstructionText();
}

void DisplayUniformityPageView::setupTitle()
{
    m_panel->setTitle(tr("Check My Display For Uniformity"));
    m_panel->setImage(QPixmap(QStringLiteral(":/LCD_MonitorUniformity.png")));
}

void DisplayUniformityPageView::setInstructionText()
{
    // Also called after a repeated cell has been accepted, to put this text back in place of the
    // refusal.
    m_instructionLabel->setText(tr("Please place the device at the center of the orange ring and press Next."));
}

ConfirmationMessage* DisplayUniformityPageView::confirmationMessage()
{
    // With null, showPage() takes its plain path: the page stays on top of other windows, both
    // buttons are enabled and confirmDeviceResting() is not called.
    return nullptr;
}

void DisplayUniformityPageView::clearMeasureFlags(ePageAction action)
{
    // The base class clears its own flags first; showPage() then restarts the run at the first
    // cell.
    BaseDeviceView::clearMeasureFlags(action);
    showPage();
}

void DisplayUniformityPageView::showPage()
{
    Logger::displayInfo(QStringLiteral("DisplayUniformityPageView::showPage"));
    ConfirmationMessage* message = confirmationMessage();
    m_panel->setPreviousEnabled(true);
    m_panel->setNextEnabled(true);
    setWindowState(Qt::WindowFullScreen);
    // While a choice is pending both buttons are blocked and the page gives up its stay-on-top
    // flag, so that it does not force itself above the message.
    if (message && message->isChoicePending()) {
        m_panel->setPreviousEnabled(false);
        m_panel->setNextEnabled(false);
        setWindowFlags(Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    m_displayIndex = m_model->displayIndex();
    // The geometry is set before the cells are built, since they are cut from the page's size.
    // show() has to follow the window flags above, because Qt hides a widget when its flags
    // change.
    setGeometry(Utilities::getInstance()->mainScreenGeometry());
    DisplayMeasurePatchesUtility::getInstance()->placeIndicatorWindow(m_panel, m_displayIndex, true);
    setupTexts();
    show();
    activateWindow();
    m_panel->show();
    m_panel->activateWindow();
    m_panel->raise();
    m_detectionLabel->hide();
    // The run state is reset here and not when the page is hidden, so each showing starts at cell
    // 0, waiting for Next.
    m_cellIndex = 0;
    m_levelIndex = 0;
    m_measuring = false;
    m_refusalShown = false;
    // A run measures every cell anew: none shows a reading of an earlier run.
    m_model->clearReadings();
    // Needs the final page size and the panel's frame size, hence after both windows have been
    // placed and shown.
    buildCells();
    // Emptied before the lookup: if the record has no cell at the first location, nothing of the
    // previous run stays current.
    m_currentCell.clear();
    if (!m_cells.isEmpty())
        m_model->cellPatches(m_cells.first(), m_currentCell);
    update();
    if (message) {
        // Next stays blocked unless the user confirms that the device is in place. Previous
        // depends on the edition's setting alone.
        const bool ok = confirmDeviceResting(message, QPoint(700, 0));
        m_panel->setPreviousEnabled(Customization::getInstance()->showsUniformityOptions());
        m_panel->setNextEnabled(ok);
    }
    placePanel();
}

QList<UniformityCellRect> DisplayUniformityPageView::layoutCells(const QSize& page, int n)
{
    QList<UniformityCellRect> cells;
    // Guards the divisions below against a grid size of 0.
    if (n <= 0)
        return cells;
    // Whole pixels only: a width of 1920 gives 384 for n = 5, but 274 for n = 7, which leaves 2
    // pixels free at the right edge.
    const int cellWidth = page.width() / n;
    const int cellHeight = page.height() / n;
    for (int i = 0; i < n * n; ++i) {
        UniformityCellRect cell;
        // Cells are numbered row by row: with n = 5, i = 7 is row 1, column 2.
        cell.column = i % n;
        cell.row = i / n;
        // A QRect built from two points includes both corners, hence the - 1: a first cell 384
        // wide spans x from 0 to 383 and neighbours do not overlap.
        cell.rect = QRect(QPoint(cell.column * cellWidth, cell.row * cellHeight),
                          QPoint(cell.column * cellWidth + cellWidth - 1, cell.row * cellHeight + cellHeight - 1));
        cells.append(cell);
    }
    return cells;
}

QList<UniformityCellRect> DisplayUniformityPageView::orderCells(const QList<UniformityCellRect>& cells, int n,
                                                                const QRect& panel)
{
    QList<UniformityCellRect> ordered;
    for (int row = 0; row < n; ++row) {
        for (int step = 0; step < n; ++step) {
            // Odd rows run backwards, so the instrument moves to a neighbouring cell at each step:
            // for n = 3 the columns are 0 1 2, then 2 1 0, then 0 1 2.
            const int column = row % 2 == 0 ? step : n - 1 - step;
            for (const UniformityCellRect& cell : cells) {
                if (cell.row == row && cell.column == column) {
                    ordered.append(cell);
                    break;
                }
            }
        }
    }
    // Cells under the panel go to the end in their existing order, so the panel can keep its
    // corner for most of the run. If it covers the first two cells of a 3 by 3 grid, the run
    // starts at row 0, column 2 and finishes with those two.
    QList<UniformityCellRect> covered;
    for (int i = 0; i < ordered.size();) {
        if (ordered.at(i).rect.intersects(panel))
            covered.append(ordered.takeAt(i));
        else
            ++i;
    }
    return ordered + covered;
}

void DisplayUniformityPageView::buildCells()
{
    const int n = m_model->uniformityInfo()->gridSize;
    // Measured as if the panel sat at the top left, its usual corner, wherever it is at the
    // moment.
    const QRect panel(QPoint(0, 0), m_panel->frameGeometry().size());
    m_cells = orderCells(layoutCells(size(), n), n, panel);
}

void DisplayUniformityPageView::placePanel()
{
    // The test uses the home corner rather than the panel's present position. That way the panel
    // returns to the left as soon as the current cell no longer lies there.
    const QRect panel(QPoint(0, 0), m_panel->frameGeometry().size());
    const auto white = m_currentCell.constFind(0);
    bool covered = false;
    if (white != m_currentCell.constEnd()) {
        for (const UniformityCellRect& cell : m_cells) {
            if (cell.row == white->location.row && cell.column == white->location.column) {
                covered = cell.rect.intersects(panel);
                break;
            }
        }
    }
    // The panel gives way to the top right corner while the cell under its home corner is current.
    if (covered)
        m_panel->move(width() - m_panel->width(), 0);
    else
        m_panel->move(0, 0);
    raise();
    activateWindow();
}

void DisplayUniformityPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // In this mode the page is one flat grey, with no cells, picture or texts.
    if (m_greyFill) {
        painter.fillRect(rect(), QColor(80, 80, 80));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(rect(), Qt::gray);
    painter.setPen(Qt::lightGray);
    if (m_cells.isEmpty())
        return;
    const Quvx::Patch& patch = m_currentCell[m_levelIndex];
    QImage picture = targetImage();
    if (!picture.isNull()) {
        // The picture is only ever shrunk, to the height of a cell: 300 pixels become 216 in a
        // cell of that height, while 100 stay 100.
        const int height = qMin(m_cells.first().rect.height(), picture.height());
        picture = picture.scaledToHeight(height, Qt::SmoothTransformation);
    }
    for (const UniformityCellRect& cell : m_cells) {
        const bool current = cell.row == patch.location.row && cell.column == patch.location.column;
        QColor fill(Qt::gray);
        // The grey under test appears only during measuring. A waiting cell keeps the neutral fill
        // and shows the picture where the instrument goes.
        if (current && m_measuring)
            fill = UniformityPageViewLocal::targetColor(patch);
        painter.setBrush(QBrush(fill, Qt::SolidPattern));
        painter.drawRect(cell.rect);
        if (current && !m_measuring && !picture.isNull()) {
            // Centres the picture: in a cell from 0 to 383 a picture 100 wide starts at 191 - 50 =
            // 141.
            const int x = (cell.rect.left() + cell.rect.right()) / 2 - picture.width() / 2;
            const int y = (cell.rect.top() + cell.rect.bottom()) / 2 - picture.height() / 2;
            painter.drawImage(QPoint(x, y), picture);
        }
    }
    // Drawn after the cells, whose filled rectangles would otherwise paint over the texts.
    drawCellTexts(painter, patch.location);
}

void DisplayUniformityPageView::drawCellTexts(QPainter& painter, const Quvx::PatchLocation& current)
{
    if (m_cells.isEmpty())
        return;
    // The index may be one past the last cell while that cell is measured, so it is stepped back
    // and clamped. layoutCells() makes the cells equally high, so the font size is the same
    // whichever is taken.
    const int sizeCell = qBound(0, qMax(m_cellIndex - 1, 0), m_cells.size() - 1);
    QFont font = painter.font();
    // A cell 216 pixels high gives 12 points. The lower bound of 1 is there because Qt accepts
    // only point sizes above 0.
    font.setPointSize(qMax(1, m_cells.at(sizeCell).rect.height() / 18));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics = painter.fontMetrics();
    for (const QMap<int, Quvx::Patch>& cell : m_model->uniformityInfo()->uniformityPatches) {
        // The current cell is left out, since it shows the picture or the grey being measured and
        // a text would lie in the light that is read.
        const auto white = cell.constFind(0);
        if (white == cell.constEnd()
            || (white->location.row == current.row && white->location.column == current.column))
            continue;
        QStringList levels;
        // As wide as the widest line of all greys: the white's luminance has the most digits.
        int textWidth = 0;
        for (const Quvx::Patch& patch : cell) {
            double luminance = 0;
            double kelvin = 0;
            // Stops at the first grey without a reading; a cell with none at all is skipped below.
            // Because showPage() clears the record, texts appear only for cells stored since then.
            if (!uniformityGreyReading(patch, luminance, &kelvin))
                break;
            const QString luminanceLine =
                tr("Luminance:   %1 cd/m2\n").arg(UniformityPageViewLocal::roundHalfUp(luminance));
            // arg() replaces the lowest-numbered marker it finds, which in this text is %2.
            const QString whitePointLine =
                tr("White Point:  %2 K     ").arg(UniformityPageViewLocal::roundHalfUp(kelvin));
            // The line break is trimmed off for measuring only, and one spare pixel is added to
            // the width.
            textWidth = qMax(textWidth, qMax(metrics.horizontalAdvance(luminanceLine.trimmed()),
                                             metrics.horizontalAdvance(whitePointLine)) + 1);
            levels.append(luminanceLine + whitePointLine);
        }
        if (levels.isEmpty())
            continue;
        for (const UniformityCellRect& rectOfCell : m_cells) {
            if (rectOfCell.row != white->location.row || rectOfCell.column != white->location.column)
                continue;
            const QRect area = rectOfCell.rect;
            // The block is centred in the cell while its lines stay left-aligned: 150 wide in a
            // cell from 0 to 383 starts at 117.
            const int left = area.left() + (area.right() - textWidth - area.left() + 1) / 2;
            painter.drawText(QRect(left, area.top(), textWidth, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                             levels.join(QStringLiteral("\n\n")));
        }
    }
}

void DisplayUniformityPageView::startCell(bool advance, bool measureLater)
{
    // The index leaves the cell that is about to be measured: for the first cell it goes from 0 to
    // 1, while m_currentCell still holds cell 0. remeasureCell() and onPreviousPageClicked() count
    // on this lead.
    if (advance) {
        m_levelIndex = 0;
        ++m_cellIndex;
    }
    m_panel->setPreviousEnabled(false);
    m_panel->setNextEnabled(false);
    // Has to be set before the repaint, since paintEvent() fills the cell with its target grey
    // only while this is true.
    m_measuring = true;
    // repaint() draws at once where update() would only queue it; the grey must be on the screen
    // before the wait below begins.
    repaint();
    Utilities::getInstance()->processDeviceEvents();
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(UniformityPageViewLocal::PaintSettleMs));
    m_pictureLabel->hide();
    m_detectionLabel->hide();
    // Only a start by Next has to trigger the reading. When the instrument measures by itself, the
    // reading arrives without a request from here.
    if (measureLater)
        QTimer::singleShot(DisplayPatchTiming::scaled(UniformityPageViewLocal::NextGreyMs), this,
                           &DisplayUniformityPageView::onDelayedMeasureNextPatch);
    raise();
    activateWindow();
}

void DisplayUniformityPageView::onNextPageClicked()
{
    startCell(true, true);
}

// The instrument measures by itself. Started from a waiting cell, the cell
// index moves on as with Next, so that the next cell follows.
void DisplayUniformityPageView::showNextPatch()
{
    // While the greys of a cell are under way the index already names the next cell; advancing
    // again would skip one and set the level back to 0.
    startCell(!m_measuring, false);
}

void DisplayUniformityPageView::onDelayedMeasureNextPatch()
{
    measure();
}

void DisplayUniformityPageView::measurementsReceived(QuorvaneDevice::DeviceController* controller,
                                                     const std::vector<QuorvaneDevice::Measurement>& measurements)
{
    // A reading that no painted grey asked for is not stored.
    if (!controller || measurements.empty() || m_currentCell.isEmpty() || !m_measuring)
        return;
    // Deleted here if the reading cannot be processed, otherwise handed to the patch. Only the
    // first measurement of the list is used.
    auto* measured = new Quvx::MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr);
    if (!processMeasurements(measurements.front(), *measured)) {
        delete measured;
        remeasureCell();
        return;
    }
    // A grey measured again replaces its earlier reading.
    m_currentCell[m_levelIndex].setMeasuredColor(measured);
    ++m_levelIndex;
    // With three greys, the first two readings leave the level at 1 and 2 and ask for another; the
    // third makes it 3 and the cell is complete.
    if (m_levelIndex < m_currentCell.size()) {
        // m_measuring is still true, so this paints the next grey before the timer starts its
        // reading.
        repaint();
        QTimer::singleShot(DisplayPatchTiming::scaled(UniformityPageViewLocal::NextGreyMs), this,
                           &DisplayUniformityPageView::onDelayedMeasureNextPatch);
        return;
    }
    // Reset before the cell is judged, because the level is one past the last grey and
    // paintEvent() uses it as a key into the cell.
    m_levelIndex = 0;
    if (m_model->setCellMeasurements(m_currentCell)) {
        // The instruction is rewritten only if a refusal had taken its place.
        if (m_refusalShown) {
            m_refusalShown = false;
            setInstructionText();
        }
        onMeasurementReceived();
        return;
    }
    // An empty refusal means that data was missing or no stored cell matched; the text then stays
    // as it is and the cell is simply repeated.
    if (!m_model->refusal().isEmpty()) {
        m_instructionLabel->setText(m_model->refusal());
        m_refusalShown = true;
    }
    remeasureCell();
}

// A reading that cannot be used or a cell that cannot be stored: the cell
// waits to be measured again, Next measuring it anew.
void DisplayUniformityPageView::remeasureCell()
{
    m_levelIndex = 0;
    // Takes back the advance made by startCell(): a cell measured with the index at 5 waits at 4,
    // and Next makes it 5 again. m_currentCell is unchanged, so the same cell is painted.
    if (m_cellIndex > 0)
        --m_cellIndex;
    waitForNext();
}

void DisplayUniformityPageView::waitForNext()
{
    // Ends the painting of greys, makes the keys work again and causes readings that arrive while
    // waiting to be dropped.
    m_measuring = false;
    m_panel->setPreviousEnabled(Customization::getInstance()->showsUniformityOptions());
    m_panel->setNextEnabled(true);
    update();
}

void DisplayUniformityPageView::onMeasurementReceived()
{
    m_measuring = false;
    // The index already names the next cell, and the lookup loads it into m_currentCell. Past the
    // last cell, or if the record has no match, the run ends below.
    if (m_cellIndex < m_cells.size() && m_model->cellPatches(m_cells.at(m_cellIndex), m_currentCell)) {
        // Follows the lookup, since the panel's corner depends on the cell that is now current.
        placePanel();
        waitForNext();
        return;
    }
    const eWorkflowType type = currentWorkflowType();
    const bool profiling = type == eWorkflowType::DisplayProfile || type == eWorkflowType::DisplayProfileEasy;
    // The correction belongs to the two profiling workflows and must be switched on in the test
    // patches model; otherwise the page just asks for the next step.
    if (m_testPatchesModel && m_testPatchesModel->uniformityCorrection() && profiling) {
        hidePage();
        emit sgUniformityCorrectionStart();
        showUniformityMessage(true);
        // Editions with the correction step resend the calibration, whose completion starts the
        // correction; the others apply it directly. The delay returns to the event loop so that
        // the message can be drawn first. With the model as receiver, the timer's call is dropped
        // if the model is gone by then.
        if (Customization::getInstance()->supportsUniformityCorrectionStep())
            QTimer::singleShot(DisplayPatchTiming::scaled(UniformityPageViewLocal::CorrectionStartMs), m_model,
                               &DisplayUniformityPageModel::resendCalibration);
        else
            QTimer::singleShot(DisplayPatchTiming::scaled(UniformityPageViewLocal::CorrectionStartMs), m_model,
                               &DisplayUniformityPageModel::applyUniformityCorrection);
        return;
    }
    emit sgChangePage(PageActionNext, type);
    hidePage();
}

void DisplayUniformityPageView::onPreviousPageClicked()
{
    m_levelIndex = 0;
    bool found = false;
    // Waiting at cell 3 the index is 3 and this goes back to cell 2. Measuring cell 3 it is 4, so
    // the same step stays on cell 3 and only aborts it. At index 0 there is nothing to go back to
    // and the page is left.
    if (m_cellIndex > 0) {
        --m_cellIndex;
        found = m_cellIndex < m_cells.size() && m_model->cellPatches(m_cells.at(m_cellIndex), m_currentCell);
    }
    if (found) {
        // A measurement that was aborted leaves the cell ready to measure again.
        if (m_measuring)
            waitForNext();
        placePanel();
        update();
    } else {
        // Reached from the first waiting cell, or when the record has no cell for the earlier
        // position.
        emit sgChangePage(PageActionPrevious, currentWorkflowType());
        hidePage();
    }
    raise();
    activateWindow();
}

void DisplayUniformityPageView::returnToStart()
{
    // With the index at 0 the call below finds no earlier cell, so it leaves the page instead of
    // stepping back.
    m_cellIndex = 0;
    m_levelIndex = 0;
    onPreviousPageClicked();
}

void DisplayUniformityPageView::stepChanged(QuorvaneDevice::DeviceController* controller,
                                            QuorvaneDevice::DeviceControllerStep step)
{
    if (!controller)
        return;
    // Losing the device gives up the run and leaves the page. An error goes back one step only,
    // which during measuring means that the same cell waits to be measured again.
    if (step == QuorvaneDevice::NoDevice)
        returnToStart();
    else if (step == QuorvaneDevice::Ready)
        controller->update();
    else if (step == QuorvaneDevice::Error)
        onPreviousPageClicked();
}

// A change of the instrument's mode has no effect on this page.
void DisplayUniformityPageView::modeChanged(QuorvaneDevice::DeviceController*, const std::string&) {}

void DisplayUniformityPageView::keyPressEvent(QKeyEvent* event)
{
    // Matches the buttons, which startCell() disables: a key press must not start another cell
    // while greys are being read.
    if (m_measuring)
        return;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
        onNextPageClicked();
        break;
    case Qt::Key_Left:
        onPreviousPageClicked();
        break;
    default:
        break;
    }
}

void DisplayUniformityPageView::hidePage()
{
    Logger::displayInfo(QStringLiteral("hidePage"));
    // The model is told first, then the page and its panel go. The cell and level indexes are left
    // alone, as showPage() resets them.
    m_model->onPageHidden();
    hide();
    m_panel->close();
    m_pictureLabel->hide();
}

void DisplayUniformityPageView::showUniformityMessage(bool show)
{
    Logger::displayInfo(QStringLiteral("showUniformityMessage(%1)").arg(show ? 1 : 0));
    // Hiding needs no text, so the edition is asked only when the message is shown.
    if (!show) {
        emit sgHideMessage();
        return;
    }
    // The longer wait is announced where the calibration is sent again before the correction, the
    // same choice as in onMeasurementReceived().
    if (Customization::getInstance()->supportsUniformityCorrectionStep())
        emit sgShowMessage(tr("Applying uniformity correction. This may take a few minutes."));
    else
        emit sgShowMessage(tr("Applying uniformity correction..."));
}
