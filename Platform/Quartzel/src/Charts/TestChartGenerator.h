#pragma once

#include "../Objects/Color.h"
#include "../Objects/RefCounted.h"
#include "ChartLayout.h"
#include "PageRenderer.h"
#include "PatchSets.h"
#include "Quartzel/QuartzelTypes.h"

#include <optional>
#include <string>
#include <vector>

// The engine's chart generator: the chart's device colours, the page
// settings, the layout they give, page previews and page files.
struct _QuvTestChartGenerator final : Quartzel::RefCounted {
    static constexpr Quartzel::ObjectKind Kind = Quartzel::ObjectKind::TestChartGenerator;

    // Device colours of one space (RGB, CMYK, CMYK+1 to +4).
    // KZR_COLORSPACE_NOTSUPPORTED for other spaces, KZR_COLORSPACE_MISMATCH
    // for colours of different spaces.
    static Quartzel::RefPtr<_QuvTestChartGenerator> create(const std::vector<Quartzel::Color*>& colors);

    int channels() const noexcept { return content_.channels; }
    int patchCount() const noexcept { return int(content_.patchValues.size()); }
    const Quartzel::Charts::PageSettings& settings() const noexcept { return settings_; }

    void setName(const std::string& utf8);
    void setInfoFormat(const std::string& utf8);
    void setCopyright(const std::string& utf8);
    void setLayout(int layout);
    void setOrientation(int orientation);
    void setPaperFormat(int paperCode);
    void setPageDimensions(double widthCm, double heightCm);
    void setMargins(double topCm, double bottomCm, double leftCm, double rightCm);
    void setTightMargins(bool tight);
    void setBarcode(bool barcode);
    void setPatchWidthPercent(double percent);
    void setPatchHeightPercent(double percent);
    void setHeaderEdgePercent(int percent);
    void setExtraInks(std::vector<std::string> names, std::vector<Quartzel::Charts::InkLab> labs);
    void setGamutMarks(std::vector<int> marks);

    // The layout of the current settings (KZR_OUT_OF_RANGE when nothing fits).
    const Quartzel::Charts::ChartLayout& layout() const;
    Quartzel::Charts::SizeLimits limits() const;
    double patchWidthPercent() const;
    double patchHeightPercent() const;
    int headerEdgePercent() const;
    // 0 inches (US paper sizes), 1 centimetres.
    int dimensionUnit() const;

    // Page (from 1) as 8-bit RGBA of the given size, the page fitted in and
    // centred. KZR_BAD_PARAMETER for a page outside the chart or a size
    // below 1 pixel, KZR_OUT_OF_RANGE for more than 16384 pixels a side or
    // 64 million pixels.
    std::vector<uint8_t> previewRgba(int page, int width, int height) const;
    // Writes every page (0 TIFF, 1 PDF, 2 EPS); the number of files.
    int savePages(const std::string& path, int format) const;

private:
    _QuvTestChartGenerator() : RefCounted(Kind) {}
    std::vector<std::string> pageInkNames() const;
    void changed() { layout_.reset(); }

    Quartzel::Charts::PageSettings settings_;
    Quartzel::Charts::PageContent content_;
    std::vector<std::string> extraInkNames_;
    std::vector<Quartzel::Charts::InkLab> extraInkLabs_;
    mutable std::optional<Quartzel::Charts::ChartLayout> layout_;
};

namespace Quartzel {
using TestChartGenerator = ::_QuvTestChartGenerator;
}
