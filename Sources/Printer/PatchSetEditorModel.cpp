/*
 * Holds one patch chart for editing and moves it between memory and files. loadPatchFile picks a
 * reader by file suffix, while savePatchSet picks a writer by the filter text. Readers that build
 * a separate chart hand it to takeChart, which announces a changed colour space; the CGATS and CxF
 * import paths write into chartInfo directly. A successful load ends with sgUpdateView, so
 * whatever the view should show, display colours included, has to be in chartInfo before that
 * signal.
 */
#include "PatchSetEditorModel.h"

#include "CGATSFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSOptionsInfo.h"
#include "CGATSWrapper.h"
#include "ColorValue.h"
#include "CxfFile.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "EngineString.h"
#include "Logger.h"
#include "LabColorValue.h"
#include "PrintingOptionNames.h"
#include "OverrideCursor.h"
#include "PatchSetModel.h"
#include "PatchVec.h"
#include "QuartzelSDKWrapper.h"
#include "TabDelimitedFileDialog.h"
#include "TabDelimitedInfo.h"
#include "WholeFile.h"
#include "WorkflowModel.h"
#include "XMLChromabinFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextStream>

#include <memory>

namespace PatchSetEditorModelDetail {

constexpr int PatchSetStep = 6;
constexpr int PatchSetContent = 1;

// Both ends count: 2 and 5 are plus-N spaces, 1 and 6 are not.
bool isPlusNColorSpace(int colorSpace)
{
    return colorSpace >= 2 && colorSpace <= 5;
}

}


PatchSetEditorModel::PatchSetEditorModel(CxfWrapper* cxfWrapper, QObject* parent)
    : QObject(parent)
    , cxfWrapper(cxfWrapper)
{
}

PatchSetEditorModel::~PatchSetEditorModel() = default;

// A wrapper passed to the constructor takes precedence over the shared instance.
CxfWrapper* PatchSetEditorModel::wrapper() const
{
    return cxfWrapper ? cxfWrapper : CxfWrapper::getInstance();
}

// The suffix is lower-cased, so Chart.TXT is handled like chart.txt, and the filter matters for
// txt alone. A file that is not txt, cxf or xml is read as the text of a serialized chart and
// titled with its base name: set.v2.pxf becomes set.v2.
bool PatchSetEditorModel::loadPatchFile(const QString& path, const QString& filter)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    QFile file(nativePath);
    if (!WholeFile::isReadableDocument(nativePath, WholeFile::MaxDocumentBytes) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(nativePath));
        return false;
    }
    emit sgAnimateUpdate(eWorkflowStep::PatchSetEditor);
    const QString suffix = QFileInfo(nativePath).suffix().toLower();
    if (suffix == QLatin1String("txt")) {
        file.close();
        if (filter.contains(QStringLiteral("(TDT)")))
            return loadTabDelimitedFile(nativePath);
        return loadCgatsFile(nativePath, filter);
    }
    if (suffix == QLatin1String("cxf")) {
        file.close();
        return importCxfPatches(nativePath);
    }
    if (suffix == QLatin1String("xml")) {
        file.close();
        if (!loadXmlChartFile(nativePath))
            return false;
        refreshDisplayColors();
        emit sgUpdateView();
        return true;
    }
    QTextStream in(&file);
    // Has to be set before the first read, as QTextStream would otherwise decode by the system
    // locale and could garble non-ASCII text.
    in.setCodec("UTF-8");
    const QString text = in.readAll();
    file.close();
    return loadPatchSetFromCxf(EngineString(text), QFileInfo(nativePath).completeBaseName(), nativePath);
}

bool PatchSetEditorModel::loadTabDelimitedFile(const QString& path)
{
    // The dialog works on a copy, so a result other than 0 leaves the current chart as it was.
    TestChartInfo copy(chartInfo);
    TabDelimitedInfo info;
    std::unique_ptr<TabDelimitedFileDialog> dialog(new TabDelimitedFileDialog(&copy, info, QApplication::activeWindow()));
    if (dialog->loadFile(path, &copy, false) != 0)
        return false;
    takeChart(copy);
    emit sgUpdateView();
    return true;
}

bool PatchSetEditorModel::loadCgatsFile(const QString& path, const QString& filter)
{
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(path, options));
    if (!reader)
        return false;
    CGATSHeaderInfo header;
    CGATSLoadStatus status;
    {
        OverrideCursor wait(Qt::WaitCursor);
        status = reader->load(path, chartInfo, &header);
    }
    if (status == CGATS_LOAD_SUCCESS) {
        chartInfo.setTitle(QFileInfo(path).completeBaseName());
        // Measured values that came with the file are dropped through the chart's own patch list,
        // leaving the patches themselves for editing.
        Quvx::PatchVec(chartInfo.patchesRef()).clearMeasurements();
        emit sgUpdateView();
        return true;
    }
    // The text is written to a copy with normalized line endings, which goes through loadPatchFile
    // again. The filter goes along because the reader is chosen from it there. The copy is removed
    // whether or not that second load succeeds.
    if (status == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        const QString copy = CGATSFile::normalizeLineEndings(path);
        if (!copy.isEmpty() && QFileInfo::exists(copy)) {
            const bool loaded = loadPatchFile(copy, filter);
            QFile::remove(copy);
            return loaded;
        }
    }
    return false;
}

bool PatchSetEditorModel::importCxfPatches(const QString& path)
{
    Logger::mainLog()->info(QStringLiteral("CxF3: import patches from file '%1'").arg(path));
    OverrideCursor wait(Qt::WaitCursor);
    std::unique_ptr<CxfFile> file(new CxfFile);
    if (!file->open(path))
        return false;
    emit sgAnimateUpdate(eWorkflowStep::PatchSetEditor);
    if (!file->parse())
        return false;
    // The workflow's colour space decides what is looked for, and a file without measurement
    // groups in that space is turned down.
    const int colorSpace = engineColorSpaceFromPrinterType(WorkflowModel::getColorSpace());
    QStringList groups;
    if (!file->findMeasurementObjectTypes({colorSpace}, groups) || groups.isEmpty())
        return false;
    QString group = groups.first();
    if (groups.size() > 1) {
        // Puts an arrow over the wait cursor while the user chooses; the wait cursor returns at
        // the end of this block. A single group is taken without asking, and an empty choice ends
        // the import.
        OverrideCursor arrow(Qt::ArrowCursor);
        if (!CxfWrapper::getInstance()->selectMeasurementData(groups, group) || group.isEmpty())
            return false;
    }
    if (!file->getTargetColors(group, colorSpace, chartInfo.patchesRef()))
        return false;
    emit sgUpdateView();
    return true;
}

// Leaves the display colours and sgUpdateView to loadPatchFile. The result reaches chartInfo
// through takeChart after a successful read, so a failed one changes nothing there.
bool PatchSetEditorModel::loadXmlChartFile(const QString& path)
{
    TestChartInfo fresh;
    std::unique_ptr<XMLChromabinFile> reader(new XMLChromabinFile(fresh, Logger::mainLog()));
    if (!reader->load(path)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error reading Chromabin XML file"));
        return false;
    }
    fresh = reader->testChartInfo();
    takeChart(fresh);
    return true;
}

bool PatchSetEditorModel::loadPatchSetFromCxf(EngineString text, const QString& title, const QString& source)
{
    TestChartInfo fresh;
    QString refused;
    if (!wrapper()->deSerializeTestChartInfoFromCxf(text, &fresh, WorkflowModel::getWorkflowType(),
                                                    PatchSetEditorModelDetail::PatchSetStep, &refused)) {
        if (!refused.isEmpty())
            CxfMessages::unusableValue(source, refused);
        return false;
    }
    // The order counts: refreshDisplayColors works on chartInfo and needs the new chart there, and
    // the title has to follow takeChart, which overwrites the whole chart, title included.
    takeChart(fresh);
    refreshDisplayColors();
    chartInfo.setTitle(title);
    emit sgUpdateView();
    return true;
}

void PatchSetEditorModel::takeChart(const TestChartInfo& loaded)
{
    // Compared and announced before the assignment, while the old colour space is still known. A
    // directly connected slot that reads the model therefore still sees the old chart and has to
    // rely on the argument. Going from 1 to 3 emits 3; loading 3 over 3 emits nothing.
    if (loaded.colorSpace != chartInfo.colorSpace)
        emit sgColorSpaceChanged(loaded.colorSpace);
    chartInfo = loaded;
}

bool PatchSetEditorModel::loadPatchSetFromProfile(const QString& profilePath)
{
    const QString nativePath = QDir::toNativeSeparators(profilePath);
    emit sgAnimateUpdate(eWorkflowStep::PatchSetEditor);
    const QString text = wrapper()->getCxfFromProfile(nativePath);
    if (text.isEmpty())
        return false;
    // The title keeps the extension here: Press.icc stays Press.icc, where loadPatchFile would
    // shorten it to Press.
    return loadPatchSetFromCxf(EngineString(text), QFileInfo(nativePath).fileName(), nativePath);
}

// The filter, not the extension of path, decides the format: set.txt saved with a *.pxf filter is
// written as CxF. A *.txt filter also has to name CGATS or (TDT). Once the path is known not to be
// empty, the title in chartInfo changes, even if writing then fails.
bool PatchSetEditorModel::savePatchSet(const QString& path, const QString& filter)
{
    Logger* log = Logger::mainLog();
    if (path.isEmpty()) {
        log->error(LOG_LOCATION, QStringLiteral("Empty patch set path"));
        return false;
    }
    chartInfo.setTitle(QFileInfo(QDir::toNativeSeparators(path)).completeBaseName());
    const bool text = filter.contains(QStringLiteral("*.txt"), Qt::CaseInsensitive);
    if (filter.contains(QStringLiteral("*.pxf"), Qt::CaseInsensitive)
        || filter.contains(QStringLiteral("*.cxf"), Qt::CaseInsensitive)) {
        chartInfo.setNumberOfRows(0);
        chartInfo.setNumberOfColumns(0);
        const QString document = wrapper()->serializeTestChartInfoToCxf(chartInfo, PatchSetEditorModelDetail::PatchSetContent);
        // An empty document means that serializing failed; stopping here keeps an existing file
        // from being replaced by nothing.
        if (document.isEmpty()) {
            log->error(LOG_LOCATION, QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(path));
            return false;
        }
        QString error;
        if (!WholeFile::writeText(path, document, &error)) {
            log->error(LOG_LOCATION, QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
            log->error(LOG_LOCATION, error);
            return false;
        }
    } else if (text && filter.contains(QStringLiteral("CGATS"), Qt::CaseInsensitive)) {
        CGATSWrapper writer;
        if (!writer.saveFile(path, chartInfo, filter)) {
            log->error(LOG_LOCATION, QStringLiteral("Could not save Patch Set: %1").arg(path));
            return false;
        }
    } else if (text && filter.contains(QStringLiteral("(TDT)"), Qt::CaseInsensitive)) {
        TabDelimitedInfo info;
        info.inkColorSpaceIndex = chartInfo.colorSpace;
        TabDelimitedFileDialog dialog(&chartInfo, info, QApplication::activeWindow());
        if (!dialog.saveFile(path)) {
            log->error(LOG_LOCATION, QStringLiteral("Could not save Patch Set: %1").arg(path));
            return false;
        }
    } else {
        // None of the editor's filters: nothing is written.
        log->error(LOG_LOCATION, QStringLiteral("Could not save Patch Set: %1").arg(path));
        return false;
    }
    log->info(QStringLiteral("Saved Patch Set: ") + path);
    return true;
}

QString PatchSetEditorModel::title() const
{
    return chartInfo.title();
}

PlusNColor PatchSetEditorModel::plusNColor(int index) const
{
    return chartInfo.plusNColor(index);
}

void PatchSetEditorModel::setPlusNColor(int index, const PlusNColor& ink)
{
    chartInfo.setPlusNColor(index, ink);
}

// Without ink information the answer is false.
bool PatchSetEditorModel::isDefaultPlusNColor(int index) const
{
    PlusNColorInfo* inks = chartInfo.plusNColorInfo();
    return inks && inks->isDefaultColor(index, plusNColor(index));
}

Quvx::Patch PatchSetEditorModel::plusNColorPatch(int index) const
{
    const PlusNColor ink = plusNColor(index);
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::LabColorValue(ink.lab.L(), ink.lab.a(), ink.lab.b()));
    return patch;
}

// The steps build on each other: a profile is made for the chart's inks, the earlier transforms
// are dropped, then the RGB values are recomputed. The workflow's colour space decides whether
// this happens, not the chart's. After an error the last two steps are skipped and the patches
// keep their present display colours.
void PatchSetEditorModel::refreshDisplayColors()
{
    if (!PatchSetEditorModelDetail::isPlusNColorSpace(WorkflowModel::getColorSpace()))
        return;
    const QString error = createPlusNDisplayProfile();
    if (!error.isEmpty()) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Palimor"), error, QMessageBox::Ok);
        return;
    }
    clearDisplayTransforms();
    Quvx::PatchVec(chartInfo.patchesRef()).updateTargetRgbDisplay();
}

// An empty result means success. The inks are taken from chartInfo, so a newly loaded chart must
// be in place before the call.
QString PatchSetEditorModel::createPlusNDisplayProfile()
{
    QString errorText;
    QuartzelSDKWrapper::instance()->createCmykPlusNProfile(
        PatchSetModel::plusNProfileInks(WorkflowModel::getColorSpace(), chartInfo), errorText);
    return errorText;
}

void PatchSetEditorModel::clearDisplayTransforms()
{
    PatchSetModel::clearDisplayTransforms();
}
