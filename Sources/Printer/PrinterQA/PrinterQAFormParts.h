#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Building blocks shared by the printer QA forms.
namespace PrinterQAFormParts {

// A sunken horizontal separator of the "imageline" style class, 10 high.
QFrame* imageLine(QWidget* parent, const char* name);
// A horizontal box without spacing.
QHBoxLayout* rowLayout(const char* name);
// A checked, checkable, flat section expander of 11 pt bold text with the
// open/close icons.
QPushButton* expanderButton(QWidget* parent, const char* name, const char* helpKey);
// The page icon `label_4` and the "headline" title label, added to the row.
void titleLabels(QWidget* parent, QHBoxLayout* row, const char* iconPath, const char* titleName, QLabel*& icon,
                 QLabel*& title);
// The swatch column `_colorChartWidget`, at least 300 wide, whose layout
// `verticalLayout` (margins 30, 30, 30, 60) holds the "miniframe" `widget`.
QWidget* chartColumn(QWidget* page, QVBoxLayout*& layout, QWidget*& frame);
// A row of a right-aligned caption 180 wide, a 7-pixel gap and a value label.
QHBoxLayout* captionRow(QWidget* parent, const char* rowName, const char* captionName, const char* valueName,
                        const char* helpKey, QLabel*& caption, QLabel*& value);

}
