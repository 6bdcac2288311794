/*
 * Drives the control wedge page and the wedge print-file page as a user would, and checks what
 * they draw, offer and save. Picks are made by emitting the wedge list's activated signal, after
 * which the tests read the model, the shared chart and the scene. Saved print files are turned
 * back into CMYK pixels and compared with the wedge's own targets, both packed into 32-bit words
 * of four 8-bit inks, and with the layout manifest written beside them. The wedge pictures are
 * compared with the swatch colours patch by patch. The application folder and the workflow type
 * are set once, before the first test.
 */
#include "AppLayout.h"
#include "CmykColorValue.h"
#include "ColorChart.h"
#include "ColorChartView.h"
#include "ColorSample.h"
#include "ControlWedgeNames.h"
#include "ControlWedgeView.h"
#include "CxfWrapper.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "MeasurementDetailsStyle.h"
#include "ModelFactory.h"
#include "TestChartModel.h"
#include "TestChartView.h"
#include "TestChartWrapper.h"
#include "PatchWedgeView.h"
#include "PrinterQAInfo.h"
#include "PageChecks.h"
#include "ReferenceQASettingsModel.h"
#include "TestEnvironment.h"
#include "WedgeSheets.h"
#include "WorkflowModel.h"

#include "FileDialogSeen.h"
#include "ModalAnswer.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <tiffio.h>

#include <algorithm>
#include <cmath>

namespace {

// Member order matters: the model is given the addresses of qa and shared, and the view that of
// the model, so each has to be built before its user and destroyed after it.
struct Page
{
    PrinterQAInfo qa;
    TestChartInfo shared;
    ReferenceQASettingsModel model{nullptr, &shared, &qa};
    PatchWedgeView view{&model, nullptr, nullptr};

    PrinterQAInfo& printerQA() { return qa; }

    Page()
    {
        // These calls leave the list filled but no wedge set up: the model's type is still -1
        // until a test picks one or shows the view.
        view.resetWorkflowSteps();
        view.fillControlWedgeComboBox();
    }
};

// The largest x and y of the swatches and their count.
QPointF lastSwatch(const ColorChart* scene, int& count)
{
    // The two maxima are taken separately, so with a part-filled last row the point need not be
    // the position of a real swatch. An empty scene gives 0, 0 and a count of 0.
    QPointF last;
    count = 0;
    for (QGraphicsItem* item : scene->items()) {
        if (!dynamic_cast<ColorSample*>(item))
            continue;
        ++count;
        last.setX(qMax(last.x(), item->pos().x()));
        last.setY(qMax(last.y(), item->pos().y()));
    }
    return last;
}

// An 8-bit CMYK image, each pixel packed in one word.
struct CmykImage
{
    int width = 0;
    int height = 0;
    QVector<quint32> pixels;

    bool isNull() const { return pixels.isEmpty(); }
    // Rows lie one after another without padding; in an image 100 pixels wide, x = 5, y = 2 is
    // entry 205. The caller has to keep x and y inside the image.
    quint32 at(int x, int y) const { return pixels.at(y * width + x); }
};

// The first page of an 8-bit CMYK TIFF; null when the file is not such a TIFF.
CmykImage readCmykTiff(const QString& path)
{
    CmykImage image;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return image;
    uint32_t width = 0, height = 0;
    // The zeros stand for tags that cannot be read: they fail the test for four 8-bit separated
    // samples below, so such a file yields a null image.
    uint16_t samples = 0, bits = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    // The Defaulted calls fill in the value the TIFF standard assumes for an absent tag, so a file
    // that leaves out the planar configuration still counts as contiguous.
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    // The loop below depends on this layout: contiguous 8-bit samples put the four inks of a pixel
    // into four neighbouring bytes, which is what lets it step by 4.
    if (samples == 4 && bits == 8 && photometric == PHOTOMETRIC_SEPARATED && planar == PLANARCONFIG_CONTIG) {
        image.width = int(width);
        image.height = int(height);
        image.pixels.reserve(int(width * height));
        QByteArray line(int(TIFFScanlineSize(tif)), 0);
        for (uint32_t y = 0; y < height; ++y) {
            // A read error drops the rows gathered so far, because a part-filled image would
            // report a full width and height with too few pixels.
            if (TIFFReadScanline(tif, line.data(), y) < 0) {
                image = CmykImage();
                break;
            }
            // Cyan goes into the top byte and black into the lowest, so bytes 255, 102, 0, 0
            // become ff660000. packedTarget builds its words in the same order, which makes the
            // two comparable.
            const auto* p = reinterpret_cast<const uchar*>(line.constData());
            for (uint32_t x = 0; x < width; ++x, p += 4)
                image.pixels.append(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
        }
    }
    TIFFClose(tif);
    return image;
}

// A patch's target as 8-bit ink values; false without a target.
bool packedTarget(const Quvx::Patch& patch, quint32& packed)
{
    Quvx::ColorValue* target = nullptr;
    if (!patch.targetColor(target) || !target)
        return false;
    // Inks are percentages, scaled to 0 to 255 and shifted in from the right: 100, 40, 0, 0 gives
    // 255, 102, 0, 0 and so ff660000. The word has room for four inks, so the target must be a
    // CMYK one.
    packed = 0;
    for (double v : target->coordinates())
        packed = packed << 8 | quint32(qBound(0, int(std::lround(v * 2.55)), 255));
    return true;
}

// The wedge's targets on one sheet as 8-bit ink values, with the white paper.
QSet<quint32> wedgeTargetValues(const Quvx::PatchList_t& patches, int page)
{
    // Zero is a pixel without ink. It is in the set from the start because the unprinted paper
    // around the patches shows up among the pixels of the file.
    QSet<quint32> values{0};
    quint32 packed = 0;
    // Page 0 counts as sheet 1, so patches that were never given a page belong to the first sheet.
    // Patches without a target add nothing.
    for (const Quvx::Patch& patch : patches)
        if (qMax(1, patch.location.page) == page && packedTarget(patch, packed))
            values.insert(packed);
    return values;
}

// The simulator's layout manifest of a saved file, from the state folder.
QJsonObject manifestOf(const QString& pageFile)
{
    QFile page(pageFile);
    if (!page.open(QIODevice::ReadOnly))
        return QJsonObject();
    // The manifest is found by the SHA-256 of the print file's bytes, so the file has to be hashed
    // exactly as it was saved; a single changed byte leads to another name and to an empty object.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(page.readAll(), QCryptographicHash::Sha256).toHex());
    QFile manifest(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorvane-device/manifests/") + hash
                   + QStringLiteral(".json"));
    if (!manifest.open(QIODevice::ReadOnly))
        return QJsonObject();
    // Text that is not JSON also gives an empty object, so the caller sees an unreadable manifest
    // just like an absent one.
    return QJsonDocument::fromJson(manifest.readAll()).object();
}

// Where the manifest places the sheet's patches, checked against the page's
// pixels: every patch of the sheet listed once, under its own index, row and
// column, its rectangle's centre showing its target. Empty when all fit.
QString manifestProblem(const QJsonObject& manifest, const CmykImage& image, const Quvx::PatchList_t& patches, int sheet)
{
    // Problems are returned as text rather than checked here, so the calling test can put the file
    // name in front of the message.
    if (manifest.isEmpty())
        return QStringLiteral("no manifest");
    const double widthMm = manifest.value(QStringLiteral("pageWidth")).toDouble();
    const double heightMm = manifest.value(QStringLiteral("pageHeight")).toDouble();
    if (widthMm <= 0 || heightMm <= 0 || image.isNull())
        return QStringLiteral("no page size or no image");
    // Compares pixels per millimetre across and down, so an image with other proportions than the
    // stated page is caught. A 200 x 100 mm page at 1000 x 500 pixels gives 5 both ways; at 1000 x
    // 520 it gives 5 and 5.2, over the limit of 0.05.
    if (std::abs(image.width / widthMm - image.height / heightMm) > 0.05)
        return QStringLiteral("page %1 x %2 mm, image %3 x %4").arg(widthMm).arg(heightMm).arg(image.width).arg(image.height);
    QSet<int> listed;
    for (const QJsonValue& page : manifest.value(QStringLiteral("pages")).toArray())
        for (const QJsonValue& value : page.toObject().value(QStringLiteral("patches")).toArray()) {
            const QJsonObject place = value.toObject();
            // A missing or non-numeric index becomes -1 and is refused below together with indexes
            // past the end of the list.
            const int index = place.value(QStringLiteral("index")).toInt(-1);
            if (index < 0 || index >= patches.size() || listed.contains(index))
                return QStringLiteral("index %1 unknown or listed twice").arg(index);
            listed.insert(index);
            const Quvx::Patch& patch = patches.at(index);
            if (place.value(QStringLiteral("row")).toInt() != patch.location.row
                || place.value(QStringLiteral("column")).toInt() != patch.location.column)
                return QStringLiteral("patch %1 in the wrong row or column").arg(index);
            // The manifest gives a corner and a size in millimetres. The centre is taken because
            // it lies farthest from the edges, where a neighbour or the paper could be hit through
            // rounding.
            const double x = place.value(QStringLiteral("x")).toDouble() + place.value(QStringLiteral("width")).toDouble() / 2;
            const double y = place.value(QStringLiteral("y")).toDouble() + place.value(QStringLiteral("height")).toDouble() / 2;
            // Turns millimetres into pixels by the share of the page: 50 mm on a page 200 mm wide
            // and 1000 pixels across is pixel 250.
            const int px = int(x / widthMm * image.width);
            const int py = int(y / heightMm * image.height);
            quint32 target = 0;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height)
                return QStringLiteral("patch %1 off the page").arg(index);
            // The pixel has to match the target in all four inks without tolerance. For a patch
            // without a target only the place is checked.
            if (packedTarget(patch, target) && image.at(px, py) != target)
                return QStringLiteral("patch %1 shows %2, its target is %3")
                    .arg(index)
                    .arg(image.at(px, py), 8, 16, QLatin1Char('0'))
                    .arg(target, 8, 16, QLatin1Char('0'));
        }
    // The loop above sees only what the manifest lists, so the opposite direction is needed to
    // notice patches of this sheet that it leaves out.
    for (int index = 0; index < patches.size(); ++index)
        if (qMax(1, patches.at(index).location.page) == sheet && !listed.contains(index))
            return QStringLiteral("patch %1 missing").arg(index);
    return QString();
}

// The page of a saved print file: TIFF read directly, PDF through
// pdfimages, EPS rendered by Ghostscript at the file's own resolution.
CmykImage printFileImage(const QString& path, const QString& work)
{
    // The helper tools write under fixed names into the work folder, so each call needs a folder
    // of its own, or a file left by an earlier call could be read instead.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tif"))
        return readCmykTiff(path);
    QProcess tool;
    if (suffix == QLatin1String("pdf")) {
        tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-tiff"), path, work + QStringLiteral("/image")});
        // waitForFinished is false when the tool did not start or ran past 30 seconds. The null
        // image returned then ends up as a problem text in manifestProblem.
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return {};
        // pdfimages numbers its output from 000, so this is the first image found in the PDF.
        return readCmykTiff(work + QStringLiteral("/image-000.tif"));
    }
    // At 127 dots per inch the page comes out at 5 pixels per millimetre (127 / 25.4). The
    // tiff32nc device writes 8-bit CMYK, EPSCrop cuts the page to the bounding box, and
    // UseFastColor keeps ICC conversion from altering the ink values that are compared exactly.
    tool.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                      QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                                      QStringLiteral("-dUseFastColor=true"), QStringLiteral("-sDEVICE=tiff32nc"),
                                      QStringLiteral("-r127"), QStringLiteral("-sOutputFile=") + work + QStringLiteral("/page.tif"),
                                      path});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    return readCmykTiff(work + QStringLiteral("/page.tif"));
}

// Looks at each pixel of the page, not only at patch centres, so one blended edge pixel or a stray
// mark is enough to add a value that the wedge does not have.
QSet<quint32> printFileValues(const CmykImage& image)
{
    QSet<quint32> values;
    for (quint32 v : image.pixels)
        values.insert(v);
    return values;
}

QString hexList(const QSet<quint32>& values)
{
    QStringList texts;
    // Padding to eight digits keeps leading zero inks visible and makes the text sort agree with
    // the numeric order. Only the first twelve values go into the message.
    for (quint32 v : values)
        texts << QString::number(v, 16).rightJustified(8, QLatin1Char('0'));
    texts.sort();
    return texts.mid(0, 12).join(QLatin1Char(' '));
}

// The centre of a patch on its sheet's picture (the sheet fitted into the
// picture and centred) and the patch's side there in pixels.
QPoint pictureSpot(const WedgeSheets::Grid& grid, const Quvx::Patch& patch, QSize picture, double& side)
{
    const QSize sheet(WedgeSheets::widthPixels(grid), WedgeSheets::heightPixels(grid));
    // A sheet of 1000 x 500 fitted into a picture of 900 x 416 becomes 832 x 416, so the scale is
    // 0.832 and a strip of 34 pixels stays free on the left and on the right.
    const QSize fitted = sheet.scaled(picture, Qt::KeepAspectRatio);
    const double scale = double(fitted.width()) / sheet.width();
    const int cell = WedgeSheets::cellPixels(grid);
    side = cell * scale;
    // Rows and columns count from 0, and the added 0.5 moves from the cell's corner to its centre.
    // The margin is in sheet pixels, so it has to be added before scaling.
    const double x = WedgeSheets::MarginPixels + (patch.location.column + 0.5) * cell;
    const double y = WedgeSheets::MarginPixels + (patch.location.row + 0.5) * cell;
    return QPoint((picture.width() - fitted.width()) / 2 + int(x * scale),
                  (picture.height() - fitted.height()) / 2 + int(y * scale));
}

}

class tst_PatchWedgeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs before the other tests. Resources linked in through a static library have to be
        // registered by hand, or paths starting with ":/" find nothing.
        Q_INIT_RESOURCE(palimor);
        // The staged tree holds the profiles the swatches are drawn through.
        AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
    }

    void theListOffersTheNamedWedges()
    {
        Page page;
        QCOMPARE(page.view._controlWedgeComboBox->count(), controlWedgeNames().size());
        // Position and type agree only up to 5: position 6 holds type 8. Tests therefore look a
        // type up with findData and do not use it as a position.
        QCOMPARE(page.view._controlWedgeComboBox->itemData(5).toInt(), 5);
        QCOMPARE(page.view._controlWedgeComboBox->itemData(6).toInt(), 8);
    }

    // The control column carries the look the scanner pages' columns have.
    void theControlColumnHasTheMeasurementDetailsLook()
    {
        Page page;
        QCOMPARE(page.view._controlWidget->styleSheet(), measurementDetailsStyleSheet());
    }

    void swatchGrid_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("patches");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("columns");
        // The cell and column figures follow from a square chart 10000 units wide with the root of
        // the patch count rounded up: for 54 patches the root is 7.35, so 8 columns of 10000 / 8 =
        // 1250 units.
        QTest::newRow("54 patches") << 0 << 54 << 1250 << 8;
        QTest::newRow("72 patches") << 10 << 72 << 1111 << 9;
        QTest::newRow("1674 patches") << 14 << 1674 << 243 << 41;
    }

    void swatchGrid()
    {
        QFETCH(int, type);
        QFETCH(int, patches);
        QFETCH(int, cell);
        QFETCH(int, columns);
        Page page;
        QSignalSpy meta(&page.view, &PatchWedgeView::sgUpdateMetaInfo);
        QSignalSpy steps(&page.view, &PatchWedgeView::sgWorkflowStepSetGreen);
        // The signal is emitted by hand because setting the index from code does not make a combo
        // box send activated; only a user's pick does.
        emit page.view._controlWedgeComboBox->activated(page.view._controlWedgeComboBox->findData(type));
        QCOMPARE(page.model.controlWedgeType(), type);
        QCOMPARE(meta.last().first().toString(), QString::number(patches));
        int count = 0;
        const QPointF last = lastSwatch(page.view.scene(), count);
        QCOMPARE(count, patches);
        QCOMPARE(int(last.x()), (columns - 1) * cell);
        // Rows are the patch count divided by the columns, rounded up: for 54 patches (54 + 7) / 8
        // = 7 rows, so the last one starts at 6 * 1250 = 7500.
        QCOMPARE(int(last.y()), ((patches + columns - 1) / columns - 1) * cell);
        QCOMPARE(steps.count(), 3);
        QCOMPARE(page.view._patchWedgeTitleLabel->text(), controlWedgeNames().value(type));
        QCOMPARE(page.shared.title(), controlWedgeNames().value(type));
        QVERIFY(page.shared.controlWedge);
    }

    // The longest wedge name in the page's title at the step area's size in
    // a 1280 x 800 window: shown whole, on two lines.
    void theLongestWedgeNameShowsWhole()
    {
        PalimorTest::ProgramStyleSheet style;
        QVERIFY(style.loaded);
        Page page;
        page.view.resize(980, 560);
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        emit page.view._controlWedgeComboBox->activated(page.view._controlWedgeComboBox->findData(0));
        QCOMPARE(page.view._patchWedgeTitleLabel->text(), controlWedgeNames().value(0));
        // Gives the event loop time to lay out the new title before its size is judged.
        QTest::qWait(50);
        QStringList cut;
        // The search returns every cut widget of the page; only messages containing the first 20
        // characters of the title count here.
        for (const QString& problem : PalimorTest::cutWidgets(&page.view, &page.view))
            if (problem.contains(page.view._patchWedgeTitleLabel->text().left(20)))
                cut << problem;
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // Broken where the column ends, not after each word.
        const QLabel* title = page.view._patchWedgeTitleLabel;
        // Whole-number division: a label 35 pixels high at 16 pixels a line counts as 2 lines, so
        // the label's spare height does not add one.
        const int lines = title->height() / QFontMetrics(title->font()).lineSpacing();
        QVERIFY2(lines <= 2, qPrintable(QStringLiteral("%1 lines in %2 px of a %3 px column")
                                            .arg(lines).arg(title->width()).arg(page.view._controlWidget->width())));
    }

    void anEmptyWedgeDrawsNothing()
    {
        Page page;
        // Emptied directly in the model, past the wedge list, so the drawing slot meets a chart
        // without patches.
        page.model.wedgeChart().setPatches({}, QStringLiteral("Core"));
        QSignalSpy meta(&page.view, &PatchWedgeView::sgUpdateMetaInfo);
        page.view.onDrawControlWedgePatches();
        QCOMPARE(meta.last().first().toString(), QStringLiteral("0"));
        QVERIFY(page.view.scene()->items().isEmpty());
        // The wait cursor must be gone after the early way out too; a null pointer means that no
        // override cursor is left.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void theShownTypeIsNotSetUpAgain()
    {
        Page page;
        const int index = page.view._controlWedgeComboBox->findData(8);
        emit page.view._controlWedgeComboBox->activated(index);
        // Cleared by hand so that the second pick has something to restore: the flag has to come
        // back although the chart is not reset.
        page.shared.controlWedge = false;
        QSignalSpy reset(&page.model, &ReferenceQASettingsModel::sgResetReferenceChart);
        emit page.view._controlWedgeComboBox->activated(index);
        QCOMPARE(reset.count(), 0);
        QVERIFY(page.shared.controlWedge);
        // A dropped layout of the shown type is not set up again either.
        page.shared.setTitle(QString());
        Quvx::PatchList_t dropped;
        // The dropped list is empty and the title was cleared above, so the title that returns can
        // only come from the type number.
        page.view.onControlWedgeDropped(8, dropped);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(page.shared.title(), controlWedgeNames().value(8));
    }

    // Another wedge picked while the wedge's readings are in no file: the
    // user is asked first, No being the default; No keeps the wedge shown
    // and its readings, Yes sets the picked one up. Readings a file holds,
    // or the shown wedge picked again, go on without a question.
    void pickingAnotherWedgeAsksForUnsavedReadings_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("in no file, No") << true << 1 << int(QMessageBox::No) << true << 0;
        QTest::newRow("in no file, Yes") << true << 8 << int(QMessageBox::Yes) << true << 8;
        QTest::newRow("in a file") << false << 1 << int(QMessageBox::No) << false << 1;
        QTest::newRow("the shown wedge again") << true << 0 << int(QMessageBox::No) << false << 0;
    }

    void pickingAnotherWedgeAsksForUnsavedReadings()
    {
        QFETCH(bool, unsaved);
        QFETCH(int, picked);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, shown);
        const QString why = QStringLiteral("The measurements of this workflow have not been saved.");
        // The callback is set through a static function and captures this function's locals by
        // reference, so it must not outlive the test.
        TestChartView::setUnsavedReadings([&] { return unsaved ? why : QString(); });
        Page page;
        QComboBox* list = page.view._controlWedgeComboBox;
        emit list->activated(list->findData(0));
        QCOMPARE(page.model.controlWedgeType(), 0);
        // Readings are put straight into the shared chart, as there is no device here; without
        // them hasAnyMeasurement could not show whether a wedge change dropped them.
        for (int i = 0; i < page.shared.patchCount(); ++i)
            page.shared.patchesRef()[i].setMeasuredColor(ILLUMINATION_M0, new Quvx::LabColorValue(50, i % 7, -3));
        QVERIFY(page.shared.hasAnyMeasurement());
        {
            ModalAnswer answers(static_cast<QMessageBox::StandardButton>(answer));
            const int index = list->findData(picked);
            // As in a real pick, the list already stands on the new entry when the signal arrives.
            // After a No the page therefore has to move it back, which the check of currentData
            // below covers.
            list->setCurrentIndex(index);
            emit list->activated(index);
            const QString question = QStringLiteral("Change the wedge to %1 anyway? The measurements will be lost.")
                                         .arg(controlWedgeNames().value(picked));
            // One box is expected, its text made of the callback's reason, a line feed and the
            // question. Rows without a question need an empty list, so an unexpected box fails
            // them too.
            QCOMPARE(answers.seen, asked ? QStringList{why + QLatin1Char('\n') + question} : QStringList());
            if (asked)
                QCOMPARE(answers.defaults.value(0), QMessageBox::No);
        }
        // Taken back ahead of the closing comparisons, because a failing QCOMPARE returns at once
        // and would leave the callback behind for later tests.
        TestChartView::setUnsavedReadings({});
        QCOMPARE(page.model.controlWedgeType(), shown);
        QCOMPARE(list->currentData().toInt(), shown);
        // The readings live in the patches of the shared chart, so they survive only where wedge 0
        // stays; setting up another wedge replaces them.
        QCOMPARE(page.shared.hasAnyMeasurement(), shown == 0);
    }

    void showingWithoutAWedgeSetsUpTheFirst()
    {
        Page page;
        QCOMPARE(page.model.controlWedgeType(), -1);
        page.view.show();
        QCOMPARE(page.model.controlWedgeType(), 0);
        QCOMPARE(page.view._controlWedgeComboBox->currentIndex(), 0);
        QCOMPARE(page.shared.measurementDevice(), 0);
        QCOMPARE(page.shared.patchCount(), 54);
        // Shrinks and then enlarges the page, so the chart has to be fitted again and not just
        // once on showing.
        page.view.resize(500, 300);
        page.view.resize(1200, 900);
        // The visible area is mapped back to scene units and must hold the whole 10000-unit chart,
        // less one unit on each side for rounding.
        QVERIFY(page.view.chartView()->mapToScene(page.view.chartView()->viewport()->rect())
                    .boundingRect()
                    .contains(QRectF(0, 0, 10000, 10000).adjusted(1, 1, -1, -1)));
    }

    // The wedge print-file page: what it offers by wedge type.
    void controlWedgePageOffers_data()
    {
        QTest::addColumn<int>("type");
        // Several filters share one text, parted by line feeds rather than by the double semicolon
        // that Qt's file dialogs take.
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("2009 wedge") << 0 << "Adobe PDF Files (*.pdf)"
                                    << QStringList{"Vexa", "Vexa 2", "Gantrel", "Gantrel 2", "Gantrel (Compatibility Mode)"}
                                    << true;
        QTest::newRow("strip on Gantrel") << 12 << "TIFF Files (*.tif)\nAdobe PDF Files (*.pdf)"
                                          << QStringList{"Gantrel", "Gantrel 2", "Gantrel (Compatibility Mode)"}
                                          << false;
    }

    void controlWedgePageOffers()
    {
        QFETCH(int, type);
        QFETCH(QString, filters);
        QFETCH(QStringList, devices);
        QFETCH(bool, enabled);
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        // The unique_ptr takes over the created model. It is declared before the view, which keeps
        // working with the plain pointer, so the view is destroyed first.
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        Page page;
        page.model.setUpControlWedge(type, false);
        ControlWedgeView view(charts.get(), &page.model);
        QCOMPARE(view.getSaveAsFilters(), filters);
        view.updatePreviewImage();
        QComboBox* list = view.findChild<QComboBox*>(QStringLiteral("deviceTypeComboBox"));
        QVERIFY(list);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QCOMPARE(shown, devices);
        QCOMPARE(list->isEnabled(), enabled);
        // A format the wedge does not offer writes nothing.
        QTemporaryDir folder;
        // Type 3 offers TIFF and PDF but not EPS, so the call must refuse and leave no file. The
        // view follows the change of type because it works on the same model.
        page.model.setUpControlWedge(3, false);
        QVERIFY(!view.saveTestChartImage(folder.filePath(QStringLiteral("w.eps")), ChartImageEps));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("w.eps"))));
    }

    // Every built-in print file, saved from the page, carries exactly the
    // wedge's targets as device values, and its layout manifest places each
    // patch on its target.
    void savedPrintFilesCarryTheWedgeTargets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("written");
        const int tif = ChartImageTiff, pdf = ChartImagePdf, eps = ChartImageEps;
        QTest::newRow("2009 PDF") << 0 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("2013 hand-held TIFF") << 1 << tif << QStringList{"Check.tif"};
        QTest::newRow("2013 hand-held PDF") << 1 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("2013 hand-held EPS") << 1 << eps << QStringList{"Check.eps"};
        QTest::newRow("2013 reader TIFF") << 2 << tif << QStringList{"Check.tif"};
        QTest::newRow("2013 reader PDF") << 2 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("2013 reader EPS") << 2 << eps << QStringList{"Check.eps"};
        QTest::newRow("TC2011 TIFF") << 3 << tif << QStringList{"Check.tif"};
        QTest::newRow("TC2011 PDF") << 3 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("IT8.7/4 TIFF") << 4 << tif << QStringList{"Check.tif"};
        QTest::newRow("IT8.7/4 PDF") << 4 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("P2P25Xa TIFF") << 5 << tif << QStringList{"Check.tif"};
        QTest::newRow("V3 AED TIFF") << 8 << tif << QStringList{"Check.tif"};
        QTest::newRow("V3 AED EPS") << 8 << eps << QStringList{"Check.eps"};
        QTest::newRow("V3 ED EPS") << 9 << eps << QStringList{"Check.eps"};
        QTest::newRow("V3 LFP TIFF") << 10 << tif << QStringList{"Check.tif"};
        QTest::newRow("V3 LFP PDF") << 10 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("strip hand-held TIFF") << 11 << tif << QStringList{"Check.tif"};
        QTest::newRow("strip hand-held PDF") << 11 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("strip table TIFF") << 12 << tif << QStringList{"Check.tif"};
        QTest::newRow("strip table PDF") << 12 << pdf << QStringList{"Check.pdf"};
        QTest::newRow("strip reader TIFF") << 13 << tif << QStringList{"Check.tif"};
        QTest::newRow("strip reader PDF") << 13 << pdf << QStringList{"Check.pdf"};
        // A wedge of two sheets gives one file per sheet, with the number put before the ending:
        // Check.tif becomes Check 1.tif and Check 2.tif.
        QTest::newRow("proof chart, two sheets") << 15 << tif << QStringList{"Check 1.tif", "Check 2.tif"};
    }

    void savedPrintFilesCarryTheWedgeTargets()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(QStringList, written);
        // Only the rows that need the missing tool are skipped; the TIFF rows are read by the test
        // itself and always run.
        if (format == ChartImagePdf && QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("pdfimages (poppler-utils) is not installed");
        if (format == ChartImageEps && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("gs (ghostscript) is not installed");
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        Page page;
        page.model.setUpControlWedge(type, false);
        ControlWedgeView view(charts.get(), &page.model);
        QTemporaryDir folder;
        const QString suffix = format == ChartImageTiff ? "tif" : format == ChartImagePdf ? "pdf" : "eps";
        // While the simulator runs, each saved file gets its layout manifest.
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        const bool saved = view.saveTestChartImage(folder.filePath(QStringLiteral("Check.") + suffix),
                                                   static_cast<TestChartImageFileFormat>(format));
        // Unset before the result is checked, since a failing QVERIFY returns at once and the
        // variable would stay set for the tests that follow.
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        QVERIFY(saved);
        // The whole folder is listed in name order, so a leftover or additional file fails the row
        // just as a missing one does.
        QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, written);
        for (int sheet = 1; sheet <= written.size(); ++sheet) {
            // Made anew for each sheet, because printFileImage writes its intermediate picture
            // under the same name each time.
            QTemporaryDir work;
            const QString file = folder.filePath(written.at(sheet - 1));
            const CmykImage image = printFileImage(file, work.path());
            // Checked ahead of the values, since a file that could not be turned into an image is
            // reported here by name instead of as a long list of missing values.
            const QString misplaced = manifestProblem(manifestOf(file), image, page.model.wedgeChart().patchesRef(), sheet);
            QVERIFY2(misplaced.isEmpty(), qPrintable(written.at(sheet - 1) + QStringLiteral(": ") + misplaced));
            const QSet<quint32> found = printFileValues(image);
            const QSet<quint32> expected = wedgeTargetValues(page.model.wedgeChart().patchesRef(), sheet);
            // Demands the paper and at least two ink values, so that the comparison below cannot
            // pass on a wedge that has no targets.
            QVERIFY2(expected.size() > 2, qPrintable(written.at(sheet - 1)));
            // Both directions count: a target nowhere on the page is missing, and a pixel value
            // that belongs to no target is extra. The message lists the two differences.
            QVERIFY2(found == expected, qPrintable(QStringLiteral("%1: missing %2; extra %3")
                                                       .arg(written.at(sheet - 1))
                                                       .arg(hexList(expected - found))
                                                       .arg(hexList(found - expected))));
        }
    }


    // Save as… answered as a user does: the chosen filter and the typed name
    // give one file, in the format of its ending when the wedge offers it,
    // else in the chosen filter's under that filter's ending.
    void saveAsWritesTheNamedFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        const QString tiff = QStringLiteral("TIFF Files (*.tif)");
        const QString pdf = QStringLiteral("Adobe PDF Files (*.pdf)");
        const QString eps = QStringLiteral("EPS Files (*.eps)");
        // The length is passed because the TIFF mark ends in a zero byte, at which a plain string
        // would stop. It is the mark of a little-endian TIFF.
        const QByteArray tiffStart("II*\0", 4), pdfStart("%PDF"), epsStart("%!PS");
        // Fogra V3 AED offers TIFF and EPS.
        QTest::newRow("AED, TIFF, pdf typed") << 8 << tiff << "mw.pdf" << "mw.pdf.tif" << tiffStart;
        QTest::newRow("AED, TIFF, PDF typed") << 8 << tiff << "mw.PDF" << "mw.PDF.tif" << tiffStart;
        // An ending the wedge offers beats the chosen filter: with the EPS filter and mw.tif
        // typed, the file holds a TIFF. In the rows above, pdf is not offered, so .tif is added
        // behind it.
        QTest::newRow("AED, EPS, tif typed") << 8 << eps << "mw.tif" << "mw.tif" << tiffStart;
        QTest::newRow("AED, EPS, no ending") << 8 << eps << "mw" << "mw.eps" << epsStart;
        // A dot inside the name is no ending.
        QTest::newRow("AED, EPS, dot in the name") << 8 << eps << "mw.v2" << "mw.v2.eps" << epsStart;
        QTest::newRow("AED, TIFF, dot in the name") << 8 << tiff << "mw.v2" << "mw.v2.tif" << tiffStart;
        // Fogra V3 LFP offers TIFF and PDF.
        QTest::newRow("LFP, TIFF, eps typed") << 10 << tiff << "mw.eps" << "mw.eps.tif" << tiffStart;
        // Endings are matched whatever their case, and the name is kept as typed.
        QTest::newRow("LFP, PDF, ending in capitals") << 10 << pdf << "mw.PDF" << "mw.PDF" << pdfStart;
        QTest::newRow("LFP, TIFF, pdf typed") << 10 << tiff << "mw.pdf" << "mw.pdf" << pdfStart;
        // The 2009 wedge offers PDF alone.
        QTest::newRow("2009, PDF, tif typed") << 0 << pdf << "mw.tif" << "mw.tif.pdf" << pdfStart;
    }

    void saveAsWritesTheNamedFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        Page page;
        page.model.setUpControlWedge(type, false);
        ControlWedgeView view(charts.get(), &page.model);
        QTemporaryDir folder;
        {
            ModalAnswer answer;
            // Set before the button is pressed, because the dialog opens and is answered inside
            // that call.
            answer.onDialog = PalimorTest::saveAs(folder.filePath(typed), filter);
            view.onSaveAsImageButtonPressed();
            // Exactly one dialog may have appeared, so a warning or a second question fails the
            // row.
            QCOMPARE(answer.seen, QStringList{"QFileDialog"});
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
        QFile file(folder.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first bytes decide the format, so a file with the right name but another format's
        // content is noticed.
        QCOMPARE(file.read(start.size()), start);
    }

    // The wedge pictures of the wedge layout step show each patch as the
    // wedge page paints its swatch: through the CMYK profile to the screen.
    void wedgePicturesShowTheSwatchColours_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("picture");
        QTest::newRow("2009") << 0 << 1 << "IDEAlliance-Wedge-900x416.png";
        QTest::newRow("2013 hand-held") << 1 << 1 << "IDEAlliance-Wedge-2013-(zyl)-900x114.png";
        QTest::newRow("2013 reader") << 2 << 1 << "IDEAlliance-Wedge-2013-(Ostrel)-900x802.png";
        QTest::newRow("TC2011") << 3 << 1 << "IDEAlliance tc2011_R_Ostrel.png";
        QTest::newRow("IT8.7/4") << 4 << 1 << "IT8.7-4 CMYK random 1P Ostrel-548x900.png";
        QTest::newRow("P2P25Xa") << 5 << 1 << "P2P25Xa-Wedge-413x900.png";
        QTest::newRow("V3 AED") << 8 << 1 << "FOGRA-Mediaedge3-AED-900x416.png";
        QTest::newRow("V3 ED") << 9 << 1 << "FOGRA-Mediaedge3-ED-900x416.png";
        QTest::newRow("V3 LFP") << 10 << 1 << "FOGRA-Mediaedge3-LFP-900x383.png";
        QTest::newRow("strip hand-held") << 11 << 1 << "japan_color_control_strip_54_vexa_pixmap.png";
        QTest::newRow("strip reader") << 13 << 1 << "japan_color_control_strip_54_Ostrel_pixmap.png";
        QTest::newRow("proof chart, sheet 1") << 15 << 1 << "JPC974 1.png";
        QTest::newRow("proof chart, sheet 2") << 15 << 2 << "JPC974 2.png";
    }

    void wedgePicturesShowTheSwatchColours()
    {
        QFETCH(int, type);
        QFETCH(int, sheet);
        QFETCH(QString, picture);
        // A picture missing from the resources loads as a null image, which the check below turns
        // into a failure instead of comparing nothing.
        const QImage image(QStringLiteral(":/printerqa/") + picture);
        QVERIFY(!image.isNull());
        Page page;
        page.model.setUpControlWedge(type, false);
        const Quvx::PatchList_t& patches = page.model.wedgeChart().patchesRef();
        const QVector<WedgeSheets::Grid> grids = WedgeSheets::gridsOf(patches);
        // Grids are stored by sheet from 0 while sheets count from 1, so sheet 2 needs at least
        // two grids and uses entry 1.
        QVERIFY(grids.size() >= sheet);
        int compared = 0;
        int onSheet = 0;
        for (const Quvx::Patch& patch : patches) {
            Quvx::ColorValue* target = nullptr;
            if (qMax(1, patch.location.page) != sheet || !patch.targetColor(target) || !target)
                continue;
            ++onSheet;
            double side = 0;
            const QPoint spot = pictureSpot(grids.at(sheet - 1), patch, image.size(), side);
            // Too small a patch is blurred into its neighbours by the fitting.
            if (side < 3)
                continue;
            const QColor shown = image.pixelColor(spot);
            // The picture shows the print file, whose inks are 8-bit.
            QVector<double> printed;
            // Rounds each ink to the nearest 8-bit step and back: 3 percent is 7.65, printed as 8,
            // which is 3.14 percent. Without this step the swatch would be computed from a
            // slightly different colour than the picture.
            for (double v : target->coordinates())
                printed << std::lround(v * 2.55) / 2.55;
            Quvx::CmykColorValue swatch(printed);
            const QColor painted = swatch.displayRGB(0);
            // The largest difference of the three channels counts; 2 steps of 255 are allowed for
            // rounding.
            const int off = qMax(qMax(qAbs(shown.red() - painted.red()), qAbs(shown.green() - painted.green())),
                                 qAbs(shown.blue() - painted.blue()));
            QVERIFY2(off <= 2, qPrintable(QStringLiteral("patch at %1/%2 (%3) shows %4, its swatch %5")
                                              .arg(patch.location.row)
                                              .arg(patch.location.column)
                                              .arg(swatch.toString(), shown.name(), painted.name())));
            ++compared;
            // A solid ink is a press colour, far from the display primary a
            // plain ink formula gives.
            const QVector<double> inks = target->coordinates();
            // Picks targets with one ink at 100 and the other three at 0, for example 100, 0, 0,
            // 0.
            if (std::count(inks.begin(), inks.end(), 100.0) == 1 && std::count(inks.begin(), inks.end(), 0.0) == 3) {
                // The plain formula turns solid cyan into 0, 255, 255. The picture has to differ
                // by more than 12 in at least one channel, which shows that it went through a
                // profile.
                const QColor plain = QColor::fromCmykF(inks[0] / 100, inks[1] / 100, inks[2] / 100, inks[3] / 100).toRgb();
                const int apart = qMax(qMax(qAbs(shown.red() - plain.red()), qAbs(shown.green() - plain.green())),
                                       qAbs(shown.blue() - plain.blue()));
                QVERIFY2(apart > 12, qPrintable(swatch.toString() + QLatin1Char(' ') + shown.name()));
            }
        }
        // Patches under 3 pixels were passed over, so more than half must really have been
        // compared: of 54 patches 28 are enough, 27 are not.
        QVERIFY2(compared * 2 > onSheet, qPrintable(QStringLiteral("%1 of %2").arg(compared).arg(onSheet)));
    }

    // A built-in file the program lacks, or a folder it cannot write, fails
    // the save without leaving a file behind.
    void printFileSaveFailures()
    {
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        Page page;
        ControlWedgeView view(charts.get(), &page.model);
        QTemporaryDir folder;
        page.model.setUpControlWedge(10, false);
        // The folder "none" does not exist and must not be created; the save has to report the
        // failure.
        QVERIFY(!view.saveTestChartImage(folder.filePath(QStringLiteral("none/w.tif")), ChartImageTiff));
        // Types without a name offer EPS and save nothing.
        page.printerQA().controlWedgeType = 6;
        QCOMPARE(view.getSaveAsFilters(), QStringLiteral("EPS Files (*.eps)"));
        QVERIFY(!view.saveTestChartImage(folder.filePath(QStringLiteral("w.eps")), ChartImageEps));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // Showing the page turns the paper by device and patch count; the page
    // buttons show only for a wedge of more than one page.
    void wedgeLayoutOnShowing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("pageButtons");
        QTest::newRow("72 patches, table compatibility") << 8 << 4 << 0 << false;
        // The same wedge as in the row before, on another device: only the device turns the paper
        // here.
        QTest::newRow("72 patches, dual-scan table") << 8 << 3 << 1 << false;
        QTest::newRow("72 patches, reader") << 10 << 6 << 0 << false;
        QTest::newRow("54 patches, table") << 12 << 2 << 1 << false;
        QTest::newRow("two-sheet proof chart") << 15 << 8 << 1 << true;
    }

    void wedgeLayoutOnShowing()
    {
        QFETCH(int, type);
        QFETCH(int, device);
        QFETCH(int, orientation);
        QFETCH(bool, pageButtons);
        TestChartWrapper wrapper;
        ModelFactory factory(&wrapper, CxfWrapper::getInstance());
        std::unique_ptr<TestChartModel> charts(factory.createTestChartModel());
        PrinterQAInfo qa;
        // Built on the chart of the charts model and not on a Page's own one, so the view finds
        // the same patches through both models.
        ReferenceQASettingsModel model(nullptr, charts->testChartInfo(), &qa);
        model.setUpControlWedge(type, false);
        charts->testChartInfo()->controlWedge = true;
        // Set before the view is shown, because showing it is what settles the orientation.
        charts->setMeasurementDevice(device);
        ControlWedgeView view(charts.get(), &model);
        view.resize(1100, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(charts->paperOrientation(), orientation);
        QPushButton* forward = view.findChild<QPushButton*>(QStringLiteral("pageForwardButton"));
        QVERIFY(forward);
        view.onUpdateView();
        // isVisible is true only while the parents are visible too, so the view has to be on
        // screen for this to tell anything about the button.
        QCOMPARE(forward->isVisible(), pageButtons);
        QVERIFY(view.findChild<QPushButton*>(QStringLiteral("_btnSaveAs"))->isEnabled());
    }

    // The page with the Media Wedge V3 drawn (build/screenshots/printerqa/wedge-page.png).
    void wedgePageScreenshot()
    {
        Page page;
        emit page.view._controlWedgeComboBox->activated(page.view._controlWedgeComboBox->findData(8));
        page.view.resize(1100, 700);
        page.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.view));
        const QImage shot = page.view.grab().toImage();
        QVERIFY(!shot.isNull());
        // The directory macro has to be a string literal, since it is joined to the text beside it
        // at compile time.
        const QString folder = QStringLiteral(PALIMOR_SCREENSHOT_DIR "/printerqa");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(shot.save(folder + QStringLiteral("/wedge-page.png")));
        // The first swatch (solid cyan) is drawn in colour at the chart's top left.
        ColorChartView* view = page.view.chartView();
        // Scene point 300, 300 lies inside the first swatch: 72 patches give cells of 1111 units,
        // starting at the chart's corner.
        const QPoint first = view->mapTo(&page.view, view->mapFromScene(QPointF(300, 300)));
        // On a scaled display the grabbed image has more pixels than the widget, so the point is
        // multiplied: at a ratio of 2, pixel 150, 120 becomes 300, 240.
        const QColor swatch = shot.pixelColor(first * shot.devicePixelRatio());
        // White and grey have a saturation of 0, so the limit of 60 out of 255 tells a coloured
        // swatch from bare background.
        QVERIFY2(swatch.saturation() > 60, qPrintable(swatch.name()));
    }
};

// The moc output is included after this line because the test class, with its Q_OBJECT, is
// declared in a source file and not in a header.
PALIMOR_TEST_MAIN(tst_PatchWedgeView)
#include "tst_PatchWedgeView.moc"
