#pragma once

#include "ChromaticityDiagram.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class ChromaticityForm;
}

// The chromaticity diagram of the display pages: an x, y and a u', v' view
// (switched by two buttons), the white point and a second white point as
// markers, the primaries' triangle, and a white-point and a luminance line.
class ChromaticityWidget : public QWidget
{
    Q_OBJECT
public:
    // The white point of the display options, as refreshWhitePointLabel reads it.
    struct WhitePointSetting
    {
        bool isNative = false;
        bool isKnown = false;
        double x = 0.0;
        double y = 0.0;
    };
    using WhitePointReader = std::function<WhitePointSetting()>;

    explicit ChromaticityWidget(QWidget* parent);
    ~ChromaticityWidget() override;

    // Installed by the owner of the display options; without one the label
    // shows the white point last set.
    static void setWhitePointReader(WhitePointReader reader);

    void setWhitePoint(const QColor& color, double x, double y);
    void setSecondWhitePoint(const QColor& color, double x, double y);
    // No marker (and no white-point text) until the point is set again.
    void clearWhitePoint();
    void clearSecondWhitePoint();
    // The same point as the white point, set from a measurement.
    void setMarkedPoint(const QColor& color, double x, double y);
    void setPrimaries(double redX, double redY, double greenX, double greenY, double blueX, double blueY);
    bool hasPrimaries() const { return m_diagram.hasPrimaries(); }
    // The red, green and blue points as last set.
    QList<QPointF> primaries() const { return {m_diagram.primary(0), m_diagram.primary(1), m_diagram.primary(2)}; }
    // True shows u', v' and reports it; false shows x, y without a signal.
    void setUPrimeVPrimeView(bool uPrimeVPrime);
    bool isUPrimeVPrimeView() const;
    void setLuminance(double luminance);
    void setNativeLuminance();
    void setIlluminanceAndLuminance(double lux, double luminance);
    void refreshWhitePointLabel();
    QString whitePointText() const;
    QString luminanceText() const;
    void redraw();
    void hideLuminanceAndWhitePoint();
    void hideSwitchButtonsAndLuminance();
    // A grey vertical gradient behind the diagram.
    void applyGreyBackground();
    void setCoordinateButtonsVisible(bool visible);

signals:
    void sgShoeSoleViewChanged(bool isUPrimeVPrime);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showView(bool uPrimeVPrime);
    void presentShownView();
    void onUserSwitched(bool uPrimeVPrime);
    void showWhitePointText(double x, double y);
    static WhitePointReader& whitePointReader();

    std::unique_ptr<Ui::ChromaticityForm> m_ui;
    ChromaticityDiagram m_diagram;
    QImage m_xyImage;
    QImage m_uvImage;
    qint64 m_presentedKey = 0;
    bool m_presentPending = false;
};
