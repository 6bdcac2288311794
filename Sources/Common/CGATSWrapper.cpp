/*
 * Opens and saves CGATS files for the rest of the program by choosing a dialect and handing the
 * work to a matching CGATSFile. For saving, the file filter text decides, with a dialog for custom
 * output; for loading, the first line of the file does. The chosen object is owned here and
 * replaced on each load or save, so pointers to it do not outlive the next call. The export
 * options are kept separately in a settings store of the user.
 */
#include "CGATSWrapper.h"

#include "CGATSFile.h"
#include "CGATSOptionsDialog.h"
#include "CGATSOptionsInfo.h"

#include "EditionFacts.h"
#include "WholeFile.h"
#include <Logger.h>

#include <QApplication>
#include <QFile>
#include <WholeFileSettings.h>
#include <QTextStream>

namespace {
// The caller owns the returned object. Deleting it also writes pending changes, so it should not
// live longer than one save or load.
QSettings* openOptionsStore()
{
    return new WholeFileSettings(QSettings::IniFormat, QSettings::UserScope, EditionFacts::instance()->applicationName(),
                         QStringLiteral("CGATS_OPTIONS"));
}
}

CGATSWrapper::~CGATSWrapper()
{
    delete m_file;
}

// Takes ownership, and null simply drops the current object. The object already held must not be
// passed in, as it is deleted first.
void CGATSWrapper::replaceFile(CGATSFile* file)
{
    delete m_file;
    m_file = file;
}

CGATSFile* CGATSWrapper::createFile(CGATSOptionsInfo& options)
{
    // Only versions 0 to 4 are served here; -1 and 5 to 7 end in a log entry and null, which both
    // callers check before they use the file.
    if (options.cgatsVersion < 0 || options.cgatsVersion > 4) {
        Logger::mainLog()->error(LOG_LOCATION,
                                 QStringLiteral("Internal error: unknown CGATS version %1.").arg(options.cgatsVersion));
        return nullptr;
    }
    return CGATSFile::create(options);
}

// True does not prove that a file was written: a cancelled dialog returns true as well, with no
// file object held afterwards. A filter that matches neither text leaves version 0.
bool CGATSWrapper::saveFile(const QString& path, TestChartInfo& chart, const QString& filter)
{
    replaceFile(nullptr);
    CGATSOptionsInfo options;
    if (filter.contains(QLatin1String("Lathmark5 CGATS"), Qt::CaseInsensitive))
        options.cgatsVersion = 3;
    else if (filter.contains(QLatin1String("Custom"), Qt::CaseInsensitive) && !askCustomOptions(chart, options))
        return true;
    replaceFile(createFile(options));
    return m_file && m_file->writeTestChart(path, chart);
}

// The user's options for the custom dialect; false when cancelled.
bool CGATSWrapper::askCustomOptions(TestChartInfo& chart, CGATSOptionsInfo& options)
{
    options.cgatsVersion = 2;
    // Takes one waiting cursor off Qt's stack before the dialog opens, so that the user does not
    // face a busy pointer. It is not set again afterwards.
    QApplication::restoreOverrideCursor();
    CGATSOptionsDialog dialog(&chart, options, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Replaces all options, the version set above included, so createFile has to check the version
    // again.
    options = dialog.options;
    return true;
}

CGATSLoadStatus CGATSWrapper::loadFile(const QString& path, TestChartInfo& chart)
{
    Logger::mainLog()->info(QStringLiteral("loading CGATS file: %1").arg(path));
    replaceFile(nullptr);
    CGATSOptionsInfo options;
    options.cgatsVersion = detectDialect(path);
    if (options.cgatsVersion == -1)
        return CGATS_LOAD_ERROR;
    replaceFile(createFile(options));
    if (!m_file)
        return CGATS_LOAD_ERROR;
    CGATSLoadStatus status = m_file->load(path, chart);
    // One retry with a temporary copy whose line endings were converted. The copy is removed
    // whatever the second load returns, and that second status is final.
    if (status == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        const QString copy = CGATSFile::normalizeLineEndings(path);
        status = !copy.isEmpty() && QFile::exists(copy) ? m_file->load(copy, chart) : CGATS_LOAD_ERROR;
        if (!copy.isEmpty())
            QFile::remove(copy);
    }
    return status;
}

// Gives 3 when the first line has one of the legacy marks, 0 for any other readable file and -1
// when it cannot be opened. Nothing after the first line is looked at.
int CGATSWrapper::detectDialect(const QString& path)
{
    QFile file(path);
    if (!WholeFile::isReadableDocument(path, WholeFile::MaxDocumentBytes) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
        return -1;
    }
    const QString line = QString::fromLatin1(file.readLine());
    for (const char* mark : {"LOGO", "LGOROWLENGTH", "LGOMCCHANNEL"}) {
        if (line.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return 3;
    }
    return 0;
}

// The key texts must match those in loadOptions, so a new option needs a line in both. Illuminant,
// observer and m0Only are not stored.
void CGATSWrapper::saveOptions(const CGATSOptionsInfo& o)
{
    QScopedPointer<QSettings> store(openOptionsStore());
    store->setValue(QStringLiteral("SelectedCGATSVersion"), o.cgatsVersion);
    store->setValue(QStringLiteral("SelectedMeasurementCondition"), o.measurementCondition);
    store->setValue(QStringLiteral("Use0_1Scale"), o.use0_1Scale);
    store->setValue(QStringLiteral("Use380_730Range"), o.use380_730Range);
    store->setValue(QStringLiteral("UsePeriodSeparator"), o.usePeriodSeparator);
    store->setValue(QStringLiteral("WriteSampleID"), o.writeSampleID);
    store->setValue(QStringLiteral("WriteSAMPLE_NAME"), o.writeSampleName);
    store->setValue(QStringLiteral("WriteSAMPLE_NAMELocationCode"), o.writeSampleNameLocationCode);
    store->setValue(QStringLiteral("WriteInkColorValues"), o.writeInkColorValues);
    store->setValue(QStringLiteral("WriteSpectrum"), o.writeSpectrum);
    store->setValue(QStringLiteral("WriteLab"), o.writeLab);
    store->setValue(QStringLiteral("WriteLch"), o.writeLch);
    store->setValue(QStringLiteral("WritexyY"), o.writexyY);
    store->setValue(QStringLiteral("WriteXYZ"), o.writeXYZ);
    store->setValue(QStringLiteral("WriteDensity"), o.writeDensity);
    store->setValue(QStringLiteral("WriteMinusPaper"), o.writeMinusPaper);
}

// A missing key gives the fallback, which equals the default of CGATSOptionsInfo except for the
// version: 2 here, 0 there. Fields without a key keep what the caller's object held.
void CGATSWrapper::loadOptions(CGATSOptionsInfo& o)
{
    QScopedPointer<QSettings> store(openOptionsStore());
    const auto flag = [&store](const char* key, bool fallback) {
        return store->value(QLatin1String(key), fallback).toBool();
    };
    o.cgatsVersion = store->value(QStringLiteral("SelectedCGATSVersion"), 2).toInt();
    o.measurementCondition = store->value(QStringLiteral("SelectedMeasurementCondition"), -1).toInt();
    o.use0_1Scale = flag("Use0_1Scale", true);
    o.use380_730Range = flag("Use380_730Range", true);
    o.usePeriodSeparator = flag("UsePeriodSeparator", true);
    o.writeSampleID = flag("WriteSampleID", true);
    o.writeSampleName = flag("WriteSAMPLE_NAME", true);
    o.writeSampleNameLocationCode = flag("WriteSAMPLE_NAMELocationCode", true);
    o.writeInkColorValues = flag("WriteInkColorValues", true);
    o.writeSpectrum = flag("WriteSpectrum", true);
    o.writeLab = flag("WriteLab", false);
    o.writeLch = flag("WriteLch", false);
    o.writexyY = flag("WritexyY", false);
    o.writeXYZ = flag("WriteXYZ", false);
    o.writeDensity = flag("WriteDensity", false);
    o.writeMinusPaper = flag("WriteMinusPaper", false);
}
