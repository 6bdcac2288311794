#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace quvsim {

// One patch of a chart page: its place in millimetres from the page's top-left corner.
struct ChartPatch {
    int row = 0;
    int column = 0;
    QRectF rectMm;
};

struct ChartPage {
    int width = 0;
    int height = 0;
    int channels = 0;
    double dotsPerMmX = 72 / 25.4;
    double dotsPerMmY = 72 / 25.4;
    QVector<quint8> pixels;
    QVector<ChartPatch> patches;
    QString barcode;

    double widthMm() const { return width / dotsPerMmX; }
    double heightMm() const { return height / dotsPerMmY; }
    // Device values (0-1) at a point; false outside the page.
    bool valuesAt(const QPointF& mm, QVector<double>* values) const;
    const ChartPatch* patch(int row, int column) const;
    // The centre of a cell of the page's grid: the patch placed there, else
    // (a short last row or column) the column of a patch above or below it
    // and the row of a patch beside it. False outside the placed grid.
    bool cellCentre(int row, int column, QPointF* centreMm) const;
    int rows() const;
    int columns() const;
};

// The colour model of the image channels.
enum class ChartColorModel { Rgb, Cmyk, Grey, MultiInk };

// A printed chart: the pages of a TIFF image, or of an EPS or PDF page file
// rendered by Ghostscript (a chart saved one file per page
// as "<stem>_<i>_<n>", or as "<stem> <i>" with manifests numbering its
// sheets, is gathered from its siblings) with their patch places,
// from the layout manifest of each page file (SheetManifest) or, when there is
// none, from a layout written by hand beside the image ("<name>.json"):
//   {"barcode": "1 Chart", "pages": [{"barcode": "...", "patches":
//     [{"row": 0, "column": 0, "x": 10, "y": 20, "width": 6, "height": 6}, ...]}]}
// A layout grid may stand in for the file:
//   {"grid": {"originX": 10, "originY": 20, "patchWidth": 6, "patchHeight": 6, "rows": 4, "columns": 5}}
class ChartImage
{
public:
    // ImageOnly: this file's pixels alone, without looking for patch places
    // (a print job's intermediate page, copied onto the sheet).
    enum class Pages { Siblings, ThisFile, ImageOnly };
    // sourcePages: the files a printed sheet was made from, one per page file.
    bool load(const QString& tiffPath, QString* error, Pages pages = Pages::Siblings,
              const QStringList& sourcePages = QStringList());
    // Lays a regular grid of patches on every page.
    void setGrid(const QPointF& originMm, const QSizeF& patchMm, int rows, int columns);

    QString path() const { return m_path; }
    ChartColorModel colorModel() const { return m_colorModel; }
    // The InkNames of a CMYK or multi-ink page, in channel order.
    QStringList inkNames() const { return m_inkNames; }
    QDateTime printedAt() const { return m_printedAt; }
    int pageCount() const { return m_pages.size(); }
    const ChartPage* page(int index) const;
    // True when the patch places come from the engine's manifests.
    bool fromManifest() const { return m_fromManifest; }
    // The page files of a chart saved one file per page, in page order; the
    // file alone when it is not one of a complete set.
    static QStringList pageFiles(const QString& path);

private:
    static QStringList numberedSheets(const QString& path);
    bool readTiff(const QString& path, QVector<ChartPage>* pages, QString* error);
    // A TIFF page file, or one saved as EPS, PostScript or PDF.
    bool readPageFile(const QString& path, QVector<ChartPage>* pages, QString* error);
    // An EPS, PostScript or PDF page with extra inks, read one plane per ink.
    bool readSeparatedPageFile(const QString& path, const QJsonObject& manifest, QVector<ChartPage>* pages, QString* error);
    bool applyManifest(const QJsonObject& manifest, int firstPage, int pageCount, const QString& file);
    void readLayout(const QString& tiffPath);

    QString m_path;
    ChartColorModel m_colorModel = ChartColorModel::Rgb;
    QStringList m_inkNames;
    QDateTime m_printedAt;
    QVector<ChartPage> m_pages;
    bool m_fromManifest = false;
};

}
