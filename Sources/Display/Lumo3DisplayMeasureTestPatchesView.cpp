/*
 * Marks the end of the test patches on the colorimeter's LED, then passes result and message
 * unchanged to the base page. Failed runs flash as well as good ones, and without a colorimeter
 * only the flash is skipped.
 */
#include "Lumo3DisplayMeasureTestPatchesView.h"

#include "DisplayInstruments.h"
#include "Lumo3DeviceController.h"

Lumo3DisplayMeasureTestPatchesView::Lumo3DisplayMeasureTestPatchesView(DisplayMeasureTestPatchesModel* model,
                                                                       QWidget* parent,
                                                                       const std::string& deviceIdentifier)
    : DisplayMeasureTestPatchesView(model, parent, deviceIdentifier)
{
}

void Lumo3DisplayMeasureTestPatchesView::finishMeasuring(bool ok, QString message)
{
    if (QuorvaneDevice::Lumo3DeviceController* colorimeter = DisplayInstruments::colorimeter())
        colorimeter->setLedDoubleFlash();
    DisplayMeasureTestPatchesView::finishMeasuring(ok, message);
}
