#pragma once

#include "MeasurementDetailsStyle.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

class QBoxLayout;

// Builds the widgets of the scanner pages' forms with the names, sizes, help
// keys, style classes and texts the forms give them; texts are translated in
// the form's context.
class ScannerFormBuilder
{
public:
    explicit ScannerFormBuilder(const char* context)
        : m_context(context)
    {
    }

    QString text(const char* source) const { return QCoreApplication::translate(m_context, source); }

    template <typename Widget>
    static Widget* widget(QWidget* parent, const char* name)
    {
        auto* made = new Widget(parent);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    }

    // Margins: left, top, right, bottom; -1 keeps the style's margin.
    template <typename Layout>
    static Layout* layout(QWidget* parent, const char* name, int spacing = -1, QMargins margins = QMargins(-1, -1, -1, -1))
    {
        auto* made = parent ? new Layout(parent) : new Layout();
        made->setObjectName(QString::fromLatin1(name));
        if (spacing >= 0)
            made->setSpacing(spacing);
        const QMargins current = made->contentsMargins();
        made->setContentsMargins(margins.left() >= 0 ? margins.left() : current.left(),
                                 margins.top() >= 0 ? margins.top() : current.top(),
                                 margins.right() >= 0 ? margins.right() : current.right(),
                                 margins.bottom() >= 0 ? margins.bottom() : current.bottom());
        return made;
    }

    static QSpacerItem* spacer(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    {
        return new QSpacerItem(width, height, horizontal, vertical);
    }

    // The help key of the widget's topic; the main window shows it while the mouse rests there.
    static void help(QWidget* widget, const char* key)
    {
        widget->setWhatsThis(QString::fromLatin1(key));
        widget->setMouseTracking(true);
    }

    // A flat tool button of the scanner pages: fixed height 22, a 24 x 16 icon, no text.
    QPushButton* toolButton(QWidget* parent, const char* name, int minimumWidth, int maximumWidth, const char* helpKey,
                            const char* styleClass, const char* icon, const char* toolTip) const
    {
        auto* button = widget<QPushButton>(parent, name);
        button->setMinimumSize(minimumWidth, 22);
        button->setMaximumSize(maximumWidth, 22);
        help(button, helpKey);
        button->setStyleSheet(QString::fromLatin1(styleClass));
        QIcon picture;
        picture.addFile(QString::fromLatin1(icon), QSize(), QIcon::Normal, QIcon::Off);
        button->setIcon(picture);
        button->setIconSize(QSize(24, 16));
        button->setCheckable(false);
        button->setFlat(true);
        button->setText(QString());
        button->setToolTip(text(toolTip));
        return button;
    }

    // The zoom picture and the zoom slider (-24 .. 24) of the pages' image views.
    QLabel* zoomLabel(QWidget* parent, const char* name) const
    {
        auto* label = widget<QLabel>(parent, name);
        label->setFocusPolicy(Qt::StrongFocus);
        label->setStatusTip(QString());
        help(label, "zoomHelp");
        label->setPixmap(QPixmap(QStringLiteral(":/Scanner/Zoom-Button-24x18.png")));
        label->setToolTip(text("Zoom"));
        return label;
    }

    QSlider* zoomSlider(QWidget* parent) const
    {
        auto* slider = widget<QSlider>(parent, "zoomSlider");
        slider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        slider->setMinimumWidth(150);
        slider->setStatusTip(QString());
        help(slider, "zoomHelp");
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(-24, 24);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(120);
        slider->setToolTip(text("Zoom"));
        return slider;
    }

    // The swatch column `_colorChartWidget` of the pages with a control column.
    static QWidget* pictureColumn(QWidget* page);
    // The "miniframe" stack `stackedWidget` of the empty and the image page.
    static QStackedWidget* pictureStack(QWidget* parent, bool mouseTracking);
    // The drop picture `label_8` and the hint `imgDropHintLbl` of the empty
    // page, both taking drops, appended to its column.
    void addDropHint(QWidget* emptyPage, QBoxLayout* column, QLabel*& picture, QLabel*& hint,
                     const char* hintText) const;

private:
    const char* m_context;
};
