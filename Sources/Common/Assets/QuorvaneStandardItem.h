#pragma once

#include <QIcon>
#include <QStandardItem>
#include <QString>
#include <QStringList>

// The read-only item of the asset trees: a file name, a heading or a spacer
// row. Saved-workflow items also carry their workflow type and printer
// colour space. Nothing edits an item in place; a rename opens its editor
// explicitly.
class QuorvaneStandardItem : public QStandardItem
{
public:
    enum Role {
        ColorSpaceRole = Qt::UserRole + 2,
        WorkflowTypeRole = Qt::UserRole + 3,
    };

    QuorvaneStandardItem(const QIcon& icon, const QString& text, const QString& toolTip);
    QuorvaneStandardItem(const QIcon& icon, const int& workflowType, const int& colorSpace, const QString& text,
                         const QString& toolTip);
    // A heading or spacer without icon; not enabled makes it grey and unselectable.
    QuorvaneStandardItem(const QString& text, bool enabled);
    ~QuorvaneStandardItem() override;

    void setToolTipText(const QString& toolTip);

    // Printer colour-space names by the index of ColorSpaceRole: 0 RGB,
    // 1 CMYK, 2 to 5 CMYK+1 to CMYK+4.
    static const QStringList printerColorSpaceNames;
};
