#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// Shows one widget in its content area with a mirrored, fading reflection of
// the widget's lower part below it. The owner calls updateReflection after
// every change of the shown widget.
class ReflectionContainerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ReflectionContainerWidget(QWidget* parent);

    // Size of the content area: the room the shown widget has.
    virtual QSize contentSize();
    // Puts the widget in place of the first item of the content area's
    // layout; the container owns it from then on. A widget it replaces is
    // hidden and stays the container's. A stacked widget's page changes
    // update the reflection by themselves.
    void setWidget(QWidget* widget);
    QWidget* widget() const { return m_widget; }
    // Height of the reflection below the content area.
    static constexpr int ReflectionHeight = 40;

public slots:
    virtual void updateReflection();
    void refreshReflection() { updateReflection(); }
    void repaintReflection() { updateReflection(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage mirroredImage() const;

    QWidget* m_contentArea;
    QHBoxLayout* m_contentLayout;
    QLabel* m_reflection;
    QWidget* m_widget = nullptr;
    bool m_updating = false;
    bool m_reflectionPending = false;
};
