/*
 * Builds device links and printer profiles through the link profile job and checks them by reading
 * the written file back through the engine. A test makes a link workflow current, gives its two
 * sides a profile path, a colour space and a chart, and then calls createLinkProfile(), which
 * takes no workflow argument but works from the current one. The workflow must therefore be filled
 * before the build. The printer profiles for the sides are built once in initTestCase() and shared
 * by the tests. Failed and stopped builds are judged by return value, status, log text and what
 * lies at the output path.
 */
#include "Cxf3LinkProfileFile.h"
#include "CxfDocumentFixtures.h"
#include "CxfMessages.h"
#include "IccFixtures.h"
#include "LinkProfileFixtures.h"
#include "LinkProfileWorkflow.h"
#include "QuartzelSDKWrapper.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace CxfTest;

namespace {

// Ties an engine progress control to a scope. The raw handle is released in the destructor, so the
// object has to outlive the build that is given the handle.
struct Progress {
    QuvProgressControlRef handle = QuvProgressControlObjectCreate(100, nullptr);
    ~Progress() { QuvProgressControlObjectRelease(handle); }
};

// A missing file and an empty one both give an empty array, so a comparison with known bytes fails
// for either.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The nodes of the link's table as the engine reads them back, with the
// grid points per input channel; empty when the link cannot be read.
std::vector<double> linkTable(const QString& path, int& gridPoints)
{
    EngineString enginePath(path);
    KZRStatus status = KZR_SUCCESS;
    // Set before the link is opened, so that a caller sees 0 grid points if opening fails.
    gridPoints = 0;
    QuvLinkRef link = QuvLinkOpen(enginePath.uniString(), &status);
    if (!link)
        return {};
    const double* values = nullptr;
    int count = 0;
    std::vector<double> table;
    // The values are copied while the link is still open, so the returned table does not depend on
    // memory reached through the engine's pointer.
    if (QuvGetLinkRenderedData(link, &values, &count, &gridPoints, &status))
        table.assign(values, values + count);
    // Runs whether or not the table could be read, so an opened link is closed on both paths.
    QuvLinkClose(link, &status);
    return table;
}

// The largest sum of the inks over the nodes of the link's table.
double largestInkSum(const QString& path)
{
    int gridPoints = 0;
    const std::vector<double> values = linkTable(path, gridPoints);
    // -1 cannot be the sum of a table that was read, because the search below starts at 0. Callers
    // that ask for a positive sum thus reject an unreadable link too.
    if (values.empty())
        return -1;
    double largest = 0;
    // Takes four output values per node, so it fits links that print CMYK. Inks are stored from 0
    // to 1 and summed in percent: four inks at 0.6 give 2.4 * 100 = 240.
    for (size_t i = 0; i + 3 < values.size(); i += 4)
        largest = std::max(largest, (values[i] + values[i + 1] + values[i + 2] + values[i + 3]) * 100.0);
    return largest;
}

// The output of the link's table node at the corner given per input channel
// (0 first, 1 last grid point); empty when the link cannot be read.
QVector<double> linkNode(const QString& path, const QVector<int>& corner)
{
    int gridPoints = 0;
    const std::vector<double> values = linkTable(path, gridPoints);
    QVector<double> node;
    // With fewer than two grid points the first and last node of a channel would be the same, and
    // a corner would mean nothing.
    if (values.empty() || gridPoints < 2)
        return node;
    size_t nodes = 1;
    size_t index = 0;
    // The first channel varies slowest, so the index is built like a number in base gridPoints.
    // With 9 grid points and corner {1, 0, 0, 0} it goes 8, 72, 648, 5832, while nodes grows to
    // 6561. The corner needs one entry per input channel, or both results are wrong.
    for (int on : corner) {
        index = index * size_t(gridPoints) + size_t(on * (gridPoints - 1));
        nodes *= size_t(gridPoints);
    }
    // The number of output channels is not passed in but follows from the table size: 26244 values
    // over 6561 nodes are 4 outputs per node.
    const size_t outputs = values.size() / nodes;
    for (size_t c = 0; c < outputs; ++c)
        node << values[index * outputs + c];
    return node;
}

}

// Qt Test runs initTestCase() first and calls a slot once per row of its _data() partner. The
// profiles and charts made at the start are shared, whereas the current workflow is process-wide
// state that a test sets up for itself before it builds.
class TestCxf3LinkProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase() makes Qt Test skip the test functions, so they can rely
        // on the profiles made here.
        QVERIFY(m_dir.isValid());
        // Messages raised while the tests run go to this empty handler.
        CxfMessages::setHandler([](CxfMessages::Kind, const QString&) {});
        // The umlaut takes a non-ASCII path through the engine and into the link's meta data,
        // where buildsTheLinkOfTheCurrentWorkflow() compares it.
        m_source = m_dir.filePath(QStringLiteral("Quelle ä.icc"));
        m_destination = m_dir.filePath(QStringLiteral("Ziel.icc"));
        m_chart = LinkTest::cmykChart({{ILLUMINATION_M1, 0}}, ILLUMINATION_M1);
        QVERIFY(LinkTest::makePrinterProfile(m_source, m_chart));
        QVERIFY(LinkTest::makePrinterProfile(m_destination, m_chart));
        m_rgbProfile = m_dir.filePath(QStringLiteral("RGB-Drucker.icc"));
        m_rgbChart = LinkTest::rgbChart(ILLUMINATION_M1);
        QVERIFY(LinkTest::makePrinterProfile(m_rgbProfile, m_rgbChart, kQuvColorSpace_RGB));
    }

    void createFollowsTheVersion_data()
    {
        // The version is the code handed to create(): 3 gives a job that can build, 2 gives one
        // that exists but is not a Cxf3LinkProfileFile1_1, and 4 gives a null pointer.
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("builds");
        QTest::newRow("1.1") << 3 << true << true;
        QTest::newRow("1.0") << 2 << true << false;
        QTest::newRow("unknown") << 4 << false << false;
    }

    void createFollowsTheVersion()
    {
        QFETCH(int, version);
        QFETCH(bool, made);
        QFETCH(bool, builds);
        const QString path = m_dir.filePath(QStringLiteral("job.icc"));
        std::unique_ptr<Cxf3LinkProfileFile> job(Cxf3LinkProfileFile::create(path, version));
        QCOMPARE(bool(job), made);
        // The row with the unknown code ends here, as there is no job to inspect.
        if (!job)
            return;
        QCOMPARE(job->filePath(), path);
        QCOMPARE(bool(dynamic_cast<Cxf3LinkProfileFile1_1*>(job.get())), builds);
    }

    // The version 1.1 job builds printer profiles as the printer job does;
    // version 1.0 refuses.
    void saveProfileBuildsAPrinterProfileFromVersion11Only()
    {
        const QString refused = m_dir.filePath(QStringLiteral("refused.icc"));
        std::unique_ptr<Cxf3LinkProfileFile> old(Cxf3LinkProfileFile::create(refused, 2));
        // A local copy, so that nothing done to it reaches the chart shared with the other tests.
        TestChartInfo chart = m_chart;
        ProfileSettingsInfo settings;
        LightingInfo lighting;
        KZRStatus status = -1;
        {
            // The block limits the capture to the refused call. The exact list comparison also
            // shows that the refusal logs one line and no more.
            LogCapture log;
            QVERIFY(!old->saveProfile(chart, settings, lighting, nullptr, status));
            QCOMPARE(log.texts(), QStringList{QStringLiteral("Cxf3LinkProfileFile::saveProfile(%1): creating v1.0 "
                                                             "profiles is not supported.")
                                                  .arg(refused)});
        }
        QVERIFY(!QFile::exists(refused));

        const QString printer = m_dir.filePath(QStringLiteral("printer.icc"));
        QStringList calls;
        PrinterParamsSteps::install(cmykBuildSteps(calls));
        std::unique_ptr<Cxf3LinkProfileFile> job(Cxf3LinkProfileFile::create(printer, 3));
        Progress progress;
        QVERIFY(job->saveProfile(chart, settings, lighting, progress.handle, status));
        // The installed steps are global, so default ones are put back before the results are
        // checked and before the list of calls goes out of scope.
        PrinterParamsSteps::install(PrinterParamsSteps());
        QCOMPARE(status, 0);
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(printer), 8);
    }

    void withoutLinkWorkflowNothingIsBuilt()
    {
        // A printer workflow is made current, so a workflow exists but is not one for links.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        const QString path = m_dir.filePath(QStringLiteral("none.icc"));
        std::unique_ptr<Cxf3LinkProfileFile> created(Cxf3LinkProfileFile::create(path, 3));
        // The static cast is valid because version code 3 yields a Cxf3LinkProfileFile1_1, which
        // createFollowsTheVersion() checks.
        auto* job = static_cast<Cxf3LinkProfileFile1_1*>(created.get());
        const QString mainLogBefore = mainLogText();
        LogCapture log;
        QuvLinkProfileParamsRef params = nullptr;
        QVERIFY(!job->getLinkProfileParamsRefCopy(params));
        QVERIFY(!params);
        // Asking for parameters without a link workflow fails silently in both the document log
        // and the main log. The message expected further down comes from createLinkProfile()
        // alone.
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(mainLogText(), mainLogBefore);

        KZRStatus status = -1;
        QVERIFY(!job->createLinkProfile(path, 1, 1, status, nullptr));
        // The status started at -1, so the call has reset it to 0 although it returned false. A
        // caller cannot tell this refusal from the status and has to look at the return value.
        QCOMPARE(status, 0);
        QCOMPARE(log.texts(), QStringList{QStringLiteral("Can't build profile; not on a link profile workflow.")});
        QVERIFY(!QFile::exists(path));
    }

    // The link between the two profiles, its settings and profile names in
    // its meta data and its ink limit on every node.
    void buildsTheLinkOfTheCurrentWorkflow()
    {
        LinkProfileWorkflow* workflow = linkWorkflow();
        workflow->setLinkSettings([] {
            LinkProfileInfo settings;
            // This limit comes back twice below: as text in the meta data and as the ceiling for
            // the sums in the table.
            settings.totalInkCoverage = 240;
            settings.linkTableSize = 1;
            return settings;
        }());
        fillSides(*workflow);
        const QString path = m_dir.filePath(QStringLiteral("Verbindung.icc"));
        Progress progress;
        KZRStatus status = -1;
        std::unique_ptr<Cxf3LinkProfileFile> job(Cxf3LinkProfileFile::create(path, 3));
        LogCapture log;
        QVERIFY2(static_cast<Cxf3LinkProfileFile1_1*>(job.get())
                     ->createLinkProfile(path, ILLUMINATION_M1, ILLUMINATION_M1, status, progress.handle),
                 qPrintable(log.texts().join(QLatin1Char('\n'))));
        QCOMPARE(status, 0);
        QCOMPARE(QuartzelSDKWrapper::instance()->getProfileType(path), 256);
        QMap<QString, QString> meta;
        QuartzelSDKWrapper::instance()->profileMetaData(path, meta);
        QCOMPARE(meta.value(QStringLiteral("DeviceLinkSourceProfileName")), m_source);
        QCOMPARE(meta.value(QStringLiteral("DeviceLinkDestinationProfileName")), m_destination);
        QCOMPARE(meta.value(QStringLiteral("TotalInkCoverage")), QStringLiteral("240"));
        // The map is searched by whole keys, so DeviceLinkSourceProfileName does not count as a
        // match here.
        QVERIFY(!meta.contains(QStringLiteral("SourceProfileName")));
        const double largest = largestInkSum(path);
        // Half a percent above the limit of 240 is allowed for rounding in the table. The lower
        // bound rejects an empty table and the -1 of an unreadable link.
        QVERIFY2(largest > 0 && largest <= 240.5, qPrintable(QString::number(largest)));
    }

    void everyLinkTypeGivesParameters_data()
    {
        QTest::addColumn<int>("linkType");
        for (int type = 0; type <= 6; ++type)
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    // Type 1 copies the black generation of the destination's own job.
    void everyLinkTypeGivesParameters()
    {
        QFETCH(int, linkType);
        LinkProfileWorkflow* workflow = linkWorkflow();
        LinkProfileInfo settings;
        // The sides are filled for all types because type 1 also reads the destination profile
        // itself, which must exist and carry its job.
        settings.linkBlackGenerationType = linkType;
        settings.preserveBlack = true;
        workflow->setLinkSettings(settings);
        fillSides(*workflow);
        Cxf3LinkProfileFile1_1 job(Cxf3LinkProfileFile::documentLogStream());
        const QString mainLogBefore = mainLogText();
        QuvLinkProfileParamsRef params = nullptr;
        QVERIFY(job.getLinkProfileParamsRefCopy(params));
        QVERIFY(params);
        // The parameters handed out are a copy that belongs to the caller, who must release it.
        QuvLinkProfileParamsRelease(params);
        QCOMPARE(mainLogText(), mainLogBefore);
    }

    void preservedColoursReachLinksWithAnRgbSide_data()
    {
        QTest::addColumn<bool>("rgbSource");
        QTest::addColumn<bool>("rgbDestination");
        QTest::newRow("RGB to CMYK") << true << false;
        QTest::newRow("CMYK to RGB") << false << true;
        QTest::newRow("RGB to RGB") << true << true;
    }

    // The preserved colours go to the engine whatever the spaces of the two
    // profiles: the source's solid cyan, forced solid, prints as the
    // destination's solid cyan alone.
    void preservedColoursReachLinksWithAnRgbSide()
    {
        QFETCH(bool, rgbSource);
        QFETCH(bool, rgbDestination);
        LinkProfileWorkflow* workflow = linkWorkflow();
        // The settings are replaced as a whole, so this comes before the calls that change single
        // entries of them.
        workflow->setLinkSettings({});
        workflow->setPreserveColor(0, true);
        workflow->setSolidInkMapping(0, 1);
        // Index 0 is the source and 1 the destination. Path, colour space and chart of a side are
        // switched together so that they describe the same printer; in the RGB to RGB row both
        // sides use the one RGB profile.
        for (int index : {0, 1}) {
            const bool rgb = index == 0 ? rgbSource : rgbDestination;
            workflow->setProfilePath(index, rgb ? m_rgbProfile : index == 0 ? m_source : m_destination);
            workflow->setProfileColorSpace(index, rgb ? kQuvColorSpace_RGB : kQuvColorSpace_CMYK);
            workflow->setProfileChartInfo(index, rgb ? m_rgbChart : m_chart);
        }
        const QString path = m_dir.filePath(QStringLiteral("rein.icc"));
        Progress progress;
        KZRStatus status = -1;
        Cxf3LinkProfileFile1_1 job(Cxf3LinkProfileFile::documentLogStream());
        LogCapture log;
        QVERIFY2(job.createLinkProfile(path, ILLUMINATION_M1, ILLUMINATION_M1, status, progress.handle),
                 qPrintable(log.texts().join(QLatin1Char('\n'))));
        QCOMPARE(status, 0);

        // Solid cyan is red absent on an RGB side.
        const QVector<int> solidCyan = rgbSource ? QVector<int>{0, 1, 1} : QVector<int>{1, 0, 0, 0};
        // The corner has as many entries as the source has channels, the expected output as many
        // as the destination. For CMYK to RGB the node {1, 0, 0, 0} must hold {0, 1, 1}.
        const QVector<double> expected = rgbDestination ? QVector<double>{0, 1, 1} : QVector<double>{1, 0, 0, 0};
        const QVector<double> printed = linkNode(path, solidCyan);
        // Checked before the loop because an unreadable link gives an empty node, which must not
        // be indexed.
        QCOMPARE(printed.size(), expected.size());
        for (int c = 0; c < expected.size(); ++c)
            QVERIFY2(std::abs(printed[c] - expected[c]) < 1e-3, qPrintable(QString::number(printed[c])));
    }

    // Each failure says what failed, builds nothing and leaves an earlier
    // file at the output path as it was.
    void failuresKeepTheEarlierFile_data()
    {
        // The failure names the one thing the test breaks. In the message, %1 stands for the
        // source path and %2 for the destination path; an empty main log line means that the main
        // log is not checked.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mainLogLine");
        QTest::newRow("no colour space") << "space" << "getLinkProfileParamsRefCopy() failed."
                                         << "Error getting colorspace.";
        QTest::newRow("no source chart") << "source" << "Failed to set source data from %1 into link params." << "";
        QTest::newRow("no destination measurements")
            << "destination" << "Failed to set destination data from %2 into link params." << "";
        QTest::newRow("destination without job")
            << "blackGeneration" << "getLinkProfileParamsRefCopy() failed."
            << "Failed calling QuvProfileGetCxfDataBuffer() with returned error code: ";
    }

    void failuresKeepTheEarlierFile()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QString, mainLogLine);
        LinkProfileWorkflow* workflow = linkWorkflow();
        LinkProfileInfo settings;
        // Type 1 is what makes the build read the destination's job. The other rows use 0, so that
        // they fail for their own reason.
        settings.linkBlackGenerationType = failure == QLatin1String("blackGeneration") ? 1 : 0;
        workflow->setLinkSettings(settings);
        // Both sides are first made complete and one entry is then spoilt. In the reverse order
        // this call would overwrite the damage.
        fillSides(*workflow);
        if (failure == QLatin1String("space"))
            workflow->setProfileColorSpace(1, kQuvColorSpace_None);
        if (failure == QLatin1String("source"))
            workflow->setProfileChartInfo(0, TestChartInfo());
        // The chart is measured under M2 while the build below asks for M1, so the destination has
        // a chart but no usable measurements.
        if (failure == QLatin1String("destination"))
            workflow->setProfileChartInfo(1, LinkTest::cmykChart({{ILLUMINATION_M2, 0}}, ILLUMINATION_M2, 2));
        if (failure == QLatin1String("blackGeneration"))
            workflow->setProfilePath(1, m_dir.filePath(QStringLiteral("missing.icc")));
        const QString path = m_dir.filePath(QStringLiteral("earlier.icc"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier link");
        // Closed before the build, so that the bytes are on disk when the job is given the same
        // path.
        earlier.close();

        Progress progress;
        KZRStatus status = -1;
        Cxf3LinkProfileFile1_1 job(Cxf3LinkProfileFile::documentLogStream());
        LogCapture log;
        QVERIFY(!job.createLinkProfile(path, ILLUMINATION_M1, ILLUMINATION_M1, status, progress.handle));
        // Uses replace() because arg() fills the lowest marker present: in a message holding just
        // %2 it would put the source path where the destination belongs.
        message.replace(QLatin1String("%1"), m_source).replace(QLatin1String("%2"), workflow->profilePath(1));
        QVERIFY2(log.has(message), qPrintable(log.texts().join(QLatin1Char('\n'))));
        // A substring is enough, since an error code follows the text in one of the rows.
        if (!mainLogLine.isEmpty())
            QVERIFY2(mainLogText().contains(mainLogLine), qPrintable(mainLogText().right(600)));
        QCOMPARE(contents(path), QByteArray("earlier link"));
    }

    // A destination of another maker carries no job to copy its black
    // generation from: the link separates as that profile does and is written.
    void destinationOfAnotherMakerGivesItsOwnBlack()
    {
        LinkProfileWorkflow* workflow = linkWorkflow();
        LinkProfileInfo settings;
        // Type 1 with a missing destination file fails in failuresKeepTheEarlierFile(). Here the
        // file is readable and merely lacks the job, which must not stop the build.
        settings.linkBlackGenerationType = 1;
        workflow->setLinkSettings(settings);
        fillSides(*workflow);
        const QString outside = IccFixtures::withoutOwnData(m_destination, m_dir.filePath(QStringLiteral("Fremd.icc")));
        QVERIFY(!outside.isEmpty());
        workflow->setProfilePath(1, outside);
        const QString path = m_dir.filePath(QStringLiteral("fremd-link.icc"));
        Progress progress;
        KZRStatus status = -1;
        Cxf3LinkProfileFile1_1 job(Cxf3LinkProfileFile::documentLogStream());
        LogCapture log;
        QVERIFY2(job.createLinkProfile(path, ILLUMINATION_M1, ILLUMINATION_M1, status, progress.handle),
                 qPrintable(log.texts().join(QLatin1Char('\n')) + mainLogText().right(300)));
        QCOMPARE(status, 0);
        const double ink = largestInkSum(path);
        // More than 100 means that some node lays down more than one full ink, so the table is not
        // blank. The ceiling is four full inks, 400, plus half a percent for rounding.
        QVERIFY2(ink > 100 && ink <= 400.5, qPrintable(QString::number(ink)));
    }

    // A build stopped through the progress control counts as done; the
    // status tells it apart.
    void cancelledBuildReportsSuccessWithItsStatus()
    {
        LinkProfileWorkflow* workflow = linkWorkflow();
        workflow->setLinkSettings(LinkProfileInfo());
        fillSides(*workflow);
        Progress progress;
        KZRStatus status = KZR_SUCCESS;
        // The control is stopped before the build begins, which makes the outcome independent of
        // timing.
        QuvProgressControlStopProcess(progress.handle, &status);
        const QString path = m_dir.filePath(QStringLiteral("stopped.icc"));
        Cxf3LinkProfileFile1_1 job(Cxf3LinkProfileFile::documentLogStream());
        QVERIFY(job.createLinkProfile(path, ILLUMINATION_M1, ILLUMINATION_M1, status, progress.handle));
        // The call returned true although no file was written, so callers must also compare the
        // status before they use the output path.
        QCOMPARE(status, 53);
        QVERIFY(!QFile::exists(path));
    }

private:
    // Makes a link workflow the current instance and returns that same object, so what a test sets
    // on it is what the job reads.
    LinkProfileWorkflow* linkWorkflow()
    {
        WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
        return qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
    }

    // Gives both sides a complete CMYK setup that shares one chart and leaves the link settings
    // alone. Tests that need a different side change it after this call.
    void fillSides(LinkProfileWorkflow& workflow)
    {
        for (int index : {0, 1}) {
            workflow.setProfilePath(index, index == 0 ? m_source : m_destination);
            workflow.setProfileColorSpace(index, kQuvColorSpace_CMYK);
            workflow.setProfileChartInfo(index, m_chart);
        }
    }

    // Removes the directory and the files in it when the test object is destroyed. The paths below
    // point into it.
    QTemporaryDir m_dir;
    QString m_source;
    QString m_destination;
    TestChartInfo m_chart;
    QString m_rgbProfile;
    TestChartInfo m_rgbChart;
};

PALIMOR_TEST_MAIN(TestCxf3LinkProfileFile)
#include "tst_Cxf3LinkProfileFile.moc"
