#pragma once

#include "Cxf3MeasurementFile.h"

class DisplayUniformityMeasurementModel;

// A display uniformity measurement (".duxf"). Version 1.0 keeps every patch
// in one group "UniformityMeasurement" and is only read (import of old
// files); version 1.1 holds one group of emissive XYZ colours per reference
// grey, one colour per grid cell.
class Cxf3UniformityFile : public Cxf3MeasurementFile
{
public:
    static const QString UniformityGroup;

    explicit Cxf3UniformityFile(LogStream* log);
    ~Cxf3UniformityFile() override;

    using Cxf3MeasurementFile::addMeasuredColors;
    using Cxf3MeasurementFile::getMeasuredColors;
    // One group of the patches' emissive XYZ values.
    bool addMeasuredColors(const QString& group, Quvx::PatchList_t& patches,
                           QuvProfileDisplayParamsRef displayParams) override;
    virtual bool addMeasuredColors(Quvx::PatchList_t& patches);
    virtual bool getMeasuredColors(Quvx::PatchList_t& patches);
    virtual bool saveAssetFile(DisplayUniformityMeasurementModel& model);
    virtual bool loadAssetFile(const QString& path, DisplayUniformityMeasurementModel& model);

    // "<folder of the grid>uni_<display>_<yyyyMMdd>_<hhmmss>.duxf".
    bool makeFileName(DisplayUniformityMeasurementModel& model);
    QString fileName() const { return m_fileName; }

protected:
    // Stores each patch's correlated colour temperature with its emissive
    // measurement; false when one has no emissive XYZ value.
    static bool addColorTemperatures(Quvx::PatchList_t& patches);

private:
    QString m_fileName;
};

class Cxf3UniformityFile1_1 : public Cxf3UniformityFile
{
public:
    explicit Cxf3UniformityFile1_1(LogStream* log);

    // A new document for version code 3; null for any other.
    static Cxf3UniformityFile1_1* create(int version);
    // The file's document when it is of version 1.1; null otherwise.
    static Cxf3UniformityFile1_1* open(const QString& path, int& version);

    using Cxf3UniformityFile::addMeasuredColors;
    using Cxf3UniformityFile::getMeasuredColors;
    // The group of one reference grey, "UniformityMeasurement_Gray<grey>".
    virtual bool addMeasuredColors(int grey, Quvx::PatchList_t& patches, QuvProfileDisplayParamsRef displayParams);
    virtual bool getMeasuredColors(int grey, Quvx::PatchList_t& patches);
    bool saveAssetFile(DisplayUniformityMeasurementModel& model) override;
    bool loadAssetFile(const QString& path, DisplayUniformityMeasurementModel& model) override;

    static QString greyGroup(int grey);

private:
    bool addGreys(DisplayUniformityMeasurementModel& model, QuvProfileDisplayParamsRef params);
    bool loadGrey(int grey, DisplayUniformityMeasurementModel& model);
};
