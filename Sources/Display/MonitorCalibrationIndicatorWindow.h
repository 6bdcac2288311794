#pragma once

#include <QFrame>
#include <QPixmap>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QualityIndicatorRGB;
class QualityIndicatorV;

// The small panel of the guided full-screen pages, drawn over the patch in
// the page's top-left corner: title, device picture, task caption, an
// optional adjustment gauge, the page's own instructions and Previous and
// Next. It knows nothing about measuring; pages fill it and listen to its
// two click signals.
class MonitorCalibrationIndicatorWindow : public QFrame
{
    Q_OBJECT
public:
    explicit MonitorCalibrationIndicatorWindow(QWidget* parentPage);

    virtual void move(const QPoint& position);
    virtual void move(int x, int y);

    void setTitle(const QString& title);
    void setImage(const QPixmap& image);
    void setTask(const QPixmap& task);
    // Appends a widget below everything added before (above the buttons).
    void addWidget(QWidget* widget);
    void setNextEnabled(bool enabled);
    void setPreviousEnabled(bool enabled);
    void showQualityIndicator(bool show);
    void setQualityLevel(double level);
    QualityIndicatorV* qualityIndicator() const { return m_qualityIndicator; }
    void showRgbIndicator(bool show);
    void setRgbLevels(double red, double green, double blue);

    QVBoxLayout* contentColumn() const { return m_content; }
    QWidget* buttonRow() const { return m_buttonRow; }
    QPushButton* previousButton() const { return m_previousButton; }
    QPushButton* nextButton() const { return m_nextButton; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QLabel* taskLabel() const { return m_taskLabel; }
    QualityIndicatorRGB* rgbIndicator() const { return m_rgbIndicator; }

    // At least the height its content needs at its width (wrapped texts whole).
    QSize sizeHint() const override;

signals:
    void setTitleSignal(QString xTitle);
    void setImageSignal(QPixmap xImage);
    void setTaskSignal(QPixmap xImage);
    void sgPreviousPageClicked();
    void sgNextPageClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Grows when a text it holds needs more room than it has.
    bool event(QEvent* event) override;

private:
    void buildButtonRow();
    void reapplyPosition();

    QVBoxLayout* m_content;
    QLabel* m_titleLabel;
    QLabel* m_imageLabel;
    QLabel* m_taskLabel;
    QualityIndicatorV* m_qualityIndicator;
    QualityIndicatorRGB* m_rgbIndicator;
    QWidget* m_buttonRow = nullptr;
    QPushButton* m_previousButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    bool m_firstShow = false;
};
