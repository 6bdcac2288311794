/*
 * Checks the chromatic adaptation matrices against properties they must have and against
 * independent references. White and grey mapping is tested for four methods, Bradford is compared
 * with published numbers and with LittleCMS, and equal whites must give the identity. The last
 * test covers the translation of numeric codes into methods.
 */
#include "TestEnvironment.h"

#include "Colorimetry/ChromaticAdaptation.h"

#include <lcms2.h>

using namespace Colorimetry;

// Lets Qt carry the enum through the test data table. It must stand at global scope, before the
// first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(AdaptationMethod)

class ChromaticAdaptationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test of the same name without _data and runs that once per row.
    void sourceWhiteBecomesDestinationWhite_data();
    void sourceWhiteBecomesDestinationWhite();
    void bradfordMatchesPublishedMatrix();
    void bradfordAgreesWithLittleCms();
    void sameWhiteGivesIdentity();
    void engineCodes();
};

static const Triple d65{95.047, 100.0, 108.883};
static const Triple d50{96.422, 100.0, 82.521};

void ChromaticAdaptationTest::sourceWhiteBecomesDestinationWhite_data()
{
    QTest::addColumn<AdaptationMethod>("method");
    QTest::newRow("Bradford") << AdaptationMethod::Bradford;
    QTest::newRow("Sharp") << AdaptationMethod::Sharp;
    QTest::newRow("CMCCAT2000") << AdaptationMethod::Cmccat2000;
    QTest::newRow("CAT02") << AdaptationMethod::Cat02;
}

void ChromaticAdaptationTest::sourceWhiteBecomesDestinationWhite()
{
    QFETCH(AdaptationMethod, method);
    const Triple adapted = adaptationMatrix(method, d65, d50).apply(d65);
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(adapted[k] - d50[k]) < 1e-9);
    // A grey of the source white stays a grey of the destination white.
    const Triple grey = adaptationMatrix(method, d65, d50).apply({d65[0] * 0.2, 20.0, d65[2] * 0.2});
    // A matrix is linear, so a fifth of the source white must give a fifth of the destination
    // white: about (19.28, 20, 16.50).
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::fabs(grey[k] - d50[k] * 0.2) < 1e-9);
}

void ChromaticAdaptationTest::bradfordMatchesPublishedMatrix()
{
    // The Bradford matrix from D65 to D50 as commonly published (B. Lindbloom).
    const double published[9] = {1.0478112, 0.0228866, -0.0501270, 0.0295424, 0.9904844,
                                  -0.0170491, -0.0092345, 0.0150436, 0.7521316};
    const Matrix3 m = adaptationMatrix(AdaptationMethod::Bradford, d65, d50);
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::fabs(m.m[i] - published[i]) < 1e-6, qPrintable(QString::number(m.m[i], 'f', 7)));
}

void ChromaticAdaptationTest::bradfordAgreesWithLittleCms()
{
    // These whites are on a scale of Y = 1, and the same numbers go to both libraries so that only
    // the calculation can differ.
    const cmsCIEXYZ source{0.9504, 1.0, 1.0888}, destination{0.9642, 1.0, 0.8249}, colour{0.3, 0.2, 0.6};
    cmsCIEXYZ expected;
    QVERIFY(cmsAdaptToIlluminant(&expected, &source, &destination, &colour));
    const Triple adapted = adaptationMatrix(AdaptationMethod::Bradford, {0.9504, 1.0, 1.0888}, {0.9642, 1.0, 0.8249})
                               .apply({0.3, 0.2, 0.6});
    QVERIFY(std::fabs(adapted[0] - expected.X) < 1e-6);
    QVERIFY(std::fabs(adapted[1] - expected.Y) < 1e-6);
    QVERIFY(std::fabs(adapted[2] - expected.Z) < 1e-6);
}

void ChromaticAdaptationTest::sameWhiteGivesIdentity()
{
    const Matrix3 m = adaptationMatrix(AdaptationMethod::Cat02, d50, d50);
    const Matrix3 identity = Matrix3::identity();
    for (int i = 0; i < 9; ++i)
        QVERIFY(std::fabs(m.m[i] - identity.m[i]) < 1e-12);
}

void ChromaticAdaptationTest::engineCodes()
{
    // Starts from a method other than the one expected, so the first check proves that the output
    // was written.
    AdaptationMethod method = AdaptationMethod::Sharp;
    QVERIFY(adaptationMethodFromCode(2, method) && method == AdaptationMethod::Bradford);
    QVERIFY(adaptationMethodFromCode(5, method) && method == AdaptationMethod::Cat02);
    // A refused code must leave the method alone; the value compared here is the one set by the
    // line before, so the order matters.
    QVERIFY(!adaptationMethodFromCode(-1, method) && method == AdaptationMethod::Cat02);
    QVERIFY(!adaptationMethodFromCode(1, method));
    QVERIFY(!adaptationMethodFromCode(6, method));
}

PALIMOR_TEST_GUILESS_MAIN(ChromaticAdaptationTest)
#include "tst_ChromaticAdaptation.moc"
