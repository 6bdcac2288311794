#include "ColorDragData.h"
#include "ColorDragSamples.h"
#include "DropAreaWidget.h"
#include "TestEnvironment.h"

#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// What a drop delivers: the files or the colours (as text) it reported.
struct DropResult
{
    bool entered = false;
    QList<QStringList> files;
    QList<QStringList> colors;
};

DropResult dropOn(DropAreaWidget& area, const QMimeData& data)
{
    DropResult result;
    QObject receiver;
    QObject::connect(&area, &DropAreaWidget::filesDropped, &receiver,
                     [&result](QStringList& paths) { result.files.append(paths); });
    QObject::connect(&area, &DropAreaWidget::colorsDropped, &receiver,
                     [&result](QuvColorVec_t& colors) { result.colors.append(ColorDragSamples::describe(colors)); });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &enter);
    result.entered = enter.isAccepted();
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &drop);
    return result;
}

QByteArray runPeer(const QString& mode, const QByteArray& input, int* exitCode)
{
    QProcess peer;
    peer.start(QStringLiteral(COLOR_DRAG_PEER), {mode});
    peer.write(input);
    peer.closeWriteChannel();
    if (!peer.waitForFinished(20000)) {
        *exitCode = -1;
        return {};
    }
    *exitCode = peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
    return peer.readAllStandardOutput();
}

}

class TestDropAreaWidget : public QObject
{
    Q_OBJECT
private slots:
    void mimeTypeIsTheSystemsOwn()
    {
        QCOMPARE(ColorDragData::mimeType(), QString("com.quorvane.quartzel.quvcolor.array"));
    }

    void coloursSurviveTwoDragDataRoundTrips()
    {
        QuvColorVec_t colors = ColorDragSamples::makeColors();
        const QStringList expected = ColorDragSamples::describe(colors);
        QMimeData outgoing;
        QVERIFY(ColorDragData::setColors(outgoing, colors));
        ColorDragSamples::release(colors);

        // What another application receives: only the bytes of the type.
        QMimeData received;
        received.setData(ColorDragData::mimeType(), outgoing.data(ColorDragData::mimeType()));
        QuvColorVec_t decoded = ColorDragData::colors(received);
        QCOMPARE(ColorDragSamples::describe(decoded), expected);

        QMimeData forwarded;
        QVERIFY(ColorDragData::setColors(forwarded, decoded));
        ColorDragData::releaseColors(decoded);
        QCOMPARE(forwarded.data(ColorDragData::mimeType()), outgoing.data(ColorDragData::mimeType()));
    }

    void coloursComeFromAnotherProcess()
    {
        int exitCode = 0;
        const QByteArray bytes = runPeer("encode", {}, &exitCode);
        QCOMPARE(exitCode, 0);
        QMimeData data;
        data.setData(ColorDragData::mimeType(), bytes);
        DropAreaWidget area(nullptr);
        const DropResult result = dropOn(area, data);
        QVERIFY(result.entered);
        QVERIFY(result.files.isEmpty());
        QuvColorVec_t samples = ColorDragSamples::makeColors();
        const QStringList expected = ColorDragSamples::describe(samples);
        ColorDragSamples::release(samples);
        QCOMPARE(result.colors, QList<QStringList>{expected});
    }

    void coloursGoToAnotherProcess()
    {
        QuvColorVec_t colors = ColorDragSamples::makeColors();
        QMimeData data;
        QVERIFY(ColorDragData::setColors(data, colors));
        const QStringList expected = ColorDragSamples::describe(colors);
        ColorDragSamples::release(colors);
        int exitCode = 0;
        const QByteArray printed = runPeer("decode", data.data(ColorDragData::mimeType()), &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(QString::fromUtf8(printed).split('\n'), expected);
    }

    void droppedLocalFilesAreReported()
    {
        QTemporaryDir folder;
        const QString profile = folder.filePath("Display.icc");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(profile), QUrl("https://example.org/remote.icc"),
                      QUrl::fromLocalFile(folder.filePath("chart.cxf"))});
        DropAreaWidget area(nullptr);
        const DropResult result = dropOn(area, data);
        QVERIFY(result.entered);
        QCOMPARE(result.files, QList<QStringList>{(QStringList{profile, folder.filePath("chart.cxf")})});
        QVERIFY(result.colors.isEmpty());
    }

    void otherDragsAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("plain text") << "text";
        QTest::newRow("remote file only") << "remote";
        QTest::newRow("damaged colours") << "damaged";
    }

    void otherDragsAreRefused()
    {
        QFETCH(QString, kind);
        QMimeData data;
        if (kind == "text")
            data.setText("Lab 50 0 0");
        else if (kind == "remote")
            data.setUrls({QUrl("https://example.org/remote.icc")});
        else
            data.setData(ColorDragData::mimeType(), QByteArray("QUVCOLA1 and then nothing useful"));
        DropAreaWidget area(nullptr);
        const DropResult result = dropOn(area, data);
        QVERIFY(result.files.isEmpty());
        QVERIFY(result.colors.isEmpty());
        if (kind != "damaged")
            QVERIFY(!result.entered);
    }

    void coloursWinOverFilesInOneDrop()
    {
        QuvColorVec_t colors = ColorDragSamples::makeColors();
        QMimeData data;
        ColorDragData::setColors(data, colors);
        ColorDragSamples::release(colors);
        data.setUrls({QUrl::fromLocalFile("/tmp/swatches.cxf")});
        DropAreaWidget area(nullptr);
        const DropResult result = dropOn(area, data);
        QCOMPARE(result.colors.size(), 1);
        QVERIFY(result.files.isEmpty());
    }
};

PALIMOR_TEST_MAIN(TestDropAreaWidget)
#include "tst_DropAreaWidget.moc"
