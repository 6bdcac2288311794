#include "QuvShrinkWidget.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A shown page holding one section at the geometry.
struct SectionOnPage
{
    explicit SectionOnPage(const QRect& geometry)
        : section(new QuvShrinkWidget(&page))
    {
        page.resize(400, 400);
        page.show();
        section->setGeometry(geometry);
    }

    QWidget page;
    QuvShrinkWidget* section;
};

}

class TestQuvShrinkWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void remembersLargestSizeAndLatestPosition()
    {
        SectionOnPage fixture(QRect(10, 20, 200, 120));
        QuvShrinkWidget* section = fixture.section;
        section->resize(150, 80);
        section->move(30, 40);
        QCOMPARE(section->fullGeometry(), QRect(30, 40, 200, 120));
    }

    void collapseHidesAtZeroHeightAndExpandRestores()
    {
        SectionOnPage fixture(QRect(10, 20, 200, 120));
        QuvShrinkWidget* section = fixture.section;
        QVERIFY(section->isVisible());

        section->collapse();
        QVERIFY(section->isHidden());
        QCOMPARE(section->height(), 0);
        QCOMPARE(section->fullGeometry(), QRect(10, 20, 200, 120));

        section->expand();
        QVERIFY(section->isVisible());
        QTRY_COMPARE(section->geometry(), QRect(10, 20, 200, 120));
    }

    void expandAnimatesFromZeroHeight()
    {
        SectionOnPage fixture(QRect(0, 0, 100, 300));
        QuvShrinkWidget* section = fixture.section;
        section->collapse();
        section->expand();
        QCOMPARE(section->height(), 0);
        QTRY_COMPARE(section->height(), 300);
    }

    void scheduledSlotsKeepTheirDelays()
    {
        SectionOnPage fixture(QRect(0, 0, 100, 100));
        QuvShrinkWidget* section = fixture.section;

        section->scheduleHide();
        QTest::qWait(300);
        QVERIFY(section->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(section->isHidden(), 1000);

        section->scheduleShow();
        QVERIFY(section->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(section->isVisible(), 1000);
        QTRY_COMPARE(section->geometry(), QRect(0, 0, 100, 100));
    }

    void slotsActAtOnce()
    {
        SectionOnPage fixture(QRect(0, 0, 100, 100));
        QuvShrinkWidget* section = fixture.section;
        section->onHide();
        QVERIFY(section->isHidden());
        section->onShow();
        QVERIFY(section->isVisible());
    }

    void worksInsideALayout()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* section = new QuvShrinkWidget(&page);
        auto* rows = new QVBoxLayout(section);
        rows->addWidget(new QLabel("Profile name"));
        layout->addWidget(section);
        auto* below = new QLabel("below", &page);
        layout->addWidget(below);
        page.resize(300, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int belowTop = below->y();
        section->collapse();
        QTRY_VERIFY(below->y() < belowTop);
        section->expand();
        QTRY_COMPARE(below->y(), belowTop);
    }

    // A section collapsed before its page was first shown (its state read
    // from the settings) opens with its rows, not as an empty block.
    void sectionCollapsedBeforeItWasShownOpensWithItsRows()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* section = new QuvShrinkWidget(&page);
        auto* rows = new QVBoxLayout(section);
        auto* row = new QLabel("Patch width:");
        rows->addWidget(row);
        rows->addWidget(new QLabel("Patch height:"));
        layout->addWidget(section);
        layout->addStretch();
        section->collapse();
        page.resize(300, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        section->expand();
        QTRY_VERIFY(section->height() >= section->sizeHint().height());
        QTest::qWait(300);
        QVERIFY(section->height() >= section->sizeHint().height());
        QVERIFY(row->isVisible());
        QVERIFY(row->geometry().bottom() < section->height());
    }

    // A section below a heading, collapsed before its page was first shown
    // or while the rows above it changed, opens in its own place under the
    // heading, not over it at a place it had before.
    void sectionOpensWhereItsLayoutPutsIt_data()
    {
        QTest::addColumn<bool>("collapsedBeforeShown");
        QTest::newRow("collapsed before shown") << true;
        QTest::newRow("rows above changed while collapsed") << false;
    }
    void sectionOpensWhereItsLayoutPutsIt()
    {
        QFETCH(bool, collapsedBeforeShown);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* heading = new QLabel("Chart 400 Patches", &page);
        heading->setFixedHeight(40);
        layout->addWidget(heading);
        auto* extra = new QLabel("Printer", &page);
        extra->setFixedHeight(60);
        extra->setVisible(!collapsedBeforeShown);
        layout->addWidget(extra);
        auto* section = new QuvShrinkWidget(&page);
        auto* rows = new QVBoxLayout(section);
        auto* row = new QLabel("Use legacy charts:");
        rows->addWidget(row);
        layout->addWidget(section);
        layout->addStretch();
        if (collapsedBeforeShown)
            section->collapse();
        page.resize(300, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        if (!collapsedBeforeShown) {
            section->collapse();
            extra->hide();
            QTest::qWait(20);
        }
        section->expand();
        QTest::qWait(350);
        QVERIFY(section->isVisible());
        QCOMPARE(section->y(), heading->geometry().bottom() + 1 + layout->spacing());
        QVERIFY(section->height() >= section->sizeHint().height());
    }

    void paintsItsBackgroundPictureWhenSwitchedOn()
    {
        QuvShrinkWidget section(nullptr);
        section.resize(360, 195);
        section.setBackgroundPicture(":/2.png");
        const QImage plain = section.grab().toImage();
        section.setPaintsBackgroundPicture(true);
        const QImage painted = section.grab().toImage();
        const QImage picture(":/2.png");
        QVERIFY(!picture.isNull());
        QCOMPARE(painted.pixelColor(3, 3), picture.pixelColor(3, 3));
        QCOMPARE(painted.pixelColor(110, 100), picture.pixelColor(110, 100));
        QVERIFY(plain.pixelColor(110, 100) != picture.pixelColor(110, 100));
        section.setPaintsBackgroundPicture(false);
        QCOMPARE(section.grab().toImage().pixelColor(110, 100), plain.pixelColor(110, 100));
    }
};

PALIMOR_TEST_MAIN(TestQuvShrinkWidget)
#include "tst_QuvShrinkWidget.moc"
