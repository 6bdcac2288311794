/*
 * Checks the link reader and the PostScript export against links that LittleCMS builds at the
 * start from installed CMYK profiles and sRGB. initTestCase writes three links into a temporary
 * folder, and later tests open them from there. Expected values come from LittleCMS's own
 * evaluation, from hand-written strings or from the stored templates, and the last test runs a
 * finished job in Ghostscript. Failure tests read a log file before and after a call and look at
 * what was added.
 */
#include "FileUtilities.h"
#include "LinkProfileReader.h"
#include "TestEnvironment.h"
#include "VCDUtil.h"

#include <lcms2.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Both files must be installed; without them makeLink fails in initTestCase and Qt Test runs none
// of the other tests.
const QString PressProfile = QStringLiteral("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
const QString OfficeProfile = QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");

QString logFile(const QString& name)
{
    QFile file(FileUtilities::instance()->logFolder() + name);
    // A log that does not exist yet reads as empty text, so a test can take its starting point
    // before the first line is written.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines a log file gained since its text was "before".
QString addedLines(const QString& name, const QString& before)
{
    const QString now = logFile(name);
    // If the log no longer starts with the earlier text, for example after being started anew, the
    // whole of it counts as added.
    return now.startsWith(before) ? now.mid(before.size()) : now;
}

cmsHPROFILE openProfile(const QString& path)
{
    return path.isEmpty() ? cmsCreate_sRGBProfile() : cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
}

// A device link that LittleCMS makes from two profiles (an empty path is sRGB).
bool makeLink(const QString& from, const QString& to, cmsUInt32Number inFormat, cmsUInt32Number outFormat,
              const QString& path)
{
    // Each step runs only if the one before gave a handle, so a missing profile ends in false
    // rather than a call on null.
    cmsHPROFILE input = openProfile(from);
    cmsHPROFILE output = openProfile(to);
    cmsHTRANSFORM transform =
        input && output ? cmsCreateTransform(input, inFormat, output, outFormat, INTENT_RELATIVE_COLORIMETRIC, 0) : nullptr;
    cmsHPROFILE link = transform ? cmsTransform2DeviceLink(transform, 4.3, 0) : nullptr;
    const bool saved = link && cmsSaveProfileToFile(link, QFile::encodeName(path).constData());
    // Handles are released on failure too; the link and transform go before the two profiles they
    // were made from.
    if (link)
        cmsCloseProfile(link);
    if (transform)
        cmsDeleteTransform(transform);
    for (cmsHPROFILE profile : {input, output})
        if (profile)
            cmsCloseProfile(profile);
    return saved;
}

QByteArray resource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readText(const QString& path)
{
    // Opened without text mode, so the line ends arrive exactly as the file has them.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

}

// Device links read back through the engine, and the PostScript job made from them.
class tst_DeviceLinkExport : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_cmykLink;
    QString m_rgbLink;
    QString m_cmykToRgbLink;

private slots:
    void initTestCase()
    {
        // Resources linked in from a static library need this call before their :/ paths can be
        // opened.
        Q_INIT_RESOURCE(palimor);
        QVERIFY(m_dir.isValid());
        m_cmykLink = m_dir.filePath("office-to-press.icc");
        m_rgbLink = m_dir.filePath("srgb-to-press.icc");
        m_cmykToRgbLink = m_dir.filePath("office-to-srgb.icc");
        QVERIFY(makeLink(OfficeProfile, PressProfile, TYPE_CMYK_16, TYPE_CMYK_16, m_cmykLink));
        QVERIFY(makeLink(QString(), PressProfile, TYPE_RGB_16, TYPE_CMYK_16, m_rgbLink));
        QVERIFY(makeLink(OfficeProfile, QString(), TYPE_CMYK_16, TYPE_RGB_16, m_cmykToRgbLink));
    }

    void missingLinkFailsWithoutALogLine()
    {
        const QString before = logFile("LinkLog.txt");
        LinkProfileReader reader;
        QVERIFY(!reader.open(m_dir.filePath("gone.icc")));
        QCOMPARE(reader.inputChannelCount(), -1);
        QCOMPARE(reader.outputChannelCount(), -1);
        // 29 is the colour space code the reader gives while no link is open, with -1 for the
        // channel counts.
        QCOMPARE(int(reader.inputColorSpace()), 29);
        QCOMPARE(int(reader.outputColorSpace()), 29);
        QVERIFY(!VCDUtil::instance()->exportLink(m_dir.filePath("gone.icc"), m_dir.filePath("gone.ps")));
        QVERIFY(!QFile::exists(m_dir.filePath("gone.ps")));
        QCOMPARE(logFile("LinkLog.txt"), before);
    }

    void withoutALinkNothingIsRead()
    {
        LinkProfileReader reader;
        // The list starts with values so that the test can tell a failed read leaves them alone.
        QList<double> kept{1.0, 2.0};
        QString before = logFile("LinkLog.txt");
        QVERIFY(!reader.inputCurves(kept));
        QCOMPARE(kept, (QList<double>{1.0, 2.0}));
        QString added = addedLines("LinkLog.txt", before);
        QCOMPARE(added.count('\n'), 1);
        QVERIFY2(added.contains(" LinkProfileReader:87 : Link profile is not open.\n"), qPrintable(added));
        // Read again, so that the next check does not see the line logged by inputCurves.
        before = logFile("LinkLog.txt");
        int grid = 7;
        QVERIFY(!reader.renderedTable(kept, grid));
        added = addedLines("LinkLog.txt", before);
        QVERIFY2(added.contains(" LinkProfileReader:117 : Link profile is not open.\n"), qPrintable(added));
        QVERIFY(reader.close());
        QVERIFY(reader.close());
    }

    void notALinkIsRefusedAndLogged()
    {
        LinkProfileReader reader;
        const QString before = logFile("LinkLog.txt");
        // An ordinary press profile exists and opens as a file, but is not a link; unlike a
        // missing file this is logged.
        QVERIFY(!reader.open(PressProfile));
        const QString added = addedLines("LinkLog.txt", before);
        QVERIFY2(added.contains(" LinkProfileReader:35 : Failed to open the link profile. Error code: "), qPrintable(added));
        QVERIFY(reader.close());
    }

    void unwritableJobIsLoggedAndNotWritten()
    {
        // The folder is missing, so the export gets through the template and fails at the write,
        // the step tagged 62.
        const QString output = m_dir.filePath("no-such-folder/Press.ps");
        const QString before = logFile("StavroLog.txt");
        QVERIFY(!VCDUtil::instance()->exportLink(m_cmykLink, output));
        QVERIFY(!QFile::exists(output));
        const QString added = addedLines("StavroLog.txt", before);
        QVERIFY2(added.contains(" VCDUtil:62 : PS file open failed: " + output + "\n"), qPrintable(added));
    }

    void channelCountsFollowTheSpaces_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("inputSpace");
        QTest::newRow("CMYK to CMYK") << "office-to-press.icc" << 4 << 4 << 9;
        QTest::newRow("RGB to CMYK") << "srgb-to-press.icc" << 3 << 4 << 5;
        // The reader gives -1 as the output count for RGB output, though the link still opens and
        // its curves can be read.
        QTest::newRow("CMYK to RGB") << "office-to-srgb.icc" << 4 << -1 << 9;
    }
    void channelCountsFollowTheSpaces()
    {
        QFETCH(QString, link);
        LinkProfileReader reader;
        QVERIFY(reader.open(m_dir.filePath(link)));
        QTEST(reader.inputChannelCount(), "inputs");
        QTEST(reader.outputChannelCount(), "outputs");
        QTEST(int(reader.inputColorSpace()), "inputSpace");
        QList<double> curves;
        QVERIFY(reader.inputCurves(curves));
        QVERIFY(!curves.isEmpty());
        QCOMPARE(curves.size() % reader.inputChannelCount(), 0);
        // A second link replaces the first.
        QVERIFY(reader.open(m_rgbLink));
        QCOMPARE(reader.inputChannelCount(), 3);
        QVERIFY(reader.close());
        QCOMPARE(reader.inputChannelCount(), -1);
    }

    // The table's nodes against LittleCMS's own evaluation of the link.
    void tableMatchesLittleCms()
    {
        LinkProfileReader reader;
        QVERIFY(reader.open(m_cmykLink));
        QList<double> table;
        int grid = 0;
        QVERIFY(reader.renderedTable(table, grid));
        // At least two points per axis are needed, as the scaling below divides by grid - 1.
        QVERIFY(grid >= 2);
        const int nodes = grid * grid * grid * grid;
        QCOMPARE(table.size(), nodes * 4);
        cmsHPROFILE link = cmsOpenProfileFromFile(QFile::encodeName(m_cmykLink).constData(), "r");
        // A device link already holds both ends, so the output profile is null.
        cmsHTRANSFORM transform =
            cmsCreateTransform(link, TYPE_CMYK_16, nullptr, TYPE_CMYK_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        QVERIFY(transform);
        double worst = 0;
        for (int node = 0; node < nodes; node += 7) {
            cmsUInt16Number in[4];
            int rest = node;
            // Splits the node number into grid positions, the last channel changing fastest. With
            // grid 3, node 5 gives position 2 for channel 3 and 1 for channel 2, so the inputs are
            // 0, 0, 32768 and 65535.
            for (int c = 3; c >= 0; --c) {
                in[c] = cmsUInt16Number(std::lround((rest % grid) * 65535.0 / (grid - 1)));
                rest /= grid;
            }
            cmsUInt16Number out[4];
            cmsDoTransform(transform, in, out, 1);
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(table.at(node * 4 + c) * 65535.0 - out[c]));
        }
        cmsDeleteTransform(transform);
        cmsCloseProfile(link);
        QVERIFY2(worst <= 2.0, qPrintable(QString::number(worst)));
    }

    void renderTablePacksHighBytes()
    {
        // 0.5 scales to 32768, whose high byte is 80.
        QCOMPARE(VCDUtil::renderTable({1.0, 0.5, 0.0, 0.0}, 4), QStringLiteral(" ff800000"));
        QCOMPARE(VCDUtil::renderTable({1.0, 0.5, 0.0}, 4), QString());
        QCOMPARE(VCDUtil::renderTable({1.0, 0.5, 0.0, 0.0}, -1), QString());
        // A remainder shorter than an entry is left out.
        QCOMPARE(VCDUtil::renderTable({0.0, 0.0, 0.0, 1.0, 1.0}, 4), QStringLiteral(" 000000ff"));
        // Exactly two full lines of 24 entries: there must be one separator between them and none
        // at the end.
        QList<double> values;
        for (int i = 0; i < 48 * 4; ++i)
            values << (i % 4 == 0 ? 1.0 : 0.0);
        const QString text = VCDUtil::renderTable(values, 4);
        const QStringList lines = text.split(QStringLiteral(">\n<"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral(" ff000000").repeated(24));
        QCOMPARE(lines.at(1), QStringLiteral(" ff000000").repeated(24));
    }

    void encodeTableGroupsEveryNthValue()
    {
        QCOMPARE(VCDUtil::encodeTable({0, 0.5, 0.00392157, 1}, 2), QStringLiteral("[0 0.00392157 ]\n[0.5 1 ]\n"));
        QCOMPARE(VCDUtil::encodeTable({0, 1}, 0), QString());
        // One value more than a line holds: the break comes after the 24th and the last stays on
        // its own line.
        const QList<double> values = QVector<double>(25, 0.25).toList();
        QCOMPARE(VCDUtil::encodeTable(values, 1), "[" + QStringLiteral("0.25 ").repeated(24) + "\n0.25 ]\n");
    }

    void templatesFollowTheInput_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("templateFile");
        QTest::newRow("RGB input") << "srgb-to-press.icc" << ":/text/Profile2RGBVCD.ps";
        QTest::newRow("CMYK input") << "office-to-press.icc" << ":/text/Profile2VCD.ps";
        // Only the input count picks the template, so an RGB output still takes the one for CMYK
        // input.
        QTest::newRow("RGB output") << "office-to-srgb.icc" << ":/text/Profile2VCD.ps";
    }
    void templatesFollowTheInput()
    {
        QFETCH(QString, link);
        QFETCH(QString, templateFile);
        // Two dots in the name show that only the last suffix is dropped, leaving Office.final.
        const QString output = m_dir.filePath("Office.final.ps");
        QVERIFY(VCDUtil::instance()->exportLink(m_dir.filePath(link), output));
        const QString written = readText(output);
        LinkProfileReader reader;
        QVERIFY(reader.open(m_dir.filePath(link)));
        QList<double> curves;
        QList<double> table;
        int grid = 0;
        QVERIFY(reader.inputCurves(curves));
        QVERIFY(reader.renderedTable(table, grid));
        // Text mode: the job has LF line ends where the template has CR LF.
        QString expected = QString::fromLatin1(resource(templateFile)).replace("\r\n", "\n");
        // The tables come from the same functions the export uses, so this checks the template
        // choice and the replacements; the number formats have tests of their own.
        expected.replace("**FILENAME**", "Office.final")
            .replace("**NUMGRIDPOINTS**", QString::number(grid))
            .replace("**ENCODETABLE**", VCDUtil::encodeTable(curves, reader.outputChannelCount()))
            .replace("**RENDERTABLE **", VCDUtil::renderTable(table, reader.outputChannelCount()));
        QCOMPARE(written, expected);
        QVERIFY(written.contains(templateFile.contains("RGB") ? "/dccCMY   \n" : "/dccCMYK   \n"));
        QVERIFY(written.contains("(init/late/Office.final.ps) (w+) file"));
        // An output count of -1 leaves both tables empty, while the grid size is still filled in
        // for the four input axes.
        if (reader.outputChannelCount() < 0) {
            QVERIFY(written.contains("    < \n"));
            QVERIFY(written.contains(QStringLiteral("[ %1 %1 %1 %1 ]").arg(grid)));
        }
    }

    void templatesAreStoredAsGiven()
    {
        for (const QString& name : {QStringLiteral(":/text/Profile2RGBVCD.ps"), QStringLiteral(":/text/Profile2VCD.ps")}) {
            const QByteArray text = resource(name);
            // Guards the templates against edits that convert line ends or add a last newline.
            QCOMPARE(text.count("\r\n"), 45);
            QVERIFY(!text.endsWith('\n'));
            QCOMPARE(text.count("**FILENAME**"), 4);
            QCOMPARE(text.count("**NUMGRIDPOINTS**"), 4);
        }
    }

    // Ghostscript runs the job with stand-ins for the printer's resources;
    // the job may write only below its own folder.
    void ghostscriptRunsTheJob()
    {
        const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
        if (gs.isEmpty())
            QSKIP("Ghostscript is not installed");
        QTemporaryDir job;
        // PostScript's file operator does not create folders, so the job's target folder must
        // exist.
        QVERIFY(QDir(job.path()).mkpath("init/late"));
        const QString jobFile = job.filePath("Press.ps");
        QVERIFY(VCDUtil::instance()->exportLink(m_cmykLink, jobFile));
        const QString prologue = job.filePath("prologue.ps");
        QFile stub(prologue);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        // The job runs its rendering file in global VM, so the stand-ins live there.
        stub.write("true setglobal\n"
                   "/Chromabinal << /CHdefineresource { pop pop pop null } >> /ProcSet defineresource pop\n"
                   "/Stavrello /Generic /Category findresource dup length dict copy /Category defineresource pop\n"
                   "/AddColorMode { /order get 1 ne { stop } if } /Stavrello defineresource pop\n"
                   "false setglobal\n");
        stub.close();
        QProcess process;
        // The job opens init/late by relative path, so it must run from this folder. With -dSAFER,
        // writing is refused outside the permitted pattern, and the prologue has to come before
        // the job that uses its resources.
        process.setWorkingDirectory(job.path());
        process.start(gs, {"-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "-dSAFER",
                           "--permit-file-all=init/late/*", prologue, jobFile});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // Error text on standard output fails the test even when the exit code is zero.
        QVERIFY2(!process.readAllStandardOutput().contains("Error"), "Ghostscript reported an error");
        const QString rendering = readText(job.filePath("init/late/Press.ps"));
        QVERIFY(rendering.startsWith("%!\n\n\n(Press)\n  <<\n"));
        QVERIFY(rendering.contains("/AddColorMode /Stavrello findresource exec"));
        // The rendering file ends with its end marker, before the job's own tail.
        QVERIFY(rendering.endsWith("exec\n\n\n%---EOF---"));
        // The job's own commands must not end up in the stored file.
        QVERIFY(!rendering.contains("startjob"));
    }
};

PALIMOR_TEST_MAIN(tst_DeviceLinkExport)
#include "tst_DeviceLinkExport.moc"
