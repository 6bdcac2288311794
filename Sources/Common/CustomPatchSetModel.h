#pragma once

#include "BasePatchSetModel.h"
#include "BasePatchSetView.h"

class CxfWrapper;

// A patch set made of the measurements of a measurement file (".mxf"),
// converted through the target profile into device colours.
class CustomPatchSetModel : public BasePatchSetModel
{
    Q_OBJECT
public:
    explicit CustomPatchSetModel(CxfWrapper* cxfWrapper);

    bool loadMeasurements(const QString& path);

private:
    bool convertMeasurement(Quvx::Patch& patch);

    CxfWrapper* m_cxfWrapper;
};

// The view that loads a measurement file into its model.
class CustomPatchSetView : public GenericPatchSetView
{
    Q_OBJECT
public:
    CustomPatchSetView(CustomPatchSetModel* model, QWidget* parent);

    bool loadFile(QString path);

private:
    CustomPatchSetModel* m_customModel;
};
