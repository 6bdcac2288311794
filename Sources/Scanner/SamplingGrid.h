#pragma once

#include <QPointF>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The pixels of one patch's sample window and the mean of their colours,
// averaged in a gamma-compressed space with the farthest sixteenth dropped.
class PixelSampler
{
public:
    // Window corners in unit and in image coordinates, each top-left,
    // top-right, bottom-left, bottom-right.
    PixelSampler(const QPointF unitCorners[4], const QPointF imageCorners[4]);

    int64_t pixelCount() const { return m_pixelCount; }
    bool GetPixel(int64_t index, int16_t& x, int16_t& y) const;
    void SetTrimOutliers(bool trim) { m_trimOutliers = trim; }
    bool AddSample(double red, double green, double blue);
    bool GetPatchRGB(double& red, double& green, double& blue);
    void GetCentre(QPointF& unit, QPointF& image) const;
    const QPointF* imageCorners() const { return m_imageCorners; }

private:
    bool crossings(double y, double& left, double& right) const;

    QPointF m_unitCorners[4];
    QPointF m_imageCorners[4];
    int64_t m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    int64_t m_pixelCount = 0;
    int64_t m_sampleCount = 0;
    std::vector<std::pair<int64_t, int64_t>> m_pixels;
    double m_sums[3] = {0, 0, 0};
    std::vector<std::array<double, 3>> m_samples;
    bool m_trimOutliers = false;
    double m_gamma = 1.6;
};

// A regular grid of cells mapped into a quadrilateral by the projective
// transformation that takes the unit square to the four crop corners; each
// cell's central share (the window fraction) is its sample window.
class SamplingGrid
{
public:
    struct Region {
        double t0 = 0, s0 = 0, t1 = 1, s1 = 1;
        int rows = 0, columns = 0;
    };

    explicit SamplingGrid(int regionCapacity = 1);

    void AddRegion(double t0, double s0, double t1, double s1, int rows, int columns);
    void AddRegion(const Region& region);
    void SetWindowFraction(double fraction) { m_windowFraction = fraction; }
    // Corners top-left, top-right, bottom-left, bottom-right.
    void SetCorners(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3);
    int GetPatchCount() const;
    // Owned by the caller; null when the grid is not valid, the index is out
    // of range or a window corner maps outside the corners' bounding box.
    std::unique_ptr<PixelSampler> GetPixelSampler(int index) const;
    bool MapPoint(double s, double t, QPointF& image) const;

    bool isValid() const { return m_valid; }
    bool hasHorizontalVanishing() const { return m_horizontalVanishing; }
    bool hasVerticalVanishing() const { return m_verticalVanishing; }

private:
    QPointF mapped(double s, double t) const;
    bool outsideBounds(const QPointF& p) const;

    std::vector<Region> m_regions;
    double m_windowFraction = 0.4;
    double m_corners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double m_transform[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool m_valid = false;
    bool m_horizontalVanishing = false;
    bool m_verticalVanishing = false;
};
