// The program's text files of measurements: CGATS in every dialect through
// openForReading and the loads (test chart, patch list, references), the
// line-ending recovery, the tab-delimited import and the Chromabin XML chart
// reader; a chart that loads is written again as CGATS and as an IDEAlliance
// XML print-quality report. Questions the loads ask (measurement condition,
// calibration standard) are answered at once.
#include <CGATSFile.h>
#include <CGATSHeaderInfo.h>
#include <CGATSLoadStatus.h>
#include <CGATSOptionsInfo.h>
#include <IDEAllianceOptionsInfo.h>
#include <Logger.h>
#include <Patch.h>
#include <PrinterQAInfo.h>
#include <TabDelimitedFileDialog.h>
#include <TabDelimitedInfo.h>
#include <TestChartInfo.h>
#include <XMLChromabinFile.h>
#include <XMLIDEAllianceFile.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

QTemporaryDir* home = nullptr;

void setFolder(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

QString scratch(const QString& name)
{
    return home->path() + QStringLiteral("/") + name;
}

// The settings, logs and temporary files of the loads stay in a folder of
// this process; modal questions are accepted as soon as they show.
void prepareProcess()
{
    home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/palimor-fuzz-XXXXXX"));
    setFolder("HOME", home->path());
    setFolder("XDG_DATA_HOME", home->path() + QStringLiteral("/.local/share"));
    setFolder("XDG_CONFIG_HOME", home->path() + QStringLiteral("/.config"));
    setFolder("XDG_STATE_HOME", home->path() + QStringLiteral("/.local/state"));
    setFolder("XDG_CACHE_HOME", home->path() + QStringLiteral("/.cache"));
    setFolder("TMPDIR", home->path() + QStringLiteral("/tmp"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Dialogs on the offscreen platform warn on every show; the runs stay quiet.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "fuzz_cgats";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer->start(0);
}

void writeInput(const QString& path, const std::uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
}

CGATSLoadStatus loadChart(const QString& path, TestChartInfo& chart)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    return file ? file->load(path, chart) : CGATS_LOAD_ERROR;
}

void loadPatchesAndReferences(const QString& path)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> file(CGATSFile::openForReading(path, options));
    if (!file)
        return;
    CGATSHeaderInfo header;
    QList<Quvx::Patch*> patches;
    file->loadPatches(path, header, patches);
    qDeleteAll(patches);
    patches.clear();
    file->loadReference(path, patches);
    qDeleteAll(patches);
    file->fileKind();
    file->referenceDate();
}

// A chart that loaded is written again by the program's own writers.
void writeAgain(TestChartInfo& chart)
{
    CGATSOptionsInfo options;
    options.cgatsVersion = 2;
    options.measurementCondition = 0;
    std::unique_ptr<CGATSFile> writer(CGATSFile::create(options));
    writer->writeTestChart(scratch(QStringLiteral("written.txt")), chart);
    PrinterQAInfo qa;
    qa.controlWedgePatches = chart.patchesRef();
    qa.referencePatches = chart.patchesRef();
    IDEAllianceOptionsInfo report;
    XMLIDEAllianceFile(&qa, Logger::mainLog()).saveFile(scratch(QStringLiteral("report.xml")), &chart, &report);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const QString path = scratch(QStringLiteral("input.txt"));
    writeInput(path, data, size);

    TestChartInfo chart;
    CGATSLoadStatus status = loadChart(path, chart);
    if (status == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        const QString copy = CGATSFile::normalizeLineEndings(path);
        if (!copy.isEmpty())
            status = loadChart(copy, chart);
    }
    if (status == CGATS_LOAD_SUCCESS)
        writeAgain(chart);
    loadPatchesAndReferences(path);

    TestChartInfo tabChart;
    TabDelimitedInfo tabOptions;
    TabDelimitedFileDialog(&tabChart, tabOptions, nullptr).loadFile(path, &tabChart, true);

    XMLChromabinFile chromabin(TestChartInfo(), Logger::mainLog());
    if (chromabin.load(path))
        chromabin.testChartInfo();
    return 0;
}
