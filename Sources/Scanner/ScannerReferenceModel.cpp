/*
 * Reads a scanner reference file and fits the scanned patches to it. load unpacks an "mrf" file if
 * need be and passes the path to readReference, which reads the patches, compares the file's
 * target kind with that of the scan and stores the result in the model. The patch list it works on
 * belongs to the current ScannerProfileWorkflow: it may be trimmed or replaced to match the
 * reference before the workflow pairs the values. A scan must therefore be present before a
 * reference is read.
 */
#include "ScannerReferenceModel.h"

#include "CGATSFile.h"
#include "CGATSOptionsInfo.h"
#include "GzipTextFile.h"
#include "Logger.h"
#include "OptionNames.h"
#include "OverrideCursor.h"
#include "ScannerLog.h"
#include "ScannerProfileWorkflow.h"
#include "TargetImage.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace {

// Patches in one full row of the scanned list for kinds 13 to 15, used to turn a row and column
// into a list index.
const int hctColumns = 29;

// Chooses the kinds whose scan may be trimmed from 288 to 264 patches; kinds 4 to 6 and those from
// 13 up are left out.
bool isIt8Kind(int kind)
{
    return kind == 2 || kind == 3 || (kind >= 7 && kind <= 12);
}

}

ScannerReferenceModel::ScannerReferenceModel() = default;

// Touches only this model: patches already trimmed or paired in the workflow stay as they are.
void ScannerReferenceModel::reset()
{
    referenceKind = -1;
    m_referenceFilePath.clear();
    referenceDescription.clear();
    referenceLoaded = false;
}

bool ScannerReferenceModel::load(const QString& path, QString& error)
{
    scannerLog()->info(QStringLiteral("loading reference file for scanner %1").arg(path));
    if (QFileInfo(path).suffix() != QLatin1String("mrf"))
        return readReference(path, error);
    QString unpacked;
    if (!decompressReference(path, unpacked, error)) {
        // Replaces the text set by decompressReference with one that names the file.
        error = QObject::tr("Failed to decompress the reference file: %1").arg(path);
        return false;
    }
    return readReference(unpacked, error);
}

bool ScannerReferenceModel::decompressReference(const QString& path, QString& unpackedPath, QString& error)
{
    QString text;
    // An archive that unpacks to nothing counts as a failure too.
    if (!readGzipTextFile(path, &text) || text.isEmpty()) {
        error = QObject::tr("Failed to decompress the reference file.");
        return false;
    }
    // baseName ends at the first dot, so "chart.v2.mrf" gives the name "chart.tmp".
    unpackedPath = WholeFile::privateTempPath(QFileInfo(path).baseName() + QStringLiteral(".tmp"));
    if (unpackedPath.isEmpty() || !WholeFile::write(unpackedPath, text.toLocal8Bit())) {
        error = QObject::tr("Decompressed the file successfully but failed to save the contents.");
        return false;
    }
    return true;
}

// The reader's patches as values; a file whose line ends the reader cannot
// take is read through a line-feed copy, any other failure once more.
bool ScannerReferenceModel::readPatches(CGATSFile& reader, const QString& path, QList<Quvx::Patch>& reference,
                                        QString& readPath)
{
    QList<Quvx::Patch*> read;
    readPath = path;
    int status = reader.loadReference(path, read);
    if (status == CGATS_LOAD_NEEDS_LINE_FEEDS) {
        // Patches from the failed attempt belong to this method. They are deleted and the list
        // emptied before the next attempt, or they would end up in the result beside the new ones.
        qDeleteAll(read);
        read.clear();
        readPath = CGATSFile::normalizeLineEndings(path);
        if (readPath.isEmpty() || !QFileInfo::exists(readPath))
            return false;
        status = reader.loadReference(readPath, read);
    } else if (status != CGATS_LOAD_SUCCESS) {
        qDeleteAll(read);
        read.clear();
        status = reader.loadReference(path, read);
    }
    // Copies the patches by value, after which the reader's objects are no longer needed. This
    // also runs after a failed last attempt; the caller then discards the list.
    for (const Quvx::Patch* patch : qAsConst(read))
        reference.append(*patch);
    qDeleteAll(read);
    return status == CGATS_LOAD_SUCCESS;
}

// The model's own fields are set only after the file has been read and its kind accepted, so a
// refused file leaves the earlier reference recorded.
bool ScannerReferenceModel::readReference(const QString& path, QString& error)
{
    if (!QFileInfo::exists(path)) {
        error = QObject::tr("Error finding reference file: \n\n%1").arg(path);
        return false;
    }
    CGATSOptionsInfo options;
    std::unique_ptr<CGATSFile> reader(CGATSFile::openForReading(path, options));
    if (!reader) {
        error = QObject::tr("Error opening reference file: \n\n%1.").arg(path);
        return false;
    }
    const OverrideCursor waitCursor(Qt::WaitCursor);
    QList<Quvx::Patch> reference;
    QString readPath;
    if (!readPatches(*reader, path, reference, readPath)) {
        if (!readPath.isEmpty())
            error = QObject::tr("Error reading from reference file: \n\n%1").arg(path);
        return false;
    }
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    const int kind = scannerTargetFromChartCode(reader->fileKind());
    // Has to happen before pairing, so that both lists have 264 patches.
    if (workflow && isIt8Kind(kind) && reference.size() == 264 && workflow->patches().size() == 288)
        trimScanToReference();
    const TargetImage* image = workflow ? workflow->targetImage() : nullptr;
    const int imageKind = image ? image->targetType() : -1;
    // The kinds must be equal, with two exceptions: a file of kind 12 also fits a scan of kind 11,
    // and one of kind 9 a scan of kind 8. The reverse is refused. Without a scan the image kind is
    // -1.
    if (!(kind == imageKind || (kind == 12 && imageKind == 11) || (kind == 9 && imageKind == 8))) {
        error = QObject::tr("Target type of the reference must agree with the target type that is loaded.\n\n"
                   "Reference target type: %1\n   Loaded target type: %2")
                    .arg(kind)
                    .arg(imageKind);
        return false;
    }
    // The path that was really read, which may be the unpacked file or the line-feed copy instead
    // of the file passed to load.
    m_referenceFilePath = readPath;
    referenceKind = kind;
    referenceDescription = reader->referenceDate();
    referenceLoaded = true;
    // For these kinds the matched patches become both lists, so reference and scan agree in length
    // and order. The scanned copy drops its measurements because they hold the reference's colours
    // at this point. If matching fails, both lists go into pairing unchanged.
    if (workflow && kind >= 13 && kind <= 15) {
        QList<Quvx::Patch> matched;
        if (matchHctPatches(workflow->patches(), reference, matched)) {
            reference = matched;
            QList<Quvx::Patch> scanned = matched;
            for (Quvx::Patch& patch : scanned)
                patch.clearMeasurements();
            workflow->patches() = scanned;
        }
    }
    if (workflow)
        workflow->pairReferenceValues(reference);
    return true;
}

// Splits the list into a field of 264 and a ramp of 24. The image removes 24 patches from the
// field, and 240 + 24 gives 264 again. Without an image nothing is removed and the list keeps its
// 288 patches.
void ScannerReferenceModel::trimScanToReference()
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    if (!workflow || workflow->patches().size() != 288)
        return;
    QList<Quvx::Patch>& patches = workflow->patches();
    QList<Quvx::Patch> field = patches.mid(0, 264);
    if (TargetImage* image = workflow->targetImage())
        image->removeUnusedPatches(field, 1);
    field.append(patches.mid(264, 24));
    patches = field;
}

// Finds patches by position alone. Rows and columns count from 1: row 2, column 3 gives (2 - 1) *
// 29 + (3 - 1) = index 31. A reference patch without a value or outside the scanned list is
// skipped, so the result can be shorter than the reference.
bool ScannerReferenceModel::matchHctPatches(const QList<Quvx::Patch>& scanned, const QList<Quvx::Patch>& reference,
                                            QList<Quvx::Patch>& matched)
{
    if (scanned.size() < reference.size())
        return false;
    // Works on a copy, so the caller's scanned list is unchanged even when the method gives up
    // halfway.
    QList<Quvx::Patch> copy = scanned;
    for (const Quvx::Patch& patch : reference) {
        const int row = patch.location.row, column = patch.location.column;
        const int index = (row - 1) * hctColumns + (column - 1);
        Quvx::MeasuredColorValue* value = nullptr;
        if (row < 0 || column < 0 || index < 0 || index >= copy.size() || !patch.measuredColorByIndex(0, value) || !value)
            continue;
        if (!copy[index].setMeasuredColor(new Quvx::MeasuredColorValue(*value)))
            return false;
        copy[index].location.row = row;
        copy[index].location.column = column;
        matched.append(copy[index]);
    }
    return true;
}

// Corner 2 of the four crop points is the bottom left one, corner 3 the bottom right one. With any
// other number of points the result is false and point is not written.
bool ScannerReferenceModel::bottomLeftCropPoint(QPoint& point) const
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    const TargetImage* image = workflow ? workflow->targetImage() : nullptr;
    if (!image || image->cropPoints.size() != 4)
        return false;
    point = image->cropPoints.at(2);
    return true;
}

bool ScannerReferenceModel::bottomRightCropPoint(QPoint& point) const
{
    ScannerProfileWorkflow* workflow = WorkFlow::getScannerProfileWorkflow();
    const TargetImage* image = workflow ? workflow->targetImage() : nullptr;
    if (!image || image->cropPoints.size() != 4)
        return false;
    point = image->cropPoints.at(3);
    return true;
}
