/*
 * Checks that printer and display parameters survive storing and reading back, and that the reader
 * refuses values out of range. The tests build a fresh parameter object, turn it into a
 * PrivateNode tree with storeProfileParams and pass that tree to restoreProfileParams, either
 * untouched or after altering a stored value. Refusal arrives as an exception, and the tests share
 * no state.
 */
#include "CxfFailure.h"
#include "CxfProfileParams.h"
#include "Objects/DisplayProfileParams.h"
#include "Objects/PrinterProfileParams.h"
#include "TestEnvironment.h"

// The stored form of parameter parts set field by field (a measured viewing
// illuminant of its own sampling), and stored data that does not read.
using namespace Quartzel;
using namespace Quartzel::Cxf3;

class TestCxfProfileParams : public QObject
{
    Q_OBJECT
private slots:
    void measuredViewIlluminantIsKept()
    {
        RefPtr<PrinterProfileParams> params = PrinterProfileParams::create();
        IlluminantPtr illuminant = makeRef<Illuminant>(kQuvIlluminant_Custom);
        illuminant->name = UniString::fromUtf8("Lichtkabine 5000 K");
        illuminant->cct = 5003;
        illuminant->spectrumStart = 400;
        illuminant->spectrumInterval = 20;
        // Four samples from 400 in steps of 20 cover 400, 420, 440 and 460. The values are exact
        // binary fractions, so rounding cannot disturb the comparison after reading back.
        illuminant->spectrum = {0.5, 0.75, 1.0, 0.875};
        params->viewIlluminant = makeRef<ViewingEnvironment>(illuminant);

        const RefPtr<ProfileParams> restored = restoreProfileParams(storeProfileParams(*params));
        // A mismatch here returns from the test, so the static_cast below is reached only for
        // printer parameters.
        QCOMPARE(restored->objectKind(), ObjectKind::PrinterParams);
        const auto& read = static_cast<const PrinterProfileParams&>(*restored);
        QVERIFY(read.viewIlluminant && read.viewIlluminant->illuminant);
        const Illuminant& back = *read.viewIlluminant->illuminant;
        QCOMPARE(back.type, kQuvIlluminant_Custom);
        QCOMPARE(QString::fromStdString(back.name->utf8()), QStringLiteral("Lichtkabine 5000 K"));
        QCOMPARE(back.cct, 5003.0);
        QCOMPARE(back.spectrumStart, 400.0);
        QCOMPARE(back.spectrumInterval, 20.0);
        QCOMPARE(back.spectrum, illuminant->spectrum);
        // Parts that were never set must come back unset, not as default objects.
        QVERIFY(!read.inkLimit && !read.blackGeneration && !read.obcParams);
    }

    void storedSubObjectsAreCheckedWhenRead()
    {
        PrivateNode stored = storeProfileParams(*PrinterProfileParams::create());
        PrivateNode& limit = stored.addChild("Group", "InkLimit");
        limit.addChild("Integer", "ColorSpace").setAttribute("Value", "9");
        limit.addChild("Integer", "Percent").setAttribute("Value", "5000"); // above 800 %
        try {
            restoreProfileParams(stored);
            // QFAIL records the failure and returns; it throws nothing, so the handler below
            // cannot swallow it.
            QFAIL("an ink limit of 5000 % was read");
        } catch (const Failure& failure) {
            QVERIFY(failure.status != KZR_SUCCESS);
        }
    }

    // The "MmodTagInfo" numbers are unsigned: a stored value out of that
    // range is refused with the parameter's name, never converted.
    void mmodTagInfoOutOfRangeIsRefused_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("reads");
        QTest::newRow("in range") << "1 2 3 4294967295" << true;
        QTest::newRow("negative") << "-1 2 3 4" << false;
        QTest::newRow("huge") << "1e300 2 3 4" << false;
        // 4294967296 is 2^32, one more than a 32-bit unsigned can hold; plain conversion would
        // wrap it to 0.
        QTest::newRow("just above") << "4294967296 2 3 4" << false;
    }
    void mmodTagInfoOutOfRangeIsRefused()
    {
        QFETCH(QString, values);
        QFETCH(bool, reads);
        PrivateNode stored = storeProfileParams(*DisplayProfileParams::create());
        bool replaced = false;
        for (PrivateNode& child : stored.children) {
            if (child.element == "Numbers" && child.attribute("Name") == "MmodTagInfo") {
                child.text = values.toStdString();
                replaced = true;
            }
        }
        // Proves the element was there to overwrite. Otherwise the reader would see the default
        // numbers and the outcome would say nothing about this row.
        QVERIFY(replaced);
        try {
            const RefPtr<ProfileParams> restored = restoreProfileParams(stored);
            // Getting here means nothing was thrown, which is right only for the in-range row; its
            // largest value must then come through unchanged.
            QVERIFY(reads);
            QCOMPARE(static_cast<const DisplayProfileParams&>(*restored).mmodTagInfo.back(), 4294967295u);
        } catch (const DocumentFailure& failure) {
            QVERIFY2(!reads, failure.message.c_str());
            QVERIFY(QString::fromStdString(failure.message).contains(QLatin1String("MmodTagInfo")));
        }
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestCxfProfileParams)
#include "tst_CxfProfileParams.moc"
