#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QTimer>

class QPropertyAnimation;

// The program's glossy round button. Besides its text and icon it can show
// a red "still to do" mark at its lower-right corner (useCheck while not
// isGreen), a meta-info text, the progress of a computation and a short
// attention animation. Hovering brightens it (backColorLimit runs to 1).
class QuvGlossyButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(double backColorLimit READ backColorLimit WRITE setBackColorLimit)
    Q_PROPERTY(bool useCheck READ useCheck WRITE setUseCheck)
    Q_PROPERTY(bool isGreen READ isGreen WRITE setIsGreen)
    Q_PROPERTY(bool doMouseHover READ doMouseHover WRITE setDoMouseHover)
    Q_PROPERTY(double iconCheckSize READ iconCheckSize WRITE setIconCheckSize)
public:
    explicit QuvGlossyButton(QWidget* parent);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double backColorLimit() const { return m_backColorLimit; }
    void setBackColorLimit(double limit);
    bool useCheck() const { return m_useCheck; }
    void setUseCheck(bool useCheck);
    bool isGreen() const { return m_isGreen; }
    void setIsGreen(bool isGreen);
    bool doMouseHover() const { return m_doMouseHover; }
    void setDoMouseHover(bool hover);
    double iconCheckSize() const { return m_iconCheckSize; }
    void setIconCheckSize(double size);
    void setShowMetaInfo(bool show);
    bool showsMetaInfo() const { return m_showMetaInfo; }
    QString metaInfo() const { return m_metaInfo; }
    int progressValue() const { return m_progressValue; }
    // Repaints every 100 ms until the ticks times 100 exceed the length;
    // a new call starts again.
    void startAnimateUpdate(int milliseconds);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Meta-info text (a file name, a patch count); empty shows none.
    void onUpdateMetaInfo(const QString& text);
    // Progress of a computation in percent; -1 when it has ended.
    void onUpdateProgressValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void restartCheckAnimation();
    void animateHover(double target);
    void onAnimateUpdateTick();
    QRectF circleRect() const;
    void paintBody(QPainter& painter, const QRectF& circle) const;
    void paintContent(QPainter& painter, const QRectF& circle) const;
    void paintDecorations(QPainter& painter, const QRectF& circle) const;

    QColor m_color = QColor(0, 0, 0);
    double m_backColorLimit = 0.0;
    bool m_useCheck = false;
    bool m_isGreen = false;
    bool m_doMouseHover = true;
    double m_iconCheckSize = 0.0;
    bool m_showMetaInfo = false;
    QString m_metaInfo;
    int m_progressValue = -1;
    QPropertyAnimation* m_checkAnimation;
    QPropertyAnimation* m_hoverAnimation;
    QPixmap m_checkMark;
    QTimer m_updateTimer;
    int m_updateLength = 0;
    int m_updateTicks = 0;
};
