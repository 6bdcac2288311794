/*
 * Checks the texts the facade returns for status codes and colour space codes, and how long it
 * keeps profile error dialogs switched off. The status names are tested twice: against the engine
 * header, parsed at run time, and against fixed rows that also step outside the table. The name
 * lookups are static calls that need no setup. The dialog test works on the shared facade instance
 * instead, and needs the dialogs to be enabled when it starts.
 */
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The status names against the engine header's own table.
class TestFacadeNames : public QObject
{
    Q_OBJECT

private slots:
    void statusNamesMatchTheEngineHeader()
    {
        QFile header(QStringLiteral(PALIMOR_SOURCE_DIR) + "/Platform/Quartzel/include/Quartzel/QuartzelStatus.h");
        QVERIFY(header.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(header.readAll());
        // An entry counts when its line holds a plain decimal value followed by a comma, as in
        // "KZR_ABORTED = 52,". The multiline option lets the caret match at every line start
        // instead of just the start of the text.
        QRegularExpression entry(QStringLiteral("^\\s*(KZR_[A-Z0-9_]+)\\s*=\\s*(\\d+),"),
                                 QRegularExpression::MultilineOption);
        QMap<int, QString> names;
        for (auto match = entry.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            const int code = found.captured(2).toInt();
            // Where two names share a value, the first one in the header wins, so statusName() has
            // to return that one.
            if (code < 126 && !names.contains(code))
                names.insert(code, found.captured(1));
        }
        // Codes 0 to 125 make 126 values, and 14 has no name, which leaves 125. The count also
        // catches a pattern that stops matching the header, since an empty map would otherwise
        // just expect "Unknown Error" everywhere.
        QCOMPARE(names.size(), 125);
        for (int code = 0; code < 126; ++code) {
            const QString expected = names.value(code, QStringLiteral("Unknown Error"));
            QCOMPARE(QuartzelSDKWrapper::statusName(code), expected);
        }
    }

    void statusNames_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("success") << 0 << "KZR_SUCCESS";
        QTest::newRow("no name at 14") << 14 << "Unknown Error";
        QTest::newRow("aborted") << 52 << "KZR_ABORTED";
        QTest::newRow("build still good") << 79 << "KZR_TARGET_INVALID_DATA";
        QTest::newRow("clone mode") << 104 << "KZR_CLONE_MODE_ERROR";
        QTest::newRow("last") << 125 << "KZR_UNSUPPORTED_PLATFORM";
        QTest::newRow("above the table") << 126 << "Unknown Error";
        QTest::newRow("negative") << -1 << "Unknown Error";
    }
    void statusNames()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        QCOMPARE(QuartzelSDKWrapper::statusName(status), name);
    }

    void colorSpaceNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("XYZ") << 0 << "XYZ";
        QTest::newRow("Lab") << 1 << "L*a*b*";
        QTest::newRow("gray") << 6 << "Grayscale";
        QTest::newRow("none at 11") << 11 << "-Unknown-";
        QTest::newRow("spectral") << 12 << "Spectral";
        QTest::newRow("CMYK+4") << 16 << "CMYK+4";
        QTest::newRow("LCh") << 17 << "LCH";
        QTest::newRow("not a colour space") << 42 << "-Unknown-";
        QTest::newRow("none") << 29 << "-Unknown-";
    }
    void colorSpaceNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(QuartzelSDKWrapper::colorSpaceName(code), name);
    }

    void profileErrorDialogsComeBackAfterTwoSeconds()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        QCOMPARE(facade, QuartzelSDKWrapper::instance());
        QVERIFY(facade->profileErrorDialogsEnabled());
        QElapsedTimer clock;
        // The clock starts before the dialogs are disabled, so the measured time can't come out
        // shorter than the real pause.
        clock.start();
        facade->disableProfileErrorDialogs();
        QVERIFY(!facade->profileErrorDialogsEnabled());
        // qWait() keeps the event loop running while the test polls; the 10 second limit ends the
        // loop if the dialogs stay off.
        while (!facade->profileErrorDialogsEnabled() && clock.elapsed() < 10000)
            QTest::qWait(10);
        QVERIFY(facade->profileErrorDialogsEnabled());
        // Ten milliseconds under two seconds are allowed for timer rounding.
        QVERIFY(clock.elapsed() >= 1990);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestFacadeNames)
#include "tst_FacadeNames.moc"
