// Writes the control-wedge print files (CMYK TIFF, PDF and EPS) and the
// wedge pictures of the printer quality check into a folder, from the wedge
// tables the program itself reads (the reference model's wedge set-up), so the
// printed patches are exactly the targets the program later compares with.
// The layout (square patches in the wedge's rows and columns on a white page)
// is this program's own; every file says so. Built as the target
// make-wedge-print-files and run by tools/make-wedge-print-files.sh.
#include "AppLayout.h"
#include "Customization.h"
#include "PrinterQAInfo.h"
#include "ReferenceQASettingsModel.h"
#include "TestChartInfo.h"
#include "TestEnvironment.h"
#include "WedgeSheets.h"
#include "WorkflowModel.h"

#include "CmykColorValue.h"
#include "ColorValue.h"
#include "Patch.h"
#include "RgbColorValue.h"

#include <QByteArray>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QVector>

#include <tiffio.h>

#include <cmath>
#include <cstdio>

namespace WedgePrintFiles {

using WedgeSheets::PixelsPerMm;
// Ends the title that goes into the TIFF, PDF and EPS files; the pictures carry no title.
const char* const Label = "layout by this program";

// One page of a wedge. The patch in row r and column c is cells[r * columns + c], so cells has to
// hold rows * columns entries.
struct Sheet
{
    int rows = 0;
    int columns = 0;
    // Row-major CMYK bytes per patch; empty cells stay paper white.
    QVector<QByteArray> cells;
};

// The page as pixels, top row first and without padding between rows: pixel (x, y) starts at byte
// 4 * (y * width + x). All the writers take this same raster, so the files of one job agree in
// their patches.
struct Raster
{
    int width = 0;
    int height = 0;
    QByteArray cmyk; // 4 bytes a pixel, 255 = full ink
};

// The wedge's patches on their sheets, by the locations the set-up gave them.
QVector<Sheet> sheetsOf(const Quvx::PatchList_t& patches)
{
    QVector<Sheet> sheets;
    // First the empty sheets, one for each grid. The loop after this one indexes them by the
    // patches' locations, so the grids must cover each page, row and column that the patches name.
    for (const WedgeSheets::Grid& grid : WedgeSheets::gridsOf(patches)) {
        Sheet sheet;
        sheet.rows = grid.rows;
        sheet.columns = grid.columns;
        sheet.cells.fill(QByteArray(), sheet.rows * sheet.columns);
        sheets.append(sheet);
    }
    for (const Quvx::Patch& patch : patches) {
        Quvx::ColorValue* target = nullptr;
        // A patch without a target colour leaves its cell empty, and render leaves that spot
        // white.
        if (!patch.targetColor(target) || !target)
            continue;
        // Starts without ink, so a target with fewer than four coordinates leaves the remaining
        // inks at zero.
        QByteArray ink(4, 0);
        const QVector<double>& values = target->coordinates();
        // Percent become bytes: 40 gives 102 and 100 gives 255. The bounds catch values outside 0
        // to 100, which would otherwise wrap round in a byte.
        for (int c = 0; c < 4 && c < values.size(); ++c)
            ink[c] = char(qBound(0, int(std::lround(values.at(c) * 2.55)), 255));
        // Pages count from 1, the vector from 0; a page of 0 or less lands on the first sheet.
        Sheet& sheet = sheets[qMax(1, patch.location.page) - 1];
        sheet.cells[patch.location.row * sheet.columns + patch.location.column] = ink;
    }
    return sheets;
}

// Paints each filled cell as a solid square. The measures come from WedgeSheets, so the page
// follows the same geometry as other users of that grid.
Raster render(const Sheet& sheet)
{
    const WedgeSheets::Grid grid{sheet.rows, sheet.columns};
    const int cell = WedgeSheets::cellPixels(grid);
    const int margin = WedgeSheets::MarginPixels;
    Raster raster;
    raster.width = WedgeSheets::widthPixels(grid);
    raster.height = WedgeSheets::heightPixels(grid);
    // Zero means no ink, so margins and empty cells are white without being painted.
    raster.cmyk.fill(0, raster.width * raster.height * 4);
    char* pixels = raster.cmyk.data();
    for (int r = 0; r < sheet.rows; ++r)
        for (int c = 0; c < sheet.columns; ++c) {
            const QByteArray& ink = sheet.cells.at(r * sheet.columns + c);
            if (ink.isEmpty())
                continue;
            for (int y = margin + r * cell; y < margin + (r + 1) * cell; ++y)
                for (int x = margin + c * cell; x < margin + (c + 1) * cell; ++x)
                    memcpy(pixels + 4 * (y * raster.width + x), ink.constData(), 4);
        }
    return raster;
}

// QSaveFile writes to a temporary file and puts it in place on commit. An early return drops the
// temporary, and a file already at the path stays as it was.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// zlib stream without Qt's length prefix.
QByteArray deflated(const QByteArray& bytes)
{
    // qCompress puts four bytes with the unpacked length before the zlib data. The FlateDecode
    // filters of PDF and PostScript expect the bare zlib stream, so those bytes are cut off.
    return qCompress(bytes, 9).mid(4);
}

// libtiff opens the file by name, so the temporary file and the rename that QSaveFile does for the
// other formats are done by hand here.
bool writeTiff(const QString& path, const Raster& raster, const QString& title)
{
    const QString temporary = path + QStringLiteral(".part");
    TIFF* tif = TIFFOpen(QFile::encodeName(temporary).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, raster.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, raster.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // In a separated CMYK image 0 means no ink and 255 full ink, which is how the raster stores
    // it, so the bytes go in without inversion.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // The whole image is a single strip, which is why one write of strip 0 below is enough. The
    // tags have to be set before that write.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, raster.height);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    // The unit is pixels per centimetre, hence the factor of 10. It gives the TIFF the same
    // printed size that points works out for PDF and EPS.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(PixelsPerMm * 10));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(PixelsPerMm * 10));
    TIFFSetField(tif, TIFFTAG_SOFTWARE, "Palimor");
    TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, title.toUtf8().constData());
    bool ok = TIFFWriteEncodedStrip(tif, 0, const_cast<char*>(raster.cmyk.constData()), raster.cmyk.size()) >= 0;
    // Closing completes the file, so it has to come before the rename.
    TIFFClose(tif);
    // QFile::rename does not replace an existing file, so the old one is removed first. The order
    // of the conditions means that this happens only after the strip has been written.
    ok = ok && (!QFile::exists(path) || QFile::remove(path)) && QFile::rename(temporary, path);
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

// Length of one side of the page in PostScript points, 72 to the inch: a side of 127 mm gives
// 360.00. The text form goes into the PDF and EPS as it is.
QByteArray points(const Raster& raster, bool width)
{
    const double mm = (width ? raster.width : raster.height) / double(PixelsPerMm);
    return QByteArray::number(mm * 72.0 / 25.4, 'f', 2);
}

// Builds the document by hand: a page exactly the size of the raster with the image as its only
// content. Objects are numbered by their place in the list, and the references between them are
// written out as fixed numbers.
bool writePdf(const QString& path, const Raster& raster, const QString& title)
{
    const QByteArray data = deflated(raster.cmyk);
    const QByteArray w = points(raster, true), h = points(raster, false);
    // A PDF image fills a unit square, so the matrix stretches it to the page size in points.
    const QByteArray content = "q " + w + " 0 0 " + h + " 0 0 cm /Wedge Do Q\n";
    QVector<QByteArray> objects;
    // Object 1. The order of these entries is binding: moving or inserting one would make
    // references such as 2 0 R or 5 0 R point at the wrong object.
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
                   "] /Resources << /XObject << /Wedge 4 0 R >> >> /Contents 5 0 R >>";
    objects << "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(raster.width) + " /Height " +
                   QByteArray::number(raster.height) +
                   " /ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                   QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
    objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    // Object 6, which the trailer names as Info. The title stands unescaped in a PDF string, so
    // its parentheses must come in pairs, as in (zyl).
    objects << "<< /Title (" + title.toLatin1() + ") /Creator (Palimor) >>";
    // The second line is a comment of bytes above 127, which tells transfer programs that the file
    // is binary.
    QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QVector<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Noted before the object is appended, because the cross-reference table wants the
        // position where its number begins. The header takes 15 bytes, so the first offset is 15.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = pdf.size();
    // Entry 0 is the fixed head of the list of free objects, so the table has one entry more than
    // there are objects.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Readers find an entry by calculation, so each must be exactly 20 bytes long, including the
    // space before the line break: 15 is written as 0000000015.
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return writeWhole(path, pdf);
}

// Turns each four bytes into five printable digits in base 85, so that the packed image can stand
// in a text file.
QByteArray ascii85(const QByteArray& bytes)
{
    QByteArray out;
    int column = 0;
    // Breaks the line after 72 characters; the decoding filter skips white space.
    auto put = [&](char c) {
        out += c;
        if (++column == 72) {
            out += '\n';
            column = 0;
        }
    };
    for (int i = 0; i < bytes.size(); i += 4) {
        const int n = qMin(4, bytes.size() - i);
        quint32 value = 0;
        // Bytes missing from the last group count as zero while the number is formed.
        for (int k = 0; k < 4; ++k)
            value = value << 8 | (k < n ? quint8(bytes.at(i + k)) : 0);
        // The short form z stands for four whole zero bytes. A shorter last group of zeros must be
        // spelled out, or the decoder would return too many bytes.
        if (value == 0 && n == 4) {
            put('z');
            continue;
        }
        char digits[5];
        // The remainders come out lowest digit first, so the array is filled from the back. The
        // bytes 0 0 0 1 give four times ! and then a double quote.
        for (int k = 4; k >= 0; --k) {
            digits[k] = char(value % 85 + '!');
            value /= 85;
        }
        // A last group of n bytes needs n + 1 digits, which also tells the decoder its length: a
        // single byte 255 becomes rr.
        for (int k = 0; k < n + 1; ++k)
            put(digits[k]);
    }
    return out + "~>\n";
}

bool writeEps(const QString& path, const Raster& raster, const QString& title)
{
    const QByteArray w = points(raster, true), h = points(raster, false);
    const QByteArray width = QByteArray::number(raster.width), height = QByteArray::number(raster.height);
    // The plain bounding box takes whole numbers only and is rounded up so as not to cut the
    // image: 841.89 becomes 842. The negative height in the image matrix turns the picture the
    // right way up, since the raster starts at the top and PostScript counts upwards. The filters
    // are named in the reverse of the order in which the data were encoded: first ASCII85, then
    // Flate.
    QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + QByteArray::number(int(std::ceil(w.toDouble()))) +
                     " " + QByteArray::number(int(std::ceil(h.toDouble()))) + "\n%%HiResBoundingBox: 0 0 " + w + " " +
                     h + "\n%%Title: (" + title.toLatin1() + ")\n%%Creator: Palimor\n%%LanguageLevel: 3\n" +
                     "%%EndComments\ngsave\n/DeviceCMYK setcolorspace\n" + w + " " + h + " scale\n" +
                     "<< /ImageType 1 /Width " + width + " /Height " + height +
                     " /BitsPerComponent 8 /Decode [0 1 0 1 0 1 0 1] /ImageMatrix [" + width + " 0 0 -" + height +
                     " 0 " + height + "]\n /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >> image\n" +
                     ascii85(deflated(raster.cmyk)) + "grestore\nshowpage\n%%EOF\n";
    return writeWhole(path, eps);
}

// The screen colour of a pixel's inks: through the built-in CMYK profile
// into sRGB, as the program paints CMYK swatches; each ink value once.
class ScreenColours
{
public:
    // Gives false and leaves rgb alone when the conversion fails; writePicture then gives up the
    // whole picture.
    bool colour(const uchar* ink, QRgb& rgb)
    {
        // Four bytes fit into one 32-bit key, so different inks cannot share an entry. A patch is
        // many pixels of one ink, so nearly all lookups end here without a conversion.
        const quint32 key = quint32(ink[0]) << 24 | quint32(ink[1]) << 16 | quint32(ink[2]) << 8 | ink[3];
        const auto known = m_colours.constFind(key);
        if (known != m_colours.constEnd()) {
            rgb = known.value();
            return true;
        }
        // Back from bytes to percent, the reverse of the step in sheetsOf: 102 gives 40 again.
        Quvx::CmykColorValue cmyk(QVector<double>{ink[0] / 2.55, ink[1] / 2.55, ink[2] / 2.55, ink[3] / 2.55});
        Quvx::RgbColorValue srgb;
        if (!cmyk.convertToSrgb(srgb))
            return false;
        // Truncated, as the swatches' display colours are.
        rgb = qRgb(int(srgb.R()), int(srgb.G()), int(srgb.B()));
        m_colours.insert(key, rgb);
        return true;
    }

private:
    QHash<quint32, QRgb> m_colours;
};

// The picture: the patches in screen colours (sRGB), fitted into the size.
bool writePicture(const QString& path, const Raster& raster, QSize size)
{
    QImage sheet(raster.width, raster.height, QImage::Format_RGB32);
    const uchar* ink = reinterpret_cast<const uchar*>(raster.cmyk.constData());
    ScreenColours colours;
    // The ink pointer runs through the raster without a break because its rows have no padding,
    // while the image's lines are fetched one by one.
    for (int y = 0; y < raster.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(sheet.scanLine(y));
        for (int x = 0; x < raster.width; ++x, ink += 4) {
            if (!colours.colour(ink, line[x]))
                return false;
        }
    }
    // Without a given size the longer side becomes 900 pixels and the other follows in proportion:
    // 1000 x 500 gives 900 x 450.
    if (!size.isValid())
        size = raster.width >= raster.height ? QSize(900, raster.height * 900 / raster.width)
                                             : QSize(raster.width * 900 / raster.height, 900);
    QImage picture(size, QImage::Format_RGB32);
    // The scaled sheet keeps its proportions and may not fill the picture; what it leaves free
    // stays white.
    picture.fill(Qt::white);
    picture.setColorSpace(QColorSpace::SRgb);
    QPainter painter(&picture);
    const QImage scaled = sheet.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the sheet: one scaled to 900 x 400 in a picture of 900 x 416 starts 8 pixels down.
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    painter.end();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

// One sheet of one wedge and the files to make from it. A null name means that this kind of file
// is not written; the other names serve as file names, and those of the print files supply the
// title too.
struct Job
{
    int type;
    int page; // 1-based sheet
    const char* tiff;
    const char* pdf;
    const char* eps;
    const char* picture;
    // An invalid size, QSize(), lets writePicture work one out from the raster.
    QSize pictureSize;
};

}

int main(int argc, char** argv)
{
    using namespace WedgePrintFiles;
    // A fresh home, so that the colours come from the staged built-in
    // profiles and not from a user's copies of them.
    if (!PalimorTest::prepareEnvironment())
        return 1;
    // Has to be set before the application object is made, because Qt picks its platform plugin
    // then. With this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-wedge-print-files <output folder>\n");
        return 2;
    }
    Q_INIT_RESOURCE(palimor);
    Customization::getInstance();
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterQA, 1);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // A wedge of several sheets takes one entry for each sheet, as type 15 does. Types without an
    // entry, such as 6 and 7, get no files.
    const QVector<Job> jobs{
        {0, 1, nullptr, "IDEAlliance_ISO_12647-7_Control_Strip_2009.pdf", nullptr, "IDEAlliance-Wedge-900x416.png",
         QSize(900, 416)},
        {1, 1, "IDEAlliance ISO 12647-7 Control Wedge 2013 (zyl).tif",
         "IDEAlliance ISO 12647-7 Control Wedge 2013 (zyl).pdf", "IDEAlliance ISO 12647-7 Control Wedge 2013 (zyl).eps",
         "IDEAlliance-Wedge-2013-(zyl)-900x114.png", QSize(900, 114)},
        {2, 1, "IDEAlliance ISO 12647-7 Control Wedge 2013 (Ostrel).tif",
         "IDEAlliance ISO 12647-7 Control Wedge 2013 (Ostrel).pdf",
         "IDEAlliance ISO 12647-7 Control Wedge 2013 (Ostrel).eps", "IDEAlliance-Wedge-2013-(Ostrel)-900x802.png",
         QSize(900, 802)},
        {3, 1, "IDEAlliance tc2011_R_Ostrel.tif", "IDEAlliance tc2011_R_Ostrel.pdf", nullptr,
         "IDEAlliance tc2011_R_Ostrel.png", QSize()},
        {4, 1, "IT8.7-4 CMYK random 1P Ostrel.tif", "IT8.7-4 CMYK random 1P Ostrel.pdf", nullptr,
         "IT8.7-4 CMYK random 1P Ostrel-548x900.png", QSize(548, 900)},
        {5, 1, "P2P25Xa.tif", nullptr, nullptr, "P2P25Xa-Wedge-413x900.png", QSize(413, 900)},
        {8, 1, "MKV30ATD.tif", nullptr, "MKV30AED.eps", "FOGRA-Mediaedge3-AED-900x416.png", QSize(900, 416)},
        {9, 1, nullptr, nullptr, "MKV30_ED.eps", "FOGRA-Mediaedge3-ED-900x416.png", QSize(900, 416)},
        {10, 1, "MK3LFP_engl.tif", "MK3LFP_engl.pdf", nullptr, "FOGRA-Mediaedge3-LFP-900x383.png", QSize(900, 383)},
        {11, 1, "Japan_Color_control_strip_54_Vexa.tif", "Japan_Color_control_strip_54_Vexa.pdf", nullptr,
         "japan_color_control_strip_54_vexa_pixmap.png", QSize()},
        {12, 1, "Japan_Color_control_strip_54_Gantrel.tif", "Japan_Color_control_strip_54_Gantrel.pdf", nullptr,
         nullptr, QSize()},
        {13, 1, "Japan_Color_control_strip_54_Ostrel.tif", "Japan_Color_control_strip_54_Ostrel.pdf", nullptr,
         "japan_color_control_strip_54_Ostrel_pixmap.png", QSize()},
        {15, 1, "JPC974 1.tif", nullptr, nullptr, "JPC974 1.png", QSize()},
        {15, 2, "JPC974 2.tif", nullptr, nullptr, "JPC974 2.png", QSize()},
    };
    PrinterQAInfo qa;
    TestChartInfo shared;
    ReferenceQASettingsModel model(nullptr, &shared, &qa);
    int failures = 0;
    for (const Job& job : jobs) {
        // The one model is set up anew for each job, so the patches must be read after this call
        // and before the next.
        model.setUpControlWedge(job.type, false);
        const QVector<Sheet> sheets = sheetsOf(model.wedgeChart().patchesRef());
        // A missing sheet counts as a failure, but the remaining jobs still run.
        if (sheets.size() < job.page) {
            std::fprintf(stderr, "wedge type %d has no sheet %d\n", job.type, job.page);
            ++failures;
            continue;
        }
        const Raster raster = render(sheets.at(job.page - 1));
        // Drops only the part after the last dot, so dots within a name survive: IT8.7-4 CMYK
        // random 1P Ostrel.tif keeps all but its .tif.
        auto title = [](const char* name) {
            return QString::fromLatin1(name).section(QLatin1Char('.'), 0, -2) + QStringLiteral(": ") +
                   QLatin1String(Label);
        };
        // In the lines below the writer stands before && ok, so each file is attempted even when
        // an earlier one failed, and one failure is still remembered.
        bool ok = true;
        if (job.tiff)
            ok = writeTiff(out.filePath(QLatin1String(job.tiff)), raster, title(job.tiff)) && ok;
        if (job.pdf)
            ok = writePdf(out.filePath(QLatin1String(job.pdf)), raster, title(job.pdf)) && ok;
        if (job.eps)
            ok = writeEps(out.filePath(QLatin1String(job.eps)), raster, title(job.eps)) && ok;
        if (job.picture)
            ok = writePicture(out.filePath(QLatin1String(job.picture)), raster, job.pictureSize) && ok;
        if (!ok) {
            std::fprintf(stderr, "could not write the files of wedge type %d\n", job.type);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
