/*
 * Runs the display selector against a private X server with two screens and checks which slots it
 * shows, which technology entries it offers and where it sends the application window. The main
 * function starts the server, points Qt at it through the environment and only then builds the
 * application and runs the cases. The widget cases first fill the DisplaySelector singleton with
 * made-up displays, then construct the widget and drive it through clicks, colorimeter callbacks
 * or by showing it. The singletons for displays, workflow and device settings outlive a case, so
 * init and useDisplays put back the values the next case depends on.
 */
#include "CalibrationMatrix.h"
#include "Customization.h"
#include "DeviceSettings.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayProfileOptionsInfo.h"
#include "DisplayProfileOptionsModel.h"
#include "DisplayProfileOptionsView.h"
#include "DisplaySelector.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "MultipleDisplaySelectorWidget.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

#include <memory>

// Q_INIT_RESOURCE declares a function at the place where it is expanded, so it has to stay outside
// a namespace. Qt needs the call when resources come from a static library, where the linker can
// otherwise drop them.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace SelectorScreensTest {

// Screen sizes of the private X server: two X screens side by side.
const QSize firstScreen(1280, 1024);
// Smaller than the first on purpose of the window cases: 1000x900 at 100,100 fits inside 1280x1024
// but not inside 800x600.
const QSize secondScreen(800, 600);

// The default serial number carries a place marker that the index fills, so display("TG1750", 1)
// gets "SN1" and displays in one list differ. Cases pass the position in the list as the index,
// which makes displayId, list position and screen number agree.
DisplayInfo display(const QString& name, int index, const QString& serial = QStringLiteral("SN%1"),
                    const QString& technology = QString())
{
    DisplayInfo info;
    info.name = name;
    info.displayId = index;
    // QString::arg warns when the text has no place marker, so a literal serial such as "T7-42" or
    // "0" bypasses it.
    info.serialNumber = serial.contains(QLatin1String("%1")) ? serial.arg(index) : serial;
    info.technologyType = technology;
    return info;
}

void useDisplays(const DisplayInfoList& displays)
{
    DisplaySelector::getInstance()->setDisplays(displays);
    // The singleton keeps its index from case to case. Starting from -1, which is no list
    // position, makes a later comparison with 0, 1 or 2 prove that a display was chosen since.
    DisplaySelector::getInstance()->currentIndex = -1;
}

std::vector<std::string> keys(std::initializer_list<const char*> names)
{
    std::vector<std::string> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// A refresh registers the selector with the colorimeter's controller, which
// at once reports its step (no instrument here) and clears the lists.
void listenToTheColorimeter(MultipleDisplaySelectorWidget& selector)
{
    // Has to run before calibrationsReceived: this refresh clears the lists, so entries delivered
    // earlier would be gone.
    selector.deviceDisconnected();
}

// The application window the selector moves: a top-level window with a menu bar.
struct MainWindow
{
    // The geometry is set before show so that the window opens in its place. Nothing but the X
    // server is started, so there is no window manager to move it or add a frame, and cases can
    // compare geometry exactly.
    MainWindow(const QPoint& position, const QSize& size)
    {
        window.menuBar()->addMenu(QStringLiteral("File"));
        window.setGeometry(QRect(position, size));
        window.show();
    }

    // The QWindow exists once the widget has a native window, which show in the constructor
    // creates; before that the answer is null. It is looked up anew on each call, so the answer
    // follows a move to another screen.
    QScreen* screen() const { return window.windowHandle() ? window.windowHandle()->screen() : nullptr; }

    QMainWindow window;
};

// An X server of its own, for two X screens of different sizes.
class PrivateServer
{
public:
    // Returns false when Xvfb is not installed, does not start within five seconds or reports no
    // display number. The main function then skips the whole run instead of failing it.
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        m_server.setProgram(program);
        // With -displayfd 1 the server picks a free display number itself and writes it to
        // standard output once it accepts connections, so runs can go side by side without
        // agreeing on a number. With -noreset it keeps its state when the last client disconnects.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), size(firstScreen), QStringLiteral("-screen"), QStringLiteral("1"),
                               size(secondScreen), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-noreset")});
        // Standard output must hold nothing but the display number, so messages on standard error
        // are kept apart and thrown away.
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        // No event loop runs yet, because the application is built after the server. The blocking
        // waitFor calls are what moves the process along here and in the read loop below.
        if (!m_server.waitForStarted(5000))
            return false;
        QByteArray number;
        // The number can arrive in pieces, so reading goes on until the newline. Ten seconds of
        // silence or the end of the process also stop the loop, and an empty result then counts as
        // failure.
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return false;
        // An answer of "99\n" becomes ":99", the form that the DISPLAY variable takes.
        m_display = ':' + number.trimmed();
        return true;
    }

    QByteArray display() const { return m_display; }

    // Asks the server to end, forces it after five seconds, and waits once more so that the
    // QProcess member is not destroyed while its child still runs. A server that never started
    // needs none of this.
    ~PrivateServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(2000);
    }

private:
    // Builds the WIDTHxHEIGHTxDEPTH form of the -screen option, such as "1280x1024x24" for the
    // first screen.
    static QString size(const QSize& s) { return QStringLiteral("%1x%2x24").arg(s.width()).arg(s.height()); }

    QProcess m_server;
    QByteArray m_display;
};

}

using namespace SelectorScreensTest;

// The display selector on two X screens: display slots, technology lists from
// the colorimeter, and the main window moving to the chosen display.
class tst_DisplaySelectorScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerResources();
        // Windows come and go with the cases. Without this, closing the last one would ask the
        // application to quit while cases are still to run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Cases address the screens by position, 0 for the large and 1 for the small one. If Qt
        // presents them otherwise, the failure here keeps the cases from running at all.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens().at(1)->geometry().size(), secondScreen);
    }
    void init()
    {
        // spectrophotometerOffersNoTechnology changes the default device, so it is set again
        // before each case.
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, -1);
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::lumoName);
    }

    void namesMadeUnique_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three alike") << QStringList{"N", "N", "N"} << QStringList{"N", "N(2)", "N(3)"};
        // The counter runs through the whole list and does not start again for a new name. The
        // second A takes 2, so the second B becomes B(3) and not B(2).
        QTest::newRow("one counter for all")
            << QStringList{"A", "A", "B", "B"} << QStringList{"A", "A(2)", "B", "B(3)"};
        QTest::newRow("case counts") << QStringList{"tg1640", "TG1640"} << QStringList{"tg1640", "TG1640"};
    }
    void namesMadeUnique()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        DisplayInfoList displays;
        for (int i = 0; i < names.size(); ++i)
            displays << display(names.at(i), i);
        MultipleDisplaySelectorWidget::makeNamesUnique(displays);
        QStringList result;
        for (const DisplayInfo& info : displays)
            result << info.name;
        QCOMPARE(result, expected);
    }

    // Slots show the edition's usable displays; the other slots are hidden.
    void slotsShowTheUsableDisplays()
    {
        // "Office LCD" is filtered out, so the display at list position 1 lands in slot 0 and the
        // one at position 2 in slot 1. The serial number "0" counts as none and leaves its label
        // empty.
        useDisplays({display("Office LCD", 0), display("TG1640-4K", 1, "0"), display("TG1750", 2, "T7-42")});
        MultipleDisplaySelectorWidget selector;
        Ui::MultipleDisplaySelectorForm& ui = selector.form();
        QCOMPARE(selector.displayCount(), 2);
        QCOMPARE(ui.displayNameLabels[0]->text(), QStringLiteral("TG1640-4K"));
        QCOMPARE(ui.displayButtons[0]->objectName(), QStringLiteral("TG1640-4K"));
        QCOMPARE(ui.displaySerialNumberLabels[0]->text(), QString());
        QCOMPARE(ui.displayNameLabels[1]->text(), QStringLiteral("TG1750"));
        QCOMPARE(ui.displaySerialNumberLabels[1]->text(), QStringLiteral("T7-42"));
        // The selector is not shown in this case, so isVisible would be false everywhere.
        // isVisibleTo tells whether a child would appear if the selector did. The technology boxes
        // stay hidden, as no list has been delivered.
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(ui.displayButtons[k]->isVisibleTo(&selector), k < 2);
            QCOMPARE(ui.displayNameLabels[k]->isVisibleTo(&selector), k < 2);
            QVERIFY(!ui.calMatrices[k]->isVisibleTo(&selector));
        }
        // The button toggles the display area, which starts open: the first click folds it away
        // and the second brings it back.
        ui.selectDisplayButton->click();
        QVERIFY(!ui.displaysWidget->isVisibleTo(&selector));
        ui.selectDisplayButton->click();
        QVERIFY(ui.displaysWidget->isVisibleTo(&selector));
    }

    // A plain display is not the edition's: the page shows no empty slot and
    // no technology box, and showing it reports that no display was found.
    void plainDisplayLeavesNoEmptySlots()
    {
        useDisplays({display("Office LCD", 0)});
        MultipleDisplaySelectorWidget selector;
        Ui::MultipleDisplaySelectorForm& ui = selector.form();
        QCOMPARE(selector.displayCount(), 0);
        // The signal comes from showing and not from construction, so a spy attached between the
        // two catches it.
        QSignalSpy none(&selector, &MultipleDisplaySelectorWidget::noDisplaysFound);
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        QCOMPARE(none.count(), 1);
        for (int k = 0; k < 4; ++k) {
            QVERIFY(!ui.displayButtons[k]->isVisible());
            QVERIFY(!ui.displayNameLabels[k]->isVisible());
            QVERIFY(!ui.calMatrices[k]->isVisible());
        }
    }

    void fiveDisplaysAreRefused()
    {
        DisplayInfoList displays;
        for (int i = 0; i < 5; ++i)
            displays << display(QStringLiteral("TG1910 #%1").arg(i), i);
        useDisplays(displays);
        MainWindow main(QPoint(0, 0), QSize(600, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        main.window.activateWindow();
        // The message box opens inside the selector's constructor, so the object that answers and
        // records it has to exist first.
        ModalAnswer answer;
        MultipleDisplaySelectorWidget selector;
        QCOMPARE(answer.seen, QStringList{"5 displays not supported"});
        QCOMPARE(answer.titles.value(0), Customization::getInstance()->applicationName());
        // The count still reports all five displays although the four slots stay unfilled.
        // "TextLabel" is the text Qt Designer gives a new label, which shows that nothing was
        // written to it.
        QCOMPARE(selector.displayCount(), 5);
        QCOMPARE(selector.form().displayNameLabels[0]->text(), QStringLiteral("TextLabel"));
        // No slot shows its placeholder.
        for (int k = 0; k < 4; ++k) {
            QVERIFY(selector.form().displayNameLabels[k]->isHidden());
            QVERIFY(selector.form().displaySerialNumberLabels[k]->isHidden());
        }
        QSignalSpy chosen(&selector, &MultipleDisplaySelectorWidget::displaySelected);
        // click also works on a hidden button, so hiding the slots alone would not keep the count
        // at 0.
        selector.form().displayButtons[0]->click();
        QCOMPARE(chosen.count(), 0);
    }

    // One usable display is chosen on showing, with the technology box's entry.
    void singleDisplayChosenOnShowing()
    {
        // The type is written in lower case while the list offers "Generic Type 12". The match
        // ignores case, and the signal carries the spelling of the list.
        useDisplays({display("TG1640", 0, "A1", "generic type 12")});
        MultipleDisplaySelectorWidget selector;
        listenToTheColorimeter(selector);
        selector.calibrationsReceived(nullptr, keys({"Generic Type 10", "Generic Type 12", "JTF3928"}));
        QSignalSpy chosen(&selector, &MultipleDisplaySelectorWidget::displaySelected);
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        // Showing may report the choice more than once; the last report is the one that stands.
        QVERIFY(chosen.count() >= 1);
        const DisplayInfo last = chosen.last().at(0).value<DisplayInfo>();
        QCOMPARE(last.name, QStringLiteral("TG1640"));
        QCOMPARE(last.technologyType, QStringLiteral("Generic Type 12"));
        QCOMPARE(selector.selectedDisplayName(), QStringLiteral("TG1640"));
        QCOMPARE(DisplaySelector::getInstance()->currentIndex, 0);
        QVERIFY(selector.form().calMatrices[0]->isVisible());
        QCOMPARE(selector.form().selectDisplayButton->text(), QStringLiteral("Select your display and technology type"));
    }

    void technologyListFromTheColorimeter()
    {
        useDisplays({display("TG1640", 0, "A1", "JTF"), display("TG1750", 1, "B2")});
        MultipleDisplaySelectorWidget selector;
        QComboBox* first = selector.form().calMatrices[0];
        // setFixedWidth brings the box to 90 at once, and the next two calls open its limits
        // again. The box then has a known width but no maximum, so the cap found further down must
        // come from the arriving list.
        first->setFixedWidth(90);
        first->setMaximumWidth(QWIDGETSIZE_MAX);
        first->setMinimumWidth(80);
        const int width = first->width();
        listenToTheColorimeter(selector);
        QCOMPARE(first->count(), 0);
        selector.calibrationsReceived(nullptr,
                                      keys({"Generic Type 1", "Generic Type 12", "Generic Type 15", "JTF3928"}));
        QCOMPARE(first->count(), 4);
        QVERIFY(first->isEnabled());
        // The technology type is part of a longer key.
        QCOMPARE(first->currentIndex(), 3);
        // Each entry keeps the key of the colorimeter as its data and may show another text:
        // "Generic Type 12" appears as "RGB LED". Matching and saving have to use the data, not
        // the text.
        QCOMPARE(first->itemData(1).value<CalibrationMatrix>().matrixName(), QStringLiteral("Generic Type 12"));
        QCOMPARE(first->itemText(1), QStringLiteral("RGB LED"));
        // No technology type: the first entry.
        QCOMPARE(selector.form().calMatrices[1]->currentIndex(), 0);
        // The list caps the box at the width it had before, while the popup grows to fit its
        // entries: with a box of 90 and a longest entry of 130 pixels, the popup gets 140.
        QCOMPARE(first->maximumWidth(), width);
        int widest = 0;
        for (int i = 0; i < first->count(); ++i)
            widest = qMax(widest, first->fontMetrics().horizontalAdvance(first->itemText(i)));
        QCOMPARE(first->view()->minimumWidth(), qMax(width, widest) + 10);

        QSignalSpy chosen(&selector, &MultipleDisplaySelectorWidget::displaySelected);
        // Qt emits activated for choices made by the user and not for setCurrentIndex, so the slot
        // is called by name. The slot numbered 2 serves list position 1, here TG1750, and the 1
        // passed in picks the second entry.
        QMetaObject::invokeMethod(&selector, "on_calMatrix_2_activated", Q_ARG(int, 1));
        QCOMPARE(chosen.count(), 1);
        const DisplayInfo second = chosen.at(0).at(0).value<DisplayInfo>();
        QCOMPARE(second.name, QStringLiteral("TG1750"));
        QCOMPARE(second.technologyType, QStringLiteral("Generic Type 12"));
        QCOMPARE(DisplaySelector::getInstance()->calibrationMatrix(1), QStringLiteral("Generic Type 12"));

        // A list longer than the drop-down shows at once leaves room for its scroll bar.
        std::vector<std::string> many;
        // Two entries more than the popup can show: with maxVisibleItems at 10 this gives 12, and
        // the margin grows from 10 to 30.
        for (int number = 1; number <= first->maxVisibleItems() + 2; ++number)
            many.push_back("Generic Type " + std::to_string(number));
        selector.calibrationsReceived(nullptr, many);
        widest = 0;
        for (int i = 0; i < first->count(); ++i)
            widest = qMax(widest, first->fontMetrics().horizontalAdvance(first->itemText(i)));
        QCOMPARE(first->view()->minimumWidth(), qMax(width, widest) + 30);

        // The colorimeter went away: the lists empty, and a refresh hides them.
        selector.stepChanged(nullptr, QuorvaneDevice::NoDevice);
        QCOMPARE(first->count(), 0);
        QVERIFY(!first->isEnabled());
        // Children of a widget that is not shown are never visible, so the selector has to be on
        // screen for the check after the refresh to mean something.
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        selector.deviceDisconnected();
        QVERIFY(!first->isVisible());
        QCOMPARE(selector.form().selectDisplayButton->text(), QStringLiteral("Select your display"));
    }

    void spectrophotometerOffersNoTechnology()
    {
        // Set before the selector is constructed, so that it finds this device from the start.
        // With it, neither the boxes nor the button text speak of technology.
        DeviceSettings::instance()->setDefaultDisplayDevice(DeviceSettings::vexaName);
        useDisplays({display("TG1640", 0), display("TG1910", 1)});
        MultipleDisplaySelectorWidget selector;
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        QCOMPARE(selector.form().selectDisplayButton->text(), QStringLiteral("Select your display"));
        for (QComboBox* box : selector.form().calMatrices)
            QVERIFY(!box->isVisible());
    }

    // Choosing the display on the second X screen takes the window there.
    void windowFollowsTheChosenDisplay_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        // Each X screen has its own origin, so the same position exists on both. 400x300 at 50,60
        // ends at 450,360, inside 800x600, and stays as it is; 1000x900 is larger in both
        // directions and shrinks to the full second screen.
        QTest::newRow("keeps its place") << QRect(50, 60, 400, 300) << QRect(50, 60, 400, 300);
        QTest::newRow("too large: fitted") << QRect(100, 100, 1000, 900) << QRect(QPoint(0, 0), secondScreen);
    }
    void windowFollowsTheChosenDisplay()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        useDisplays({display("TG1640", 0), display("TG1750", 1)});
        MainWindow main(window.topLeft(), window.size());
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        // The window has to begin on the first screen, or finding it on the second would not prove
        // a move.
        QCOMPARE(main.screen(), QGuiApplication::screens().at(0));
        MultipleDisplaySelectorWidget selector;
        QSignalSpy chosen(&selector, &MultipleDisplaySelectorWidget::displaySelected);
        selector.form().displayButtons[1]->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(selector.currentDisplayIndex(), 1);
        // A move between X screens is settled through X events after the click returns, so the
        // screen and the geometry are polled instead of read once.
        QTRY_COMPARE(main.screen(), QGuiApplication::screens().at(1));
        QTRY_COMPARE(main.window.geometry(), expected);
    }

    // Unlike a normal window, a maximised one does not follow the choice: the click takes it out
    // of the maximised state and leaves it on the first screen.
    void maximisedWindowIsOnlyRestored()
    {
        useDisplays({display("TG1640", 0), display("TG1750", 1)});
        MainWindow main(QPoint(20, 20), QSize(400, 300));
        main.window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        MultipleDisplaySelectorWidget selector;
        selector.form().displayButtons[1]->click();
        QVERIFY(!main.window.isMaximized());
        QCOMPARE(main.screen(), QGuiApplication::screens().at(0));
    }

    // Showing the selector of the only display, or choosing the display the
    // window is on, leaves a maximised window maximised.
    void maximisedWindowOnTheChosenDisplayStays()
    {
        useDisplays({display("TG1640", 0)});
        MainWindow main(QPoint(20, 20), QSize(400, 300));
        main.window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        {
            // This selector lives in a block of its own so that it is gone before useDisplays
            // replaces the list it was built from.
            MultipleDisplaySelectorWidget selector;
            QSignalSpy chosen(&selector, &MultipleDisplaySelectorWidget::displaySelected);
            selector.show();
            QVERIFY(QTest::qWaitForWindowExposed(&selector));
            QVERIFY(!chosen.isEmpty());
            // Lets queued work run first; a restore still waiting in the event queue would
            // otherwise go unnoticed.
            QCoreApplication::processEvents();
            QVERIFY(main.window.isMaximized());
        }
        useDisplays({display("TG1640", 0), display("TG1750", 1)});
        MultipleDisplaySelectorWidget selector;
        selector.form().displayButtons[0]->click();
        QCoreApplication::processEvents();
        QVERIFY(main.window.isMaximized());
        QCOMPARE(main.screen(), QGuiApplication::screens().at(0));
    }

    void displayWithoutAScreen()
    {
        // The third display has index 2, but the server has only screens 0 and 1.
        useDisplays({display("TG1640", 0), display("TG1750", 1), display("TG1910", 2)});
        MainWindow main(QPoint(30, 40), QSize(400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        main.window.activateWindow();
        MultipleDisplaySelectorWidget selector;
        // Here the message comes from the click, so the answering object can be created after the
        // selector.
        ModalAnswer answer;
        selector.form().displayButtons[2]->click();
        QCOMPARE(answer.seen, QStringList{"Could not find the selected display.                          "
                                          "This will load the application in the primary screen."});
        QVERIFY(PalimorTest::displayLogText().contains(QStringLiteral("Could not find correct display.")));
        QCOMPARE(main.screen(), QGuiApplication::primaryScreen());
        // The choice is recorded even though no screen matches it; just the window falls back to
        // the primary screen.
        QCOMPARE(DisplaySelector::getInstance()->currentIndex, 2);
    }

    // After a display was chosen, moving the window to another screen chooses
    // that screen's display on the settings page.
    void settingsPageFollowsTheWindow()
    {
        useDisplays({display("TG1640", 0, "A1"), display("TG1750", 1, "B2")});
        MainWindow main(QPoint(10, 10), QSize(400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        DisplayProfileOptionsInfo record;
        DisplayMeasurementInfo store;
        record.reset(static_cast<int>(eWorkflowType::DisplayProfile));
        // The model is given pointers to the record and the store, and the page a pointer to the
        // model. This order of declaration makes them go away in reverse, the page first.
        DisplayProfileOptionsModel model(&record, &store);
        DisplayProfileOptionsView page(&model);
        MultipleDisplaySelectorWidget* selector = page.form().multiDisplayWidget;
        selector->onDisplaySelected(QStringLiteral("TG1640"));
        QCOMPARE(record.displayIndex(), 0);

        // Moves within one screen change nothing.
        emit page.sgMoveMainFrame();
        // The page is told of a move through its own signal, emitted by hand here. The window is
        // still on screen 0, so the record keeps display 0.
        QCOMPARE(record.displayIndex(), 0);

        main.window.windowHandle()->setScreen(QGuiApplication::screens().at(1));
        // The window has to have arrived before the signal goes out, since the expected choice
        // depends on the screen it is on at that moment.
        QTRY_COMPARE(main.screen(), QGuiApplication::screens().at(1));
        emit page.sgMoveMainFrame();
        QCOMPARE(record.displayIndex(), 1);
        QCOMPARE(record.displayName(), QStringLiteral("TG1750"));
        QCOMPARE(DisplaySelector::getInstance()->currentIndex, 1);
    }
};

int main(int argc, char* argv[])
{
    // Both ways out before the application exists return the skip code, so a machine without the
    // needed environment or without Xvfb does not count as a failure.
    if (!PalimorTest::prepareEnvironment())
        return PalimorTest::SkipReturnCode;
    auto server = std::make_unique<PrivateServer>();
    if (!server->start()) {
        std::fprintf(stderr, "SKIP: Xvfb could not be started\n");
        return PalimorTest::SkipReturnCode;
    }
    // The xcb platform plugin reads these while QApplication is constructed, so setting them later
    // would have no effect.
    qputenv("DISPLAY", server->display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        // The inner block ends the test object and the application, and with it the X connection,
        // before the server is stopped. An X client that loses its server is normally ended with
        // an I/O error, which would replace the test status.
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        tst_DisplaySelectorScreens tc;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&tc, argc, argv);
    }
    return status;
}

#include "tst_DisplaySelectorScreens.moc"
