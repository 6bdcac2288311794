/*
 * Runs the trends page from stored data to widgets: trend files and a saved threshold feed the
 * model, the model feeds the view, and the tests check the plot, the display list and the Reset
 * button. The reference record's display index decides which display the page opens with, so tests
 * set it before calling showPage. The view works on the model and the model on the record through
 * plain pointers, so they are built in that order and released in reverse.
 */
#include "DisplayQAReferenceInfo.h"
#include "DisplayQATrendingFile.h"
#include "DisplayQATrendsModel.h"
#include "DisplayQATrendsView.h"
#include "EditionFacts.h"
#include "ModalAnswer.h"
#include "ReflectionContainerWidget.h"
#include "TestEnvironment.h"
#include "TrendingCurvePlot.h"
#include "WorkspaceUtilities.h"

#include <qwt_plot_canvas.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

DisplayInfo display(int id, const QString& name, const QString& hardwareId)
{
    DisplayInfo info;
    info.displayId = id;
    info.name = name;
    info.hardwareId = hardwareId;
    return info;
}

// Engine order differs from index order on purpose.
QList<DisplayInfo> attached()
{
    // The display with index 1 comes first, so formAndList can tell sorting by displayId from
    // keeping the given order.
    return {display(1, "Side Monitor", "HW-B"), display(0, "Main Monitor", "HW-A")};
}

// Replaces any earlier file for the key. The folder has to exist already, since QFile does not
// create it, and the values go in unescaped.
void writeTrend(const QString& key, const QList<QPair<const char*, const char*>>& entries)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Trending>\n";
    for (const auto& entry : entries)
        text += QByteArray("    <Measurement MeasurementTime=\"") + entry.first + "\" AverageDeltaE=\"" + entry.second
            + "\"/>\n";
    text += "</Trending>\n";
    QFile file(DisplayQATrendingFile::trendFilePath(key));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The value has to land in the same settings store that the page reads. The edition's names are
// used when there is an edition, otherwise those of the running application.
void storeThreshold(double threshold)
{
    EditionFacts* facts = EditionFacts::instance();
    QSettings settings(facts ? facts->organizationName() : QCoreApplication::organizationName(),
                       facts ? facts->applicationName() : QCoreApplication::applicationName());
    settings.setValue("DisplayQAAverageDeltaEThreshold", threshold);
}

}

class tst_DisplayQATrends : public QObject
{
    Q_OBJECT

    DisplayQAReferenceInfo record;
    // Members are destroyed in reverse order of declaration, so the view goes before the model and
    // the model before the record, even without cleanup.
    std::unique_ptr<DisplayQATrendsModel> model;
    std::unique_ptr<DisplayQATrendsView> view;

    // Hides first because show() on a visible widget sends no new show event, and the page loads
    // its data when it is shown. Calling this twice in a test therefore counts as two showings.
    void showPage()
    {
        view->hide();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

private slots:
    // HW-A gets one entry; HW-B gets three entries on two days, so the number of entries and the
    // number of plotted points differ. Files, threshold and record are set before the model is
    // built, so each test starts from the same state.
    void init()
    {
        QDir(WorkspaceUtilities::displayQATrendingFolder()).removeRecursively();
        writeTrend("HW-A", {{"2025 01 01 - 07:00:00", "0.80"}});
        writeTrend("HW-B", {{"2025 01 01 - 07:00:00", "1.50"},
                            {"2025 01 01 - 18:00:00", "1.20"},
                            {"2025 01 04 - 09:00:00", "2.40"}});
        storeThreshold(1.0);
        record = DisplayQAReferenceInfo();
        model = std::make_unique<DisplayQATrendsModel>(&record, attached());
        view = std::make_unique<DisplayQATrendsView>(model.get());
        view->resize(900, 650);
    }

    void cleanup()
    {
        view.reset();
        model.reset();
    }

    // The page is not shown here, so all of this must hold from construction alone.
    void formAndList()
    {
        QCOMPARE(view->objectName(), QString("_displayQATrendsView"));
        QCOMPARE(view->_resetTrendDataButton->text(), QString("  Reset  "));
        QCOMPARE(view->_resetTrendDataButton->toolTip(), QString("Reset all trend data"));
        QCOMPARE(view->_titleLabel->text(), QString("Trending"));
        QCOMPARE(view->_stackedWidget->currentIndex(), 0);
        QVERIFY(static_cast<QWidget*>(view->_reflectionContainerWidgetCurve)->isAncestorOf(view->plot()));
        // Listed by display index.
        QCOMPARE(model->displayNames(), QStringList({"Main Monitor", "Side Monitor"}));
        QCOMPARE(view->_displayNamesComboBox->count(), 2);
    }

    void showsTheReferenceStepsDisplay()
    {
        record.displayIndex = 1;
        showPage();
        QCOMPARE(view->_displayNamesComboBox->currentIndex(), 1);
        // HW-B has three entries but two points, because measurements of the same day are drawn as
        // one. The point for the first day carries the time of its earliest measurement, 07:00:00.
        QCOMPARE(view->plot()->pointCount(), 2);
        QCOMPARE(view->plot()->dateTexts().first(), QString("2025 01 01 - 07:00:00"));
        QVERIFY(view->_resetTrendDataButton->isEnabled());

        // Choosing in the combo box is enough to load the other display; the page need not be
        // shown again.
        view->_displayNamesComboBox->setCurrentIndex(0);
        QCOMPARE(view->plot()->pointCount(), 1);
        QCOMPARE(model->trendData().value("2025 01 01 - 07:00:00"), 0.8);
    }

    void removingTheLastDay()
    {
        record.displayIndex = 0;
        showPage();
        QCOMPARE(view->plot()->pointCount(), 1);
        // A day without a time matches every entry of that day. HW-A has one entry, so the plot
        // ends up empty.
        model->onRemoveDate("2025 01 01");
        QCOMPARE(view->plot()->pointCount(), 0);
        QVERIFY(view->_resetTrendDataButton->isEnabled());

        // A day that is not there: nothing changes.
        QSignalSpy updates(model.get(), &DisplayQATrendsModel::sgUpdateView);
        model->onRemoveDate("2030 01 01");
        QCOMPARE(updates.count(), 0);

        // Setting the index it already has would emit no change, so the test goes to the other
        // display and back. On return the trend is found empty and Reset is disabled.
        view->_displayNamesComboBox->setCurrentIndex(1);
        view->_displayNamesComboBox->setCurrentIndex(0);
        QVERIFY(!view->_resetTrendDataButton->isEnabled());
    }

    void resetAsksFirst()
    {
        record.displayIndex = 1;
        showPage();
        const QString path = DisplayQATrendingFile::trendFilePath("HW-B");
        {
            // The answer is prepared before the click, because the question appears while the
            // click is being handled. The inner scope ends it before the next answer is set up.
            ModalAnswer answer(QMessageBox::No);
            QTest::mouseClick(view->_resetTrendDataButton, Qt::LeftButton);
            QCOMPARE(answer.seen, QStringList{"Do you really want to reset all trend data for display Side "
                                              "Monitor?\n\nAll trend points will be deleted. This operation is not "
                                              "reversible."});
            QCOMPARE(answer.titles, QStringList{"Delete Trend Data"});
        }
        QVERIFY(QFile::exists(path));
        QCOMPARE(view->plot()->pointCount(), 2);
        {
            ModalAnswer answer(QMessageBox::Yes);
            QTest::mouseClick(view->_resetTrendDataButton, Qt::LeftButton);
            QCOMPARE(answer.seen.size(), 1);
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(view->plot()->pointCount(), 0);
        QVERIFY(view->_resetTrendDataButton->isEnabled());
        // Reset deletes the file of the display shown; the other display keeps its trend.
        QVERIFY(QFile::exists(DisplayQATrendingFile::trendFilePath("HW-A")));
    }

    void thresholdIsReadAtEveryShowing()
    {
        record.displayIndex = 1;
        showPage();
        // Axis top 4 (highest 2.4): threshold 1 sits at 0.75 from the top.
        QVERIFY2(view->plot()->canvas()->styleSheet().contains("stop:0.75 rgba(255, 255, 0, 200)"),
                 qPrintable(view->plot()->canvas()->styleSheet()));
        storeThreshold(2.0);
        // Storing a new threshold does not touch a plot already on screen; the old stop remains
        // until the page is shown again.
        QVERIFY(view->plot()->canvas()->styleSheet().contains("stop:0.75 rgba(255, 255, 0, 200)"));
        showPage();
        // With the axis top still at 4, threshold 2 sits at 1 - 2/4 = 0.5 from the top, where
        // threshold 1 gave 1 - 1/4 = 0.75.
        QVERIFY2(view->plot()->canvas()->styleSheet().contains("stop:0.5 rgba(255, 255, 0, 200)"),
                 qPrintable(view->plot()->canvas()->styleSheet()));
    }

    // A display without EDID has no hardware id; its trend is kept under its name.
    void displayWithoutHardwareIdUsesItsName()
    {
        writeTrend("Display 1", {{"2025 02 01 - 07:00:00", "0.60"}, {"2025 02 03 - 07:00:00", "0.90"}});
        // The view has to go first: assigning the new model destroys the old one, which the view
        // still uses.
        view.reset();
        model = std::make_unique<DisplayQATrendsModel>(&record, QList<DisplayInfo>{display(0, "Display 1", "")});
        view = std::make_unique<DisplayQATrendsView>(model.get());
        record.displayIndex = 0;
        showPage();
        QCOMPARE(view->plot()->pointCount(), 2);
        QVERIFY(view->_resetTrendDataButton->isEnabled());
        // Removing a day must also work on the file kept under the display's name, taking it from
        // two points to one.
        model->onRemoveDate("2025 02 01");
        QCOMPARE(view->plot()->pointCount(), 1);
        {
            ModalAnswer answer(QMessageBox::Yes);
            QTest::mouseClick(view->_resetTrendDataButton, Qt::LeftButton);
        }
        QVERIFY(!QFile::exists(DisplayQATrendingFile::trendFilePath("Display 1")));
    }

    void withoutADisplayNothingHappens()
    {
        record.displayIndex = -1;
        QSignalSpy updates(model.get(), &DisplayQATrendsModel::sgUpdateView);
        model->onViewShown();
        model->onRemoveDate("2025 01 01");
        {
            // Yes is prepared although no question is expected. If one did appear, it would be
            // recorded in seen, and a deletion that followed would show in the file checks below.
            ModalAnswer answer(QMessageBox::Yes);
            model->resetTrendData(view.get());
            QCOMPARE(answer.seen, QStringList());
        }
        QCOMPARE(updates.count(), 0);
        QVERIFY(QFile::exists(DisplayQATrendingFile::trendFilePath("HW-A")));
        QVERIFY(QFile::exists(DisplayQATrendingFile::trendFilePath("HW-B")));

        // Two displays are attached, with indexes 0 and 1, so 2 is the first index past the end
        // and must be ignored.
        model->onDisplayIndexChanged(2);
        QCOMPARE(updates.count(), 0);
    }
};

PALIMOR_TEST_MAIN(tst_DisplayQATrends)
#include "tst_DisplayQATrends.moc"
