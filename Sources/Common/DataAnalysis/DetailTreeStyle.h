/*
 * Builds the style sheet text for the widget named _measurementDetailControl. Each rule is tied to
 * that object name, so a tree called anything else is left alone, and renaming the control means
 * changing the rules here too.
 */
#pragma once

#include <QString>

// The look of the measurement detail tree: gradient header sections, black
// rows with a grey bottom line, the selection across the row.
inline QString detailTreeStyleSheet(int headerPointSize)
{
    // The header's point size is the one thing that varies: arg() fills the single %1 marker, so 9
    // gives a 9pt header while the rows stay at 8pt.
    return QStringLiteral(R"(QWidget#_measurementDetailControl QHeaderView::section {
    background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(112, 112, 112, 255),
        stop:0.49 rgba(44, 44, 44, 255), stop:0.5 rgba(0, 0, 0, 255), stop:1 rgba(0, 0, 0, 255));
    color: rgb(200, 200, 200);
    border: none;
    font: bold normal %1pt "Arial";
}
QTreeView#_measurementDetailControl {
    show-decoration-selected: 1;
    background-color: black;
    color: rgb(220, 220, 220);
    border: none;
}
QTreeView#_measurementDetailControl::item {
    border: 1px solid transparent;
    border-bottom: 1px solid rgb(73, 73, 73);
    background-color: black;
    color: rgb(220, 220, 220);
    font: 8pt "Arial";
}
QTreeView#_measurementDetailControl::item:selected:active,
QTreeView#_measurementDetailControl::item:selected:!active {
    background-color: rgb(77, 77, 77);
    color: rgb(220, 220, 220);
}
QTreeView#_measurementDetailControl QWidget {
    background-color: black;
}
)").arg(headerPointSize);
}
