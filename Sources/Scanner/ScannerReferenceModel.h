#pragma once

#include "Patch.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

// The reference data of the scanner workflow: which reference file belongs to
// the scanned target, of which target kind it is and whether it is loaded.
// Reading a file (CGATS text, or a gzip ".mrf" unpacked first) checks its kind
// against the scan, adapts the scanned patch list to the reference's layout
// and has the workflow store the reference values on the scanned patches.
class ScannerReferenceModel : public QObject
{
    Q_OBJECT
public:
    ScannerReferenceModel();

    // false with a user-readable text in error; error untouched on success.
    bool load(const QString& path, QString& error);
    bool decompressReference(const QString& path, QString& unpackedPath, QString& error);
    bool readReference(const QString& path, QString& error);
    // 288 scanned patches become the 264-patch layout (the 12 x 22 field
    // without the last three columns of the first eight rows, then the ramp).
    void trimScanToReference();
    // The scanned patches the reference names, in reference order, each with
    // the reference's value, row and column.
    static bool matchHctPatches(const QList<Quvx::Patch>& scanned, const QList<Quvx::Patch>& reference,
                                QList<Quvx::Patch>& matched);
    QString referenceFilePath() const { return m_referenceFilePath; }
    bool bottomLeftCropPoint(QPoint& point) const;
    bool bottomRightCropPoint(QPoint& point) const;
    // Forgets the reference (kind -1, no file, not loaded).
    void reset();

    int referenceKind = -1;
    QString referenceDescription;
    bool referenceLoaded = false;

private:
    bool readPatches(class CGATSFile& reader, const QString& path, QList<Quvx::Patch>& reference, QString& readPath);

    QString m_referenceFilePath;
};
