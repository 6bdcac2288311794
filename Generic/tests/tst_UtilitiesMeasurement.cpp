#include "AppLayout.h"
#include "CmykColorValue.h"
#include "DensityColorValue.h"
#include "DeviceSettings.h"
#include "FileUtilities.h"
#include "LabColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "TestEnvironment.h"
#include "Utilities.h"
#include "WorkflowSettings.h"
#include "ModalToAnswer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QuorvaneDevice/QuorvaneDevice.h>

#include <csignal>

// Closes the next modal box with its first button, remembering its text
// (and ticking its check box when asked).
class BoxCloser : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
    bool tick = false;

    void closeNext()
    {
        QTimer::singleShot(0, this, &BoxCloser::tryClose);
    }

private:
    void tryClose()
    {
        auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer());
        if (!box) {
            QTimer::singleShot(10, this, &BoxCloser::tryClose);
            return;
        }
        texts.append(box->text());
        if (tick && box->checkBox())
            box->checkBox()->setChecked(true);
        box->buttons().first()->click();
    }
};

Q_DECLARE_METATYPE(QList<Quvx::Patch>)

// Device arrivals heard through the framework, with the thread they came on.
struct DeviceArrivals
{
    int count = 0;
    bool onOtherThread = false;

    static void heard(void* context, QuvDeviceRef, unsigned int kind)
    {
        auto* arrivals = static_cast<DeviceArrivals*>(context);
        if (kind == 1)
            ++arrivals->count;
        arrivals->onOtherThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    }
};

namespace {

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

Quvx::Patch cmykPatch(double c, double m, double y, double k)
{
    Quvx::Patch patch;
    const double values[] = {c, m, y, k};
    patch.addTargetColor(new Quvx::CmykColorValue(values, 4));
    return patch;
}

Quvx::Patch rgbPatch(double r, double g, double b)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::RgbColorValue(r, g, b));
    return patch;
}

// A flat spectrum of that reflectance, measured under M0.
Quvx::Patch measuredPatch(double reflectance, Quvx::Patch patch = Quvx::Patch())
{
    patch.addMeasuredColor(ILLUMINATION_M0, new Quvx::SpectralColorValue(QVector<double>(36, reflectance), KOVA));
    return patch;
}

}

class TestUtilitiesMeasurement : public QObject
{
    Q_OBJECT

    Utilities* utilities = nullptr;
    BoxCloser closer;

private slots:
    void initTestCase()
    {
        utilities = Utilities::getInstance();
        Q_INIT_RESOURCE(palimor);
    }

    // Runs first: the shared device object determines its type from the file.
    void unknownDeviceHasNoEstimate()
    {
        WorkflowSettings::instance()->setDefaultDisplayDeviceName("Gantrel");
        QCOMPARE(utilities->estimatedDisplayMeasurementTime(100), -1.0);
        QVERIFY(mainLogText().contains("ERROR"));
        QVERIFY(mainLogText().contains("ERROR  Utilities.cpp:719 : Device is not supported for display estimation time\n"));
    }

    void whiteTargets_data()
    {
        QTest::addColumn<QList<Quvx::Patch>>("patches");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("index");
        QTest::newRow("CMYK zero first") << QList<Quvx::Patch>{cmykPatch(0, 0, 0, 0), measuredPatch(0.9)} << true << 0;
        QTest::newRow("CMYK 1e-10") << QList<Quvx::Patch>{cmykPatch(50, 0, 0, 0), cmykPatch(0, 0, 0, 1e-10)} << true << 1;
        QTest::newRow("CMYK 0.001") << QList<Quvx::Patch>{cmykPatch(0, 0, 0, 0.001)} << false << -1;
        QTest::newRow("RGB almost full") << QList<Quvx::Patch>{rgbPatch(255, 255, 254.99995)} << true << 0;
        QTest::newRow("RGB yellow") << QList<Quvx::Patch>{rgbPatch(255, 255, 0)} << false << -1;
        QTest::newRow("empty") << QList<Quvx::Patch>() << false << -1;
    }

    void whiteTargets()
    {
        QFETCH(QList<Quvx::Patch>, patches);
        QFETCH(bool, found);
        QFETCH(int, index);
        Quvx::Patch white = measuredPatch(0.5);
        QCOMPARE(utilities->findWhitePatch(white, patches), found);
        if (found) {
            Quvx::ColorValue* expected = nullptr;
            Quvx::ColorValue* chosen = nullptr;
            QVERIFY(patches[index].targetColor(expected) && white.targetColor(chosen));
            QCOMPARE(chosen->coordinates(), expected->coordinates());
        }
        if (patches.isEmpty()) {
            Quvx::MeasuredColorValue* measured = nullptr;
            QVERIFY(!white.measuredColorByIndex(0, measured));
        }
    }

    void missingTargetEndsTheTargetSearch()
    {
        // The second patch has a white target, but the first has none: the
        // lightest measured patch wins, which is the third.
        QList<Quvx::Patch> patches{measuredPatch(0.3), measuredPatch(0.4, cmykPatch(0, 0, 0, 0)), measuredPatch(0.8)};
        Quvx::Patch white;
        QVERIFY(utilities->findWhitePatch(white, patches));
        Quvx::ColorValue* target = nullptr;
        QVERIFY(!white.targetColor(target));
        Quvx::DensityColorValue density(kQuvColorSpace_DensityStatusT);
        QVERIFY(utilities->patchDensity(white, ILLUMINATION_M0, density));
        Quvx::DensityColorValue lightest(kQuvColorSpace_DensityStatusT);
        QVERIFY(utilities->patchDensity(patches[2], ILLUMINATION_M0, lightest));
        QCOMPARE(density.coordinates(), lightest.coordinates());
    }

    void tiesKeepTheEarlierPatch()
    {
        Quvx::Patch first = measuredPatch(0.6);
        first.index = 1;
        Quvx::Patch second = measuredPatch(0.6);
        second.index = 2;
        QList<Quvx::Patch> patches{measuredPatch(0.2), first, second};
        Quvx::Patch white;
        QVERIFY(utilities->findWhitePatch(white, patches));
        QCOMPARE(white.index, 1);
        QList<Quvx::Patch> unmeasured{Quvx::Patch(), Quvx::Patch()};
        QVERIFY(!utilities->findWhitePatch(white, unmeasured));
    }

    void densities()
    {
        const Quvx::Patch grey = measuredPatch(0.1);
        Quvx::DensityColorValue density(kQuvColorSpace_DensityStatusT);
        QVERIFY(utilities->patchDensity(grey, ILLUMINATION_M0, density));
        // A flat 10 % reflectance is density 1.0 in each channel.
        for (double value : density.coordinates())
            QVERIFY2(qAbs(value - 1.0) < 0.01, qPrintable(QString::number(value)));
        QVERIFY(!utilities->patchDensity(grey, ILLUMINATION_M2, density));
        Quvx::Patch labOnly;
        labOnly.addMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(50, 0, 0));
        QVERIFY(!utilities->patchDensity(labOnly, ILLUMINATION_M0, density));
    }

    void measurementTimes()
    {
        DeviceSettings::instance()->setDefaultDisplayDevice("Lumo");
        QCOMPARE(utilities->estimatedDisplayMeasurementTime(100), 90000.0);
        DeviceSettings::instance()->setDefaultDisplayDevice("Vexa  |  Vexa 2");
        QCOMPARE(utilities->estimatedDisplayMeasurementTime(100), 230000.0);
        Utilities::setLaterHandheldQuery([] { return true; });
        QCOMPARE(utilities->estimatedDisplayMeasurementTime(100), 325000.0);
        Utilities::setLaterHandheldQuery([] { return false; });
        QCOMPARE(utilities->estimatedDisplayMeasurementTime(3), 6900.0);
        Utilities::setLaterHandheldQuery(nullptr);
        // 2^24 + 1 patches pass through single precision first.
        DeviceSettings::instance()->setDefaultDisplayDevice("Lumo");
        QCOMPARE(utilities->estimatedDisplayMeasurementTime(16777217), 16777216.0 * 900);
    }

    void deviceEventsArriveDuringThePump()
    {
        DeviceArrivals arrivals;
        QuvTypeRef center = QuvDeviceCenterGetDistributedCenter();
        QuvDeviceCenterRegisterDeviceObserver(center, &arrivals, nullptr, &DeviceArrivals::heard);
        QCOMPARE(arrivals.count, 0);
        // The pages' pattern: pump, sleep, without returning to the event loop.
        int delivered = 0;
        for (int turn = 0; turn < 50 && arrivals.count == 0; ++turn) {
            delivered += utilities->processDeviceEvents();
            utilities->sleepMs(50);
        }
        QuvDeviceCenterUnregisterDeviceObserver(center, &arrivals, nullptr);
        QVERIFY(arrivals.count > 0);
        QVERIFY(delivered >= arrivals.count);
        QVERIFY(!arrivals.onOtherThread);
    }

    void primariesLogNames()
    {
        QCOMPARE(QString(utilities->rgbPrimariesLogName(0)), QString("AdobeRGB"));
        QCOMPARE(QString(utilities->rgbPrimariesLogName(8)), QString("Cusyom_uv"));
        QCOMPARE(QString(utilities->rgbPrimariesLogName(10)), QString("PAL-SECAM"));
        QCOMPARE(QString(utilities->rgbPrimariesLogName(11)), QString("Unknown"));
        QCOMPARE(QString(utilities->rgbPrimariesLogName(-1)), QString("Unknown"));
    }

    void resultMessagesRememberTheAnswer()
    {
        closer.tick = true;
        closer.closeNext();
        utilities->showMeasurementResult(true);
        QCOMPARE(closer.texts.size(), 1);
        QCOMPARE(closer.texts.last(), QString("Measurement successfully completed.\nClick \"Save\" to keep your "
                                              "measurement\nfor future use.\nClick \"Next\" to continue to the next step."));
        // Not shown again; the failure text still is.
        utilities->showMeasurementResult(true);
        QCOMPARE(closer.texts.size(), 1);
        closer.tick = false;
        closer.closeNext();
        utilities->showMeasurementResult(false);
        QCOMPARE(closer.texts.size(), 2);
        QCOMPARE(closer.texts.last(),
                 QString("Measurement completed with errors.\nVerify all parameters and re-measure if necessary"));
        QVERIFY(!QPixmap(":/Marendo/glossycheckgreen.png").isNull());
        QVERIFY(!QPixmap(":/Marendo/RedX.png").isNull());
    }

    void countsProcessesByExecutableName()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath("FooTray");
        QVERIFY(QFile::copy("/bin/sleep", copy));
        QCOMPARE(utilities->countRunningProcesses("FooTray"), 0);
        QProcess sleeper;
        sleeper.start(copy, {"30"});
        QVERIFY(sleeper.waitForStarted());
        QCOMPARE(utilities->countRunningProcesses("FooTray"), 1);
        QCOMPARE(utilities->countRunningProcesses("FooTra"), 0);
        sleeper.kill();
        sleeper.waitForFinished();
    }

    void launchesTheTrayProgramOnce()
    {
        QTemporaryDir folder;
        AppLayout::setApplicationDirOverride(folder.path() + "/bin");
        QDir().mkpath(folder.path() + "/bin");
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        const QString tray = AppLayout::trayExecutable(base);
        QVERIFY(tray.endsWith("/bin/" + base + "Tray"));

        // Missing program: the warning names it.
        closer.closeNext();
        utilities->launchTrayProgram();
        QCOMPARE(closer.texts.last(), QString("Unable to launch %1Tray. Please reinstall Palimor.").arg(base));

        // The tray stands in as a script that runs a copy of sleep under the tray's name.
        QDir().mkpath(folder.path() + "/real");
        QVERIFY(QFile::copy("/bin/sleep", folder.path() + "/real/" + base + "Tray"));
        QFile script(tray);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QString("#!/bin/sh\necho $$ >> '%1/starts'\nexec '%1/real/%2Tray' 30\n")
                         .arg(folder.path(), base).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        utilities->launchTrayProgram();
        QTRY_COMPARE(utilities->countRunningProcesses(base + "Tray"), 1);
        utilities->launchTrayProgram();
        QTest::qWait(300);
        QFile starts(folder.path() + "/starts");
        QVERIFY(starts.open(QIODevice::ReadOnly));
        const QList<QByteArray> pids = starts.readAll().trimmed().split('\n');
        QCOMPARE(pids.size(), 1);
        ::kill(pids.first().toInt(), SIGTERM);
        AppLayout::setApplicationDirOverride(QString());
    }
};

PALIMOR_TEST_MAIN(TestUtilitiesMeasurement)
#include "tst_UtilitiesMeasurement.moc"
