/*
 * Drives the profile engine against a simulated display and checks what it returns and writes. A
 * typical case prepares the display, creates an object from a set of choices, paints and measures
 * the patch list the object asks for, hands the readings back, and does the same for the second
 * list. Saving then writes an ICC file, which is read back through Little CMS or the engine's own
 * readers. The second list depends on the readings of the first, so the two must be measured in
 * that order. The files go into one temporary folder shared by the cases.
 */
#include "DisplayProfileTestSupport.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

// The display-profile object of the engine as its callers use it: the patch
// lists and previews, measurements handed over in any order, building and
// saving, the ICC file's tags, colour and uniformity targets, and refusals.
using namespace DisplayProfileTest;

namespace {

// Serves as a profile name that is itself an XML document. The saved profile must give back
// exactly this text, so the line breaks and indentation count too.
const char* const MinimalCxf =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\">\n"
    "  <Resources>\n"
    "    <ObjectCollection>\n"
    "      <Object ObjectType=\"Standard\" Name=\"White\" Id=\"c1\">\n"
    "        <ColorValues><ColorCIELab ColorSpecification=\"s1\"><L>100</L><A>0</A><B>0</B></ColorCIELab></ColorValues>\n"
    "      </Object>\n"
    "    </ObjectCollection>\n"
    "    <ColorSpecificationCollection><ColorSpecification Id=\"s1\"/></ColorSpecificationCollection>\n"
    "  </Resources>\n"
    "</CxF>\n";

// Published cone matrices of the chromatic adaptations (XYZ to cone space).
const double ConeMatrices[4][9] = {
    {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296},  // Bradford
    {1.2694, -0.0988, -0.1706, -0.8364, 1.8006, 0.0357, 0.0297, -0.0315, 1.0018}, // Sharp
    {0.7982, 0.3389, -0.1371, -0.5918, 1.5512, 0.0406, 0.0008, 0.0239, 0.9753},   // CMCCAT2000
    {0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.0030, 0.0136, 0.9834},   // CAT02
};

// A file that cannot be opened gives an empty array, not an error. Two missing files would
// therefore compare equal, which is why buildsAndSaves first checks that the bytes are not empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything after the header (which holds the date and the profile ID).
QByteArray tagsOf(const QString& path)
{
    // The ICC header is 128 bytes long, so the tag table and the tag data start at offset 128. A
    // file shorter than that gives an empty array.
    return fileBytes(path).mid(128);
}

// Looks up one key in one named map attached to a colour, for example "Row" in "Location". A
// colour without that map gives a null string, so a comparison with an expected number fails
// instead of crashing.
QString userMapValue(QuvColorRef color, const char* map, const char* key)
{
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef values = QuvColorGetUserMap(color, EngineTest::text(QString::fromLatin1(map)).get(), &status);
    if (!values)
        return QString();
    QuvUniStringRef value = QuvNameValueMapGetValue(values, EngineTest::text(QString::fromLatin1(key)).get(), &status);
    // The text is converted to a QString before the value and the map are released, because the
    // engine's string must not be read after its release. Both are released here since the caller
    // gets just the QString.
    const QString text = EngineTest::toQString(value);
    QuvUniStringRelease(value);
    QuvNameValueMapRelease(values);
    return text;
}

// A measured object: both lists of the simulated display.
Object measuredObject(const Choices& choices, unsigned seed = 1, const DisplaySetup& setup = DisplaySetup())
{
    // The display is set up before the object is made and measured, so both lists see the same
    // simulated device. The seed fixes the meter's random readings: calls with the same seed and
    // setup are meant to give interchangeable objects, as buildsAndSaves needs. A failed
    // measurement gives an empty Object, which callers can test for.
    quvsim::VirtualDisplay* display = prepareDisplay(setup);
    display->setNoise(1);
    Object object = makeObject(choices);
    Colorimeter colorimeter(display, seed);
    if (object && !measureBothLists(object.get(), colorimeter))
        return Object();
    return object;
}

// Multiplies a 3x3 matrix, stored row by row, with a column vector. It works for a cone matrix and
// equally for the nine numbers of a profile's adaptation tag, which have the same layout.
Vec3 adapt(const double* matrix, const Vec3& v)
{
    return {matrix[0] * v[0] + matrix[1] * v[1] + matrix[2] * v[2], matrix[3] * v[0] + matrix[4] * v[1] + matrix[5] * v[2],
            matrix[6] * v[0] + matrix[7] * v[1] + matrix[8] * v[2]};
}

// Divides the transposed cofactors by the determinant, so the matrix must not be singular; the
// cone matrices given to it are not. The output must be a different array from the input, because
// elements of m are still read after the first results are written.
void invert3(const double* m, double* inverse)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6])
                       + m[2] * (m[3] * m[7] - m[4] * m[6]);
    inverse[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    inverse[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    inverse[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    inverse[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    inverse[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    inverse[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    inverse[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    inverse[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    inverse[8] = (m[0] * m[4] - m[1] * m[3]) / det;
}

// The von Kries matrix of a cone space from a white to D50.
std::array<double, 9> expectedAdaptation(const double* cone, const Vec3& white)
{
    // This is the D50 white of the ICC profile connection space, scaled to Y = 1. The white passed
    // in must have the same scale, or the gains below would also contain a change of luminance.
    const Vec3 d50 = {0.9642, 1.0, 0.8249};
    const Vec3 source = adapt(cone, white), destination = adapt(cone, d50);
    double coneInverse[9];
    invert3(cone, coneInverse);
    double scaled[9];
    // Scales each row of the cone matrix by the ratio of the D50 cone response to that of the
    // source white. Multiplying the inverse cone matrix from the left then leads back to XYZ. The
    // result maps the source white exactly to D50; if the source already is D50, the three ratios
    // are 1 and the result is the identity.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scaled[r * 3 + c] = destination[r] / source[r] * cone[r * 3 + c];
    std::array<double, 9> result{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                result[size_t(r * 3 + c)] += coneInverse[r * 3 + k] * scaled[k * 3 + c];
    return result;
}

// Closes the profile when the scope ends, also when a failed QVERIFY or QCOMPARE returns early
// from a test. The handle is null if the file could not be opened. Keep instances as locals and do
// not copy them, since a second owner would close the same handle twice.
struct OpenProfile {
    explicit OpenProfile(const QString& path) : handle(cmsOpenProfileFromFile(path.toLocal8Bit().constData(), "r")) {}
    ~OpenProfile()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
    cmsHPROFILE handle;
};

// The largest ΔE00 between two profiles' predictions of random colours, or of
// the greys from a level up.
double largestDifference(const QString& first, const QString& second, int greysFrom = -1)
{
    // A level of 0 or more selects greys from there to 255; the default of -1 selects 500 random
    // colours. Starting at 68, for example, compares the 188 greys from 68 to 255.
    const bool greys = greysFrom >= 0;
    OpenProfile a(first), b(second);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM ta = cmsCreateTransform(a.handle, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsHTRANSFORM tb = cmsCreateTransform(b.handle, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    // This value remains if either transform cannot be created, so a check against an upper limit
    // fails rather than passing on a comparison that never took place.
    double largest = 1e9;
    if (ta && tb) {
        largest = 0;
        // The generator starts from a fixed seed and its sequence is laid down by the C++
        // standard, so every call compares the same 500 colours and a failure can be repeated.
        std::mt19937 random(7);
        for (int i = greys ? greysFrom : 0; i < (greys ? 256 : 500); ++i) {
            const quint8 level = quint8(i);
            const quint8 rgb[3] = {greys ? level : quint8(random() % 256), greys ? level : quint8(random() % 256),
                                   greys ? level : quint8(random() % 256)};
            cmsCIELab la, lb;
            cmsDoTransform(ta, rgb, &la, 1);
            cmsDoTransform(tb, rgb, &lb, 1);
            largest = std::max(largest, cmsCIE2000DeltaE(&la, &lb, 1, 1, 1));
        }
    }
    if (ta)
        cmsDeleteTransform(ta);
    if (tb)
        cmsDeleteTransform(tb);
    cmsCloseProfile(lab);
    return largest;
}

}

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name without that ending. The object lives through
// all of them, so files written by one test are still there for the next. A new test needs file
// names of its own: badInput, for example, checks that broken.icc does not exist.
class tst_QuartzelDisplayProfile : public QObject
{
    Q_OBJECT

private slots:
    void patchSets_data();
    void patchSets();
    void secondListFollowsTheDisplaysWhite();
    void newParametersBetweenListsKeepThePatches();
    void setBySetReloadBuildsTheSameProfile();
    void buildsAndSaves();
    void profileVersions_data();
    void profileVersions();
    void chromaticAdaptationTags_data();
    void chromaticAdaptationTags();
    void profileAgreesWithTheReaders();
    void videoLutChannelOrder();
    void makeAndModelOnlyWhenAsked();
    void measurementsDocumentIsEmbedded();
    void hardwareCalibrationKeepsLinearLut();
    void ambientAdaptationInEitherProfileType_data();
    void ambientAdaptationInEitherProfileType();
    void matrixAndTableAgreeOnGreysInABrightRoom();
    void targetsForColors();
    void uniformityTargets_data();
    void uniformityTargets();
    void badInput_data();
    void badInput();
    void failuresLeaveTheObjectAsItWas();

private:
    // Joins the name to the temporary folder without creating or checking anything. A name may
    // contain folders that do not exist, which badInput uses to get a path that cannot be written.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The folder and the profiles in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_QuartzelDisplayProfile::patchSets_data()
{
    // The columns are the size code, the length of the first list and the length of the second.
    // The second lengths are cubes: 64 is 4 x 4 x 4, 125 is 5 x 5 x 5 and 343 is 7 x 7 x 7.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("grid");
    QTest::newRow("small") << 0 << 11 << 64;
    QTest::newRow("medium") << 1 << 19 << 125;
    QTest::newRow("large") << 2 << 27 << 343;
}

void tst_QuartzelDisplayProfile::patchSets()
{
    QFETCH(int, size);
    QFETCH(int, initial);
    QFETCH(int, grid);
    Choices choices;
    setSize(choices, size);
    Object object = makeObject(choices);
    QVERIFY(object);

    // Previews change nothing and promise the lists' sizes.
    const std::vector<Vec3> preview = previewTargets(object.get(), false);
    QCOMPARE(int(preview.size()), initial);
    QCOMPARE(int(previewTargets(object.get(), true).size()), grid);
    QCOMPARE(int(previewTargets(object.get(), false).size()), initial);
    const std::vector<Vec3> first = nextTargets(object.get());
    QVERIFY(first == preview);
    // Black, white and the three full primaries have to be in the first list, because a build
    // without measured primaries is refused, as the "no primaries measured" row of badInput shows.
    for (const Vec3& key : {Vec3{0, 0, 0}, Vec3{255, 255, 255}, Vec3{255, 0, 0}, Vec3{0, 255, 0}, Vec3{0, 0, 255}})
        QVERIFY(std::find(first.begin(), first.end(), key) != first.end());
    QVERIFY(std::any_of(first.begin(), first.end(), [](const Vec3& c) { return c[0] == c[1] && c[1] == c[2] && c[0] < 26; }));

    // Every colour carries its location: list, index and running number.
    int count = 0;
    QuvColorRef* colors = QuvDisplayProfileObjectGetTargetPreview(object.get(), &count, false, nullptr);
    // Row and column count from 0 and the sample number counts from 1. The colour at index 3 of
    // the first list is therefore row 0, column 3, sample 4.
    QCOMPARE(userMapValue(colors[3], "Location", "Row"), QStringLiteral("0"));
    QCOMPARE(userMapValue(colors[3], "Location", "Column"), QStringLiteral("3"));
    QCOMPARE(userMapValue(colors[3], "Location", "SampleID"), QStringLiteral("4"));

    quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
    Colorimeter colorimeter(display, 1);
    // Handing over the measured first list is what moves the object on. From here the next targets
    // are the grid, not the first list again.
    QCOMPARE(measureList(first, colorimeter).setOn(object.get()), KZR_SUCCESS);
    const std::vector<Vec3> second = nextTargets(object.get());
    QCOMPARE(int(second.size()), grid);
    colors = QuvDisplayProfileObjectGetNextTarget(object.get(), &count, nullptr);
    QCOMPARE(userMapValue(colors[0], "Location", "Row"), QStringLiteral("1"));
    // The sample number runs on across the lists. With the small size the first list ends at 11,
    // so the grid starts at 12.
    QCOMPARE(userMapValue(colors[0], "Location", "SampleID"), QString::number(initial + 1));
    // Asking again without new measurements must give the same colours. A caller may fetch the
    // list repeatedly without skipping patches.
    QVERIFY(nextTargets(object.get()) == second);
    QCOMPARE(int(previewTargets(object.get(), true).size()), grid);
}

// The grid is painted through the provisional calibration: its greys carry
// the correction from the display's own white to the target.
void tst_QuartzelDisplayProfile::secondListFollowsTheDisplaysWhite()
{
    DisplaySetup bluish;
    // D65 lies at x 0.3127, y 0.3290. This native white has smaller values of both, which makes
    // the display bluer than the target, so the correction has to lower blue.
    bluish.nativeX = 0.29;
    bluish.nativeY = 0.30;
    quvsim::VirtualDisplay* display = prepareDisplay(bluish);
    Object object = makeObject(Choices());
    Colorimeter colorimeter(display, 2);
    QCOMPARE(measureList(nextTargets(object.get()), colorimeter).setOn(object.get()), KZR_SUCCESS);
    const std::vector<Vec3> grid = nextTargets(object.get());
    // The preview still shows the uncorrected grid after the first list is measured, which makes
    // it the reference here. Its last entry is full white, so the last entry of the corrected grid
    // is the same patch after correction.
    const std::vector<Vec3> nominal = previewTargets(object.get(), true);
    QCOMPARE(grid.size(), nominal.size());
    const Vec3 top = grid.back();
    QVERIFY2(top[2] < top[0], "blue is held back for a bluish display");
    QVERIFY(nominal.back() == (Vec3{255, 255, 255}));
    // Shows the corrected drives on the simulated display and compares the resulting colour with
    // D65. The check above proves the direction of the correction; this one proves its amount.
    QVERIFY2(deltaUv(truthOf(display, top), xyzOfChromaticity(0.3127, 0.3290)) < 0.005, "the grid's white is D65");
}

void tst_QuartzelDisplayProfile::newParametersBetweenListsKeepThePatches()
{
    quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
    Object object = makeObject(Choices());
    Colorimeter colorimeter(display, 3);
    QCOMPARE(measureList(nextTargets(object.get()), colorimeter).setOn(object.get()), KZR_SUCCESS);
    Choices larger;
    setSize(larger, 2);
    larger.gamma = 2.4;
    // Size 2 would promise 343 grid patches on a fresh object, but this object has already
    // promised 64 along with its measured first list. The change of gamma must not throw those
    // measurements away either.
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), makeParams(larger).get()), KZR_SUCCESS);
    // The grid promised with the first list stays, and the patches are kept.
    QCOMPARE(int(previewTargets(object.get(), true).size()), 64);
    const std::vector<Vec3> grid = nextTargets(object.get());
    QCOMPARE(int(grid.size()), 64);
    QCOMPARE(measureList(grid, colorimeter).setOn(object.get()), KZR_SUCCESS);
    QCOMPARE(QuvDiplayProfileObjectBuildProfile(object.get()), KZR_SUCCESS);
}

// A reopened workflow hands the stored sets over one by one, then the flare.
void tst_QuartzelDisplayProfile::setBySetReloadBuildsTheSameProfile()
{
    quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
    Choices choices;
    choices.profileType = 0;
    Object original = makeObject(choices);
    Colorimeter colorimeter(display, 4);
    // The measured lists are kept in variables so that the very same readings can go to both
    // objects. Measuring anew for the second object could bring in differences of the meter.
    const MeasuredList first = measureList(nextTargets(original.get()), colorimeter);
    QCOMPARE(first.setOn(original.get()), KZR_SUCCESS);
    const MeasuredList second = measureList(nextTargets(original.get()), colorimeter);
    QCOMPARE(second.setOn(original.get()), KZR_SUCCESS);
    Colorimeter flareMeter(display, 5);
    QCOMPARE(addFlare(original.get(), flareMeter, {0.2, 0.2, 0.2}, 40), KZR_SUCCESS);
    QCOMPARE(saveProfile(original.get(), path("original.icc"), QStringLiteral("original")), KZR_SUCCESS);

    Object reopened = makeObject(choices);
    QCOMPARE(first.setOn(reopened.get()), KZR_SUCCESS);
    QCOMPARE(second.setOn(reopened.get()), KZR_SUCCESS);
    // A new meter with the seed of the first flare meter starts its random sequence from the
    // beginning again. Reusing the earlier meter would continue that sequence and could give other
    // flare readings.
    Colorimeter sameFlare(display, 5);
    QCOMPARE(addFlare(reopened.get(), sameFlare, {0.2, 0.2, 0.2}, 40), KZR_SUCCESS);
    QCOMPARE(saveProfile(reopened.get(), path("reopened.icc"), QStringLiteral("original")), KZR_SUCCESS);
    // Compares what the profiles predict, not their bytes, and allows a tiny difference. Should
    // one file be unusable, largestDifference returns its huge start value and the check fails.
    QVERIFY(largestDifference(path("original.icc"), path("reopened.icc")) <= 0.01);
}

void tst_QuartzelDisplayProfile::buildsAndSaves()
{
    Choices choices;
    choices.profileType = 0;
    // Both objects use seed 6, so they hold equal readings and their profiles can be compared byte
    // for byte. All saves below that are compared also use one name, because the name ends up in
    // the description tag.
    Object first = measuredObject(choices, 6);
    Object second = measuredObject(choices, 6);
    QVERIFY(first && second);
    // Saving without a build builds first.
    QCOMPARE(saveProfile(first.get(), path("unbuilt.icc"), QStringLiteral("Display")), KZR_SUCCESS);
    // Two builds of the same patches, and two saves of one build, agree.
    QCOMPARE(QuvDiplayProfileObjectBuildProfile(second.get()), KZR_SUCCESS);
    QCOMPARE(saveProfile(second.get(), path("built.icc"), QStringLiteral("Display")), KZR_SUCCESS);
    QCOMPARE(saveProfile(second.get(), path("again.icc"), QStringLiteral("Display")), KZR_SUCCESS);
    // Without this check two unreadable files would both give empty arrays and pass the
    // comparisons that follow.
    QVERIFY(!tagsOf(path("built.icc")).isEmpty());
    QCOMPARE(tagsOf(path("built.icc")), tagsOf(path("unbuilt.icc")));
    QCOMPARE(tagsOf(path("again.icc")), tagsOf(path("built.icc")));
    // The same parameters again keep the build; others make the next save build anew.
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(second.get(), makeParams(choices).get()), KZR_SUCCESS);
    QCOMPARE(saveProfile(second.get(), path("same.icc"), QStringLiteral("Display")), KZR_SUCCESS);
    QCOMPARE(tagsOf(path("same.icc")), tagsOf(path("built.icc")));
    choices.gamma = 2.4;
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(second.get(), makeParams(choices).get()), KZR_SUCCESS);
    QCOMPARE(saveProfile(second.get(), path("gamma24.icc"), QStringLiteral("Display")), KZR_SUCCESS);
    // No build is requested after the change of gamma. If the save had written the old build, the
    // two video LUTs would be the same.
    QVERIFY(profileLut(path("gamma24.icc")) != profileLut(path("built.icc")));
}

void tst_QuartzelDisplayProfile::profileVersions_data()
{
    // The code is the engine's own choice and not the number in the header: codes 4 and 5 both
    // give a profile of version 4.3.
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("version");
    QTest::newRow("2") << 2 << 2.4;
    QTest::newRow("4") << 4 << 4.3;
    QTest::newRow("5") << 5 << 4.3;
}

void tst_QuartzelDisplayProfile::profileVersions()
{
    QFETCH(int, code);
    QFETCH(double, version);
    Choices choices;
    choices.version = code;
    // Code 2 is paired with a table profile and the other codes with a matrix profile, so both
    // types pass through the header and ID checks.
    choices.profileType = code == 2 ? 0 : 1;
    Object object = measuredObject(choices);
    const QString file = path(QStringLiteral("version%1.icc").arg(code));
    QCOMPARE(saveProfile(object.get(), file, QStringLiteral("Versions")), KZR_SUCCESS);
    OpenProfile profile(file);
    QVERIFY(profile.handle);
    QVERIFY(std::fabs(cmsGetProfileVersion(profile.handle) - version) < 1e-6);
    QCOMPARE(cmsGetDeviceClass(profile.handle), cmsSigDisplayClass);
    QCOMPARE(cmsGetColorSpace(profile.handle), cmsSigRgbData);
    // The profile ID is the MD5 of the profile as written.
    cmsUInt8Number stored[16], computed[16];
    // The stored ID has to be copied first, because cmsMD5computeID replaces the ID in the open
    // profile's header with the one it calculates. Read afterwards, both arrays would hold the
    // calculated value and the comparison would prove nothing.
    cmsGetHeaderProfileID(profile.handle, stored);
    QVERIFY(cmsMD5computeID(profile.handle));
    cmsGetHeaderProfileID(profile.handle, computed);
    // In an ICC header an ID of all zeros means that none was calculated, so a profile without an
    // ID is caught here with a clearer failure than the comparison below.
    QVERIFY(std::any_of(stored, stored + 16, [](cmsUInt8Number b) { return b != 0; }));
    QVERIFY(std::equal(stored, stored + 16, computed));
}

void tst_QuartzelDisplayProfile::chromaticAdaptationTags_data()
{
    // The codes start at 2 and the test subtracts 2 to find the cone matrix, so CAT02 with code 5
    // uses row 3. New rows need a matrix at the matching place in ConeMatrices.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("d50White");
    QTest::newRow("Bradford") << 2 << false;
    QTest::newRow("Sharp") << 3 << false;
    QTest::newRow("CMCCAT2000") << 4 << false;
    QTest::newRow("CAT02") << 5 << false;
    QTest::newRow("D50 white") << 2 << true;
}

void tst_QuartzelDisplayProfile::chromaticAdaptationTags()
{
    QFETCH(int, code);
    QFETCH(bool, d50White);
    Choices choices;
    choices.adaptation = code;
    if (d50White)
        choices.illuminant = 0;
    Object object = measuredObject(choices);
    const QString file = path(QStringLiteral("chad%1%2.icc").arg(code).arg(d50White));
    QCOMPARE(saveProfile(object.get(), file, QStringLiteral("Adaptation")), KZR_SUCCESS);
    OpenProfile profile(file);
    // The pointers returned by cmsReadTag belong to the open profile. They must not be freed, and
    // they are valid only while the profile stays open.
    const auto* chad = static_cast<const double*>(cmsReadTag(profile.handle, cmsSigChromaticAdaptationTag));
    const auto* lumi = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile.handle, cmsSigLuminanceTag));
    QVERIFY(chad && lumi);
    // The luminance tag is used for the whole XYZ of the white, not just its Y. Dividing by Y
    // removes the brightness: a white of {114, 120, 130.8} becomes {0.95, 1, 1.09}, the scale
    // expectedAdaptation works with.
    const Vec3 white = {lumi->X / lumi->Y, 1.0, lumi->Z / lumi->Y};
    const std::array<double, 9> expected = expectedAdaptation(ConeMatrices[code - 2], white);
    for (int i = 0; i < 9; ++i) {
        QVERIFY2(std::fabs(chad[i] - expected[size_t(i)]) < 2e-4, qPrintable(QStringLiteral("element %1").arg(i)));
        // Elements 0, 4 and 8 are the diagonal, so this expects nearly an identity matrix. The
        // wider tolerance leaves room for a measured white that is close to D50 but not exactly on
        // it.
        if (d50White)
            QVERIFY(std::fabs(chad[i] - (i % 4 == 0 ? 1.0 : 0.0)) < 0.005);
    }
}

// QA and the results page read the white, the contrast and the LUT back.
void tst_QuartzelDisplayProfile::profileAgreesWithTheReaders()
{
    Choices choices;
    choices.contrast = 287;
    Object object = makeObject(choices);
    quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
    Colorimeter colorimeter(display, 8);
    QVERIFY(measureBothLists(object.get(), colorimeter));
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef meta = QuvNameValueMapCreate(&status);
    const QList<QPair<QString, QString>> entries = {{"CreatorApp", "Palimor"}, {"MeasuredAmbient", "-1"},
                                                    {"ProjectorProfile", "False"}};
    for (const auto& [name, value] : entries)
        QuvNameValueMapAddValue(meta, EngineTest::text(name).get(), EngineTest::text(value).get(), &status);
    // The parameters are rebuilt from the same choices, so apart from the added dictionary they
    // match those the object was made with, and the measurements already taken still serve.
    Params params = makeParams(choices);
    QuvProfileDisplayParamsSetDictTagMap(params.get(), meta, &status);
    QuvNameValueMapRelease(meta);
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), params.get()), KZR_SUCCESS);
    const QString file = path(QStringLiteral("readers.icc"));
    QCOMPARE(saveProfile(object.get(), file, QStringLiteral("Readers")), KZR_SUCCESS);

    // The profile's LUT has to be on the display before its white and black are taken as the
    // truth, because the values in the file describe the calibrated display and not its native
    // state.
    QVERIFY(loadProfileLut(display, file));
    const Vec3 white = truthOf(display, {255, 255, 255});
    double read[3] = {};
    QuvProfileGetWhiteXYZ(EngineTest::text(file).get(), read, &status);
    QCOMPARE(status, KZR_SUCCESS);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::fabs(read[i] / white[size_t(i)] - 1) < 0.01, qPrintable(QStringLiteral("%1 vs %2").arg(read[i]).arg(white[size_t(i)])));
    double ratio = 0;
    QVERIFY(QuvProfileGetContrastRatio(EngineTest::text(file).get(), &ratio, &status));
    // The contrast is allowed 3 per cent where the white is allowed 1. It divides by the small
    // luminance of black, so a small absolute error there becomes a large relative one.
    const double truth = white[1] / truthOf(display, {0, 0, 0})[1];
    QVERIFY2(std::fabs(ratio / truth - 1) < 0.03, qPrintable(QStringLiteral("%1 vs %2").arg(ratio).arg(truth)));
    // Takes the calibration off the display again, so that it does not influence whatever is shown
    // next.
    display->resetVideoLut();

    OpenProfile profile(file);
    auto* dictionary = static_cast<cmsHANDLE>(cmsReadTag(profile.handle, cmsSigMetaTag));
    QVERIFY(dictionary);
    QList<QPair<QString, QString>> found;
    // Little CMS puts each dictionary entry it reads at the head of its list, so walking the list
    // gives the reverse of the file's order. Prepending turns it round again and lets the
    // comparison check the order as well as the contents.
    for (const cmsDICTentry* entry = cmsDictGetEntryList(dictionary); entry; entry = cmsDictNextEntry(entry))
        found.prepend({QString::fromWCharArray(entry->Name), QString::fromWCharArray(entry->Value)});
    QCOMPARE(found, entries);
}

// Red, green and blue in the LUT come from the right 'vcgt' channels.
void tst_QuartzelDisplayProfile::videoLutChannelOrder()
{
    DisplaySetup reddish;
    reddish.nativeX = 0.34;
    reddish.nativeY = 0.33;
    Object object = measuredObject(Choices(), 9, reddish);
    const QString file = path(QStringLiteral("order.icc"));
    QCOMPARE(saveProfile(object.get(), file, QStringLiteral("Order")), KZR_SUCCESS);
    const QVector<quint16> lut = profileLut(file);
    // The LUT holds 256 entries for red, then 256 for green, then 256 for blue. The top entries of
    // the channels are therefore at 255, 511 and 767.
    QCOMPARE(lut.size(), 768);
    QVERIFY2(lut[255] < lut[511] && lut[255] < lut[767], "red is held back on a reddish display");
    OpenProfile profile(file);
    const auto* curves = static_cast<cmsToneCurve* const*>(cmsReadTag(profile.handle, cmsSigVcgtTag));
    QVERIFY(curves);
    // Compares a few points of each channel with the tag as Little CMS reads it. The factor 257
    // stretches 8 bits to 16 without a gap at the top: 64 becomes 16448 and 255 becomes 65535.
    for (int channel = 0; channel < 3; ++channel)
        for (int i : {0, 64, 128, 255})
            QCOMPARE(lut[channel * 256 + i], cmsEvalToneCurve16(curves[channel], cmsUInt16Number(i * 257)));
}

void tst_QuartzelDisplayProfile::makeAndModelOnlyWhenAsked()
{
    Object object = measuredObject(Choices());
    QCOMPARE(saveProfile(object.get(), path("plain.icc"), QStringLiteral("Plain")), KZR_SUCCESS);
    Params params = makeParams(Choices());
    KZRStatus status = KZR_SUCCESS;
    QuvProfileDisplayParamsSetWrite_mmod_Tag(params.get(), true, &status);
    QuvProfileDisplayParamsSet_mmod_TagInfo(params.get(), 0x1234, 0x5678, 42, 0x07E8, &status);
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), params.get()), KZR_SUCCESS);
    QCOMPARE(saveProfile(object.get(), path("mmod.icc"), QStringLiteral("Plain")), KZR_SUCCESS);
    // This is the tag's signature as a number, the four characters that begin the expected bytes
    // below. The content is read raw and compared as bytes, so the check does not depend on a
    // reader for this tag.
    const cmsTagSignature mmod = cmsTagSignature(0x6D6D6F64);
    OpenProfile plain(path("plain.icc")), tagged(path("mmod.icc"));
    QVERIFY(!cmsIsTag(plain.handle, mmod));
    QVERIFY(cmsIsTag(tagged.handle, mmod));
    unsigned char data[40] = {};
    QCOMPARE(cmsReadRawTag(tagged.handle, mmod, data, sizeof data), cmsUInt32Number(40));
    // The first eight bytes are the type signature and four zero bytes. Then come 32-bit numbers
    // with the high byte first, so 0x1234 is stored as 0, 0, 0x12, 0x34. The comparison covers
    // these 20 of the 40 bytes.
    const unsigned char expected[] = {'m', 'm', 'o', 'd', 0, 0, 0, 0, 0, 0, 0x12, 0x34, 0, 0, 0x56, 0x78, 0, 0, 0, 42};
    QVERIFY(std::equal(expected, expected + sizeof expected, data));
}

// The measurements' CxF3 document, passed as the name, is embedded; the
// description then comes from the file name.
void tst_QuartzelDisplayProfile::measurementsDocumentIsEmbedded()
{
    Object object = measuredObject(Choices());
    const QString file = path(QStringLiteral("My Display.icc"));
    QCOMPARE(saveProfile(object.get(), file, QString::fromUtf8(MinimalCxf)), KZR_SUCCESS);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef embedded = QuvProfileGetCxfDataBuffer(EngineTest::text(file).get(), &status);
    QCOMPARE(EngineTest::toQString(embedded), QString::fromUtf8(MinimalCxf));
    QuvUniStringRelease(embedded);
    OpenProfile profile(file);
    wchar_t description[64] = {};
    cmsGetProfileInfo(profile.handle, cmsInfoDescription, "en", "US", description, 64);
    // The XML text must not turn up as the description; the file name without its extension takes
    // its place.
    QCOMPARE(QString::fromWCharArray(description), QStringLiteral("My Display"));

    // The same object is saved again with an ordinary name. That name becomes the description, and
    // the new file must carry no document, which shows that the one from the previous save does
    // not linger in the object.
    QCOMPARE(saveProfile(object.get(), path("named.icc"), QStringLiteral("Office display")), KZR_SUCCESS);
    OpenProfile named(path("named.icc"));
    cmsGetProfileInfo(named.handle, cmsInfoDescription, "en", "US", description, 64);
    QCOMPARE(QString::fromWCharArray(description), QStringLiteral("Office display"));
    QVERIFY(!QuvProfileGetCxfDataBuffer(EngineTest::text(path("named.icc")).get(), &status));
}

void tst_QuartzelDisplayProfile::hardwareCalibrationKeepsLinearLut()
{
    Choices choices;
    choices.hardwareCalibrated = true;
    Object object = measuredObject(choices);
    QCOMPARE(saveProfile(object.get(), path("hardware.icc"), QStringLiteral("Hardware")), KZR_SUCCESS);
    const QVector<quint16> lut = profileLut(path("hardware.icc"));
    QCOMPARE(lut.size(), 768);
    // A linear LUT gives each input back at 16 bits: entry 1 is 257 and entry 255 is 65535. The
    // remainder restarts the ramp at 256 and 512, where the next channels begin.
    for (int i = 0; i < 768; ++i)
        QCOMPARE(lut[i], quint16((i % 256) * 257));
}

void tst_QuartzelDisplayProfile::ambientAdaptationInEitherProfileType_data()
{
    QTest::addColumn<int>("profileType");
    QTest::newRow("matrix") << 1;
    QTest::newRow("table") << 0;
}

// A bright room changes how a profile of either type describes the display's
// colours; white stays white.
void tst_QuartzelDisplayProfile::ambientAdaptationInEitherProfileType()
{
    QFETCH(int, profileType);
    Choices choices;
    choices.profileType = profileType;
    // One object serves both rooms. The readings are the same for the two files, so differences
    // between them come from the changed parameters alone.
    Object object = measuredObject(choices, 13);
    const QString dark = path(QStringLiteral("dark%1.icc").arg(profileType));
    const QString bright = path(QStringLiteral("bright%1.icc").arg(profileType));
    QCOMPARE(saveProfile(object.get(), dark, QStringLiteral("Room")), KZR_SUCCESS);
    choices.ambientAdaptation = true;
    choices.ambientLux = 1000;
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), makeParams(choices).get()), KZR_SUCCESS);
    QCOMPARE(saveProfile(object.get(), bright, QStringLiteral("Room")), KZR_SUCCESS);
    QVERIFY(tagsOf(bright) != tagsOf(dark));
    QVERIFY(largestDifference(dark, bright) > 0.5);
    OpenProfile profile(bright);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM transform = cmsCreateTransform(profile.handle, TYPE_RGB_8, lab, TYPE_Lab_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, 0);
    // Relative colorimetric intent maps the display's white to the white of Lab, so full drive
    // must give L 100 with a and b at 0. An adaptation that shifted white would show up here.
    const quint8 white[3] = {255, 255, 255};
    cmsCIELab result;
    cmsDoTransform(transform, white, &result, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(lab);
    QVERIFY2(std::fabs(result.L - 100) < 0.1 && std::hypot(result.a, result.b) < 0.1,
             qPrintable(QStringLiteral("%1 %2 %3").arg(result.L).arg(result.a).arg(result.b)));
}

// The matrix profile carries the room's adaptation in its curves: its greys
// move as the table profile's do.
void tst_QuartzelDisplayProfile::matrixAndTableAgreeOnGreysInABrightRoom()
{
    Choices choices;
    Object object = measuredObject(choices, 13);
    for (const bool bright : {false, true}) {
        choices.ambientAdaptation = bright;
        choices.ambientLux = bright ? 1000 : -1;
        QStringList files;
        // Type 0 is the table and type 1 the matrix, so files[0] and files[1] are always compared
        // in that order. Each change of type goes to the same object, whose next save has to build
        // anew from the same patches.
        for (const int profileType : {0, 1}) {
            choices.profileType = profileType;
            QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), makeParams(choices).get()), KZR_SUCCESS);
            files << path(QStringLiteral("greys%1-%2.icc").arg(int(bright)).arg(profileType));
            QCOMPARE(saveProfile(object.get(), files.last(), QStringLiteral("Greys")), KZR_SUCCESS);
        }
        // Apart from the darkest greys, where the table's grid is coarse
        // against the adaptation's curve, the two agree.
        const double aboveL20 = largestDifference(files[0], files[1], 68);
        const double all = largestDifference(files[0], files[1], 0);
        QVERIFY2(aboveL20 < 0.3 && all < 1.5, qPrintable(QStringLiteral("%1 %2").arg(aboveL20).arg(all)));
    }
}

// Spot colours are shown through the linear LUT at the drives the engine gives.
void tst_QuartzelDisplayProfile::targetsForColors()
{
    quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
    Object object = makeObject(Choices());
    Colorimeter colorimeter(display, 10);
    QVERIFY(measureBothLists(object.get(), colorimeter));
    const QString file = path(QStringLiteral("spots.icc"));
    QCOMPARE(saveProfile(object.get(), file, QStringLiteral("Spots")), KZR_SUCCESS);
    OpenProfile profile(file);
    const auto* chad = static_cast<const double*>(cmsReadTag(profile.handle, cmsSigChromaticAdaptationTag));
    const double whiteY = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile.handle, cmsSigLuminanceTag))->Y;

    const std::vector<Vec3> requests = {{50, 10, -20}, {70, 15, 20}, {30, -10, -5}, {85, -5, 40}, {60, 120, -120}};
    // The colours own the engine objects and refs only borrows them. The vector of colours
    // therefore has to stay alive until the engine call has returned.
    std::vector<EngineTest::Color> colors;
    std::vector<QuvColorRef> refs;
    for (const Vec3& lab : requests) {
        colors.push_back(EngineTest::color({lab[0], lab[1], lab[2]}, kQuvColorSpace_Lab));
        refs.push_back(colors.back().get());
    }
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef* targets = QuvDisplayProfileObjectGetTargetForColors(object.get(), refs.data(), int(refs.size()), &status);
    QCOMPARE(status, KZR_SUCCESS);
    const std::vector<Vec3> drives = drivesOf(targets, int(refs.size()));
    QCOMPARE(drives.size(), requests.size());
    // Stops before the last request, a strongly saturated colour the display cannot show. It is
    // expected to be clipped, so comparing it with what was asked would fail.
    for (size_t i = 0; i + 1 < requests.size(); ++i) {
        // Follows the path a viewer's colour takes: the light the drives produce, adapted to D50
        // with the profile's own matrix, then divided by the luminance of white. With a white of
        // 120, a request of L 50 should give a Y of about 22.1, because L 50 is 18.4 per cent of
        // white.
        const Vec3 seen = truthOf(display, drives[i]);
        const Vec3 adapted = adapt(chad, seen);
        cmsCIEXYZ relative = {adapted[0] / whiteY, adapted[1] / whiteY, adapted[2] / whiteY};
        cmsCIELab shown, asked = {requests[i][0], requests[i][1], requests[i][2]};
        cmsXYZ2Lab(cmsD50_XYZ(), &shown, &relative);
        const double error = cmsCIE2000DeltaE(&asked, &shown, 1, 1, 1);
        QVERIFY2(error <= 1.0, qPrintable(QStringLiteral("colour %1: %2").arg(i).arg(error)));
    }
    // Out of gamut: clipped into the drives the display has.
    for (double value : drives.back())
        QVERIFY(value >= 0 && value <= 255);
}

void tst_QuartzelDisplayProfile::uniformityTargets_data()
{
    // The engine accepts the pair 15 and 5. The other rows change one number at a time, so each
    // argument is shown to be checked by itself.
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("status");
    QTest::newRow("15, 5") << 15 << 5 << int(KZR_SUCCESS);
    QTest::newRow("15, 4") << 15 << 4 << int(KZR_BAD_PARAMETER);
    QTest::newRow("10, 5") << 10 << 5 << int(KZR_BAD_PARAMETER);
}

void tst_QuartzelDisplayProfile::uniformityTargets()
{
    QFETCH(int, steps);
    QFETCH(int, levels);
    QFETCH(int, status);
    int count = -1;
    KZRStatus answered = KZR_SUCCESS;
    QuvColorRef* colors = QuvDisplayUniformityGetPrimaryTarget(steps, levels, &count, &answered);
    QCOMPARE(answered, status);
    // A refused request must give no list along with its status, so there are no drives to look
    // at.
    if (status != KZR_SUCCESS) {
        QVERIFY(!colors);
        return;
    }
    const std::vector<Vec3> drives = drivesOf(colors, count);
    QCOMPARE(int(drives.size()), 15);
    // Expects five steps of each primary, ordered by channel and then by level. The step is 255 /
    // 5 = 51, so index 6 (channel 1, level 2) is green at 102 with red and blue at 0.
    for (int channel = 0; channel < 3; ++channel)
        for (int level = 1; level <= 5; ++level) {
            Vec3 expected = {0, 0, 0};
            expected[size_t(channel)] = 51.0 * level;
            QVERIFY(drives[size_t(channel * 5 + level - 1)] == expected);
        }
}

void tst_QuartzelDisplayProfile::badInput_data()
{
    // The text picks the branch in badInput and has to match it exactly. All rows expect an error,
    // so a text without a branch leaves the status at success and the row fails instead of passing
    // unnoticed.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("status");
    QTest::newRow("null object") << "null object" << int(KZR_INVALID_HANDLE);
    QTest::newRow("null parameters") << "null parameters" << int(KZR_INVALID_HANDLE);
    QTest::newRow("null arrays") << "null arrays" << int(KZR_INVALID_PTR);
    QTest::newRow("no patches") << "no patches" << int(KZR_BAD_PARAMETER);
    QTest::newRow("target not RGB") << "target not RGB" << int(KZR_COLORSPACE_MISMATCH);
    QTest::newRow("measurement L*a*b*") << "measurement Lab" << int(KZR_COLORSPACE_MISMATCH);
    QTest::newRow("spectrum of 5 bands") << "short spectrum" << int(KZR_WRONG_NUM_SPECTRALS);
    QTest::newRow("negative luminance") << "negative luminance" << int(KZR_BAD_VALUE);
    QTest::newRow("flare of no patches") << "no flare" << int(KZR_BAD_PARAMETER);
    QTest::newRow("no primaries measured") << "no primaries" << int(KZR_ERROR_GET_MEASURED_DATA);
    QTest::newRow("white not above black") << "dark white" << int(KZR_SINGULAR);
    QTest::newRow("collinear primaries") << "collinear primaries" << int(KZR_SINGULAR);
    QTest::newRow("white outside the primaries") << "white outside" << int(KZR_WHITEPOINT_ERROR);
    QTest::newRow("falling custom curve") << "falling curve" << int(KZR_INVALID_GAMMA);
    QTest::newRow("unwritable path") << "unwritable" << int(KZR_FILE_CREATE_ERROR);
    QTest::newRow("broken CxF3 name") << "broken cxf" << int(KZR_CXF_EXCEPTION);
    QTest::newRow("null luminance result") << "null result" << int(KZR_INVALID_PTR);
    QTest::newRow("colour target not L*a*b*") << "rgb colour target" << int(KZR_COLORSPACE_MISMATCH);
}

void tst_QuartzelDisplayProfile::badInput()
{
    QFETCH(QString, situation);
    QFETCH(int, status);
    Object object = makeObject(Choices());
    MeasuredList list;
    // Adds the five patches a build cannot do without, with a fixed black. Callers vary the white
    // and the primaries, so a row differs from a usable set in just the property it is about.
    auto keyPatches = [&](const Vec3& white, const Vec3& red, const Vec3& green, const Vec3& blue) {
        list.add({0, 0, 0}, EngineTest::color({0.14, 0.15, 0.16}, kQuvColorSpace_XYZ));
        list.add({255, 255, 255}, EngineTest::color({white[0], white[1], white[2]}, kQuvColorSpace_XYZ));
        list.add({255, 0, 0}, EngineTest::color({red[0], red[1], red[2]}, kQuvColorSpace_XYZ));
        list.add({0, 255, 0}, EngineTest::color({green[0], green[1], green[2]}, kQuvColorSpace_XYZ));
        list.add({0, 0, 255}, EngineTest::color({blue[0], blue[1], blue[2]}, kQuvColorSpace_XYZ));
    };
    // These primaries add up to {151, 156, 173}, nearly the white of {150, 156, 173} used with
    // them. The set is thus a plausible additive display and gives no reason of its own for a
    // refusal.
    const Vec3 red{65, 34, 3}, green{57, 110, 18}, blue{29, 12, 152};
    KZRStatus answered = KZR_SUCCESS;
    if (situation == "null object") {
        keyPatches({150, 156, 173}, red, green, blue);
        answered = list.setOn(nullptr);
    } else if (situation == "null parameters") {
        // Null parameters are refused both when creating and when modifying. The status of the
        // second call is compared here, because answered holds that of the first for the check at
        // the end.
        QVERIFY(!QuvDisplayProfileObjectRefCreate(nullptr, &answered));
        QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), nullptr), status);
    } else if (situation == "null arrays") {
        answered = QuvDiplayProfileObjectSetPatches(object.get(), nullptr, nullptr, 3);
    } else if (situation == "no patches") {
        keyPatches({150, 156, 173}, red, green, blue);
        answered = QuvDiplayProfileObjectSetPatches(object.get(), list.targetRefs.data(), list.measuredRefs.data(), 0);
    } else if (situation == "target not RGB") {
        list.add({0, 0, 0}, EngineTest::color({1, 1, 1}, kQuvColorSpace_XYZ));
        // The target that came with the list is replaced by an XYZ colour. The raw reference has
        // to be renewed as well, since it would otherwise still point to the colour just replaced.
        list.targets[0] = EngineTest::color({10, 10, 10}, kQuvColorSpace_XYZ);
        list.targetRefs[0] = list.targets[0].get();
        answered = list.setOn(object.get());
    } else if (situation == "measurement Lab") {
        list.add({0, 0, 0}, EngineTest::color({1, 0, 0}, kQuvColorSpace_Lab));
        answered = list.setOn(object.get());
    } else if (situation == "short spectrum") {
        list.add({0, 0, 0}, EngineTest::color({0.1, 0.1, 0.1, 0.1, 0.1}, kQuvColorSpace_Spectral));
        answered = list.setOn(object.get());
    } else if (situation == "negative luminance") {
        list.add({0, 0, 0}, EngineTest::color({0.1, -0.5, 0.1}, kQuvColorSpace_XYZ));
        answered = list.setOn(object.get());
    } else if (situation == "no flare") {
        answered = QuvDiplayProfileObjectAddFlareMeasurements(object.get(), nullptr, 0, 10);
    } else if (situation == "no primaries") {
        list.add({0, 0, 0}, EngineTest::color({0.14, 0.15, 0.16}, kQuvColorSpace_XYZ));
        list.add({255, 255, 255}, EngineTest::color({150, 156, 173}, kQuvColorSpace_XYZ));
        // Handing over these patches must succeed, as a list may be incomplete while measurements
        // are still coming in. The missing primaries matter only at the build.
        QCOMPARE(list.setOn(object.get()), KZR_SUCCESS);
        answered = QuvDiplayProfileObjectBuildProfile(object.get());
    } else if (situation == "dark white") {
        // The white has the same reading as the black that keyPatches adds, so no range is left
        // between them.
        keyPatches({0.14, 0.15, 0.16}, red, green, blue);
        QCOMPARE(list.setOn(object.get()), KZR_SUCCESS);
        answered = QuvDiplayProfileObjectBuildProfile(object.get());
    } else if (situation == "collinear primaries") {
        // Three equal primaries give a matrix with three equal columns, which has no inverse. The
        // values are about a third of the white, so their sum alone would look reasonable.
        keyPatches({150, 156, 173}, {50, 52, 57}, {50, 52, 57}, {50, 52, 57});
        QCOMPARE(list.setOn(object.get()), KZR_SUCCESS);
        answered = QuvDiplayProfileObjectBuildProfile(object.get());
    } else if (situation == "white outside") {
        Choices choices;
        choices.white = Choices::White::Yxy;
        // The red primary lies at x = 65 / (65 + 34 + 3) = 0.637, and green and blue have smaller
        // x values. A target white at x 0.70 is therefore outside the triangle, and no positive
        // mixture of the primaries can make it.
        choices.x = 0.70;
        choices.y = 0.29;
        object = makeObject(choices);
        keyPatches({150, 156, 173}, red, green, blue);
        QCOMPARE(list.setOn(object.get()), KZR_SUCCESS);
        answered = QuvDiplayProfileObjectBuildProfile(object.get());
    } else if (situation == "falling curve") {
        Choices choices;
        choices.tone = Choices::Tone::Custom;
        choices.curve = {-1, 1, 0, 0};
        // The curve is already refused when the object is created. The call below checks that an
        // existing object refuses it with the same status.
        QVERIFY(!makeObject(choices, &answered));
        QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), makeParams(choices).get()), status);
    } else if (situation == "unwritable") {
        // Saving builds first, so the object needs a full set of measurements. Otherwise the build
        // could fail before the path is ever tried.
        object = measuredObject(Choices());
        answered = saveProfile(object.get(), path("no/such/folder/x.icc"), QStringLiteral("x"));
        QVERIFY(!QFile::exists(path("no/such/folder/x.icc")));
    } else if (situation == "broken cxf") {
        object = measuredObject(Choices());
        // The text begins like an XML document, so it is taken as measurements and not as a plain
        // name. It breaks off inside its first element, and the refusal must come without leaving
        // a file behind.
        answered = saveProfile(object.get(), path("broken.icc"), QStringLiteral("<?xml version=\"1.0\"?><cc:CxF"));
        QVERIFY(!QFile::exists(path("broken.icc")));
    } else if (situation == "null result") {
        answered = QuvDisplayProfileObjectGetTargetLuminance(object.get(), nullptr, 100);
    } else if (situation == "rgb colour target") {
        object = measuredObject(Choices());
        EngineTest::Color rgb = EngineTest::color({10, 20, 30}, kQuvColorSpace_RGB);
        QuvColorRef refs[1] = {rgb.get()};
        QVERIFY(!QuvDisplayProfileObjectGetTargetForColors(object.get(), refs, 1, &answered));
    }
    // The branches leave their status in answered and it is checked once here. A branch that tests
    // a second entry point compares that result itself.
    QCOMPARE(answered, status);
}

// A refused call keeps the object's patches and build; repeated patches are
// averaged, not refused.
void tst_QuartzelDisplayProfile::failuresLeaveTheObjectAsItWas()
{
    Object object = measuredObject(Choices(), 11);
    QCOMPARE(saveProfile(object.get(), path("before.icc"), QStringLiteral("Kept")), KZR_SUCCESS);
    MeasuredList bad;
    // The first patch is valid and the second has a negative Y. The list must be refused as a
    // whole: had the valid black been taken over, the profile saved below would differ from the
    // first one.
    bad.add({0, 0, 0}, EngineTest::color({0.1, 0.1, 0.1}, kQuvColorSpace_XYZ));
    bad.add({255, 255, 255}, EngineTest::color({1, -1, 1}, kQuvColorSpace_XYZ));
    QCOMPARE(bad.setOn(object.get()), KZR_BAD_VALUE);
    Choices falling;
    falling.tone = Choices::Tone::Custom;
    falling.curve = {-1, 1, 0, 0};
    QCOMPARE(QuvDisplayProfileObjectModifyParameters(object.get(), makeParams(falling).get()), KZR_INVALID_GAMMA);
    QCOMPARE(saveProfile(object.get(), path("broken.icc"), QStringLiteral("<CxF")), KZR_CXF_EXCEPTION);
    // Saved after three different refusals: a bad list, a bad curve and a bad document. Using the
    // same name as before keeps the description equal, so any difference in the tags would come
    // from a changed object.
    QCOMPARE(saveProfile(object.get(), path("after.icc"), QStringLiteral("Kept")), KZR_SUCCESS);
    QCOMPARE(tagsOf(path("after.icc")), tagsOf(path("before.icc")));

    quvsim::VirtualDisplay* display = prepareDisplay(DisplaySetup());
    Colorimeter colorimeter(display, 12);
    // The preview is used to get the first list again, because the object has already been given
    // both lists. Its patches are then present twice, and the build must accept that.
    const MeasuredList again = measureList(previewTargets(object.get(), false), colorimeter);
    QCOMPARE(again.setOn(object.get()), KZR_SUCCESS);
    QCOMPARE(QuvDiplayProfileObjectBuildProfile(object.get()), KZR_SUCCESS);
    double luminance = 0;
    QCOMPARE(QuvDisplayProfileObjectGetTargetLuminance(object.get(), &luminance, 0), KZR_SUCCESS);
    // Allows 2 per cent around 120, which is 117.6 to 122.4. Repeated patches that were added up
    // instead of averaged would move the result far outside this range.
    QVERIFY2(std::fabs(luminance - 120) < 2.4, qPrintable(QString::number(luminance)));
}

// The class is declared in this source file and not in a header, so the moc output has to be
// included at the end, after the declaration it refers to. Without it the code behind Q_OBJECT
// would be missing when linking.
PALIMOR_TEST_MAIN(tst_QuartzelDisplayProfile)
#include "tst_QuartzelDisplayProfile.moc"
