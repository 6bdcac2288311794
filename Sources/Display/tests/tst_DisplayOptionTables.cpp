/*
 * Checks the tables that turn integer codes into shown names, and the rule that turns a
 * correction-set name into a number and a technology. Each test fetches its tables afresh and
 * builds its own matrices, so the slots share no state and need no fixed order. A slot ending in
 * _data supplies rows; Qt Test then runs the slot of the same name once per row, and QFETCH reads
 * the columns by name and type.
 */
#include "CalibrationMatrix.h"
#include "DisplayMeasurementInfo.h"
#include "DisplayOptionTables.h"
#include "DisplayTechnologyNames.h"
#include "TestEnvironment.h"

#include <QtTest>

using NameTable = QMap<int, QString>;

// The name tables of the display setting steps and the display technology
// and correction-set tables.
class tst_DisplayOptionTables : public QObject
{
    Q_OBJECT

private slots:
    void tablesListTheirNamesInCodeOrder_data()
    {
        QTest::addColumn<NameTable>("table");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("patch-set sizes") << patchSetSizeNames() << QStringList{"Small", "Medium", "Large"};
        QTest::newRow("gamma types") << gammaTypeNames() << QStringList{"Standard (default)", "Custom", "sRGB"};
        QTest::newRow("profile types") << DisplayMeasurementInfo::profileTypeNames()
                                       << QStringList{"Table based", "Matrix based (default)"};
        QTest::newRow("IccMAX profile types") << DisplayMeasurementInfo::iccMaxProfileTypeNames()
                                              << QStringList{"Table based", "Matrix based (default)"};
    }
    void tablesListTheirNamesInCodeOrder()
    {
        QFETCH(NameTable, table);
        QFETCH(QStringList, names);
        // QMap returns its values in ascending key order, so comparing the plain list also checks
        // the order of the codes. Gaps between codes do not show here; namesAndCodes() checks the
        // keys of two tables.
        QCOMPARE(QStringList(table.values()), names);
    }

    void namesAndCodes()
    {
        QCOMPARE(patchSetSizeNames().keys(), (QList<int>{0, 1, 2}));
        // Codes are not row positions: "Matrix based (default)" is the second name but has code 2,
        // so a list index must not be used as a code.
        QCOMPARE(DisplayMeasurementInfo::iccMaxProfileTypeNames().keys(), (QList<int>{0, 2}));
        // A code outside a table has no name; a text outside it gives 0 at the users.
        QCOMPARE(patchSetSizeNames().value(5), QString());
        // "Linear" is not in the table, so key() hands back its second argument, 0. For "sRGB" the
        // same call finds the stored code, 2.
        QCOMPARE(gammaTypeNames().key(QStringLiteral("Linear"), 0), 0);
        QCOMPARE(gammaTypeNames().key(QStringLiteral("sRGB"), 0), 2);
    }

    void aChangedCopyLeavesTheTable()
    {
        QMap<int, QString> copy = gammaTypeNames();
        // Writing to the copy makes QMap detach from the shared data first, so a later call to the
        // table function must still show "Custom" at 1 and three entries.
        copy[1] = QStringLiteral("Changed");
        copy.remove(2);
        QCOMPARE(gammaTypeNames().value(1), QStringLiteral("Custom"));
        QCOMPARE(gammaTypeNames().size(), 3);
        QCOMPARE(gammaTypeNames(), gammaTypeNames());
    }

    void gammaConverters_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("converted");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("2") << 2 << 2;
        // 3 and -1 lie just outside the accepted range on either side. Both converters answer -1
        // there instead of clamping, and pass 0 and 2 through unchanged.
        QTest::newRow("3") << 3 << -1;
        QTest::newRow("-1") << -1 << -1;
        QTest::newRow("large") << 1000 << -1;
    }
    void gammaConverters()
    {
        QFETCH(int, value);
        QFETCH(int, converted);
        QCOMPARE(gammaTypeToEngine(value), converted);
        QCOMPARE(gammaTypeFromEngine(value), converted);
    }

    void technologyTable()
    {
        const QMap<int, QString> names = displayTechnologyNames();
        QCOMPARE(names.size(), 25);
        QCOMPARE(names.value(1), QStringLiteral("Custom"));
        QCOMPARE(names.value(25), QStringLiteral("Custom"));
        QCOMPARE(names.value(9), QStringLiteral("White LED"));
        QCOMPARE(names.value(20), QStringLiteral("Projector (RGBW Filter Wheel"));
        // Codes 1 and 25 share the name "Custom", so 25 entries hold 24 different names. The name
        // alone cannot tell these two codes apart.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), 24);
    }

    void correctionSetNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("technology");
        QTest::newRow("type 9") << "Generic Type 9" << 9 << "White LED";
        QTest::newRow("type 1") << "Generic Type 1" << 1 << "Custom";
        QTest::newRow("type 22") << "Generic Type 22" << 22 << "Projector";
        // The number in the name is not always the index: 23 belongs to "__Generic CMF__", so
        // "Generic Type 23" gives 24, while "Generic Type 24" is unknown and gives 0.
        QTest::newRow("type 23 is 24") << "Generic Type 23" << 24 << "PFS Phosphor";
        QTest::newRow("generic CMF") << "__Generic CMF__" << 23 << "Generic";
        QTest::newRow("own set") << "JTF3928" << 25 << "Custom";
        // Names must match exactly. Another case or a trailing blank gives 0, and a new matrix
        // then has an empty technology.
        QTest::newRow("lower case") << "generic type 9" << 0 << "";
        QTest::newRow("trailing blank") << "Generic Type 9 " << 0 << "";
        QTest::newRow("type 24") << "Generic Type 24" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
    }
    void correctionSetNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, technology);
        QCOMPARE(cmfIndexFromName(name), number);
        // Each row needs a new matrix, because an unknown name leaves the earlier technology in
        // place and a reused object would carry it into the rows that expect an empty text.
        CalibrationMatrix matrix;
        matrix.setMatrixName(name);
        QCOMPARE(matrix.cmfIndex(), number);
        QCOMPARE(matrix.technologyName(), technology);
        QCOMPARE(matrix.matrixName(), name);
    }

    void unknownNameKeepsTheTechnology()
    {
        CalibrationMatrix matrix(QString(), QString(), QString(), QStringLiteral("OLED"), QString());
        QCOMPARE(matrix.cmfIndex(), 0);
        matrix.setMatrixName(QStringLiteral("Generic Type 15"));
        QCOMPARE(matrix.technologyName(), QStringLiteral("OLED"));
        // An unknown name is stored and gives index 0, but the technology stays as it was. Index 0
        // therefore does not mean that technologyName() is empty.
        matrix.setMatrixName(QStringLiteral("Vendor Set"));
        QCOMPARE(matrix.cmfIndex(), 0);
        QCOMPARE(matrix.technologyName(), QStringLiteral("OLED"));
        QCOMPARE(matrix.matrixName(), QStringLiteral("Vendor Set"));
    }

    void matricesTravelAsItemData()
    {
        CalibrationMatrix matrix;
        matrix.setMatrixName(QStringLiteral("Generic Type 12"));
        // The variant holds a copy of the matrix. The checks pin the type name known to the
        // meta-type system and show that the technology derived from the set name travels with the
        // copy.
        const QVariant data = QVariant::fromValue(matrix);
        QCOMPARE(QMetaType::typeName(data.userType()), "CalibrationMatrix");
        QCOMPARE(data.value<CalibrationMatrix>().technologyName(), QStringLiteral("RGB LED"));
    }

    void findingAMatrixByName()
    {
        QList<CalibrationMatrix> matrices;
        // The order of this list decides the results below, since the search ignores case and
        // returns the first name containing the text. Even the full name "GENERIC TYPE 1" gives 1,
        // the entry "Generic Type 10", although the exact name stands at 2.
        for (const char* name : {"__Generic CMF__", "Generic Type 10", "Generic Type 1", "JTF3928"}) {
            CalibrationMatrix matrix;
            matrix.setMatrixName(QLatin1String(name));
            matrices << matrix;
        }
        // "type 1" also occurs in "Generic Type 10", which comes first.
        QCOMPARE(indexOfMatrixName(matrices, QStringLiteral("type 1")), 1);
        QCOMPARE(indexOfMatrixName(matrices, QStringLiteral("GENERIC TYPE 1")), 1);
        QCOMPARE(indexOfMatrixName(matrices, QStringLiteral("jtf")), 3);
        QCOMPARE(indexOfMatrixName(matrices, QStringLiteral("Type 7")), -1);
        // An empty text is contained in any string, so the first entry matches; an empty list
        // gives -1.
        QCOMPARE(indexOfMatrixName(matrices, QString()), 0);
        QCOMPARE(indexOfMatrixName({}, QStringLiteral("x")), -1);
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_DisplayOptionTables)
#include "tst_DisplayOptionTables.moc"
