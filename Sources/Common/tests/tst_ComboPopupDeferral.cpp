/*
 * Checks that an application-wide event filter puts off the making of combo box popups while a box
 * is hidden, without losing fonts or sizes set meanwhile. Each test gets a new filter and style
 * sheet from init, and cleanup removes both again.
 */
#include "ComboPopupDeferral.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The popup of a combo box is a child widget that is a window of its own, so counting such
// children finds it without creating it.
int popupCount(const QComboBox& box)
{
    int count = 0;
    for (const QWidget* child : box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        count += child->isWindow() ? 1 : 0;
    return count;
}

// QComboBox::view() makes the popup if there is none yet. Use popupCount first where the absence
// of a popup matters.
QWidget* popupOf(const QComboBox& box)
{
    return box.view() ? box.view()->window() : nullptr;
}

}

class TestComboPopupDeferral : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The selector matches a widget whose styleSheet property is the plain word setuppage, so
        // that word acts as a tag and the rule reaches the widgets inside the page.
        qApp->setStyleSheet(QStringLiteral("*[styleSheet=setuppage] * { font-size: 11px; }"));
        m_deferral = new ComboPopupDeferral(this);
        qApp->installEventFilter(m_deferral);
    }

    void cleanup()
    {
        // Deleting the filter also takes it off the application, as QObject's destructor does.
        delete m_deferral;
        qApp->setStyleSheet(QString());
    }

    // A page styled and given fonts while hidden makes no popups; shown, each
    // box has its popup in its own font and a size for that font.
    void heldUntilShown()
    {
        QWidget page;
        page.setStyleSheet(QStringLiteral("setuppage"));
        auto* layout = new QVBoxLayout(&page);
        auto* box = new QComboBox(&page);
        box->addItems({QStringLiteral("Perceptual"), QStringLiteral("Relative colorimetric")});
        layout->addWidget(box);
        // Applies the style sheet while the page is still hidden; the 11 pixels checked next show
        // that it took effect.
        page.ensurePolished();
        QCOMPARE(box->font().pixelSize(), 11);
        const QSize plainHint = box->sizeHint();
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        QCOMPARE(popupCount(*box), 0);

        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(popupCount(*box), 1);
        QVERIFY2(box->sizeHint().width() > plainHint.width(), "the box's size follows the font it was given while hidden");
        QVERIFY(popupOf(*box)->font().bold());
        QCOMPARE(popupOf(*box)->font().pixelSize(), 11);
    }

    // A box on screen takes a new font at once, and so does the popup of a
    // hidden box that has one.
    void shownOrMadeBoxesNotHeld()
    {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* shown = new QComboBox(&page);
        auto* hidden = new QComboBox(&page);
        shown->addItem(QStringLiteral("Relative colorimetric"));
        hidden->addItem(QStringLiteral("Relative colorimetric"));
        layout->addWidget(shown);
        layout->addWidget(hidden);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Makes the popup before the box is hidden, which sets up the second case: hidden, but
        // with a popup that has to follow the font.
        hidden->view();
        hidden->hide();

        QFont bold = shown->font();
        bold.setBold(true);
        const QSize before = shown->sizeHint();
        shown->setFont(bold);
        QVERIFY(shown->sizeHint().width() > before.width());
        QVERIFY(popupOf(*shown)->font().bold());

        hidden->setFont(bold);
        QVERIFY(popupOf(*hidden)->font().bold());
    }

private:
    ComboPopupDeferral* m_deferral = nullptr;
};

PALIMOR_TEST_MAIN(TestComboPopupDeferral)
#include "tst_ComboPopupDeferral.moc"
