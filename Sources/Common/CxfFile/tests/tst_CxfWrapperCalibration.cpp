/*
 * Checks how calibration standards are recognised in free text, and how they are stored as tags on
 * the measurement groups of a CxF3 document. The tag tests write through the CxfWrapper singleton
 * into a stream and read the result from a second stream. The failure tests look at the log, and
 * for a failed read also at the message shown and the untouched output value.
 */
#include "CxfDocumentFixtures.h"
#include "CxfIO.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "TestEnvironment.h"

using namespace CxfTest;

// No handler is installed for the class as a whole; the test that needs one sets and removes it
// itself.
class TestCxfWrapperCalibration : public QObject
{
    Q_OBJECT

private slots:
    // Names are found inside longer text and without regard to case. If two occur, one is chosen:
    // "PELD or NIST" gives 2, not 4. The word "unknown" beats a name that follows it, so "unknown,
    // maybe KOVA" gives 0 instead of 1.
    void standardsFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("standard");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("KOVA") << "KOVA" << 1;
        QTest::newRow("reference") << "Reference" << 5;
        QTest::newRow("nist lower case") << "nist" << 4;
        QTest::newRow("longer text") << "Instrument VORQ legacy" << 3;
        QTest::newRow("two names") << "PELD or NIST" << 2;
        QTest::newRow("unknown wins") << "unknown, maybe KOVA" << 0;
        QTest::newRow("nothing known") << "XRite" << 0;
    }

    void standardsFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, standard);
        QCOMPARE(static_cast<int>(calibrationStandardFromName(text)), standard);
    }

    // Written and read values agree from 0 to 5. Only -1 differs, as it comes back as 0.
    void tagsReadBackAsTheirStandard_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::newRow("none") << -1 << 0;
        QTest::newRow("unknown") << 0 << 0;
        QTest::newRow("KOVA") << 1 << 1;
        QTest::newRow("PELD") << 2 << 2;
        QTest::newRow("VORQ") << 3 << 3;
        QTest::newRow("NIST") << 4 << 4;
        QTest::newRow("Reference") << 5 << 5;
    }

    void tagsReadBackAsTheirStandard()
    {
        QFETCH(int, written);
        QFETCH(int, read);
        CxfIO document(stream0());
        EngineColors colors;
        colors.add(spectrum(1), kQuvColorSpace_Spectral);
        QVERIFY(addMeasurementGroup(document.streamHandle(), QStringLiteral("M2_Measurement"), colors, 2, 2));
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        QVERIFY(wrapper->setCalibrationStandard(document.streamHandle(), QStringLiteral("M2_Measurement"), written));

        // Through the written text, as a reader sees it.
        CxfIO reader(stream0());
        QVERIFY(reader.parseText(document.writeToString()));
        // No row expects -7, so a read that reports success without setting the value is noticed.
        int standard = -7;
        QVERIFY(wrapper->readCalibrationStandard(reader.streamHandle(), QStringLiteral("M2_Measurement"), standard));
        QCOMPARE(standard, read);
    }

    void failedReadKeepsTheValueAndShowsOneMessage()
    {
        QStringList shown;
        // A failed QCOMPARE returns from the lambda only. The text is then not collected, and the
        // count below fails as well.
        CxfMessages::setHandler([&](CxfMessages::Kind kind, const QString& text) {
            QCOMPARE(kind, CxfMessages::Critical);
            shown << text;
        });
        CxfIO document(stream0());
        int standard = 3;
        // The document has no group called "Nothing". The read must fail, keep the 3 and put the
        // same text into the message and the log.
        QVERIFY(!CxfWrapper::getInstance()->readCalibrationStandard(document.streamHandle(), QStringLiteral("Nothing"),
                                                                    standard));
        QCOMPARE(standard, 3);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(QStringLiteral("Error reading the calibration standard from the CxF file.\nError: ")));
        QVERIFY(mainLogText().contains(shown.first()));
        // The handler refers to the local list, so it must not stay installed once this method has
        // ended.
        CxfMessages::setHandler(nullptr);
    }

    void failedTagIsLogged()
    {
        // The handle was not opened by this test, so tagging fails; the log names the standard
        // that was requested.
        QVERIFY(!CxfWrapper::getInstance()->setCalibrationStandard(0xFFFFFF, QStringLiteral("M0_Measurement"), 2));
        QVERIFY(mainLogText().contains(QStringLiteral("Error setting calibration 2. Error: ")));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestCxfWrapperCalibration)
#include "tst_CxfWrapperCalibration.moc"
