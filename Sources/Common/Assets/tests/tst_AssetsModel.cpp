/*
 * Checks the listing functions of AssetsModel against real files on disk, and the profile folder
 * lookup of an AssetsModel object. Before each test the product folder is emptied and the workflow
 * type and colour space are set again, so a test sees the files it creates itself. A test puts
 * small files at paths that are written out or come from WorkspaceUtilities, then compares the
 * returned names. The current colour space is shared state in WorkflowModel, so a listing called
 * without an argument can depend on the last setWorkflowType() call.
 */
#include "AssetsModel.h"
#include "FileUtilities.h"
#include "LogText.h"
#include "TestEnvironment.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QDir>
#include <QFile>

namespace {

// Callers append folder names directly, so the returned path has to end with a separator.
QString product()
{
    return FileUtilities::instance()->productSupportFolder();
}

// Creates missing parent folders first, because opening a QFile for writing does not. The file is
// closed when it goes out of scope, so it is complete on disk before a listing runs.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("x");
}

using Listing = QStringList (*)();

}

// Lets the function pointer travel through the QTest data table. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Listing)

class TestAssetsModel : public QObject
{
    Q_OBJECT

private slots:
    // Guards the recursive delete in init(): Qt Test runs this first and skips the test functions
    // when it fails, so nothing is removed unless the product folder lies under the test home
    // directory.
    void initTestCase()
    {
        QVERIFY(product().startsWith(PalimorTest::homeDir()));
    }

    // Runs before each test function and again before each data row, so files from one row cannot
    // show up in the next. Colour space 1 is the one whose assets the tests expect under
    // ColorSpaceCMYK.
    void init()
    {
        QDir(product()).removeRecursively();
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 1);
    }

    // Each kind: its extension, kind folder and colour-space folder.
    void kindsListTheirFolder_data()
    {
        // Names and types here must match the QFETCH calls in kindsListTheirFolder(), and each row
        // must stream its values in this column order.
        QTest::addColumn<Listing>("listing");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // Rows with this prefix fit colour space 1 from init(); rows without it expect a folder
        // directly below the product folder.
        const QString cmyk = QStringLiteral("ColorSpaceCMYK/");
        // The conversion to Listing selects the overload without parameters; getPatchSets, for
        // one, can also be called with a colour space.
        QTest::newRow("patch sets") << Listing(&AssetsModel::getPatchSets) << cmyk + "PatchSets" << "a.pxf";
        QTest::newRow("optimisation patch sets") << Listing(&AssetsModel::getOptimizationPatchSets)
                                                 << cmyk + "OptimizationPatchSets" << "a.pxf";
        QTest::newRow("control patches") << Listing(&AssetsModel::getControlPatches) << cmyk + "ControlPatches" << "a.pxf";
        QTest::newRow("linearization patch sets") << Listing(&AssetsModel::getLinearizationPatchSets)
                                                  << cmyk + "LinearizationPatchSets" << "a.pxf";
        QTest::newRow("test charts") << Listing(&AssetsModel::getTestCharts) << cmyk + "TestCharts" << "a.txf";
        QTest::newRow("wedge layouts") << Listing(&AssetsModel::getWedgeLayouts) << cmyk + "WedgeLayouts" << "a.txf";
        QTest::newRow("measurements") << Listing(&AssetsModel::getMeasurements) << cmyk + "Measurements" << "a.mxf";
        QTest::newRow("linearization results") << Listing(&AssetsModel::getLinearizationResults)
                                               << cmyk + "LinearizationResults" << "a.rxf";
        QTest::newRow("obc") << Listing(&AssetsModel::getOBCParameters) << cmyk + "OBCParameters" << "a.oxf";
        QTest::newRow("profile settings") << Listing(&AssetsModel::getProfileSettings) << cmyk + "ProfileSettings"
                                          << "a.sxf";
        QTest::newRow("lighting") << Listing(&AssetsModel::getLightingParameters) << "LightingParameters" << "a.lxf";
        QTest::newRow("display qa references") << Listing(&AssetsModel::getDisplayQAReferenceMeasurements)
                                               << "DisplayQAReferenceMeasurements" << "a.mxf";
        QTest::newRow("display workflows") << Listing(&AssetsModel::getDisplayWorkflows) << "DisplayWorkflows" << "a.dwxf";
        QTest::newRow("projector workflows") << Listing(&AssetsModel::getProjectorWorkflows) << "ProjectorWorkflows"
                                             << "a.pjxf";
        QTest::newRow("device-link workflows") << Listing(&AssetsModel::getDeviceLinkWorkflows)
                                               << "DeviceLinkProfilingWorkflows" << "a.lwxf";
        QTest::newRow("device-link settings") << Listing(&AssetsModel::getDeviceLinkSettings)
                                              << "DeviceLinkProfileSettings" << "a.lsxf";
        QTest::newRow("display options") << Listing(&AssetsModel::getDisplayProfileOptions) << "DisplayProfileOptions"
                                         << "a.dpxf";
        QTest::newRow("display settings") << Listing(&AssetsModel::getDisplayProfileSettings) << "DisplayProfileSettings"
                                          << "a.dpsf";
        QTest::newRow("display patch sets") << Listing(&AssetsModel::getDisplayPatchSets) << "DisplayPatchSets"
                                            << "a.dptf";
        QTest::newRow("display measurements") << Listing(&AssetsModel::getDisplayMeasurements) << "DisplayMeasurements"
                                              << "a.dmxf";
        QTest::newRow("projector options") << Listing(&AssetsModel::getProjectorProfileOptions)
                                           << "ProjectorProfileOptions" << "a.ppxf";
        QTest::newRow("projector settings") << Listing(&AssetsModel::getProjectorProfileSettings)
                                            << "ProjectorProfileSettings" << "a.ppsf";
        QTest::newRow("projector measurements") << Listing(&AssetsModel::getProjectorMeasurements)
                                                << "ProjectorMeasurements" << "a.pmxf";
        QTest::newRow("uniformity") << Listing(static_cast<Listing>(&AssetsModel::getDisplayUniformityMeasurements))
                                    << "DisplayUniformityMeasurements" << "a.duxf";
    }

    void kindsListTheirFolder()
    {
        QFETCH(Listing, listing);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        // Has to run before touch(), which would create the folder itself and make the folder
        // check below pass whatever the listing does.
        QVERIFY(listing().isEmpty());
        // A missing kind folder lists empty and exists afterwards.
        QVERIFY(QFileInfo(product() + folder).isDir());
        touch(product() + folder + "/" + file);
        // A second file with a foreign extension in the same folder shows that the listing filters
        // by extension and does not return everything it finds.
        touch(product() + folder + "/other.kind");
        QCOMPARE(listing(), QStringList{file});
    }

    // Ascending ignoring case, hidden files, folders and other kinds left out.
    void listingOrderAndFilter()
    {
        const QString folder = WorkspaceUtilities::patchSetsFolder(1);
        // A case-sensitive sort would give B, Chart, a, c. Ignoring case gives a, B, c, Chart,
        // where "c.pxf" precedes "Chart.PXF" because a dot sorts before the letter h. Chart.PXF
        // also shows that the extension matches in either case.
        for (const char* name : {"B.pxf", "a.pxf", "c.pxf", "notes.txt", "._x.pxf", "Chart.PXF"})
            touch(folder + name);
        // A directory whose name carries the wanted extension, so that matching by name alone
        // would wrongly include it.
        QVERIFY(QDir().mkpath(folder + "old.pxf"));
        QCOMPARE(AssetsModel::getPatchSets(1), (QStringList{"a.pxf", "B.pxf", "c.pxf", "Chart.PXF"}));
    }

    // Colour space -1 reads the kind folder directly below the product folder, and 3 reads
    // ColorSpaceCMYK+2.
    void colourSpaceChoosesTheFolder()
    {
        touch(product() + "PatchSets/none.pxf");
        touch(product() + "ColorSpaceCMYK+2/PatchSets/plus2.pxf");
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, -1);
        QCOMPARE(AssetsModel::getPatchSets(), QStringList{"none.pxf"});
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, 3);
        QCOMPARE(AssetsModel::getPatchSets(), QStringList{"plus2.pxf"});
        // The current colour space is still 3 here, so this shows that an explicit argument wins
        // over it.
        QCOMPARE(AssetsModel::getPatchSets(-1), QStringList{"none.pxf"});
    }

    void cmykOnlyListingsIgnoreTheCurrentColourSpace()
    {
        touch(product() + "ColorSpaceCMYK/ReferenceMeasurements/ref.mxf");
        touch(product() + "ColorSpaceCMYK/LinearizationMeasurements/lin.mxf");
        touch(product() + "ColorSpaceCMYK/LinearizationResults/lin.rxf");
        touch(product() + "ColorSpaceCMYK/PrinterQAWorkflows/qa.pwxf");
        // A decoy: a reference listing that looked in the RGB folder would return rgb.mxf instead
        // of ref.mxf.
        touch(product() + "ColorSpaceRGB/ReferenceMeasurements/rgb.mxf");
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 0);
        QCOMPARE(AssetsModel::getReferenceMeasurements(), QStringList{"ref.mxf"});
        QCOMPARE(AssetsModel::getLinearizationMeasurements(), QStringList{"lin.mxf"});
        QCOMPARE(AssetsModel::getLinearizationResults(), QStringList{"lin.rxf"});
        QCOMPARE(AssetsModel::getPrinterQAWorkflows(), QStringList{"qa.pwxf"});
    }

    // Files made for type 6 are expected from both PrinterProfilePro and PrinterProfileEasy, while
    // the file made for type 8 belongs to PrinterProfileOBC.
    void printerWorkflowsByType()
    {
        // One file per colour space, w0 to w5, so a name in a result tells which colour space it
        // came from.
        for (int colorSpace = 0; colorSpace <= 5; ++colorSpace)
            touch(WorkspaceUtilities::printerProfileWorkflowsFolder(6, colorSpace) + QString("w%1.pwxf").arg(colorSpace));
        touch(WorkspaceUtilities::printerProfileWorkflowsFolder(6, 1) + "b.pwxf");
        touch(WorkspaceUtilities::printerProfileWorkflowsFolder(8, 1) + "obc.pwxf");
        for (int colorSpace = 0; colorSpace <= 5; ++colorSpace) {
            QCOMPARE(AssetsModel::getPrinterWorkflows(eWorkflowType::PrinterProfileEasy, colorSpace),
                     AssetsModel::getPrinterWorkflows(eWorkflowType::PrinterProfilePro, colorSpace));
        }
        QCOMPARE(AssetsModel::getPrinterWorkflows(eWorkflowType::PrinterProfileOBC, 1), QStringList{"obc.pwxf"});
        // The CMYK listing joins colour spaces 1 to 5: w0 is left out as it belongs to colour
        // space 0, b.pwxf comes from colour space 1 beside w1, and obc.pwxf is absent because its
        // workflow type differs.
        QCOMPARE(AssetsModel::getCmykPrinterWorkflows(eWorkflowType::PrinterProfilePro),
                 (QStringList{"b.pwxf", "w1.pwxf", "w2.pwxf", "w3.pwxf", "w4.pwxf", "w5.pwxf"}));

        // An unknown type yields an empty list and a log entry; the log is read afterwards because
        // this call writes the message.
        QVERIFY(AssetsModel::getPrinterWorkflows(eWorkflowType::Unknown, 1).isEmpty());
        QVERIFY(PalimorTest::mainLogText().contains("Undefined printer workflow type 0 used."));
    }

    void everyExtensionOfReportsAndDisplayQAWorkflows()
    {
        for (const char* name : {"r.html", "r.pdf", "r.xml"})
            touch(WorkspaceUtilities::qaReportsFolder(1) + name);
        // The made-up extension shows that no extension filter applies to this listing.
        touch(WorkspaceUtilities::displayQAWorkflowsFolder() + "qa.anything");
        QCOMPARE(AssetsModel::getQAReports(), (QStringList{"r.html", "r.pdf", "r.xml"}));
        QCOMPARE(AssetsModel::getDisplayQAWorkflows(), QStringList{"qa.anything"});
    }

    void measureChartAndReferenceByColourSpace()
    {
        touch(WorkspaceUtilities::measureChartMeasurementsFolder(2) + "m.cmxf");
        touch(WorkspaceUtilities::measureChartWorkflowsFolder(2) + "m.cwxf");
        touch(WorkspaceUtilities::measureReferenceMeasurementsFolder(2) + "r.rmxf");
        touch(WorkspaceUtilities::measureReferenceWorkflowsFolder(2) + "r.rwxf");
        touch(WorkspaceUtilities::qaMeasurementsFolder(2) + "q.mxf");
        QCOMPARE(AssetsModel::getMeasureChartMeasurements(2), QStringList{"m.cmxf"});
        QCOMPARE(AssetsModel::getMeasureChartWorkflows(2), QStringList{"m.cwxf"});
        QCOMPARE(AssetsModel::getMeasureReferenceMeasurements(2), QStringList{"r.rmxf"});
        QCOMPARE(AssetsModel::getMeasureReferenceWorkflows(2), QStringList{"r.rwxf"});
        QCOMPARE(AssetsModel::getQAMeasurements(2), QStringList{"q.mxf"});
        // The same kind in colour space 1 stays empty although colour space 2 holds m.cmxf, so the
        // argument really separates the folders.
        QVERIFY(AssetsModel::getMeasureChartMeasurements(1).isEmpty());
    }

    // Measurements of grid size 5 have their own folder. Neither listing includes the other's
    // file, so the general one does not gather those of a single grid size.
    void uniformityOfOneGridSize()
    {
        touch(WorkspaceUtilities::displayUniformityMeasurementsFolder() + "all.duxf");
        touch(WorkspaceUtilities::displayUniformityMeasurementsFolder(5) + "five.duxf");
        QCOMPARE(AssetsModel::getDisplayUniformityMeasurements(5), QStringList{"five.duxf"});
        QCOMPARE(AssetsModel::getDisplayUniformityMeasurements(), QStringList{"all.duxf"});
    }

    // Exact file names find their folder; two names with one base share a key.
    void profileFolderLookup()
    {
        AssetsModel model(nullptr);
        // Before any profiles are set the lookup gives an empty string.
        QCOMPARE(model.getProfileFolder("Foo.icc"), QString());
        QMap<QString, QFileInfo> profiles;
        // The keys are lower-case base names, while the QFileInfo keeps the real spelling that a
        // lookup has to match.
        profiles.insert("foo", QFileInfo("/profiles/a/Foo.icc"));
        profiles.insert("bar", QFileInfo("/profiles/b/bar.icm"));
        model.setProfileFiles(profiles);
        QCOMPARE(model.getProfileFolder("Foo.icc"), QString("/profiles/a/"));
        QCOMPARE(model.getProfileFolder("bar.icm"), QString("/profiles/b/"));
        // Both this name and foo.icc below share the base of the stored Foo.icc but differ from it
        // in case, so neither finds a folder.
        QCOMPARE(model.getProfileFolder("Foo.ICC"), QString());
        QCOMPARE(model.getProfileFolder("foo.icc"), QString());
        // QMap keeps one value per key, so foo.icm replaces Foo.icc. Afterwards the old name finds
        // nothing and the new one gives /profiles/c/.
        profiles.insert("foo", QFileInfo("/profiles/c/foo.icm"));
        model.setProfileFiles(profiles);
        QCOMPARE(model.getProfileFolder("Foo.icc"), QString());
        QCOMPARE(model.getProfileFolder("foo.icm"), QString("/profiles/c/"));
    }
};

// The test class is declared in a .cpp file, so the moc output included below is needed for its
// meta-object, through which Qt Test finds the private slots.
PALIMOR_TEST_GUILESS_MAIN(TestAssetsModel)
#include "tst_AssetsModel.moc"
