/*
 * Checks the printer profile settings model without any page: the black and extra ink curves,
 * editing of curve points, colour space changes, settings files, measurement conditions,
 * brightener-corrected readings and the preview picture. The model keeps a hand-edited point list,
 * read with points(), apart from the coordinates in the settings record, and many tests compare
 * the two. In both, x is the K amount and y the L position. Tests call the model and read its
 * signals from a SignalLog, where order matters as much as content. Refused input is expected to
 * emit nothing and to leave the record as it was.
 */
#include "ObcChartFixture.h"

#include <ColorToolsLogger.h>
#include <CxfWrapper.h>
#include <LogStreamCapture.h>
#include <LogText.h>
#include <MeasuredColorValue.h>
#include <NoRegularFile.h>
#include <OBCInfo.h>
#include <PlusNColor.h>
#include <PrinterProfileSettingsModel.h>
#include <ProfileSettingsInfo.h>
#include <QuartzelSDKWrapper.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkflowModel.h>
#include <WorkflowSettings.h>

#include <QtTest>

#include <memory>
#include <vector>

namespace {

using Points = QList<QPair<double, double>>;

// Turns points into plain (K, L) pairs, so that whole lists can be compared and expected values
// written as literals.
Points asPairs(const QList<BlackCoordinate>& points)
{
    Points pairs;
    for (const BlackCoordinate& point : points)
        pairs.append(qMakePair(point.x(), point.y()));
    return pairs;
}

// Records every signal of the model by name, in order, with the last curve.
struct SignalLog {
    // Tests compare this whole list, so a missing, additional or swapped signal fails them.
    QStringList names;
    QList<BlackCoordinate> curve;
    QList<int> selected;
    QList<eWorkflowStep> steps;

    // The lambdas hold this and have no receiver object that would end the connection. The log
    // must therefore not be copied or moved, and the model must not emit once the log has gone out
    // of scope.
    explicit SignalLog(PrinterProfileSettingsModel& model)
    {
        QObject::connect(&model, &PrinterProfileSettingsModel::sgRefreshPreviewImage, [this] { names << "preview"; });
        QObject::connect(&model, &PrinterProfileSettingsModel::sgColorSpaceChanged, [this] { names << "colorSpace"; });
        QObject::connect(&model, &PrinterProfileSettingsModel::sgProfileSettingsUpdated,
                         [this](const ProfileSettingsInfo*) { names << "settings"; });
        // Overwrites the curve on each signal while the name is added every time, so names shows
        // how often it came and curve only the latest samples.
        QObject::connect(&model, &PrinterProfileSettingsModel::sgUpdateCurve, [this](QList<BlackCoordinate> samples) {
            names << "curve";
            curve = samples;
        });
        QObject::connect(&model, &PrinterProfileSettingsModel::sgSelectKLPoint, [this](int index) {
            names << "select";
            selected << index;
        });
        // Writes the flag into the name, so one string comparison covers both the signal and its
        // argument.
        QObject::connect(&model, &PrinterProfileSettingsModel::sgShowBlackgenerationControls,
                         [this](bool show) { names << (show ? "controls on" : "controls off"); });
        QObject::connect(&model, &PrinterProfileSettingsModel::sgAnimateUpdate, [this](eWorkflowStep step) {
            names << "animate";
            steps << step;
        });
    }
};

}

// Each private slot is a test, and a slot whose name ends in _data supplies the rows for the one
// without that ending. A new data table therefore has to match its test's name exactly.
class tst_PrinterProfileSettingsModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void curvesHave200SamplesOnWholePositions_data();
    void curvesHave200SamplesOnWholePositions();
    void presetCurveKeepsHandEditedPointsForLater();
    void blackStartZeroInterpolatesWithoutFirstPoint();
    void addPointKeepsOrderAndRefusesClashes_data();
    void addPointKeepsOrderAndRefusesClashes();
    void removeAndMovePointKeepFourPoints();
    void extraInkPresetPoints_data();
    void extraInkPresetPoints();
    void extraInkCurveFollowsItsPreset();
    void colorSpaceChanges();
    void chartUpdateAnnouncesSettings();
    void settingsFileRoundTrip();
    void whitePointResetWithoutAColourError();
    void settingsFileFailures_data();
    void settingsFileFailures();
    void profileWithoutSettingsIsRefusedQuietly();
    void measurementConditionsOfTheChart();
    void correctedMeasurementsNeedM0M2AndGrayChart();
    void previewNeedsAnExistingPicture_data();
    void previewNeedsAnExistingPicture();

private:
    // A model whose hand-edited list holds the engine's seed plus points up to count.
    void seedPoints(int count);

    // The model is declared last and so destroyed first; it points to the four objects above it.
    std::unique_ptr<ProfileSettingsInfo> m_settings;
    std::unique_ptr<TestChartInfo> m_chart;
    std::unique_ptr<OBCInfo> m_obc;
    std::unique_ptr<PlusNColorInfo> m_inks;
    std::unique_ptr<PrinterProfileSettingsModel> m_model;
};

// Runs before every row. The black curve tests need colour space 1, so it is set before the model
// is built on the record.
void tst_PrinterProfileSettingsModel::init()
{
    m_settings.reset(new ProfileSettingsInfo);
    m_settings->setColorSpace(1);
    m_chart.reset(new TestChartInfo);
    m_obc.reset(new OBCInfo);
    m_inks.reset(new PlusNColorInfo);
    m_model.reset(new PrinterProfileSettingsModel(CxfWrapper::getInstance(), m_settings.get(), m_chart.get(),
                                                  m_obc.get(), m_inks.get()));
    // The workflow type is shared by the whole process, and one test switches it to OBC. Setting
    // it here keeps that from reaching the tests that follow.
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
}

// The model has to go before the next init() replaces the objects it points to.
void tst_PrinterProfileSettingsModel::cleanup()
{
    m_model.reset();
}

// Leaves the model with exactly count hand-edited points. The count must be at least 4:
// removePoint() does nothing at four points, so a smaller count would never end the first loop. A
// failed QVERIFY here leaves only this helper, and the calling test goes on.
void tst_PrinterProfileSettingsModel::seedPoints(int count)
{
    m_settings->setBlackCurveType(PrinterProfileSettingsModel::CustomBlackCurveType);
    // The first curve request for black, ink 0, is what fills the empty hand-edited list with the
    // engine's points.
    m_model->updateCurve(0);
    QVERIFY(m_model->points().size() >= 4);
    // Removing at index 2 spares the first two points, and with more than four points in the list
    // index 2 is never the last one.
    while (m_model->points().size() > count)
        m_model->removePoint(2);
    // Fill the gaps after the second point with points between their neighbours.
    while (m_model->points().size() < count) {
        const int before = m_model->points().size();
        // Tries the gaps in turn and stops at the first point the model accepts, because the size
        // then differs from before. The outer loop starts over with fresh neighbours.
        for (int i = 1; i + 1 < m_model->points().size() && m_model->points().size() == before; ++i) {
            const BlackCoordinate a = m_model->points().at(i);
            const BlackCoordinate b = m_model->points().at(i + 1);
            // The cast cuts the midpoint down to a whole number: L 20 and 31 give 25, which fits
            // between them. L 20 and 21 give 20, which is not above the lower neighbour, so that
            // gap is passed over.
            const int l = int((a.y() + b.y()) / 2);
            const int k = int((a.x() + b.x()) / 2);
            if (l > a.y() && l < b.y() && k != a.x() && k != b.x())
                m_model->addPoint(k, l);
        }
        // Fails when no gap takes a point; otherwise the outer loop would run for ever.
        QVERIFY2(m_model->points().size() > before, "no room for another point");
    }
    // Asks for the curve again now that the list has its final size.
    m_model->updateCurve(0);
}

// Ink 0 is black and higher numbers are the extra inks. In the last row the curve type still sets
// the black curve, which must not disturb the extra ink's samples.
void tst_PrinterProfileSettingsModel::curvesHave200SamplesOnWholePositions_data()
{
    QTest::addColumn<int>("ink");
    QTest::addColumn<int>("curveType");
    QTest::newRow("black preset") << 0 << 3;
    QTest::newRow("black hand-edited") << 0 << 8;
    QTest::newRow("extra ink 1") << 1 << 4;
}

void tst_PrinterProfileSettingsModel::curvesHave200SamplesOnWholePositions()
{
    QFETCH(int, ink);
    QFETCH(int, curveType);
    m_settings->setBlackCurveType(curveType);
    SignalLog log(*m_model);
    m_model->updateCurve(ink);
    // One request brings one curve signal and nothing else, so asking for a curve does not trigger
    // a preview or a settings update.
    QCOMPARE(log.names, QStringList{"curve"});
    QCOMPARE(log.curve.size(), 200);
    for (int i = 0; i < 200; ++i) {
        // Whole-number division, so each position appears twice: samples 0 and 1 lie at 0, samples
        // 198 and 199 at 99. Position 100 is not sampled.
        QCOMPARE(log.curve.at(i).y(), double(i / 2));
        // Interpolation may leave the range of 0 to 100 slightly; half a unit is allowed on either
        // side.
        QVERIFY(log.curve.at(i).x() >= -0.5 && log.curve.at(i).x() <= 100.5);
    }
    // Ink grows towards the dark end.
    QVERIFY(log.curve.last().x() > log.curve.first().x());
}

// Choosing a preset writes the preset's points to the record but leaves the hand-edited list
// alone. Going back to type 8 brings that list back, with its two end points fitted to the current
// black start and maximum black.
void tst_PrinterProfileSettingsModel::presetCurveKeepsHandEditedPointsForLater()
{
    seedPoints(6);
    QCOMPARE(m_model->points().size(), 6);
    const Points edited = asPairs(m_model->points());

    SignalLog log(*m_model);
    m_model->setBlackCurveType(5);
    QCOMPARE(log.names, (QStringList{"curve", "preview"}));
    // Asks the engine for the same preset with the same black start, so the record is compared
    // with the source and not with copied numbers.
    const QList<BlackCoordinate> preset =
        QuartzelSDKWrapper::instance()->getPresetBlackCurvePoints(m_settings->blackStart(), 100, 5);
    QVERIFY(!preset.isEmpty());
    QCOMPARE(asPairs(m_settings->blackCoordinates()), asPairs(preset));
    QCOMPARE(asPairs(m_model->points()), edited);

    // With 87.9 the last point must land on 87, so the value is cut and not rounded to 88. It is
    // set on the record directly, so the model meets it only at the next curve change.
    m_settings->setMaxBlack(87.9);
    m_model->setBlackCurveType(8);
    Points expected = edited;
    // The first point is pinned to K 0 at the black start and the last to the maximum black at L
    // 100. The points between keep their edited values.
    expected.first() = qMakePair(0.0, double(m_settings->blackStart()));
    expected.last() = qMakePair(87.0, 100.0);
    QCOMPARE(asPairs(m_model->points()), expected);
    QCOMPARE(asPairs(m_settings->blackCoordinates()), expected);
    QCOMPARE(m_model->blackCurveType(), 8);
}

// With a black start of 0 the curve is drawn from the second point on, although the record still
// keeps all five points. The test computes that shorter curve itself and compares all samples.
void tst_PrinterProfileSettingsModel::blackStartZeroInterpolatesWithoutFirstPoint()
{
    seedPoints(5);
    SignalLog log(*m_model);
    m_model->setBlackStart(0);
    QCOMPARE(m_model->blackStart(), 0);
    const QList<BlackCoordinate> stored = m_settings->blackCoordinates();
    QCOMPARE(stored.size(), 5);
    QCOMPARE(stored.first().y(), 0.0);

    // Repeats the engine call for 200 positions, numbered as in the model's curve with each whole
    // number twice. The K and L arrays must be equally long, and positions and values must both
    // hold the 200 entries passed as the last argument.
    auto interpolate = [](const QList<BlackCoordinate>& points) {
        std::vector<double> k, l, positions, values(200);
        for (const BlackCoordinate& point : points) {
            k.push_back(point.x());
            l.push_back(point.y());
        }
        for (int i = 0; i < 200; ++i)
            positions.push_back(i / 2);
        QuartzelSDKWrapper::instance()->getBlackCurveInterpolation(k.data(), l.data(), int(k.size()),
                                                                   positions.data(), values.data(), 200);
        return values;
    };
    // mid(1) leaves out the first point, the one at L 0, without changing the stored list.
    const std::vector<double> withoutFirst = interpolate(stored.mid(1));
    for (int i = 0; i < 200; ++i)
        QCOMPARE(log.curve.at(i).x(), withoutFirst[size_t(i)]);
}

// The three refused rows cover an L already taken, a K already taken, and a place ahead of the
// second point. Only a spot with unused K and L after the second point is accepted.
void tst_PrinterProfileSettingsModel::addPointKeepsOrderAndRefusesClashes_data()
{
    QTest::addColumn<int>("pick");       // -1: a free spot after the second point
    QTest::addColumn<bool>("sameL");     // take L of point `pick`
    QTest::addColumn<bool>("sameK");     // take K of point `pick`
    QTest::addColumn<bool>("accepted");
    QTest::newRow("free spot") << -1 << false << false << true;
    QTest::newRow("equal L") << 2 << true << false << false;
    QTest::newRow("equal K") << 2 << false << true << false;
    QTest::newRow("before the second point") << 0 << false << false << false;
}

void tst_PrinterProfileSettingsModel::addPointKeepsOrderAndRefusesClashes()
{
    QFETCH(int, pick);
    QFETCH(bool, sameL);
    QFETCH(bool, sameK);
    QFETCH(bool, accepted);
    seedPoints(4);
    // Whole values, so a clash can be asked for exactly.
    const BlackCoordinate third = m_model->points().at(2);
    m_model->movePoint(2, qRound(third.x()), qRound(third.y()));
    const QList<BlackCoordinate> points = m_model->points();
    // A spot between points 1 and 2 with K and L unused.
    int l = int((points.at(1).y() + points.at(2).y()) / 2);
    int k = int((points.at(1).x() + points.at(2).x()) / 2) + 1;
    // Picks an L ahead of the second point. First points at L 10 and 20 give 11, between the two;
    // L 10 and 11 leave no whole value between them, so 9 is used, below the first.
    if (pick == 0) {
        // Between the first two points when they leave room, else on the first one's L.
        l = int(points.at(0).y()) + 1 < int(points.at(1).y()) ? int(points.at(0).y()) + 1 : int(points.at(0).y()) - 1;
        // K is checked against both points, so that the refusal can only be due to the position
        // and not to an equal K.
        k = 1;
        QVERIFY(k != points.at(0).x() && k != points.at(1).x());
    }
    // Replaces only one coordinate with that of the picked point; the other stays free, so each
    // row tests a single clash.
    if (sameL)
        l = int(points.at(pick).y());
    if (sameK)
        k = int(points.at(pick).x());
    // Guards the test data: unless the row asks for an equal L, the chosen one must not clash by
    // accident.
    QVERIFY(sameL || (l != points.at(1).y() && l != points.at(2).y()));

    // Created only now, so the signals from seeding and moving points are not in it.
    SignalLog log(*m_model);
    m_model->addPoint(k, l);
    // A refusal is silent: no signal, and the list is exactly as before.
    if (!accepted) {
        QVERIFY(log.names.isEmpty());
        QCOMPARE(asPairs(m_model->points()), asPairs(points));
        return;
    }
    // The new point is selected before the settings are announced. It lands at index 2, directly
    // after the second point.
    QCOMPARE(log.names, (QStringList{"select", "settings"}));
    QCOMPARE(log.selected, QList<int>{2});
    QCOMPARE(m_model->points().size(), 5);
    QCOMPARE(m_model->points().at(2).x(), double(k));
    QCOMPARE(m_model->points().at(2).y(), double(l));
    for (int i = 1; i < m_model->points().size(); ++i)
        QVERIFY(m_model->points().at(i - 1).y() <= m_model->points().at(i).y());
}

// Four points are the least the model keeps. Removal and moving are tested at that limit, at the
// ends of the list and outside it.
void tst_PrinterProfileSettingsModel::removeAndMovePointKeepFourPoints()
{
    seedPoints(4);
    QCOMPARE(m_model->points().size(), 4);
    SignalLog log(*m_model);
    m_model->removePoint(1);
    QCOMPARE(m_model->points().size(), 4);
    QVERIFY(log.names.isEmpty());

    seedPoints(5);
    // The log is still connected while the points are seeded again, so what it gathered there is
    // dropped.
    log.names.clear();
    // Five points have indices 0 to 4, so 5 is just past the end and does nothing. Index -1 also
    // removes no point, but the settings signal is still sent.
    m_model->removePoint(5);
    QVERIFY(log.names.isEmpty());
    m_model->removePoint(-1);
    QCOMPARE(m_model->points().size(), 5);
    QCOMPARE(log.names, QStringList{"settings"});
    // Taken from index 3 before the removal. Once point 2 is gone it moves down to index 2, which
    // shows that the right point was removed.
    const BlackCoordinate third = m_model->points().at(3);
    m_model->removePoint(2);
    QCOMPARE(m_model->points().size(), 4);
    QCOMPARE(m_model->points().at(2).y(), third.y());

    // Moving does not pin the end points; out-of-range indices do nothing.
    log.names.clear();
    m_model->movePoint(4, 1, 1);
    m_model->movePoint(-1, 1, 1);
    QVERIFY(log.names.isEmpty());
    m_model->movePoint(0, 12, 7);
    QCOMPARE(log.names, QStringList{"settings"});
    QCOMPARE(m_model->points().at(0).x(), 12.0);
    QCOMPARE(m_model->points().at(0).y(), 7.0);
}

// Each list runs from L 0 to 100 in (K, L) pairs. Preset 3 starts at K 50 and reaches 100 at L 56,
// while preset 4 is full ink from the start. A number without a preset, such as 7 or -1, gives an
// empty list.
void tst_PrinterProfileSettingsModel::extraInkPresetPoints_data()
{
    QTest::addColumn<int>("inkCurve");
    QTest::addColumn<Points>("expected");
    QTest::newRow("0") << 0 << Points{{0, 0}, {0, 24}, {100, 64}, {100, 100}};
    QTest::newRow("1") << 1 << Points{{0, 0}, {0, 11}, {100, 56}, {100, 100}};
    QTest::newRow("2") << 2 << Points{{0, 0}, {100, 56}, {100, 100}};
    QTest::newRow("3") << 3 << Points{{50, 0}, {100, 56}, {100, 100}};
    QTest::newRow("4") << 4 << Points{{100, 0}, {100, 100}};
    QTest::newRow("7") << 7 << Points{};
    QTest::newRow("-1") << -1 << Points{};
}

void tst_PrinterProfileSettingsModel::extraInkPresetPoints()
{
    QFETCH(int, inkCurve);
    QFETCH(Points, expected);
    QCOMPARE(asPairs(PrinterProfileSettingsModel::inkCurvePoints(inkCurve)), expected);
}

// Gives extra ink 2 the preset 3, whose points are (50, 0), (100, 56) and (100, 100), and checks
// two samples of its curve against them.
void tst_PrinterProfileSettingsModel::extraInkCurveFollowsItsPreset()
{
    const QList<BlackCoordinate> before = m_settings->blackCoordinates();
    m_settings->setInkCurve(2, 3);
    SignalLog log(*m_model);
    m_model->updateCurve(2);
    QCOMPARE(log.curve.size(), 200);
    // Sample 0 lies at position 0, where the preset has K 50; a deviation below 1 is allowed for
    // the interpolation.
    QVERIFY(qAbs(log.curve.first().x() - 50) < 1.0);
    QVERIFY(qAbs(log.curve.at(120).x() - 100) < 1.0); // position 60, past 56
    // The ink's points go neither to the record nor to the hand-edited list.
    QCOMPARE(asPairs(m_settings->blackCoordinates()), asPairs(before));
    QVERIFY(m_model->points().isEmpty());
    QCOMPARE(m_model->plusNColor(2).inkCurve, 3);
}

// A workflow change takes over only a colour space it accepts: 6 and -1 are ignored in silence,
// while 0 is stored and announced.
void tst_PrinterProfileSettingsModel::colorSpaceChanges()
{
    SignalLog log(*m_model);
    m_model->onWorkflowTypeChanged(eWorkflowType::PrinterProfilePro, 6);
    m_model->onWorkflowTypeChanged(eWorkflowType::PrinterProfilePro, -1);
    QVERIFY(log.names.isEmpty());
    QCOMPARE(m_settings->colorSpace(), 1);
    m_model->onWorkflowTypeChanged(eWorkflowType::PrinterProfilePro, 0);
    QCOMPARE(log.names, QStringList{"colorSpace"});
    QCOMPARE(m_settings->colorSpace(), 0);
    // This slot stores 7 without a signal; the log still holds just the entry from the change
    // before.
    m_model->onColorSpaceChanged(7);
    QCOMPARE(m_settings->colorSpace(), 7);
    QCOMPARE(log.names, QStringList{"colorSpace"});
}

// A chart update announces everything a view depends on, in a fixed order that starts with the
// black controls. They are off for colour space 0 and on for 2.
void tst_PrinterProfileSettingsModel::chartUpdateAnnouncesSettings()
{
    m_settings->setColorSpace(0);
    SignalLog log(*m_model);
    m_model->onTestChartInfoUpdated();
    QCOMPARE(log.names, (QStringList{"controls off", "colorSpace", "settings", "curve"}));
    m_settings->setColorSpace(2);
    log.names.clear();
    m_model->onTestChartInfoUpdated();
    QCOMPARE(log.names.first(), QStringLiteral("controls on"));
    log.names.clear();
    // The plain settings update is the narrow counterpart: it sends the settings signal alone.
    m_model->onUpdateProfileSettings();
    QCOMPARE(log.names, QStringList{"settings"});
}

// A fresh record, and a reset of one that had a white point, hold the unset
// white point (type 0, -999 in each coordinate) without a colour error in
// the log: records are made on every save of a measurement file.
void tst_PrinterProfileSettingsModel::whitePointResetWithoutAColourError()
{
    Quvx::ColorToolsLogger::getInstance();
    PalimorTest::LogStreamCapture log(Quvx::ColorToolsLogger::getStream(0));
    // Created after the capture has begun, because making a record is one of the two cases that
    // must stay out of the log.
    ProfileSettingsInfo fresh;
    ProfileSettingsInfo used;
    // Gives the second record a real white point, so that the reset has something to clear.
    used.profileWhitePointType = 2;
    used.profileWhitePoint = Quvx::LabColorValue(95.1, 1.2, -3.4);
    used.reset(true);
    for (const ProfileSettingsInfo* record : {&fresh, &used}) {
        QCOMPARE(record->profileWhitePointType, 0);
        QCOMPARE(record->profileWhitePoint.coordinates(), (QVector<double>{-999, -999, -999}));
    }
    QVERIFY2(log.text().isEmpty(), qPrintable(log.text()));
}

// Saves a changed record, resets it and loads the file back. The values differ from the defaults
// so that a load that did nothing would be noticed.
void tst_PrinterProfileSettingsModel::settingsFileRoundTrip()
{
    m_model->setBlackCurveType(6);
    m_model->setBlackStart(20);
    m_model->setMaxBlack(90);
    m_settings->setInkLimit(310);
    m_settings->setSaturation(70);
    m_settings->setAToBTableSize(2);
    // The space and the non-ASCII letter check that the path survives both writing and reading.
    const QString path = PalimorTest::homeDir() + QStringLiteral("/settings ü.sxf");
    QVERIFY(m_model->saveProfileSettings(path));
    QCOMPARE(WorkflowSettings::instance()->lastUsedProfileConfiguration(), path);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(!bytes.isEmpty());
    // Invalid bytes would become replacement characters when decoded and come out differently when
    // encoded again, so equality shows that the file is valid UTF-8.
    QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);

    // Wipes the saved values from memory; the curve type is back at 4, so the 6 found later can
    // only come from the file.
    m_settings->reset(true);
    m_settings->setColorSpace(1);
    QCOMPARE(m_settings->blackCurveType(), 4);
    SignalLog log(*m_model);
    QVERIFY(m_model->loadProfileSettings(path, false));
    // The step animation comes first, then the same four signals in the same order as after a
    // chart update.
    QCOMPARE(log.names, (QStringList{"animate", "controls on", "colorSpace", "settings", "curve"}));
    QCOMPARE(log.steps, QList<eWorkflowStep>{eWorkflowStep::ProfileSettings});
    QCOMPARE(m_settings->blackCurveType(), 6);
    QCOMPARE(m_settings->blackStart(), 20);
    QCOMPARE(m_settings->maxBlack(), 90.0);
    QCOMPARE(m_settings->inkLimit(), 310.0);
    QCOMPARE(m_settings->saturation(), 70.0);
    QCOMPARE(m_settings->aToBTableSize(), 2);
}

// A null byte array means that no file is made, which leads to the "not found" line. The second
// row makes a file that opens but holds no settings, which fails later, at de-serializing.
void tst_PrinterProfileSettingsModel::settingsFileFailures_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("logged");
    QTest::newRow("missing") << "missing.sxf" << QByteArray() << "Profile Configuration file not found - ";
    QTest::newRow("not CxF3") << "plain.sxf" << QByteArray("just some text\n")
                              << "Failed to de-serialize profile configuration from - ";
}

void tst_PrinterProfileSettingsModel::settingsFileFailures()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);
    const QString path = PalimorTest::homeDir() + QLatin1Char('/') + fileName;
    // Tests for null, not for empty, so a row with an existing but empty file could be added. The
    // file object closes at the end of this block, which puts the text on disk before the load.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    m_settings->setBlackCurveType(2);
    m_settings->setInkLimit(280);
    // Remembers how long the log was, so that only lines added from here on are searched and an
    // earlier test's message cannot satisfy the check.
    const QString before = PalimorTest::mainLogText();
    SignalLog log(*m_model);
    QVERIFY(!m_model->loadProfileSettings(path, true));
    QVERIFY(log.names.isEmpty());
    QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(logged + path));
    // A failed load must not leave a half-changed record: both values set before it are still
    // there.
    QCOMPARE(m_settings->blackCurveType(), 2);
    QCOMPARE(m_settings->inkLimit(), 280.0);
}

// Covers saving to an empty name, saving to a folder that does not exist, and reading settings
// from a file that is no profile.
void tst_PrinterProfileSettingsModel::profileWithoutSettingsIsRefusedQuietly()
{
    const QString before = PalimorTest::mainLogText();
    QVERIFY(!m_model->saveProfileSettings(QString()));
    QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(QStringLiteral("Empty save file name")));
    // A folder that does not exist: nothing written, the last used file stays.
    const QString unwritable = PalimorTest::homeDir() + QStringLiteral("/no such folder/settings.sxf");
    const QString lastUsed = WorkflowSettings::instance()->lastUsedProfileConfiguration();
    QVERIFY(!m_model->saveProfileSettings(unwritable));
    QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(
        QStringLiteral("Could not save file, error opening file. filename: ") + unwritable));
    QVERIFY(!QFile::exists(unwritable));
    QCOMPARE(WorkflowSettings::instance()->lastUsedProfileConfiguration(), lastUsed);

    // A file that is no profile carries no settings: refused without a line of its own.
    const QString path = PalimorTest::homeDir() + QStringLiteral("/not-a-profile.icc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a profile");
    // Closed by hand because the object lives to the end of the test, and the text has to be on
    // disk before the model reads it.
    file.close();
    // A second mark, taken after the failed saves, so that only the lines of the profile read are
    // searched.
    const QString beforeProfile = PalimorTest::mainLogText();
    SignalLog log(*m_model);
    QVERIFY(!m_model->deSerializeAndUpdateFromProfile(path));
    QVERIFY(log.names.isEmpty());
    QVERIFY(!PalimorTest::mainLogText().mid(beforeProfile.size()).contains(QStringLiteral("Failed to deSerialize")));
}

// Conditions are written to the caller's list. A chart without patches leaves that list as it was,
// so callers have to clear it themselves.
void tst_PrinterProfileSettingsModel::measurementConditionsOfTheChart()
{
    QList<eIlluminationMode> conditions{ILLUMINATION_AMBIENT};
    m_model->measurementConditions(conditions);
    QCOMPARE(conditions, QList<eIlluminationMode>{ILLUMINATION_AMBIENT});

    ObcChartFixture::fill(*m_chart);
    conditions.clear();
    m_model->measurementConditions(conditions);
    QVERIFY(conditions.contains(ILLUMINATION_M0));
    QVERIFY(conditions.contains(ILLUMINATION_M2));

    // For OBC the chart still has M0 and M2, yet only the custom condition is offered, standing
    // for the corrected readings.
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
    conditions.clear();
    m_model->measurementConditions(conditions);
    QCOMPARE(conditions, QList<eIlluminationMode>{ILLUMINATION_CUSTOM});
}

// Adds the requirements one at a time: chart patches, readings in both M0 and M2, and grey patches
// the engine can read. Each step fails until the last one is met.
void tst_PrinterProfileSettingsModel::correctedMeasurementsNeedM0M2AndGrayChart()
{
    // Starts with one patch in it, so finding the list empty proves that a failed call clears it.
    QList<Quvx::Patch> corrected{Quvx::Patch()};
    QList<Quvx::Patch> measured{ObcChartFixture::printedPatch(5, 0, true)};
    // No chart patches.
    QVERIFY(!m_model->obcCorrectedMeasurements(measured, corrected));
    QVERIFY(corrected.isEmpty());

    ObcChartFixture::fill(*m_chart);
    QList<Quvx::Patch> m0Only{ObcChartFixture::printedPatch(5, 0, false)};
    // The chart is filled now, so this refusal is due to the reading that has M0 but no M2.
    QVERIFY(!m_model->obcCorrectedMeasurements(m0Only, corrected));
    // No gray chart.
    QVERIFY(!m_model->obcCorrectedMeasurements(measured, corrected));

    // Gray patches the engine cannot read.
    m_obc->setPatches({Quvx::Patch()});
    const QString before = PalimorTest::mainLogText();
    QVERIFY(!m_model->obcCorrectedMeasurements(measured, corrected));
    QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(QStringLiteral(
        "PrinterProfileSettingsView::loadWhitePointFromCurrentMeasurement() getOBCCorrectedMeasurements() failed.")));
    QVERIFY(corrected.isEmpty());

    // A measured gray chart gives one corrected copy per measurement, under M2 only.
    QList<Quvx::Patch> grays;
    // Eight greys for levels 2 to 9, so a level's index is the level minus 2: level 8 is at 6 and
    // level 5 at 3. N65 and N35 are pointed at levels 6 and 3, as there are no half levels.
    for (int level = 2; level <= 9; ++level)
        grays.append(ObcChartFixture::printedPatch(level, 0, true));
    m_obc->setPatches(grays);
    m_obc->setN8Index(6);
    m_obc->setN65Index(4);
    m_obc->setN5Index(3);
    m_obc->setN35Index(1);
    QList<Quvx::Patch> chart = m_chart->patches();
    QVERIFY(m_model->obcCorrectedMeasurements(chart, corrected));
    QCOMPARE(corrected.size(), chart.size());
    Quvx::MeasuredColorValue* value = nullptr;
    // The first result holds M2 but no M0, so a caller must ask for corrected readings under M2.
    // The pointer only receives the value found and is not used further.
    QVERIFY(corrected.first().measuredColor(ILLUMINATION_M2, value));
    QVERIFY(!corrected.first().measuredColor(ILLUMINATION_M0, value));
}

// The helper fills the table with the paths that are no regular file; it has to come first, as it
// also declares the kind column that the last row uses.
void tst_PrinterProfileSettingsModel::previewNeedsAnExistingPicture_data()
{
    PalimorTest::addNoRegularFileRows();
    QTest::newRow("missing") << "missing";
}

// A FIFO kept the engine's read waiting for a writer for ever.
void tst_PrinterProfileSettingsModel::previewNeedsAnExistingPicture()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    // Nothing is created for the missing row; for the others the helper makes an entry of the
    // given kind in the temporary folder.
    const QString path = kind == QLatin1String("missing") ? folder.filePath(QStringLiteral("none.tif"))
                                                          : PalimorTest::noRegularFile(folder, "picture.tif", kind);
    QVERIFY(!path.isEmpty());
    // The two cases have to be told apart in the log: a path that does not exist, and one that
    // exists but is no regular file.
    const QString logged = kind == QLatin1String("missing") ? QStringLiteral("File not found: ")
                                                            : QStringLiteral("Not a regular file: ");
    const QString before = PalimorTest::mainLogText();
    // Must return false without opening the path for reading, since a read from a FIFO without a
    // writer does not come back.
    QVERIFY(!m_model->loadPreviewImage(path));
    QVERIFY(PalimorTest::mainLogText().mid(before.size()).contains(logged + path));
}

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file.
PALIMOR_TEST_MAIN(tst_PrinterProfileSettingsModel)
#include "tst_PrinterProfileSettingsModel.moc"
