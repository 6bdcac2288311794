/*
 * Tests the conversion library through its C interface and, for the arithmetic, through
 * applyCorrection and correctionBetween directly. A handler collects the library's notes in a list
 * that is emptied before each test function or row. The library itself remembers notes for the
 * whole process, so a text expected in one test must not have been given in an earlier one, and
 * the order of the slots matters.
 */
#include "BandCorrection.h"
#include "QuorvaneStandard.h"
#include "TestEnvironment.h"

#include <array>

namespace {

using Spectrum = std::array<double, kQuvCalBandCount>;

QStringList notes;

// Copies the text, as the pointer is to a string that belongs to the library.
void collectNote(const char* message)
{
    notes.append(QString::fromUtf8(message));
}

Spectrum sampleSpectrum()
{
    Spectrum spectrum{};
    // Rises from 0.05 at band 0 to 0.925 at band 35, so a shifted or swapped band would show.
    for (int band = 0; band < kQuvCalBandCount; ++band)
        spectrum[band] = 0.05 + 0.025 * band;
    return spectrum;
}

Spectrum filled(double value)
{
    Spectrum spectrum;
    spectrum.fill(value);
    return spectrum;
}

// A correction of its own, to prove the arithmetic where the shipped tables
// are the identity.
QuorvaneStandard::BandCorrection fixtureCorrection()
{
    QuorvaneStandard::BandCorrection correction{};
    for (int band = 0; band < kQuvCalBandCount; ++band) {
        // Gain and offset both change from band to band, so using the wrong band's entry gives a
        // wrong result.
        correction.gain[band] = 0.9 + 0.005 * band;
        correction.offset[band] = 0.01 - 0.0005 * band;
    }
    correction.published = true;
    return correction;
}

}

class TestQuorvaneStandard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QuvCalSetLogHandler(collectNote); }
    // Null brings back the default handler, so the library no longer points at collectNote once
    // the tests are over.
    void cleanupTestCase() { QuvCalSetLogHandler(nullptr); }
    // Empties only the test's list, not the library's memory of notes already given.
    void init() { notes.clear(); }

    void refusedRequests_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("reason");
        // Each row leads to a different text; a repeated one would not be logged again and its row
        // would find no note.
        QTest::newRow("short spectrum") << 35 << 1 << 2 << 0 << "35 values instead of 36 bands";
        QTest::newRow("long spectrum") << 37 << 1 << 2 << 0 << "37 values instead of 36 bands";
        QTest::newRow("no standard") << 36 << 2 << -1 << 0 << "unknown calibration standard, from KOVA (2) to ? (-1)";
        QTest::newRow("unknown source") << 36 << 3 << 0 << 0 << "unknown calibration standard, from ? (3) to VORQ (0)";
        QTest::newRow("flags") << 36 << 0 << 2 << 1 << "unsupported flags 1";
    }

    void refusedRequests()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, flags);
        QFETCH(QString, reason);
        const Spectrum input = sampleSpectrum();
        // -7 cannot come from the sample spectrum, so a refused call that wrote anything would be
        // noticed.
        Spectrum output = filled(-7);
        QCOMPARE(QuvCalTransform(input.data(), count, from, to, flags, output.data()), 0);
        QCOMPARE(output, filled(-7));
        QCOMPARE(notes, QStringList{"transform refused: " + reason});
    }

    void missingBuffers()
    {
        Spectrum output = filled(-7);
        QCOMPARE(QuvCalTransform(nullptr, 36, 1, 2, 0, output.data()), 0);
        QCOMPARE(QuvCalTransform(output.data(), 36, 1, 2, 0, nullptr), 0);
        QCOMPARE(output, filled(-7));
        // Two refusals, but one note, because both have the same text.
        QCOMPARE(notes, QStringList{"transform refused: no spectrum buffer"});
    }

    // Without published coefficients every pair passes the spectrum on, and says so once.
    void unpublishedPairsPassSpectraOn()
    {
        const Spectrum input = sampleSpectrum();
        for (int from = 0; from <= 2; ++from) {
            for (int to = 0; to <= 2; ++to) {
                Spectrum output = filled(-7);
                QCOMPARE(QuvCalTransform(input.data(), 36, from, to, 0, output.data()), 1);
                QCOMPARE(output, input);
            }
        }
        // Nine combinations less the three with equal codes, which are silent, leave six. From 1
        // to 2 and from 2 to 1 are separate notes. No earlier test may have converted between two
        // known standards, which is why inPlace comes later.
        QCOMPARE(notes.size(), 6);
        QVERIFY(notes.contains("no published correction from PELD (1) to KOVA (2); spectra are passed on unchanged"));
        QVERIFY(notes.contains("no published correction from KOVA (2) to VORQ (0); spectra are passed on unchanged"));
        Spectrum again;
        // The pair from 1 to 2 was already noted in the loop, so the count has to stay at six.
        QuvCalTransform(input.data(), 36, 1, 2, 0, again.data());
        QCOMPARE(notes.size(), 6);
    }

    void inPlace()
    {
        Spectrum spectrum = sampleSpectrum();
        // Input and output are the same buffer, and the unpublished pair must leave it as it was.
        QCOMPARE(QuvCalTransform(spectrum.data(), 36, 2, 1, 0, spectrum.data()), 1);
        QCOMPARE(spectrum, sampleSpectrum());

        const QuorvaneStandard::BandCorrection correction = fixtureCorrection();
        QuorvaneStandard::applyCorrection(correction, QuorvaneStandard::Direction::Forward, spectrum.data(),
                                          spectrum.data(), 36);
        // 0.045 + 0.01 gives 0.055.
        QCOMPARE(spectrum[0], 0.9 * 0.05 + 0.01);
        // 1.075 * 0.925 - 0.0075 gives 0.986875; here the offset has turned negative.
        QCOMPARE(spectrum[35], (0.9 + 0.005 * 35) * (0.05 + 0.025 * 35) + (0.01 - 0.0005 * 35));
    }

    void roundTripThroughTheInverse()
    {
        const QuorvaneStandard::BandCorrection correction = fixtureCorrection();
        const Spectrum original = sampleSpectrum();
        Spectrum there;
        Spectrum back;
        QuorvaneStandard::applyCorrection(correction, QuorvaneStandard::Direction::Forward, original.data(),
                                          there.data(), 36);
        // Guards against a pass by doing nothing: if neither direction changed the values, the
        // round trip would succeed as well.
        QVERIFY(there != original);
        QuorvaneStandard::applyCorrection(correction, QuorvaneStandard::Direction::Inverse, there.data(),
                                          back.data(), 36);
        // Multiplying and dividing again can leave rounding errors, so the bands are compared with
        // a tolerance.
        for (int band = 0; band < kQuvCalBandCount; ++band)
            QVERIFY(qAbs(back[band] - original[band]) < 1e-12);
    }

    void oneTablePerPairInBothDirections()
    {
        using QuorvaneStandard::Direction;
        // Both start with the opposite of the expected value, so the checks below prove that the
        // call set them.
        Direction forward = Direction::Inverse;
        Direction backward = Direction::Forward;
        const auto* vorqToKova = QuorvaneStandard::correctionBetween(0, 2, forward);
        const auto* kovaToVorq = QuorvaneStandard::correctionBetween(2, 0, backward);
        QVERIFY(vorqToKova);
        // Compares addresses: both directions have to share one table, not just equal contents.
        QCOMPARE(vorqToKova, kovaToVorq);
        QVERIFY(forward == Direction::Forward);
        QVERIFY(backward == Direction::Inverse);
        // The contents of the three tables are alike, so only their addresses can show that each
        // pair has its own.
        QVERIFY(QuorvaneStandard::correctionBetween(0, 1, forward) != vorqToKova);
        QVERIFY(QuorvaneStandard::correctionBetween(1, 2, forward) != vorqToKova);
        QVERIFY(!QuorvaneStandard::correctionBetween(1, 1, forward));
        QVERIFY(!QuorvaneStandard::correctionBetween(-1, 1, forward));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuorvaneStandard)
#include "tst_QuorvaneStandard.moc"
