/*
 * Checks a device-link workflow by setting its record or single fields, then reading the result
 * back through getters, attribute maps, log text, a saved document or the curve that the settings
 * model emits. Most tests build their own workflow on the stack, but the curve and link-name tests
 * depend on the process-wide current instance, which is created anew for each of their rows. The
 * expected curves come from the same engine wrapper, so these tests fix which parameters are
 * passed on and not the shape of the curve. changedSettings and compareSettings serve as the
 * shared source and check for the round trips.
 */
#include "LinkProfileWorkflow.h"
#include "LogText.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString linkLogText()
{
    return PalimorTest::logText(QStringLiteral("LinkLogger.txt"));
}

// The per-colour fields of the record, whole numbers and flags.
int LinkProfileInfo::*const ColorNumbers[] = {
    &LinkProfileInfo::solidInkMappingBlack, &LinkProfileInfo::solidInkMappingCyan,
    &LinkProfileInfo::solidInkMappingMagenta, &LinkProfileInfo::solidInkMappingYellow,
    &LinkProfileInfo::solidInkMappingRed, &LinkProfileInfo::solidInkMappingGreen,
    &LinkProfileInfo::solidInkMappingBlue, &LinkProfileInfo::toneRangeBlack,
    &LinkProfileInfo::toneRangeRed, &LinkProfileInfo::toneRangeGreen,
    &LinkProfileInfo::toneRangeBlue, &LinkProfileInfo::toneRangeCyan,
    &LinkProfileInfo::toneRangeMagenta, &LinkProfileInfo::toneRangeYellow,
    &LinkProfileInfo::colorRangeBlack, &LinkProfileInfo::colorRangeRed,
    &LinkProfileInfo::colorRangeGreen, &LinkProfileInfo::colorRangeBlue,
    &LinkProfileInfo::colorRangeCyan, &LinkProfileInfo::colorRangeMagenta,
    &LinkProfileInfo::colorRangeYellow};
// The order matters: changedSettings alternates the flags along this list, so preserveCyan becomes
// true and preserveMagenta false. attributesRoundTripBothParts expects "0" for PreserveMagenta on
// that ground, so an entry added or moved ahead of it changes that expectation.
bool LinkProfileInfo::*const ColorFlags[] = {
    &LinkProfileInfo::preserveCyan, &LinkProfileInfo::preserveMagenta, &LinkProfileInfo::preserveYellow,
    &LinkProfileInfo::preserveBlack, &LinkProfileInfo::preserveBlue, &LinkProfileInfo::preserveGreen,
    &LinkProfileInfo::preserveRed};

// A record with a value other than the default in every field.
LinkProfileInfo changedSettings()
{
    LinkProfileInfo data;
    data.workflowStep = eWorkflowStep::DeviceLinkProfileSettings;
    data.linkProfileName = QStringLiteral("Zeitung → Bogen");
    data.sourceProfileName = QStringLiteral("/p/source.icc");
    data.destinationProfileName = QStringLiteral("/p/destination.icc");
    // In the test rows below, 9 goes with CMYK and 13 with CMYK+1. The two codes differ from each
    // other and from the default 29, so swapping source and destination would show in the round
    // trip.
    data.sourceColorSpace = 9;
    data.destinationColorSpace = 13;
    data.profileVersion = 0;
    // The attribute maps don't carry this field. The tests use the 2 to see that reading a map
    // leaves it alone, while a fresh workflow stays at -1.
    data.embeddedProfileVersion = 2;
    data.colorMapping = 3;
    data.linkBlackGenerationType = 4;
    // Each of the 21 numbers gets its own value, from 7 for solidInkMappingBlack and 11 for
    // solidInkMappingCyan up to 87 for colorRangeYellow. Two fields stored under each other's key
    // would therefore fail the comparison, which equal values would hide.
    int value = 3;
    for (const auto field : ColorNumbers)
        data.*field = value += 4;
    bool flag = false;
    for (const auto field : ColorFlags)
        data.*field = flag = !flag;
    data.blackStart = 12;
    data.blackWidth = 55;
    data.maxBlack = 85;
    data.blackCurve = 2;
    data.totalInkCoverage = 320;
    data.linkTableSize = 4;
    data.sourceSmoothing = 12.5;
    data.destinationSmoothing = 0.25;
    // These two flags are set opposite to their defaults, maximumBlack being false and
    // intelligentBlack true in a default record, so a reader that skips either one is noticed.
    data.maximumBlack = true;
    data.intelligentBlack = false;
    return data;
}

LinkProfileWorkflow* currentLinkWorkflow()
{
    // Makes a device-link workflow the current one and returns the instance held by WorkFlow. The
    // settings model does its curve and name work only while such a workflow is current, so tests
    // of either start here. The callers don't delete the pointer, and they fetch it again for each
    // row so that no settings carry over.
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    return WorkFlow::getLinkProfileWorkflow();
}

// The curve the settings model emits for the current record.
QList<BlackCoordinate> emittedCurve(LinkProfileWorkflow& workflow)
{
    // Stays empty if the model emits nothing, which blackCurveNeedsADeviceLinkWorkflow relies on.
    // If the signal came more than once, the last curve would win.
    QList<BlackCoordinate> curve;
    // The connection has no receiver object, so the lambda runs directly inside the emission and
    // the curve is filled by the time calculateBlackCurve returns.
    QObject::connect(&workflow.settingsModel(), &LinkProfileSettingsModel::sgUpdateCurve,
                     [&curve](QList<BlackCoordinate> samples) { curve = samples; });
    workflow.settingsModel().calculateBlackCurve();
    // The lambda holds a reference to a local variable, so it must be detached before the function
    // returns, or a later emission would write to a dead stack slot. With a null receiver this
    // removes every connection to this signal of the model, not just the one made above.
    QObject::disconnect(&workflow.settingsModel(), &LinkProfileSettingsModel::sgUpdateCurve, nullptr, nullptr);
    return curve;
}

QList<double> outputs(const QList<BlackCoordinate>& curve)
{
    // In these samples x carries the resulting black and y the input position, the reverse of the
    // usual reading. blackCurveFollowsTheChoice checks y separately.
    QList<double> values;
    for (const BlackCoordinate& point : curve)
        values << point.x();
    return values;
}

// The engine's preset curve of a strength, sampled as the page shows it.
QList<double> presetCurve(int start, int maximumBlack, int strength, bool dropFirst)
{
    // Builds the expected curve in two steps, the preset's few defining points first and then 200
    // samples through them. Removing a point has to happen between the two, since it changes the
    // curve that is sampled and not merely its first sample.
    QuartzelSDKWrapper* engine = QuartzelSDKWrapper::instance();
    QList<BlackCoordinate> points = engine->getPresetBlackCurvePoints(start, maximumBlack, strength);
    if (dropFirst)
        points.removeFirst();
    return outputs(engine->sampleBlackCurve(points, 200));
}

void compareSettings(const LinkProfileInfo& actual, const LinkProfileInfo& expected)
{
    // A failing QCOMPARE returns from this helper only, so the calling test runs on and may report
    // further failures. The 41 fields checked here leave out the step, the names and path fields,
    // the colour spaces and the embedded version, which callers compare themselves where they
    // matter.
    QCOMPARE(actual.profileVersion, expected.profileVersion);
    QCOMPARE(actual.colorMapping, expected.colorMapping);
    QCOMPARE(actual.linkBlackGenerationType, expected.linkBlackGenerationType);
    for (const auto field : ColorNumbers)
        QCOMPARE(actual.*field, expected.*field);
    for (const auto field : ColorFlags)
        QCOMPARE(actual.*field, expected.*field);
    QCOMPARE(actual.blackStart, expected.blackStart);
    QCOMPARE(actual.blackWidth, expected.blackWidth);
    QCOMPARE(actual.maxBlack, expected.maxBlack);
    QCOMPARE(actual.blackCurve, expected.blackCurve);
    QCOMPARE(actual.totalInkCoverage, expected.totalInkCoverage);
    QCOMPARE(actual.linkTableSize, expected.linkTableSize);
    QCOMPARE(actual.sourceSmoothing, expected.sourceSmoothing);
    QCOMPARE(actual.destinationSmoothing, expected.destinationSmoothing);
    QCOMPARE(actual.maximumBlack, expected.maximumBlack);
    QCOMPARE(actual.intelligentBlack, expected.intelligentBlack);
}

}

// The device-link workflow's state: profiles by index, link settings, the
// grid and ink figures it derives, and the attribute maps of its documents.
class tst_LinkProfileWorkflow : public QObject
{
    Q_OBJECT
private slots:
    void gridPointsFollowDestinationAndSize_data()
    {
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("points");
        // Sizes run from 0, very small, to 4, very large, and 2 is the default. The same size
        // gives different figures for different destinations, and a size outside 0 to 4, the code
        // 29 or the CMY code 10 gives 0 points.
        QTest::newRow("CMYK+2, large") << 14 << 3 << 8;
        QTest::newRow("no destination") << 29 << 2 << 0;
        QTest::newRow("CMYK, default") << 9 << 2 << 17;
        QTest::newRow("RGB, very large") << 5 << 4 << 45;
        QTest::newRow("CMYK+4, very small") << 16 << 0 << 2;
        QTest::newRow("size above range") << 9 << 5 << 0;
        QTest::newRow("size below range") << 9 << -1 << 0;
        QTest::newRow("CMY") << 10 << 2 << 0;
    }
    void gridPointsFollowDestinationAndSize()
    {
        QFETCH(int, destination);
        QFETCH(int, size);
        QFETCH(int, points);
        LinkProfileWorkflow workflow;
        LinkProfileInfo settings;
        settings.destinationColorSpace = destination;
        settings.linkTableSize = size;
        workflow.setLinkSettings(settings);
        QCOMPARE(workflow.linkGridPoints(), points);
    }

    void maximumTotalInkIsTheLargerSide_data()
    {
        // The figure is 100 per ink channel of the side with more of them: CMYK+1 has five
        // channels and gives 500, CMYK+4 has eight and gives 800. The rows put the larger side
        // once at the source and once at the destination. With no colour space on either side the
        // result is 400, the four-channel figure.
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("ink");
        QTest::newRow("CMYK+1 to RGB") << 13 << 5 << 500;
        QTest::newRow("none") << 29 << 29 << 400;
        QTest::newRow("CMYK+4 to CMYK") << 16 << 9 << 800;
        QTest::newRow("CMYK to CMYK+3") << 9 << 15 << 700;
    }
    void maximumTotalInkIsTheLargerSide()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(int, ink);
        LinkProfileWorkflow workflow;
        workflow.setProfileColorSpace(0, source);
        workflow.setProfileColorSpace(1, destination);
        QCOMPARE(workflow.maximumTotalInk(), ink);
        QVERIFY(linkLogText().contains(QStringLiteral("input 1 cs = %1").arg(destination)));
    }

    void profileVersionFromTheChosenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("variant");
        // The first number is the stored profile version, 1 for version 4 or 5 and 0 for version
        // 2. The second is the embedded variant, which becomes 2 for the IccMAX text and for
        // version 5 and is -1 otherwise. Text that names no known version stores -1, so it doesn't
        // keep the record's default of 1.
        QTest::newRow("version 4, MAX") << "Version 4 (IccMAX Compatible)" << 1 << 2;
        QTest::newRow("version 2") << "Version 2" << 0 << -1;
        QTest::newRow("version 4") << "Version 4" << 1 << -1;
        QTest::newRow("version 5") << "Version 5" << 1 << 2;
        QTest::newRow("neither") << "Latest" << -1 << -1;
    }
    void profileVersionFromTheChosenText()
    {
        QFETCH(QString, text);
        QFETCH(int, version);
        QFETCH(int, variant);
        LinkProfileWorkflow workflow;
        workflow.setProfileVersion(text);
        QCOMPARE(workflow.linkSettings().profileVersion, version);
        QCOMPARE(workflow.linkSettings().embeddedProfileVersion, variant);
    }

    void indicesOutsideTheRangeAreIgnored()
    {
        LinkProfileWorkflow workflow;
        // Index 0 is the source and 1 the destination. The write to index 2 must neither be
        // readable afterwards nor spill into a valid slot, which is why index 0 is read back too.
        workflow.setProfilePath(0, QStringLiteral("/a.icc"));
        workflow.setProfilePath(2, QStringLiteral("/b.icc"));
        QCOMPARE(workflow.profilePath(0), QStringLiteral("/a.icc"));
        QVERIFY(workflow.profilePath(2).isEmpty());
        QVERIFY(workflow.profileChartInfo(-1) == nullptr);
        // The return value false covers two cases, and the out parameter tells them apart. For an
        // index out of range it is left untouched, here at 77; for a valid profile with no colour
        // space chosen it is set to 29.
        int code = 77;
        QVERIFY(!workflow.profileColorSpace(2, code));
        QCOMPARE(code, 77);
        QVERIFY(!workflow.profileColorSpace(0, code));
        QCOMPARE(code, 29);
        QVERIFY(workflow.hasNoSourceColorSpace());
        workflow.setPreserveColor(7, true);
        workflow.setToneRange(-1, 40);
        QVERIFY(!workflow.preserveColor(7));
        QCOMPARE(workflow.toneRange(-1), 0);
        // 6 is the last valid colour index, so this write must take effect while the ones to 7 and
        // -1 just above are dropped.
        workflow.setSolidInkMapping(6, 2);
        QCOMPARE(workflow.solidInkMapping(6), 2);
        // Getters answer a bad index with a neutral value of their own: 0.0 for smoothing, against
        // a default of 100.0 for a valid index, and -1 for the measurement calibration.
        // dataSetOfProfile falls back to data set 0, as 5 shows.
        QCOMPARE(workflow.smoothing(2), 0.0);
        QCOMPARE(workflow.smoothing(1), 100.0);
        QCOMPARE(workflow.measurementCalibration(3), -1);
        QCOMPARE(LinkProfileWorkflow::dataSetOfProfile(1), 1);
        QCOMPARE(LinkProfileWorkflow::dataSetOfProfile(5), 0);
    }

    // Each colour index reaches the record fields of its own colour only.
    void colorIndexAddressesItsOwnFields_data()
    {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("name");
        // The position in this array is the colour index used by the setters, and the text is also
        // the suffix of the attribute keys. It needs an entry for every index below ColorCount,
        // since the loop reads it without a check.
        const char* const names[] = {"Cyan", "Magenta", "Yellow", "Black", "Red", "Green", "Blue"};
        for (int color = 0; color < LinkProfileWorkflow::ColorCount; ++color)
            QTest::newRow(names[color]) << color << QString::fromLatin1(names[color]);
    }
    void colorIndexAddressesItsOwnFields()
    {
        QFETCH(int, color);
        QFETCH(QString, name);
        LinkProfileWorkflow workflow;
        // The snapshot of a fresh workflow is the baseline against which the second map is
        // compared key by key.
        QMap<QString, QString> before;
        workflow.writeSettingsAttributes(before);
        workflow.setSolidInkMapping(color, 6);
        workflow.setPreserveColor(color, true);
        workflow.setToneRange(color, 44);
        workflow.setColorRange(color, 17);
        QCOMPARE(workflow.solidInkMapping(color), 6);
        QVERIFY(workflow.preserveColor(color));
        QCOMPARE(workflow.toneRange(color), 44);
        QCOMPARE(workflow.colorRange(color), 17);

        QMap<QString, QString> after;
        workflow.writeSettingsAttributes(after);
        // For colour 0 the keys are SolidInkMappingCyan, PreserveCyan, ToneRangeCyan and
        // ColorRangeCyan. The four values differ from each other, so a setter writing to a
        // neighbouring group of fields is caught as well.
        const QMap<QString, QString> changed{{"SolidInkMapping" + name, "6"},
                                             {"Preserve" + name, "1"},
                                             {"ToneRange" + name, "44"},
                                             {"ColorRange" + name, "17"}};
        // The nested lookup expects the new value for the four changed keys and falls back to the
        // baseline for the rest, so a write that leaks into another colour fails here.
        for (auto entry = after.cbegin(); entry != after.cend(); ++entry)
            QCOMPARE(entry.value(), changed.value(entry.key(), before.value(entry.key())));
        // The loop visits only keys present in the second map. Comparing the sizes catches a key
        // that has disappeared from it.
        QCOMPARE(after.size(), before.size());
    }

    void measurementConditionGoesToTheChartOfTheDataSet()
    {
        LinkProfileWorkflow workflow;
        workflow.setMeasurementCondition(1, ILLUMINATION_M2);
        // The condition is read once from the chart itself and once through the workflow, so both
        // routes must lead to the same stored value.
        QCOMPARE(workflow.profileChartInfo(1)->selectedMeasurementCondition(), int(ILLUMINATION_M2));
        QCOMPARE(workflow.measurementCondition(1), int(ILLUMINATION_M2));
        QVERIFY(linkLogText().contains(QStringLiteral("input 1 meas. cond. = 2")));
    }

    void attributesRoundTripBothParts()
    {
        LinkProfileWorkflow written;
        written.setLinkSettings(changedSettings());
        QMap<QString, QString> attributes;
        written.writeProfileAttributes(attributes);
        written.writeSettingsAttributes(attributes);
        // The 48 keys are the 41 fields that compareSettings checks plus the workflow type, the
        // step, the link name, and the path and colour space of each profile. Both writers fill
        // one map, and the sum holds only because their keys don't overlap.
        QCOMPARE(attributes.size(), 48);
        QCOMPARE(attributes.value("WorkflowType"), QStringLiteral("DeviceLinkProfile"));
        // Smoothing is written with six decimals and flags as 0 or 1. Both smoothing values in
        // changedSettings, 12.5 and 0.25, fit that format exactly and come back without rounding.
        QCOMPARE(attributes.value("SourceSmoothing"), QStringLiteral("12.500000"));
        QCOMPARE(attributes.value("PreserveMagenta"), QStringLiteral("0"));

        LinkProfileWorkflow read;
        // The parts are read in the opposite order to the writing, which shows that neither reader
        // needs the other to have run.
        read.readSettingsAttributes(attributes);
        read.readProfileAttributes(attributes);
        compareSettings(read.linkSettings(), changedSettings());
        QCOMPARE(read.currentStep(), eWorkflowStep::DeviceLinkProfileSettings);
        QCOMPARE(read.linkSettings().linkProfileName, changedSettings().linkProfileName);
        QCOMPARE(read.profilePath(1), QStringLiteral("/p/destination.icc"));
        QCOMPARE(read.linkSettings().destinationColorSpace, 13);
        QCOMPARE(read.linkSettings().embeddedProfileVersion, -1); // not stored
    }

    void defaultRecordWritesItsDefaults()
    {
        // The map starts with two entries: WorkflowType must be overwritten and Other must
        // survive. That gives 48 written keys plus the one kept, 49 in all.
        QMap<QString, QString> attributes{{"WorkflowType", "PrinterProfile"}, {"Other", "kept"}};
        const LinkProfileInfo defaults;
        defaults.toAttributeMap(attributes);
        defaults.settingsToAttributeMap(attributes);
        QCOMPARE(attributes.size(), 49);
        QCOMPARE(attributes.value("Other"), QStringLiteral("kept"));
        const QMap<QString, QString> expected{{"WorkflowType", "DeviceLinkProfile"},
                                              {"WorkflowStep", "SelectSourceProfile"},
                                              {"LinkProfileName", "DeviceLinkProfile"},
                                              {"SourceProfileName", ""},
                                              {"SourceColorSpace", "29"},
                                              {"ProfileVersion", "1"},
                                              {"ColorMapping", "0"},
                                              {"LinkBlackGenerationType", "1"},
                                              {"SolidInkMappingBlack", "1"},
                                              {"SolidInkMappingCyan", "0"},
                                              {"PreserveBlack", "0"},
                                              {"BlackStart", "30"},
                                              {"BlackWidth", "100"},
                                              {"MaxBlack", "100"},
                                              {"TotalInkCoverage", "400"},
                                              {"LinkTableSize", "2"},
                                              {"MaximumBlack", "0"},
                                              {"IntelligentBlack", "1"},
                                              {"DestinationSmoothing", "100.000000"}};
        // The fallback text separates a missing key from one stored with an empty value, which
        // SourceProfileName legitimately has in a default record.
        for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry)
            QCOMPARE(attributes.value(entry.key(), "absent"), entry.value());
    }

    // Read into a record of other values, a default record's map restores
    // every field except the embedded version.
    void defaultMapRestoresAllButTheEmbeddedVersion()
    {
        QMap<QString, QString> attributes;
        const LinkProfileInfo defaults;
        defaults.toAttributeMap(attributes);
        defaults.settingsToAttributeMap(attributes);
        QCOMPARE(attributes.size(), 48);
        LinkProfileInfo record = changedSettings();
        record.fromAttributeMap(attributes);
        record.settingsFromAttributeMap(attributes);
        compareSettings(record, defaults);
        QCOMPARE(record.workflowStep, defaults.workflowStep);
        QCOMPARE(record.linkProfileName, defaults.linkProfileName);
        // An empty value that is present in the map does clear the field, unlike a missing key,
        // which the second half of this test covers.
        QVERIFY(record.sourceProfileName.isEmpty());
        QVERIFY(record.destinationProfileName.isEmpty());
        QCOMPARE(record.sourceColorSpace, 29);
        QCOMPARE(record.destinationColorSpace, 29);
        QCOMPARE(record.embeddedProfileVersion, 2);

        // Reading an empty map must leave the record as it was, so a document with fewer keys
        // keeps the values already set.
        LinkProfileInfo untouched = changedSettings();
        untouched.fromAttributeMap({});
        untouched.settingsFromAttributeMap({});
        compareSettings(untouched, changedSettings());
        QCOMPARE(untouched.sourceProfileName, changedSettings().sourceProfileName);
        QCOMPARE(untouched.workflowStep, changedSettings().workflowStep);
    }

    void blackCurveFollowsTheChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("strength");
        // The choice is not the strength itself: 0, 1 and 2 select the engine strengths 3, 1 and
        // 5.
        QTest::newRow("medium") << 0 << 3;
        QTest::newRow("light") << 1 << 1;
        QTest::newRow("heavy") << 2 << 5;
    }
    void blackCurveFollowsTheChoice()
    {
        QFETCH(int, choice);
        QFETCH(int, strength);
        LinkProfileWorkflow* workflow = currentLinkWorkflow();
        LinkProfileInfo settings;
        settings.blackCurve = choice;
        settings.blackStart = 20;
        settings.maxBlack = 90;
        // Width and ink limit are moved well away from their defaults of 100 and 400, yet the
        // expected curve below takes only start, maximum and strength. The test thus also fixes
        // that these two have no effect on the emitted curve.
        settings.blackWidth = 10;
        settings.totalInkCoverage = 150;
        workflow->setLinkSettings(settings);
        const QList<BlackCoordinate> curve = emittedCurve(*workflow);
        QCOMPARE(curve.size(), 200);
        // The division is on integers, so the input positions come in pairs: samples 0 and 1 lie
        // at 0, and samples 198 and 199 at 99.
        for (int k = 0; k < 200; ++k)
            QCOMPARE(curve.at(k).y(), double(k / 2));
        QCOMPARE(outputs(curve), presetCurve(20, 90, strength, false));
        // The other strengths draw other curves.
        for (int other : {1, 3, 5})
            if (other != strength)
                QVERIFY(outputs(curve) != presetCurve(20, 90, other, false));
    }

    void blackCurveOfAnUnknownChoiceIsFlat()
    {
        LinkProfileWorkflow* workflow = currentLinkWorkflow();
        LinkProfileInfo settings;
        // 3 is the first value past the known choices. The model still emits a full list of 200
        // samples, all with output 0, and writes the failure to the main log, so a receiver gets a
        // complete curve either way.
        settings.blackCurve = 3;
        workflow->setLinkSettings(settings);
        const QList<BlackCoordinate> curve = emittedCurve(*workflow);
        QCOMPARE(curve.size(), 200);
        QCOMPARE(outputs(curve), QVector<double>(200, 0.0).toList());
        QVERIFY(PalimorTest::mainLogText().contains(QStringLiteral("Failed to obtain black curve points")));
    }

    void blackStartZeroDropsTheFirstPoint_data()
    {
        QTest::addColumn<int>("start");
        // 0 is the only start tested that loses its first point; 1, the next value up, keeps it
        // and marks the boundary.
        QTest::newRow("start 0") << 0;
        QTest::newRow("start 1") << 1;
    }
    void blackStartZeroDropsTheFirstPoint()
    {
        QFETCH(int, start);
        LinkProfileWorkflow* workflow = currentLinkWorkflow();
        LinkProfileInfo settings;
        settings.blackStart = start;
        settings.blackCurve = 2;
        workflow->setLinkSettings(settings);
        // The record's default maximum of 100 and choice 2, which is strength 5, give the fixed
        // arguments. The last argument asks for the shortened point list in the start 0 row only.
        QCOMPARE(outputs(emittedCurve(*workflow)), presetCurve(start, 100, 5, start == 0));
    }

    void blackCurveNeedsADeviceLinkWorkflow()
    {
        // The current workflow is of another type here, and the separate link workflow below
        // doesn't make up for it: its model emits no curve and reports failure for the name.
        WorkFlow::createInstance(eWorkflowType::DisplayProfile);
        LinkProfileWorkflow other;
        QVERIFY(emittedCurve(other).isEmpty());
        QVERIFY(!other.settingsModel().makeDefaultLinkName());
    }

    void defaultLinkNameFromTheProfiles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("result");
        // Only the last suffix is cut from the file name, so ProofA.final.icc contributes
        // ProofA.final, and the folder plays no part.
        QTest::newRow("two profiles") << "/p/ProofA.final.icc" << "/q/Press.icc" << "ProofA.final_Press" << true;
        // The 40 letters of the source are cut to 29, and with the underscore and the B the name
        // comes to 31 characters.
        QTest::newRow("long source") << "/p/" + QString(40, 'a') + ".icc" << "/q/B.icc"
                                     << QString(29, 'a') + "_B" << true;
        QTest::newRow("no source") << "" << "/q/Press.icc" << "Source_Press" << true;
        QTest::newRow("no profiles") << "" << "" << "Source_Destination" << true;
        // Using one file on both sides returns false, but the name is still stored in the record,
        // so a caller can't take false to mean that nothing changed.
        QTest::newRow("same file") << "/p/Press.icc" << "/p/Press.icc" << "Press_Press" << false;
    }
    void defaultLinkNameFromTheProfiles()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        LinkProfileWorkflow* workflow = currentLinkWorkflow();
        workflow->setProfilePath(0, source);
        workflow->setProfilePath(1, destination);
        // This call has to come first, because it both returns the result and writes the name that
        // the next check reads. QTEST takes the expected value from the column named in its second
        // argument.
        QTEST(workflow->settingsModel().makeDefaultLinkName(), "result");
        QTEST(workflow->linkSettings().linkProfileName, "name");
    }

    void attributeValuesAreReadLeniently_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Flags are read as numbers: a word counts as 0, and a number other than 0 such as 5
        // becomes true and is written back as 1.
        QTest::newRow("flag as a word") << "PreserveRed" << "true" << "0";
        QTest::newRow("flag as any number") << "PreserveRed" << "5" << "1";
        QTest::newRow("smoothing in letters") << "SourceSmoothing" << "abc" << "0.000000";
        // Unreadable text does overwrite the field with 0. BlackStart defaults to 30, so a reader
        // that kept the old value would fail this row.
        QTest::newRow("number in letters") << "BlackStart" << "x12" << "0";
        QTest::newRow("unknown key") << "Sourcesmoothing" << "3" << "100.000000";
    }
    void attributeValuesAreReadLeniently()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        LinkProfileWorkflow workflow;
        workflow.readSettingsAttributes({{key, text}});
        QMap<QString, QString> written;
        workflow.writeSettingsAttributes(written);
        // Keys are case-sensitive, so the misspelt one never appears in the written map. That row
        // then looks at the real SourceSmoothing field, which must still hold its default of 100.
        const QString field = written.contains(key) ? key : QStringLiteral("SourceSmoothing");
        QCOMPARE(written.value(field), expected);
    }

    void stepIsReadByItsExactName()
    {
        LinkProfileWorkflow workflow;
        workflow.readProfileAttributes({{"WorkflowStep", "DeviceLinkProfileSettings"}});
        QCOMPARE(workflow.currentStep(), eWorkflowStep::DeviceLinkProfileSettings);
        // One letter in the wrong case makes the name unknown, and the step then falls to the
        // value 0 instead of staying at the one just read.
        workflow.readProfileAttributes({{"WorkflowStep", "deviceLinkProfileSettings"}});
        QCOMPARE(int(workflow.currentStep()), 0);
        // Gives the record a known step first, so that the empty map can be seen to leave it
        // alone; a missing key and an unknown name are treated differently.
        workflow.setCurrentStep(eWorkflowStep::SelectDestinationProfile);
        workflow.readProfileAttributes({});
        QCOMPARE(workflow.currentStep(), eWorkflowStep::SelectDestinationProfile);
    }

    void savedWorkflowDocumentHoldsBothParts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("link.lwxf");
        LinkProfileWorkflow workflow;
        workflow.setLinkSettings(changedSettings());
        // The map passed to saveWorkflow doesn't reach the document, which is written from the
        // workflow's own record. The marker key makes that visible in the last check.
        WorkFlow::AttributeMap unused{{"NotForTheFile", "x"}};
        QVERIFY(workflow.saveWorkflow(path, unused));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains("DeviceLinkProfile"));
        // The step name comes from the profile part and LinkBlackGenerationType from the settings
        // part, so the two checks together show that both were written.
        QVERIFY(text.contains("DeviceLinkProfileSettings"));
        QVERIFY(text.contains("LinkBlackGenerationType"));
        QVERIFY(!text.contains("NotForTheFile"));
    }
};

// The test class is declared in a source file and not in a header, so the code moc generates for
// Q_OBJECT has to be included at the end, after the class is complete.
PALIMOR_TEST_MAIN(tst_LinkProfileWorkflow)
#include "tst_LinkProfileWorkflow.moc"
