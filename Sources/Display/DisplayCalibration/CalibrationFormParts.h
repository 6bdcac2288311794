#pragma once

class MultipleDisplaySelectorWidget;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// The parts that the forms of the calibration editor and of the
// load-calibration tool share.
namespace CalibrationFormParts {

// The title row: a 25 x 25 picture and a headline of 26 to 52 pixels.
struct Title
{
    QHBoxLayout* titleHBox;
    QLabel* lblTitleIcon;
    QLabel* lblTitleString;
};
Title addTitle(QWidget* column, QBoxLayout* into);

// The page root ("setuppage", mouse tracking, the name when it has none,
// the size) with its row layout of spacing 20, and the left column up to the
// display selector: a widget at least 400 wide whose vertical layout (spacing
// and margins 0) holds the title, its line and the selector row.
struct ControlColumn
{
    QHBoxLayout* horizontalLayout;
    QWidget* controlWidget;
    QVBoxLayout* column;
    Title title;
    QFrame* lineTitle;
    MultipleDisplaySelectorWidget* selector;
};
ControlColumn startForm(QWidget* page, const char* formName, int width, int height, const char* columnLayoutName,
                        const char* selectorName, const char* selectorHelp);

// The right column: a widget at least 520 wide with margins 30, 30, 30, 60
// around the stacked panels.
struct DisplayColumn
{
    QWidget* displayWidget;
    QVBoxLayout* verticalLayout;
    QStackedWidget* stackedWidget;
};
DisplayColumn addDisplayColumn(QWidget* page, QBoxLayout* into);

// The connection panel (stacked page 0): prompt, chosen display, the error
// panel with the USB picture, and the Connect / Retry button.
struct ConnectionPanel
{
    QWidget* connectionPage;
    QVBoxLayout* verticalLayout_5;
    QLabel* lblConnectingToDisplay;
    QLineEdit* edSelectedDisplay;
    QWidget* connectErrorWidget;
    QLabel* lblConnectUsb;
    QLabel* lblConnectErrorIcon;
    QLabel* lblConnectError;
    QTextEdit* txtErrorHelp;
    QHBoxLayout* retryHBox;
    QPushButton* retryButton;
};
ConnectionPanel addConnectionPanel(QStackedWidget* stack, const char* retryButtonName);

// The widgets both calibration tool forms hold under the same names: the page
// row, the title, the right column with the connection panel (whose widgets
// are the ConnectionPanel's), and the head of the load panel. A form derives
// from it and builds its own parts between.
struct ToolForm : ConnectionPanel
{
    QHBoxLayout* horizontalLayout;
    QWidget* controlWidget;
    QLabel* lblTitleIcon;
    QLabel* lblTitleString;
    QFrame* lineTitle;

    QWidget* displayWidget;
    QStackedWidget* stackedWidget;
    QWidget* loadPage;
    QLabel* lblConnectedDisplay;
    QLineEdit* edConnectedDisplay;
    QTextEdit* txtSelectedFileData;

protected:
    // startForm, keeping its widgets; the column and the selector are the form's.
    ControlColumn startToolForm(QWidget* page, const char* formName, int width, int height,
                                const char* columnLayoutName, const char* selectorName, const char* selectorHelp);
    // Closes the left column and adds the right one with the connection panel; the retry button.
    QPushButton* addDisplaySide(QWidget* page, const char* retryButtonName);
    // The load panel (stacked page 1) down to the gap under the connected display; its layout.
    QVBoxLayout* startLoadPanel();
    // The shared widgets' texts in the form's translation context.
    void retranslateShared(QWidget* page, const char* context);
};

// A panel of the "miniframe" style added to the stack.
QWidget* addPanel(QStackedWidget* stack, const char* name);
// A label of a fixed width, aligned right and centred vertically, before a field of its row.
QLabel* rowLabel(QWidget* parent, const char* name, int width);
// A centred label of empty style sheet and a centred line edit.
QLabel* centredLabel(QWidget* parent, const char* name);
QLineEdit* centredLineEdit(QWidget* parent, const char* name);
// The dark, frameless text field of a calibration's summary.
QTextEdit* summaryField(QWidget* parent, const char* name);

}
