/*
 * Checks how MeasurementOrder::check finds the order in which a row of patches was measured, by
 * comparing RGB distances to the targets. It answers 0 for forward, 1 for reversed, 2 and 3 for
 * the same two with an extra colour in front, and 4 for a measurement that fits none. The
 * tolerance scales the limits: the expected log texts give 230.4 per patch at 0.6, which is 384
 * times the tolerance, and a limit for the sums of that value times the number of targets. The
 * failure tests read the log to see which of the rules refused.
 */
#include "FileUtilities.h"
#include "MeasurementOrder.h"
#include "TestEnvironment.h"

namespace {

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + "TintoraLogger.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QList<QColor> ramp(int count)
{
    // Neighbouring colours differ in all three channels, so forward and reversed give different
    // sums. The count must stay at 13 or below, since i * 20 would pass 255 at i = 13.
    QList<QColor> colors;
    for (int i = 0; i < count; ++i)
        colors.append(QColor(i * 20, 255 - i * 20, (i * 53) % 256));
    return colors;
}

QList<QColor> reversed(QList<QColor> colors)
{
    std::reverse(colors.begin(), colors.end());
    return colors;
}

QList<QColor> withExtraFirst(QList<QColor> colors)
{
    // A dark grey that does not occur in the ramp, so it cannot be taken for one of the targets.
    colors.prepend(QColor(7, 7, 7));
    return colors;
}

QList<QColor> withExtraLast(QList<QColor> colors)
{
    colors.append(QColor(7, 7, 7));
    return colors;
}

}

Q_DECLARE_METATYPE(QList<QColor>)

class TestMeasurementOrder : public QObject
{
    Q_OBJECT
private slots:
    void orders_data()
    {
        QTest::addColumn<QList<QColor>>("targets");
        QTest::addColumn<QList<QColor>>("measured");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("result");
        const QList<QColor> targets = ramp(8);
        // At 1.5 the patch limit is 576, above the largest possible RGB distance of about 441.67,
        // so the order in these rows is decided by the sums alone.
        QTest::newRow("identical") << targets << targets << 1.5 << 0;
        QTest::newRow("reversed") << targets << reversed(targets) << 1.5 << 1;
        QTest::newRow("extra last") << targets << withExtraLast(targets) << 1.5 << 0;
        QTest::newRow("extra last, reversed") << targets << withExtraLast(reversed(targets)) << 1.5 << 1;
        QTest::newRow("extra first") << targets << withExtraFirst(targets) << 1.5 << 2;
        QTest::newRow("extra first, reversed") << targets << withExtraFirst(reversed(targets)) << 1.5 << 3;
        QTest::newRow("one target, one measured") << ramp(1) << ramp(1) << 0.0 << 0;
        // With a single target the distance is not judged: red and blue against green pass even at
        // tolerance 0.
        QTest::newRow("one target, two measured") << ramp(1) << QList<QColor>{Qt::red, Qt::blue} << 0.0 << 0;
        QTest::newRow("empty") << QList<QColor>() << QList<QColor>() << 0.6 << 0;
        const QList<QColor> grey{QColor(100, 100, 100), QColor(100, 100, 100)};
        // Forward and reversed both sum to 0 here; on equal sums the forward order is reported.
        QTest::newRow("tie goes to forward") << grey << grey << 0.6 << 0;
        const QList<QColor> black{Qt::black, Qt::black, Qt::black};
        const QList<QColor> white{Qt::white, Qt::white, Qt::white};
        QTest::newRow("worst case passes at 1.5") << black << white << 1.5 << 0;
        // Each patch is 441.67 off, under the 576 of the row above but over 230.4 here.
        QTest::newRow("worst case fails at 0.6") << black << white << 0.6 << 4;
    }

    void orders()
    {
        QFETCH(QList<QColor>, targets);
        QFETCH(QList<QColor>, measured);
        QFETCH(double, tolerance);
        QFETCH(int, result);
        QCOMPARE(MeasurementOrder::check(targets, measured, tolerance), result);
    }

    void wrongSizesAreRefused()
    {
        // The measured list may have as many colours as the targets or one more; two more or one
        // fewer is refused.
        QCOMPARE(MeasurementOrder::check(ramp(10), ramp(12), 1.5), 4);
        QCOMPARE(MeasurementOrder::check(ramp(10), ramp(9), 1.5), 4);
        QVERIFY(mainLogText().contains("ERROR"));
        // Counts over the whole log, one line for each refused call, so an earlier test that logs
        // this text would break it.
        QCOMPARE(mainLogText().count("Data set does not match."), 2);
    }

    void patchFarOffBothWaysFailsAtOnce()
    {
        // Second patch of three is 300 away from both its partners; limit 230.4.
        const QList<QColor> targets{QColor(0, 0, 0), QColor(255, 255, 255), QColor(0, 0, 0)};
        // The middle patch is its own partner in both directions: 173 off in each channel gives
        // sqrt(3) * 173, about 299.6. That is why one value fills both places in the text.
        const QList<QColor> measured{QColor(0, 0, 0), QColor(82, 82, 82), QColor(0, 0, 0)};
        const QString expected = QStringLiteral(
            "MeasureOrder_Invalid at PatchIndex[1]: deltaForward:[%1] - deltaBackward[%1] - magicNumber[230.4]")
            .arg(std::sqrt(3.0) * 173);
        QCOMPARE(MeasurementOrder::check(targets, measured, 0.6), 4);
        QVERIFY2(mainLogText().contains(expected), qPrintable(mainLogText()));
        QVERIFY(!mainLogText().contains("Target : R["));
    }

    void shiftedPatchFarOffFails()
    {
        const QList<QColor> targets{QColor(0, 0, 0), QColor(255, 255, 255)};
        // Plain reversed order would match exactly, as measured[1] is black and measured[0] white;
        // still, a patch that is far off in both shifted directions is enough to refuse.
        const QList<QColor> measured{QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 0)};
        // Index 0: shifted forward is measured[1], shifted backward measured[2], both black: fine.
        // Index 1 (white): measured[2] and measured[1], both black: 441.67 > 230.4.
        QCOMPARE(MeasurementOrder::check(targets, measured, 0.6), 4);
        QVERIFY(mainLogText().contains("MeasureOrder_Invalid at PatchIndex[1]: deltaForward_shifted:["));
    }

    void farOffForwardButCloseBackwardOnlyWeighs()
    {
        // Forward distances 200 each are above no limit alone when the
        // backward partner is close; order decision: reverse.
        const QList<QColor> targets{QColor(0, 0, 0), QColor(0, 0, 200)};
        const QList<QColor> measured{QColor(0, 0, 200), QColor(0, 0, 0)};
        // The patch limit is 38.4 and each patch is 200 off forward but 0 off backward. A patch is
        // refused only when both are over the limit, so the backward sum of 0 decides.
        QCOMPARE(MeasurementOrder::check(targets, measured, 0.1), 1);
    }

    void sumsOverTheLimitFail()
    {
        // Black targets; no patch is off both ways (limit 96), yet the sums
        // of 250 and 90 (340) exceed the limit sum 192 in both directions.
        const QList<QColor> targets{Qt::black, Qt::black};
        // Index 0 is 250 off forward and 90 backward, index 1 the other way round, so each patch
        // has one distance under 96.
        const QList<QColor> measured{QColor(0, 0, 250), QColor(0, 0, 90)};
        QCOMPARE(MeasurementOrder::check(targets, measured, 0.25), 4);
        QVERIFY(mainLogText().contains(
            "MeasureOrder_Invalid: deltaForward_sum:[340] - deltaBackward_sum[340] - list_overLimit_sum[192]"));
    }

    void shiftedSumsDecide()
    {
        const QList<QColor> targets{Qt::black, Qt::black};
        // Shifted sums over the limit sum as well: refused.
        QCOMPARE(MeasurementOrder::check(targets, {QColor(0, 0, 250), QColor(0, 0, 90), QColor(0, 0, 250)}, 0.25), 4);
        QVERIFY(mainLogText().contains(
            "MeasureOrder_Invalid: deltaForwardShift_sum:[340] - deltaBackwardShift_sum[340] - list_overLimit_sum[192]"));
        // Plain sums over, shifted sums under: the extra first colour wins.
        QCOMPARE(MeasurementOrder::check(targets, {QColor(0, 0, 250), QColor(0, 0, 90), QColor(0, 0, 10)}, 0.25), 2);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestMeasurementOrder)
#include "tst_MeasurementOrder.moc"
