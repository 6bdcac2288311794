/*
 * Opens the main window once and walks it through a table of workflows, clicking the visible steps
 * and gathering complaints about unreadable texts, clipped controls, headings and icons. Three
 * dialogs then get the same text and size checks on their own. Problems are collected as strings
 * and judged at the end of a test, so one run reports them together. The walk also gathers the
 * help keys of the widgets it meets, and the last test looks these up in the staged help folder,
 * so it depends on the walk having run first.
 */
#include "FormBuilding.h"
#include "LandingPage.h"
#include "StringsFactory.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "PageChecks.h"
#include "CGATSOptionsDialog.h"
#include "QOcProxyStyle.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "TabDelimitedFileDialog.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkflowButton.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

// Q_INIT_RESOURCE declares the resource's init function where it is expanded, so it has to stand
// outside any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

using namespace PalimorTest;

namespace {

// Internal names: one word that is all lower case or has an inner capital.
bool looksLikeObjectName(const QString& title)
{
    // Matches two or more lower-case letters and nothing else, or text without spaces in which a
    // capital follows a lower-case letter. So "print" and "stepTitle" match, while "Print" and
    // "Measure chart" do not. An empty string does not match either, which is why everyPage()
    // tests for that separately.
    static const QRegularExpression internal(QStringLiteral("^(?:[a-z]{2,}|\\S*[a-z][A-Z]\\S*)$"));
    return internal.match(title).hasMatch();
}

}

// Qt Test runs the private slots in the order they are declared, and the tests share one window
// and one set of help keys. Moving a slot can therefore change what a later one sees.
class TestPageLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Resource paths such as the style sheet's below resolve only after their resource is
        // registered, so this comes first.
        registerResources();
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init();
        // The program's style and style sheet, as at start-up.
        QApplication::setStyle(new QOcProxyStyle());
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        // Without this, closing the last visible window would ask the application to quit in the
        // middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
        WorkflowSettings::instance()->setUseEasyMode(false);
        frame.reset(new MainFrame);
        // The window's own first size.
        QCOMPARE(frame->size(), QSize(1280, 800));
        // Shown only after the size check, because a window manager may resize a window once it is
        // on screen.
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }

    // Destroys the window while the application is still running instead of leaving it to the test
    // object's destructor.
    void cleanupTestCase() { frame.reset(); }

    void everyPage_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        // LoadCalibration is not walked; helpTopicsShip() adds its help topic by hand.
        const QList<eWorkflowType> types = {
            eWorkflowType::DisplayProfileEasy,       eWorkflowType::PrinterProfileEasy,
            eWorkflowType::DisplayProfile,           eWorkflowType::DisplayQA,
            eWorkflowType::DisplayUniformity,        eWorkflowType::ProjectorProfile,
            eWorkflowType::ProjectorQA,              eWorkflowType::PrinterProfilePro,
            eWorkflowType::PrinterProfileOptimization, eWorkflowType::PrinterProfileOBC,
            eWorkflowType::PrinterProfileLinearization, eWorkflowType::PrinterQA,
            eWorkflowType::DataAnalysis,             eWorkflowType::MeasureChart,
            eWorkflowType::MeasureReferenceChart,    eWorkflowType::DeviceLinkProfile,
            eWorkflowType::ScannerProfile};
        for (eWorkflowType type : types)
            QTest::addRow("type %d", int(type)) << type;
    }

    // From the landing page into the workflow, then every step of its bar as
    // a user clicks them, in the window's first size: every text readable,
    // disabled ones too, no placeholder, no internal name as a title, every
    // control and text whole (or in a scroll area), every tick seen.
    void everyPage()
    {
        QFETCH(eWorkflowType, type);
        ModalAnswer answer(QMessageBox::Ok, false);
        // The hook stores its findings in a member, because a dialog can open at any click below.
        // They join the row's own problems at the end.
        answer.onDialog = [this](QDialog* dialog) {
            dialogProblems << unreadableTexts(dialog, dialog);
            if (!qobject_cast<QFileDialog*>(dialog))
                dialogProblems << cutWidgets(dialog, dialog) << faintMarks(dialog, dialog);
            // A file dialog keeps the desktop's own text colour.
            if (qobject_cast<QFileDialog*>(dialog)) {
                // A label whose text colour differs from the application palette has been reached
                // by the program's own styling.
                for (QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (label->isVisible()
                        && label->palette().color(QPalette::WindowText) != QApplication::palette().color(QPalette::WindowText))
                        dialogProblems << QStringLiteral("file dialog label \"%1\" restyled").arg(label->text());
                }
            }
        };
        // All rows share one window, so each goes back to the landing page before it picks its
        // workflow.
        frame->onHomeButtonClicked();
        if (type == eWorkflowType::DisplayProfileEasy) {
            frame->landingPage()->displayButton()->click();
        } else if (type == eWorkflowType::PrinterProfileEasy) {
            frame->landingPage()->printerButton()->click();
        } else {
            // Only the two easy workflows have their own landing page button; the others are
            // entered through the selector's list.
            frame->landingPage()->selectorButton()->click();
            QPushButton* entry = frame->workflowSelector()->entryButton(type);
            QVERIFY(entry);
            entry->click();
        }
        QCOMPARE(frame->mainPages()->currentWidget(), frame->workflowPage());
        // The display, projector, printer, link, scanner and data analysis
        // roads' pages and the window around them show every control and text
        // whole at this size (or scroll).
        const bool wholeRoad = QList<eWorkflowType>{eWorkflowType::DisplayProfileEasy, eWorkflowType::DisplayProfile,
                                                    eWorkflowType::DisplayQA,          eWorkflowType::DisplayUniformity,
                                                    eWorkflowType::ProjectorProfile,   eWorkflowType::ProjectorQA,
                                                    eWorkflowType::PrinterProfileEasy, eWorkflowType::PrinterProfilePro,
                                                    eWorkflowType::PrinterQA,          eWorkflowType::DeviceLinkProfile,
                                                    eWorkflowType::ScannerProfile,     eWorkflowType::DataAnalysis}
                                   .contains(type);
        QStringList problems;
        const QList<WorkflowButton*> steps = frame->workflowView()->stepList();
        QVERIFY(!steps.isEmpty());
        for (WorkflowButton* step : steps) {
            // Steps that the current workflow hides cannot be clicked by a user, so they are
            // passed over.
            if (!step->isVisible())
                continue;
            QTest::mouseClick(step, Qt::LeftButton);
            // Pages slide in, and widgets measured during the slide would be at passing positions.
            // The macro keeps processing events until the animation ends or its timeout fails the
            // test.
            QTRY_VERIFY(!frame->stepArea()->isAnimating());
            QCoreApplication::processEvents();
            // Built after the click, so that the heading is the one of the step just opened. A
            // problem then reads like: step 2 "Measure": clipped ...
            const QString where = QStringLiteral("step %1 \"%2\": ").arg(int(step->step())).arg(frame->stepHeading()->text());
            QWidget* page = frame->stepArea()->currentWidget();
            QVERIFY(page);
            QStringList found = unreadableTexts(frame.get(), page) + faintMarks(frame.get(), frame.get());
            // Five walked types stay out of this check: printer optimization, OBC, linearization
            // and the two chart measuring ones. Their push buttons are still measured further
            // down.
            if (wholeRoad)
                found << cutWidgets(frame.get(), frame.get());
            for (const QString& problem : found)
                problems << where + problem;
            const QString heading = frame->stepHeading()->text();
            if (heading.isEmpty() || looksLikeObjectName(heading))
                problems << where + QStringLiteral("heading is not a title");
            if (looksLikeObjectName(frame->workflowView()->_titleLabel->text()))
                problems << where + QStringLiteral("workflow title ") + frame->workflowView()->_titleLabel->text();
            for (QWidget* widget : frame->findChildren<QWidget*>()) {
                // A What's This text without a space is taken as a help key; one with a space is
                // ordinary prose and is left out.
                const QString key = widget->whatsThis();
                if (widget->isVisible() && !key.isEmpty() && !key.contains(QLatin1Char(' ')))
                    helpKeys.insert(key);
            }
            for (QLabel* label : page->findChildren<QLabel*>()) {
                // "TextLabel" is the text Qt Designer gives a new label, so seeing it means that
                // nobody set a real one.
                if (label->isVisible() && label->text() == QLatin1String("TextLabel"))
                    problems << where + QStringLiteral("placeholder ") + label->objectName();
            }
            for (QPushButton* button : page->findChildren<QPushButton*>()) {
                const QString text = button->text();
                if (!button->isVisible() || text.isEmpty())
                    continue;
                // This is the bare minimum, with no padding counted. A text 70 pixels wide with a
                // 16 pixel icon needs 86, so a button 80 wide is reported.
                const int needed = button->fontMetrics().horizontalAdvance(text) + (button->icon().isNull() ? 0 : button->iconSize().width());
                if (button->width() < needed)
                    problems << where + QStringLiteral("clipped \"%1\" %2 < %3").arg(text).arg(button->width()).arg(needed);
                // The button's own style sheet string serves as a marker here: only an exact match
                // picks out the section headers that fold open.
                if (button->isCheckable() && button->styleSheet() == QLatin1String("expandablebutton")
                    && !button->icon().isNull()) {
                    const QIcon::State state = button->isChecked() ? QIcon::On : QIcon::Off;
                    // QIcon has no equality operator, so both icons are rendered at 16 by 16 for
                    // the button's current state and their pixels compared.
                    if (button->icon().pixmap(QSize(16, 16), QIcon::Normal, state).toImage()
                        != FormBuilding::sectionIcon().pixmap(QSize(16, 16), QIcon::Normal, state).toImage())
                        problems << where + QStringLiteral("arrow of \"%1\" shows the other state").arg(text);
                }
                const bool named = text == QLatin1String("Print...") || text == QLatin1String("Save as...")
                    || text == QLatin1String("Measure");
                // visibleRegion() leaves out what parents clip or siblings cover, so these three
                // buttons must be in view without scrolling, even inside a scroll area.
                if (named && button->visibleRegion() != QRegion(button->rect()))
                    problems << where + QStringLiteral("\"%1\" not wholly in view").arg(text);
            }
        }
        // The page's Load opens a file dialog from the page.
        auto* load = frame->findChild<QPushButton*>(QStringLiteral("_importButton"));
        // The search covers the whole window and may find a button on a page that is not showing,
        // or none at all. A dialog opened here goes through the hook above, so the click must come
        // before dialogProblems is read.
        if (load && load->isVisible() && load->isEnabled()) {
            load->click();
            QCoreApplication::processEvents();
        }
        problems << dialogProblems;
        // Emptied so that the next row starts without this row's dialog problems.
        dialogProblems.clear();
        // Step problems carry their step's prefix, so the same fault on two steps stays listed
        // twice. Dialog problems have no prefix and collapse into one.
        problems.removeDuplicates();
        for (const QString& problem : problems)
            qInfo().noquote() << "PROBLEM" << problem;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The landing page's Settings dialog: its texts whole and readable,
    // its tick seen.
    void settingsDialog()
    {
        frame->onHomeButtonClicked();
        QStringList problems;
        ModalAnswer answer(QMessageBox::Ok, false);
        answer.onDialog = [&problems](QDialog* dialog) {
            problems << unreadableTexts(dialog, dialog) << cutWidgets(dialog, dialog) << faintMarks(dialog, dialog);
            // Closes the dialog once it has been examined, so that it does not stay open waiting
            // for a user.
            dialog->reject();
        };
        frame->landingPage()->settingsButton()->click();
        // Without this an empty problem list could also mean that the dialog never opened.
        QTRY_COMPARE(answer.seen.size(), 1);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The tab-delimited export dialog of a measurement, as the program shows
    // it: its white captions readable, texts whole, ticks seen, and the
    // "Data fields:" caption beside the first field it names.
    void tabDelimitedExportDialog()
    {
        TestChartInfo chart;
        // The chart and the record are given the same colour space number.
        chart.colorSpace = 1;
        TabDelimitedInfo record;
        record.inkColorSpaceIndex = 1;
        TabDelimitedFileDialog dialog(&chart, record, nullptr);
        // Shown with show() rather than exec(), so the test keeps control and can measure the open
        // dialog.
        dialog.setWindowModality(Qt::NonModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        QStringList problems = unreadableTexts(&dialog, &dialog) + cutWidgets(&dialog, &dialog) + faintMarks(&dialog, &dialog);
        auto* caption = dialog.findChild<QLabel*>(QStringLiteral("label_12"));
        auto* first = dialog.findChild<QComboBox*>(QStringLiteral("_inkColorSpaceComboBox"));
        QVERIFY(caption && first);
        // Caption and field may sit in different parents, so both are mapped to the dialog before
        // they are compared. A field at 100 with height 24 reaches down to 123: a caption centre
        // at 110 passes, one at 90 is reported.
        const int middle = caption->mapTo(&dialog, caption->rect().center()).y();
        const QRect field(first->mapTo(&dialog, QPoint(0, 0)), first->size());
        if (middle < field.top() || middle > field.bottom())
            problems << QStringLiteral("\"Data fields:\" at %1, first field from %2 to %3").arg(middle).arg(field.top()).arg(field.bottom());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The custom CGATS export options: the same white captions, readable
    // and whole at the dialog's first size.
    void cgatsOptionsDialog()
    {
        TestChartInfo chart;
        chart.colorSpace = 1;
        CGATSOptionsDialog dialog(&chart, CGATSOptionsInfo(), nullptr);
        dialog.setWindowModality(Qt::NonModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(50);
        const QStringList problems =
            unreadableTexts(&dialog, &dialog) + cutWidgets(&dialog, &dialog) + faintMarks(&dialog, &dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // Every help key a widget of the pages carries, shown or not, has its
    // topic in the staged program's help folder.
    void helpTopicsShip()
    {
        // Guards against a hollow pass: with few or no keys from everyPage() the lookup below
        // would prove little. Run on its own, this test stops here.
        QVERIFY(helpKeys.size() > 20);
        // The pages of every workflow walked above, hidden sections too.
        for (QWidget* widget : QApplication::allWidgets()) {
            // Unlike the walk, this pass does not ask whether the widget is visible. It needs the
            // pages still alive, so it has to run before cleanupTestCase().
            const QString key = widget->whatsThis();
            if (!key.isEmpty() && !key.contains(QLatin1Char(' ')))
                helpKeys.insert(key);
        }
        helpKeys.insert(MainFrame::workflowHelpTopic(eWorkflowType::LoadCalibration));
        helpKeys.insert(QStringLiteral("DefineChart"));
        helpKeys.insert(QStringLiteral("DefineReference"));
        const QString folder = PalimorTest::stageDir() + QStringLiteral("/Resources/Help");
        QStringList missing;
        for (const QString& key : qAsConst(helpKeys)) {
            // An empty path from helpFile() counts as a missing topic.
            if (MainFrame::helpFile(folder, QStringLiteral("en"), key).isEmpty())
                missing << key;
        }
        // A QSet has no fixed order; sorting keeps the message the same from run to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

private:
    // Filled by everyPage() row by row and completed in helpTopicsShip().
    QSet<QString> helpKeys;
    std::unique_ptr<MainFrame> frame;
    // Written by the dialog hook during a row of everyPage(), then moved into that row's problems.
    QStringList dialogProblems;
};

PALIMOR_TEST_MAIN(TestPageLooks)
#include "tst_PageLooks.moc"
