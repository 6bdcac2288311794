/*
 * Builds the widget trees that the calibration forms have in common: a left column with title and
 * display selector, and a right column whose stack holds the connection panel and the load panel.
 * The free functions create the pieces and return their pointers in small structs, and the
 * ToolForm methods call them and keep the pointers as members. A ToolForm is built in the order
 * startToolForm, addDisplaySide, startLoadPanel, retranslateShared, because the later steps read
 * pointers that the earlier ones stored.
 */
#include "CalibrationFormParts.h"

#include "FormBuilding.h"
#include "MultipleDisplaySelectorWidget.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextEdit>

// Appends the row to the layout given as into, while column becomes the parent of the labels;
// startForm passes the left column's widget and that widget's own layout.
CalibrationFormParts::Title CalibrationFormParts::addTitle(QWidget* column, QBoxLayout* into)
{
    Title title;
    title.titleHBox = FormBuilding::layout<QHBoxLayout>(nullptr, "titleHBox", 6);
    title.lblTitleIcon = FormBuilding::pictureLabel(column, "lblTitleIcon", ":/Marsk/Save&Load_C_75x75png.png");
    title.lblTitleIcon->setMaximumSize(25, 25);
    // Without scaled contents a label crops a picture larger than itself, so this is what shrinks
    // the icon into the 25 x 25 limit.
    title.lblTitleIcon->setScaledContents(true);
    title.lblTitleIcon->setMouseTracking(true);
    title.lblTitleString = FormBuilding::make<QLabel>(column, "lblTitleString");
    title.lblTitleString->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    title.lblTitleString->setMinimumHeight(26);
    title.lblTitleString->setMaximumHeight(52);
    QFont font = FormBuilding::pointFont(8);
    font.setWeight(50);
    title.lblTitleString->setFont(font);
    FormBuilding::setStyleClass(title.lblTitleString, "headline");
    // Word wrap lets a long headline break into a second line, for which the maximum height of 52,
    // twice the minimum of 26, leaves room.
    title.lblTitleString->setWordWrap(true);
    title.lblTitleString->setMouseTracking(true);
    title.titleHBox->addWidget(title.lblTitleIcon);
    title.titleHBox->addWidget(title.lblTitleString);
    // The stretch at the end takes up spare width, which keeps icon and headline at the left edge.
    title.titleHBox->addItem(FormBuilding::expandingH());
    into->addLayout(title.titleHBox);
    return title;
}

// Creates the page's row layout but does not put controlWidget into it: addDisplaySide does that,
// so a form can go on filling the returned column first. The order of the calls on the column is
// the order on screen: title, line, selector.
CalibrationFormParts::ControlColumn CalibrationFormParts::startForm(QWidget* page, const char* formName, int width,
                                                                  int height, const char* columnLayoutName,
                                                                  const char* selectorName, const char* selectorHelp)
{
    // A name the page already has is kept, so that style rules or lookups by object name go on
    // matching it.
    if (page->objectName().isEmpty())
        page->setObjectName(QString::fromLatin1(formName));
    page->resize(width, height);
    page->setMinimumSize(0, 0);
    page->setMouseTracking(true);
    page->setStyleSheet(QStringLiteral("setuppage"));
    ControlColumn parts;
    parts.horizontalLayout = FormBuilding::layout<QHBoxLayout>(page, "horizontalLayout", 20);
    parts.controlWidget = FormBuilding::make<QWidget>(page, "controlWidget");
    parts.controlWidget->setMinimumWidth(400);
    // Qt does not hand mouse tracking down to child widgets. Each nested widget has to switch it
    // on itself, or moves over it without a pressed button raise no move events.
    parts.controlWidget->setMouseTracking(true);
    parts.column = FormBuilding::layout<QVBoxLayout>(parts.controlWidget, columnLayoutName, 0, 0, 0, 0, 0);
    parts.title = addTitle(parts.controlWidget, parts.column);
    parts.lineTitle = FormBuilding::separator(parts.controlWidget, "lineTitle");
    parts.column->addWidget(parts.lineTitle);
    auto* selectorRow = FormBuilding::layout<QHBoxLayout>(nullptr, "displaySelectorHBox");
    parts.selector = FormBuilding::make<MultipleDisplaySelectorWidget>(parts.controlWidget, selectorName);
    parts.selector->setMinimumSize(100, 100);
    FormBuilding::setHelp(parts.selector, selectorHelp);
    selectorRow->addWidget(parts.selector);
    selectorRow->addItem(FormBuilding::expandingH());
    parts.column->addLayout(selectorRow);
    return parts;
}

// The column's minimum of 520 less the side margins of 30 + 30 leaves at least 460 pixels for the
// stack. With the left column's 400 and the row spacing of 20, the two columns need 400 + 20 + 520
// = 940 pixels in width.
CalibrationFormParts::DisplayColumn CalibrationFormParts::addDisplayColumn(QWidget* page, QBoxLayout* into)
{
    DisplayColumn column;
    column.displayWidget = FormBuilding::make<QWidget>(page, "displayWidget");
    column.displayWidget->setMinimumWidth(520);
    column.displayWidget->setMouseTracking(true);
    column.verticalLayout = FormBuilding::layout<QVBoxLayout>(column.displayWidget, "verticalLayout", -1, 30, 30, 30, 60);
    column.stackedWidget = FormBuilding::make<QStackedWidget>(column.displayWidget, "stackedWidget");
    column.stackedWidget->setMouseTracking(true);
    column.verticalLayout->addWidget(column.stackedWidget);
    into->addWidget(column.displayWidget);
    return column;
}

// The stack numbers its pages in the order they are added, so the order of the addPanel calls
// fixes the indices that setCurrentIndex takes.
QWidget* CalibrationFormParts::addPanel(QStackedWidget* stack, const char* name)
{
    auto* panel = FormBuilding::make<QWidget>(stack, name);
    panel->setMouseTracking(true);
    FormBuilding::setStyleClass(panel, "miniframe");
    stack->addWidget(panel);
    return panel;
}

// Labels given the same width in successive rows make the fields after them start at the same x
// position, with each text ending next to its field.
QLabel* CalibrationFormParts::rowLabel(QWidget* parent, const char* name, int width)
{
    auto* label = FormBuilding::make<QLabel>(parent, name);
    FormBuilding::setFixedWidth(label, width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* CalibrationFormParts::centredLabel(QWidget* parent, const char* name)
{
    auto* label = FormBuilding::make<QLabel>(parent, name);
    label->setStyleSheet(QString());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* CalibrationFormParts::centredLineEdit(QWidget* parent, const char* name)
{
    auto* edit = FormBuilding::make<QLineEdit>(parent, name);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QTextEdit* CalibrationFormParts::summaryField(QWidget* parent, const char* name)
{
    auto* field = FormBuilding::make<QTextEdit>(parent, name);
    field->setMinimumSize(100, 100);
    field->setStyleSheet(QStringLiteral("background-color: rgb(50,50,50);"));
    field->setFrameShape(QFrame::NoFrame);
    field->setFrameShadow(QFrame::Plain);
    field->setLineWidth(0);
    // These two flags allow selecting and copying with mouse and keyboard but leave out editing,
    // so the user cannot change the summary while code can still set its text.
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    field->setMouseTracking(true);
    return field;
}

// Lays the panel out from top to bottom: prompt, chosen display, stretch, error block, button. It
// has to be the first panel added to the stack, since showConnectionPrompt brings it up as index
// 0. Texts are not set here; retranslateShared and the CalibrationPageSteps functions fill them
// in.
CalibrationFormParts::ConnectionPanel CalibrationFormParts::addConnectionPanel(QStackedWidget* stack,
                                                                              const char* retryButtonName)
{
    ConnectionPanel panel;
    panel.connectionPage = addPanel(stack, "connectionPage");
    QWidget* page = panel.connectionPage;
    panel.verticalLayout_5 = FormBuilding::layout<QVBoxLayout>(page, "verticalLayout_5", 7);
    // The layout takes ownership of an item passed to addItem, so the spacers made with new here
    // need no delete.
    panel.verticalLayout_5->addItem(new QSpacerItem(7, 7, QSizePolicy::Fixed, QSizePolicy::Fixed));
    panel.lblConnectingToDisplay = centredLabel(page, "lblConnectingToDisplay");
    panel.verticalLayout_5->addWidget(panel.lblConnectingToDisplay);
    panel.edSelectedDisplay = centredLineEdit(page, "edSelectedDisplay");
    panel.verticalLayout_5->addWidget(panel.edSelectedDisplay);
    panel.verticalLayout_5->addItem(FormBuilding::expandingV(20, 20));

    // USB picture, error line and help text share this one parent, so showConnectionPrompt and
    // showConnectionFailure can hide or show the whole block with a single call. It is not hidden
    // here; that is left to showConnectionPrompt.
    panel.connectErrorWidget = FormBuilding::make<QWidget>(page, "connectErrorWidget");
    panel.connectErrorWidget->setMinimumSize(0, 0);
    auto* errorLayout = FormBuilding::layout<QVBoxLayout>(panel.connectErrorWidget, "verticalLayout_2", 0, 0, 0, 0, 0);
    auto* usbRow = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_3");
    // Only the space is reserved here, at least 40 x 40; the label gets no picture in this
    // function.
    panel.lblConnectUsb = FormBuilding::make<QLabel>(panel.connectErrorWidget, "lblConnectUsb");
    panel.lblConnectUsb->setMinimumSize(40, 40);
    usbRow->addWidget(panel.lblConnectUsb);
    errorLayout->addLayout(usbRow);
    errorLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* errorRow = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_2");
    // Stretches on both sides of icon and text keep the error line near the middle of the row.
    errorRow->addItem(FormBuilding::expandingH(166, 20));
    panel.lblConnectErrorIcon = FormBuilding::pictureLabel(panel.connectErrorWidget, "lblConnectErrorIcon",
                                                           ":/miroskin/LandingPage/Update-27x27 Kopie.png");
    panel.lblConnectErrorIcon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    panel.lblConnectErrorIcon->setMinimumSize(24, 17);
    panel.lblConnectErrorIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    errorRow->addWidget(panel.lblConnectErrorIcon);
    panel.lblConnectError = FormBuilding::make<QLabel>(panel.connectErrorWidget, "lblConnectError");
    FormBuilding::setStyleClass(panel.lblConnectError, "black_text");
    errorRow->addWidget(panel.lblConnectError);
    errorRow->addItem(FormBuilding::expandingH());
    errorLayout->addLayout(errorRow);
    errorLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    panel.txtErrorHelp = FormBuilding::make<QTextEdit>(panel.connectErrorWidget, "txtErrorHelp");
    panel.txtErrorHelp->setMaximumHeight(60);
    FormBuilding::setStyleClass(panel.txtErrorHelp, "black_text");
    panel.txtErrorHelp->setFrameShape(QFrame::NoFrame);
    panel.txtErrorHelp->setFrameShadow(QFrame::Plain);
    errorLayout->addWidget(panel.txtErrorHelp);
    errorLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Fixed));
    panel.verticalLayout_5->addWidget(panel.connectErrorWidget);

    // The button's parent is the page and not the error block, so it stays visible while the block
    // is hidden and serves both the first attempt and a retry.
    panel.retryButton = FormBuilding::plainButton(page, retryButtonName);
    panel.retryButton->setMinimumWidth(140);
    panel.retryHBox = FormBuilding::centredRow("retryHBox", {panel.retryButton});
    panel.verticalLayout_5->addLayout(panel.retryHBox);
    return panel;
}

// Copies the pointers of the returned struct into the members that addDisplaySide and
// retranslateShared use later. The struct is returned as well because the column layout and the
// selector have no member here; the derived form has to keep them itself.
CalibrationFormParts::ControlColumn CalibrationFormParts::ToolForm::startToolForm(
    QWidget* page, const char* formName, int width, int height, const char* columnLayoutName, const char* selectorName,
    const char* selectorHelp)
{
    const ControlColumn start =
        startForm(page, formName, width, height, columnLayoutName, selectorName, selectorHelp);
    horizontalLayout = start.horizontalLayout;
    controlWidget = start.controlWidget;
    lblTitleIcon = start.title.lblTitleIcon;
    lblTitleString = start.title.lblTitleString;
    lineTitle = start.lineTitle;
    return start;
}

// Call it after startToolForm, which sets horizontalLayout and controlWidget. Adding controlWidget
// before the display column is what places it on the left.
QPushButton* CalibrationFormParts::ToolForm::addDisplaySide(QWidget* page, const char* retryButtonName)
{
    horizontalLayout->addWidget(controlWidget);
    const DisplayColumn column = addDisplayColumn(page, horizontalLayout);
    displayWidget = column.displayWidget;
    stackedWidget = column.stackedWidget;
    // Assigns the base class part in one step: the ConnectionPanel pointers are all filled from
    // the returned struct, while ToolForm's own members, such as stackedWidget set just above,
    // stay as they are. From here on retryButton is valid and can be returned.
    static_cast<ConnectionPanel&>(*this) = addConnectionPanel(stackedWidget, retryButtonName);
    return retryButton;
}

// Needs the stack from addDisplaySide and becomes index 1 because the connection panel was added
// before it. The caller appends the form's own widgets to the returned layout, below the last gap.
QVBoxLayout* CalibrationFormParts::ToolForm::startLoadPanel()
{
    loadPage = addPanel(stackedWidget, "loadPage");
    auto* loadLayout = FormBuilding::layout<QVBoxLayout>(loadPage, "verticalLayout_3");
    loadLayout->addItem(FormBuilding::fixedV(20, 7));
    lblConnectedDisplay = centredLabel(loadPage, "lblConnectedDisplay");
    loadLayout->addWidget(lblConnectedDisplay);
    edConnectedDisplay = centredLineEdit(loadPage, "edConnectedDisplay");
    loadLayout->addWidget(edConnectedDisplay);
    loadLayout->addItem(FormBuilding::fixedV(20, 20));
    return loadLayout;
}

// Run it after startLoadPanel, as it writes to widgets of both panels. Calling it again, for
// example after a change of language, also puts the button back to "Connect" and overwrites a
// prompt set by showConnectionPrompt.
void CalibrationFormParts::ToolForm::retranslateShared(QWidget* page, const char* context)
{
    // The context is a run-time value, so the lookup goes through QCoreApplication::translate, and
    // each form finds these shared texts under its own context.
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    page->setWindowTitle(tr("Form"));
    lblConnectingToDisplay->setText(tr("<prompt>"));
    lblConnectError->setText(tr("Failed to connect."));
    retryButton->setText(tr("Connect"));
    lblConnectedDisplay->setText(tr("Connected to display:"));
}
