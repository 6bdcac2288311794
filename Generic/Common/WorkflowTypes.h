#pragma once

#include <QMetaType>

// The kinds of workflow the program runs. Documents store them as numbers,
// so the values never change.
enum class eWorkflowType : int {
    Unknown = 0,
    DisplayProfile = 1,
    ProjectorProfile = 2,
    DisplayProfileEasy = 3,
    ProjectorProfileEasy = 4,
    PrinterProfileEasy = 5,
    PrinterProfilePro = 6,
    PrinterProfileOptimization = 7,
    PrinterProfileOBC = 8,
    PrinterProfileLinearization = 9,
    DisplayQA = 10,
    DisplayUniformity = 11,
    ProjectorQA = 12,
    PrinterQA = 13,
    SwatchelProof = 14,
    DataAnalysis = 15,
    ScannerProfile = 16,
    ScannerProfileSecondary = 17,
    MeasureChart = 18,
    MeasureReferenceChart = 19,
    DeviceLinkProfile = 20,
    StavroCalibration = 21,
    StavroProfile = 22,
    NuboPrinterProfile = 23,
    ManageProfiles = 24,
    Lighting = 25,
    PatchSetEditor = 26,
    LoadCalibration = 27,
    AdvancedEditor = 28,
};

// The steps (pages) of the workflows; the values are not contiguous.
enum class eWorkflowStep : int {
    Unknown = 0,
    LandingsPage = 2,
    PalimorSettings = 3,
    Swatchel = 4,
    EasyModePrinterSelect = 5,
    PatchSet = 6,
    TestChart = 7,
    Measurement = 8,
    PrinterQAReference = 9,
    Linearization = 10,
    OBC = 11,
    LightingParameters = 12,
    ProfileSettings = 13,
    IccProfile = 14,
    QAReport = 15,
    DisplayProfileOptions = 16,
    DisplayProfileSettings = 17,
    monitorpatchset = 18,
    DisplayMeasurement = 19,
    IccDisplayProfile = 20,
    ProjectorProfileOptions = 21,
    ProjectorProfileSettings = 22,
    ProjectorMeasurement = 24,
    IccProjectorProfile = 25,
    DisplayQAReference = 26,
    DisplayQAMeasurement = 27,
    trending = 28,
    DisplayUniformity = 29,
    DisplayUniformityMeasurement = 30,
    DisplayUniformityResults = 31,
    ProjectorQAReference = 34,
    ProjectorQAMeasurement = 35,
    DataSetA = 36,
    DataSetB = 37,
    Comparison = 38,
    DeviceLinkProfile = 42,
    DeviceLinkProfileSettings = 43,
    SelectDestinationProfile = 44,
    SelectSourceProfile = 45,
    DisplayProfileLink = 46,
    RgbPrinterProfileLink = 47,
    CmykPrinterProfileLink = 48,
    scannerloadtargetform = 53,
    scannerreferenceform = 54,
    ScannerTarget = 55,
    IccScannerProfile = 56,
    DefineChart = 57,
    PatchSetEditor = 58,
};

// The chart colour space that travels with the workflow type: -1 none chosen,
// 0 RGB, 1 CMYK, 2 to 5 CMYK with one to four extra inks.
using TestChartColorSpace = int;

// The main window's navigator buttons that pages enable and disable.
enum class eWorkflowButton : int {
    LoadWorkflow = 1,
    SaveWorkflow = 2,
};

Q_DECLARE_METATYPE(eWorkflowType)
Q_DECLARE_METATYPE(eWorkflowButton)
Q_DECLARE_METATYPE(eWorkflowStep)
