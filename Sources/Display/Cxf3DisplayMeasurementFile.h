#pragma once

#include "Cxf3MeasurementFile.h"
#include "EngineString.h"

#include <QMap>
#include <QVector>

class DisplayMeasurementInfo;
class DisplayProfileOptionsInfo;

// One colour group to write: its name and the colours, borrowed from the
// patches they were taken from.
struct DisplayColorGroup
{
    EngineString name;
    QVector<_QuvColor*> colors;
};

// The display workflow's patches, measurements and profile options as one
// CxF3 document: measurement files (".dmxf", ".pmxf"), display patch sets
// (".dptf"), display workflows (".dwxf"), text for the profile build and the
// document embedded in a display profile.
class Cxf3DisplayMeasurementFile : public Cxf3MeasurementFile
{
public:
    explicit Cxf3DisplayMeasurementFile(LogStream* log);
    ~Cxf3DisplayMeasurementFile() override;

    bool saveFile(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store, const QString& path,
                  bool withMeasurements);
    bool saveFile(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                  const QMap<QString, QString>& attributes, const QString& path, bool withMeasurements);
    bool saveWorkflowFile(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                          const QMap<QString, QString>& attributes, const QString& path, bool withMeasurements);
    bool saveFileWithParams(DisplayMeasurementInfo& store, QuvProfileDisplayParamsRef params, const QString& path,
                            bool withMeasurements);
    bool toCxfString(DisplayMeasurementInfo& store, QuvProfileDisplayParamsRef params, QString& text,
                     bool withMeasurements);

    // The step says what is read: 18 targets only, 19 and 39 also the
    // measurements and flare; the options read their part of the step.
    bool loadFile(const QString& path, DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store, int step);
    bool loadWorkflowFile(const QString& path, DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                          QMap<QString, QString>& attributes, int step);
    bool loadFromProfile(const QString& profilePath, DisplayProfileOptionsInfo& options,
                         DisplayMeasurementInfo& store, int step);
    bool loadFromText(const QString& text, DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                      int step);

    static const QString FlareGroup;
    // Target and measurement group names of a measurement kind (0 to 3).
    static QString targetGroup(int kind);
    static QString measurementGroup(int kind);

private:
    bool buildDocument(DisplayMeasurementInfo& store, QuvProfileDisplayParamsRef params, bool withMeasurements);
    void collectKind(DisplayMeasurementInfo& store, int kind, bool withMeasurements,
                     QVector<DisplayColorGroup>& groups);
    void collectExtraGroup(Quvx::PatchList_t& patches, const QString& name, QuvColorSpace colorSpace,
                           QVector<DisplayColorGroup>& groups);
    bool saveDisplayDataToCxf3(QVector<DisplayColorGroup>& groups, QuvProfileDisplayParamsRef params);

    bool readDisplayData(DisplayProfileOptionsInfo& options, DisplayMeasurementInfo& store,
                         QMap<QString, QString>* attributes, int step);
    void readKind(DisplayMeasurementInfo& store, int kind, bool withMeasurements);
    bool readExtraTargets(Quvx::PatchList_t& patches, const QString& name, QuvColorSpace colorSpace);
    bool readFlare(DisplayMeasurementInfo& store);
    bool readParams(DisplayProfileOptionsInfo& options, QMap<QString, QString>* attributes, int step);
};
