#include "StringsFactory.h"

StringsFactory* StringsFactory::s_instance = nullptr;

StringsFactory* StringsFactory::getInstance()
{
    if (!s_instance)
        s_instance = new StringsFactory();
    return s_instance;
}

StringsFactory::~StringsFactory()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void StringsFactory::init()
{
    patchSets = tr("Patch Sets");
    testCharts = tr("Test Charts");
    measurementData = tr("Measurement Data");
    measureChart = tr("Measure Chart");
    measureReference = tr("Measure Reference");
    iccProfiles = tr("ICC Profiles");
    blank = QStringLiteral(" ");
    referenceChart = tr("Swatchel");
    dataAnalysis = tr("Data Analysis");
    displayProfiles = tr("Display Profiles");
    rgbPrinterProfiles = tr("RGB Printer Profiles");
    cmykPrinterProfiles = tr("CMYK Printer Profiles");
    fiveColorPrinterProfiles = tr("5 Color Printer Profiles");
    sixColorPrinterProfiles = tr("6 Color Printer Profiles");
    sevenColorPrinterProfiles = tr("7 Color Printer Profiles");
    eightColorPrinterProfiles = tr("8 Color Printer Profiles");
    profileSettings = tr("Profile Settings");
    deviceLinkProfiles = tr("Device Link Profiles");
    savedWorkflows = tr("Saved Workflows");
    displaySettings = tr("Display Settings");
    displayProfileSettings = tr("Profile Settings");
    displayPatchSets = tr("Patch Sets");
    displayMeasurements = tr("Measurements");
    referencePatchSets = tr("Reference Patch Sets");
    uniformityMeasurements = tr("Uniformity Measurements");
    controlWedge = tr("Control Wedge");
    wedgeLayout = tr("Wedge Layout");
    projectorSettings = tr("Projector Settings");
    projectorProfileSettings = tr("Profile Settings");
    projectorMeasurements = tr("Measurements");
    cmykPrinter = tr("CMYK Printer");
    rgbPrinter = tr("RGB Printer");
    printerKinds = cmykPrinter + rgbPrinter;
    measurementGeometry = QStringLiteral("45 : 0");
    dropDataHint = tr("Drag the file %1 to the desired workflow button below or double click on it to load the data ");
    dropWorkflowHint = tr("Drag the file %1 to any workflow button below or double click on it to load the workflow ");
    selectWorkflowTypeHint = tr("Click here to select this workflow type");
    loadWorkflowDataHint = tr("Click on the file %1 to load the workflow data");
    none = tr("None");
}
