#include "DragIntroWidget.h"
#include "HeadsUpHelpWidget.h"
#include "WidgetMask.h"
#include "TestEnvironment.h"

#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>

namespace {

QVariant nativeSetting(const QString& key)
{
    return QSettings("Marendo", "Tintora").value(key);
}

void storeNativeSetting(const QString& key, const QVariant& value)
{
    QSettings store("Marendo", "Tintora");
    if (value.isValid())
        store.setValue(key, value);
    else
        store.remove(key);
    store.sync();
}

}

class TestFadingOverlays : public QObject
{
    Q_OBJECT
private slots:
    void maskStartsEmptyAndTransparent()
    {
        QWidget bar;
        WidgetMask mask(&bar);
        QCOMPARE(mask.property("opacity").toInt(), 0);
        QVERIFY(mask.geometry().isEmpty());
        QVERIFY(mask.acceptDrops());
    }

    void maskFadesInOverTheRectangleAndOutToNothing()
    {
        QWidget bar;
        bar.resize(600, 120);
        auto* mask = new WidgetMask(&bar);
        auto* button = new QWidget(&bar);
        bar.show();
        mask->fadeInAt(QRect(10, 5, 400, 100));
        QCOMPARE(mask->geometry(), QRect(10, 5, 400, 100));
        QCOMPARE(bar.children().last(), mask);
        QVERIFY(mask->opacity() < 150);
        QTRY_COMPARE_WITH_TIMEOUT(mask->opacity(), 150, 600);
        Q_UNUSED(button);

        mask->fadeOut();
        QCOMPARE(mask->opacity(), 150);
        QVERIFY(!mask->geometry().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(mask->opacity(), 0, 600);
        QTRY_VERIFY(mask->geometry().isEmpty());
    }

    void maskPassesDropsOn()
    {
        QWidget bar;
        WidgetMask mask(&bar);
        QList<QDropEvent*> drops;
        connect(&mask, &WidgetMask::sgDropFile, this, [&drops](QDropEvent* event) { drops.append(event); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/tmp/display.icc")});
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&mask, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&mask, &drop);
        QCOMPARE(drops.count(), 1);
        QCOMPARE(drops.at(0), &drop);
    }

    void dragIntroFadesInAndReportsItself()
    {
        storeNativeSetting("Show Drag Intro", false);
        QWidget bar;
        bar.resize(600, 120);
        bar.show();
        auto* intro = new DragIntroWidget(&bar);
        intro->hide();
        QSignalSpy updates(intro, &DragIntroWidget::sgDragIntroWidgetUpdate);
        intro->fadeIn();
        QCOMPARE(updates.count(), 1);
        QCOMPARE(updates.at(0).at(0).toBool(), true);
        QVERIFY(!intro->findChild<QCheckBox*>()->isChecked());
        QCOMPARE(nativeSetting("Show Drag Intro").toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(intro->opacity(), 240, 600);
        QTRY_COMPARE(updates.count(), 2);
        QCOMPARE(updates.at(1).at(0).toBool(), true);
        QVERIFY(intro->isVisible());

        intro->fadeOut();
        QTRY_COMPARE_WITH_TIMEOUT(updates.count(), 3, 600);
        QCOMPARE(updates.at(2).at(0).toBool(), false);
        QCOMPARE(intro->opacity(), 0);
        QVERIFY(intro->isHidden());
    }

    void dragIntroBoxWritesItsSetting()
    {
        storeNativeSetting("Show Drag Intro", true);
        DragIntroWidget intro(nullptr);
        intro.fadeIn();
        auto* box = intro.findChild<QCheckBox*>();
        QVERIFY(box->isChecked());
        box->click();
        QCOMPARE(nativeSetting("Show Drag Intro").toBool(), false);
        QVERIFY(!intro.isShownAtStartup());
        box->click();
        QCOMPARE(nativeSetting("Show Drag Intro").toBool(), true);
    }

    void hintReadsItsStoredAnswer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no key") << QString() << QVariant() << true;
        QTest::newRow("nothing stored") << "ShowScannerGuiHint" << QVariant() << true;
        QTest::newRow("stored false") << "ShowOptimizeGuiHint" << QVariant(false) << false;
        QTest::newRow("stored true") << "ShowOptimizeGuiHint" << QVariant(true) << true;
        QTest::newRow("unreadable") << "ShowOptimizeGuiHint" << QVariant("maybe") << true;
    }

    void hintReadsItsStoredAnswer()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        if (!key.isEmpty())
            storeNativeSetting(key, stored);
        HeadsUpHelpWidget hint(nullptr);
        QVERIFY(hint.settingsKey.isEmpty());
        hint.settingsKey = key;
        QCOMPARE(hint.isShownAtStartup(), shown);
        hint.fadeIn();
        QCOMPARE(hint._showAtStartupCheckBox->isChecked(), shown);
    }

    void hintFadesInAndOut()
    {
        QWidget page;
        page.resize(500, 400);
        page.show();
        auto* hint = new HeadsUpHelpWidget(&page);
        hint->settingsKey = "ShowScannerGuiHint";
        hint->lblTitle->setText("Load target for scanner profiling");
        hint->legendWidget->hide();
        hint->fadeOut();
        QTRY_VERIFY(hint->isHidden());

        hint->fadeIn();
        QVERIFY(hint->isVisible());
        QVERIFY(hint->opacity() < 200);
        QTRY_COMPARE_WITH_TIMEOUT(hint->opacity(), 200, 700);
        QTest::qWait(50);
        QVERIFY(hint->isVisible());

        hint->btnClose->click();
        QVERIFY(hint->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(hint->isHidden(), 700);
        QCOMPARE(hint->opacity(), 0);
    }

    void hintBoxStoresUnderItsKeyOnly()
    {
        HeadsUpHelpWidget hint(nullptr);
        const QStringList keysBefore = QSettings("Marendo", "Tintora").allKeys();
        hint._showAtStartupCheckBox->setChecked(!hint._showAtStartupCheckBox->isChecked());
        QCOMPARE(QSettings("Marendo", "Tintora").allKeys(), keysBefore);

        hint.settingsKey = "ShowOptimizeGuiHint";
        hint._showAtStartupCheckBox->setChecked(true);
        hint._showAtStartupCheckBox->setChecked(false);
        QCOMPARE(nativeSetting("ShowOptimizeGuiHint"), QVariant(false));
        hint._showAtStartupCheckBox->setChecked(true);
        QCOMPARE(nativeSetting("ShowOptimizeGuiHint").toBool(), true);
    }
};

PALIMOR_TEST_MAIN(TestFadingOverlays)
#include "tst_FadingOverlays.moc"
