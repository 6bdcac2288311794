/*
 * Checks how X outputs are matched to the application's screens and when displays count as
 * mirrored. The tests are tables of plain values, so no X server takes part. For the order, a row
 * gives outputs in X order and screens in application order, and the arranged result is flattened
 * to a string for comparison. The mirroring rows vary geometry, CRTC sharing and X screen
 * separately.
 */
#include "DisplayOrder.h"
#include "TestEnvironment.h"

using namespace QuartzelDisplay;

// QTest keeps column values in a QVariant, which needs the types declared as metatypes.
Q_DECLARE_METATYPE(QVector<XOutput>)
Q_DECLARE_METATYPE(QVector<ScreenKey>)

namespace {

// By default an output is not primary, sits on X screen 0 and has a CRTC to itself, so a row
// spells out just what matters to it.
XOutput output(const QString& name, const QRect& geometry, bool primary = false, int screen = 0, int onCrtc = 1)
{
    XOutput o;
    o.name = name;
    o.geometry = geometry;
    o.isPrimary = primary;
    o.screenNumber = screen;
    o.outputsOnCrtc = onCrtc;
    return o;
}

// Writes each entry as index:name@x, as in "0:DP-1@1920 1:HDMI-1@0". The x offset tells apart
// outputs of equal name, since the two test areas start at 0 and 1920.
QString describe(const QVector<IndexedOutput>& arranged)
{
    QStringList parts;
    for (const IndexedOutput& entry : arranged)
        parts << QStringLiteral("%1:%2@%3").arg(entry.index).arg(entry.output.name).arg(entry.output.geometry.x());
    return parts.join(QLatin1Char(' '));
}

const QRect leftArea(0, 0, 1920, 1080);
const QRect rightArea(1920, 0, 2560, 1440);

}

class TestDisplayOrder : public QObject
{
    Q_OBJECT
private slots:
    void followsTheApplicationScreens_data()
    {
        QTest::addColumn<QVector<XOutput>>("outputs");
        QTest::addColumn<QVector<ScreenKey>>("screens");
        QTest::addColumn<QString>("expected");

        // The primary output comes second, so X order and primary-first order give different
        // results.
        const QVector<XOutput> two = {output("HDMI-1", leftArea), output("DP-1", rightArea, true)};
        QTest::newRow("screen order, not X order")
            << two << QVector<ScreenKey>{{"DP-1", rightArea}, {"HDMI-1", leftArea}} << "0:DP-1@1920 1:HDMI-1@0";
        // One name does match, so the fallback to all outputs does not apply and HDMI-1 is
        // dropped.
        QTest::newRow("output without a screen is leftArea out")
            << two << QVector<ScreenKey>{{"DP-1", rightArea}} << "0:DP-1@1920";
        // HDMI-1 keeps index 1, its place in the screen list, and does not move up to 0.
        QTest::newRow("screen without an output keeps its index free")
            << two << QVector<ScreenKey>{{"VIRTUAL", leftArea}, {"HDMI-1", leftArea}} << "1:HDMI-1@0";
        // Two X screens whose outputs share a name (Xvfb calls both "screen").
        const QVector<XOutput> twins = {output("screen", leftArea, false, 0), output("screen", rightArea, false, 1)};
        QTest::newRow("equal names told apart by geometry")
            << twins << QVector<ScreenKey>{{"screen", rightArea}, {"screen", leftArea}} << "0:screen@1920 1:screen@0";
        // An empty rectangle fits neither output, which leaves the name alone to match by; the
        // twins are then handed out in X order.
        QTest::newRow("equal names and geometry keep X order")
            << twins << QVector<ScreenKey>{{"screen", QRect()}, {"screen", QRect()}} << "0:screen@0 1:screen@1920";
        // With no match at all both outputs are listed, though there is just one screen, and DP-1
        // moves to 0 as the primary.
        QTest::newRow("no names match: primary first")
            << two << QVector<ScreenKey>{{"XWAYLAND0", leftArea}} << "0:DP-1@1920 1:HDMI-1@0";
        QTest::newRow("no screens: primary first") << two << QVector<ScreenKey>() << "0:DP-1@1920 1:HDMI-1@0";
        // B is primary on X screen 1 only, which does not lift it above an output of X screen 0.
        QTest::newRow("primary of a later X screen stays in place")
            << QVector<XOutput>{output("A", leftArea, false, 0), output("B", rightArea, true, 1)} << QVector<ScreenKey>()
            << "0:A@0 1:B@1920";
        QTest::newRow("no outputs") << QVector<XOutput>() << QVector<ScreenKey>{{"DP-1", leftArea}} << "";
    }
    void followsTheApplicationScreens()
    {
        QFETCH(QVector<XOutput>, outputs);
        QFETCH(QVector<ScreenKey>, screens);
        QFETCH(QString, expected);
        QCOMPARE(describe(DisplayOrder::arrange(outputs, screens)), expected);
    }

    void detectsMirroredDisplays_data()
    {
        QTest::addColumn<QVector<XOutput>>("outputs");
        QTest::addColumn<bool>("clone");
        QTest::newRow("side by side") << QVector<XOutput>{output("A", leftArea), output("B", rightArea)} << false;
        QTest::newRow("one CRTC, two outputs")
            << QVector<XOutput>{output("A", leftArea, false, 0, 2), output("B", leftArea, false, 0, 2)} << true;
        QTest::newRow("same area, own CRTCs") << QVector<XOutput>{output("A", leftArea), output("B", leftArea)} << true;
        // Each X screen has its own coordinates, so equal rectangles on two of them do not mean
        // the same picture.
        QTest::newRow("same area on different X screens")
            << QVector<XOutput>{output("A", leftArea, false, 0), output("B", leftArea, false, 1)} << false;
        QTest::newRow("single display") << QVector<XOutput>{output("A", leftArea)} << false;
    }
    void detectsMirroredDisplays()
    {
        QFETCH(QVector<XOutput>, outputs);
        QFETCH(bool, clone);
        QCOMPARE(DisplayOrder::isCloneMode(outputs), clone);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestDisplayOrder)
#include "tst_DisplayOrder.moc"
