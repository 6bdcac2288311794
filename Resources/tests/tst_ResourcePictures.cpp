/*
 * Checks that the pictures the program shows exist under the names its code uses, have the
 * expected pixel size and are readable where they are shown. One static table feeds two checks:
 * resolved() turns its rows into paths that loads() opens, and scanSources() collects the picture
 * names written in the sources, which must then be found in the table. The remaining tests read
 * pixels directly, for the colour-space badges and for the instrument names on the status panel.
 * The resources have to be registered before a picture is opened, which initTestCase() does ahead
 * of the data functions.
 */
#include "Customization.h"
#include "PageChecks.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Stays at file scope, outside the namespace below: Q_INIT_RESOURCE declares an external function,
// and inside a namespace that declaration would name a different function and fail to link. The
// call is what makes resources linked in from a static library available, since the linker may
// otherwise drop their registration.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

// The folder a caller joins a picture's file name to.
enum class Folder { Fixed, Edition, Style, WorkflowButton, Colorimeter, Images };

// One expected picture. The rows are plain constants, so the table can be built without Qt strings
// and without asking the edition for its folders; that happens later in resolved().
struct Picture
{
    // Decides how file is read: with Folder::Fixed it is already the complete path, with the other
    // values it is a bare name that still needs its folder in front.
    // sourcesNameOnlyListedPictures() relies on the same split.
    Folder folder;
    // Taken as UTF-8, and matched character for character, so spaces and brackets belong to the
    // name.
    const char* file;
    // The expected size in pixels comes from these two fields and not from the digits in a file
    // name: Drag-Badge-3-26x36.png is listed as 36 wide and 26 high.
    int width;
    int height;
};

// Every picture the program loads from its resources, as the callers name it.
const Picture Pictures[] = {
    // Edition folder (Customization::resourcePrefix).
    {Folder::Edition, "splash.png", 480, 300},
    {Folder::Edition, "glossycheckgreen.png", 64, 64},
    {Folder::Edition, "RedX.png", 64, 64},
    {Folder::Edition, "Warning-Icon-60x54.png", 60, 54},
    {Folder::Edition, "USB-connect.png", 128, 128},
    // Edition style folder (Customization::styleResourcePrefix).
    {Folder::Style, "EZ-Mode-Guide-90-104x104.png", 104, 104},
    {Folder::Style, "Profile-icon-disabled-75x75.png", 75, 75},
    // Workflow buttons of the edition (Customization::workflowButtonResourcePrefix).
    {Folder::WorkflowButton, "Profile-icon-75x75.png", 75, 75},
    {Folder::WorkflowButton, "Profile-settings-75x75.png", 75, 75},
    {Folder::WorkflowButton, "Display-Measurement-75x75.png", 75, 75},
    {Folder::WorkflowButton, "Display-Profiling-Opt-75x75.png", 75, 75},
    {Folder::WorkflowButton, "PrinterQA-reference-75x75.png", 75, 75},
    {Folder::WorkflowButton, "Trending-icon-75x75.png", 75, 75},
    {Folder::WorkflowButton, "QAreport-icon-75x75.png", 75, 75},
    {Folder::WorkflowButton, "IconQAReport.png", 75, 75},
    {Folder::WorkflowButton, "PhotoButtonDisplayHover.png", 75, 75},
    {Folder::WorkflowButton, "IconPatchSet.png", 75, 75},
    // Colorimeter instruction pictures.
    {Folder::Colorimeter, "Lumo3-MonitorCal_place_sm.png", 160, 120},
    {Folder::Colorimeter, "Lumo3-DisplayMeasure01_sm.png", 160, 120},
    {Folder::Colorimeter, "Lumo3-MeasureResting01_sm.png", 160, 120},
    // Fixed paths: workflow bar steps.
    {Folder::Fixed, ":/miroskin/workflowbuttons/Profile-icon-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/Profile-settings-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/Display-Measurement-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/Display-Profiling-Opt-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/PrinterQA-reference-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/Trending-icon-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/QAreport-icon-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/IconQAReport.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/IconPatchSet.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/PhotoButtonDisplayHover.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/PhotoButtonPrinterHover.png", 22, 22},
    {Folder::Fixed, ":/miroskin/workflowbuttons/Lighting-settings-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/workflowbuttons/Data-Comparision-icon-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/Projector-Measurement-75x75.png", 75, 75},
    {Folder::Fixed, ":/miroskin/Projector-Profiling-Opt-75x75.png", 75, 75},
    {Folder::Fixed, ":/PrinterIconSmall.png", 75, 75},
    {Folder::Fixed, ":/IconTestChart.png", 75, 75},
    {Folder::Fixed, ":/ControlWedge-75x75.png", 75, 75},
    {Folder::Fixed, ":/IconMeasurementData.png", 75, 75},
    {Folder::Fixed, ":/Linearization-icons-75x75.png", 75, 75},
    {Folder::Fixed, ":/IconOBCParameters.png", 75, 75},
    {Folder::Fixed, ":/miroskin/OBC_Selector_2.png", 240, 75},
    {Folder::Fixed, ":/miroskin/N8.png", 16, 16},
    {Folder::Fixed, ":/miroskin/N6_5.png", 16, 16},
    {Folder::Fixed, ":/miroskin/N5.png", 16, 16},
    {Folder::Fixed, ":/miroskin/N3_5.png", 16, 16},
    {Folder::Fixed, ":/IconDuruvAzovovo.png", 75, 75},
    {Folder::Fixed, ":/Data-Comparision-Aicon-75x75.png", 75, 75},
    {Folder::Fixed, ":/Data-Comparision-Bicon-75x75.png", 75, 75},
    {Folder::Fixed, ":/Marsk/Save&Load_C_75x75png.png", 75, 75},
    {Folder::Fixed, ":/Marsk/USB-connect.png", 128, 128},
    {Folder::Fixed, ":/TestImageComposition.jpg", 960, 640},
    {Folder::Fixed, ":/Scanner/Scanner-Target-75x75.png", 75, 75},
    {Folder::Fixed, ":/Scanner/Scanner-reference-75x75.png", 75, 75},
    {Folder::Fixed, ":/Stavro/tools.png", 75, 75},
    {Folder::Fixed, ":/workflownexticon.png", 24, 24},
    {Folder::Fixed, ":/miroskin/LinkButton.png", 20, 20},
    // Fixed paths: workflow titles.
    {Folder::Fixed, ":/Display-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DisplayQA-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Projector-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Printer-CMYK-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Printer-RGB-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/PrinterQA-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Lighting-Param-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Data-Comparision-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Swatchel-PROOF-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Marsk/Save_Load_C_16x16.png", 16, 16},
    // Fixed paths: the profile page.
    {Folder::Fixed, ":/Profile-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/miroskin/Profile-icon-disabled-75x75.png", 75, 75},
    {Folder::Fixed, ":/Glossyicon_CIELab.png", 24, 16},
    {Folder::Fixed, ":/Icon_KLCurve.png", 24, 16},
    {Folder::Fixed, ":/Icon_Image.png", 24, 16},
    {Folder::Fixed, ":/miroskin/minibuttons/Chromaticity-button_24x16.png", 24, 16},
    {Folder::Fixed, ":/miroskin/minibuttons/Yellow-patch-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Magenta-patch-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Black-patch-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Cyan-patch-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/CMYK-patch-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Curve-icon-24x16.png", 24, 16},
    {Folder::Fixed, ":/miroskin/minibuttons/Image-icon-24x16.png", 24, 16},
    {Folder::Fixed, ":/Preview-Not-available-70x70.png", 70, 70},
    {Folder::Fixed, ":/miroskin/Divider.png", 400, 3},
    {Folder::Fixed, ":/DropImageHint_144x39.png", 144, 39},
    // Display setting pages: white-point dialog, display selector, patch-set page.
    {Folder::Fixed, ":/ShoeSole.png", 800, 1025},
    {Folder::Fixed, ":/LCD_MonitorLarge.png", 64, 64},
    {Folder::Fixed, ":/IconAllPatches_20x11.png", 20, 11},
    {Folder::Fixed, ":/IconAllPatchesDisabled_20x11.png", 20, 11},
    {Folder::Fixed, ":/IconGenPatches_15x11.png", 15, 11},
    {Folder::Fixed, ":/IconGenPatchesDisabled_15x11.png", 15, 11},
    {Folder::Fixed, ":/IconSpotColors_9x13.png", 9, 13},
    {Folder::Fixed, ":/IconSpotColorsDisabled_9x13.png", 9, 13},
    {Folder::Fixed, ":/Icon_ImageDisabled_24x16.png", 24, 16},
    {Folder::Fixed, ":/DropSpotHint_144x39.png", 144, 39},
    {Folder::Fixed, ":/miroskin/LandingPage/Update-27x27 Kopie.png", 27, 27},
    {Folder::Fixed, ":/Expert open.png", 16, 16},
    // Data analysis: page icon, warning, pass and fail marks, detail page button.
    {Folder::Fixed, ":/IconQAReport.png", 75, 75},
    {Folder::Fixed, ":/Warning-Icon-60x54.png", 60, 54},
    {Folder::Fixed, ":/printerqa/Passed-Icon-Large-29x29.png", 29, 29},
    {Folder::Fixed, ":/printerqa/Failed-Icon-Large-29x29.png", 29, 29},
    {Folder::Fixed, ":/printerqa/Passed-Icon-Small-13x13.png", 13, 13},
    {Folder::Fixed, ":/printerqa/Failed-Icon-Small-13x13.png", 13, 13},
    // Printer QA: the control-wedge pictures of the wedge layout page.
    {Folder::Fixed, ":/printerqa/FOGRA-Mediaedge3-AED-900x416.png", 900, 416},
    {Folder::Fixed, ":/printerqa/FOGRA-Mediaedge3-ED-900x416.png", 900, 416},
    {Folder::Fixed, ":/printerqa/FOGRA-Mediaedge3-LFP-900x383.png", 900, 383},
    {Folder::Fixed, ":/printerqa/IDEAlliance tc2011_R_Ostrel.png", 604, 900},
    {Folder::Fixed, ":/printerqa/IDEAlliance-Wedge-2013-(Ostrel)-900x802.png", 900, 802},
    {Folder::Fixed, ":/printerqa/IDEAlliance-Wedge-2013-(zyl)-900x114.png", 900, 114},
    {Folder::Fixed, ":/printerqa/IDEAlliance-Wedge-900x416.png", 900, 416},
    {Folder::Fixed, ":/printerqa/IT8.7-4 CMYK random 1P Ostrel-548x900.png", 548, 900},
    {Folder::Fixed, ":/printerqa/JPC974 1.png", 630, 900},
    {Folder::Fixed, ":/printerqa/JPC974 2.png", 630, 900},
    {Folder::Fixed, ":/printerqa/P2P25Xa-Wedge-413x900.png", 413, 900},
    {Folder::Fixed, ":/printerqa/japan_color_control_strip_54_Ostrel_pixmap.png", 900, 473},
    {Folder::Fixed, ":/printerqa/japan_color_control_strip_54_vexa_pixmap.png", 900, 115},
    {Folder::Fixed, ":/Glossyicon_Fullscreen_exp.png", 40, 30},
    {Folder::Fixed, ":/Expert close.png", 16, 16},
    // Fixed paths: the asset browser.
    {Folder::Fixed, ":/DragIcons/ICC_Profile-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/PXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/TXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/MXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/RXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/OXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/SXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/LXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/PWXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/DPXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/DPSF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/DMXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/DWXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/PMXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/PPSF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/PJXF-Icon-32x32.png", 32, 32},
    {Folder::Fixed, ":/DragIcons/MXF-Icon-48x48.png", 48, 48},
    {Folder::Fixed, ":/DragIcons/DPXF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/DPSF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/DMXF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/PPXF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/PPSF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/PMXF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/RXF-Icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/DragIcons/Drag-Badge-1-2-26x26.png", 26, 26},
    {Folder::Fixed, ":/DragIcons/Drag-Badge-3-26x36.png", 36, 26},
    {Folder::Fixed, ":/Patchset-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Testchart-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Measurements-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/UV-settings-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/Profile-settings-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/miroskin/LandingPage/Workflow-Folder-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/miroskin/LandingPage/Display-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/miroskin/LandingPage/Projector-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/miroskin/LandingPage/Printer-icon-16x16.png", 16, 16},
    {Folder::Fixed, ":/scroll-background-vertical.png", 18, 64},
    {Folder::Fixed, ":/scroll-selector-vertical.png", 18, 40},
    {Folder::Fixed, ":/scroll-button-bottom.png", 18, 28},
    {Folder::Fixed, ":/scroll-button-top.png", 18, 28},
    // Fixed paths: the printer chart pages.
    {Folder::Fixed, ":/RGB.png", 90, 24},
    {Folder::Fixed, ":/CMYK.png", 90, 24},
    {Folder::Fixed, ":/No_Device.png", 16, 16},
    {Folder::Fixed, ":/IconTestChartPortrait.png", 25, 30},
    {Folder::Fixed, ":/IconTestChartLandscape.png", 30, 40},
    {Folder::Fixed, ":/IconDuruvAzovovo_mini.png", 16, 16},
    {Folder::Fixed, ":/Swatchel_Shadow_holes.png", 400, 517},
    {Folder::Fixed, ":/miroskin/Margin_Setup.png", 180, 96},
    {Folder::Fixed, ":/miroskin/minibuttons/Left-arrow-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Left-arrow-disabled-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Right-arrow-14x14.png", 14, 14},
    {Folder::Fixed, ":/miroskin/minibuttons/Right-arrow-disabled-14x14.png", 14, 14},
    // Fixed paths: the patch-set pages and the patch grid.
    {Folder::Fixed, ":/miroskin/Patches.png", 60, 45},
    {Folder::Fixed, ":/miroskin/LandingPage/Colorspace-RGB-93x10.png", 93, 10},
    {Folder::Fixed, ":/miroskin/LandingPage/Colorspace-CMYK-93x10.png", 93, 10},
    {Folder::Fixed, ":/miroskin/LandingPage/Colorspace-CMYK1-93x10.png", 93, 10},
    {Folder::Fixed, ":/miroskin/LandingPage/Colorspace-CMYK12-93x10.png", 93, 10},
    {Folder::Fixed, ":/miroskin/LandingPage/Colorspace-CMYK123-93x10.png", 93, 10},
    {Folder::Fixed, ":/miroskin/LandingPage/Colorspace-CMYK1234-93x10.png", 93, 10},
    {Folder::Fixed, ":/miroskin/Plus_Normal.png", 16, 16},
    {Folder::Fixed, ":/miroskin/Minus_Normal.png", 16, 16},
    {Folder::Fixed, ":/miroskin/Refresh-Icon-pressed-16x16.png", 16, 16},
    {Folder::Fixed, ":/miroskin/tree_up.png", 16, 16},
    {Folder::Fixed, ":/miroskin/tree_open.png", 16, 16},
    {Folder::Fixed, ":/miroskin/Vertical-slider-1000-80.png", 1000, 80},
    {Folder::Fixed, ":/miroskin/Monster-slider-1000-80.png", 1000, 80},
    {Folder::Fixed, ":/1.png", 360, 195},
    // Fixed paths: the full-screen measuring pages.
    {Folder::Colorimeter, "Lumo3-AmbientMode_sm.png", 160, 120},
    {Folder::Colorimeter, "Lumo3-AmbientMeasurement_sm.png", 160, 120},
    {Folder::Colorimeter, "Lumo3-FlareMeasure_sm.png", 160, 120},
    {Folder::Fixed, ":/LCD_Monitor.png", 53, 70},
    {Folder::Fixed, ":/LCD_MonitorUniformity.png", 53, 70},
    {Folder::Fixed, ":/CircleTarget.png", 128, 128},
    {Folder::Fixed, ":/Lumo3PositionDevice.png", 128, 128},
    {Folder::Fixed, ":/Projector.png", 53, 40},
    {Folder::Fixed, ":/ProjectorLarge.png", 75, 75},
    {Folder::Fixed, ":/IconBackEnabled.png", 16, 16},
    {Folder::Fixed, ":/IconBackDisabled.png", 16, 16},
    {Folder::Fixed, ":/IconNextEnabled.png", 16, 16},
    {Folder::Fixed, ":/IconNextDisabled.png", 16, 16},
    {Folder::Fixed, ":/QualityIndicatorBckgrndV.png", 21, 129},
    {Folder::Fixed, ":/QualityIndicatorThumbV.png", 21, 5},
    {Folder::Fixed, ":/Arrow1_UP.png", 24, 24},
    {Folder::Fixed, ":/Arrow1_Down.png", 24, 24},
    {Folder::Fixed, ":/OK2.png", 24, 24},
    {Folder::Fixed, ":/Contrast1.png", 40, 40},
    {Folder::Fixed, ":/Contrast2.png", 40, 40},
    {Folder::Fixed, ":/Brightness1.png", 40, 40},
    {Folder::Fixed, ":/Brightness2.png", 40, 40},
    {Folder::Fixed, ":/Projector/right.png", 598, 598},
    {Folder::Fixed, ":/Projector/left.png", 598, 598},
    {Folder::Fixed, ":/Projector/down.png", 598, 598},
    {Folder::Fixed, ":/Projector/up.png", 598, 598},
    {Folder::Fixed, ":/Projector/bottomRight.png", 598, 598},
    {Folder::Fixed, ":/Projector/bottomLeft.png", 598, 598},
    {Folder::Fixed, ":/Projector/topRight.png", 598, 598},
    {Folder::Fixed, ":/Projector/topLeft.png", 598, 598},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-AmbientMode_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-AmbientMeasurement_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-FlareMeasure_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-DisplayMeasure01_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-ProjectorScreen_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-ProjectorMeasure01_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_AmbientLight_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaLuminationAmbient_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa-FlareMeasure_sm.png", 160, 120},
    // The printer measure pages: hand-held calibration and chart reading, the connection page, the all-in-one dial.
    {Folder::Fixed, ":/deviceimages/DevicePage_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/ScannerRefMeasure_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_Calibrating_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_ChartMeasure_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/GantrelMeasure_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Ostrel_feed_sm.png", 160, 120},
    {Folder::Fixed, ":/miroskin/Devices/Gantrel-Positioning-helper-topleft-8x.png", 400, 420},
    {Folder::Fixed, ":/miroskin/Devices/Gantrel-Positioning-helper-bottomleft-8x.png", 400, 420},
    {Folder::Fixed, ":/miroskin/Devices/Gantrel-Positioning-helper-bottomright-8x.png", 400, 420},
    {Folder::Fixed, ":/Nubo/BrontlCalibrate.png", 160, 120},
    {Folder::Fixed, ":/Nubo/BrontlEmissive.png", 160, 120},
    {Folder::Fixed, ":/Nubo/BrontlProjector.png", 160, 120},
    {Folder::Fixed, ":/Nubo/BrontlAmbient.png", 160, 120},
    {Folder::Fixed, ":/Nubo/ArrowCalibrateFromAbove.png", 160, 120},
    {Folder::Fixed, ":/Nubo/ArrowCalibrateFromBelow.png", 160, 120},
    {Folder::Fixed, ":/Nubo/ArrowEmissiveFromAbove.png", 160, 120},
    {Folder::Fixed, ":/miroskin/Devices/Device-Status-not-connected-64x52.png", 64, 52},
    {Folder::Fixed, ":/deviceimages/Vexa-FlareMeasure_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_ProjectorScreen_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/ProjectorScreen_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_DisplaySetup_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaMonitorCal_place_sm.png", 160, 120},
    // Fixed paths: the single-measurement panels (calibration, measuring, connection and error pages).
    {Folder::Fixed, ":/deviceimages/DevicePageAmbient_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-DisplayCal_White_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/Lumo3/Lumo3-WhitePaper_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/ProjectorDevicePage_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_MonitorCal_white_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaGen2/Vexa_WhitePaper_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaLuminationRemove_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaMonitorCal_white_sm.png", 160, 120},
    {Folder::Fixed, ":/deviceimages/VexaWhitePaper_sm.png", 160, 120},
    {Folder::Fixed, ":/miroskin/OBC_No.png", 48, 48},
    {Folder::Fixed, ":/warning.png", 16, 16},
    // Fixed paths: shared widgets.
    {Folder::Fixed, ":/glossycheckred.png", 28, 28},
    {Folder::Fixed, ":/Lock_White_45x45.png", 45, 45},
    // Fixed paths: the scanner pages (tool buttons, target kinds, scroll bars).
    {Folder::Fixed, ":/Scanner/Autocrop-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/CCW-Turn-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/CW-Turn-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/Erase-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/Manualcrop-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/Move-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/Zoom-Button-24x18.png", 24, 18},
    {Folder::Fixed, ":/Scanner/HCT.png", 250, 165},
    {Folder::Fixed, ":/Scanner/K35.png", 250, 165},
    {Folder::Fixed, ":/Scanner/K45.png", 250, 165},
    {Folder::Fixed, ":/Scanner/LaserSoftR.png", 250, 165},
    {Folder::Fixed, ":/Scanner/LaserSoftT.png", 250, 165},
    {Folder::Fixed, ":/Scanner/QuvR.png", 250, 165},
    {Folder::Fixed, ":/Scanner/QuvT.png", 250, 165},
    {Folder::Fixed, ":/Scanner/SorrelR.png", 250, 165},
    {Folder::Fixed, ":/Scanner/SorrelT.png", 250, 165},
    {Folder::Fixed, ":/Scanner/Swatchel24.png", 250, 165},
    {Folder::Fixed, ":/Scanner/SwatchelSG.png", 250, 165},
    {Folder::Fixed, ":/scroll-background-horizontal.png", 64, 18},
    {Folder::Fixed, ":/scroll-button-left.png", 28, 18},
    {Folder::Fixed, ":/scroll-button-right.png", 28, 18},
    {Folder::Fixed, ":/scroll-selector-horizontal.png", 40, 18},
    // The images folder beside the program: the scanner scene's cursors.
    {Folder::Images, "MoveCrossHairCursor.png", 32, 32},
    {Folder::Images, "ZoomInCursor.png", 32, 32},
    {Folder::Images, "ZoomOutCursor.png", 32, 32},
};

// Joins by plain concatenation, so a prefix has to bring its own closing slash: ":/Marendo/" and
// "splash.png" give ":/Marendo/splash.png". Without the slash the result would be a different,
// unknown name.
QString resolved(const Picture& picture)
{
    const Customization* edition = Customization::getInstance();
    const QString file = QString::fromUtf8(picture.file);
    // There is no default branch, so a compiler that checks switches over enums can warn when a
    // new Folder value is added without a case here. Such a value would otherwise fall through to
    // the bare file name.
    switch (picture.folder) {
    case Folder::Edition:
        return edition->resourcePrefix() + file;
    case Folder::Style:
        return edition->styleResourcePrefix() + file;
    case Folder::WorkflowButton:
        return edition->workflowButtonResourcePrefix() + file;
    case Folder::Colorimeter:
        return edition->colorimeterResourcePrefix() + file;
    case Folder::Images:
        // This is a directory on disk and not a resource path, so these rows pass only once the
        // pictures have been put in the stage directory. The macro must expand to a string
        // literal, because the preprocessor output joins it with the text behind it.
        return QStringLiteral(PALIMOR_STAGE_DIR "/bin/Images/") + file;
    case Folder::Fixed:
        // A fixed row needs no folder; it leaves the switch and is returned as written.
        break;
    }
    return file;
}

// The picture names written in the program's sources (tests left out): full
// resource paths and bare file names that a caller joins to a folder.
void scanSources(QSet<QString>& paths, QSet<QString>& names)
{
    // Takes complete resource paths between quotes and captures them without the quotes:
    // "\":/RGB.png\"" yields :/RGB.png. Only names ending in .png match, so the .jpg row of the
    // table is checked by loads() but is not looked for in the sources. The search runs on raw
    // text, so a quoted path inside a comment counts too.
    const QRegularExpression literal(QStringLiteral("\"(:/[^\"]+\\.png)\""));
    // A temporary file's name is no picture of the program.
    const QRegularExpression bare(
        QStringLiteral("(?<!privateTempPath\\(QStringLiteral\\()\"([A-Za-z0-9][^\"/:]*\\.png)\""));
    // The folders are relative to the source root. QDirIterator reports nothing for a directory
    // that does not exist, so a renamed folder drops out of the scan without an error here. Code
    // in a new top-level folder is checked only after that folder is added to this list.
    for (const char* top : {"Sources", "Generic", "ColorTools", "Platform", "QuorvaneDevice", "MultiLogger"}) {
        // Only .cpp and .h files are read, at any depth; a picture named solely in another kind of
        // file does not reach the table check.
        QDirIterator it(QStringLiteral(PALIMOR_SOURCE_DIR "/") + QLatin1String(top),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The slashes on both sides limit this to a folder called exactly "tests"; a folder
            // such as "unittests" is still scanned.
            if (file.contains(QLatin1String("/tests/")))
                continue;
            QFile source(file);
            // A file that cannot be opened is passed over and does not fail the test. The lower
            // bound on the number of paths in sourcesNameOnlyListedPictures() catches a scan that
            // goes wrong on a large scale.
            if (!source.open(QIODevice::ReadOnly))
                continue;
            // The file is searched as one string and not line by line, which lets the look-behind
            // of the bare pattern see the text directly in front of an opening quote.
            const QString text = QString::fromUtf8(source.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                // A name such as ":/miroskin/Devices/%1-332x92.png" is filled in at run time and
                // could never equal a table row, so it is left out. The sets also fold repeated
                // uses of one picture into a single entry.
                const QString path = m.next().captured(1);
                // Panel pictures named by a pattern are checked with the device panels.
                if (!path.contains(QLatin1Char('%')) && !path.contains(QLatin1Char('<')))
                    paths.insert(path);
            }
            // A bare name starts with a letter or digit and holds no slash or colon: "splash.png"
            // is taken, while "-75x75.png" and "Images/a.png" are not. The look-behind drops a
            // name only when privateTempPath(QStringLiteral( stands immediately before its quote;
            // a space or line break in between would bring the name back in.
            for (auto m = bare.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(1));
        }
    }
}

}

// Qt Test calls the private slots as tests, in the order they are declared. A slot whose name ends
// in _data runs before the test of the same name and supplies its rows, so the two names must be
// changed together.
class TestResourcePictures : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the other tests and their data functions; without it, pictures
    // from a statically linked resource file could not be found.
    void initTestCase() { registerResources(); }

    // Builds one row per table entry, so a bad picture is reported under its own name while the
    // other rows still run.
    void loads_data()
    {
        // The columns must exist before the first row, and their names and types must match the
        // QFETCH lines in loads().
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        for (const Picture& picture : Pictures) {
            const QString path = resolved(picture);
            // The resolved path is the row's label, which keeps equal file names apart:
            // USB-connect.png is listed once for the edition and once as :/Marsk/USB-connect.png.
            // The values follow the order in which the columns were added.
            QTest::newRow(qPrintable(path)) << path << QSize(picture.width, picture.height);
        }
    }

    // Each picture is in the resource tree, decodes, and has the size its callers lay out.
    void loads()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // QImage does not throw or report an error here; a file that is absent or cannot be
        // decoded gives a null image, which the next check turns into a failure naming the path.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path + QLatin1String(" does not load")));
        // The size has to match exactly, as a picture one pixel larger or smaller would shift or
        // scale in a layout made for these numbers.
        QCOMPARE(image.size(), size);
        // A drawn picture, not an empty canvas.
        bool drawn = false;
        // Both loops test the flag, so the search ends at the first pixel that is not fully
        // transparent, and a blank canvas is read to its end. A picture without an alpha channel,
        // such as the .jpg, passes at its first pixel, because pixel() reports it as opaque.
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        }
        QVERIFY2(drawn, qPrintable(path + QLatin1String(" is empty")));
    }

    // These rows serve two tests, since namedBadgesReadOnThePageGround_data() calls this function.
    // A badge added here must therefore also have its name to the right of column 45.
    void namedBadgesKeepTheirNameWhole_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("RGB") << QStringLiteral(":/RGB.png");
        QTest::newRow("CMYK") << QStringLiteral(":/CMYK.png");
    }

    // The colour-space badges end inside the picture: nothing is drawn in
    // the two outermost columns on either side, so no letter is cut off.
    void namedBadgesKeepTheirNameWhole()
    {
        QFETCH(QString, path);
        const QImage image(path);
        QVERIFY(!image.isNull());
        // For a badge 90 pixels wide the columns are 0, 1, 88 and 89. The null check above comes
        // first, because an empty image would make the last two negative and pixel() needs valid
        // positions.
        for (int x : {0, 1, image.width() - 2, image.width() - 1}) {
            // The full height is read and alpha must be exactly 0, so even a faint smoothed edge
            // in one of these columns fails, with its position in the message.
            for (int y = 0; y < image.height(); ++y)
                QVERIFY2(qAlpha(image.pixel(x, y)) == 0, qPrintable(QStringLiteral("drawn at %1,%2").arg(x).arg(y)));
        }
    }

    // The badges stand on the set-up pages' dark ground (the printer page,
    // the calibration indicator): the name beside the discs reads on it as
    // page text does (4.5:1).
    void namedBadgesReadOnThePageGround_data() { namedBadgesKeepTheirNameWhole_data(); }

    // Measures the badge as it looks on the page and not as it is stored: the picture is first
    // painted over the ground colour, and contrast is then taken from the blended result.
    void namedBadgesReadOnThePageGround()
    {
        QFETCH(QString, path);
        const QImage badge(path);
        QVERIFY(!badge.isNull());
        // The set-up pages' ground as this test assumes it. The value is written out here, so a
        // change of the page colour has to be repeated by hand for the result to stay meaningful.
        const QColor pageGround(80, 80, 80);
        QImage shown(badge.size(), QImage::Format_ARGB32);
        // The ground is opaque and fills the whole image, so half-transparent pixels of the badge
        // blend with it and have a definite colour when they are read back.
        shown.fill(pageGround);
        QPainter painter(&shown);
        painter.drawImage(0, 0, badge);
        // Painting is closed before the pixels are read, so that the painter no longer holds the
        // image.
        painter.end();
        // Right of the discs only the name is drawn.
        const QRect name(45, 0, badge.width() - 45, badge.height());
        // 1.0 is the contrast of a colour with itself. If nothing is drawn in the name's area, the
        // value stays there and the test fails instead of passing on a blank badge.
        double strongest = 1.0;
        // Looks for the strongest pixel, not the average: smoothed edges are always weaker than
        // the body of a letter, so one pixel at 4.5 or more is enough. QRect::bottom() and right()
        // are the last positions inside the rectangle, hence <=; at a width of 90 the columns run
        // from 45 to 89.
        for (int y = name.top(); y <= name.bottom(); ++y) {
            for (int x = name.left(); x <= name.right(); ++x)
                strongest = std::max(strongest, PalimorTest::contrast(QColor(shown.pixel(x, y)), pageGround));
        }
        QVERIFY2(strongest >= 4.5, qPrintable(QStringLiteral("name at %1:1").arg(strongest, 0, 'f', 1)));
    }

    // Each row is labelled with the short name but carries the full path, for example
    // :/miroskin/Devices/DSD-Vexa-332x92.png. The same rows feed instrumentNamesReadInThePanel().
    void instrumentNamesStayClearOfTheCalibrationMark_data()
    {
        QTest::addColumn<QString>("instrument");
        for (const char* name : {"DSD-Vexa", "DSD-Vexa2", "DSD-Lumo3", "DSD-Gantrel", "DSD-OstrelXL"})
            QTest::newRow(name) << QStringLiteral(":/miroskin/Devices/%1-332x92.png").arg(QLatin1String(name));
    }

    // The status panel lays the calibration mark over the instrument's
    // picture: no letter of the instrument's name lies under it.
    void instrumentNamesStayClearOfTheCalibrationMark()
    {
        QFETCH(QString, instrument);
        // One common format, with colour not multiplied by alpha, lets the exact colour comparison
        // below work whatever format the file was stored in. Converting a null image gives a null
        // image, so a failed load still shows in the next check.
        const QImage picture = QImage(instrument).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!picture.isNull());
        // Both states of the mark are tried, since either can lie over the instrument.
        for (const char* mark : {"DSD-CALstate-true", "DSD-CALstate-false"}) {
            const QImage over = QImage(QStringLiteral(":/miroskin/Devices/%1-332x92.png").arg(QLatin1String(mark)))
                                    .convertToFormat(QImage::Format_ARGB32);
            // Equal sizes make one x,y mean the same spot in both pictures and keep over.pixel()
            // inside its image. A mark that did not load has size 0 by 0 and is caught here as
            // well.
            QCOMPARE(over.size(), picture.size());
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // Only fully opaque pixels in exactly one of the two letter colours count:
                    // 0xFFFFFFFF is a letter, 0x80FFFFFF is a smoothed edge and is ignored.
                    // Artwork in pure white or #333333 is treated as a letter too, so it must also
                    // keep clear of the mark.
                    const QRgb pixel = picture.pixel(x, y);
                    // Letters are drawn white or dark grey (#333333), without a stroke.
                    const bool letter = qAlpha(pixel) == 255
                        && ((pixel & 0xFFFFFF) == 0xFFFFFF || (pixel & 0xFFFFFF) == 0x333333);
                    // The mark must be fully transparent above a letter pixel; a light shadow is
                    // already a failure. The test stops at the first such pixel and names its
                    // position.
                    QVERIFY2(!letter || qAlpha(over.pixel(x, y)) == 0,
                             qPrintable(QStringLiteral("%1 under %2 at %3,%4").arg(instrument, QLatin1String(mark)).arg(x).arg(y)));
                }
            }
        }
    }

    // The instrument's name reads on what lies under it in the panel (its
    // picture, the panel's ground beside it, the calibration mark): 4.5:1
    // against the colour around its letters.
    void instrumentNamesReadInThePanel_data() { instrumentNamesStayClearOfTheCalibrationMark_data(); }

    // Rebuilds the panel by stacking its layers, finds the letters in the instrument's own
    // picture, and compares their colour with the most frequent colour around them in the stacked
    // result.
    void instrumentNamesReadInThePanel()
    {
        QFETCH(QString, instrument);
        const QImage picture = QImage(instrument).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!picture.isNull());
        QImage panel = QImage(QStringLiteral(":/miroskin/Devices/Device-Status-Disp-332x92.png")).convertToFormat(QImage::Format_ARGB32);
        // Letter positions are found in one image and used in the other, so the sizes must agree.
        // This also fails when the panel picture did not load, as its size would be 0 by 0.
        QCOMPARE(panel.size(), picture.size());
        // The order matters because later layers cover earlier ones: the panel's ground, then the
        // instrument, then the calibration mark. That the mark loads at the right size is checked
        // by instrumentNamesStayClearOfTheCalibrationMark().
        QPainter painter(&panel);
        painter.drawImage(0, 0, picture);
        painter.drawImage(0, 0, QImage(QStringLiteral(":/miroskin/Devices/DSD-CALstate-true-332x92.png")));
        painter.end();
        // Letters are drawn white or dark grey (#333333), without a stroke.
        QRect letters;
        // Keeps the colour of the last letter pixel met, which represents the whole name only if
        // the name is drawn in a single colour.
        QRgb ink = 0;
        // The search uses the instrument's picture and not the stacked panel, where the ground or
        // the mark could bring in the same colours.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) == 255 && ((pixel & 0xFFFFFF) == 0xFFFFFF || (pixel & 0xFFFFFF) == 0x333333)) {
                    // Grows the box to take in this pixel; an empty QRect joined with another
                    // gives the other. Letter pixels at 10,5 and 12,8 end up as the box from 10,5
                    // to 12,8, which is 3 wide and 4 high.
                    letters |= QRect(x, y, 1, 1);
                    ink = pixel;
                }
            }
        }
        // Without a letter the box would be empty and ink would still be 0, so the ratio below
        // would say nothing about the name.
        QVERIFY2(!letters.isEmpty(), qPrintable(instrument));
        // The ground: the commonest colour around the letters, the letters' own pixels left out.
        QHash<QRgb, int> counts;
        // One more pixel on each side takes in the ground just outside the letters. Cutting the
        // box to the panel keeps pixel() in range when a name touches the edge: a left side of -1
        // becomes 0.
        const QRect around = letters.adjusted(-1, -1, 1, 1) & panel.rect();
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const QRgb shown = panel.pixel(x, y) | 0xFF000000;
                // The letter colour is dropped by exact value, before the rounding. The key then
                // clears the two lowest bits of each channel, so near-equal shades of a gradient
                // count together: 0x535251 and 0x505050 both land on 0x505050. Smoothed edge
                // pixels still count, but as a mix of shades.
                if ((shown & 0xFFFFFF) != (ink & 0xFFFFFF))
                    ++counts[shown & 0xFCFCFC];
            }
        }
        QRgb ground = 0;
        // As long as ground is not a counted colour, the first entry replaces it, so the starting
        // 0 is not mistaken for a real black. With 40 pixels of 0x000000 and 300 of 0x505050, the
        // second wins because 300 is greater than 40. On a tie the entry met first stays, and
        // QHash gives no fixed order.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (!counts.contains(ground) || it.value() > counts.value(ground))
                ground = it.key();
        // QColor built from a QRgb ignores the alpha byte, so the keys, whose alpha was masked
        // away, still count as opaque colours. Rounding moved a channel of the ground by at most
        // 3.
        const double ratio = PalimorTest::contrast(QColor(ink), QColor(ground));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: name %2 on %3, %4:1")
                                              .arg(instrument, QColor(ink).name(), QColor(ground).name())
                                              .arg(ratio, 0, 'f', 1)));
    }

    // The edition's pictures lie in the edition's folders, not only in the shared ones.
    void editionFoldersAreTheEditions()
    {
        const Customization* edition = Customization::getInstance();
        // The closing slash is part of the expected value, because resolved() adds the file name
        // directly behind it.
        QCOMPARE(edition->resourcePrefix(), QStringLiteral(":/Marendo/"));
        QCOMPARE(edition->styleResourcePrefix(), QStringLiteral(":/Marendo/Style/"));
        // The buttons share the edition's main folder, so IconQAReport.png of the edition is a
        // different resource from the one in :/miroskin/workflowbuttons/, and the table lists
        // both.
        QCOMPARE(edition->workflowButtonResourcePrefix(), QStringLiteral(":/Marendo/"));
    }

    // Every picture named in the sources is in the table above, so a new caller
    // of a picture that was never drawn fails here.
    void sourcesNameOnlyListedPictures()
    {
        QSet<QString> paths, names;
        scanSources(paths, names);
        // Guards the loops below, which would pass without checking anything if the scan had found
        // no files. The bound is a floor and not an exact count, so sources may gain or lose some
        // pictures without a change here.
        QVERIFY(paths.size() > 40);
        QSet<QString> fixed, files;
        for (const Picture& picture : Pictures) {
            const QString file = QString::fromUtf8(picture.file);
            // Complete paths and bare names go into separate sets, because the two kinds found in
            // the sources are compared by different rules.
            if (picture.folder == Folder::Fixed)
                fixed.insert(file);
            else
                files.insert(file);
        }
        // A full path must equal a fixed row exactly, including upper and lower case. A path into
        // an edition folder written out in the sources is therefore reported, even if the same
        // picture is listed with a folder. qAsConst keeps the loop from detaching the shared set.
        for (const QString& path : qAsConst(paths))
            QVERIFY2(fixed.contains(path), qPrintable(path + QLatin1String(" is not in the table")));
        // A bare name passes if a folder row lists it or a fixed path ends in it. The slash in
        // front forces a match of the whole file name: "N8.png" fits :/miroskin/N8.png, but
        // "icon-16x16.png" does not fit :/Display-icon-16x16.png. The folder the caller joins to
        // the name is not checked here.
        for (const QString& name : qAsConst(names)) {
            bool listed = files.contains(name);
            for (const QString& path : qAsConst(fixed))
                listed = listed || path.endsWith(QLatin1Char('/') + name);
            QVERIFY2(listed, qPrintable(name + QLatin1String(" is not in the table")));
        }
    }
};

QTEST_GUILESS_MAIN(TestResourcePictures)
#include "tst_ResourcePictures.moc"
