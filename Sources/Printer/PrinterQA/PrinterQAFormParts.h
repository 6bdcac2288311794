#pragma once

class QBoxLayout;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class ReflectionContainerWidget;

// Building blocks shared by the printer QA forms.
namespace PrinterQAFormParts {

// The printer QA pages track the mouse over their title and stretch their
// swatch column; the data-set page scales its title icon and keeps the
// layouts' own policies and spacing.
enum class PageLook { QualityCheck, DataSet };

// A sunken horizontal separator of the "imageline" style class, 10 high.
QFrame* imageLine(QWidget* parent, const char* name);
// A horizontal box without spacing.
QHBoxLayout* rowLayout(const char* name);
// A checked, checkable, flat section expander of 11 pt bold text with the
// open/close icons.
QPushButton* expanderButton(QWidget* parent, const char* name, const char* helpKey);
// The page icon `label_4` and the "headline" title label, added to the row.
void titleLabels(QWidget* parent, QHBoxLayout* row, const char* iconPath, const char* titleName, QLabel*& icon,
                 QLabel*& title, PageLook look);
// The swatch column `_colorChartWidget`, at least 300 wide, whose layout
// `verticalLayout` (margins 30, 30, 30, 60) holds the "miniframe" `widget`.
QWidget* chartColumn(QWidget* page, QVBoxLayout*& layout, QWidget*& frame, PageLook look);
// A row of a right-aligned caption 180 wide, a 7-pixel gap and a value label.
QHBoxLayout* captionRow(QWidget* parent, const char* rowName, const char* captionName, const char* valueName,
                        const char* helpKey, QLabel*& caption, QLabel*& value);

// The skeleton of the data-set and printer QA pages: the page's rows, the
// control column on the left with its title row, and the swatch column on
// the right whose frame holds the reflection container. A form derives from
// it and fills the control column.
struct PageSkeleton
{
    QGridLayout* gridLayout;
    QHBoxLayout* horizontalLayout;
    QHBoxLayout* horizontalLayout_4;
    QHBoxLayout* horizontalLayout_6;
    QWidget* _controlWidget;
    QHBoxLayout* horizontalLayout_14;
    QLabel* label_4;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout;
    QWidget* widget;
    ReflectionContainerWidget* _reflectionContainerWidget;

protected:
    // The page's name, size and look, its rows and the 450-wide control column.
    void startPage(QWidget* page, const char* formName, int width, int height);
    // The title row `horizontalLayout_14`: the page icon, the title and an expanding gap.
    QHBoxLayout* addTitleRow(const char* iconPath, const char* titleName, QLabel*& title, PageLook look);
    // The swatch column after the control column; the frame's layout (margins
    // 20) holds the reflection container.
    void addSwatchColumn(QWidget* page, QBoxLayout* frameLayout, PageLook look);
};

}
