#include "PatchColumnWidget.h"
#include "TestEnvironment.h"

#include <QFrame>
#include <QLabel>

namespace {

QList<QFrame*> patchesOf(PatchColumnWidget& column)
{
    QList<QFrame*> patches;
    for (QFrame* frame : column.findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QLabel*>(frame))
            patches.append(frame);
    }
    return patches;
}

}

class TestPatchColumnWidget : public QObject
{
    Q_OBJECT
private slots:
    void patchesLieOnePatchHeightApart_data()
    {
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("offset");
        QTest::addColumn<int>("firstTop");
        QTest::newRow("offset, no margin") << 0 << true << 10;
        QTest::newRow("no offset, no margin") << 0 << false << 0;
        QTest::newRow("offset, compact margin") << 2 << true << 12;
    }

    void patchesLieOnePatchHeightApart()
    {
        QFETCH(int, margin);
        QFETCH(bool, offset);
        QFETCH(int, firstTop);
        PatchColumnWidget column(5, 54, 26, 10, margin, 10, offset, "1", nullptr);
        const QList<QFrame*> patches = patchesOf(column);
        QCOMPARE(patches.size(), 5);
        for (int i = 0; i < patches.size(); ++i)
            QCOMPARE(patches.at(i)->geometry(), QRect(margin, firstTop + i * 26, 54, 36));
    }

    void columnSizeIsFixedAndEqualWithOrWithoutOffset()
    {
        PatchColumnWidget shifted(5, 54, 26, 10, 0, 10, true, "1", nullptr);
        PatchColumnWidget straight(5, 54, 26, 10, 0, 10, false, "2", nullptr);
        QCOMPARE(shifted.size(), straight.size());
        QCOMPARE(shifted.minimumSize(), shifted.maximumSize());
        QCOMPARE(shifted.width(), 54);
        // Offset, five steps, the last patch's extra height and the label.
        QVERIFY(shifted.height() > 10 + 5 * 26 + 10);
    }

    void labelIsHiddenWhenEmpty()
    {
        PatchColumnWidget labelled(3, 54, 26, 10, 0, 10, false, "7", nullptr);
        PatchColumnWidget compact(3, 54, 26, 10, 2, 10, false, QString(), nullptr);
        auto* label = labelled.findChild<QLabel*>();
        QCOMPARE(label->text(), QString("7"));
        QVERIFY(!label->isHidden());
        QVERIFY(label->geometry().top() >= 10 + 3 * 26 + 10);
        QVERIFY(compact.findChild<QLabel*>()->isHidden());
        QCOMPARE(compact.height(), 2 + 10 + 3 * 26 + 10 + 2);
    }

    void patchColoursAreShown()
    {
        PatchColumnWidget column(3, 54, 26, 10, 0, 10, true, QString(), nullptr);
        const QList<QColor> colours{QColor(255, 0, 0), QColor(0, 160, 0), QColor(20, 40, 200)};
        for (int i = 0; i < colours.size(); ++i)
            column.setPatchColor(i, colours.at(i));
        column.setPatchColor(3, Qt::yellow);
        column.setPatchColor(-1, Qt::yellow);
        const QImage image = column.grab().toImage();
        for (int i = 0; i < colours.size(); ++i)
            QCOMPARE(image.pixelColor(27, 10 + i * 26 + 13), colours.at(i));
    }
};

PALIMOR_TEST_MAIN(TestPatchColumnWidget)
#include "tst_PatchColumnWidget.moc"
