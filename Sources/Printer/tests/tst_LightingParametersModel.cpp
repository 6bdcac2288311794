/*
 * Exercises LightingParametersModel from outside: the table of CIE illuminants it offers, the
 * ambient readings it takes from text and saved files, and the lighting files it writes and reads
 * back. Tests that pass a LightingInfo to the model read the outcome from that record, since
 * choosing an illuminant changes it; tests that pass null need just the table or the text parser.
 * Tests of saved measurements share one folder on disk. They empty it at the start, because a
 * failed check returns early and skips the clean-up at the end.
 */
#include <AmbientMeasurementFile.h>
#include <LightingInfo.h>
#include <LightingParametersModel.h>
#include <LogText.h>
#include <MeasuredColorValue.h>
#include <SpectralColorValue.h>
#include <StringsFactory.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkspaceUtilities.h>
#include <XYZColorValue.h>

#include <QtTest>

#include <algorithm>

namespace {

// Gives back the path on success and a null string when the file cannot be opened. The file is
// closed as the function returns, so its content is on disk before the caller hands the path on.
QString writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text);
    return path;
}

// Band i holds 40 + tilt × i: a tilt of 1 runs from 40 to 75, a tilt of 0.5 from 40 to 57.5. With
// a positive tilt the curve rises throughout, which is how savedMeasurements() recognises it.
QVector<double> boothSpectrum(double tilt)
{
    QVector<double> bands;
    for (int i = 0; i < 36; ++i)
        bands << 40.0 + tilt * i;
    return bands;
}

// A saved ambient measurement, with or without a spectrum.
bool saveAmbient(const QString& name, bool withSpectrum, double tilt = 1.0)
{
    // clearAmbientFolder() removes the folder itself, so it has to be made again before a file can
    // be saved in it.
    QDir().mkpath(WorkspaceUtilities::ambientMeasurementsFolderForVexa());
    Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
    if (withSpectrum)
        measured.addColorValue(new Quvx::SpectralColorValue(boothSpectrum(tilt), KOVA));
    else
        measured.addColorValue(new Quvx::XYZColorValue(95.0, 100.0, 80.0));
    // The name is joined on directly, so the folder string must already end in a separator.
    return saveAmbientMeasurementAsCxf(measured, WorkspaceUtilities::ambientMeasurementsFolderForVexa() + name + QStringLiteral(".cxf"));
}

void clearAmbientFolder()
{
    QDir(WorkspaceUtilities::ambientMeasurementsFolderForVexa()).removeRecursively();
}

}

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first, to
// fill the rows of its namesake. A new test has to be declared here to run.
class tst_LightingParametersModel : public QObject
{
    Q_OBJECT
private slots:
    void predefinedIlluminantsCarryEngineSpectra_data();
    void predefinedIlluminantsCarryEngineSpectra();
    void spectraFollowCieTables();
    void tableIsBuiltOnce();
    void recordStartsAtD50();
    void asciiReadings_data();
    void asciiReadings();
    void savedMeasurements();
    void savedMeasurementWithoutSpectrum();
    void lightingFileRoundTrip_data();
    void lightingFileRoundTrip();
    void lightingFileRestoresItsAmbientFile();
};

void tst_LightingParametersModel::asciiReadings_data()
{
    // A space of -1 marks text that must be refused; logged then holds the fragment expected in
    // the main log. For accepted text logged is empty and goes unused.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("space");
    QTest::addColumn<QString>("logged");
    QByteArray spectrum;
    QByteArray shortSpectrum;
    for (int i = 0; i < 36; ++i) {
        // Writes 50 to 85, with a line break after every sixth number, so the 36 values span six
        // lines. The short text stops at 84 and stays on one line: 35 numbers, one too few for a
        // spectrum.
        spectrum += QByteArray::number(50 + i) + (i % 6 == 5 ? "\n" : " ");
        if (i < 35)
            shortSpectrum += QByteArray::number(50 + i) + ' ';
    }
    // Three numbers are taken as XYZ. Blank, tab and line break all occur as separators here.
    QTest::newRow("XYZ") << QByteArray("96.42 100\t82.49\n") << int(kQuvColorSpace_XYZ) << QString();
    QTest::newRow("spectrum") << spectrum << int(kQuvColorSpace_Spectral) << QString();
    QTest::newRow("35 numbers") << shortSpectrum << -1 << QStringLiteral("coordinates=35.");
    QTest::newRow("not numbers") << QByteArray("hell dunkel") << -1 << QStringLiteral("coordinates=0.");
}

void tst_LightingParametersModel::asciiReadings()
{
    QFETCH(QByteArray, text);
    QFETCH(int, space);
    QFETCH(QString, logged);
    QTemporaryDir folder;
    const QString path = writeText(folder.filePath(QStringLiteral("licht.txt")), text);
    TestChartInfo chart;
    LightingParametersModel model(nullptr, &chart, nullptr);
    Quvx::MeasuredColorValue measured(ILLUMINATION_AMBIENT, nullptr);
    // Remembering the log before the call limits the search below to new text; a message left by
    // an earlier row cannot satisfy it.
    const QString before = PalimorTest::mainLogText();
    QCOMPARE(model.readMeasurementFromAscii(path, measured), space >= 0);
    Quvx::ColorValue* value = nullptr;
    // Finding a value in the expected space shows that the count of numbers, 3 or 36, decided how
    // they were stored.
    if (space >= 0)
        QVERIFY(measured.color().colorValue(static_cast<QuvColorSpace>(space), value));
    else
        QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(logged));
}

void tst_LightingParametersModel::savedMeasurements()
{
    StringsFactory::getInstance()->init(); // as at start-up
    clearAmbientFolder();
    TestChartInfo chart;
    LightingInfo lighting;
    LightingParametersModel model(nullptr, &chart, &lighting);
    QVERIFY(saveAmbient(QStringLiteral("Kabine"), true));
    QCOMPARE(model.savedMeasurementNames(), QStringList{QStringLiteral("Kabine")});
    // With a single saved measurement removal is refused; once "Fenster" has been added further
    // down it is allowed.
    QVERIFY(!model.canRemoveSavedMeasurement());

    // A file called "None" is never chosen.
    QVERIFY(saveAmbient(QStringLiteral("None"), true, 2.0));
    model.selectSavedMeasurement(QStringLiteral("None"));
    // The record still holds the D50 that the model put there when it was constructed.
    QCOMPARE(lighting.illuminant().name(), QStringLiteral("CIE Illuminant D50"));
    // Taken away again so that the list checked at the end holds the booth and window files and
    // nothing else.
    QVERIFY(QFile::remove(WorkspaceUtilities::ambientMeasurementsFolderForVexa() + QStringLiteral("None.cxf")));

    // The choice is the shared lighting record's viewing illuminant.
    model.selectSavedMeasurement(QStringLiteral("Kabine"));
    QVERIFY(model.isSavedMeasurement());
    QCOMPARE(lighting.illuminant().name(), QStringLiteral("Kabine"));
    // The booth's spectrum rises from blue to red; D50's does not.
    const QVector<double> bands = lighting.illuminant().spectrum().coordinates();
    QCOMPARE(bands.size(), 36);
    // A flat spectrum would count as sorted too, hence the extra check that the last band exceeds
    // the first.
    QVERIFY(std::is_sorted(bands.cbegin(), bands.cend()) && bands.last() > bands.first());

    QVERIFY(saveAmbient(QStringLiteral("Fenster"), true, 0.5));
    QVERIFY(model.canRemoveSavedMeasurement());
    // Removing the measurement in use must not leave the record pointing at it: the choice moves
    // to the one that remains.
    model.removeSavedMeasurement(QStringLiteral("Kabine"));
    QCOMPARE(model.savedMeasurementNames(), QStringList{QStringLiteral("Fenster")});
    QCOMPARE(lighting.illuminant().name(), QStringLiteral("Fenster"));
    clearAmbientFolder();
}

// A measurement holding XYZ alone cannot serve as a viewing illuminant, so selecting it changes
// nothing in the choice. The view is still told to refresh, which lets it drop the name the user
// picked.
void tst_LightingParametersModel::savedMeasurementWithoutSpectrum()
{
    clearAmbientFolder();
    QVERIFY(saveAmbient(QStringLiteral("Nur XYZ"), false));
    TestChartInfo chart;
    LightingInfo lighting;
    LightingParametersModel model(nullptr, &chart, &lighting);
    // F11 differs from the D50 a new model starts with, so a fallback to the default would show.
    // The spy is created afterwards and does not count signals from this call.
    model.setCieIlluminant(kQuvIlluminant_F11);
    QSignalSpy view(&model, &LightingParametersModel::sgUpdateView);
    model.selectSavedMeasurement(QStringLiteral("Nur XYZ"));
    QCOMPARE(view.count(), 1);
    QCOMPARE(model.standardIlluminantType(), int(kQuvIlluminant_F11));
    clearAmbientFolder();
}

// The daylight temperatures of the lighting page, from its lowest (2500 K,
// below the CIE daylight series) up.
void tst_LightingParametersModel::lightingFileRoundTrip_data()
{
    // 5600 K lies inside the CIE daylight series, which begins at 4000 K; 3999 K falls just short
    // of it. Each must come back from the file unchanged.
    QTest::addColumn<double>("kelvin");
    QTest::newRow("5600 K") << 5600.0;
    QTest::newRow("2500 K") << 2500.0;
    QTest::newRow("3999 K") << 3999.0;
}

void tst_LightingParametersModel::lightingFileRoundTrip()
{
    QFETCH(double, kelvin);
    QTemporaryDir folder;
    // The blank and the umlaut in the name check that the path survives both writing and reading.
    const QString path = folder.filePath(QStringLiteral("Tageslicht ä.lxf"));
    TestChartInfo chart;
    LightingInfo lighting;
    LightingParametersModel model(nullptr, &chart, &lighting);
    model.setDaylightTemperature(kelvin);
    QCOMPARE(lighting.illuminant().spectrum().coordinates().size(), 36);
    QVERIFY(model.saveLightingSettings(path));

    LightingInfo other;
    LightingParametersModel reader(nullptr, &chart, &other);
    // A new reader starts on a named standard illuminant, so the change to true after loading is
    // due to the file.
    QVERIFY(!reader.hasMeasuredSpectrum());
    QSignalSpy animated(&reader, &LightingParametersModel::sgAnimateUpdate);
    QVERIFY(reader.loadLightingSettings(path));
    QCOMPARE(reader.illuminantKind(), int(ViewingIlluminant::DaylightKind));
    QCOMPARE(reader.daylightTemperature(), kelvin);
    // An unnamed illuminant counts as measured.
    QVERIFY(reader.hasMeasuredSpectrum());
    QCOMPARE(animated.count(), 1);

    // Broken XML must fail without touching the state: the temperature loaded before is still
    // there afterwards.
    const QString damaged = writeText(folder.filePath(QStringLiteral("kaputt.lxf")), "<cxf>nur halb");
    QVERIFY(!reader.loadLightingSettings(damaged));
    QCOMPARE(reader.daylightTemperature(), kelvin);
}

// A lighting file carries the ambient measurement it was based on. Loading it puts the measurement
// back into the ambient folder if it is gone, and leaves an existing one alone.
void tst_LightingParametersModel::lightingFileRestoresItsAmbientFile()
{
    clearAmbientFolder();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kabine.lxf"));
    TestChartInfo chart;
    LightingInfo lighting;
    LightingParametersModel model(nullptr, &chart, &lighting);
    QVERIFY(saveAmbient(QStringLiteral("Leuchtkasten"), true));
    model.selectSavedMeasurement(QStringLiteral("Leuchtkasten"));
    QVERIFY(model.saveLightingSettings(path));
    // With the folder gone, the measurement found later can have come from nowhere but the
    // lighting file.
    clearAmbientFolder();

    LightingInfo other;
    LightingParametersModel reader(nullptr, &chart, &other);
    QVERIFY(reader.loadLightingSettings(path));
    const QString ambient = WorkspaceUtilities::ambientMeasurementsFolderForVexa() + QStringLiteral("Leuchtkasten.cxf");
    QVERIFY(QFile::exists(ambient));
    // The second load finds the measurement in place. An unchanged modification time shows that it
    // was not written again.
    const QDateTime written = QFileInfo(ambient).lastModified();
    QVERIFY(reader.loadLightingSettings(path));
    QCOMPARE(QFileInfo(ambient).lastModified(), written);
    QCOMPARE(reader.savedMeasurementNames(), QStringList{QStringLiteral("Leuchtkasten")});
    clearAmbientFolder();
}

void tst_LightingParametersModel::predefinedIlluminantsCarryEngineSpectra_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    // Names and numbers are paired by position, so both lists must keep the same length and order;
    // the third pair, for instance, is "A" with 7.
    const QStringList names{"D50", "D65", "A", "F1", "F2", "F3", "F7", "F8", "F9", "F10", "F11", "F12"};
    const QList<int> types{1, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int i = 0; i < types.size(); ++i)
        QTest::newRow(qPrintable(names[i])) << types[i] << QStringLiteral("CIE Illuminant ") + names[i];
}

void tst_LightingParametersModel::predefinedIlluminantsCarryEngineSpectra()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    TestChartInfo chart;
    LightingParametersModel model(nullptr, &chart, nullptr);
    const ViewingIlluminantMap* illuminants = model.viewingIlluminants();
    QCOMPARE(illuminants->size(), 12);
    QVERIFY(illuminants->contains(type));

    const ViewingIlluminant& illuminant = illuminants->value(type);
    QCOMPARE(illuminant.name(), name);
    QCOMPARE(illuminant.kind(), int(ViewingIlluminant::StandardKind));
    QCOMPARE(illuminant.illuminantType(), type);
    const QVector<double> bands = illuminant.spectrum().coordinates();
    QCOMPARE(bands.size(), 36);
    QCOMPARE(illuminant.spectrum().range().start, 380.0);
    // The engine's own spectrum of that illuminant, band for band.
    QCOMPARE(bands, ViewingIlluminant(QuvIlluminantType(type)).spectrum().coordinates());
    // Two spectra full of zeros would also compare equal; a positive peak rules that out.
    QVERIFY(*std::max_element(bands.cbegin(), bands.cend()) > 0.0);
}

// Relative spectral power of the CIE tables at 380 and 560 nm.
void tst_LightingParametersModel::spectraFollowCieTables()
{
    TestChartInfo chart;
    LightingParametersModel model(nullptr, &chart, nullptr);
    const ViewingIlluminantMap* illuminants = model.viewingIlluminants();
    // Bands start at 380 nm and lie 10 nm apart, so index 18 is 380 + 180 = 560 nm, where the CIE
    // tables are scaled to 100.
    const QVector<double> d65 = illuminants->value(kQuvIlluminant_D65).spectrum().coordinates();
    const QVector<double> a = illuminants->value(kQuvIlluminant_A).spectrum().coordinates();
    QCOMPARE(d65.value(0), 49.9755);
    QCOMPARE(d65.value(18), 100.0);
    // The reference is written to four decimals, so the comparison allows an error of that size.
    QVERIFY(qAbs(a.value(0) - 9.7951) < 1e-4);
    QCOMPARE(a.value(18), 100.0);
    QCOMPARE(illuminants->value(kQuvIlluminant_D50).spectrum().coordinates().value(18), 100.0);
}

// All models hand out one shared table. The second model is destroyed before the last checks,
// which shows that the table does not go with it and that the static accessor reaches it without
// an instance.
void tst_LightingParametersModel::tableIsBuiltOnce()
{
    TestChartInfo chart;
    LightingParametersModel first(nullptr, &chart, nullptr);
    const ViewingIlluminantMap* table = first.viewingIlluminants();
    const QString d50 = table->value(kQuvIlluminant_D50).name();
    {
        LightingParametersModel second(nullptr, &chart, nullptr);
        QCOMPARE(second.viewingIlluminants(), table);
    }
    QCOMPARE(LightingParametersModel::viewingIlluminants()->size(), 12);
    QCOMPARE(table->value(kQuvIlluminant_D50).name(), d50);
    QVERIFY(!table->contains(kQuvIlluminant_D55));
    QVERIFY(!table->contains(kQuvIlluminant_E));
}

void tst_LightingParametersModel::recordStartsAtD50()
{
    TestChartInfo chart;
    LightingInfo lighting;
    // Starting from 6500 K daylight makes the reset visible: the D50 found below must have been
    // set by the model's constructor.
    lighting.setIlluminant(ViewingIlluminant(6500.0));
    LightingParametersModel model(nullptr, &chart, &lighting);
    const ViewingIlluminant& illuminant = lighting.illuminant();
    QCOMPARE(illuminant.name(), QStringLiteral("CIE Illuminant D50"));
    QCOMPARE(illuminant.kind(), int(ViewingIlluminant::StandardKind));
    QCOMPARE(illuminant.illuminantType(), int(kQuvIlluminant_D50));
    // A standard illuminant has no daylight temperature, which is reported as -1.
    QCOMPARE(illuminant.daylightTemperature(), -1.0);
    QCOMPARE(illuminant.spectrum().coordinates().size(), 36);
    QCOMPARE(illuminant.spectrum().coordinates().value(18), 100.0);
}

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp;
// without it the class's meta-object would be undefined at link time.
PALIMOR_TEST_GUILESS_MAIN(tst_LightingParametersModel)
#include "tst_LightingParametersModel.moc"
