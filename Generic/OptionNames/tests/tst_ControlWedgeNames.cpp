/*
 * Checks the control wedge names and four G7 aim tables. An aim table maps a CMYK target, written
 * as text with two decimals, to a label and a patch type joined by a comma. Lookups match that
 * text exactly, so the rows build their keys through targetKey and lookUpByTarget then picks the
 * table by its number.
 */
#include "ControlWedgeNames.h"
#include "TestEnvironment.h"

namespace {

// The key a report forms from a patch's CMYK target.
QString targetKey(double c, double m, double y, double k)
{
    // Fixed notation pads as well as rounds: 40 becomes "40.00" and 0.001 becomes "0.00". Without
    // the padding a whole number would miss its row.
    return QString("%1,%2,%3,%4")
        .arg(c, 0, 'f', 2)
        .arg(m, 0, 'f', 2)
        .arg(y, 0, 'f', 2)
        .arg(k, 0, 'f', 2);
}

}

class TestControlWedgeNames : public QObject
{
    Q_OBJECT
private slots:
    void wedgeNames()
    {
        const OptionNameTable wedges = controlWedgeNames();
        QCOMPARE(wedges.size(), 14);
        QCOMPARE(wedges.value(0), QString("IDEAlliance ISO 12647-7 2009 Color Control Wedge"));
        QCOMPARE(wedges.value(10), QString("Ugra/Fogra Media Wedge CMYK V3 LFP"));
        QCOMPARE(wedges.value(15), QString("Japan Color Proof Equip/Operation Coated: Ostrel"));
        // These codes are gaps in the numbering, and a gap reads as an empty name.
        for (int missing : {6, 7, 16})
            QCOMPARE(OptionTable::name(wedges, missing), QString());
        QCOMPARE(OptionTable::code(wedges, "IT8-7-4 Color Control Wedge: Ostrel"), 4);
    }

    void table54InFull()
    {
        const G7AimTable expected{{"3.10,2.20,2.20,0.00", "C3.1 M2.2 Y2.2 K0,G7_GRAY"},
                                  {"10.20,7.40,7.40,0.00", "C10.2 M7.4 Y7.4 K0,G7_GRAY"},
                                  {"25.00,19.00,19.00,0.00", "C25 M19 Y19 K0,G7_HC"},
                                  {"50.00,40.00,40.00,0.00", "C50 M40 Y40 K0,G7_HR"},
                                  {"75.00,66.00,66.00,0.00", "C75 M66 Y66 K0,G7_SC"},
                                  {"100.00,100.00,100.00,0.00", "C100 M100 Y100 K0,G7_GRAY"}};
        // Compares whole maps, so an extra row fails the test just as a missing or altered one
        // does.
        QCOMPARE(g7AimTable54(), expected);
    }

    void tableSizes()
    {
        QCOMPARE(g7AimTable300().size(), 26);
        QCOMPARE(g7AimTable1650().size(), 22);
        // The second argument needs its own parentheses: QCOMPARE is a macro, and the commas
        // inside the braces would otherwise split it into several arguments.
        QCOMPARE(g7AimTable1617(),
                 (G7AimTable{{"50.00,40.00,40.00,0.00", "C50 M40 Y40 K0,G7_HR"},
                             {"100.00,100.00,100.00,0.00", "C100 M100 Y100 K0,G7_GRAY"}}));
    }

    void lookUpByTarget_data()
    {
        QTest::addColumn<int>("patches");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString c25 = targetKey(25.1, 18.82, 18.82, 0);
        const QString c498 = targetKey(49.8, 40, 40, 0);
        QTest::newRow("HC in 300") << 300 << c25 << "C25.1 M18.82 Y18.82 K0,G7_HC";
        // The same key, "25.10,18.82,18.82,0.00", is a G7_HC patch in table 300 but plain grey
        // here, so the type depends on the table and not on the target alone.
        QTest::newRow("grey in 1650") << 1650 << c25 << "C25.1 M18.82 Y18.82 K0,G7_GRAY";
        QTest::newRow("not in 54") << 54 << c25 << "";
        QTest::newRow("HR in 300") << 300 << c498 << "C49.8 M40 Y40 K0,G7_HR";
        QTest::newRow("HR in 1650") << 1650 << c498 << "C49.8 M40 Y40 K0,G7_HR";
        QTest::newRow("near HR in 1650") << 1650 << targetKey(50, 40, 40, 0) << "C50 M40 Y40 K0,G7_HR";
        QTest::newRow("HR near value not in 54") << 54 << c498 << "";
        // The inputs round to the key "12.55,9.02,9.02,0.00", which shows that a target with more
        // decimals still finds its row.
        QTest::newRow("two decimals agree") << 300 << targetKey(12.5512, 9.0249, 9.0249, 0.001)
                                            << "C12.55 M9.02 Y9.02 K0,G7_GRAY";
        QTest::newRow("shadow contrast") << 300 << targetKey(74.9, 65.88, 65.88, 0) << "C74.9 M65.88 Y65.88 K0,G7_SC";
        QTest::newRow("black 80") << 1650 << targetKey(100, 100, 100, 80) << "C100 M100 Y100 K80,G7_GRAY";
        QTest::newRow("black 80 not in 300") << 300 << targetKey(100, 100, 100, 80) << "";
    }

    void lookUpByTarget()
    {
        QFETCH(int, patches);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QMap<int, G7AimTable> tables{
            {54, g7AimTable54()}, {300, g7AimTable300()}, {1617, g7AimTable1617()}, {1650, g7AimTable1650()}};
        // Both value() calls return a default for an absent key, so an unknown table number would
        // look the same as an unknown target.
        QCOMPARE(tables.value(patches).value(key), value);
    }

    void highlightContrastOnlyIn54And300()
    {
        const auto countType = [](const G7AimTable& table, const QString& type) {
            int count = 0;
            // The comma makes the whole type field match, not just its tail. Each hit adds 1,
            // since true converts to 1.
            for (const QString& value : table)
                count += value.endsWith("," + type);
            return count;
        };
        QCOMPARE(countType(g7AimTable1650(), "G7_HC"), 0);
        // The two rows are the 49.8 and the 50 cyan targets looked up above.
        QCOMPARE(countType(g7AimTable1650(), "G7_HR"), 2);
        QCOMPARE(countType(g7AimTable300(), "G7_HC"), 1);
        // 23 grey rows and one G7_HC row leave two of the 26: the G7_HR row at 49.8 and the G7_SC
        // row at 74.9.
        QCOMPARE(countType(g7AimTable300(), "G7_GRAY"), 23);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestControlWedgeNames)
#include "tst_ControlWedgeNames.moc"
