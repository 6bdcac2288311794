#include "LockLabel.h"
#include "TestEnvironment.h"

namespace {

// Pixels that differ from the one at the top-left corner.
QRect markedArea(const QImage& image, int* count)
{
    const QRgb background = image.pixel(0, 0);
    QRect area;
    *count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ++*count;
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

}

class TestLockLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void neverPaintsItsOwnText()
    {
        LockLabel label(nullptr);
        label.resize(45, 45);
        label.setText("K");
        QCOMPARE(label.isLocked(), false);
        QCOMPARE(label.overlayText(), QString());
        int count = 0;
        markedArea(label.grab().toImage(), &count);
        QCOMPARE(count, 0);
    }

    void overlayTextIsCentred()
    {
        LockLabel label(nullptr);
        label.resize(45, 45);
        QFont large = label.font();
        large.setPixelSize(20);
        label.setFont(large);
        label.setOverlayText("C");
        int count = 0;
        const QRect area = markedArea(label.grab().toImage(), &count);
        QVERIFY(count > 10);
        QVERIFY2(qAbs(area.center().x() - 22) <= 3 && qAbs(area.center().y() - 22) <= 4,
                 qPrintable(QString("%1,%2").arg(area.center().x()).arg(area.center().y())));
    }

    void lockPictureCoversTheLabel()
    {
        LockLabel label(nullptr);
        label.setStyleSheet("background-color: black;");
        label.resize(90, 90);
        label.setLocked(true);
        const QImage image = label.grab().toImage();
        int white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                white += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
        }
        // The picture is stretched to the whole label: its white body spans most of it.
        QVERIFY2(white > 90 * 90 / 4, qPrintable(QString::number(white)));
        QVERIFY(qGray(image.pixel(45, 70)) > 200);
        label.setLocked(false);
        QVERIFY(qGray(label.grab().toImage().pixel(45, 70)) < 50);
    }
};

PALIMOR_TEST_MAIN(TestLockLabel)
#include "tst_LockLabel.moc"
