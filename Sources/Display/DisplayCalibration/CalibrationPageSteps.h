#pragma once

#include "Customization.h"
#include "DisplayInfo.h"
#include "Exception.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

// What the pages of the calibration editor and of the load-calibration tool
// do alike with their connection panel; Form is the page's form, whose
// widgets of the connection panel carry the same names.
namespace CalibrationPageSteps {

inline QString tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// The connection panel (page 0) with the prompt, no error and "Connect".
template <typename Form>
void showConnectionPrompt(Form& form, const QString& prompt, const char* context)
{
    form.connectErrorWidget->hide();
    form.lblConnectingToDisplay->setText(prompt);
    form.edSelectedDisplay->clear();
    form.retryButton->setText(tr(context, "Connect"));
    form.stackedWidget->setCurrentIndex(0);
}

// The error panel with the edition's text for the connect's result code, and "Retry".
template <typename Form>
void showConnectionFailure(Form& form, int resultCode, const char* context)
{
    form.connectErrorWidget->show();
    form.txtErrorHelp->setHtml(QStringLiteral("<table><tr><td align=\"center\">%1</td></tr></table>")
                                   .arg(Customization::getInstance()->connectionResultText(resultCode)));
    form.retryButton->setText(tr(context, "Retry"));
}

// "name [ serial ]" of the workflow's selected display; throws the given
// text without a workflow and "No selected display." without a display.
template <typename Workflow>
QString displayLabel(Workflow* workflow, const char* noWorkflow)
{
    if (!workflow)
        throw Exception(QString::fromLatin1(noWorkflow));
    const DisplayInfo* display = workflow->selectedDisplay();
    if (!display)
        throw Exception(QStringLiteral("No selected display."));
    return QStringLiteral("%1 [ %2 ]").arg(display->name, display->serialNumber);
}

// The picture scaled to fit the box, smoothly and keeping its aspect ratio.
inline void showScaled(QLabel* label, const QPixmap& picture, const QSize& box)
{
    if (!picture.isNull())
        label->setPixmap(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The HTML parts of the pages' texts.
inline QString htmlHead()
{
    return QStringLiteral("<html><head></head><body><br/><table>");
}

inline QString htmlTail()
{
    return QStringLiteral("</table></body></html>");
}

inline QString plainCellStyle()
{
    return QStringLiteral("padding-left:   20px; padding-right:  20px; padding-bottom:  3px; ");
}

inline QString highlightCellStyle()
{
    return plainCellStyle() + QStringLiteral("color:          rgb(255,128,0); font-weight:    bold; ");
}

inline QString singleCellRow(const QString& style, const QString& text)
{
    return QStringLiteral("<tr><td style=\"%1\">%2</td></tr>").arg(style, text);
}

}
