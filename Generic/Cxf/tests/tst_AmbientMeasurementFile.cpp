/*
 * Saves ambient measurements as CxF files and checks the result on disk, by reading the luminance
 * back out of the text and by listing the folder. One test covers a save over an existing file,
 * the other the saves that must fail.
 */
#include "AmbientMeasurementFile.h"

#include "ColorValue.h"
#include "CxfWrapper.h"
#include "MeasuredColorValue.h"
#include "TestEnvironment.h"
#include "XYZColorValue.h"
#include "YxyColorValue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The two negative results tell failures apart: -2 means the text could not be read, -1 that
// reading succeeded but left the luminance unset.
double luminanceIn(const QString& text)
{
    Quvx::MeasuredColorValue read(ILLUMINATION_AMBIENT, nullptr);
    double luminance = -1;
    return CxfWrapper::getInstance()->deSerializeAttributesFromCxf(text, read, luminance) ? luminance : -2;
}

}

class TestAmbientMeasurementFile : public QObject
{
    Q_OBJECT

private slots:
    void secondSaveReplacesTheFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ambient.cxf"));
        Quvx::MeasuredColorValue first(ILLUMINATION_AMBIENT, nullptr);
        QVERIFY(first.addColorValue(new Quvx::YxyColorValue(120.5, 0.3457, 0.3585)));
        QVERIFY(saveAmbientMeasurementAsCxf(first, path));
        QCOMPARE(luminanceIn(readText(path)), 120.5);

        Quvx::MeasuredColorValue second(ILLUMINATION_AMBIENT, nullptr);
        QVERIFY(second.addColorValue(new Quvx::YxyColorValue(80.25, 0.3127, 0.329)));
        QVERIFY(saveAmbientMeasurementAsCxf(second, path));
        const QString text = readText(path);
        QCOMPARE(luminanceIn(text), 80.25);
        // A second opening tag would mean the new document was appended to the old one. Closing
        // tags begin with "</" and are not counted.
        QCOMPARE(text.count(QStringLiteral("<cc:CxF")), 1);
        // Hidden files are listed too, so a leftover temporary file would raise the count above 1.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void failuresLeaveTheDiskAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ambient.cxf"));
        Quvx::MeasuredColorValue empty(ILLUMINATION_AMBIENT, nullptr);
        QVERIFY(!saveAmbientMeasurementAsCxf(empty, path));
        QVERIFY(!QFile::exists(path));

        Quvx::MeasuredColorValue valid(ILLUMINATION_AMBIENT, nullptr);
        QVERIFY(valid.addColorValue(new Quvx::XYZColorValue(95.047, 100, 108.883)));
        QVERIFY(saveAmbientMeasurementAsCxf(valid, path));
        const QString kept = readText(path);
        // The refused save now meets an existing file, which must keep its text.
        QVERIFY(!saveAmbientMeasurementAsCxf(empty, path));
        QCOMPARE(readText(path), kept);

        // The measurement is valid here; the save has to fail because the folder "missing" does
        // not exist.
        QVERIFY(!saveAmbientMeasurementAsCxf(valid, dir.filePath(QStringLiteral("missing/ambient.cxf"))));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestAmbientMeasurementFile)
#include "tst_AmbientMeasurementFile.moc"
