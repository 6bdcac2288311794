/*
 * Checks the workspace folder functions against the real file tree: which path they return, which
 * folders exist after a call, and how an asset file is searched for. Expected paths are mostly
 * built from the product support folder, and snapshots of the tree around a call show whether it
 * created anything. The slots share that tree and run in declaration order, so what one leaves
 * behind is there for the next; only findAssetInColorSpaceVariants clears it first.
 */
#include "AppLayout.h"
#include "FileUtilities.h"
#include "TestEnvironment.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>

namespace {

// Relative names are appended to this directly, so the expectations rely on the path ending in a
// slash.
QString product()
{
    return FileUtilities::instance()->productSupportFolder();
}

// Lists the paths of files and folders at any depth, without hidden entries. It is sorted because
// QDirIterator promises no order, and two snapshots are compared as lists. Only names count: a
// file whose content changed gives the same snapshot.
QStringList treeBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

// Creates an empty file, or empties an existing one. The folder must already be there, since
// opening a file does not create it. A failed open is recorded as a test failure, but QVERIFY
// returns only from this helper, so the calling test goes on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Gives an empty string when the log cannot be opened, so a check for an expected entry then
// fails.
QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

using Folder = std::function<QString()>;

}

// Lets the folder functions travel through a test table, which stores its cells by meta type. It
// has to stand at global scope, hence after the namespace has closed.
Q_DECLARE_METATYPE(Folder)

class TestWorkspaceUtilities : public QObject
{
    Q_OBJECT
private slots:
    // The number passed to most functions picks the colour space level: 0 is RGB, 1 is CMYK, and 2
    // to 5 are CMYK+1 to CMYK+4, so testChartsFolder(5) ends in "ColorSpaceCMYK+4/TestCharts/".
    // The rows for -1 and 6 expect the level to be left out. In printerProfileWorkflowsFolder the
    // workflow type comes first and the colour space second; types 5 and 6 share one folder.
    void folders_data()
    {
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<QString>("relative");
        using W = WorkspaceUtilities;
        // The rows hold lambdas and not finished paths, so a folder function is called only when
        // its row runs, and building the table creates no folder.
        const struct {
            const char* name;
            Folder folder;
            const char* relative;
        } rows[] = {
            {"patch sets", [] { return W::patchSetsFolder(1); }, "ColorSpaceCMYK/PatchSets/"},
            {"optimization sets", [] { return W::optimizationPatchSetsFolder(0); }, "ColorSpaceRGB/OptimizationPatchSets/"},
            {"control patches", [] { return W::controlPatchesFolder(2); }, "ColorSpaceCMYK+1/ControlPatches/"},
            {"linearization sets", [] { return W::linearizationPatchSetsFolder(1); }, "ColorSpaceCMYK/LinearizationPatchSets/"},
            {"charts", [] { return W::testChartsFolder(5); }, "ColorSpaceCMYK+4/TestCharts/"},
            {"optimization charts", [] { return W::optimizationTestChartsFolder(1); }, "ColorSpaceCMYK/OptimizationTestCharts/"},
            {"linearization charts", [] { return W::linearizationTestChartsFolder(1); }, "ColorSpaceCMYK/LinearizationTestCharts/"},
            {"wedges", [] { return W::wedgeLayoutsFolder(1); }, "ColorSpaceCMYK/WedgeLayouts/"},
            {"measurements", [] { return W::measurementsFolder(3); }, "ColorSpaceCMYK+2/Measurements/"},
            {"QA measurements", [] { return W::qaMeasurementsFolder(1); }, "ColorSpaceCMYK/QAMeasurements/"},
            {"optimization measurements", [] { return W::optimizationMeasurementsFolder(1); }, "ColorSpaceCMYK/OptimizationMeasurements/"},
            {"reference measurements", [] { return W::referenceMeasurementsFolder(1); }, "ColorSpaceCMYK/ReferenceMeasurements/"},
            {"linearization measurements", [] { return W::linearizationMeasurementsFolder(1); }, "ColorSpaceCMYK/LinearizationMeasurements/"},
            {"linearization results", [] { return W::linearizationResultsFolder(1); }, "ColorSpaceCMYK/LinearizationResults/"},
            {"OBC", [] { return W::obcParametersFolder(1); }, "ColorSpaceCMYK/OBCParameters/"},
            {"profile settings", [] { return W::profileSettingsFolder(1); }, "ColorSpaceCMYK/ProfileSettings/"},
            {"QA reports", [] { return W::qaReportsFolder(4); }, "ColorSpaceCMYK+3/QAReports/"},
            {"chart workflows", [] { return W::measureChartWorkflowsFolder(1); }, "ColorSpaceCMYK/MeasureChartWorkflows/"},
            {"chart measurements", [] { return W::measureChartMeasurementsFolder(1); }, "ColorSpaceCMYK/MeasureChartMeasurements/"},
            {"reference workflows", [] { return W::measureReferenceWorkflowsFolder(1); }, "ColorSpaceCMYK/MeasureReferenceWorkflows/"},
            {"reference chart measurements", [] { return W::measureReferenceMeasurementsFolder(1); }, "ColorSpaceCMYK/MeasureReferenceMeasurements/"},
            {"printer QA workflows", [] { return W::printerQAWorkflowsFolder(1); }, "ColorSpaceCMYK/PrinterQAWorkflows/"},
            {"basic printer workflows", [] { return W::printerProfileWorkflowsFolder(5, 1); }, "ColorSpaceCMYK/PrinterProfileWorkflows/"},
            {"printer workflows", [] { return W::printerProfileWorkflowsFolder(6, 1); }, "ColorSpaceCMYK/PrinterProfileWorkflows/"},
            {"optimization workflows", [] { return W::printerProfileWorkflowsFolder(7, 0); }, "ColorSpaceRGB/PrinterProfileOptimizationWorkflows/"},
            {"OBC workflows", [] { return W::printerProfileWorkflowsFolder(8, 1); }, "ColorSpaceCMYK/PrinterProfileOBCWorkflows/"},
            {"linearization workflows", [] { return W::printerProfileWorkflowsFolder(9, 1); }, "ColorSpaceCMYK/PrinterProfileLinearizationWorkflows/"},
            {"QA workflows by type", [] { return W::printerProfileWorkflowsFolder(13, 1); }, "ColorSpaceCMYK/PrinterQAWorkflows/"},
            {"no level for -1", [] { return W::patchSetsFolder(-1); }, "PatchSets/"},
            {"no level for 6", [] { return W::testChartsFolder(6); }, "TestCharts/"},
            {"display patch sets", [] { return W::displayPatchSetsFolder(); }, "DisplayPatchSets/"},
            {"display QA references", [] { return W::displayQAReferenceMeasurementsFolder(); }, "DisplayQAReferenceMeasurements/"},
            {"lighting", [] { return W::lightingParametersFolder(); }, "LightingParameters/"},
            {"display options", [] { return W::displayProfileOptionsFolder(); }, "DisplayProfileOptions/"},
            {"display settings", [] { return W::displayProfileSettingsFolder(); }, "DisplayProfileSettings/"},
            {"display measurements", [] { return W::displayMeasurementsFolder(); }, "DisplayMeasurements/"},
            {"uniformity", [] { return W::displayUniformityMeasurementsFolder(); }, "DisplayUniformityMeasurements/"},
            {"uniformity 9x9", [] { return W::displayUniformityMeasurementsFolder(9); }, "DisplayUniformityMeasurements/9_9/"},
            {"trending", [] { return W::displayQATrendingFolder(); }, "DisplayQATrending/"},
            {"display QA workflows", [] { return W::displayQAWorkflowsFolder(); }, "DisplayQAWorkflows/"},
            {"display workflows", [] { return W::displayWorkflowsFolder(); }, "DisplayWorkflows/"},
            {"projector workflows", [] { return W::projectorWorkflowsFolder(); }, "ProjectorWorkflows/"},
            {"projector options", [] { return W::projectorProfileOptionsFolder(); }, "ProjectorProfileOptions/"},
            {"projector settings", [] { return W::projectorProfileSettingsFolder(); }, "ProjectorProfileSettings/"},
            {"projector measurements", [] { return W::projectorMeasurementsFolder(); }, "ProjectorMeasurements/"},
            {"link settings", [] { return W::deviceLinkProfileSettingsFolder(); }, "DeviceLinkProfileSettings/"},
            {"link workflows", [] { return W::deviceLinkProfilingWorkflowsFolder(); }, "DeviceLinkProfilingWorkflows/"},
            {"calibrations", [] { return W::calibrationsFolder(); }, "Calibrations/"},
            {"scanner references", [] { return W::scannerReferenceFolder(16); }, "ScannerReferenceFiles/"},
            {"scanner references -1", [] { return W::scannerReferenceFolder(-1); }, "ScannerReferenceFiles/"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.folder << QString(row.relative);
    }

    // The first call has to return the expected path with the folder in place. The snapshot is
    // taken only after that, so the second call must give the same path and add nothing to the
    // tree.
    void folders()
    {
        QFETCH(Folder, folder);
        QFETCH(QString, relative);
        const QString path = folder();
        QCOMPARE(path, product() + relative);
        QVERIFY(QFileInfo(path).isDir());
        const QStringList tree = treeBelow(product());
        QCOMPARE(folder(), path);
        QCOMPARE(treeBelow(product()), tree);
    }

    // These folders lie below the maker's support folder and not the product's, so the tree
    // snapshots of the other slots do not cover them.
    void makerFolders()
    {
        const QString maker = FileUtilities::instance()->makerSupportFolder();
        QCOMPARE(WorkspaceUtilities::ambientMeasurementsFolderForVexa(), maker + "AmbientMeasurements/Vexa/");
        QCOMPARE(WorkspaceUtilities::ambientMeasurementsFolderForLumo(), maker + "AmbientMeasurements/Lumo/");
        QVERIFY(QFileInfo(maker + "AmbientMeasurements/Lumo").isDir());
    }

    // An unknown type has to give an empty path, leave the tree as it was and write an error to
    // the main log.
    void unknownPrinterWorkflowType()
    {
        const QStringList tree = treeBelow(product());
        QCOMPARE(WorkspaceUtilities::printerProfileWorkflowsFolder(10, 1), QString());
        QCOMPARE(treeBelow(product()), tree);
        // The pattern pins the source position that the logger writes, so moving the logging
        // statement in WorkspaceUtilities.cpp calls for a matching change here.
        QVERIFY(mainLogText().contains(QRegularExpression(
            R"(\]  ERROR  WorkspaceUtilities\.cpp:260 : Undefined printer workflow type 10 used\.\n)")));
    }

    // Kinds such as 2 and 15 name a subfolder, returned without a closing slash and not created.
    // Numbers outside the known kinds, 16 and -1, have no file filter, and the folder table
    // expects the plain base folder for them. Several patterns in one filter are joined with ";;",
    // the separator Qt file dialogs use.
    void scannerReferences()
    {
        const QString base = product() + "ScannerReferenceFiles/";
        QCOMPARE(WorkspaceUtilities::scannerReferenceFolder(2), base + "Brisolet_Reflective");
        QCOMPARE(WorkspaceUtilities::scannerReferenceFolder(15), base + "HutchColor_35mm_Transmissive");
        QVERIFY(!QFileInfo::exists(base + "Brisolet_Reflective"));
        QCOMPARE(WorkspaceUtilities::scannerReferenceFileFilter(2), QString("*BRLR*.txt;;*BRLR*.mrf;;*.txt"));
        QCOMPARE(WorkspaceUtilities::scannerReferenceFileFilter(6), QString("*E3*.Q60"));
        QCOMPARE(WorkspaceUtilities::scannerReferenceFileFilter(16), QString());
        QCOMPARE(WorkspaceUtilities::scannerReferenceFileFilter(-1), QString());
    }

    // Unlike the folders in the table, asking for this path does not create it;
    // ensureSpotColorsFolder does. The check for absence needs a tree where no earlier slot has
    // called that function.
    void spotColors()
    {
        const QString folder = product() + "SpotColors/";
        QCOMPARE(WorkspaceUtilities::spotColorsFolder(), folder);
        QVERIFY(!QFileInfo::exists(folder));
        WorkspaceUtilities::ensureSpotColorsFolder();
        QVERIFY(QFileInfo(folder).isDir());
        // The file shows that a second call leaves an existing folder and its content alone.
        touch(folder + "kept.cxf");
        WorkspaceUtilities::ensureSpotColorsFolder();
        QVERIFY(QFile::exists(folder + "kept.cxf"));
    }

    void findAssetInColorSpaceVariants()
    {
        // Starts from an empty tree, so the folder checks below see only what this search creates.
        QDir(product()).removeRecursively();
        const QString cmyk2 = product() + "ColorSpaceCMYK+2/TestCharts/";
        QDir().mkpath(cmyk2);
        touch(cmyk2 + "chart.txf");
        // The result is the folder that holds the file, not the file's full path. The search goes
        // through RGB, CMYK and CMYK+1 before it finds the chart in CMYK+2 and stops. The folders
        // it tried on the way exist afterwards, while the one for CMYK+3 was never reached.
        QCOMPARE(WorkspaceUtilities::findAssetFile("chart.txf", 6, 7), cmyk2);
        for (const char* made : {"ColorSpaceRGB", "ColorSpaceCMYK", "ColorSpaceCMYK+1"})
            QVERIFY(QFileInfo(product() + made + "/TestCharts").isDir());
        QVERIFY(!QFileInfo::exists(product() + "ColorSpaceCMYK+3/TestCharts"));

        // A miss gives the folder of the last colour space, CMYK+4, so a path that is not empty
        // does not prove that the file exists. The two numbers together choose the kind of folder:
        // 6 with 7 gives TestCharts, 7 with 6 OptimizationPatchSets, 7 with 8
        // OptimizationMeasurements and 15 with 99 Measurements. For 6 with 14 there is none, and
        // the result is empty.
        QCOMPARE(WorkspaceUtilities::findAssetFile("missing.txf", 6, 7), product() + "ColorSpaceCMYK+4/TestCharts/");
        QCOMPARE(WorkspaceUtilities::findAssetFile("x.pxf", 7, 6), product() + "ColorSpaceCMYK+4/OptimizationPatchSets/");
        QCOMPARE(WorkspaceUtilities::findAssetFile("x.mxf", 7, 8), product() + "ColorSpaceCMYK+4/OptimizationMeasurements/");
        QCOMPARE(WorkspaceUtilities::findAssetFile("x.mxf", 15, 99), product() + "ColorSpaceCMYK+4/Measurements/");
        QCOMPARE(WorkspaceUtilities::findAssetFile("x.mxf", 6, 14), QString());

        // A file of the folder without a colour space (where data analysis
        // lists its measurements) is found there, after the colour spaces.
        touch(WorkspaceUtilities::measurementsFolder(-1) + "plain.mxf");
        QCOMPARE(WorkspaceUtilities::findAssetFile("plain.mxf", 15, 99), product() + "Measurements/");
        // With the same name now in both places, the colour space folder has to win over the plain
        // one.
        const QString rgb = product() + "ColorSpaceRGB/Measurements/";
        QDir().mkpath(rgb);
        touch(rgb + "plain.mxf");
        QCOMPARE(WorkspaceUtilities::findAssetFile("plain.mxf", 15, 99), rgb);
    }

    // A name from outside never reaches beyond the folder it is looked for in.
    void findAssetKeepsToItsFolders()
    {
        const QString rgb = product() + "ColorSpaceRGB/Measurements/";
        QDir().mkpath(rgb);
        // Placed one level above the Measurements folder, so that "../outside.mxf" would lead to a
        // real file if the name were simply joined to the path. The search must treat it as a miss
        // and answer with the CMYK+4 folder.
        touch(product() + "ColorSpaceRGB/outside.mxf");
        QCOMPARE(WorkspaceUtilities::findAssetFile("../outside.mxf", 6, 8), product() + "ColorSpaceCMYK+4/Measurements/");
        // ".." exists in any folder, so a bare test for existence would accept it.
        QCOMPARE(WorkspaceUtilities::findAssetFile("..", 6, 8), product() + "ColorSpaceCMYK+4/Measurements/");
        // The plain name shows that the same two numbers still find a file that really lies in the
        // folder.
        touch(rgb + "inside.mxf");
        QCOMPARE(WorkspaceUtilities::findAssetFile("inside.mxf", 6, 8), rgb);
    }

    void previewImages()
    {
        const QString root = PalimorTest::homeDir() + "/install";
        QDir().mkpath(root + "/bin");
        // Makes a folder below the test's home act as the application's folder, so the images are
        // looked for in a tree this slot controls. The expected place is Resources/preview-images
        // beside bin.
        AppLayout::setApplicationDirOverride(root + "/bin");
        // While the image folder does not exist, the result is an empty path and an empty list,
        // not a path to something absent.
        QCOMPARE(WorkspaceUtilities::previewImagesFolder(), QString());
        QCOMPARE(WorkspaceUtilities::previewImageNames(), QStringList());

        // The subfolder is there to show that only files are listed, by name and without their
        // path.
        QDir().mkpath(root + "/Resources/preview-images/sub");
        touch(root + "/Resources/preview-images/portrait.tif");
        touch(root + "/Resources/preview-images/landscape.tif");
        QCOMPARE(WorkspaceUtilities::previewImagesFolder(), root + "/Resources/preview-images");
        QStringList names = WorkspaceUtilities::previewImageNames();
        // Sorted here so that the test does not depend on the order in which the names are
        // returned.
        names.sort();
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(names, (QStringList{"landscape.tif", "portrait.tif"}));
        // The override is set on the class and not on an object, so it would outlast this slot if
        // it were left in place.
        AppLayout::setApplicationDirOverride(QString());
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included here as
// well.
PALIMOR_TEST_GUILESS_MAIN(TestWorkspaceUtilities)
#include "tst_WorkspaceUtilities.moc"
