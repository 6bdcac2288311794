/*
 * Checks that a copied BlackCoordinate does not follow changes to its source or the reverse, and
 * that both strength mappers pass 0 to 8 through and answer other inputs with -1.
 */
#include "BlackCoordinate.h"
#include "TestEnvironment.h"

#include <QList>

class TestBlackCoordinate : public QObject
{
    Q_OBJECT
private slots:
    void copiesAreIndependent()
    {
        BlackCoordinate first(0.25, 0.75);
        BlackCoordinate copy = first;
        QCOMPARE(copy.x(), 0.25);
        QCOMPARE(copy.y(), 0.75);
        copy.setCoordinate(0.5, 0.1);
        QCOMPARE(first.x(), 0.25);
        QCOMPARE(first.y(), 0.75);
        QList<BlackCoordinate> curve{first, copy};
        QCOMPARE(curve[1].x(), 0.5);
    }

    void strengthCodes()
    {
        // Runs three steps past each end of the valid range, so the limits are covered: 8 stays 8,
        // while 9 becomes -1.
        for (int value = -3; value <= 11; ++value) {
            const int expected = value >= 0 && value <= 8 ? value : -1;
            QCOMPARE(ucrGcrStrengthFromIndex(value), expected);
            QCOMPARE(ucrGcrIndexFromStrength(value), expected);
        }
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestBlackCoordinate)
#include "tst_BlackCoordinate.moc"
