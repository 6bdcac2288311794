/*
 * Builds, edits, loads and saves the patch set of a printer test chart. Nearly all state lives in
 * the chart info handed to the constructor: setters change it, generatePatches refills the core
 * patches from it, createGenerator on the chart wrapper takes the finished chart, and a signal
 * then tells the views. Spot and image colours are kept beside the core patches and can change
 * without regenerating those. Workflow type and colour space are read from WorkflowModel at each
 * call, so the same call can take another branch once the workflow changes. The requested size is
 * held in m_wantedPatchCount, except in linearization, where the chart's step count takes its
 * place.
 */
#include "PatchSetModel.h"

#include "CGATSFile.h"
#include "CGATSHeaderInfo.h"
#include "CGATSOptionsInfo.h"
#include "CGATSWrapper.h"
#include "ColorValue.h"
#include "Cxf3MeasurementFile.h"
#include "CxfDocumentOpening.h"
#include "CxfFile.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "EngineString.h"
#include "LabColorValue.h"
#include "Logger.h"
#include "OverrideCursor.h"
#include "Patch.h"
#include "PatchVec.h"
#include "PrintingOptionNames.h"
#include "QuartzelSDKWrapper.h"
#include "StringsFactory.h"
#include "TestChartInfo.h"
#include "TestChartWrapper.h"
#include "WholeFile.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QPixmap>
#include <QTextStream>

#include <memory>
#include <random>

namespace PatchSetModelDetail {

constexpr int DefaultPatchCount = 2033;
constexpr int LinearizationDefaultSteps = 28;
// Smaller requests are not sent to the engine in the optimisation workflow: 49 generates nothing,
// 50 does.
constexpr int SmallestOptimizationCount = 50;
constexpr int ImageCountWithoutImage = 20;
constexpr int ThumbnailHeight = 80;
// Fixed so that a list of a given length is reordered the same way on every run; std::mt19937
// yields the same sequence for a seed on every platform.
constexpr unsigned ScrambleSeed = 20131117u;

eWorkflowType currentType()
{
    return static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
}

int currentColorSpace()
{
    return WorkflowModel::getColorSpace();
}

bool inLinearization()
{
    return currentType() == eWorkflowType::PrinterProfileLinearization;
}

bool inOptimization()
{
    return currentType() == eWorkflowType::PrinterProfileOptimization;
}

Logger* log()
{
    return Logger::mainLog();
}

// Chart type id and ink limit of a colour space.
int chartTypeFor(int colorSpace, bool linearization)
{
    // Colour spaces run from 0 to 5. Anything else gives -1 here and an ink limit of 0 in
    // inkLimitFor.
    if (colorSpace < 0 || colorSpace > 5)
        return -1;
    // Colour space 2 gives 15, or 21 for linearization. The two ranges, 13 to 18 and 19 to 24, do
    // not overlap, so an id tells which kind of chart it belongs to.
    return (linearization ? 19 : 13) + colorSpace;
}

int inkLimitFor(int colorSpace)
{
    // Each step up in colour space adds 100: space 0 gives 300, space 1 gives 400 and space 5
    // gives 800.
    return colorSpace >= 0 && colorSpace <= 5 ? 300 + 100 * colorSpace : 0;
}

Quvx::Patch labPatch(double L, double a, double b)
{
    Quvx::Patch patch;
    patch.addTargetColor(new Quvx::LabColorValue(L, a, b, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    return patch;
}

}


// The chart wrapper and the chart info are used without null checks and are not deleted here, so
// both must be valid and outlive the model. The CxF wrapper may be null; the methods that need one
// then use the shared CxfWrapper instance.
PatchSetModel::PatchSetModel(TestChartWrapper* chartWrapper, CxfWrapper* cxfWrapper, TestChartInfo* chart,
                             QObject* parent)
    : QObject(parent)
    , chartWrapper(chartWrapper)
    , m_cxfWrapper(cxfWrapper)
    , chartInfo(chart)
{
}

// Frees the document of the last CxF import, which importCxfPatches keeps open in this member
// until the next import replaces it.
PatchSetModel::~PatchSetModel()
{
    delete cxfFile;
}

// ---------------------------------------------------------------- workflow

void PatchSetModel::updateForWorkflowType(bool reset)
{
    // Written even when the patches are kept. The reset below depends on it, because
    // resetChartInfo saves this value and puts it back after clearing the chart.
    chartInfo->colorSpace = PatchSetModelDetail::currentColorSpace();
    if (reset) {
        resetPatchSet();
        chartInfo->loadPlusNColors();
    }
    emit sgWorkFlowTypeChanged();
}

void PatchSetModel::resetPatchSet()
{
    // Chart type and ink limit must be in place before patches are made, since generatePatches
    // reads them from the chart info.
    resetChartDefaults();
    int count = PatchSetModelDetail::DefaultPatchCount;
    // Optimisation starts with no patches because generation there needs a profile, and
    // initializePatches has just deselected it.
    if (PatchSetModelDetail::inOptimization())
        count = 0;
    else if (PatchSetModelDetail::inLinearization())
        count = PatchSetModelDetail::LinearizationDefaultSteps;
    initializePatches(count);
}

void PatchSetModel::resetPatchSetWithCount(int count)
{
    resetChartDefaults();
    initializePatches(count);
}

void PatchSetModel::resetChartDefaults()
{
    const int colorSpace = PatchSetModelDetail::currentColorSpace();
    chartInfo->setColorCorrectionPatchCount(0);
    chartInfo->setTestChartType(PatchSetModelDetail::chartTypeFor(colorSpace, PatchSetModelDetail::inLinearization()));
    chartInfo->setInkLimit(PatchSetModelDetail::inkLimitFor(colorSpace));
}

// Clears the patches and fills the chart again for the current workflow. The count is a number of
// steps in linearization and a number of core patches elsewhere. Basic mode ignores it and works
// from m_wantedPatchCount, unless updates are held.
void PatchSetModel::initializePatches(int count)
{
    const eWorkflowType type = PatchSetModelDetail::currentType();
    const bool scramble = type == eWorkflowType::PrinterProfileEasy || type == eWorkflowType::PrinterProfileLinearization;
    if (type == eWorkflowType::PrinterProfileOptimization) {
        resetChartInfo();
        // An empty path deselects the profile and its calibration target. The call returns before
        // generating anything, so the patches are still made in one place, further down.
        selectOptimizationProfile(QString());
    }
    // Must be set before generatePatches, which looks at this flag to decide whether to shuffle.
    // Basic and linearization charts start scrambled, the other workflows in order.
    chartInfo->setScramblePatches(scramble);
    chartInfo->clearPatches();
    // With holdUpdates set, basic mode takes the ordinary path below instead: the given count is
    // stored and generated, and emitColorPatchesUpdate stays silent.
    if (type == eWorkflowType::PrinterProfileEasy && !holdUpdates) {
        // Basic mode keeps the count it holds; before its page has given one
        // there is nothing to generate.
        if (m_wantedPatchCount > 0)
            generatePatches();
        emit sgUpdateColorPatchesView();
        return;
    }
    storeWantedCount(count);
    generatePatches();
    emitColorPatchesUpdate();
}

// Lower bound for the patch count in the current workflow and colour space. In the basic and pro
// workflows space 5 needs 1000, space 4 needs 600 and the rest 400. For linearization the result
// is a number of steps, not of patches.
int PatchSetModel::minimumPatchCount()
{
    const int colorSpace = PatchSetModelDetail::currentColorSpace();
    switch (PatchSetModelDetail::currentType()) {
    case eWorkflowType::PrinterProfileEasy:
    case eWorkflowType::PrinterProfilePro:
        return colorSpace == 5 ? 1000 : colorSpace == 4 ? 600 : 400;
    case eWorkflowType::PrinterProfileOptimization:
        return 0;
    case eWorkflowType::PrinterProfileOBC:
        return colorSpace >= 1 && colorSpace <= 5 ? 1400 : 729;
    case eWorkflowType::PrinterProfileLinearization:
        return PatchSetModelDetail::LinearizationDefaultSteps;
    default:
        return 400;
    }
}

// Keeps the two counts apart: storing linearization steps leaves the patch count wanted by the
// other workflows untouched.
void PatchSetModel::storeWantedCount(int count)
{
    if (PatchSetModelDetail::inLinearization())
        chartInfo->setNumberOfLinearSteps(count);
    else
        m_wantedPatchCount = count;
}

// holdUpdates silences this signal but not the work before it; the patches have been regenerated
// by the time this is called.
void PatchSetModel::emitColorPatchesUpdate()
{
    if (!holdUpdates)
        emit sgUpdateColorPatchesView();
}

// ---------------------------------------------------------------- generation

int PatchSetModel::generatePatches()
{
    // The core patches come from one of three sources, chosen by workflow. Shuffling follows, and
    // createGenerator comes last so that it receives the patches in their final order. No signal
    // is sent from here; callers do that once their own changes are complete.
    if (PatchSetModelDetail::inLinearization()) {
        generateLinearizationPatches(numberOfLinearSteps());
    } else if (PatchSetModelDetail::inOptimization()) {
        const QString profile = chartInfo->optimizeProfile();
        // Without a profile, below the smallest count, or when the engine fails, the core patches
        // already in the chart are not replaced.
        if (!profile.isEmpty() && m_wantedPatchCount >= PatchSetModelDetail::SmallestOptimizationCount) {
            EngineString path(profile);
            QList<Quvx::Patch> patches;
            if (QuartzelSDKWrapper::instance()->generateOptimizationPatchesFromProfile(path, m_wantedPatchCount, patches))
                chartInfo->setCorePatches(patches);
        }
    } else {
        generateWeightedPatches(patchWeighting(), m_wantedPatchCount);
    }
    if (chartInfo->scramblePatches())
        scrambleCorePatches();
    const int count = chartWrapper->createGenerator(*chartInfo);
    // The title is built from the count createGenerator returns, not from the count that was
    // requested. Optimisation charts keep the title they have.
    if (!PatchSetModelDetail::inOptimization())
        setChartTitleForCount(count);
    return count;
}

// A result of zero or less counts as failure and is logged and returned. The same holds for
// generateWeightedPatches.
int PatchSetModel::generateLinearizationPatches(int steps)
{
    const int count = chartWrapper->getLinearizationPatchSet(steps, *chartInfo);
    if (count <= 0)
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Failed to generate patches"));
    return count;
}

int PatchSetModel::generateWeightedPatches(int weighting, int count)
{
    // The chart type is taken from the chart info, so resetChartDefaults or setTestChartType has
    // to run before this for a new type to take effect.
    const int generated = chartWrapper->generatePatchSet(chartInfo->testChartType(), weighting, count, *chartInfo);
    if (generated <= 0)
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Failed to generate patches"));
    return generated;
}

// Two passes of swaps from a generator seeded alike on every call.
void PatchSetModel::scrambleCorePatches()
{
    // A copy of the list is shuffled and then stored back. Since the patches are only swapped,
    // none is lost or duplicated.
    QList<Quvx::Patch> core = chartInfo->corePatchesRef();
    const int n = core.size();
    // An empty list must skip the loop, because the remainder by n below would divide by zero.
    if (n > 0) {
        std::mt19937 random(PatchSetModelDetail::ScrambleSeed);
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < n; ++i)
                core.swapItemsAt(i, static_cast<int>(random() % static_cast<unsigned>(n)));
        }
    }
    chartInfo->setCorePatches(core);
}

void PatchSetModel::setChartTitleForCount(int count)
{
    chartInfo->setTitle(tr("Chart %1 Patches").arg(count));
}

// ---------------------------------------------------------------- queries

bool PatchSetModel::lockWriteProtection() const { return chartInfo->lockWriteProtection(); }
bool PatchSetModel::writeProtected() const { return chartInfo->writeProtected(); }
// The weighting is stored under the name darkLightRatio; generatePatches passes it on to the
// weighted generator.
int PatchSetModel::patchWeighting() const { return chartInfo->darkLightRatio; }
int PatchSetModel::numberOfLinearSteps() const { return chartInfo->numberOfLinearSteps(); }
int PatchSetModel::spotPatchCount() const { return chartInfo->spotPatchCount(); }
int PatchSetModel::imagePatchCount() const { return chartInfo->imagePatchCount(); }
int PatchSetModel::numberOfPages() const { return chartWrapper->numberOfPages(); }
QString PatchSetModel::optimizeProfile() const { return chartInfo->optimizeProfile(); }
QString PatchSetModel::imagePath() const { return chartInfo->imagePath; }
int PatchSetModel::colorCorrectionPatchCount() const { return chartInfo->colorCorrectionPatchCount(); }
int PatchSetModel::testChartType() const { return chartInfo->testChartType(); }
bool PatchSetModel::scramblePatches() const { return chartInfo->scramblePatches(); }
int PatchSetModel::inkLimit() const { return chartInfo->inkLimit(); }
QString PatchSetModel::linearizationFile() const { return chartInfo->linearMeasurements(); }
PlusNColor PatchSetModel::plusNColor(int index) const { return chartInfo->plusNColor(index); }
bool PatchSetModel::hasMeasurements() const { return chartInfo->hasMeasurements(); }

// In linearization this is the number of steps per chart setting, not the length of the core patch
// list.
int PatchSetModel::corePatchCount() const
{
    return PatchSetModelDetail::inLinearization() ? numberOfLinearSteps() : chartInfo->corePatchCount();
}

int PatchSetModel::patchCount() const
{
    // Equals 8 * (steps - 1) + 1: one step gives 1 patch, each further step adds eight, and the
    // default of 28 steps gives 217.
    return PatchSetModelDetail::inLinearization() ? 8 * numberOfLinearSteps() - 7 : chartInfo->patchCount();
}

bool PatchSetModel::optimizeProfileExists() const
{
    const QString path = optimizeProfile();
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool PatchSetModel::imageFileExists() const
{
    return !chartInfo->imagePath.isEmpty() && QFileInfo::exists(chartInfo->imagePath);
}

// Falls back to 20 while the chart has no image patches, so the result cannot be used to tell
// whether an image is loaded; imagePatchCount can.
int PatchSetModel::imageColorCount() const
{
    const int count = imagePatchCount();
    return count > 0 ? count : PatchSetModelDetail::ImageCountWithoutImage;
}

// Returns a pointer to the list the chart info refers to, not to a copy, so edits made through it
// act on that list.
QList<Quvx::Patch>* PatchSetModel::patchesOfCategory(const QString& category)
{
    return &chartInfo->patchesOfCategory(category);
}

// Extra inks are numbered from 1, as in plusNProfileInks and plusNColorsFromProfile.
Quvx::Patch PatchSetModel::plusNColorPatch(int index) const
{
    const PlusNColor ink = plusNColor(index);
    return PatchSetModelDetail::labPatch(ink.lab.L(), ink.lab.a(), ink.lab.b());
}

bool PatchSetModel::isDefaultPlusNColor(int index) const
{
    PlusNColorInfo* inks = chartInfo->plusNColorInfo();
    return inks && inks->isDefaultColor(index, plusNColor(index));
}

// Spaces 2 to 5 carry one to four extra inks, the colour space number less one.
bool PatchSetModel::isPlusNColorSpace(int colorSpace)
{
    return colorSpace >= 2 && colorSpace <= 5;
}

// Ids 0 to 3 map to space 0 and 4 to 12 to space 1. From 13 to 18 this reverses chartTypeFor, so
// 15 gives 2. Linearization ids start at 19 and give -1, like negative ids.
int PatchSetModel::colorSpaceForChartType(int id)
{
    if (id < 0 || id > 18)
        return -1;
    if (id <= 3)
        return 0;
    if (id <= 12)
        return 1;
    return id - 13;
}

// ---------------------------------------------------------------- setters

void PatchSetModel::setNumberOfLinearSteps(int steps) { chartInfo->setNumberOfLinearSteps(steps); }
// Like its neighbours here, this stores the value without regenerating patches or signalling. The
// caller has to trigger generation for the change to reach the chart.
void PatchSetModel::setTestChartType(int type) { chartInfo->setTestChartType(type); }
void PatchSetModel::setTitle(const QString& title) { chartInfo->setTitle(title); }
void PatchSetModel::setPlusNColor(int index, const PlusNColor& ink) { chartInfo->setPlusNColor(index, ink); }
void PatchSetModel::resetPlusNColor(int index) { chartInfo->resetPlusNColor(index); }

void PatchSetModel::setWriteProtected(bool writeProtected)
{
    // The signal goes out before the value is stored. A directly connected slot must use the
    // argument, because writeProtected() still returns the old state at that moment.
    emit sgUpdateWriteProtection(lockWriteProtection(), writeProtected);
    chartInfo->setWriteProtected(writeProtected);
}

// Stores, regenerates, then notifies. The three setters below follow the same order, since
// generatePatches reads the stored value and the views read its result.
void PatchSetModel::setPatchCount(int count)
{
    storeWantedCount(count);
    generatePatches();
    emitColorPatchesUpdate();
}

void PatchSetModel::setPatchWeighting(int weighting)
{
    chartInfo->darkLightRatio = weighting;
    generatePatches();
    emitColorPatchesUpdate();
}

// The unshuffled order is not kept anywhere, so switching scrambling off depends on the core
// patches being generated afresh.
void PatchSetModel::setScramblePatches(bool scramble)
{
    chartInfo->setScramblePatches(scramble);
    generatePatches();
    emitColorPatchesUpdate();
}

void PatchSetModel::setInkLimit(int limit)
{
    chartInfo->setInkLimit(limit);
    generatePatches();
    emitColorPatchesUpdate();
}

// ---------------------------------------------------------------- spot colours

bool PatchSetModel::setSpotColors(const QList<Quvx::Patch>& patches)
{
    // Replaces the spot colours, where addSpotColors appends. Either way the generator is rebuilt
    // because the chart has changed, while the core patches and their order stay as they are.
    chartInfo->setSpotColors(patches);
    chartWrapper->createGenerator(*chartInfo);
    emit sgUpdateView();
    return true;
}

bool PatchSetModel::addSpotColors(const QList<Quvx::Patch>& patches)
{
    chartInfo->addSpotColors(patches);
    chartWrapper->createGenerator(*chartInfo);
    emit sgUpdateView();
    return true;
}

// Adds the colours without rebuilding the generator or signalling, unlike addSpotColors; both are
// left to the caller.
bool PatchSetModel::addSpotColorRefs(const QVector<_QuvColor*>& colors)
{
    return chartInfo->addSpotColorsFromEngineColors(colors);
}

bool PatchSetModel::loadSpotColorFile(const QString& path, bool notify)
{
    QList<Quvx::Patch> patches;
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    // Patches are read into a local list first, so a file that fails to load leaves the chart's
    // spot colours unchanged.
    if (!wrapper->readMeasurementsFromFile(chartInfo->optimizeProfile(), path, patches)) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Error loading patch file : %1").arg(path));
        return false;
    }
    chartInfo->addSpotColors(patches);
    if (notify)
        emit sgUpdateView();
    return true;
}

void PatchSetModel::setColorCorrectionPatchCount(int count)
{
    chartInfo->setColorCorrectionPatchCount(count);
    chartWrapper->createGenerator(*chartInfo);
    emit sgUpdateSpotColorView();
}

void PatchSetModel::removeSpotColors()
{
    // onInitializePatches sets this flag. While it is false the spot colours are kept, yet the
    // generator is still rebuilt and the view told to refresh.
    if (initialize)
        chartInfo->clearSpotColors();
    chartWrapper->createGenerator(*chartInfo);
    emit sgUpdateView();
}

void PatchSetModel::clearCorePatches()
{
    if (initialize)
        chartInfo->clearCorePatches();
}

// ---------------------------------------------------------------- image colours

QString PatchSetModel::createThumbnail(const QString& imagePath)
{
    QPixmap picture(imagePath);
    if (picture.isNull()) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Failed to open image to be saved as thumbnail: %1").arg(imagePath));
        return QString();
    }
    // The width follows the aspect ratio, so 1600 x 800 becomes 160 x 80. The fast mode picks
    // existing pixels instead of blending them; smoothing would add mixed colours that the picture
    // does not contain to the extraction.
    const QPixmap thumbnail = picture.scaledToHeight(PatchSetModelDetail::ThumbnailHeight, Qt::FastTransformation);
    // The caller owns this file and must delete it; loadImageColors does so once the colours are
    // extracted.
    const QString path = WholeFile::privateTempPath(QStringLiteral("image_temp.png"));
    QImageWriter writer(path, "png");
    // Logs the reason and the supported formats but does not stop; the result of write() below
    // decides the outcome.
    if (!writer.canWrite()) {
        QStringList formats;
        for (const QByteArray& format : QImageWriter::supportedImageFormats())
            formats << QString::fromLatin1(format);
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("QImageWrite can't write, "));
        PatchSetModelDetail::log()->error(LOG_LOCATION, writer.errorString() + QStringLiteral(", "));
        PatchSetModelDetail::log()->error(LOG_LOCATION, formats.join(QStringLiteral(", ")) + QStringLiteral(", "));
    }
    if (!writer.write(thumbnail.toImage())) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, writer.errorString());
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Failed to save thumbnail image to %1.").arg(path));
        return QString();
    }
    return path;
}

bool PatchSetModel::extractImageColors(const QString& thumbnailPath, int count)
{
    QList<Quvx::Patch> patches;
    if (!QuartzelSDKWrapper::instance()->extractColorsFromImage(patches, thumbnailPath, count)) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Unable to extract colors from image: %1").arg(thumbnailPath));
        return false;
    }
    const QString profile = chartInfo->optimizeProfile();
    // The extracted colours have to be expressed in the device space of the profile to optimise,
    // so without a usable profile there is nothing to convert them to.
    if (Quvx::ColorValue::getProfileColorSpace(profile) == -1)
        return false;
    for (Quvx::Patch& patch : patches) {
        Quvx::ColorValue* target = nullptr;
        Quvx::LabColorValue* lab = nullptr;
        Quvx::ColorValue* device = nullptr;
        // Each patch goes from its Lab target to the profile's device colour. One failed
        // conversion abandons the whole set.
        if (!patch.targetColor(kQuvColorSpace_Lab, target) || !target->toLab(lab)
            || !lab->convertWithProfile(profile, device) || !device) {
            PatchSetModelDetail::log()->error(LOG_LOCATION,
                         QStringLiteral("Failed to convert LAB values to profile color space. Profiler[ %1 ]").arg(profile));
            return false;
        }
        patch.setTargetColor(device);
        // The converted colour belongs to this method and is freed once the patch has been given
        // it.
        delete device;
    }
    // Reached after every patch has converted, so an earlier failure leaves the image patches in
    // the chart as they were.
    chartInfo->setImagePatches(patches);
    return true;
}

bool PatchSetModel::loadImageColors(const QString& imagePath, int count, bool notify)
{
    const QString thumbnail = createThumbnail(imagePath);
    const bool extracted = extractImageColors(thumbnail, count);
    // Done before the result is examined, so the temporary file goes away on failure as well.
    if (!thumbnail.isEmpty())
        QFile::remove(thumbnail);
    if (!extracted) {
        // With the path cleared, imageFileExists returns false, and later changes of the colour
        // count do nothing until an image loads again.
        chartInfo->imagePath.clear();
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Error extracting colors from image %1").arg(imagePath));
        return false;
    }
    chartInfo->imagePath = imagePath;
    chartWrapper->createGenerator(*chartInfo);
    if (notify)
        emit sgUpdateView();
    return true;
}

// Colours are extracted again from the original picture, so a new count has no effect once that
// file is gone from disk.
void PatchSetModel::setImageColorCount(int count)
{
    if (imageFileExists())
        loadImageColors(chartInfo->imagePath, count, true);
}

void PatchSetModel::removeImage()
{
    // While the flag is false, the image, its patches and the generator all stay as they are, and
    // the view is merely refreshed.
    if (initialize) {
        chartInfo->clearImagePatches();
        chartInfo->imagePath.clear();
        chartWrapper->createGenerator(*chartInfo);
    }
    emit sgUpdateView();
}

// ---------------------------------------------------------------- saving and loading

bool PatchSetModel::savePatchSet(const QString& path, const QString& filter)
{
    if (path.isEmpty()) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Empty patch set path"));
        return false;
    }
    // Set before writing so that the chart handed to the writer already carries it. Only the last
    // suffix is dropped: run.v2.pxf gives the title run.v2.
    chartInfo->setTitle(QFileInfo(QDir::toNativeSeparators(path)).completeBaseName());
    // The format follows the filter text from the file dialog, not the suffix of the path.
    if (filter.contains(QStringLiteral("*.pxf"), Qt::CaseInsensitive)
        || filter.contains(QStringLiteral("*.cxf"), Qt::CaseInsensitive)) {
        chartInfo->setNumberOfRows(0);
        chartInfo->setNumberOfColumns(0);
        CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
        const QString text = wrapper->serializeTestChartInfoToCxf(*chartInfo, 1);
        if (text.isEmpty()) {
            PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Could not save file, error serializing to cxf. filename: %1").arg(path));
            return false;
        }
        QString error;
        if (!WholeFile::writeText(path, text, &error)) {
            PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Could not save file, error opening file. filename: %1").arg(path));
            PatchSetModelDetail::log()->error(LOG_LOCATION, error);
            return false;
        }
    } else if (filter.contains(QStringLiteral("CGATS"), Qt::CaseInsensitive)) {
        // CGATS output records the current page layout of the chart wrapper, whereas the CxF
        // branch sets rows and columns to zero.
        chartInfo->setNumberOfRows(chartWrapper->numberOfRows());
        chartInfo->setNumberOfColumns(chartWrapper->numberOfColumns());
        CGATSWrapper writer;
        if (!writer.saveFile(path, *chartInfo, filter))
            return false;
    }
    PatchSetModelDetail::log()->info(QStringLiteral("Saved Patch Set: ") + path);
    return true;
}

bool PatchSetModel::loadPatchFile(const QString& path)
{
    QFile file(path);
    // An unreadable or oversized file is turned away before any signal is sent or the chart is
    // touched.
    if (!WholeFile::isReadableDocument(path, WholeFile::MaxDocumentBytes) || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(path));
        return false;
    }
    emit sgAnimateUpdate(eWorkflowStep::PatchSet);
    const QFileInfo info(path);
    // The suffix picks the reader: txt goes to the CGATS loader, cxf to the measurement import,
    // and any other suffix is read as UTF-8 text holding a serialized chart.
    const QString suffix = info.suffix().toLower();
    bool protection = false;
    bool done = false;
    if (suffix == QLatin1String("txt")) {
        if (PatchSetModelDetail::currentType() == eWorkflowType::PrinterProfileOBC) {
            PatchSetModelDetail::log()->error(LOG_LOCATION,
                         QStringLiteral("CGATs patch file %1 not compatible with OBC workflow.").arg(info.fileName()));
        } else {
            const int outcome = loadCgatsPatchFile(path, protection);
            // The nested load of the copy has already set the count and the write protection.
            // Going on would overwrite that protection with this call's own flag, which is still
            // false.
            if (outcome == 2 || outcome == 3)
                return outcome == 3;
            done = outcome == 1;
        }
    } else if (suffix == QLatin1String("cxf")) {
        // A successful CxF import is write protected; there is no separate flag in that branch.
        protection = importCxfPatches(path);
        done = protection;
    } else {
        QTextStream in(&file);
        in.setCodec("UTF-8");
        if (loadPatchSetFromCxf(EngineString(in.readAll()), info.completeBaseName(), path)) {
            // Here the protection is taken from the chart just read instead of being forced on.
            protection = chartInfo->writeProtected();
            emit sgUpdateColorGroupsView(spotPatchCount() > 0, imagePatchCount() > 0);
            done = true;
        }
    }
    if (done) {
        // Later regeneration starts from the loaded size: after loading 900 core patches, a change
        // of weighting asks for 900 again.
        m_wantedPatchCount = chartInfo->corePatchCount();
        emit sgGenerateTestChartPixmap();
    }
    // Also reached after a failed load, with protection false. As in setWriteProtected, the signal
    // precedes the stored value.
    emit sgUpdateWriteProtection(lockWriteProtection(), protection);
    chartInfo->setWriteProtected(protection);
    return done;
}

// 0 failed, 1 loaded; 2 and 3: the line-feed copy was loaded (3) or not (2),
// and nothing more is to be done.
int PatchSetModel::loadCgatsPatchFile(const QString& path, bool& protection)
{
    WorkFlow::getInstance();
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(path, options));
    if (!reader) {
        WorkFlow::showCriticalMessage(tr("Error opening CGATS file: \n\n%1.").arg(path));
        return 0;
    }
    CGATSHeaderInfo header;
    CGATSLoadStatus status;
    {
        // The inner scope ends the wait cursor before a message box can open below.
        OverrideCursor wait(Qt::WaitCursor);
        status = reader->load(path, *chartInfo, &header);
    }
    switch (status) {
    case CGATS_LOAD_SUCCESS: {
        chartInfo->setTitle(QFileInfo(path).completeBaseName());
        // Only the lock depends on the workflow in the end, because loadPatchFile sets write
        // protection from the flag returned here, which is true for this outcome in optimisation
        // too.
        if (!PatchSetModelDetail::inOptimization()) {
            chartInfo->setWriteProtected(true);
            chartInfo->setLockWriteProtection(true);
        }
        Quvx::PatchVec(chartInfo->patchesRef()).clearMeasurements();
        emit sgUpdateView();
        protection = true;
        return 1;
    }
    case CGATS_LOAD_ERROR:
    case CGATS_LOAD_GRID_MISMATCH:
        WorkFlow::showCriticalMessage(tr("Error reading CGATS file: \n\n%1.").arg(path));
        return 0;
    case CGATS_LOAD_NEEDS_LINE_FEEDS: {
        const QString copy = CGATSFile::normalizeLineEndings(path);
        if (!copy.isEmpty() && QFileInfo::exists(copy)) {
            // The copy with normalized line endings passes through the whole of loadPatchFile and
            // is deleted whether or not it loaded.
            const bool loaded = loadPatchFile(copy);
            QFile::remove(copy);
            return loaded ? 3 : 2;
        }
        return 2;
    }
    default:
        return 1;
    }
}

bool PatchSetModel::importCxfPatches(const QString& path)
{
    PatchSetModelDetail::log()->info(QStringLiteral("CxF3: import patches from file '%1'").arg(path));
    {
        OverrideCursor wait(Qt::WaitCursor);
        delete cxfFile;
        cxfFile = new CxfFile;
        if (!cxfFile->open(path))
            return false;
        emit sgAnimateUpdate(eWorkflowStep::PatchSet);
        if (!cxfFile->parse())
            return false;
    }
    // Only measurement groups in the printer's current colour space are offered; a file with none
    // of them fails to import.
    const int engineSpace = engineColorSpaceFromPrinterType(PatchSetModelDetail::currentColorSpace());
    QStringList groups;
    if (!cxfFile->findMeasurementObjectTypes({engineSpace}, groups) || groups.isEmpty())
        return false;
    // The choice takes away a wait cursor of the caller's while it asks.
    QString group = groups.first();
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    // A single group is taken without asking. With several the user chooses, and cancelling or an
    // empty choice ends the import before the chart's patches are written.
    if (groups.size() > 1 && (!wrapper->selectMeasurementData(groups, group) || group.isEmpty()))
        return false;
    if (!cxfFile->getTargetColors(group, engineSpace, chartInfo->patchesRef()))
        return false;
    emit sgUpdateView();
    return true;
}

bool PatchSetModel::loadPatchSetFromProfile(const QString& profilePath)
{
    emit sgAnimateUpdate(eWorkflowStep::PatchSet);
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    const QString text = wrapper->getCxfFromProfile(profilePath);
    if (text.isEmpty())
        return false;
    // The title keeps the suffix of the profile's file name, while loadPatchFile passes a name
    // without it.
    return loadPatchSetFromCxf(EngineString(text), QFileInfo(profilePath).fileName(), profilePath);
}

bool PatchSetModel::loadPatchSetFromCxf(EngineString text, const QString& title, const QString& source)
{
    CxfWrapper* wrapper = m_cxfWrapper ? m_cxfWrapper : CxfWrapper::getInstance();
    QString refused;
    if (!wrapper->deSerializeTestChartInfoFromCxf(text, chartInfo, WorkflowModel::getWorkflowType(),
                                                   static_cast<int>(eWorkflowStep::PatchSet), &refused)) {
        // A value that could not be used is reported to the user together with its source. Other
        // failures just return false, leaving the message to the caller.
        if (!refused.isEmpty())
            CxfMessages::unusableValue(source, refused);
        return false;
    }
    // Has to follow the load, because the display profile is built from the extra inks now in the
    // chart.
    refreshDisplayColors(false);
    chartInfo->setTitle(title);
    if (PatchSetModelDetail::inOptimization()) {
        emit sgUpdateColorGroupsView(spotPatchCount() > 0, imagePatchCount() > 0);
        // The chart may name a profile that is not on this machine, in which case nothing is
        // loaded. Passing false leaves the spot colours as the document gave them.
        if (optimizeProfileExists())
            loadOptimizationProfile(optimizeProfile(), false);
    }
    emit sgUpdateView();
    return true;
}

// ---------------------------------------------------------------- profile to optimise

bool PatchSetModel::loadOptimizationProfile(const QString& path, bool convertSpotColors)
{
    // An empty path means no profile: calibration target and profile are cleared. False is
    // returned although nothing went wrong, which stops selectOptimizationProfile from generating.
    if (path.isEmpty()) {
        chartInfo->setTargetCalibration(CALIBRATION_STANDARD_NONE);
        chartInfo->setOptimizeProfile(QString());
        return false;
    }
    WorkFlow* workflow = WorkFlow::createInstance(PatchSetModelDetail::currentType());
    int version = 0;
    auto file = openDocumentOrNull([&] { return Cxf3MeasurementFile::openFromProfile(path, version); });
    if (!file) {
        WorkFlow::showCriticalMessage(tr("Error opening profile file: \n'%1'.").arg(path));
        return false;
    }
    // A scratch chart that serves to read the calibration target. The real chart is not changed
    // until the profile has opened and loaded.
    TestChartInfo anchor;
    if (!file->load(anchor)) {
        PatchSetModelDetail::log()->error(LOG_LOCATION, QStringLiteral("Error loading anchor CxF data from profile '%1'.").arg(path));
        return false;
    }
    if (workflow)
        workflow->setCalibrationStandard(1, anchor.targetCalibration);
    chartInfo->setTargetCalibration(anchor.targetCalibration);
    // The colour space now comes from the profile and replaces the one taken from the workflow.
    chartInfo->colorSpace = Quvx::ColorValue::getProfileColorSpace(path);
    chartInfo->setOptimizeProfile(path);
    // Must come after setOptimizeProfile, as the conversion is given no path and works from the
    // chart's stored profile.
    if (convertSpotColors)
        chartInfo->convertSpotColorsWithProfile();
    return true;
}

bool PatchSetModel::selectOptimizationProfile(const QString& path)
{
    if (!loadOptimizationProfile(path, true))
        return false;
    // Core patches and image colours both depend on the profile, so both are made again. The image
    // reload is told not to notify, which leaves one view update for the whole change.
    if (m_wantedPatchCount > 0)
        generatePatches();
    if (imageFileExists())
        loadImageColors(chartInfo->imagePath, imagePatchCount(), false);
    emit sgUpdateView();
    return true;
}

// Clears the chart but keeps colour space and chart type, which updateForWorkflowType and
// resetChartDefaults have set just before and which generation still needs.
void PatchSetModel::resetChartInfo()
{
    const int colorSpace = chartInfo->colorSpace;
    const int type = chartInfo->testChartType();
    chartInfo->reset();
    chartInfo->colorSpace = colorSpace;
    chartInfo->setTestChartType(type);
}

bool PatchSetModel::plusNColorsFromProfile(const QString& profilePath, QList<PlusNColor>& out)
{
    QVector<Quvx::LabColorValue> labs;
    const bool read = QuartzelSDKWrapper::instance()->extraColorsFromProfile(profilePath, labs);
    for (int i = 0; i < labs.size(); ++i) {
        // Entry 0 of the profile's list belongs to ink 1. The chart's own ink serves as the base,
        // so its other properties survive and only the Lab value is replaced. Results are appended
        // to out and the chart is not changed.
        PlusNColor ink = plusNColor(i + 1);
        ink.lab = labs.at(i);
        out.append(ink);
    }
    return read;
}

// ---------------------------------------------------------------- linearization

void PatchSetModel::setLinearizationFile(const QString& path)
{
    // Files with another suffix are ignored without a message. Of the path only the base name is
    // used, so C:/data/plain.rxf becomes plain and is then looked up in the results folder.
    if (!path.endsWith(QStringLiteral(".rxf"), Qt::CaseInsensitive))
        return;
    selectLinearization(QFileInfo(path).completeBaseName());
    emit sgUpdateView();
}

void PatchSetModel::applyLinearization(const QString& name)
{
    selectLinearization(name);
    emit sgUpdateView();
}

bool PatchSetModel::selectLinearization(const QString& name)
{
    // The "none" entry has no file behind it and skips the check. A refused name leaves the
    // current linearization and the patches unchanged.
    if (name != StringsFactory::getInstance()->none && !isValidLinearization(name)) {
        QMessageBox box(QMessageBox::Information, tr("Invalid linearization file"),
                        tr("The linearization file selected is invalid. Please recreate the linearization file for your "
                           "printer and try again."),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
        return false;
    }
    chartInfo->setLinearMeasurements(name);
    generatePatches();
    return true;
}

bool PatchSetModel::isValidLinearization(const QString& name)
{
    // The folder depends on the chart's colour space, so a name is checked against the results
    // kept for that space.
    const QString path = WorkspaceUtilities::linearizationResultsFolder(chartInfo->colorSpace) + name
        + QStringLiteral(".rxf");
    int version = 0;
    auto file = openDocumentOrNull([&] { return Cxf3MeasurementFile::open(path, version); });
    if (!file)
        return false;
    QList<Quvx::Patch> patches;
    QMap<QString, QString> attributes;
    if (!file->readPatches(patches, attributes))
        return false;
    // toInt() gives 0 for a missing or non-numeric attribute, so such files fail the test for at
    // least one step.
    return attributes.value(QStringLiteral("numLinearSteps")).toInt() >= 1 && !patches.isEmpty();
}

// ---------------------------------------------------------------- extra inks

QList<Quvx::Patch> PatchSetModel::plusNProfileInks(int colorSpace, const TestChartInfo& chart)
{
    // The order matters to the profile builder: a light neutral, cyan, magenta, yellow and
    // near-black come first, and the extra inks follow.
    QList<Quvx::Patch> inks{PatchSetModelDetail::labPatch(95, 0, 0), PatchSetModelDetail::labPatch(60, -57, -36), PatchSetModelDetail::labPatch(53, 72, -52), PatchSetModelDetail::labPatch(94, 4, 79),
                            PatchSetModelDetail::labPatch(5, 0, 1)};
    // Space 2 adds ink 1, giving six colours; space 5 adds inks 1 to 4, giving nine. Spaces 0 and
    // 1 add none.
    for (int index = 1; index <= colorSpace - 1 && index <= 4; ++index) {
        const PlusNColor ink = chart.plusNColor(index);
        inks.append(PatchSetModelDetail::labPatch(ink.lab.L(), ink.lab.a(), ink.lab.b()));
    }
    return inks;
}

void PatchSetModel::refreshDisplayColors(bool notify)
{
    // The display profile depends on the extra inks, so spaces without them need no refresh.
    if (!isPlusNColorSpace(PatchSetModelDetail::currentColorSpace()))
        return;
    // The order counts: the new profile is made first, then the transforms are cleared, and then
    // the screen colours are computed. Otherwise patches could be shown with transforms made for
    // the previous inks.
    createPlusNDisplayProfile();
    clearDisplayTransforms();
    Quvx::PatchVec(chartInfo->patchesRef()).updateTargetRgbDisplay();
    Quvx::PatchVec(chartInfo->patchesOfCategory(QStringLiteral("All"))).updateTargetRgbDisplay();
    if (notify)
        emit sgUpdateColorPatchesView();
}

// Returns the engine's error text, not a path or profile name.
QString PatchSetModel::createPlusNDisplayProfile()
{
    QString errorText;
    QuartzelSDKWrapper::instance()->createCmykPlusNProfile(plusNProfileInks(PatchSetModelDetail::currentColorSpace(), *chartInfo), errorText);
    return errorText;
}

void PatchSetModel::clearDisplayTransforms()
{
    Quvx::ColorValue::clearTransforms({engineColorSpaceFromPrinterType(PatchSetModelDetail::currentColorSpace())});
}

// ---------------------------------------------------------------- slots

void PatchSetModel::onTestChartInfoUpdated()
{
    refreshDisplayColors(false);
    emit sgUpdateView();
    // Takes over the size of the changed chart, so the next regeneration does not fall back to an
    // older count.
    m_wantedPatchCount = chartInfo->corePatchCount();
}

void PatchSetModel::onWorkflowLoaded()
{
    refreshDisplayColors(false);
}

void PatchSetModel::onInitializePatches(bool initialize)
{
    // The parameter hides the member, hence this->. removeSpotColors, clearCorePatches and
    // removeImage read the flag and delete nothing while it is false.
    this->initialize = initialize;
}
