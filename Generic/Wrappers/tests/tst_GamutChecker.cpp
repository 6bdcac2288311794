// Gamut checks against the boundary of a profile, with the built-in sRGB
// profile as a gamut whose inside is known.

#include "FileUtilities.h"
#include "GamutChecker.h"
#include "Logger.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName("Logger.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString builtinProfile(const QString& name)
{
    return PalimorTest::stageDir() + "/Resources/Profiles/" + name;
}

struct LabColor {
    explicit LabColor(double l, double a, double b)
    {
        const double values[3] = {l, a, b};
        handle = QuvColorCreate(values, 3, kQuvColorSpace_Lab, nullptr, nullptr);
    }
    ~LabColor() { QuvColorRelease(handle); }
    QuvColorRef handle;
};

}

class TestGamutChecker : public QObject
{
    Q_OBJECT

private slots:
    void answersWithTheProfilesGamut()
    {
        GamutChecker checker;
        QVERIFY(checker.setProfile(builtinProfile("sRGB-Profile.icc")));
        const LabColor grey(50, 0, 0);
        const LabColor beyond(50, 100, -100);
        QVERIFY(!checker.isOutOfGamut(grey.handle));
        QVERIFY(checker.isOutOfGamut(beyond.handle));
        // The same colours given by their coordinates.
        QVERIFY(!checker.isOutOfGamut(50, 0, 0));
        QVERIFY(checker.isOutOfGamut(50, 100, -100));
    }

    // Without a boundary nothing is out of gamut, and the log says why; a
    // failed second profile drops the first boundary.
    void withoutABoundaryNothingIsOut()
    {
        const LabColor beyond(50, 100, -100);
        GamutChecker checker;
        QVERIFY(!checker.isOutOfGamut(beyond.handle));
        QVERIFY(mainLogText().contains("GamutChecker::isOutOfGamut(): No active profile."));

        QVERIFY(checker.setProfile(builtinProfile("sRGB-Profile.icc")));
        QVERIFY(checker.isOutOfGamut(beyond.handle));
        QVERIFY(!checker.setProfile(builtinProfile("Lab-Profile.icm")));
        QVERIFY(!checker.isOutOfGamut(beyond.handle));
        QVERIFY(!checker.setProfile(QStringLiteral("/nonexistent/profile.icc")));
        QVERIFY(!checker.isOutOfGamut(beyond.handle));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestGamutChecker)
#include "tst_GamutChecker.moc"
