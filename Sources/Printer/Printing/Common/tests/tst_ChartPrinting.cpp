// Chart printing end to end: the print object against a private CUPS
// scheduler (a PostScript queue and a raster queue on loopback listeners),
// output profiles from an in-test colord on a private bus, and the
// simulator's virtual printer.
#include "PageImage.h"
#include "PrintColorTarget.h"
#include "PrintDialogs.h"
#include "PrintDocument.h"
#include "PrintSession.h"
#include "PrivateBus.h"
#include "PrivateCups.h"
#include "StdStreamCapture.h"
#include "TestChartPrint.h"
#include "TestEnvironment.h"
#include "ModalAnswer.h"
#include "VirtualPrinterDestination.h"
#include "WidgetInput.h"

#include <QuorvaneDevice/Simulator.h>

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

namespace {

// One page of a chart: a grid of solid patches of given device values.
struct PageFixture {
    // At the default 300 ppi this page measures 0.5 x 0.8 inch. Cases that set a paper of 36 x
    // 57.6 points give it a sheet of exactly its own size.
    int width = 150;
    int height = 240;
    int channels = 3;
    float resolution = 300;
    // When false, the file carries no resolution tags at all, so a reader has to fall back on a
    // resolution of its own.
    bool writeResolution = true;
    // Must not be empty, since the patch index is taken modulo the list's size. A shorter list
    // than 12 repeats over the grid.
    QList<QByteArray> patches; // one value per channel, 3 columns x 4 rows
};

// Also serves as the expected value in the checks: decoded PDF images and printed sheets are
// compared with it byte for byte.
QByteArray pagePixels(const PageFixture& page)
{
    QByteArray pixels(page.width * page.height * page.channels, '\0');
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // Integer division turns a pixel into a grid cell, counted row by row. For 150 x 240,
            // the pixel x = 60, y = 100 is in row 400 / 240 = 1 and column 180 / 150 = 1, so it
            // gets patch 1 * 3 + 1 = 4.
            const int patch = (y * 4 / page.height) * 3 + x * 3 / page.width;
            const QByteArray& value = page.patches.at(patch % page.patches.size());
            for (int c = 0; c < page.channels; ++c)
                pixels[(y * page.width + x) * page.channels + c] = value.at(c);
        }
    return pixels;
}

// Returns false when the file can't be opened or a scanline can't be written. In the second case a
// partial file stays on disk.
bool writePage(const QString& path, const PageFixture& page)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    // TIFFSetField takes variable arguments and can't convert them, so the casts have to give the
    // type that each tag expects.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(page.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(page.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(page.channels));
    // Four channels are marked as ink separations and any other count as RGB, so a fixture should
    // have 3 or 4 channels.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.channels == 4 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (page.writeResolution) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, page.resolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, page.resolution);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    // Not const, because TIFFWriteScanline takes a pointer to writable memory.
    QByteArray pixels = pagePixels(page);
    bool ok = true;
    // The first failed scanline ends the loop, and the file is still closed below.
    for (int y = 0; ok && y < page.height; ++y)
        ok = TIFFWriteScanline(tif, pixels.data() + y * page.width * page.channels, uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

// Only the low 8 bits of a value are kept, so the page recipes may run past 255. The third channel
// of patch 11 in rgbPage(0) is 90 + 41 * 11 = 541, stored as 541 - 512 = 29.
QByteArray samples(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value & 0xFF));
    return bytes;
}

// The variant shifts the first and third channels, so pages of one job differ and a swapped or
// repeated page shows up. Patch 0 is 0, 255, 90 for variant 0 and 7, 255, 120 for variant 1.
PageFixture rgbPage(int variant)
{
    PageFixture page;
    for (int i = 0; i < 12; ++i)
        page.patches << samples({20 * i + variant * 7, 255 - 19 * i, 90 + 41 * i + variant * 30});
    return page;
}

// Takes the size and resolution from the RGB page and replaces channels and patches together,
// because the number of values in a patch must match the channel count. The variant shifts the
// first and fourth channels: patch 0 is 0, 200, 0, 0 for variant 0 and 1, 200, 0, 11 for variant
// 1.
PageFixture cmykPage(int variant)
{
    PageFixture page = rgbPage(variant);
    page.channels = 4;
    page.patches.clear();
    for (int i = 0; i < 12; ++i)
        page.patches << samples({17 * i + variant, 200 - 15 * i, 60 * i, i * 9 + variant * 11});
    return page;
}

// The samples at the centre of each of the 12 patches of a raster.
QList<QByteArray> patchCentres(const PageImage& image)
{
    QList<QByteArray> centres;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            // The odd multiples of a sixth of the width and an eighth of the height are the cell
            // centres. For 150 x 240 that gives x = 25, 75, 125 and y = 30, 90, 150, 210, well
            // away from patch edges where rendering may blend neighbours.
            const int x = image.width * (2 * column + 1) / 6;
            const int y = image.height * (2 * row + 1) / 8;
            centres << image.pixels.mid((y * image.width + x) * image.channels, image.channels);
        }
    return centres;
}

// Compares two pixels channel by channel; pixels with different channel counts don't match.
bool withinOneLevel(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // The cast to uint8_t is needed because char may be signed: 127 and 128 would otherwise
    // compare as 127 and -128, which is 255 levels apart instead of one.
    for (int i = 0; i < a.size(); ++i)
        if (qAbs(int(uint8_t(a[i])) - int(uint8_t(b[i]))) > 1)
            return false;
    return true;
}

// Renders PostScript or PDF with Ghostscript; the first page.
PageImage render(const QByteArray& document, const QString& folder, bool cmyk, int dpi = 300)
{
    // Both file names are fixed, so each call overwrites the files of the one before. The output
    // is read only after a zero exit code, so an older raster isn't taken for the result of a
    // failed run.
    const QString input = folder + QStringLiteral("/render.in");
    const QString output = folder + QStringLiteral("/render.tif");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        return PageImage();
    file.write(document);
    file.close();
    QProcess gs;
    // UseFastColor keeps ICC conversion out of the way so that device values reach the raster as
    // they are. The device writes 32-bit CMYK or 24-bit RGB, which lets the result be compared
    // with the source samples directly.
    gs.start(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                                    QStringLiteral("-dNOPAUSE"), QStringLiteral("-dUseFastColor=true"),
                                    QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                                    cmyk ? QStringLiteral("-sDEVICE=tiff32nc") : QStringLiteral("-sDEVICE=tiff24nc"),
                                    QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + output, input});
    // A missing gs, a run longer than a minute and a non-zero exit code all give a null image,
    // which the caller has to check for.
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
        return PageImage();
    return PageImage::read(output);
}

// The raster of a placed image: the part of the page the image covers.
PageImage crop(const PageImage& page, int x, int y, int width, int height)
{
    // Copying the page first keeps its channel count and other fields. The rectangle must lie
    // within the page: a row that ran past the right edge would pick up pixels from the start of
    // the next one.
    PageImage part = page;
    part.width = width;
    part.height = height;
    part.pixels.clear();
    for (int row = 0; row < height; ++row)
        part.pixels += page.pixels.mid(((y + row) * page.width + x) * page.channels, width * page.channels);
    return part;
}

// Image streams of our PDF, in order: the colour space and the raw samples.
struct PdfImage {
    // Kept as written in the PDF: either a name such as /DeviceRGB or a whole bracketed array.
    QByteArray colorSpace;
    QByteArray samples;
};

// A text search rather than a PDF parser. It relies on the image dictionary having /Subtype /Image
// before /ColorSpace, and /Length with a direct number as its last entry. A dictionary that
// doesn't fit is skipped, so callers check the number of images.
QList<PdfImage> pdfImages(const QByteArray& pdf)
{
    QList<PdfImage> images;
    const QRegularExpression fields(QStringLiteral("/ColorSpace (\\S+|\\[[^\\]]*\\]) .*/Length (\\d+)$"));
    for (int at = pdf.indexOf("/Subtype /Image "); at >= 0; at = pdf.indexOf("/Subtype /Image ", at + 1)) {
        const int header = pdf.indexOf(" >>\nstream\n", at);
        if (header < 0)
            break;
        const QRegularExpressionMatch match = fields.match(QString::fromLatin1(pdf.mid(at, header - at)));
        if (!match.hasMatch())
            continue;
        // The marker " >>\nstream\n" is 11 bytes long, so the stream data starts 11 bytes after
        // its position.
        const QByteArray compressed = pdf.mid(header + 11, match.captured(2).toInt());
        // qUncompress wants a 4-byte big-endian expected length before the zlib data, which a PDF
        // stream doesn't have. The prefix 00ffffff announces 16777215 bytes, far more than the
        // 108000 of a default RGB page.
        images.append({match.captured(1).toLatin1(), qUncompress(QByteArray::fromHex("00ffffff") + compressed)});
    }
    return images;
}

// Finds the first stream whose dictionary names an /Alternate device space and returns its bytes
// as stored, without decompressing them. The result can equal the profile file only if the profile
// was embedded uncompressed. Empty when there is no such stream.
QByteArray iccStream(const QByteArray& pdf)
{
    const int at = pdf.indexOf(" /Alternate /Device");
    const int header = at < 0 ? -1 : pdf.indexOf(" >>\nstream\n", at);
    if (header < 0)
        return QByteArray();
    const QRegularExpression length(QStringLiteral("/Length (\\d+)$"));
    const QRegularExpressionMatch match = length.match(QString::fromLatin1(pdf.mid(at, header - at)));
    return match.hasMatch() ? pdf.mid(header + 11, match.captured(1).toInt()) : QByteArray();
}

// The print panel and page-layout dialog as a test answers them.
class ScriptedDialogs : public PrintDialogs
{
public:
    // Reports success whatever the accept flag says; that flag only governs the print panel.
    bool runPageSetup(QPrinter& printer, QWidget*) override
    {
        ++pageSetups;
        // Taken before the hook runs, so it shows the paper the dialog was opened with and not
        // what the scripted user picked. The full rectangle follows the orientation, so landscape
        // paper is wider than high.
        paperSeen = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        if (onPageSetup)
            onPageSetup(printer);
        return true;
    }
    // Plays a user who sets paper, range and output file and then presses Print or Cancel. The
    // settings are applied to the printer even when accept is false.
    bool runPrint(QPrinter& printer, int pageCount, QWidget*) override
    {
        ++prints;
        lastPageCount = pageCount;
        // Recorded before paperPoints is applied, so it holds the paper the caller prepared.
        paperSeen = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        // A default QSizeF is invalid, so a case that sets no paper leaves the printer's own
        // choice alone. ExactMatch stops Qt from replacing a custom size by a standard size that
        // is merely close.
        if (paperPoints.isValid())
            printer.setPageSize(QPageSize(paperPoints, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (firstPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(firstPage, lastPage);
        }
        // With no file name set, the job goes to the printer; with one, QPrinter writes to that
        // file.
        printer.setOutputFileName(outputFile);
        return accept;
    }

    int pageSetups = 0;
    int prints = 0;
    int lastPageCount = 0;
    bool accept = true;
    QSizeF paperPoints;
    QSizeF paperSeen;
    // Counted from 1; zero means that no range is chosen and the whole list is printed.
    int firstPage = 0;
    int lastPage = 0;
    QString outputFile;
    // Stands for the changes a user makes in the page set-up dialog. Left empty, the dialog is
    // confirmed unchanged.
    std::function<void(QPrinter&)> onPageSetup;
};

// colord's device and profile objects as the printing layer reads them.
class FakeColordProfile : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager.Profile")
    Q_PROPERTY(QString Colorspace READ colorspace)
    Q_PROPERTY(QString Filename READ filename)
public:
    FakeColordProfile(const QString& colorspace, const QString& filename)
        : m_colorspace(colorspace)
        , m_filename(filename)
    {
    }
    QString colorspace() const { return m_colorspace; }
    QString filename() const { return m_filename; }

private:
    QString m_colorspace;
    QString m_filename;
};

// Holds only object paths; the profile objects behind them are registered on the bus separately.
// The list type can be sent over D-Bus only once it has been registered with QtDBus, which
// initTestCase does.
class FakeColordDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager.Device")
    Q_PROPERTY(QList<QDBusObjectPath> Profiles READ profiles)
public:
    QList<QDBusObjectPath> profiles() const { return m_profiles; }
    QList<QDBusObjectPath> m_profiles;
};

class FakeColord : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager")
public:
    // Maps a device id, "cups-" and the queue name, to the path of its device object.
    QMap<QString, QDBusObjectPath> devices;

public slots:
    QDBusObjectPath FindDeviceById(const QString& id)
    {
        // An unknown id gets a well-formed path with no object behind it, because D-Bus can't
        // carry an empty object path. A client then finds no profiles there.
        return devices.value(id, QDBusObjectPath(QStringLiteral("/org/freedesktop/ColorManager/none")));
    }
};

}

// Skips a case visibly where the private scheduler could not start.
#define REQUIRE_CUPS()                                                                                                \
    if (!m_cupsRunning)                                                                                                \
    QSKIP(qPrintable(QStringLiteral("skipped: no private CUPS scheduler (%1)").arg(m_cups.skipReason())))

// The cases share one scheduler, one bus and one folder, so they compare against counts taken at
// their own start and not against absolute numbers. Qt Test runs them in the order they are
// declared, and that order matters: vanishedPrinterAndScheduler stops the scheduler for good, so
// cases that need CUPS have to come before it.
class TestChartPrinting : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    PalimorTest::PrivateBus m_systemBus;
    PalimorTest::PrivateCups m_cups;
    // Read by REQUIRE_CUPS. Its QSKIP returns from the function it stands in, so the macro belongs
    // directly in a test function, not in a helper. Whoever stops the scheduler must clear this
    // flag too.
    bool m_cupsRunning = false;
    // Installed by address for the whole run, so it has to stay this same object; init only
    // assigns new contents to it.
    ScriptedDialogs m_dialogs;
    FakeColord m_colord;
    // Owns the exported profiles and devices, since registering an object on the bus doesn't
    // transfer ownership. Its size also serves as the counter that keeps object paths distinct.
    std::vector<std::unique_ptr<QObject>> m_colordObjects;
    // Stays empty when the profile file isn't installed, which makes the tagging case skip.
    QByteArray m_rgbProfile;

    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Names files by stem, position and count, such as rgb_1_3.tif. A page that can't be written
    // is left out, so the list comes back shorter. Cases share the folder, so different contents
    // need different stems.
    QStringList writePages(const QList<PageFixture>& pages, const QString& stem)
    {
        QStringList files;
        for (int i = 0; i < pages.size(); ++i) {
            const QString file = path(QStringLiteral("%1_%2_%3.tif").arg(stem).arg(i + 1).arg(pages.size()));
            if (writePage(file, pages.at(i)))
                files << file;
        }
        return files;
    }

    // Waits until the queue's listener got bytes that end the way given and
    // stopped growing.
    // What the queue's listener got after its first `from` bytes, once
    // `documents` endings have arrived and nothing more comes.
    QByteArray waitForQueue(const QString& queue, const QByteArray& ending, int documents, int from)
    {
        QElapsedTimer timer;
        timer.start();
        QByteArray last;
        while (timer.elapsed() < 60000) {
            // Waiting in the event loop, rather than sleeping, lets objects served from this
            // process go on answering meanwhile.
            QTest::qWait(100);
            const QByteArray bytes = m_cups.received(queue).mid(from);
            // Done only when two polls in a row, 100 ms apart, saw the same bytes and enough
            // endings are in. One ending alone could come from an earlier page job with the next
            // still on its way.
            if (bytes == last && !bytes.isEmpty() && bytes.count(ending) >= documents)
                return bytes;
            last = bytes;
        }
        // After a minute whatever has arrived is returned, so the caller's checks fail on real
        // data instead of the test hanging.
        return last;
    }

    // Publishes a colord device for a queue; the map goes from colour space to profile file.
    // Profiles are registered first because the device lists their paths.
    void addColordDevice(const QString& queue, const QMap<QString, QString>& profiles)
    {
        auto device = std::make_unique<FakeColordDevice>();
        for (auto profile = profiles.cbegin(); profile != profiles.cend(); ++profile) {
            // The first call with one profile makes p0 and d1, the next p2 and d3: the shared
            // counter never hands out the same number twice.
            const QString objectPath = QStringLiteral("/org/freedesktop/ColorManager/profiles/p%1").arg(m_colordObjects.size());
            auto object = std::make_unique<FakeColordProfile>(profile.key(), profile.value());
            QDBusConnection::systemBus().registerObject(objectPath, object.get(), QDBusConnection::ExportAllProperties);
            device->m_profiles << QDBusObjectPath(objectPath);
            m_colordObjects.push_back(std::move(object));
        }
        const QString devicePath = QStringLiteral("/org/freedesktop/ColorManager/devices/d%1").arg(m_colordObjects.size());
        QDBusConnection::systemBus().registerObject(devicePath, device.get(), QDBusConnection::ExportAllProperties);
        m_colord.devices.insert(QStringLiteral("cups-") + queue, QDBusObjectPath(devicePath));
        m_colordObjects.push_back(std::move(device));
    }


private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // Without this registration QtDBus can't marshal the Profiles property of the fake device.
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        // The scheduler gets no system bus: it would ask the in-test colord,
        // which answers only while the test waits in its event loop.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_folder.filePath(QStringLiteral("no-bus"))));
        m_cupsRunning = m_cups.start() && m_cups.addStandardQueues();
        if (!m_cupsRunning)
            qWarning("CUPS cases skipped: %s", qPrintable(m_cups.skipReason()));
        if (m_systemBus.start("DBUS_SYSTEM_BUS_ADDRESS")) {
            // QDBusConnection::systemBus() connects on first use and then keeps that connection,
            // so it must not be called before the private bus is up.
            QDBusConnection bus = QDBusConnection::systemBus();
            QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ColorManager")));
            QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager"), &m_colord,
                                       QDBusConnection::ExportAllSlots));
        }
        // A missing file isn't a failure here; only the tagging case depends on it.
        QFile profile(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"));
        if (profile.open(QIODevice::ReadOnly))
            m_rgbProfile = profile.readAll();
        PrintDialogs::install(&m_dialogs);
    }
    // The dialogs object is a member of this test, so it is taken out of use before the test
    // object goes away.
    void cleanupTestCase() { PrintDialogs::install(nullptr); }
    // Qt Test calls this before each test function and each data row, so paper, range, output file
    // and counters from one case don't leak into the next.
    void init() { m_dialogs = ScriptedDialogs(); }

    // Image pages go out as one PDF job: each page its own image, in order,
    // at its physical size, centred, samples untouched; the PostScript that
    // the filters make of it renders to the same values.
    void rgbPagesOnPostScriptQueue()
    {
        REQUIRE_CUPS();
        const QStringList pages = writePages({rgbPage(0), rgbPage(1), rgbPage(2)}, QStringLiteral("rgb"));
        QCOMPARE(pages.size(), 3);
        // Earlier cases may have left jobs in the spool and bytes at the listener, so both are
        // measured before printing and only the growth is checked.
        const int before = m_cups.spooledDocuments().size();
        const int receivedBefore = m_cups.received(QStringLiteral("Palimor_PS")).size();
        m_dialogs.paperPoints = QSizeF(612, 792);
        TestChartPrint print;
        // The second argument is the colour space, 0 for RGB and 1 for CMYK; the third is the
        // orientation, 0 for portrait and 1 for landscape.
        print.print(pages, 0, 0, QStringLiteral("Palimor_PS"));
        QCOMPARE(m_dialogs.lastPageCount, 3);
        const QByteArray received = waitForQueue(QStringLiteral("Palimor_PS"), "%%EOF", 1, receivedBefore);
        const QList<QByteArray> spooled = m_cups.spooledDocuments();
        QCOMPARE(spooled.size(), before + 1);
        const QByteArray pdf = spooled.last();
        QVERIFY(pdf.startsWith("%PDF-"));
        const QList<PdfImage> images = pdfImages(pdf);
        QCOMPARE(images.size(), 3);
        for (int page = 0; page < 3; ++page) {
            QCOMPARE(images.at(page).colorSpace, QByteArray("/DeviceRGB"));
            QCOMPARE(images.at(page).samples, pagePixels(rgbPage(page)));
        }
        // 150 x 240 pixels at 300 ppi: 36 x 57.6 points, centred on the
        // queue's Letter paper.
        QVERIFY(pdf.contains("q 36.0000 0 0 57.6000 288.0000 367.2000 cm /Im0 Do Q"));
        QVERIFY(pdf.contains("/MediaBox [0 0 612.0000 792.0000]"));
        const PageImage rendered = render(received, m_folder.path(), false);
        QVERIFY(!rendered.isNull());
        // At 300 dpi the left edge is 288 * 300 / 72 = 1200 pixels. The PDF counts from the
        // bottom, so the top margin is 792 - 367.2 - 57.6 = 367.2 points, or 1530 pixels. The
        // image then covers exactly 150 x 240 pixels, one for one with the source.
        const PageImage placed = crop(rendered, 1200, 1530, 150, 240);
        const QList<QByteArray> printed = patchCentres(placed);
        // Only the first page is compared, since render stops after page one. The one-level
        // tolerance leaves room for rounding on the way through the filters.
        const QList<QByteArray> source = patchCentres(PageImage::read(pages.first()));
        for (int patch = 0; patch < 12; ++patch)
            QVERIFY2(withinOneLevel(printed.at(patch), source.at(patch)), qPrintable(QStringLiteral("patch %1: %2 against %3").arg(patch).arg(QString::fromLatin1(printed.at(patch).toHex(' ')), QString::fromLatin1(source.at(patch).toHex(' ')))));
    }

    void pageRangeAndSize_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("images");
        // Pages 2 to 9 of a three-page list leave pages 2 and 3, so two images.
        QTest::newRow("range past the list is cut") << 2 << 9 << 2;
        QTest::newRow("one page") << 3 << 3 << 1;
    }
    void pageRangeAndSize()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, images);
        m_dialogs.firstPage = first;
        m_dialogs.lastPage = last;
        m_dialogs.paperPoints = QSizeF(612, 792);
        m_dialogs.outputFile = path(QStringLiteral("range.pdf"));
        const QStringList pages = writePages({rgbPage(0), rgbPage(1), rgbPage(2)}, QStringLiteral("range"));
        TestChartPrint print;
        // No queue is named because the output goes to a file, so this case runs without the
        // scheduler.
        print.print(pages, 0, 0, QString());
        QFile file(m_dialogs.outputFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<PdfImage> written = pdfImages(file.readAll());
        QCOMPARE(written.size(), images);
        // Page numbers count from 1 and the variants from 0, so the first image of a range
        // starting at 2 has to be rgbPage(1).
        QCOMPARE(written.first().samples, pagePixels(rgbPage(first - 1)));
    }

    // The physical size of an image page: pixels over resolution, 72 ppi
    // without a resolution, never scaled to the paper.
    void physicalSize_data()
    {
        QTest::addColumn<bool>("withResolution");
        QTest::addColumn<QByteArray>("placement");
        // At 300 ppi, 2000 x 3000 pixels are 480 x 720 points, centred on Letter at (612 - 480) /
        // 2 = 66 and (792 - 720) / 2 = 36.
        QTest::newRow("2000 x 3000 at 300 ppi: 6.67 x 10 in")
            << true << QByteArray("q 480.0000 0 0 720.0000 66.0000 36.0000 cm");
        // At 72 ppi a pixel is a point, so the image is larger than the sheet. Centring gives (612
        // - 2000) / 2 = -694 and (792 - 3000) / 2 = -1104: it hangs over the edges evenly instead
        // of being shrunk.
        QTest::newRow("no resolution: 72 ppi") << false << QByteArray("q 2000.0000 0 0 3000.0000 -694.0000 -1104.0000 cm");
    }
    void physicalSize()
    {
        QFETCH(bool, withResolution);
        QFETCH(QByteArray, placement);
        PageFixture big = rgbPage(0);
        big.width = 2000;
        big.height = 3000;
        big.writeResolution = withResolution;
        const QString file = path(QStringLiteral("big.tif"));
        QVERIFY(writePage(file, big));
        const PageImage image = PageImage::read(file);
        QCOMPARE(image.xResolution, withResolution ? 300.0 : 72.0);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        // Writes the document straight into memory, so placement is checked without a print panel
        // or a queue.
        QVERIFY(PrintDocument::write(pdf, {image}, QSizeF(612, 792)));
        QVERIFY2(pdf.data().contains(placement), pdf.data().left(600).constData());
    }

    // CMYK pages: one raw PostScript job per page, byte for byte at the
    // printer, rendering to the TIFF's values; the raster queue gets nothing.
    void cmykPagesAsPostScript()
    {
        REQUIRE_CUPS();
        const QStringList pages = writePages({cmykPage(0), cmykPage(1)}, QStringLiteral("cmyk"));
        const int before = m_cups.spooledDocuments().size();
        const QByteArray rasterBefore = m_cups.received(QStringLiteral("Palimor_Raster"));
        const int receivedBefore = m_cups.received(QStringLiteral("Palimor_PS")).size();
        // The paper is exactly the size of the image, so the rendered page and the source raster
        // have the same pixels at 300 dpi.
        m_dialogs.paperPoints = QSizeF(36, 57.6);
        TestChartPrint print;
        print.print(pages, 1, 0, QStringLiteral("Palimor_PS"));
        const QByteArray received = waitForQueue(QStringLiteral("Palimor_PS"), "%%EOF", 2, receivedBefore);
        const QList<QByteArray> spooled = m_cups.spooledDocuments().mid(before);
        QCOMPARE(spooled.size(), 2);
        QVERIFY(spooled.first().startsWith("%!PS-Adobe-3.0\n%%Creator: tiff2ps\n"));
        // Comparing with both spooled jobs joined together proves that the filters passed the
        // PostScript through unchanged and in page order.
        QVERIFY(received.endsWith(spooled.at(0) + spooled.at(1)));
        const PageImage rendered = render(spooled.at(1), m_folder.path(), true);
        QCOMPARE(rendered.width, 150);
        // Exact equality, unlike the RGB case: this renders the spooled PostScript itself, before
        // any filter.
        QCOMPARE(patchCentres(rendered), patchCentres(PageImage::read(pages.at(1))));

        TestChartPrint raster;
        raster.print(pages, 1, 0, QStringLiteral("Palimor_Raster"));
        // Gives a job sent by mistake time to reach the spool or the listener; without the pause
        // the two checks below could pass too early.
        QTest::qWait(500);
        QCOMPARE(m_cups.spooledDocuments().size(), before + 2);
        QCOMPARE(m_cups.received(QStringLiteral("Palimor_Raster")), rasterBefore);
    }

    void refusals()
    {
        ModalAnswer answers;
        const QStringList pages = writePages({cmykPage(0)}, QStringLiteral("refused"));
        TestChartPrint print;
        // Colour space 2 is neither RGB nor CMYK, and the zero counters below show that neither
        // dialog opened for it or for the empty list.
        print.print(pages, 2, 0, QStringLiteral("Palimor_PS"));
        print.pageSetup(2, 0, QStringLiteral("Palimor_PS"));
        print.print({}, 0, 0, QString());
        QCOMPARE(answers.seen, (QStringList{QStringLiteral("Application only supports printing RGB or CYMK test charts."),
                                            QStringLiteral("No images to print.")}));
        QCOMPARE(answers.titles.value(0), QStringLiteral("Error"));
        QCOMPARE(m_dialogs.prints, 0);
        QCOMPARE(m_dialogs.pageSetups, 0);
        // A cancelled print panel prints nothing and says nothing.
        m_dialogs.accept = false;
        const int spooled = m_cups.spooledDocuments().size();
        print.print(pages, 1, 0, QStringLiteral("Palimor_PS"));
        // The panel did open this once, and the message count stays at the two from above.
        QCOMPARE(m_dialogs.prints, 1);
        QCOMPARE(answers.seen.size(), 2);
        QTest::qWait(200);
        QCOMPARE(m_cups.spooledDocuments().size(), spooled);
    }

    // The chart's paper and orientation: page set-up and the print panel
    // start on them, and the job goes out on them, whatever the printer's
    // own paper.
    void chartPaper_data()
    {
        QTest::addColumn<QSizeF>("chartMillimetres");
        QTest::addColumn<int>("orientation");
        // Sizes are given as the sheet lies, so a landscape chart already has the larger width.
        // Applying the orientation must not swap the sides a second time.
        QTest::newRow("Letter landscape") << QSizeF(279.4, 215.9) << 1;
        QTest::newRow("Letter portrait") << QSizeF(215.9, 279.4) << 0;
        QTest::newRow("A5 landscape") << QSizeF(210, 148) << 1;
        QTest::newRow("custom size") << QSizeF(200, 250) << 0;
    }
    void chartPaper()
    {
        QFETCH(QSizeF, chartMillimetres);
        QFETCH(int, orientation);
        // The 0.6 mm margin covers rounding to whole points, 0.35 mm each. It still catches
        // swapped sides, which differ by 62 mm even on A5.
        auto near = [](const QSizeF& a, const QSizeF& b) {
            return qAbs(a.width() - b.width()) < 0.6 && qAbs(a.height() - b.height()) < 0.6;
        };
        m_dialogs.outputFile = path(QStringLiteral("paper%1.pdf").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
        const QStringList pages = writePages({rgbPage(0)}, QStringLiteral("paper"));
        TestChartPrint print;
        print.setPaperSize(chartMillimetres);
        print.pageSetup(0, orientation, QString());
        QVERIFY2(near(m_dialogs.paperSeen, chartMillimetres), qPrintable(QStringLiteral("page set-up on %1 x %2 mm")
                                                                            .arg(m_dialogs.paperSeen.width())
                                                                            .arg(m_dialogs.paperSeen.height())));
        // Cleared so that the print panel check can't pass on the value left by page set-up.
        m_dialogs.paperSeen = QSizeF();
        print.print(pages, 0, orientation, QString());
        QVERIFY2(near(m_dialogs.paperSeen, chartMillimetres), qPrintable(QStringLiteral("print panel on %1 x %2 mm")
                                                                            .arg(m_dialogs.paperSeen.width())
                                                                            .arg(m_dialogs.paperSeen.height())));
        QFile file(m_dialogs.outputFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
        const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
        QVERIFY2(box.hasMatch(), pdf.left(400).constData());
        // Converts points to millimetres: a MediaBox of 792 x 612 gives 279.4 x 215.9 mm, Letter
        // landscape.
        const QSizeF sheet(box.captured(1).toDouble() * 25.4 / 72, box.captured(2).toDouble() * 25.4 / 72);
        QVERIFY2(near(sheet, chartMillimetres), qPrintable(QStringLiteral("sheet %1 x %2 mm").arg(sheet.width()).arg(sheet.height())));
    }

    // Page set-up keeps paper and orientation with its own print object.
    void pageSetupStaysWithTheObject()
    {
        TestChartPrint first;
        TestChartPrint second;
        // Plays a user who picks A5 in the dialog. The size has to survive in the first object
        // together with the landscape orientation passed to pageSetup.
        m_dialogs.onPageSetup = [](QPrinter& printer) { printer.setPageSize(QPageSize(QPageSize::A5)); };
        first.pageSetup(0, 1, QString());
        QCOMPARE(m_dialogs.pageSetups, 1);
        QCOMPARE(first.printSession().printer().pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(first.printSession().printer().pageLayout().orientation(), QPageLayout::Landscape);
        // The second object never ran page set-up, so A5 here would mean that the two share
        // printer settings.
        QVERIFY(second.printSession().printer().pageLayout().pageSize().id() != QPageSize::A5);
    }

    // Output profiles of colord tag the page image; its samples never change.
    void tagging()
    {
        if (m_rgbProfile.isEmpty() || m_systemBus.address().isEmpty())
            QSKIP("skipped: no private system bus or no sRGB profile file (colord-data)");
        REQUIRE_CUPS();
        const QString profileFile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
        addColordDevice(QStringLiteral("Palimor_Raster"), {{QStringLiteral("rgb"), profileFile}});
        // The PostScript queue gets the same profile as the raster queue, so an untagged image
        // there is due to the kind of queue and not to a missing profile.
        addColordDevice(QStringLiteral("Palimor_PS"), {{QStringLiteral("rgb"), profileFile}});
        PrintColorTarget target;
        const PageImage rgb = PageImage::read(writePages({rgbPage(0)}, QStringLiteral("tag")).first());
        const PageImage cmyk = PageImage::read(writePages({cmykPage(0)}, QStringLiteral("tagcmyk")).first());
        QVERIFY(target.createPrintImage(rgb, QStringLiteral("Palimor_PS")).iccProfile.isEmpty());
        const PageImage tagged = target.createPrintImage(rgb, QStringLiteral("Palimor_Raster"));
        QCOMPARE(tagged.iccProfile, m_rgbProfile);
        QCOMPARE(tagged.pixels, rgb.pixels);
        // The raster queue's device offers only an rgb profile, so a CMYK image has to stay
        // untagged.
        QVERIFY(target.createPrintImage(cmyk, QStringLiteral("Palimor_Raster")).iccProfile.isEmpty());
        QVERIFY(target.createPrintImage(rgb, QString()).iccProfile.isEmpty());

        // The document the raster queue takes carries the profile's bytes.
        const int before = m_cups.spooledDocuments().size();
        m_dialogs.paperPoints = QSizeF(72, 108);
        TestChartPrint print;
        print.print(writePages({rgbPage(1)}, QStringLiteral("tagjob")), 0, 0, QStringLiteral("Palimor_Raster"));
        // Read without waiting, so the case relies on the job being in the spool when print
        // returns.
        const QList<QByteArray> spooled = m_cups.spooledDocuments();
        QCOMPARE(spooled.size(), before + 1);
        QCOMPARE(iccStream(spooled.last()), m_rgbProfile);
        QVERIFY(spooled.last().contains("/ColorSpace [/ICCBased "));
        QCOMPARE(pdfImages(spooled.last()).first().samples, pagePixels(rgbPage(1)));
        CupsDestinations::JobOptions options;
        QCOMPARE(target.setApplicationColorMatching(options), 0);
        QCOMPARE(options.first(), qMakePair(QByteArray("cm-calibration"), QByteArray("true")));
    }

    // A printer that went away, then a scheduler that stopped: reported on
    // the error stream, nothing printed elsewhere, no crash.
    void vanishedPrinterAndScheduler()
    {
        REQUIRE_CUPS();
        const QStringList pages = writePages({cmykPage(0)}, QStringLiteral("gone"));
        // A queue of its own, so that deleting it leaves the standard queues intact for the second
        // half of the case.
        QVERIFY(m_cups.addQueue(QStringLiteral("Gone"), QStringLiteral(PALIMOR_SOURCE_DIR "/tests/support/cups/palimor-ps.ppd")));
        TestChartPrint print;
        // Selects the printer while it still exists; the deletion below then happens behind the
        // back of a session that already holds it.
        print.pageSetup(1, 0, QStringLiteral("Gone"));
        QCOMPARE(print.printSession().destination(), QStringLiteral("Gone"));
        QProcess lpadmin;
        // lpadmin is looked up in /usr/sbin explicitly, as that folder is often missing from an
        // ordinary user's PATH. The -h option keeps the deletion on the private scheduler.
        lpadmin.start(QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}),
                      {QStringLiteral("-h"), m_cups.server(), QStringLiteral("-x"), QStringLiteral("Gone")});
        QVERIFY(lpadmin.waitForFinished(20000));
        const int before = m_cups.spooledDocuments().size();
        const PalimorTest::StdStreams gone = PalimorTest::captureStdStreams([&] {
            print.print(pages, 1, 0, QStringLiteral("Gone"));
            return 0;
        });
        QVERIFY2(gone.err.contains("Could not print on Gone"), gone.err.constData());
        QCOMPARE(m_cups.spooledDocuments().size(), before);

        // There is no restart afterwards, so the flag is cleared along with it and later cases
        // know that CUPS is gone.
        m_cups.stop();
        m_cupsRunning = false;
        const PalimorTest::StdStreams stopped = PalimorTest::captureStdStreams([&] {
            print.print(pages, 1, 0, QStringLiteral("Palimor_PS"));
            return 0;
        });
        QVERIFY(stopped.err.contains("Could not print"));
    }

    // The virtual printer rasterises what it receives; the sheet lands in
    // the tray with the print time and the pixels of the pages printed.
    void virtualPrinter_data()
    {
        QTest::addColumn<int>("colorSpace");
        QTest::addColumn<bool>("ghostscript");
        QTest::newRow("RGB") << 0 << true;
        QTest::newRow("CMYK") << 1 << true;
        QTest::newRow("CMYK without Ghostscript") << 1 << false;
    }
    void virtualPrinter()
    {
        QFETCH(int, colorSpace);
        QFETCH(bool, ghostscript);
        if (ghostscript && QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
            QSKIP("skipped: Ghostscript (gs) is not installed");
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        const QByteArray savedPath = qgetenv("PATH");
        // The test folder holds no gs, so pointing PATH at it alone makes Ghostscript impossible
        // to find there.
        if (!ghostscript)
            qputenv("PATH", QFile::encodeName(m_folder.path()));
        const QList<PageFixture> fixtures = colorSpace == 1 ? QList<PageFixture>{cmykPage(3), cmykPage(4)}
                                                            : QList<PageFixture>{rgbPage(3), rgbPage(4)};
        // Each row gets its own files, such as virtual11 and virtual10, so the sourcePages check
        // can't be satisfied by a sheet from an earlier row.
        const QStringList pages = writePages(fixtures, QStringLiteral("virtual%1%2").arg(colorSpace).arg(ghostscript));
        m_dialogs.paperPoints = QSizeF(36, 57.6);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TestChartPrint print;
        print.print(pages, colorSpace, 0, QStringLiteral("Quorvane Virtual Printer"));
        // Both variables are put back before the first check, because a failing check returns from
        // the function at once and would leave them changed for the following cases.
        qputenv("PATH", savedPath);
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        const QList<quvsim::PrintedSheet> sheets = quvsim::World::instance().printer()->printedSheets();
        QVERIFY(!sheets.isEmpty());
        // The simulator keeps earlier sheets, so the newest one is the last in the list.
        const quvsim::PrintedSheet sheet = sheets.last();
        QCOMPARE(sheet.pages, 2);
        QCOMPARE(sheet.sourcePages, pages);
        QCOMPARE(sheet.rasterised, ghostscript);
        QVERIFY(sheet.printedAt >= before && sheet.printedAt <= QDateTime::currentDateTime().addSecs(1));
        QVERIFY(QFileInfo(sheet.path).absolutePath() == QDir(quvsim::World::instance().printer()->trayFolder()).absolutePath());
        TIFF* tif = TIFFOpen(QFile::encodeName(sheet.path).constData(), "r");
        QVERIFY(tif);
        for (int page = 0; page < 2; ++page) {
            uint32_t width = 0;
            uint32_t height = 0;
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
            QCOMPARE(int(width), fixtures.at(page).width);
            QCOMPARE(int(height), fixtures.at(page).height);
            QByteArray pixels;
            QByteArray line(int(TIFFScanlineSize(tif)), '\0');
            for (uint32_t y = 0; y < height; ++y) {
                QVERIFY(TIFFReadScanline(tif, line.data(), y, 0) >= 0);
                pixels += line;
            }
            // No tolerance here: size, channel count and values all have to match, because a sheet
            // with other channels would give a different number of bytes.
            QVERIFY2(pixels == pagePixels(fixtures.at(page)), qPrintable(QStringLiteral("page %1").arg(page + 1)));
            // Moves on to the second page, which must exist; after the last page there is nothing
            // more to read.
            if (page == 0)
                QVERIFY(TIFFReadDirectory(tif));
        }
        TIFFClose(tif);
        if (!ghostscript) {
            const QString logPath = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quorvane-device/device.log");
            QFile stateLog(logPath);
            QVERIFY(stateLog.open(QIODevice::ReadOnly));
            QVERIFY(stateLog.readAll().contains("Ghostscript (gs) is not installed; the source pages are taken as printed"));
        }
    }

    // Qt's own print panel lists the virtual printer while the simulator
    // runs: already chosen when the page named it or named none, or picked
    // in the panel's printer list; Print sends the sheet to the simulator's tray.
    void virtualPrinterInThePrintPanel_data()
    {
        QTest::addColumn<QString>("pagePrinter");
        QTest::addColumn<bool>("pickInPanel");
        QTest::newRow("named by the page") << VirtualPrinterDestination::name() << false;
        // No printer named and no system default: the panel starts on the
        // simulator's printer, not on printing to a file.
        QTest::newRow("named by none") << QString() << false;
        // Starts on a different printer and has to change it in the panel. It comes after the row
        // that stops the scheduler, so Palimor_PS need not exist by then.
        QTest::newRow("picked in the panel") << QStringLiteral("Palimor_PS") << true;
    }
    void virtualPrinterInThePrintPanel()
    {
        QFETCH(QString, pagePrinter);
        QFETCH(bool, pickInPanel);
        // A computer without printers: the scheduler goes (the cases after
        // the vanished scheduler run without it anyway).
        if (pagePrinter.isEmpty() && m_cupsRunning) {
            m_cups.stop();
            m_cupsRunning = false;
        }
        qputenv("QUORVANE_DEVICE_SIMULATOR", "1");
        const QStringList pages = writePages({rgbPage(3)}, QStringLiteral("panel%1%2").arg(pickInPanel).arg(pagePrinter.isEmpty()));
        // Sheets of earlier cases are still in the tray, so only an increase by one counts.
        const int sheetsBefore = quvsim::World::instance().printer()->printedSheets().size();
        QStringList offered;
        QString shown;
        bool printed = false;
        ModalAnswer answers;
        // Runs while print is still blocked in the panel. It captures locals by reference, which
        // is sound because they outlive that call.
        answers.onDialog = [&](QDialog* dialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            // Any early return leaves printed false, so an unexpected dialog shows up in the
            // checks below and not as a crash in here.
            if (!printers || !buttons || !buttons->button(QDialogButtonBox::Ok))
                return;
            for (int n = 0; n < printers->count(); ++n)
                offered << printers->itemText(n);
            shown = printers->currentText();
            if (pickInPanel && !PalimorTest::chooseTextByKeys(printers, VirtualPrinterDestination::name()))
                return;
            // The panel is left open: the answer presses Print (accept).
            printed = true;
        };
        // Takes the scripted dialogs out so that Qt's own panel opens. They are put back before
        // the first check, so a failure here doesn't leave a real panel waiting in a later case.
        PrintDialogs::install(nullptr);
        TestChartPrint print;
        print.print(pages, 0, 0, pagePrinter);
        PrintDialogs::install(&m_dialogs);
        qunsetenv("QUORVANE_DEVICE_SIMULATOR");
        QVERIFY2(offered.contains(VirtualPrinterDestination::name()), qPrintable(offered.join(QLatin1Char('|'))));
        // Both sides must agree: the virtual printer is preselected in the first two rows and must
        // not be in the row that picks it.
        QCOMPARE(shown == VirtualPrinterDestination::name(), !pickInPanel);
        QVERIFY(printed);
        // Exactly one dialog, the panel itself; an error message box would make it two.
        QVERIFY2(answers.seen.size() == 1, qPrintable(answers.seen.join(QLatin1Char('|'))));
        const QList<quvsim::PrintedSheet> sheets = quvsim::World::instance().printer()->printedSheets();
        QCOMPARE(sheets.size(), sheetsBefore + 1);
        QCOMPARE(sheets.last().sourcePages, pages);
    }
};

// The .moc file is included after this because classes with Q_OBJECT are defined in this source
// file, and their generated code needs to see the full definitions.
PALIMOR_TEST_MAIN(TestChartPrinting)
#include "tst_ChartPrinting.moc"
