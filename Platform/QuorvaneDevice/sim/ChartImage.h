#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>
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
    int rows() const;
    int columns() const;
};

// The colour model of the image channels.
enum class ChartColorModel { Rgb, Cmyk, Grey };

// A printed chart: the pages of a TIFF image and, when there is one, the patch
// layout written beside it ("<name>.json"):
//   {"barcode": "1 Chart", "pages": [{"barcode": "...", "patches":
//     [{"row": 0, "column": 0, "x": 10, "y": 20, "width": 6, "height": 6}, ...]}]}
// A layout grid may stand in for the file:
//   {"grid": {"originX": 10, "originY": 20, "patchWidth": 6, "patchHeight": 6, "rows": 4, "columns": 5}}
class ChartImage
{
public:
    bool load(const QString& tiffPath, QString* error);
    // Lays a regular grid of patches on every page.
    void setGrid(const QPointF& originMm, const QSizeF& patchMm, int rows, int columns);

    QString path() const { return m_path; }
    ChartColorModel colorModel() const { return m_colorModel; }
    QDateTime printedAt() const { return m_printedAt; }
    int pageCount() const { return m_pages.size(); }
    const ChartPage* page(int index) const;

private:
    bool readTiff(const QString& path, QString* error);
    void readLayout(const QString& tiffPath);

    QString m_path;
    ChartColorModel m_colorModel = ChartColorModel::Rgb;
    QDateTime m_printedAt;
    QVector<ChartPage> m_pages;
};

}
