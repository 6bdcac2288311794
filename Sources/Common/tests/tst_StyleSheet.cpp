/*
 * Checks the application's style sheet by applying it to real widgets and reading back what Qt
 * made of it: picture paths, parse messages, painted pixels, fonts, palette colours and tool tips.
 * The sheet comes from the compiled-in resources, which initTestCase must register before anything
 * opens ":/stylesheet.qss". The widget tests apply the sheet to qApp, give widgets a bare token as
 * their own style sheet, then show them and wait for exposure before they read results. Parse
 * messages arrive through a message handler that fills a list at file level.
 */
#include "LandingPage.h"
#include "StartUp.h"
#include "WorkflowSelector.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares an external function,
// which has to be found in the global namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

// Kept at file level because a Qt message handler is a plain function and cannot carry state of
// its own.
QStringList styleWarnings;

// Keeps only warnings that mention "stylesheet" in any case or "parse" in lower case. While it is
// installed, other messages are dropped and nothing is passed on to the earlier handler.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && (text.contains("stylesheet", Qt::CaseInsensitive) || text.contains("parse")))
        styleWarnings << text;
}

// Gives an empty string when the resource cannot be opened, so a missing sheet and an empty one
// look alike to callers.
QString sheetText()
{
    QFile file(":/stylesheet.qss");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}

class TestStyleSheet : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots and skips them when it fails, so an unreadable
    // sheet is reported once, here.
    void initTestCase()
    {
        registerResources();
        QVERIFY(!sheetText().isEmpty());
    }

    // Every picture the rules name is in the resource tree.
    void picturesExist()
    {
        // Captures from the colon up to the closing bracket, so "url(:/a/b.png)" yields
        // ":/a/b.png", which QFile accepts as it stands. Quoted paths and paths without the
        // leading colon do not match.
        const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
        auto matches = url.globalMatch(sheetText());
        int count = 0;
        while (matches.hasNext()) {
            const QString path = matches.next().captured(1);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            ++count;
        }
        // Without this floor the test would pass with no match at all, for example after a change
        // in how the sheet writes its paths.
        QVERIFY(count > 10);
    }

    // Widgets with every token are polished without a parse complaint.
    void sheetParses()
    {
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        QWidget page;
        page.setStyleSheet("setuppage");
        auto* layout = new QVBoxLayout(&page);
        const QStringList tokens = {"headline", "imageline", "darkline", "expandablebutton", "noneexpandablebutton",
                                    "datalabel", "btn_plus", "btn_minus", "btn_workflow", "minititlebar", "miniframe",
                                    "minibutton_left", "minibutton_center", "minibutton_right", "minibutton_single",
                                    "gray_text", "black_text", "mac_btn_single", "workflowlabel", "link_label",
                                    "link_button", "inkbutton", "big_text", "warning_bold", "tinyfont", "info_label",
                                    "info_label_title", "diagram", "progress_black_text", "boldwhitelabel", "minibutton"};
        // Tokens meant for labels go on push buttons too, since only the parsing matters here and
        // not the look. The page owns the buttons and deletes them.
        for (const QString& token : tokens) {
            auto* button = new QPushButton(token, &page);
            button->setStyleSheet(token);
            layout->addWidget(button);
        }
        styleWarnings.clear();
        // The handler covers showing and grabbing, because a widget is polished, and its rules are
        // resolved, at the latest when it is first shown.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Grabbing renders the page with its children, so messages that come up only during
        // painting are collected too.
        page.grab();
        qInstallMessageHandler(previous);
        QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join('\n')));
    }

    // The pages that carry "setuppage" themselves paint its dark background,
    // and the skin buttons on them keep their dark text.
    void setupPagesPaintTheirBackground()
    {
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        LandingPage landing;
        WorkflowSelector selector;
        // Both casts are needed because a braced list takes its element type from its members,
        // which must agree.
        for (QWidget* page : {static_cast<QWidget*>(&landing), static_cast<QWidget*>(&selector)}) {
            page->resize(400, 300);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
            const QImage image = page->grab().toImage();
            // Samples near the bottom right corner, at (397, 297) for a 400 by 300 image. The
            // offsets start from the image's own size, so they also hold when a high-density
            // screen yields a larger image.
            QCOMPARE(QColor(image.pixel(image.width() - 3, image.height() - 3)), QColor(80, 80, 80));
        }
        QPushButton* entry = landing.displayButton();
        // Style sheet colours enter the palette when a widget is polished, so this has to come
        // before the palette is read.
        entry->ensurePolished();
        QCOMPARE(entry->palette().color(QPalette::ButtonText), QColor(Qt::black));
    }

    void tokenLooks_data()
    {
        QTest::addColumn<bool>("insidePage");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("page text") << true << "" << 11 << false << QColor(Qt::white);
        QTest::newRow("headline") << true << "headline" << 14 << true << QColor(Qt::white);
        QTest::newRow("data label") << true << "datalabel" << 11 << true << QColor(Qt::white);
        QTest::newRow("workflow label") << false << "workflowlabel" << 12 << true << QColor(Qt::black);
        QTest::newRow("link label") << false << "link_label" << 11 << false << QColor(Qt::white);
    }

    // The sheet's font and colour win over what a form sets on the widget.
    void tokenLooks()
    {
        QFETCH(bool, insidePage);
        QFETCH(QString, token);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        QWidget holder;
        if (insidePage)
            holder.setStyleSheet("setuppage");
        auto* label = new QLabel("text", &holder);
        label->setStyleSheet(token);
        // No row expects 30 pixels or red, so a match cannot be left over from these form
        // settings.
        QFont formFont = label->font();
        formFont.setPixelSize(30);
        label->setFont(formFont);
        QPalette formPalette = label->palette();
        formPalette.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(formPalette);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        label->ensurePolished();
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    }

    void tokensInsideAndOutsidePages_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("insidePage");
        QTest::addColumn<int>("pixelSize"); // -1: not checked
        QTest::addColumn<int>("bold");      // -1: not checked
        QTest::addColumn<QColor>("colour"); // invalid: not checked
        QTest::addColumn<QColor>("disabledColour");
        const QColor none;
        const QColor white(Qt::white);
        const QColor black(Qt::black);
        const QColor gray(128, 128, 128);
        // The token's own size and colour, or the page's where it has none.
        const auto rows = [&](const char* token, bool button, int size, int bold, QColor colour, QColor disabled) {
            QTest::addRow("%s outside", token) << token << button << false << size << bold << colour << disabled;
            QTest::addRow("%s inside", token) << token << button << true << (size < 0 ? 11 : size) << bold
                                              << (colour.isValid() ? colour : white) << disabled;
        };
        rows("gray_text", false, -1, -1, gray, none);
        rows("black_text", false, -1, -1, black, none);
        rows("progress_black_text", false, -1, -1, black, none);
        rows("big_text", false, 18, 1, none, none);
        rows("warning_bold", false, -1, 1, QColor(220, 40, 40), none);
        rows("tinyfont", false, 9, -1, none, none);
        rows("info_label", false, 11, -1, none, none);
        rows("info_label_title", false, 12, 1, none, none);
        rows("boldwhitelabel", false, -1, 1, white, none);
        rows("diagram", false, -1, -1, black, none);
        rows("workflowlabel", false, 12, 1, black, none);
        rows("link_label", false, 11, -1, white, QColor(180, 180, 180));
        rows("minibutton_left", true, -1, -1, black, none);
        rows("minibutton_center", true, -1, -1, black, none);
        rows("minibutton_right", true, -1, -1, black, none);
        rows("minibutton", true, -1, -1, black, none);
        rows("minibutton_single", true, -1, -1, black, none);
        rows("btn_workflow", true, -1, -1, black, QColor(100, 100, 100));
        // Disabled, dark enough to read on the button's light face (3:1).
        rows("mac_btn_single", true, -1, -1, black, QColor(90, 90, 90));
    }

    // A token's font and colour hold the same inside a "setuppage" as
    // outside; only what the token leaves open comes from the page.
    void tokensInsideAndOutsidePages()
    {
        QFETCH(QString, token);
        QFETCH(bool, button);
        QFETCH(bool, insidePage);
        QFETCH(int, pixelSize);
        QFETCH(int, bold);
        QFETCH(QColor, colour);
        QFETCH(QColor, disabledColour);
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        QWidget page;
        if (insidePage)
            page.setStyleSheet("setuppage");
        // Forms nest their widgets in plain containers.
        auto* container = new QWidget(&page);
        QWidget* widget = button ? static_cast<QWidget*>(new QPushButton("text", container))
                                 : static_cast<QWidget*>(new QLabel("text", container));
        widget->setStyleSheet(token);
        QFont formFont = widget->font();
        formFont.setPixelSize(30);
        // The form's weight is the opposite of the expected one: 1 gives a normal form font, 0 a
        // bold one. A match therefore has to come from the sheet, just as no row expects 30
        // pixels.
        formFont.setBold(bold == 0);
        widget->setFont(formFont);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        widget->ensurePolished();
        // Qt draws button captions with ButtonText and label text with WindowText, so the colour
        // is read from the role that applies.
        const QPalette::ColorRole role = button ? QPalette::ButtonText : QPalette::WindowText;
        if (pixelSize >= 0)
            QCOMPARE(widget->font().pixelSize(), pixelSize);
        if (bold >= 0)
            QCOMPARE(widget->font().bold(), bold == 1);
        // The Active group is named because the widget's current group depends on whether its
        // window is active.
        if (colour.isValid())
            QCOMPARE(widget->palette().color(QPalette::Active, role), colour);
        // Comes last because the widget stays disabled afterwards.
        if (disabledColour.isValid()) {
            widget->setEnabled(false);
            QCOMPARE(widget->palette().color(QPalette::Disabled, role), disabledColour);
        }
    }

    // A tool tip of a widget on a page is read in dark text on its light
    // ground, though the page's text is white.
    void tipsReadableOnPages()
    {
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        QWidget page;
        page.setStyleSheet("setuppage");
        auto* container = new QWidget(&page);
        auto* button = new QPushButton("Auto Crop", container);
        button->setToolTip("Find the crop marks");
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Passing the button ties the tip to that widget, so it is styled as the tip of something
        // on the page.
        QToolTip::showText(button->mapToGlobal(button->rect().center()), button->toolTip(), button);
        QWidget* tip = nullptr;
        // The tip's class is private to Qt, so it is looked up by name among the top-level
        // windows. QTRY_VERIFY repeats the search until a visible one turns up or time runs out,
        // and the assignment inside keeps the pointer for the checks below.
        QTRY_VERIFY((tip = [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->inherits("QTipLabel") && window->isVisible())
                    return window;
            return static_cast<QWidget*>(nullptr);
        }()));
        tip->ensurePolished();
        // Relative luminance as WCAG defines it for sRGB: each channel is linearised and then
        // weighted, which gives 0 for black and 1 for white.
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const QImage shown = tip->grab().toImage();
        // The ground is read from a pixel near the right edge, while the text colour comes from
        // the palette, because smoothed glyph pixels blend the two colours.
        const QColor ground = shown.pixelColor(shown.width() - 3, shown.height() / 2);
        const QColor text = tip->palette().color(QPalette::WindowText);
        // The ground stands on top, so light text on a dark ground fails however strong the
        // contrast: white on black gives 0.05 / 1.05, about 0.05. Black on white gives 1.05 / 0.05
        // = 21, and black text passes once the ground's luminance reaches 0.175.
        const double ratio = (luminance(ground) + 0.05) / (luminance(text) + 0.05);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("text %1 on %2").arg(text.name(), ground.name())));
        QToolTip::hideText();
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
PALIMOR_TEST_MAIN(TestStyleSheet)
#include "tst_StyleSheet.moc"
