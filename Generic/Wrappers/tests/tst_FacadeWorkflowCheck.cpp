/*
 * Checks which ICC profiles QuartzelSDKWrapper accepts for a workflow and chart colour space, and
 * which warning goes with a refusal. Each case writes a small tagged profile, passes its path to
 * checkProfileForWorkflow and compares the answer with the texts that the CxfMessages handler
 * collected in warnings_. The facade is a shared instance that remembers a refusal for a while, so
 * init() clears the list and enables the dialogs again before each test and each table row. The
 * last two tests depend on that memory and call the check several times in a row.
 */
#include "CxfMessages.h"
#include "IccFixtures.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;

const Pairs own{{"CreatorApp", "Palimor"}};
const Pairs ownObc{{"CreatorApp", "Palimor"}, {"CreatorType", "OBCPrinter"}};
const Pairs foreign{{"CreatorApp", "Elsewhere"}};
// A bare root element without any colour data is enough for the cases that need CxF to be present.
const QByteArray someCxf("<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"/>");

// Compared as whole strings, line break included, so a change to the facade's wording has to be
// repeated here.
const QString notOurs = QStringLiteral("This profile was not created by Quorvane\nand cannot be modified or optimized further.");
const QString notObc = QStringLiteral("This profile is not an OBC profile. Hence, cannot be used in this workflow.");
const QString noCxf = QStringLiteral("This profile lacks CxF data\nand cannot be modified or optimized further.");
const QString rgbNotCmyk = QStringLiteral("Profile's color space is RGB, but CMYK was expected.");
const QString cmykNotRgb = QStringLiteral("Profile's color space is CMYK, but RGB was expected.");

}

class FacadeWorkflowCheckTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;
    // Warnings in the order they arrived since the last init(); the tests compare the whole list,
    // so an unexpected extra one fails too.
    QStringList warnings_;
    QuartzelSDKWrapper* facade_ = nullptr;

    QString profile(const QString& name, int channels, const Pairs& pairs, const QByteArray& cxf)
    {
        return IccFixtures::taggedProfile(folder_.filePath(name), channels, pairs, cxf);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        facade_ = QuartzelSDKWrapper::instance();
        CxfMessages::setHandler([this](CxfMessages::Kind kind, const QString& text) {
            // On a mismatch QCOMPARE leaves the handler before the text is stored, so a message of
            // another kind is also missing from warnings_.
            QCOMPARE(kind, CxfMessages::Warning);
            warnings_ << text;
        });
    }
    void init()
    {
        warnings_.clear();
        // Without this the pause left by a refused row would let the next row pass the creator and
        // OBC checks.
        facade_->onEnableProfileErrorDialogs();
    }

    void check_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<Pairs>("pairs");
        QTest::addColumn<bool>("withCxf");
        QTest::addColumn<int>("chart");
        QTest::addColumn<int>("workflow");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("warning");
        // channels 0: a display profile
        QTest::newRow("other product") << 4 << foreign << true << 1 << 6 << false << notOurs;
        QTest::newRow("no creator") << 4 << Pairs() << true << 1 << 6 << false << notOurs;
        QTest::newRow("own display, display workflow") << 0 << own << false << 0 << 1 << true << QString();
        // In the colour-space rule a display profile counts as CMYK: it is refused for chart 0
        // and, in the next row, accepted for chart 1. That row also shows that it needs no CxF
        // data.
        QTest::newRow("own display, printer workflow, RGB chart") << 0 << own << false << 0 << 6 << false << cmykNotRgb;
        QTest::newRow("own display, printer workflow, CMYK chart") << 0 << own << false << 1 << 6 << true << QString();
        QTest::newRow("RGB printer, CMYK chart") << 3 << own << true << 1 << 6 << false << rgbNotCmyk;
        QTest::newRow("RGB printer, RGB chart") << 3 << own << true << 0 << 5 << true << QString();
        QTest::newRow("CMYK printer, RGB chart") << 4 << own << true << 0 << 7 << false << cmykNotRgb;
        QTest::newRow("CMYK printer without CxF") << 4 << own << false << 1 << 6 << false << noCxf;
        // Unlike a display profile, a printer profile needs its CxF data even in workflow 1.
        QTest::newRow("CMYK printer without CxF, display workflow") << 4 << own << false << 1 << 1 << false << noCxf;
        QTest::newRow("CMYK+2 printer in printer QA") << 6 << own << true << 1 << 13 << true << QString();
        QTest::newRow("CMYK+4 printer in linearization") << 8 << own << true << 5 << 9 << true << QString();
        // The same profile and chart as in the row refused for workflow 7; in workflow 20 the
        // colour spaces may differ.
        QTest::newRow("CMYK printer, RGB chart, device link") << 4 << own << true << 0 << 20 << true << QString();
        QTest::newRow("not OBC in OBC workflow") << 4 << own << true << 1 << 8 << false << notObc;
        QTest::newRow("OBC in OBC workflow") << 4 << ownObc << true << 1 << 8 << true << QString();
        // The creator and type entries pass the first two checks, so the missing CxF data is what
        // gets reported.
        QTest::newRow("OBC without CxF") << 4 << ownObc << false << 1 << 8 << false << noCxf;
    }
    void check()
    {
        QFETCH(int, channels);
        // The alias is needed here: the comma in the full type would split the macro's arguments.
        QFETCH(Pairs, pairs);
        QFETCH(bool, withCxf);
        QFETCH(int, chart);
        QFETCH(int, workflow);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        const QString path = profile(QStringLiteral("checked.icc"), channels, pairs, withCxf ? someCxf : QByteArray());
        QCOMPARE(facade_->checkProfileForWorkflow(path, chart, eWorkflowType(workflow)), accepted);
        QCOMPARE(warnings_, warning.isEmpty() ? QStringList() : QStringList{warning});
        // Only the first two checks pause the dialogs.
        QCOMPARE(facade_->profileErrorDialogsEnabled(), warning != notOurs && warning != notObc);
    }

    // Within two seconds of a refusal the first two checks are passed over.
    void secondDropWithinTwoSeconds()
    {
        const QString theirs = profile(QStringLiteral("theirs.icc"), 4, foreign, someCxf);
        // The profile lacks the OBC entry as well, yet only the creator warning comes: the creator
        // check runs first and ends the call.
        QVERIFY(!facade_->checkProfileForWorkflow(theirs, 1, eWorkflowType::PrinterProfileOBC));
        QCOMPARE(warnings_, QStringList{notOurs});
        // Accepted now because both skipped checks were the only ones it failed: it is CMYK for
        // chart 1 and has CxF data.
        QVERIFY(facade_->checkProfileForWorkflow(theirs, 1, eWorkflowType::PrinterProfileOBC));
        QCOMPARE(warnings_, QStringList{notOurs});
        // The later checks still apply.
        QVERIFY(!facade_->checkProfileForWorkflow(theirs, 0, eWorkflowType::PrinterProfilePro));
        QCOMPARE(warnings_, (QStringList{notOurs, cmykNotRgb}));
        // Nobody enables the dialogs here; the facade has to do it by itself when the pause ends.
        // The macro keeps processing events while it polls.
        QTRY_VERIFY_WITH_TIMEOUT(facade_->profileErrorDialogsEnabled(), 3000);
        QVERIFY(!facade_->checkProfileForWorkflow(theirs, 1, eWorkflowType::PrinterProfilePro));
        QCOMPARE(warnings_.last(), notOurs);
    }

    // An unreadable file: refused as not ours, later only the colour-space rule counts.
    void unreadableFile()
    {
        const QString path = folder_.filePath(QStringLiteral("missing.icc"));
        QVERIFY(!facade_->checkProfileForWorkflow(path, 1, eWorkflowType::PrinterProfilePro));
        QCOMPARE(warnings_, QStringList{notOurs});
        // No CxF warning appears either, although nothing could be read from the file.
        QVERIFY(facade_->checkProfileForWorkflow(path, 1, eWorkflowType::PrinterProfilePro));
        // As with display profiles, an unreadable file is treated as CMYK, so chart 0 is refused.
        QVERIFY(!facade_->checkProfileForWorkflow(path, 0, eWorkflowType::PrinterProfilePro));
        QCOMPARE(warnings_, (QStringList{notOurs, cmykNotRgb}));
    }
};

PALIMOR_TEST_GUILESS_MAIN(FacadeWorkflowCheckTest)
#include "tst_FacadeWorkflowCheck.moc"
