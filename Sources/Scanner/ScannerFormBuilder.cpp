/*
 * Puts together the picture area of the scanner forms: the column, the stack of pages and the drop
 * hint. The widgets are created as children of the widget passed in, so Qt deletes them along with
 * it.
 */
#include "ScannerFormBuilder.h"

#include <QBoxLayout>
#include <QFont>

QWidget* ScannerFormBuilder::pictureColumn(QWidget* page)
{
    auto* column = widget<QWidget>(page, "_colorChartWidget");
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->setMinimumWidth(300);
    // With tracking on, the column gets mouse moves while no button is pressed.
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
    // The caller's two pointers are set here for later use; the parent page owns the labels.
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
    // Plain text keeps characters such as < in a translation from being read as markup.
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setText(text(hintText));
    column->addWidget(hint);
}
