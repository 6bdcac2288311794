#include "ScannerFormBuilder.h"

#include <QBoxLayout>
#include <QFont>

QWidget* ScannerFormBuilder::pictureColumn(QWidget* page)
{
    auto* column = widget<QWidget>(page, "_colorChartWidget");
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->setMinimumWidth(300);
    column->setMouseTracking(true);
    return column;
}

QStackedWidget* ScannerFormBuilder::pictureStack(QWidget* parent, bool mouseTracking)
{
    auto* stack = widget<QStackedWidget>(parent, "stackedWidget");
    stack->setStyleSheet(QStringLiteral("miniframe"));
    stack->setMouseTracking(mouseTracking);
    return stack;
}

void ScannerFormBuilder::addDropHint(QWidget* emptyPage, QBoxLayout* column, QLabel*& picture, QLabel*& hint,
                                     const char* hintText) const
{
    picture = widget<QLabel>(emptyPage, "label_8");
    picture->setAcceptDrops(true);
    picture->setPixmap(QPixmap(QStringLiteral(":/DropImageHint_144x39.png")));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    hint = widget<QLabel>(emptyPage, "imgDropHintLbl");
    QFont hintFont;
    hintFont.setBold(true);
    hintFont.setItalic(false);
    hint->setFont(hintFont);
    hint->setAcceptDrops(true);
    hint->setStyleSheet(QStringLiteral("color: rgb(40, 40, 40);\nfont: bold 14px;"));
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setText(text(hintText));
    column->addWidget(hint);
}

QString measurementDetailsStyleSheet()
{
    return QStringLiteral(
        "QHeaderView::section {\n"
        "    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(96, 96, 96), stop:1 rgb(0, 0, 0));\n"
        "    color: rgb(200, 200, 200);\n"
        "    font: bold 9pt \"Arial\";\n"
        "    border: none;\n"
        "    padding-left: 4px;\n"
        "}\n"
        "QTreeWidget#_measurementDetailControl {\n"
        "    background-color: black;\n"
        "    color: rgb(220, 220, 220);\n"
        "    border: none;\n"
        "}\n"
        "QTreeWidget#_measurementDetailControl::item {\n"
        "    border-bottom: 1px solid rgb(73, 73, 73);\n"
        "    font: 8pt \"Arial\";\n"
        "}\n"
        "QTreeWidget#_measurementDetailControl::item:selected {\n"
        "    background-color: rgb(77, 77, 77);\n"
        "}\n"
        ".QWidget {\n"
        "    background-color: black;\n"
        "}\n"
        "QScrollBar:vertical {\n"
        "    border-image: url(:/scroll-background-vertical.png) 9 0 9 0 stretch stretch;\n"
        "    width: 18px;\n"
        "    margin: 20px 0 20px 0;\n"
        "}\n"
        "QScrollBar::handle:vertical {\n"
        "    border-image: url(:/scroll-selector-vertical.png) 9 0 9 0 stretch stretch;\n"
        "    min-height: 20px;\n"
        "}\n"
        "QScrollBar::sub-line:vertical {\n"
        "    border-image: url(:/scroll-button-top.png);\n"
        "    height: 28px;\n"
        "    subcontrol-position: top;\n"
        "    subcontrol-origin: margin;\n"
        "}\n"
        "QScrollBar::add-line:vertical {\n"
        "    border-image: url(:/scroll-button-bottom.png);\n"
        "    height: 28px;\n"
        "    subcontrol-position: bottom;\n"
        "    subcontrol-origin: margin;\n"
        "}\n"
        "QScrollBar:horizontal {\n"
        "    border-image: url(:/scroll-background-horizontal.png) 0 9 0 9 stretch stretch;\n"
        "    height: 18px;\n"
        "    margin: 0 20px 0 20px;\n"
        "}\n"
        "QScrollBar::handle:horizontal {\n"
        "    border-image: url(:/scroll-selector-horizontal.png) 0 9 0 9 stretch stretch;\n"
        "    min-width: 20px;\n"
        "}\n"
        "QScrollBar::sub-line:horizontal {\n"
        "    border-image: url(:/scroll-button-left.png);\n"
        "    width: 28px;\n"
        "    subcontrol-position: left;\n"
        "    subcontrol-origin: margin;\n"
        "}\n"
        "QScrollBar::add-line:horizontal {\n"
        "    border-image: url(:/scroll-button-right.png);\n"
        "    width: 28px;\n"
        "    subcontrol-position: right;\n"
        "    subcontrol-origin: margin;\n"
        "}\n"
        "QScrollBar::add-page, QScrollBar::sub-page {\n"
        "    background: none;\n"
        "}\n");
}
