/*
 * Drives DataAnalysisModel through loading files, choosing measurement conditions, clearing and
 * matching its two data sets, and checks the model's state, its update signals and what it passes
 * on to the workflow. Input files are made from one CGATS template by cgats() and put by write()
 * into a temporary directory that all tests share. The chart, QA and display objects, the current
 * WorkFlow and the WorkflowModel settings outlive a single test, so init() makes a new WorkFlow
 * and tests that need a certain colour set-up choose it first. MessageCatcher answers modal
 * dialogs from a timer, since they would otherwise block the run.
 */
#include "DataAnalysisModel.h"
#include "DetailPatches.h"
#include "DetailTableFixture.h"
#include "DisplayQAReferenceInfo.h"
#include "PrinterQAInfo.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "ModalToAnswer.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace DetailPatches;
using DataAnalysisTest::mainLogText;

namespace {

// The placeholder has a line to itself without a line break, so replacing it with nothing leaves
// no blank line; a replacement has to bring its own break. The declared counts must agree with the
// data: an id, a name, four inks and three Lab columns make 9 fields, and there are 3 sets.
const QByteArray cmykLabFile = "CGATS.17\n"
                               "%1"
                               "NUMBER_OF_FIELDS\t9\n"
                               "BEGIN_DATA_FORMAT\n"
                               "SAMPLE_ID\tSAMPLE_NAME\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tLAB_L\tLAB_A\tLAB_B\n"
                               "END_DATA_FORMAT\n"
                               "NUMBER_OF_SETS\t3\n"
                               "BEGIN_DATA\n"
                               "1\tA1\t0.00\t0.00\t0.00\t0.00\t95.00\t0.00\t-2.00\n"
                               "2\tA2\t100.00\t0.00\t0.00\t0.00\t55.00\t-37.00\t-50.00\n"
                               "3\tB1\t0.00\t100.00\t0.00\t0.00\t48.00\t74.00\t-3.00\n"
                               "END_DATA\n";

// L*a*b* data with the condition declared, or XYZ data without one (which
// the reader takes without asking for a condition).
QByteArray cgats(const QByteArray& condition)
{
    // Works on a copy, so the template keeps its placeholder for the next call. Without a
    // condition only the column names change from Lab to XYZ; the numbers below them stay the
    // same.
    QByteArray text = cmykLabFile;
    if (condition.isEmpty())
        text.replace("LAB_L\tLAB_A\tLAB_B", "XYZ_X\tXYZ_Y\tXYZ_Z");
    // An empty condition also ends up with "UVcut" here, but that has no effect because the line
    // naming the filter is then left out.
    const QByteArray filter = condition == "M0" ? "no" : condition == "M1" ? "D50" : "UVcut";
    text.replace("%1", condition.isEmpty()
                           ? QByteArray()
                           : "MEASUREMENT_SOURCE\t\"MeasurementCondition=" + condition + "\tFilter=" + filter + "\"\n");
    return text;
}

// Returns the full path for the loaders. The file is closed when the local QFile goes out of
// scope, so its contents are on disk before the caller can open it.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// L serves as a tag: each patch in a test gets its own lightness, by which lightness() can tell
// after matching which patch ended up where.
Quvx::Patch cmykPatch(const QVector<double>& cmyk, int sampleId, double L)
{
    Quvx::Patch patch = labPatch(L, 0, 0);
    setCmykTarget(patch, cmyk, sampleId);
    return patch;
}

// Reads L, the first Lab coordinate, in list order. The patches must hold a Lab value for M2, the
// condition asked for here.
QList<double> lightness(const QList<Quvx::Patch>& patches)
{
    QList<double> values;
    for (const Quvx::Patch& patch : patches) {
        Quvx::MeasuredColorValue* measured = nullptr;
        Quvx::ColorValue* lab = nullptr;
        patch.measuredColor(ILLUMINATION_M2, measured);
        measured->color().colorValue(kQuvColorSpace_Lab, lab);
        values << lab->coordinates().at(0);
    }
    return values;
}

// Closes each modal dialog as it shows (the condition-mismatch dialog of
// the workflow among them) and keeps the title and text of message boxes.
struct MessageCatcher : QObject
{
    // Both lists grow over the whole run, so a test that checks them clears them first.
    QStringList titles;
    QStringList texts;
    QTimer timer;
    MessageCatcher()
    {
        // A modal dialog runs its own event loop inside the call that opened it. The timer keeps
        // firing in that loop, which is how the dialog gets closed while the test itself is still
        // waiting for the call to return.
        connect(&timer, &QTimer::timeout, this, [this] {
            QWidget* modal = PalimorTest::modalToAnswer();
            // QMessageBox is a QDialog as well, so it has to be tested first; in the other order
            // its title and text would be lost and it would be rejected instead of confirmed.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                titles << box->windowTitle();
                texts << box->text();
                box->done(QMessageBox::Ok);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        });
        timer.start(5);
    }
};

} // namespace

class TestDataAnalysisModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void freshModel();
    void otherSetNumbers();
    void selectionFollowsIntoConverterAndWorkflow();
    void clearingKeepsChoicesAndConverter();
    void mismatchDialogChoiceReachesBothSets();
    void cgatsIntoA_data();
    void cgatsIntoA();
    void cgatsIntoBOfAnotherColourSpace();
    void cgatsWithCarriageReturnsOnly();
    void unreadableFiles();
    void matchByTarget();
    void referenceName();

private:
    // One directory for the whole run, removed with the test object. The tests use different file
    // names so that they do not overwrite each other's input.
    QTemporaryDir m_dir;
    MessageCatcher m_dialogs;
    TestChartInfo m_chart;
    PrinterQAInfo m_qa;
    DisplayQAReferenceInfo m_display;
};

// Each test starts with a workflow that holds no conditions.
void TestDataAnalysisModel::init()
{
    QVERIFY(WorkFlow::createInstance(eWorkflowType::DataAnalysis));
}

void TestDataAnalysisModel::freshModel()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    QVERIFY(model.getDataSetA().isEmpty() && model.getDataSetB().isEmpty());
    QVERIFY(model.getDataSetAName().isEmpty() && model.getDataSetBName().isEmpty());
    // -1 stands for no condition chosen yet. The converter is independent of that and already
    // starts out with M2, as the last check shows.
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetA), -1);
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetB), -1);
    QCOMPARE(model.getIlluminant(), 0);
    QCOMPARE(model.getObserverAngle(), 2);
    Quvx::IlluminationModeList choices;
    // The return value says whether choices were ever set for the data set; it is false here for
    // both.
    QVERIFY(!model.getIlluminationChoices(DataSetA, choices));
    QVERIFY(!model.getIlluminationChoices(DataSetB, choices));
    QCOMPARE(model.getLabConverter(DataSetA).measurementCondition(), ILLUMINATION_M2);
}

void TestDataAnalysisModel::otherSetNumbers()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    QSignalSpy a(&model, &DataAnalysisModel::sgUpdateDataSetA);
    QSignalSpy b(&model, &DataAnalysisModel::sgUpdateDataSetB);
    // A number that is neither set reads as 0, unlike the -1 of a real set without a choice, and
    // writing to it is ignored without a signal.
    QCOMPARE(model.getSelectedMeasurementCondition(3), 0);
    model.setSelectedMeasurementCondition(3, ILLUMINATION_M1);
    QCOMPARE(a.count() + b.count(), 0);
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetA), -1);
    const int before = mainLogText().size();
    // The addresses are compared because the fallback is A's own converter and not a copy. Whoever
    // passes a wrong number therefore works with set A's conversion, and only the log tells.
    QCOMPARE(&model.getLabConverter(3), &model.getLabConverter(DataSetA));
    QVERIFY(mainLogText().mid(before).contains(QStringLiteral("DataAnalysisModel::getLabConverter(): Bad DataSetType 3.")));
}

void TestDataAnalysisModel::selectionFollowsIntoConverterAndWorkflow()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    QSignalSpy b(&model, &DataAnalysisModel::sgUpdateDataSetB);
    Quvx::IlluminationModeList choices;
    choices << ILLUMINATION_M0 << ILLUMINATION_M1;
    model.setMeasurementConditionChoices(DataSetB, choices);
    Quvx::IlluminationModeList stored;
    QVERIFY(model.getIlluminationChoices(DataSetB, stored));
    QCOMPARE(stored, choices);
    // The model files choices under the set number, which is 2 for B, while the workflow counts
    // sets from 0 and knows B as 1. Mixing up the two would address the wrong set.
    QCOMPARE(model.conditionChoices.keys(), QList<int>{2});
    QCOMPARE(WorkFlow::currentInstance()->illuminationModes(1), choices);

    model.setSelectedMeasurementCondition(DataSetB, ILLUMINATION_M1);
    // One signal for setting the choices and the selection together.
    QCOMPARE(b.count(), 1);
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetB), int(ILLUMINATION_M1));
    QCOMPARE(model.getLabConverter(DataSetB).measurementCondition(), ILLUMINATION_M1);
    QCOMPARE(WorkFlow::currentInstance()->measurementCondition(1), int(ILLUMINATION_M1));
    // A second selection must replace the first in the workflow too, not just in the model.
    model.setSelectedMeasurementCondition(DataSetB, ILLUMINATION_M0);
    QCOMPARE(WorkFlow::currentInstance()->measurementCondition(1), int(ILLUMINATION_M0));
}

void TestDataAnalysisModel::clearingKeepsChoicesAndConverter()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    // getDataSetA() hands out the model's own list, so the patch goes straight into the model.
    model.getDataSetA() << labPatch(50, 0, 0);
    model.setDataSetAName(QStringLiteral("a.mxf"));
    Quvx::IlluminationModeList only;
    only << ILLUMINATION_M1;
    model.setMeasurementConditionChoices(DataSetA, only);
    model.setSelectedMeasurementCondition(DataSetA, ILLUMINATION_M1);
    // Created after the set-up, so that only the signal from clearing is counted.
    QSignalSpy a(&model, &DataAnalysisModel::sgUpdateDataSetA);
    model.clearDataSetA();
    QCOMPARE(a.count(), 1);
    QVERIFY(model.getDataSetA().isEmpty());
    QVERIFY(model.getDataSetAName().isEmpty());
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetA), -1);
    // Clearing resets the patches, the name and the selection, but the converter stays at M1 and
    // the choices remain. After a clear the selection (-1) and the converter therefore disagree
    // until a condition is chosen again.
    QCOMPARE(model.getLabConverter(DataSetA).measurementCondition(), ILLUMINATION_M1);
    Quvx::IlluminationModeList choices;
    QVERIFY(model.getIlluminationChoices(DataSetA, choices));
}

// Choosing B's condition raises the mismatch dialog; OK with other
// conditions for both sets makes them the sets' conditions.
void TestDataAnalysisModel::mismatchDialogChoiceReachesBothSets()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    Quvx::IlluminationModeList three;
    three << ILLUMINATION_M0 << ILLUMINATION_M1 << ILLUMINATION_M2;
    model.setMeasurementConditionChoices(DataSetA, three);
    model.setSelectedMeasurementCondition(DataSetA, ILLUMINATION_M1);
    Quvx::IlluminationModeList two;
    // B offers no M1, the condition chosen for A, so picking M0 for B below leaves the two sets
    // with different conditions.
    two << ILLUMINATION_M0 << ILLUMINATION_M2;
    model.setMeasurementConditionChoices(DataSetB, two);
    QSignalSpy a(&model, &DataAnalysisModel::sgUpdateDataSetA);
    QSignalSpy b(&model, &DataAnalysisModel::sgUpdateDataSetB);
    QStringList seen;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer());
        // The dialog may not be up yet at this tick; the next one tries again.
        if (!dialog)
            return;
        seen << dialog->objectName();
        // The entries follow the choices of each set: index 2 of M0, M1, M2 and index 1 of M0, M2
        // both stand for M2.
        dialog->findChild<QComboBox*>(QStringLiteral("multiChoiceA"))->setCurrentIndex(2);
        dialog->findChild<QComboBox*>(QStringLiteral("multiChoiceB"))->setCurrentIndex(1);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The shared catcher fires every 5 ms and would reject the dialog before this test's timer
    // gets to it at 50 ms, so it pauses meanwhile.
    m_dialogs.timer.stop();
    answer.start(50);
    // Does not return until the dialog has been answered from the timer above.
    model.setSelectedMeasurementCondition(DataSetB, ILLUMINATION_M0);
    answer.stop();
    // Restarted ahead of the first check, because a failing QCOMPARE leaves the function at once
    // and later tests still need the catcher.
    m_dialogs.timer.start(5);
    // A single entry shows that the dialog came up once and that the answer did not raise it
    // again.
    QCOMPARE(seen, QStringList{QStringLiteral("ResolveMismatchDlg")});
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetA), int(ILLUMINATION_M2));
    // M0 was passed in, but the dialog's answer wins: both sets and both converters end at M2,
    // with one signal per set.
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetB), int(ILLUMINATION_M2));
    QCOMPARE(model.getLabConverter(DataSetA).measurementCondition(), ILLUMINATION_M2);
    QCOMPARE(model.getLabConverter(DataSetB).measurementCondition(), ILLUMINATION_M2);
    QCOMPARE(a.count(), 1);
    QCOMPARE(b.count(), 1);
}

void TestDataAnalysisModel::cgatsIntoA_data()
{
    QTest::addColumn<QByteArray>("condition");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("selected");
    // A file that declares its condition causes two update signals, one that declares none causes
    // one. The latter ends with ILLUMINATION_NONE selected and without any choices for the set.
    QTest::newRow("declares M1") << QByteArray("M1") << 2 << int(ILLUMINATION_M1);
    QTest::newRow("declares none") << QByteArray() << 1 << int(ILLUMINATION_NONE);
}

void TestDataAnalysisModel::cgatsIntoA()
{
    QFETCH(QByteArray, condition);
    QFETCH(int, emitted);
    QFETCH(int, selected);
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    // The condition is part of the file name, so the two data rows write separate files.
    const QString path = write(m_dir, QStringLiteral("a %1.txt").arg(QString::fromLatin1(condition)), cgats(condition));
    QSignalSpy a(&model, &DataAnalysisModel::sgUpdateDataSetA);
    QVERIFY(model.loadCGATSFile(path, DataSetA));
    QCOMPARE(a.count(), emitted);
    QCOMPARE(model.getDataSetA().size(), 3);
    QCOMPARE(model.getDataSetAName(), path);
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetA), selected);
    QCOMPARE(WorkflowModel::getWorkflowType(), int(eWorkflowType::DataAnalysis));
    // Loading into A also records the colour set-up of the file in WorkflowModel. A later load
    // into B is checked against this value, as the next test does with values it sets itself.
    QCOMPARE(WorkflowModel::getColorSpace(), 1);
    Quvx::IlluminationModeList choices;
    QCOMPARE(model.getIlluminationChoices(DataSetA, choices), !condition.isEmpty());
}

void TestDataAnalysisModel::cgatsIntoBOfAnotherColourSpace()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    // The set-up is 0 here, whereas the CMYK file loaded into A above gave 1, so B's load has to
    // be refused.
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 0);
    model.getDataSetB() << labPatch(50, 0, 0);
    model.setDataSetBName(QStringLiteral("before"));
    const QString path = write(m_dir, QStringLiteral("cmyk.txt"), cgats("M0"));
    m_dialogs.titles.clear();
    m_dialogs.texts.clear();
    QVERIFY(!model.loadCGATSFile(path, DataSetB));
    QCOMPARE(m_dialogs.titles,
             QStringList{"The document cmyk cannot be loaded into this workflow. The data uses a different color setup."});
    QCOMPARE(m_dialogs.texts, QStringList{"Please load a 0 CGATS document instead."});
    // A refused load still empties the patch list but leaves the old name. Callers cannot count on
    // the previous patches after a failure, and the name alone does not show that they are gone.
    QVERIFY(model.getDataSetB().isEmpty());
    QCOMPARE(model.getDataSetBName(), QStringLiteral("before"));
    QVERIFY(mainLogText().contains(QStringLiteral("Tried loading CGATS file with incorrect color space: ") + path));

    // The same file goes through as soon as the set-up agrees, again with two signals because it
    // declares M0.
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, 1);
    QSignalSpy b(&model, &DataAnalysisModel::sgUpdateDataSetB);
    QVERIFY(model.loadCGATSFile(path, DataSetB));
    QCOMPARE(model.getDataSetB().size(), 3);
    QCOMPARE(model.getSelectedMeasurementCondition(DataSetB), int(ILLUMINATION_M0));
    QCOMPARE(b.count(), 2);

    // Set A from a file that names no colour set-up (a CxF file, a profile):
    // nothing to disagree with, the pair check decides.
    WorkflowModel::setWorkflowType(eWorkflowType::DataAnalysis, -1);
    // Emptied by hand, so the 3 patches counted below must come from this load.
    model.getDataSetB().clear();
    m_dialogs.titles.clear();
    QVERIFY(model.loadCGATSFile(path, DataSetB));
    QCOMPARE(model.getDataSetB().size(), 3);
    QVERIFY(m_dialogs.titles.isEmpty());
}

void TestDataAnalysisModel::cgatsWithCarriageReturnsOnly()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    QByteArray text = cgats(QByteArray("M0"));
    // Turns every line break into a bare carriage return; the file then contains no line feed at
    // all and must still give all 3 patches.
    text.replace('\n', '\r');
    const QString path = write(m_dir, QStringLiteral("mac.txt"), text);
    QVERIFY(model.loadCGATSFile(path, DataSetA));
    QCOMPARE(model.getDataSetA().size(), 3);
    QVERIFY(!model.getDataSetAName().isEmpty());
    // For such a file the data set name is not the path that was passed in, so it must not be
    // compared with that path.
    QVERIFY(model.getDataSetAName() != path);
}

void TestDataAnalysisModel::unreadableFiles()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    // One patch to start with, so that "left as it was" (size 1) can be told from "emptied" (size
    // 0) below.
    model.getDataSetA() << labPatch(50, 0, 0);
    const QString junk = write(m_dir, QStringLiteral("junk.icc"), QByteArray("not a profile"));
    QSignalSpy a(&model, &DataAnalysisModel::sgUpdateDataSetA);
    QVERIFY(!model.loadMeasurementFile(junk, DataSetA));
    QVERIFY(!model.loadMeasurementOnlyFile(junk, DataSetA));
    const int before = mainLogText().size();
    QVERIFY(!model.loadProfile(junk, DataSetA));
    // The message names the file without its directory.
    QVERIFY(mainLogText().mid(before).contains(
        QStringLiteral("Unsupported version of profile. Failed to deSerialize and update from profile: junk.icc")));
    // Failures before the list is touched leave the set as it was.
    QCOMPARE(model.getDataSetA().size(), 1);
    QCOMPARE(a.count(), 0);

    // A CGATS read failure empties the target list.
    const QString broken = write(m_dir, QStringLiteral("broken.txt"), QByteArray("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID\n"));
    QVERIFY(!model.loadCGATSFile(broken, DataSetA));
    QVERIFY(model.getDataSetA().isEmpty());
}

void TestDataAnalysisModel::matchByTarget()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    // A's lightness values are 10, 20 and 30. Matching patches in the B lists below have the same
    // tens and a different last digit (31 goes with 30, 11 with 10), so the expected lists show
    // both the partner and the side.
    const QList<Quvx::Patch> sideA{cmykPatch({0, 0, 0, 0}, 1, 10), cmykPatch({50, 0, 0, 0}, 2, 20),
                                   cmykPatch({100, 0, 0, 0}, 3, 30)};
    // B a reordered subset of A: both in B's order, A's patches with B's locations.
    const QList<Quvx::Patch> subset{cmykPatch({100, 0, 0, 0}, 7, 31), cmykPatch({0.05, 0, 0, 0}, 8, 11)};
    QVERIFY(model.matchDataSetsByTarget(sideA, subset));
    QCOMPARE(lightness(model.dataSetA), (QList<double>{30, 10}));
    QCOMPARE(lightness(model.dataSetB), (QList<double>{31, 11}));
    // 7 is the sample id of B's first patch; in A that patch had 3.
    QCOMPARE(model.dataSetA.at(0).location.sampleId, 7);

    // A a subset of B: both in A's order, locations unchanged.
    const QList<Quvx::Patch> superset{cmykPatch({100, 0, 0, 0}, 5, 32), cmykPatch({50, 0, 0, 0}, 6, 22),
                                      cmykPatch({0, 0, 0, 0}, 7, 12), cmykPatch({0, 50, 0, 0}, 8, 42)};
    QVERIFY(model.matchDataSetsByTarget(sideA, superset));
    QCOMPARE(lightness(model.dataSetA), (QList<double>{10, 20, 30}));
    // B's patches are put into A's order, and the surplus one with lightness 42 is dropped.
    QCOMPARE(lightness(model.dataSetB), (QList<double>{12, 22, 32}));
    QCOMPARE(model.dataSetA.at(0).location.sampleId, 1);

    // Neither covers the other: nothing changes.
    const QList<Quvx::Patch> other{cmykPatch({0, 0, 0, 0}, 1, 13), cmykPatch({0, 0, 70, 0}, 2, 43)};
    QVERIFY(!model.matchDataSetsByTarget(sideA, other));
    QCOMPARE(lightness(model.dataSetB), (QList<double>{12, 22, 32}));
}

void TestDataAnalysisModel::referenceName()
{
    DataAnalysisModel model(nullptr, &m_chart, &m_qa, &m_display);
    m_chart.setTitle(QStringLiteral("Chart 1617"));
    WorkflowModel::setWorkflowType(eWorkflowType::DisplayQA, 0);
    QCOMPARE(model.getReferenceName(), QStringLiteral("(No active profile)"));
    // Set after the model was constructed: the model works on the object passed to it, so later
    // changes show up in the name.
    m_display.activeProfilePath = QStringLiteral("/profiles/Office.v2.icc");
    // Only the last suffix is removed; "Office.v2.icc" keeps its ".v2".
    QCOMPARE(model.getReferenceName(), QStringLiteral("Office.v2"));
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
    QCOMPARE(model.getReferenceName(), QStringLiteral("Chart 1617"));
    // Also clears the shared object itself, not just something inside the model.
    model.resetDisplayQAReferenceInfo();
    QVERIFY(m_display.activeProfilePath.isEmpty());
}

PALIMOR_TEST_MAIN(TestDataAnalysisModel)
#include "tst_DataAnalysisModel.moc"
