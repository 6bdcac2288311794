/*
 * Drives the set and get calls of one parameter object and checks what it holds afterwards. Each
 * slot creates its own object, hands it arrays of colour handles or an attribute map, and reads
 * the result back through the getters or, for the map, straight from the object's field. The lists
 * are recognised by the first value of each colour, so a swapped, shared or lost list shows up as
 * the wrong numbers. Arrays returned by the getters belong to the parameter object and are not
 * released here.
 */
#include "Objects/ProfileOBCParams.h"
#include "ParamsTestSupport.h"
#include "TestEnvironment.h"

// Optical-brightener compensation parameters: the grey chart and chart
// spectra they hold, in the argument orders the callers use.
using namespace ParamsTest;

namespace {

using Params = Owned<QuvProfileOBCParamsRef, QuvProfileOBCParamsRelease>;

// Colours told apart by their first value.
struct Patches {
    // Owned handles: the destructor releases each one once, so a Patches must not be copied. It
    // also has to outlive every call that is given its data().
    std::vector<QuvColorRef> colors;
    explicit Patches(std::vector<double> firstValues, QuvColorSpace space = kQuvColorSpace_Spectral)
    {
        // Only two sizes are known: 36 bands for a spectrum and 3 values for any other space, so a
        // four-channel colour would not fit.
        const int count = space == kQuvColorSpace_Spectral ? 36 : 3;
        for (double value : firstValues) {
            // All values but the first are 0.5. With 80 in Lab the colour is (80, 0.5, 0.5), so
            // only the first value tells patches of one list apart.
            std::vector<double> values(size_t(count), 0.5);
            values[0] = value;
            colors.push_back(makeColor(values, space));
        }
    }
    ~Patches()
    {
        for (QuvColorRef color : colors)
            QuvColorRelease(color);
    }
    const QuvColorRef* data() const { return colors.data(); }
};

// A null array or a count of zero or less gives an empty list, so a getter that returned nothing
// fails the comparison instead of crashing the test.
std::vector<double> firstValues(QuvColorRef* colors, int count)
{
    std::vector<double> values;
    for (int i = 0; colors && i < count; ++i)
        values.push_back(coordinatesOf(colors[i]).front());
    return values;
}

}

class TestQuartzelObcParams : public QObject
{
    Q_OBJECT
private slots:
    // The setter takes targets, M2, M0; the getter gives targets, M0, M2.
    // Each measurement comes back in the position of its own condition.
    void grayPatchesKeepTheirConditions()
    {
        Params params(QuvProfileOBCParamsCreate(nullptr));
        const Patches targets({80, 65, 50}, kQuvColorSpace_Lab);
        const Patches m2({0.2, 0.3, 0.4});
        const Patches m0({0.6, 0.7, 0.8});
        // Starts at -1 so that a call which never writes the status cannot pass for a success.
        KZRStatus status = -1;
        QuvProfileOBCParamsSetGrayPatches(params, targets.data(), m2.data(), m0.data(), 3, &status);
        QCOMPARE(status, KZR_SUCCESS);

        QuvColorRef* readTargets = nullptr;
        QuvColorRef* readM0 = nullptr;
        QuvColorRef* readM2 = nullptr;
        int count = -1;
        QuvProfileOBCParamsGetGrayPatches(params, &readTargets, &readM0, &readM2, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 3);
        QCOMPARE(firstValues(readTargets, count), (std::vector<double>{80, 65, 50}));
        QCOMPARE(firstValues(readM0, count), (std::vector<double>{0.6, 0.7, 0.8}));
        QCOMPARE(firstValues(readM2, count), (std::vector<double>{0.2, 0.3, 0.4}));
        // The handle read back differs from the one passed in: the object keeps its own colours,
        // and the caller may release its list independently.
        QVERIFY(readM0[0] != m0.colors[0]);

        // The arrays stay the parameters': the same until the next set call.
        QuvColorRef* again = nullptr;
        // readTargets is kept and only the targets pointer is compared; the M0 and M2 pointers are
        // simply overwritten.
        QuvProfileOBCParamsGetGrayPatches(params, &again, &readM0, &readM2, &count, &status);
        QCOMPARE(again, readTargets);
    }

    void measuredSpectraAreCopies()
    {
        Params params(QuvProfileOBCParamsCreate(nullptr));
        const Patches m0({0.9, 0.8});
        const Patches m2({0.5, 0.4});
        KZRStatus status = -1;
        QuvProfileOBCParamsSetMeasuredUVSpectrals(params, m0.data(), m2.data(), 2, &status);
        QCOMPARE(status, KZR_SUCCESS);
        std::vector<double> changed(36, 0.0);
        // Overwrites the caller's first M0 colour after the set call. Had the object kept that
        // handle, the list read below would start with 0.0 instead of 0.9.
        QuvColorSetCoordinates(m0.colors[0], changed.data(), nullptr);

        QuvColorRef* readM0 = nullptr;
        QuvColorRef* readM2 = nullptr;
        int count = 0;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(params, &readM0, &readM2, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 2);
        QCOMPARE(firstValues(readM0, count), (std::vector<double>{0.9, 0.8}));
        QCOMPARE(firstValues(readM2, count), (std::vector<double>{0.5, 0.4}));
    }

    void nothingSetYet()
    {
        Params params(QuvProfileOBCParamsCreate(nullptr));
        QuvColorRef* targets = nullptr;
        QuvColorRef* m0 = nullptr;
        QuvColorRef* m2 = nullptr;
        // Set to -1 so the zero expected below must have been written by the getter. It is reset
        // before the second getter for the same reason.
        int count = -1;
        KZRStatus status = -1;
        QuvProfileOBCParamsGetGrayPatches(params, &targets, &m0, &m2, &count, &status);
        QCOMPARE(status, KZR_SUCCESS);
        QCOMPARE(count, 0);
        QVERIFY(!targets && !m0 && !m2);
        count = -1;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(params, &m0, &m2, &count, &status);
        QCOMPARE(count, 0);
    }

    // A refused call leaves what was set before.
    void refusedListsChangeNothing()
    {
        Params params(QuvProfileOBCParamsCreate(nullptr));
        const Patches first({0.1});
        const Patches second({0.2, 0.3});
        // One colour, 0.1, serves as both M0 and M2 and is the state every refused call must leave
        // alone. The null status pointer also shows that callers may leave the status out.
        QuvProfileOBCParamsSetMeasuredUVSpectrals(params, first.data(), first.data(), 1, nullptr);
        // The valid colour comes before the null one, so the setter meets the bad entry only at
        // index 1. Replacing the held list while still checking would leave 0.2 behind instead of
        // 0.1.
        const QuvColorRef withNull[] = {second.colors[0], nullptr};
        // Each row breaks one condition and keeps the other arguments usable, which ties the
        // expected status to that condition alone.
        const struct {
            const char* name;
            const QuvColorRef* m0;
            const QuvColorRef* m2;
            int count;
            KZRStatus status;
        } refused[] = {{"no patches", second.data(), second.data(), 0, KZR_BAD_PARAMETER},
                       {"negative count", second.data(), second.data(), -1, KZR_BAD_PARAMETER},
                       {"no M2 array", second.data(), nullptr, 2, KZR_INVALID_PTR},
                       {"null colour", second.data(), withNull, 2, KZR_INVALID_HANDLE}};
        for (const auto& call : refused) {
            KZRStatus status = -1;
            QuvProfileOBCParamsSetMeasuredUVSpectrals(params, call.m0, call.m2, call.count, &status);
            QVERIFY2(status == call.status, call.name);
        }
        QuvColorRef* m0 = nullptr;
        QuvColorRef* m2 = nullptr;
        int count = 0;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(params, &m0, &m2, &count, nullptr);
        QCOMPARE(firstValues(m0, count), (std::vector<double>{0.1}));

        KZRStatus status = -1;
        // The null stands where the M0 array would be returned. All three output arrays are
        // required, even when a caller wants only two.
        QuvProfileOBCParamsGetGrayPatches(params, &m0, nullptr, &m2, &count, &status);
        QCOMPARE(status, KZR_INVALID_PTR);
    }

    void chartAttributesAreCopied()
    {
        Params params(QuvProfileOBCParamsCreate(nullptr));
        Map attributes(mapWith({{"GlossLevel", "1"}, {"N8Index", "0"}}));
        KZRStatus status = -1;
        QuvProfileOBCParamsSetOBCCustomAttributes(params, attributes, &status);
        QCOMPARE(status, KZR_SUCCESS);
        // Written to the caller's map after the set call; the held map must still answer "1".
        addValue(attributes, "GlossLevel", "0");
        // Reads the object's field directly, so this slot depends on the layout of the parameter
        // type and not only on its functions.
        QuvNameValueMapRef held = params.get()->customAttributes.get();
        QVERIFY(held && held != attributes.get());
        QCOMPARE(valueOf(held, "GlossLevel"), std::string("1"));
        QuvProfileOBCParamsSetOBCCustomAttributes(params, nullptr, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
    }

    void handlesAreChecked()
    {
        KZRStatus status = -1;
        const Patches one({0.5});
        QuvProfileOBCParamsSetGrayPatches(nullptr, one.data(), one.data(), one.data(), 1, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        int count = -1;
        QuvColorRef* m0 = nullptr;
        QuvColorRef* m2 = nullptr;
        QuvProfileOBCParamsGetMeasuredUVSpectrals(nullptr, &m0, &m2, &count, &status);
        QCOMPARE(status, KZR_INVALID_HANDLE);
        // With a null object the getter leaves the count untouched, so callers must check the
        // status before they use the count.
        QCOMPARE(count, -1);
        // Has no result to compare: the slot passes if releasing null returns normally.
        QuvProfileOBCParamsRelease(nullptr);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelObcParams)
#include "tst_QuartzelObcParams.moc"
