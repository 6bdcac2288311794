/*
 * Writes image pages as a PDF: a page object, an image and a content stream for each, with a
 * profile stream where the image is tagged. PdfWriter hands out object numbers first and notes the
 * byte offset of each object as it is written, so objects can refer to later ones and come in any
 * order; finish() then turns the offsets into the cross-reference table. The overload that takes a
 * path builds the document in memory and replaces the file only when that has worked.
 */
#include "PrintDocument.h"

#include <QBuffer>
#include <QFile>

#include <WholeFileTemporary.h>

#include <system_error>

namespace PrintDocumentDetail {

QByteArray number(double value)
{
    // Fixed notation, since PDF numbers have no exponent form.
    return QByteArray::number(value, 'f', 4);
}

QByteArray flate(const QByteArray& data)
{
    // qCompress puts the length in front of the zlib stream that PDF wants.
    return qCompress(data, 6).mid(4);
}

const char* deviceSpace(int channels)
{
    return channels == 4 ? "/DeviceCMYK" : channels == 1 ? "/DeviceGray" : "/DeviceRGB";
}

// Objects in order, with the byte offset of each for the cross-reference table.
class PdfWriter
{
public:
    explicit PdfWriter(QIODevice& device) : m_device(device) { put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }

    // Numbers start at 1, as object 0 heads the list of free objects. Each number reserved must be
    // written through object() or stream() before finish(), or its table entry keeps the -1.
    int reserve() { m_offsets.append(-1); return m_offsets.size(); }
    void object(int id, const QByteArray& body)
    {
        // Offsets count from the first byte this writer put out, so the document has to begin at
        // the start of the device.
        m_offsets[id - 1] = m_written;
        put(QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n");
    }
    void stream(int id, const QByteArray& dictionary, const QByteArray& data)
    {
        m_offsets[id - 1] = m_written;
        // Length counts data alone; the line break before endstream is not part of it.
        put(QByteArray::number(id) + " 0 obj\n<< " + dictionary + " /Length " + QByteArray::number(data.size())
            + " >>\nstream\n");
        put(data);
        put("\nendstream\nendobj\n");
    }
    bool finish(int root)
    {
        const qint64 xref = m_written;
        put("xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
        // Each entry must be exactly 20 bytes, which the padding and the space before the line
        // break ensure. The header takes 15 bytes, so the first page, object 3, gets offset
        // 0000000015.
        for (qint64 offset : m_offsets)
            put(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
        put("trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " + QByteArray::number(root)
            + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        return m_ok;
    }

private:
    void put(const QByteArray& bytes)
    {
        // After one failed or short write nothing more goes to the device, and finish() returns
        // false.
        m_ok = m_ok && m_device.write(bytes) == bytes.size();
        m_written += bytes.size();
    }

    QIODevice& m_device;
    QList<qint64> m_offsets;
    qint64 m_written = 0;
    bool m_ok = true;
};

}

using namespace PrintDocumentDetail;

bool PrintDocument::write(QIODevice& device, const QList<PageImage>& pages, const QSizeF& paperPoints)
{
    PdfWriter pdf(device);
    // Catalog and page tree are objects 1 and 2; the first page is 3, its image 4, its content 5
    // and its profile, if it has one, 6. The tree is written after the pages because it needs the
    // full list of kids.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    QByteArray kids;
    for (const PageImage& image : pages) {
        const int page = pdf.reserve();
        const int xObject = pdf.reserve();
        const int content = pdf.reserve();
        const int profile = image.iccProfile.isEmpty() ? 0 : pdf.reserve();
        kids += QByteArray::number(page) + " 0 R ";
        pdf.object(page, "<< /Type /Page /Parent " + QByteArray::number(tree) + " 0 R /MediaBox [0 0 "
                             + number(paperPoints.width()) + " " + number(paperPoints.height())
                             + "] /Resources << /XObject << /Im0 " + QByteArray::number(xObject)
                             + " 0 R >> >> /Contents " + QByteArray::number(content) + " 0 R >>");
        const QByteArray space = profile ? "[/ICCBased " + QByteArray::number(profile) + " 0 R]" : QByteArray(deviceSpace(image.channels));
        pdf.stream(xObject, "/Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width) + " /Height "
                                + QByteArray::number(image.height) + " /ColorSpace " + space
                                + " /BitsPerComponent 8 /Interpolate false /Filter /FlateDecode",
                   flate(image.pixels));
        const double width = image.widthPoints();
        const double height = image.heightPoints();
        // The matrix stretches the image's unit square to its size on paper and centres it: 1200
        // pixels at 300 per inch are 288 points and start at (612 - 288) / 2 = 162 on paper 612
        // points wide. A larger image gets a negative offset and runs over both edges alike.
        pdf.stream(content, QByteArray(),
                   "q " + number(width) + " 0 0 " + number(height) + " " + number((paperPoints.width() - width) / 2) + " "
                       + number((paperPoints.height() - height) / 2) + " cm /Im0 Do Q\n");
        if (profile)
            pdf.stream(profile, "/N " + QByteArray::number(image.channels) + " /Alternate " + deviceSpace(image.channels),
                       image.iccProfile);
    }
    pdf.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(tree) + " 0 R >>");
    pdf.object(tree, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages.size()) + " >>");
    return pdf.finish(catalog);
}

bool PrintDocument::write(const QString& path, const QList<PageImage>& pages, const QSizeF& paperPoints, QString* error)
{
    QBuffer document;
    WholeFile::Failure failure;
    if (document.open(QIODevice::WriteOnly) && write(document, pages, paperPoints)
        && WholeFile::replace(QFile::encodeName(path).toStdString(), document.data().constData(),
                              size_t(document.data().size()), &failure))
        return true;
    if (error) {
        const QString reason = failure.error ? QString::fromStdString(std::error_code(failure.error, std::generic_category()).message())
                                             : QStringLiteral("the document could not be made");
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    }
    return false;
}
