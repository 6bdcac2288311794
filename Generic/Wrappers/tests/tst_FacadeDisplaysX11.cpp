/*
 * Compares the facade's display list with the screens Qt reports, then checks the names, the log
 * lines and the effect of a stored correction set. Qt Test runs the slots in the order they are
 * declared. The last slot stores a value that changes the first display's technology type, so the
 * check for the default type has to come before it.
 */
#include "DeviceProfileRecordManager.h"
#include "FileUtilities.h"
#include "Logger.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"
#include "LogText.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using PalimorTest::displayLogText;
using PalimorTest::mainLogText;

// The display list of the facade on an X server with RandR (Xvfb).
class TestFacadeDisplaysX11 : public QObject
{
    Q_OBJECT

private slots:
    void oneRecordPerScreen()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        const QList<DisplayInfo> displays = facade->getDisplayList();
        QCOMPARE(displays.size(), QGuiApplication::screens().size());
        QCOMPARE(facade->displayCount(), displays.size());
        int primaries = 0;
        for (const DisplayInfo& display : displays) {
            QVERIFY(!display.name.isEmpty());
            QVERIFY(!display.deviceName.isEmpty());
            // No correction set stored and no technology list: the default set.
            QCOMPARE(display.technologyType, QStringLiteral("Generic Type 9"));
            primaries += display.isPrimary ? 1 : 0;
        }
        // Xvfb may set no primary output; there is never more than one.
        QVERIFY(primaries <= 1);
        // The expected lines are built from the returned record, so the log and the list must
        // agree on name, technology type and refresh rate.
        const QString log = displayLogText();
        QVERIFY(log.contains(QString("Display technology type (from calibration matrix) for display name: [%1] "
                                     "Technology Type: [Generic Type 9]")
                                 .arg(displays.first().name)));
        QVERIFY(log.contains(QString("Display refresh rate for display name: [%1] Refresh Rate: [%2]")
                                 .arg(displays.first().name)
                                 .arg(displays.first().refreshRate)));
    }

    void namesRestartWithEveryListing()
    {
        // Xvfb's outputs carry no EDID, so their names are numbered.
        auto* facade = QuartzelSDKWrapper::instance();
        const QList<DisplayInfo> first = facade->getDisplayList();
        const QList<DisplayInfo> second = facade->getDisplayList();
        // A counter that kept running between calls would name a single screen Display 1 in the
        // first listing and Display 2 in the second, and values stored under a display name would
        // no longer be found.
        QCOMPARE(second.first().name, first.first().name);
        if (first.first().name.startsWith("Display "))
            QCOMPARE(first.first().name, QStringLiteral("Display 1"));
    }

    void storedCorrectionSetWins()
    {
        auto* facade = QuartzelSDKWrapper::instance();
        const QString name = facade->getDisplayList().first().name;
        // The correction set is stored under the listed name, so this also relies on the next
        // listing giving the display the same name.
        DeviceProfileRecordManager::instance()->setDisplayValue("CalibrationMatrix", "Generic Type 23", name);
        QCOMPARE(facade->getDisplayList().first().technologyType, QStringLiteral("Generic Type 23"));
    }
};

PALIMOR_TEST_MAIN(TestFacadeDisplaysX11)
#include "tst_FacadeDisplaysX11.moc"
