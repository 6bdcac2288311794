/*
 * Tests a patch with its target colours, its measured values per condition and its location on the
 * page. Much of it is about ownership: which calls keep the pointer they get, which ones copy, and
 * which patch the colours name as their parent after copying. The location also travels as a text
 * map inside the engine's colour objects; the helpers at the top build and read such maps with
 * engine calls alone, so that reading and writing are checked independently of each other. The
 * last slots cover the request to open the viewer and the stored display colours.
 */
#include "ColorValueTestSupport.h"

#include "LabColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// Stands in for the main window's patch-viewer slot.
class ViewerWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Keeps the indices in the order of the calls, so repeated requests can be counted.
    QList<int> shown;
public slots:
    void onShowPatchViewerDialog(int index) { shown << index; }
};

using TextPairs = QList<QPair<QString, QString>>;

// Owns the map for the length of a scope and releases it in the destructor. It must not be copied,
// or the same map would be released twice.
struct EngineMap {
    explicit EngineMap(const QList<QPair<QString, QString>>& pairs)
    {
        map = QuvNameValueMapCreate(nullptr);
        for (const auto& pair : pairs) {
            // The temporary byte array lives until the end of this statement, long enough for the
            // engine string to be created from it.
            QuvUniStringRef name = QuvUniStringCreate(pair.first.toUtf8().constData());
            QuvUniStringRef value = QuvUniStringCreate(pair.second.toUtf8().constData());
            QuvNameValueMapAddValue(map, name, value, nullptr);
            QuvUniStringRelease(name);
            QuvUniStringRelease(value);
        }
    }
    ~EngineMap() { QuvNameValueMapRelease(map); }
    QuvNameValueMapRef map;
};

// The caller receives the colour and has to release it. The local map is released on return, after
// it has been attached.
QuvColorRef labColorWithLocation(const QList<QPair<QString, QString>>& pairs)
{
    const double lab[3] = {50, 0, 0};
    QuvColorRef color = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr);
    EngineMap location(pairs);
    QuvUniStringRef name = QuvUniStringCreate("Location");
    QuvColorAddUserMap(color, name, location.map, nullptr);
    QuvUniStringRelease(name);
    return color;
}

// Returns only the keys that are found. An empty result therefore means either that there is no
// map named Location or that it has none of the five keys.
QMap<QString, QString> locationOf(QuvColorRef color)
{
    QMap<QString, QString> values;
    QuvUniStringRef name = QuvUniStringCreate("Location");
    KZRStatus status = KZR_SUCCESS;
    QuvNameValueMapRef map = QuvColorGetUserMap(color, name, &status);
    QuvUniStringRelease(name);
    if (status != KZR_SUCCESS)
        return values;
    for (const char* key : {"Row", "Column", "Page", "SampleID", "SampleName"}) {
        QuvUniStringRef keyString = QuvUniStringCreate(key);
        QuvUniStringRef value = QuvNameValueMapGetValue(map, keyString, &status);
        // The text is converted to a QString before the engine string is released below.
        if (status == KZR_SUCCESS)
            values.insert(key, QString::fromUtf8(QuvUniStringToUtf8(value)));
        QuvUniStringRelease(value);
        QuvUniStringRelease(keyString);
    }
    QuvNameValueMapRelease(map);
    return values;
}

}

class TestPatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void defaultPatch()
    {
        Patch patch;
        XYZColorValue dummy;
        // Points at a real object first, so the null afterwards can only come from the failed
        // lookup.
        ColorValue* out = &dummy;
        QVERIFY(!patch.targetColor(out));
        QVERIFY(!out);
        QVERIFY(patch.mConditionString().isEmpty());
        // -1 stands for not set, both for the index and for the page; later slots rely on it.
        QCOMPARE(patch.index, -1);
        QCOMPARE(patch.location.page, -1);
        QVERIFY(patch.location.sampleName.isEmpty());
    }

    void targets()
    {
        Patch patch;
        auto* first = new LabColorValue(10.0, 0.0, 0.0);
        auto* second = new LabColorValue(20.0, 0.0, 0.0);
        QVERIFY(patch.addTargetColor(first));
        QVERIFY(patch.addTargetColor(second));
        ColorValue* found = nullptr;
        // With two Lab targets, the search by colour space returns the one that was added first.
        QVERIFY(patch.targetColor(kQuvColorSpace_Lab, found));
        QCOMPARE(found, first);
        QPointer<QObject> firstWatch(first);
        LabColorValue third(30.0, 0.0, 0.0);
        // Replaces the first target of the same colour space. The stack object is copied, the old
        // first value is deleted, and the second Lab value keeps its place and its address. That
        // third has no parent patch afterwards confirms the copy.
        QVERIFY(patch.setTargetColor(&third));
        QVERIFY(firstWatch.isNull());
        QCOMPARE(patch.targetColors().size(), 2);
        QCOMPARE(patch.targetColors().at(0)->coordinates(), third.coordinates());
        QCOMPARE(patch.targetColors().at(1), second);
        QVERIFY(!third.parentPatch());
        QCOMPARE(patch.targetColors().at(0)->parentPatch(), &patch);

        QVERIFY(patch.addTargetColor(RgbColorValue(1.0, 2.0, 3.0)));
        // Of the three targets only the RGB value counts as device dependent; the two Lab values
        // do not.
        QCOMPARE(patch.deviceDependentCount(), 1);
        // Index 3 is one past the end of three targets. The failed lookup clears the pointer,
        // which still held the first value's old address.
        QVERIFY(!patch.targetColorByIndex(3, found));
        QVERIFY(!found);
        patch.clearTargets();
        QVERIFY(patch.targetColors().isEmpty());
    }

    void measurements()
    {
        Patch patch;
        auto* m0 = new MeasuredColorValue(ILLUMINATION_M0, nullptr);
        m0->addColorValue(new LabColorValue(50.0, 0.0, 0.0));
        m0->addColorValue(new SpectralColorValue(flatSpectrum(0.5), KOVA));
        QVERIFY(patch.setMeasuredColor(m0));
        // The cast selects the overload, because a bare nullptr does not say which pointer type is
        // meant.
        QVERIFY(!patch.setMeasuredColor(static_cast<MeasuredColorValue*>(nullptr)));

        // Replacing one spectrum keeps the Lab value.
        QVERIFY(patch.setMeasuredColor(ILLUMINATION_M0, new SpectralColorValue(flatSpectrum(0.6), KOVA)));
        MeasuredColorValue* measured = nullptr;
        QVERIFY(patch.measuredColor(ILLUMINATION_M0, measured));
        QCOMPARE(measured->color().size(), 2);
        QCOMPARE(measured->color().at(0)->colorSpace(), kQuvColorSpace_Lab);
        QCOMPARE(measured->color().at(1)->coordinates(), flatSpectrum(0.6));
        QCOMPARE(measured->color().at(1)->parentPatch(), &patch);

        // Adding under the condition replaces the whole measured value.
        QVERIFY(patch.addMeasuredColor(ILLUMINATION_M0, new SpectralColorValue(flatSpectrum(0.7), KOVA)));
        QVERIFY(patch.measuredColor(ILLUMINATION_M0, measured));
        QCOMPARE(measured->color().size(), 1);
        QCOMPARE(measured->color().at(0)->coordinates(), flatSpectrum(0.7));
        QCOMPARE(measured->parentPatch(), &patch);

        // There is no M2 value yet, so setting a colour under this condition creates one behind
        // M0, as the joined text shows.
        QVERIFY(patch.setMeasuredColor(ILLUMINATION_M2, new XYZColorValue(1, 2, 3)));
        QCOMPARE(patch.mConditionString(), QString("M0/M2"));
        // A null colour is refused before an entry for M1 is made, so the count stays at two.
        QVERIFY(!patch.addMeasuredColor(ILLUMINATION_M1, static_cast<ColorValue*>(nullptr)));
        QCOMPARE(patch.measuredColors().size(), 2);

        MeasuredColor set;
        set.setMeasuredColorValue(new MeasuredColorValue(ILLUMINATION_EMISSIVE, nullptr));
        // Setting a whole set replaces all conditions: M0 and M2 are gone and only emissive is
        // left. The values are copied, so the set keeps its own and the patch becomes the parent
        // of the new ones.
        QVERIFY(patch.setMeasuredColor(set));
        QCOMPARE(patch.mConditionString(), QString("Esv"));
        QCOMPARE(patch.measuredColors().at(0)->parentPatch(), &patch);
        QVERIFY(patch.measuredColors().at(0) != set.at(0));
    }

    void copiesPointToTheCopy()
    {
        auto source = std::make_unique<Patch>();
        source->index = 4;
        source->location.row = 2;
        source->addTargetColor(new LabColorValue(50.0, 0.0, 0.0));
        source->addMeasuredColor(ILLUMINATION_M2, new SpectralColorValue(flatSpectrum(0.5), KOVA));
        Patch copy(*source);
        QList<Patch> list;
        list << *source;
        // The source is destroyed before the checks, so the copies have to stand on their own
        // values and not on those of the source.
        source.reset();
        for (Patch* patch : {&copy, &list[0]}) {
            QCOMPARE(patch->index, 4);
            QCOMPARE(patch->location.row, 2);
            // The parent has to be the copy itself, also for one stored in a list. The same must
            // hold one level deeper, for the colours inside a measured value.
            QCOMPARE(patch->targetColors().at(0)->parentPatch(), patch);
            MeasuredColorValue* measured = nullptr;
            QVERIFY(patch->measuredColor(ILLUMINATION_M2, measured));
            QCOMPARE(measured->parentPatch(), patch);
            QCOMPARE(measured->color().at(0)->parentPatch(), patch);
            QCOMPARE(measured->color().at(0)->coordinates(), flatSpectrum(0.5));
        }
        Patch assigned;
        assigned.addTargetColor(new XYZColorValue());
        // The earlier XYZ target is replaced and not kept beside the new one, hence the size of 1.
        assigned = copy;
        QCOMPARE(assigned.targetColors().size(), 1);
        QCOMPARE(assigned.targetColors().at(0)->parentPatch(), &assigned);
    }

    void locationInEngineColors_data()
    {
        QTest::addColumn<TextPairs>("pairs");
        QTest::addColumn<QList<int>>("rowColumnPageId");
        QTest::addColumn<QString>("name");
        // Text that is no number and keys that are absent both end up as -1, while the valid row
        // is still read.
        QTest::newRow("partly numbers") << TextPairs{{"Row", "3"}, {"Column", "x"}}
                                        << QList<int>{3, 0, -1, -1} << "";
        // The name has a letter outside ASCII, so it also tests the way through UTF-8.
        QTest::newRow("complete") << TextPairs{{"Row", "1"}, {"Column", "2"}, {"Page", "3"},
                                                                     {"SampleID", "44"}, {"SampleName", "Gr\u00fcn"}}
                                  << QList<int>{1, 2, 3, 44} << "Gr\u00fcn";
        QTest::newRow("empty values") << TextPairs{{"Row", ""}, {"Page", "7"}}
                                      << QList<int>{-1, -1, 7, -1} << "";
    }
    void locationInEngineColors()
    {
        // The alias TextPairs is needed here: the comma inside the written-out type would split
        // the macro's arguments.
        QFETCH(TextPairs, pairs);
        QFETCH(QList<int>, rowColumnPageId);
        QFETCH(QString, name);
        QuvColorRef color = labColorWithLocation(pairs);
        PatchLocation location;
        // A name from before must not survive: where the map holds none, reading leaves it empty.
        location.sampleName = "old";
        QVERIFY(location.read(color));
        QuvColorRelease(color);
        QCOMPARE(QList<int>({location.row, location.column, location.page, location.sampleId}), rowColumnPageId);
        QCOMPARE(location.sampleName, name);
    }

    void colorWithoutLocationKeepsIt()
    {
        const double lab[3] = {50, 0, 0};
        QuvColorRef color = QuvColorCreate(lab, 3, kQuvColorSpace_Lab, nullptr, nullptr);
        PatchLocation location;
        location.row = 5;
        // A colour without any location map is no error and changes nothing. This differs from a
        // map with missing keys, which resets those fields.
        QVERIFY(location.read(color));
        QCOMPARE(location.row, 5);
        QuvColorRelease(color);
    }

    void writingLocations()
    {
        Patch patch;
        patch.location.page = 1;
        patch.location.row = 2;
        patch.location.column = 3;
        patch.addTargetColor(new LabColorValue(50.0, 0.0, 0.0));
        ColorValue* target = nullptr;
        patch.targetColor(target);
        // There has been no call to write() so far, yet the colour already carries the location
        // that was set before the target was added. Unset fields are written too, as "-1" and as
        // an empty text.
        const QMap<QString, QString> written = locationOf(*target);
        QCOMPARE(written, (QMap<QString, QString>{{"Row", "2"}, {"Column", "3"}, {"Page", "1"}, {"SampleID", "-1"},
                                                  {"SampleName", ""}}));
        // A page of -1 means that there is no location. Writing then succeeds, and the entries
        // from before are no longer found in the colour.
        patch.location.page = -1;
        QVERIFY(patch.location.write(*target));
        QVERIFY(locationOf(*target).isEmpty());
    }

    void patchViewer()
    {
        Patch patch;
        ViewerWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation is up to the window system and may take a while, so the test waits for it
        // before making a request.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The index is still -1, and a patch without an index sends no request.
        patch.triggerPatchViewerDialog();
        QVERIFY(window.shown.isEmpty());
        patch.index = 12;
        patch.triggerPatchViewerDialog();
        patch.triggerPatchViewerDialog();
        // Two requests give exactly two entries. A connection left over from the first one would
        // deliver the second twice and add a third 12.
        QCOMPARE(window.shown, QList<int>({12, 12}));
        // Disconnected again after each request.
        emit patch.sgShowPatchViewerDialog(99);
        QCOMPARE(window.shown, QList<int>({12, 12}));
    }

    void displayColorsOfAllValues()
    {
        Patch patch;
        auto* target = new LabColorValue(50.0, 0.0, 0.0);
        auto* measured = new LabColorValue(60.0, 0.0, 0.0);
        patch.addTargetColor(target);
        patch.addMeasuredColor(ILLUMINATION_M0, measured);
        // Makes the display colours of targets and measured values alike, at L = 50 and L = 60.
        patch.createAllRGB();
        // setL keeps stored colours: what is seen now was made by createAllRGB.
        target->setL(90.0);
        measured->setL(90.0);
        // In sRGB, L = 50 gives a red of about 119 and L = 60 about 145, whereas L = 90 would give
        // about 226. The limits 140 and 160 thus separate the stored colours from newly computed
        // ones.
        QVERIFY(target->displayRGB(0).red() < 140);
        QVERIFY(measured->displayRGB(0).red() < 160);
        QVERIFY(measured->displayRGB(0).red() > target->displayRGB(0).red());
    }
};

// Unlike the other two tests, this one shows a window, so it needs the main function with a GUI
// application.
PALIMOR_TEST_MAIN(TestPatch)
#include "tst_Patch.moc"
