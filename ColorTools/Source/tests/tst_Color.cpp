/*
 * Checks Color as an ordered container that owns the values handed to it by pointer. Lookups
 * return the stored object itself and go by stored order, replacing a value keeps its position,
 * and copying duplicates the values. DeletionWatch shows when owned values die, and spacesOf
 * reduces a colour to its list of colour spaces so that content and order are compared together.
 * The last test follows the display colour that a value caches until the colour clears it.
 */
#include "ColorValueTestSupport.h"

#include "Color.h"
#include "DensityColorValue.h"
#include "LabColorValue.h"
#include "LchColorValue.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QPointer>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// Counts the values deleted while the counter lives.
struct DeletionWatch {
    // A QPointer turns null when its object is deleted, so deletion can be asked about without
    // touching freed memory.
    QList<QPointer<QObject>> watched;
    template <typename Value>
    Value* watch(Value* value)
    {
        // The index later passed to deleted() is the order of these calls, starting at 0. The
        // value is handed back so the call can wrap a new expression.
        watched << QPointer<QObject>(value);
        return value;
    }
    bool deleted(int i) const { return watched.at(i).isNull(); }
};

QList<QuvColorSpace> spacesOf(const Color& colour)
{
    QList<QuvColorSpace> spaces;
    for (const ColorValue* value : colour)
        spaces << value->colorSpace();
    return spaces;
}

}

class TestColor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void lookupByColorSpace()
    {
        Color colour;
        auto* xyz = new XYZColorValue(1.0, 2.0, 3.0);
        auto* lab = new LabColorValue(50.0, 0.0, 0.0);
        colour.addColorValue(xyz);
        colour.addColorValue(lab);
        ColorValue* found = nullptr;
        // The pointer returned is the stored object, not a copy, so the colour still owns it.
        QVERIFY(colour.colorValue(kQuvColorSpace_Lab, found));
        QCOMPARE(found, lab);
        ColorValue* untouched = xyz;
        // A failed lookup by colour space leaves the caller's pointer as it was.
        QVERIFY(!colour.colorValue(kQuvColorSpace_Yxy, untouched));
        QCOMPARE(untouched, xyz);
        // Without a colour space the first stored value is returned, whatever found pointed to
        // before.
        QVERIFY(colour.colorValue(found));
        QCOMPARE(found, xyz);
        QVERIFY(colour.findColorValue({kQuvColorSpace_Spectral, kQuvColorSpace_Lab}, found));
        QCOMPARE(found, lab);
        QVERIFY(!colour.findColorValue({kQuvColorSpace_Spectral}, found));

        Color empty;
        // On an empty colour this form sets the pointer to null, unlike the lookup by colour space
        // above.
        QVERIFY(!empty.colorValue(found));
        QVERIFY(!found);
    }

    // Stored order decides; the selector only says what is acceptable.
    void selectorPicksFirstStoredValue_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("selector");
        // An expected value of -1 means no match. It cannot be 0, because 0 is the number of XYZ.
        QTest::addColumn<int>("expected");
        const int xyz = kQuvColorSpace_XYZ, lab = kQuvColorSpace_Lab, spectral = kQuvColorSpace_Spectral;
        QTest::newRow("empty selector") << QList<int>{lab, spectral} << QList<int>{} << -1;
        QTest::newRow("empty colour") << QList<int>{} << QList<int>{spectral, lab} << -1;
        // The selector names the spectrum first, yet Lab wins because it was stored first.
        QTest::newRow("lab before spectrum") << QList<int>{lab, spectral} << QList<int>{spectral, lab} << lab;
        QTest::newRow("xyz only, print selector") << QList<int>{xyz} << QList<int>{spectral, lab} << -1;
        QTest::newRow("xyz only, display selector") << QList<int>{xyz} << QList<int>{spectral, xyz, lab} << xyz;
        QTest::newRow("xyz before spectrum") << QList<int>{xyz, spectral} << QList<int>{spectral, xyz} << xyz;
    }
    void selectorPicksFirstStoredValue()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, selector);
        QFETCH(int, expected);
        Color colour;
        for (int space : stored) {
            if (space == kQuvColorSpace_Lab)
                colour.addColorValue(new LabColorValue(50.0, 1.0, 2.0));
            else if (space == kQuvColorSpace_XYZ)
                colour.addColorValue(new XYZColorValue(20.0, 21.0, 22.0));
            else
                colour.addColorValue(new SpectralColorValue(QVector<double>(36, 0.5), CALIBRATION_STANDARD_UNKNOWN));
        }
        ByFirstColorSpace chosen;
        for (int space : selector)
            chosen.add(space);
        // The marker is a non-null address that is compared but never dereferenced. If the lookup
        // fails, finding it unchanged proves that the output was not written.
        ColorValue* marker = reinterpret_cast<ColorValue*>(&colour);
        ColorValue* found = marker;
        const bool ok = Color::findColorValue(colour, chosen, found);
        // The comparison is >= 0 because XYZ, number 0, is a valid match.
        QCOMPARE(ok, expected >= 0);
        if (ok)
            QCOMPARE(found->colorSpace(), expected);
        else
            QCOMPARE(found, marker);
    }

    void selectorKeepsEachColorSpaceOnce()
    {
        ByFirstColorSpace selector = singleColorSpaceList(kQuvColorSpace_Spectral);
        // add() can be chained, and adding Lab a second time changes nothing.
        selector.add(kQuvColorSpace_Lab).add(kQuvColorSpace_Lab);
        QCOMPARE(selector.colorSpaces(), QVector<QuvColorSpace>({kQuvColorSpace_Spectral, kQuvColorSpace_Lab}));
        // The list constructor drops duplicates too: three entries give two.
        QCOMPARE(ByFirstColorSpace({kQuvColorSpace_Lab, kQuvColorSpace_XYZ, kQuvColorSpace_Lab}).colorSpaces().size(), 2);
        LabColorValue lab(50.0, 0.0, 0.0);
        XYZColorValue xyz(1.0, 2.0, 3.0);
        QVERIFY(selector.matches(&lab));
        QVERIFY(!selector.matches(&xyz));
        // The cast gives the null pointer a type, and a null value matches no selector.
        QVERIFY(!selector.matches(static_cast<const ColorValue*>(nullptr)));
        QVERIFY(!ByFirstColorSpace().matches(&lab));
    }

    void setColorValueReplacesInPlace()
    {
        DeletionWatch watch;
        Color colour;
        colour.addColorValue(watch.watch(new XYZColorValue()));
        colour.addColorValue(watch.watch(new LabColorValue(50.0, 0.0, 0.0)));
        auto* secondLab = watch.watch(new LabColorValue(60.0, 1.0, 1.0));
        // The new Lab takes index 1 from the old one, which is deleted, while the XYZ value at
        // index 0 is left alone.
        QVERIFY(colour.setColorValue(secondLab));
        QCOMPARE(spacesOf(colour), QList<QuvColorSpace>({0, 1}));
        QCOMPARE(colour.at(1), secondLab);
        QVERIFY(watch.deleted(1));
        QVERIFY(!watch.deleted(0));

        // No spectral value is held yet, so there is nothing to replace and the value is appended.
        QVERIFY(colour.setColorValue(new SpectralColorValue(flatSpectrum(0.5), KOVA)));
        QCOMPARE(spacesOf(colour), QList<QuvColorSpace>({0, 1, 12}));
        QVERIFY(!colour.setColorValue(nullptr));
        QCOMPARE(colour.size(), 3);
        // Storing the value already held keeps it alive.
        QVERIFY(colour.setColorValue(secondLab));
        // Watch index 2 is secondLab. Deleting the old value before noticing that it is the new
        // one would leave a dangling pointer in the colour.
        QVERIFY(!watch.deleted(2));
    }

    void assignmentOfAValueStoresACopy()
    {
        Color colour;
        colour.addColorValue(new LabColorValue(50.0, 0.0, 0.0));
        LabColorValue lab(70.0, 5.0, 5.0);
        // lab lives on the stack, so the colour must not take the pointer itself: it would later
        // delete an object it does not own.
        colour = &lab;
        // The copy replaced the Lab value of 50, as setColorValue does, so the size stays 1.
        QCOMPARE(colour.size(), 1);
        QVERIFY(colour.at(0) != &lab);
        QCOMPARE(colour.at(0)->coordinates(), QVector<double>({70.0, 5.0, 5.0}));
        QCOMPARE(lab.coordinates(), QVector<double>({70.0, 5.0, 5.0}));
        XYZColorValue xyz(1.0, 1.0, 1.0);
        // XYZ is a new colour space here, so its copy goes to the end and the order becomes Lab,
        // XYZ.
        colour = &xyz;
        QCOMPARE(spacesOf(colour), QList<QuvColorSpace>({1, 0}));
    }

    void copiesAreDeepAndAppend()
    {
        Color source;
        source.addColorValue(new XYZColorValue(1.0, 2.0, 3.0));
        source.addColorValue(new DensityColorValue(1.0, 0.5, 0.2, kQuvColorSpace_DensityStatusT));
        Color target;
        target.addColorValue(new LabColorValue(50.0, 0.0, 0.0));
        // copy() adds to what is there: the Lab value stays first, followed by duplicates of both
        // source values.
        target.copy(source);
        QCOMPARE(spacesOf(target), QList<QuvColorSpace>({1, 0, 26}));
        QVERIFY(target.at(1) != source.at(0));
        QCOMPARE(target.at(2)->coordinates(), source.at(1)->coordinates());

        Color copied(source);
        QCOMPARE(spacesOf(copied), QList<QuvColorSpace>({0, 26}));
        // Assignment, in contrast to copy(), drops the three values held before.
        target = source;
        QCOMPARE(spacesOf(target), QList<QuvColorSpace>({0, 26}));
        // Assigning a colour to itself keeps its values.
        Color& same = target;
        // Source and target are one object, so releasing the old values before copying would lose
        // them.
        target = same;
        QCOMPARE(spacesOf(target), QList<QuvColorSpace>({0, 26}));
    }

    void addingNullIsLoggedAndIgnored()
    {
        LogCapture log;
        Color colour;
        QVERIFY(!colour.addColorValue(nullptr));
        QVERIFY(colour.isEmpty());
        QVERIFY(log.has("Color::addColorValue(): Attempted to add NULL ColorValue."));
    }

    void releaseDeletesEveryValue()
    {
        DeletionWatch watch;
        {
            Color colour;
            colour.addColorValue(watch.watch(new XYZColorValue()));
            colour.addColorValue(watch.watch(new LabColorValue()));
            // The colour stays usable after the release, and the value added next is left for the
            // destructor at the end of the inner scope. The watch is declared outside that scope
            // so that it can still be asked afterwards.
            colour.releaseAllColors();
            QVERIFY(colour.isEmpty());
            QVERIFY(watch.deleted(0) && watch.deleted(1));
            colour.addColorValue(watch.watch(new LabColorValue()));
        }
        QVERIFY(watch.deleted(2));
    }

    void displayColorsOfAColour()
    {
        LogCapture log;
        Color empty;
        // A colour without values answers with opaque white and a log entry.
        const QColor white = empty.displayRGB(kQuvColorSpace_Lab, 0);
        QCOMPARE(white, QColor(255, 255, 255, 255));
        QVERIFY(log.has("Color::displayRGB(): No color values."));

        Color colour;
        auto* lab = new LabColorValue(50.0, 0.0, 0.0);
        colour.addColorValue(lab);
        // No LCh value: the first value paints.
        QColor& painted = colour.displayRGB(kQuvColorSpace_LCh, 0);
        // Equal addresses show that the colour passes on the reference to the value's own cached
        // QColor.
        QCOMPARE(&painted, &lab->displayRGB(0));
        // L 50 without chroma is a mid grey of about 119 in sRGB.
        QVERIFY2(painted.red() > 100 && painted.red() < 140, qPrintable(painted.name()));
        // setL keeps the cached colour until the colour is told to forget it.
        const int before = painted.red();
        lab->setL(80.0);
        QCOMPARE(lab->displayRGB(0).red(), before);
        colour.clearRGB();
        // L 80 gives a grey of about 198, far more than 40 above the first.
        QVERIFY2(lab->displayRGB(0).red() > before + 40, qPrintable(lab->displayRGB(0).name()));
    }
};

PALIMOR_TEST_MAIN(TestColor)
#include "tst_Color.moc"
