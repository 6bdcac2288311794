/*
 * Builds tree items that cannot be edited in place, and lets a saved-workflow item store its type
 * and colour space under its own data roles for the tree to read back.
 */
#include "QuorvaneStandardItem.h"

const QStringList QuorvaneStandardItem::printerColorSpaceNames{QStringLiteral("RGB"),    QStringLiteral("CMYK"),
                                         QStringLiteral("CMYK+1"), QStringLiteral("CMYK+2"),
                                         QStringLiteral("CMYK+3"), QStringLiteral("CMYK+4")};

QuorvaneStandardItem::QuorvaneStandardItem(const QIcon& icon, const QString& text, const QString& toolTip)
    : QStandardItem(icon, text)
{
    setEditable(false);
    setToolTip(toolTip);
}

QuorvaneStandardItem::QuorvaneStandardItem(const QIcon& icon, const int& workflowType, const int& colorSpace,
                                           const QString& text, const QString& toolTip)
    : QStandardItem(icon, text)
{
    setEditable(false);
    // WorkflowAssetTreeView reads both values with toInt, so an item made by another constructor,
    // which stores neither, yields 0 for each, and type 0 loads nothing.
    setData(workflowType, WorkflowTypeRole);
    setData(colorSpace, ColorSpaceRole);
    setToolTip(toolTip);
}

QuorvaneStandardItem::QuorvaneStandardItem(const QString& text, bool enabled)
    : QStandardItem(text)
{
    setEditable(false);
    setEnabled(enabled);
    setToolTip(QString());
}

QuorvaneStandardItem::~QuorvaneStandardItem() = default;

void QuorvaneStandardItem::setToolTipText(const QString& toolTip)
{
    setEditable(false);
    setToolTip(toolTip);
}
