/*
 * Shows up to four display slots, turns a choice there into the shared DisplaySelector index and a
 * displaySelected signal, and brings the main window to the chosen screen. The constructor builds
 * the form, fetches the display list if it is still empty, then fills the slots. Technology boxes
 * start empty and disabled: refreshTechnologyBoxes() registers for device callbacks, stepChanged()
 * requests calibrations, and calibrationsReceived() fills and enables the boxes before the next
 * refresh shows them. Display names link the buttons to the list entries, so duplicates are
 * renamed before the list is stored.
 */
#include "MultipleDisplaySelectorWidget.h"

#include "CalibrationMatrix.h"
#include "Customization.h"
#include "DeviceConstants.h"
#include "DeviceController.h"
#include "DeviceSettings.h"
#include "FormBuilding.h"
#include "DisplaySelector.h"
#include "Logger.h"
#include "Lumo3DeviceController.h"
#include "QuartzelSDKWrapper.h"
#include "Utilities.h"
#include "WorkflowModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace DisplaySelectorSlots {

// Must agree with the array sizes in MultipleDisplaySelectorForm and with the four
// on_calMatrix_N_activated slots; raising it alone would run past the arrays.
constexpr int slotCount = 4;
// Compared with defaultDisplayDeviceType(): with another device type the widget registers no
// listener and the heading does not mention technology.
constexpr int colorimeterType = 11;

// Modal: the caller waits here until the user closes the box.
QMessageBox::StandardButton warn(const QString& text)
{
    return QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(), text,
                                QMessageBox::Ok);
}

}

namespace Ui {

// The object names given here are part of the behaviour, not just labels: connectSlotsByName()
// finds selectDisplayButton and calMatrix_1 to calMatrix_4 by them. Renaming one silently cuts its
// slot off.
void MultipleDisplaySelectorForm::setupUi(QWidget* host)
{
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("MultipleDisplaySelectorForm"));
    host->resize(569, 148);
    host->setMouseTracking(true);
    gridLayout = FormBuilding::layout<QGridLayout>(host, "gridLayout", 0, QMargins(0, 0, 0, 0));

    horizontalLayout_20 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_20");
    selectDisplayButton = FormBuilding::make<QPushButton>(host, "selectDisplayButton");
    selectDisplayButton->setMinimumHeight(24);
    selectDisplayButton->setMaximumHeight(24);
    selectDisplayButton->setFont(FormBuilding::pointFont(11, true));
    selectDisplayButton->setCheckable(true);
    // Starts checked because the slots below start unfolded; the first click unchecks it and folds
    // them away.
    selectDisplayButton->setChecked(true);
    selectDisplayButton->setFlat(true);
    FormBuilding::setHelp(selectDisplayButton, "selectyourdisplay");
    FormBuilding::setStyleClass(selectDisplayButton, "expandablebutton");
    horizontalLayout_20->addWidget(selectDisplayButton);
    horizontalLayout_20->addItem(FormBuilding::expandingH());
    gridLayout->addLayout(horizontalLayout_20, 0, 0);

    displaysWidget = FormBuilding::make<QWidget>(host, "displaysWidget");
    displaysWidget->setMouseTracking(true);
    horizontalLayout = FormBuilding::layout<QHBoxLayout>(displaysWidget, "horizontalLayout", 0);
    QMargins margins = horizontalLayout->contentsMargins();
    margins.setBottom(6);
    horizontalLayout->setContentsMargins(margins);
    horizontalLayout->addItem(FormBuilding::expandingH());
    // Two numberings run side by side: the slot's controls count from 1, while its container and
    // button row count from 2. Slot 0 thus holds displayButton_1 and calMatrix_1 inside widget_2.
    for (int k = 0; k < DisplaySelectorSlots::slotCount; ++k) {
        const QByteArray number = QByteArray::number(k + 1);
        slotWidgets[k] = FormBuilding::make<QWidget>(displaysWidget, QByteArray("widget_" + QByteArray::number(k + 2)));
        slotWidgets[k]->setMouseTracking(true);
        // The temporary byte array behind constData() lives until the end of this full expression,
        // so the name has to be used within the call and not kept as a pointer.
        auto* column = FormBuilding::layout<QVBoxLayout>(
            slotWidgets[k], k == 0 ? "verticalLayout" : QByteArray("verticalLayout_" + number).constData(), -1,
            QMargins(0, 0, 0, 0));
        auto* row = FormBuilding::layout<QHBoxLayout>(nullptr, QByteArray("horizontalLayout_" + QByteArray::number(k + 2)));
        displayButtons[k] = FormBuilding::make<QPushButton>(slotWidgets[k], QByteArray("displayButton_" + number));
        displayButtons[k]->setMaximumSize(44, 40);
        displayButtons[k]->setIcon(QIcon(QStringLiteral(":/LCD_MonitorLarge.png")));
        displayButtons[k]->setIconSize(QSize(32, 32));
        displayButtons[k]->setFlat(true);
        FormBuilding::setHelp(displayButtons[k], "selectyourdisplay");
        FormBuilding::setStyleClass(displayButtons[k], "btn_workflow");
        row->addItem(FormBuilding::expandingH());
        row->addWidget(displayButtons[k]);
        row->addItem(FormBuilding::expandingH());
        column->addLayout(row);
        displayNameLabels[k] = FormBuilding::make<QLabel>(slotWidgets[k], QByteArray("displayNameLabel_" + number));
        displayNameLabels[k]->setAlignment(Qt::AlignCenter);
        FormBuilding::setHelp(displayNameLabels[k], "selectyourdisplay");
        column->addWidget(displayNameLabels[k]);
        displaySerialNumberLabels[k] =
            FormBuilding::make<QLabel>(slotWidgets[k], QByteArray("displaySerialNumberLabel_" + number));
        displaySerialNumberLabels[k]->setAlignment(Qt::AlignCenter);
        FormBuilding::setHelp(displaySerialNumberLabels[k], "selectyourdisplay");
        column->addWidget(displaySerialNumberLabels[k]);
        calMatrices[k] = FormBuilding::make<QComboBox>(slotWidgets[k], QByteArray("calMatrix_" + number));
        FormBuilding::setHelp(calMatrices[k], "displaytype");
        if (k == 0)
            calMatrices[k]->setMinimumWidth(80);
        column->addWidget(calMatrices[k]);
        horizontalLayout->addWidget(slotWidgets[k]);
    }
    horizontalLayout->addItem(FormBuilding::expandingH());
    gridLayout->addWidget(displaysWidget, 1, 0, 1, 2);

    line_7 = FormBuilding::separator(host, "line_7");
    line_7->setWhatsThis(QString());
    line_7->setProperty("123", QString());
    gridLayout->addWidget(line_7, 2, 0);

    retranslateUi(host);
    // Has to come after every child is created and named, since it searches the existing children
    // for names that match the on_name_signal slots.
    QMetaObject::connectSlotsByName(host);
}

// Puts placeholders into the slot labels. setupDisplaySlots() writes the real names and serial
// numbers afterwards, so calling this again later would overwrite them until the slots are filled
// anew.
void MultipleDisplaySelectorForm::retranslateUi(QWidget* host)
{
    const char* context = "MultipleDisplaySelectorForm";
    host->setWindowTitle(QCoreApplication::translate(context, "Form"));
    selectDisplayButton->setText(QCoreApplication::translate(context, "Select your display"));
    for (int k = 0; k < DisplaySelectorSlots::slotCount; ++k) {
        displayNameLabels[k]->setText(QCoreApplication::translate(context, "TextLabel"));
        displaySerialNumberLabels[k]->setText(QCoreApplication::translate(context, "TextLabel"));
    }
}

}

MultipleDisplaySelectorWidget::MultipleDisplaySelectorWidget(QWidget* parent)
    : QWidget(parent)
{
    m_ui.setupUi(this);
    for (int position = 0; position < DisplaySelector::getInstance()->displays().size(); ++position) {
        if (QComboBox* box = technologyBox(position)) {
            box->clear();
            box->setEnabled(false);
        }
    }
    // The list belongs to the application, not to this widget, so a later instance reuses what an
    // earlier one fetched. It has to be there before the slots are set up.
    if (DisplaySelector::getInstance()->displays().isEmpty())
        fillDisplayList();
    setupDisplaySlots();
}

MultipleDisplaySelectorWidget::~MultipleDisplaySelectorWidget()
{
    // Only a widget that registered itself has anything to undo. The controller is looked up again
    // instead of being kept as a pointer, so one that is gone by now is simply skipped.
    if (!m_listening)
        return;
    if (QuorvaneDevice::DeviceController* controller =
            QuorvaneDevice::DeviceController::controllerForDevice(lumo3ModelIdentifier))
        controller->removeListener(this);
}

// Guards the fixed array: the display list can be longer than the four slots, and callers that
// loop over it stop at the first null.
QComboBox* MultipleDisplaySelectorWidget::technologyBox(int position) const
{
    return position >= 0 && position < DisplaySelectorSlots::slotCount ? m_ui.calMatrices[position] : nullptr;
}

void MultipleDisplaySelectorWidget::makeNamesUnique(DisplayInfoList& displays)
{
    // One counter serves the whole list, not one per name: A, A, B, B becomes A, A(2), B, B(3). A
    // renamed entry is compared again under its new name when the outer loop reaches it.
    int counter = 2;
    for (int i = 0; i < displays.size(); ++i) {
        for (int j = i + 1; j < displays.size(); ++j) {
            if (displays[j].name == displays[i].name)
                displays[j].name += QStringLiteral("(%1)").arg(counter++);
        }
    }
}

void MultipleDisplaySelectorWidget::fillDisplayList()
{
    DisplayInfoList displays = QuartzelSDKWrapper::instance()->getDisplayList();
    for (const DisplayInfo& display : displays)
        Logger::displayInfo(QStringLiteral("Display Name: %1 \t %2").arg(display.name, display.hardwareId));
    // Done before the list is shared, because selection and window placement both look a display
    // up by name and take the first match.
    makeNamesUnique(displays);
    DisplaySelector::getInstance()->setDisplays(displays);
}

// Runs once, from the constructor. The count it stores is that of the displays the edition
// supports, which may be smaller than the shared list or larger than the number of slots.
void MultipleDisplaySelectorWidget::setupDisplaySlots()
{
    QList<DisplayInfo*> usable;
    Customization::getInstance()->findSupportedDisplays(usable);
    m_displayCount = usable.size();
    // A slot shows only when a display fills it.
    for (int k = 0; k < DisplaySelectorSlots::slotCount; ++k) {
        // With more displays than slots no slot is shown, not even the first four: for 5 displays
        // the first condition fails for each k. With 2 displays, k = 0 and 1 are used.
        const bool used = m_displayCount <= DisplaySelectorSlots::slotCount && k < m_displayCount;
        m_ui.displayButtons[k]->setVisible(used);
        m_ui.displayNameLabels[k]->setVisible(used);
        m_ui.displaySerialNumberLabels[k]->setVisible(used);
        // Without a display the technology box has nothing to offer.
        if (!used)
            m_ui.calMatrices[k]->hide();
    }
    if (m_displayCount > 0) {
        m_buttonGroup = new QButtonGroup(this);
        // The boxes stay hidden and disabled until calibrationsReceived() has something to put
        // into them; the enabled state is what refreshTechnologyBoxes() later reads as "has
        // entries".
        for (QComboBox* box : m_ui.calMatrices) {
            box->hide();
            box->setEnabled(false);
        }
        if (m_displayCount <= DisplaySelectorSlots::slotCount) {
            for (int k = 0; k < DisplaySelectorSlots::slotCount; ++k) {
                if (k >= m_displayCount)
                    continue;
                const DisplayInfo* display = usable.at(k);
                // The object name carries the display's name to onDeviceClicked(), which gets
                // nothing but the button. This replaces the name given in setupUi(), so the button
                // can no longer be found under that one.
                m_ui.displayButtons[k]->setObjectName(display->name);
                m_ui.displayNameLabels[k]->setText(display->name);
                // A serial number of "0" is shown as an empty label.
                m_ui.displaySerialNumberLabels[k]->setText(
                    display->serialNumber == QLatin1String("0") ? QString() : display->serialNumber);
                m_buttonGroup->addButton(m_ui.displayButtons[k]);
            }
            // One connection serves all slots, the group passing on the button that was clicked.
            // QOverload picks the signal variant with the button pointer.
            connect(m_buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                    &MultipleDisplaySelectorWidget::onDeviceClicked);
        } else {
            DisplaySelectorSlots::warn(tr("%1 displays not supported").arg(m_displayCount));
        }
    }
    // The entries are allocated for this call and owned here; the labels and buttons have taken
    // copies of the strings, so nothing points into them afterwards.
    qDeleteAll(usable);
}

// Preselects the display whose displayId equals the index of the screen the widget is on. This
// happens on each show, so moving the window to another screen between two shows changes the
// selection.
void MultipleDisplaySelectorWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const int screenNumber = QGuiApplication::screens().indexOf(screen());
    if (screenNumber >= 0) {
        for (const DisplayInfo& display : DisplaySelector::getInstance()->displays()) {
            if (display.displayId == screenNumber) {
                DisplaySelector::getInstance()->currentIndex = screenNumber;
                onDisplaySelected(display.name);
                break;
            }
        }
    }
    if (m_displayCount <= 0) {
        emit noDisplaysFound();
        return;
    }
    // Repeated on each show because the workflow type and the default device are read afresh there
    // and may have changed while the widget was hidden.
    refreshTechnologyBoxes();
    // A single display needs no choice, so it is treated as clicked. Beyond the selection above,
    // this also brings the main window to that display.
    if (m_displayCount == 1)
        onDeviceClicked(m_ui.displayButtons[0]);
}

void MultipleDisplaySelectorWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

// Decides for each box whether it is seen: the edition must offer the choice for the current
// workflow, the box must be enabled, and the display must be supported. It also words the heading
// and retries the listener registration, so it is called after anything that changes one of these.
void MultipleDisplaySelectorWidget::refreshTechnologyBoxes()
{
    Customization* edition = Customization::getInstance();
    const auto type = static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
    const DisplayInfoList& displays = DisplaySelector::getInstance()->displays();
    bool anyOffered = false;
    for (int position = 0; position < displays.size(); ++position) {
        QComboBox* box = technologyBox(position);
        if (!box)
            break;
        // isEnabled() is also false while a parent widget is disabled, so refreshing in that state
        // hides the boxes even if they are filled.
        const bool offered = edition->showsDisplayChoice(type) && box->isEnabled();
        anyOffered = anyOffered || offered;
        box->setVisible(offered && edition->isDisplaySupported(displays.at(position)));
    }
    listenToColorimeter();
    const bool colorimeter = DeviceSettings::instance()->defaultDisplayDeviceType() == DisplaySelectorSlots::colorimeterType;
    m_ui.selectDisplayButton->setText(colorimeter && anyOffered ? tr("Select your display and technology type")
                                                                 : tr("Select your display"));
}

// May be called any number of times: it does nothing for another device type, without a
// controller, or once registered. A controller that appears later is therefore picked up by the
// next refresh.
void MultipleDisplaySelectorWidget::listenToColorimeter()
{
    if (DeviceSettings::instance()->defaultDisplayDeviceType() != DisplaySelectorSlots::colorimeterType)
        return;
    QuorvaneDevice::DeviceController* controller =
        QuorvaneDevice::DeviceController::controllerForDevice(lumo3ModelIdentifier);
    if (!controller || m_listening)
        return;
    // Set before registering, so that a callback arriving from within addListener() and refreshing
    // the boxes does not register a second time.
    m_listening = true;
    controller->addListener(this);
}

void MultipleDisplaySelectorWidget::onDeviceClicked(QAbstractButton* display)
{
    if (!display)
        return;
    const QString name = display->objectName();
    onDisplaySelected(name);
    moveMainWindowTo(name);
}

// Finds the target by pairing the screen list and the display list index by index, so both must be
// in the same order. Without a match the user is told and the primary screen is used.
void MultipleDisplaySelectorWidget::moveMainWindowTo(const QString& displayName)
{
    QWidget* mainWindow = Utilities::getInstance()->mainWindow();
    if (!mainWindow)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const DisplayInfoList& displays = DisplaySelector::getInstance()->displays();
    QScreen* targetScreen = nullptr;
    for (int k = 0; k < screens.size() && k < displays.size(); ++k) {
        if (displays.at(k).name == displayName && mainWindow->screen()) {
            targetScreen = screens.at(k);
            break;
        }
    }
    if (!targetScreen) {
        Logger::displayInfo(QStringLiteral("Could not find correct display."));
        DisplaySelectorSlots::warn(tr("Could not find the selected display.                          "
                                      "This will load the application in the primary screen."));
        targetScreen = QGuiApplication::primaryScreen();
    }
    const QRect target = targetScreen->availableGeometry();
    if (mainWindow->isFullScreen() || mainWindow->isMaximized()) {
        // A window that fills the chosen display already is left as it is.
        if (mainWindow->screen() != targetScreen)
            mainWindow->showNormal();
        return;
    }
    // A screen of another X screen is no part of the window's desktop: the window changes screens first.
    if (mainWindow->windowHandle() && mainWindow->screen() != targetScreen
        && !mainWindow->screen()->virtualSiblings().contains(targetScreen))
        mainWindow->windowHandle()->setScreen(targetScreen);
    // move() places the window with its frame: the place is measured with it
    // too, or every choice moves the window by its title bar.
    const QRect current = mainWindow->screen() ? mainWindow->screen()->geometry() : QRect();
    const QRect window = mainWindow->frameGeometry();
    // Keeps the window's offset from its screen's corner if its far edges would still fit on the
    // target. A frame of 800 x 600 at (100, 50) on a screen at (0, 0) ends at 899 and 649; on a
    // target of 1920 x 1040 starting at (1920, 0) it fits and goes to (2020, 50).
    if (std::abs(current.top() - window.bottom()) <= target.height()
        && std::abs(current.left() - window.right()) <= target.width()) {
        const QPoint place(target.left() + std::abs(current.left() - window.left()),
                           target.top() + std::abs(current.top() - window.top()));
        if (place != mainWindow->pos())
            mainWindow->move(place);
        return;
    }
    mainWindow->move(target.topLeft());
    // resize() sets the size without the frame, so the frame's share is taken off first. With a
    // frame of 1616 x 939 around 1600 x 900 the share is 16 x 39, and a 1280 x 720 target gives
    // 1264 x 681.
    const QSize frame = window.size() - mainWindow->size();
    if (window.width() > target.width() || window.height() > target.height())
        mainWindow->resize(target.size() - frame);
}

// Looks the name up in the shared list and does nothing if it is not there. The technology is
// added to a copy, so the shared entry stays as it was and only receivers of the signal see the
// addition.
void MultipleDisplaySelectorWidget::onDisplaySelected(QString displayName)
{
    DisplaySelector* selector = DisplaySelector::getInstance();
    for (const DisplayInfo& display : selector->displays()) {
        if (display.name != displayName)
            continue;
        m_currentDisplayIndex = display.displayId;
        m_selectedDisplayName = displayName;
        selector->currentIndex = display.displayId;
        CalibrationMatrix matrix;
        // An empty box has no current data, and the conversion then yields a default-constructed
        // matrix, the same as when there is no box at all.
        if (QComboBox* box = technologyBox(display.displayId))
            matrix = box->currentData().value<CalibrationMatrix>();
        DisplayInfo chosen = display;
        chosen.technologyType = matrix.matrixName();
        emit displaySelected(chosen);
        return;
    }
}

void MultipleDisplaySelectorWidget::on_selectDisplayButton_clicked(bool checked)
{
    m_ui.displaysWidget->setVisible(checked);
}

// Stores the choice in the shared selector first, then announces the slot's display again with the
// new technology. The current index and the selected name stay untouched. A slot beyond the list
// ends without a signal.
void MultipleDisplaySelectorWidget::technologyChosen(int slot, int index)
{
    const CalibrationMatrix matrix = m_ui.calMatrices[slot]->itemData(index).value<CalibrationMatrix>();
    DisplaySelector* selector = DisplaySelector::getInstance();
    selector->setCalibrationMatrix(slot, matrix.matrixName());
    if (slot >= selector->displays().size())
        return;
    DisplayInfo chosen = selector->displays().at(slot);
    chosen.technologyType = matrix.matrixName();
    emit displaySelected(chosen);
}

// Connected by name to the box's activated signal, which fires on a user's choice only; refilling
// the box from code does not come through here. The name counts from 1, the slot from 0.
void MultipleDisplaySelectorWidget::on_calMatrix_1_activated(int index)
{
    technologyChosen(0, index);
}

void MultipleDisplaySelectorWidget::on_calMatrix_2_activated(int index)
{
    technologyChosen(1, index);
}

void MultipleDisplaySelectorWidget::on_calMatrix_3_activated(int index)
{
    technologyChosen(2, index);
}

void MultipleDisplaySelectorWidget::on_calMatrix_4_activated(int index)
{
    technologyChosen(3, index);
}

// Without a device the old entries are dropped and the boxes disabled, which makes the next
// refresh hide them. In the three steps below the calibrations are requested, and the answer
// arrives in calibrationsReceived().
void MultipleDisplaySelectorWidget::stepChanged(QuorvaneDevice::DeviceController* controller,
                                                QuorvaneDevice::DeviceControllerStep step)
{
    if (step == QuorvaneDevice::NoDevice) {
        for (QComboBox* box : m_ui.calMatrices) {
            box->clear();
            box->setEnabled(false);
        }
        return;
    }
    if (step == QuorvaneDevice::Ready || step == QuorvaneDevice::MeasureSpot || step == QuorvaneDevice::Error) {
        // Only this controller type is asked for calibrations; for any other the cast gives null
        // and the step is ignored.
        if (auto* colorimeter = dynamic_cast<QuorvaneDevice::Lumo3DeviceController*>(controller))
            colorimeter->requestCalibrations();
    }
}

void MultipleDisplaySelectorWidget::calibrationsReceived(QuorvaneDevice::DeviceController*,
                                                         const std::vector<std::string>& keys)
{
    QList<CalibrationMatrix> matrices;
    for (const std::string& key : keys) {
        CalibrationMatrix matrix;
        matrix.setMatrixName(QString::fromStdString(key));
        matrices << matrix;
    }
    // An empty answer leaves the boxes as they are, with their earlier entries and state.
    if (matrices.isEmpty())
        return;
    const DisplayInfoList& displays = DisplaySelector::getInstance()->displays();
    for (int position = 0; position < displays.size(); ++position) {
        QComboBox* box = technologyBox(position);
        if (!box)
            break;
        // Read before the box is emptied and set as its maximum below, so long technology names
        // cannot widen the slot.
        const int width = box->width();
        box->clear();
        int widest = 0;
        for (const CalibrationMatrix& matrix : matrices) {
            box->addItem(matrix.technologyName(), QVariant::fromValue(matrix));
            widest = qMax(widest, box->fontMetrics().horizontalAdvance(matrix.technologyName()));
        }
        // Restores the technology recorded for the display; a negative result for an unknown name
        // becomes 0, the first entry.
        box->setCurrentIndex(qMax(0, indexOfMatrixName(matrices, displays.at(position).technologyType)));
        box->setMaximumWidth(width);
        const int extra = box->count() > box->maxVisibleItems() ? 30 : 10;
        // The popup may be wider than the box so that names are not cut off, with more room if the
        // list has to scroll. Width 80 and a widest name of 120 give 150 when scrolling and 130
        // otherwise.
        box->view()->setMinimumWidth(qMax(width, widest) + extra);
        box->setEnabled(true);
    }
    refreshTechnologyBoxes();
}

// Empties nothing itself: boxes already disabled by stepChanged() disappear here, while one still
// enabled can stay visible.
void MultipleDisplaySelectorWidget::deviceDisconnected()
{
    refreshTechnologyBoxes();
}
