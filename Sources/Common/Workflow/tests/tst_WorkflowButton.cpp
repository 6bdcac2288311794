/*
 * Sends made-up drop events to a WorkflowButton and checks which signals come out for a given
 * workflow type, step and list of paths. Type and color space are set through a static
 * WorkflowModel call, so a test has to set them before it drops anything. DropRecorder turns the
 * emissions into text such as "sgAnimateUpdate(6)", and sortedBySignalOrder arranges that text for
 * comparison with the expected list. The copy offer is a static callback installed once in
 * initTestCase; it logs into m_offers and replies with m_copyAnswer, so a test chooses the answer
 * before the drop.
 */
#include "TestEnvironment.h"
#include "WorkflowButton.h"
#include "WorkflowModel.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

namespace {

// Every signal of the button that reports a drop, by name, with its argument.
class DropRecorder : public QObject
{
public:
    // The spies listen from construction on, so the recorder is created once the button has its
    // step; anything emitted earlier is not in calls().
    explicit DropRecorder(WorkflowButton* button)
    {
        const QMetaObject* meta = button->metaObject();
        // Starting at methodOffset leaves out what WorkflowButton inherits, so signals of its base
        // classes never appear in the expected lists.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // The "2" is the code the SIGNAL macro puts before a signature; the string form of the
            // QSignalSpy constructor needs it to accept the text as a signal.
            if (method.methodType() == QMetaMethod::Signal)
                spies.append(new QSignalSpy(button, QByteArray("2") + method.methodSignature()));
        }
    }
    // The spies are created without a parent, so nothing else deletes them.
    ~DropRecorder() override { qDeleteAll(spies); }

    // "signal(argument)" for each emission, animation signals as "animate(step)".
    QStringList calls() const
    {
        QStringList out;
        QList<QPair<int, QString>> ordered;
        // The result is grouped by signal, in the order the meta-object lists them, and follows
        // time only within one signal. Callers that compare whole lists pass it through
        // sortedBySignalOrder first.
        for (QSignalSpy* spy : spies) {
            const QString name = QString::fromLatin1(spy->signal()).section(QLatin1Char('('), 0, 0);
            for (const QList<QVariant>& args : *spy) {
                QString value;
                // Enum arguments become their numbers, to match the numeric rows of
                // stepRules_data, and a path list is joined with a bar. Reading args.first()
                // requires that a recorded signal carries at least one argument.
                if (name == QLatin1String("sgAnimateUpdate"))
                    value = QString::number(static_cast<int>(args.first().value<eWorkflowStep>()));
                else if (name == QLatin1String("sgRebuildAssetView"))
                    value = QString::number(static_cast<int>(args.first().value<eWorkflowType>()));
                else if (name == QLatin1String("sgMeasurementsDropped"))
                    value = args.first().toStringList().join(QLatin1Char('|'));
                else
                    value = args.first().toString();
                out << name + QLatin1Char('(') + value + QLatin1Char(')');
            }
        }
        return out;
    }

    QList<QSignalSpy*> spies;
};

void drop(WorkflowButton* button, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    // The event keeps a pointer to the mime data, which is enough here because dropEvent is called
    // directly and returns before data goes out of scope. No drag-enter event comes first.
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    button->dropEvent(&event);
}

QUrl file(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

}

// Files dropped on a step button, sorted by extension, step and workflow type.
class tst_WorkflowButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy stores arguments as QVariant, which needs both enums known to the meta-type
        // system before the first spy is made.
        qRegisterMetaType<eWorkflowStep>("eWorkflowStep");
        qRegisterMetaType<eWorkflowType>("eWorkflowType");
        // The lambda reads m_copyAnswer when the offer is made, so a test can set it at any time
        // before its drop.
        WorkflowButton::setCopyOffer([this](const QString& folder, const QString& path) {
            m_offers << folder + QLatin1String(" <- ") + path;
            return m_copyAnswer;
        });
    }

    // Runs before every test function and every data row. It does not reset m_copyAnswer, so a
    // test that depends on the answer sets it itself.
    void init() { m_offers.clear(); }

    void stepRules_data()
    {
        // Type and step are the enum values as plain integers. Expected calls are listed with the
        // drop signal first and the animations after it.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("patch set, upper case") << 6 << 6 << "/w/Chart.PXF"
                                               << QStringList{"sgPatchSetDropped(/w/Chart.PXF)", "sgAnimateUpdate(6)"};
        QTest::newRow("patch set, other file still animates") << 6 << 6 << "/w/letter.doc"
                                                              << QStringList{"sgAnimateUpdate(6)"};
        QTest::newRow("profile on patch set") << 6 << 6 << "/w/p.icm"
                                              << QStringList{"sgIccProfileDropped(/w/p.icm)", "sgAnimateUpdate(6)"};
        QTest::newRow("test chart") << 6 << 7 << "/w/c.cmxf"
                                    << QStringList{"sgTestChartDropped(/w/c.cmxf)", "sgAnimateUpdate(7)"};
        QTest::newRow("text measurement in 6") << 6 << 8 << "/w/m.txt"
                                               << QStringList{"sgMeasurementDropped(/w/m.txt)", "sgAnimateUpdate(8)"};
        QTest::newRow("text measurement in 9") << 9 << 8 << "/w/m.txt"
                                               << QStringList{"sgMeasurementDropped(/w/m.txt)", "sgAnimateUpdate(8)"};
        // Here the refusal is complete: unlike the .doc row on step 6, not even the animation is
        // sent.
        QTest::newRow("text measurement in 7 refused") << 7 << 8 << "/w/m.txt" << QStringList{};
        QTest::newRow("QA reference always animates") << 13 << 9 << "/w/x.pdf" << QStringList{"sgAnimateUpdate(9)"};
        QTest::newRow("linearization") << 9 << 10 << "/w/r.rxf"
                                       << QStringList{"sgLinearizationResultsDropped(/w/r.rxf)", "sgAnimateUpdate(10)"};
        QTest::newRow("OBC parameters") << 8 << 11 << "/w/o.oxf"
                                        << QStringList{"sgMeasurementDropped(/w/o.oxf)", "sgAnimateUpdate(11)"};
        QTest::newRow("profile settings") << 6 << 13 << "/w/s.sxf"
                                          << QStringList{"sgProfileSettingsDropped(/w/s.sxf)", "sgAnimateUpdate(13)"};
        QTest::newRow("ICC step ignores others") << 6 << 14 << "/w/s.sxf" << QStringList{};
        // Three animations are expected in exactly this order, 17, 16, 19; the measurement file in
        // the next row leaves out 17.
        QTest::newRow("display measurement profile")
            << 1 << 19 << "/w/d.icc"
            << QStringList{"sgIccProfileDropped(/w/d.icc)", "sgAnimateUpdate(17)", "sgAnimateUpdate(16)",
                           "sgAnimateUpdate(19)"};
        QTest::newRow("display measurements")
            << 1 << 19 << "/w/d.dmxf"
            << QStringList{"sgDisplayMeasurementsDropped(/w/d.dmxf)", "sgAnimateUpdate(16)", "sgAnimateUpdate(19)"};
        QTest::newRow("display measurement step 24 ignores all") << 2 << 24 << "/w/d.icc" << QStringList{};
        QTest::newRow("data set B takes a profile")
            << 15 << 37 << "/w/p.icc" << QStringList{"sgDataB_Dropped(/w/p.icc)", "sgAnimateUpdate(37)"};
        QTest::newRow("link settings") << 20 << 43 << "/w/l.lsxf"
                                       << QStringList{"sgDeviceLinkProfileSettingsDropped(/w/l.lsxf)",
                                                      "sgAnimateUpdate(43)"};
        QTest::newRow("link document is no workflow document in 20") << 20 << 45 << "/w/l.lwxf" << QStringList{};
        QTest::newRow("define chart always animates") << 18 << 57 << "/w/a.mxf" << QStringList{"sgAnimateUpdate(57)"};
        QTest::newRow("step without rules") << 6 << 38 << "/w/p.icc" << QStringList{};
    }
    void stepRules()
    {
        QFETCH(int, type);
        QFETCH(int, step);
        QFETCH(QString, path);
        WorkflowModel::setWorkflowType(static_cast<eWorkflowType>(type), 1);
        WorkflowButton button(nullptr);
        button.setStep(static_cast<eWorkflowStep>(step));
        DropRecorder recorder(&button);
        drop(&button, {file(path)});
        // QTEST compares with the "calls" column of the current row. No row may reach the copy
        // offer, which the next check confirms.
        QTEST(sortedBySignalOrder(recorder.calls(), button), "calls");
        QVERIFY(m_offers.isEmpty());
    }

    void severalMeasurementsAtOnce()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkflowButton button(nullptr);
        button.setStep(eWorkflowStep::Measurement);
        QSignalSpy one(&button, &WorkflowButton::sgMeasurementDropped);
        QSignalSpy several(&button, &WorkflowButton::sgMeasurementsDropped);
        // Two files lead to one signal holding both paths in drop order, not to two single
        // signals. The space in the first name must survive the trip through QUrl.
        drop(&button, {file("/w/a b.mxf"), file("/w/c.mxf")});
        QCOMPARE(one.size(), 0);
        QCOMPARE(several.size(), 1);
        QCOMPARE(several.first().first().toStringList(), (QStringList{"/w/a b.mxf", "/w/c.mxf"}));
    }

    void pathsFromUrls()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkflowButton button(nullptr);
        button.setStep(eWorkflowStep::PatchSet);
        QSignalSpy patchSets(&button, &WorkflowButton::sgPatchSetDropped);
        // %5C is an encoded backslash. It has to arrive as a character of the file name and not be
        // turned into a path separator.
        drop(&button, {QUrl(QStringLiteral("file:///Volumes/Data/x%5Cy.pxf"))});
        QCOMPARE(patchSets.first().first().toString(), QStringLiteral("/Volumes/Data/x\\y.pxf"));
        // This spy starts after the first drop, so its count covers just the empty list and the
        // invalid URL, neither of which may animate.
        QSignalSpy animate(&button, &WorkflowButton::sgAnimateUpdate);
        drop(&button, {});
        drop(&button, {QUrl()});
        QCOMPARE(animate.size(), 0);
    }

    void workflowDocumentAloneIsOfferedForCopy()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkflowButton button(nullptr);
        button.setStep(eWorkflowStep::Measurement);
        DropRecorder recorder(&button);
        QSignalSpy rebuild(&button, &WorkflowButton::sgRebuildAssetView);
        m_copyAnswer = true;
        drop(&button, {file("/w/job.PWXF")});
        // The extension matches in upper case too. The animated step is 14 although the button
        // stands on Measurement, and the rebuild carries workflow type 6.
        QCOMPARE(sortedBySignalOrder(recorder.calls(), button),
                 (QStringList{"sgWorkflowDropped(/w/job.PWXF)", "sgAnimateUpdate(14)", "sgRebuildAssetView(6)"}));
        QCOMPARE(m_offers.size(), 1);
        // Compares just the path half of the logged offer and leaves the target folder open.
        QVERIFY(m_offers.first().endsWith(QStringLiteral(" <- /w/job.PWXF")));
        QCOMPARE(rebuild.size(), 1);
    }

    void twoWorkflowDocumentsRunTheStepRule()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
        WorkflowButton button(nullptr);
        button.setStep(eWorkflowStep::PatchSet);
        QSignalSpy dropped(&button, &WorkflowButton::sgWorkflowDropped);
        QSignalSpy animate(&button, &WorkflowButton::sgAnimateUpdate);
        // With two documents the first is reported and no copy is offered. One animation belongs
        // to the document, the second to the step rule.
        drop(&button, {file("/w/a.pwxf"), file("/w/b.pwxf")});
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.first().first().toString(), QStringLiteral("/w/a.pwxf"));
        QVERIFY(m_offers.isEmpty());
        // The patch-set rule then animates its own step.
        QCOMPARE(animate.size(), 2);
        QCOMPARE(animate.last().first().value<eWorkflowStep>(), eWorkflowStep::PatchSet);
    }

    void declinedCopyAsksNoRebuild()
    {
        WorkflowModel::setWorkflowType(eWorkflowType::DisplayProfile, 0);
        WorkflowButton button(nullptr);
        QSignalSpy rebuild(&button, &WorkflowButton::sgRebuildAssetView);
        QSignalSpy dropped(&button, &WorkflowButton::sgWorkflowDropped);
        // The document is still reported and the offer still made; a refusal suppresses the
        // rebuild alone.
        m_copyAnswer = false;
        drop(&button, {file("/w/d.dwxf")});
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(m_offers.size(), 1);
        QCOMPARE(rebuild.size(), 0);
    }

private:
    // Signals are recorded per signal; order them as the button emits them:
    // the drop signal first, then the animations, then the rebuild.
    static QStringList sortedBySignalOrder(QStringList calls, WorkflowButton&)
    {
        // Order inside a group is kept, so 17, 16, 19 stays as emitted. The order between the
        // groups is set here and is not evidence of when the button sent them.
        QStringList drops, animations, rest;
        for (const QString& call : calls) {
            if (call.startsWith(QLatin1String("sgAnimateUpdate")))
                animations << call;
            else if (call.startsWith(QLatin1String("sgRebuildAssetView")))
                rest << call;
            else
                drops << call;
        }
        return drops + animations + rest;
    }

    QStringList m_offers;
    bool m_copyAnswer = false;
};

// A Q_OBJECT class declared in a source file needs its moc output included after the class, as the
// next line does.
PALIMOR_TEST_MAIN(tst_WorkflowButton)
#include "tst_WorkflowButton.moc"
