// The full-screen page models of the display model factory, built with the
// pages in the display measuring library.
#include "DisplayModelFactory.h"

#include "DisplayAmbientPageModel.h"
#include "DisplayFlarePageModel.h"
#include "DisplayInstructionPageModel.h"
#include "DisplayMeasureQAPatchesModel.h"
#include "DisplayMeasurementModel.h"
#include "DisplayMeasureTestPatchesModel.h"
#include "DisplayUniformityPageModel.h"

// Built on the first call and cached, like the test patch, QA patch, flare, ambient and uniformity
// page models here; only displayMeasurementModel() differs.
DisplayInstructionPageModel* DisplayModelFactory::displayInstructionPageModel()
{
    if (!m_instructionPageModel)
        m_instructionPageModel = keep(new DisplayInstructionPageModel(m_options, m_qaReference));
    return m_instructionPageModel;
}

DisplayMeasureTestPatchesModel* DisplayModelFactory::displayMeasureTestPatchesModel()
{
    if (!m_testPatchesModel)
        m_testPatchesModel = keep(new DisplayMeasureTestPatchesModel(m_options, m_measurements));
    return m_testPatchesModel;
}

// Built from the QA reference alone, the same m_qaReference that the instruction page model is
// given beside the options.
DisplayMeasureQAPatchesModel* DisplayModelFactory::displayMeasureQAPatchesModel()
{
    if (!m_qaPatchesModel)
        m_qaPatchesModel = keep(new DisplayMeasureQAPatchesModel(m_qaReference));
    return m_qaPatchesModel;
}

// Shares m_options and m_measurements with the test patches model.
DisplayFlarePageModel* DisplayModelFactory::displayFlarePageModel()
{
    if (!m_flarePageModel)
        m_flarePageModel = keep(new DisplayFlarePageModel(m_options, m_measurements));
    return m_flarePageModel;
}

DisplayAmbientPageModel* DisplayModelFactory::displayAmbientPageModel()
{
    if (!m_ambientPageModel)
        m_ambientPageModel = keep(new DisplayAmbientPageModel(m_options));
    return m_ambientPageModel;
}

// Not cached and not passed to keep(): each call returns a new object, so two callers hold
// separate models built from the same m_options and m_measurements. Storing the result is up to
// the caller.
DisplayMeasurementModel* DisplayModelFactory::displayMeasurementModel()
{
    return new DisplayMeasurementModel(m_options, m_measurements);
}

DisplayUniformityPageModel* DisplayModelFactory::displayUniformityPageModel()
{
    if (!m_uniformityPageModel)
        m_uniformityPageModel = keep(new DisplayUniformityPageModel(m_uniformity));
    return m_uniformityPageModel;
}
