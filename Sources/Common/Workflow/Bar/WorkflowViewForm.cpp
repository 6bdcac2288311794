/*
 * Builds the widget tree of a workflow bar inside a QFrame: a title line and, below it, row
 * widgets made up of picture buttons, captions and arrows. setupUi calls the setup methods in a
 * fixed order; they create the pieces through one shared Builder and keep the pointers in members
 * of the form. The title step makes the column that the rows go into, and the printer row makes
 * the button group that later grouped buttons join. Captions are first stored as a property on
 * their labels, and retranslateUi turns them into visible, translated text at the end.
 */
#include "WorkflowViewForm.h"

#include "WorkflowButton.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSpacerItem>

#include <initializer_list>

namespace {

// Key of the property that carries a label's untranslated caption. The code that creates a label
// writes it and retranslateUi reads it back, so both sides have to use this constant.
const char* const SourceText = "palimorSourceText";

// Factory for the pieces that the rows repeat. The non-static methods create single widgets, the
// static ones create containers and layouts and put them together. The one piece of state is
// group, and button() is the only method that reads it.
struct Builder
{
    // Not owned here: the group is a child of the frame. It is null from the reset in setupUi
    // until setupPrinterRow has made the group.
    QButtonGroup* group = nullptr;

    // A round step button, 90 x 90 with a 75 x 75 picture.
    WorkflowButton* button(QWidget* row, const char* name, const char* picture, bool keepsFocus = false,
                           bool grouped = true, bool useCheckFalse = false)
    {
        // The row is the Qt parent and so deletes the button. Placing the button in a layout is
        // left to the caller.
        auto* b = new WorkflowButton(row);
        // connectSlotsByName matches this name against slots called on_, the object name, an
        // underscore and the signal name. Changing the name can therefore cut a connection without
        // a compile error.
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(90, 90);
        b->setMaximumSize(90, 90);
        // NoFocus takes the button out of the Tab order and stops a click from moving the keyboard
        // focus to it. With keepsFocus the policy that the button class starts with stays in
        // force.
        if (!keepsFocus)
            b->setFocusPolicy(Qt::NoFocus);
        QIcon icon;
        // Only a Normal/Off picture is supplied, so QIcon falls back on it for the checked,
        // hovered and disabled states.
        icon.addFile(QString::fromLatin1(picture), QSize(), QIcon::Normal, QIcon::Off);
        b->setIcon(icon);
        b->setIconSize(QSize(75, 75));
        // Being checkable is what lets the group work: a QButtonGroup is exclusive by default, so
        // checking one member unchecks the previous one. Buttons kept out of the group take no
        // part in that.
        b->setCheckable(true);
        // The property is written only to turn it off. For the other buttons it is left alone, so
        // a reader gets whatever the button class itself provides, or an invalid QVariant if
        // nothing does.
        if (useCheckFalse)
            b->setProperty("useCheck", false);
        // While group is still null a grouped button is passed over without any notice, so a
        // caller in that phase has to add it by hand, as setupPrinterRow does for its first three.
        if (grouped && group)
            group->addButton(b);
        return b;
    }

    // Creates the caption that goes under a step button. The label has no text when it is
    // returned; only its source text is recorded, and retranslateUi fills in the rest.
    QLabel* label(QWidget* row, const char* name, const char* caption, bool naturalHeight = false)
    {
        auto* l = new QLabel(row);
        l->setObjectName(QString::fromLatin1(name));
        QFont font;
        font.setPointSize(10);
        font.setBold(true);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("workflowlabel"));
        l->setAlignment(Qt::AlignCenter);
        // Equal minimum and maximum pin the height, so a 90-pixel button and its caption together
        // need 110 of the 124 pixels in a row. With naturalHeight the font and the text decide the
        // height instead.
        if (!naturalHeight) {
            l->setMinimumHeight(20);
            l->setMaximumHeight(20);
        }
        // The untranslated caption stays on the label after the text is set, which is why
        // retranslateUi can run again in another language and still find its lookup key.
        l->setProperty(SourceText, QString::fromUtf8(caption));
        return l;
    }

    // Creates a label that shows a picture and no text. It gets no SourceText property on purpose
    // of the later pass: setText on a QLabel drops its pixmap, so retranslateUi has to leave
    // arrows alone.
    QLabel* arrow(QWidget* row, const char* name)
    {
        auto* a = new QLabel(row);
        a->setObjectName(QString::fromLatin1(name));
        a->setPixmap(QPixmap(QStringLiteral(":/workflownexticon.png")));
        a->setAlignment(Qt::AlignCenter);
        return a;
    }

    // Creates the text half of a link line, with linkButton supplying the other half. Like
    // label(), it records the caption as a property and stays blank until retranslateUi runs.
    QLabel* linkLabel(QWidget* panel, const char* name, const char* caption)
    {
        auto* l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        QFont font;
        font.setPointSize(11);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("link_label"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The width is held between 90 and 100 pixels, so a long caption can only grow downwards.
        // Wrapping makes that possible, and the maximum height is left open for it.
        l->setWordWrap(true);
        l->setMinimumSize(90, 0);
        l->setMaximumSize(100, QWIDGETSIZE_MAX);
        QPalette palette;
        // Here group is a palette colour group and hides the button group member of the same name.
        // Active and Inactive get the same white, so the text does not change colour when the
        // window loses the focus.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setBrush(group, QPalette::WindowText, QColor(255, 255, 255));
            palette.setBrush(group, QPalette::Text, QColor(255, 255, 255));
        }
        // Qt switches to the Disabled colours by itself when the label or one of its parents is
        // disabled, so no other code has to recolour the text.
        palette.setBrush(QPalette::Disabled, QPalette::WindowText, QColor(69, 69, 69));
        palette.setBrush(QPalette::Disabled, QPalette::Text, QColor(69, 69, 69));
        l->setPalette(palette);
        l->setProperty(SourceText, QString::fromUtf8(caption));
        return l;
    }

    // Creates the small flat button at the end of a link line. Unlike a step button it is not
    // checkable and never joins the button group.
    QPushButton* linkButton(QWidget* panel, const char* name)
    {
        auto* b = new QPushButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        // Next to a link label of at most 100 pixels this gives a line of at most 125, which fits
        // the 130 that linkPanel allows.
        b->setMaximumSize(25, QWIDGETSIZE_MAX);
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("link_button"));
        b->setIcon(QIcon(QStringLiteral(":/miroskin/LinkButton.png")));
        b->setFlat(true);
        return b;
    }

    // The panel of link lines at the end of a row, 120 to 130 wide.
    static QWidget* linkPanel(QWidget* row, const char* name)
    {
        auto* panel = new QWidget(row);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setMinimumSize(120, 0);
        panel->setMaximumSize(130, QWIDGETSIZE_MAX);
        return panel;
    }

    // A row widget 124 high, in the column, with its own horizontal box.
    static QWidget* row(QWidget* parent, QBoxLayout* column, const char* name, const char* boxName, QHBoxLayout*& box)
    {
        // The parent passed in has to be the widget that the column lays out, since a Qt layout
        // manages only children of its own widget.
        auto* r = new QWidget(parent);
        r->setObjectName(QString::fromLatin1(name));
        // Minimum and maximum height are both 124, so the column cannot stretch or squeeze a row,
        // while the width stays free. A caller that needs more height has to lift the maximum
        // afterwards.
        r->setMinimumSize(0, 124);
        r->setMaximumSize(QWIDGETSIZE_MAX, 124);
        // Constructing the box with the row as parent installs it as the row's layout. It is
        // handed back through the reference, so the caller's member is already valid when row()
        // returns.
        box = new QHBoxLayout(r);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setSpacing(0);
        box->setContentsMargins(0, 0, 0, 0);
        // The column appends, so the order of the row() calls is the order of the rows on screen.
        column->addWidget(r);
        return r;
    }

    // A named layout without margins of its own, spacing 0.
    template <typename Layout>
    static Layout* layout(const char* name)
    {
        // The layout starts without a parent. It gets an owner when the caller passes it to
        // addLayout, so each one made here has to be added somewhere.
        auto* made = new Layout();
        made->setObjectName(QString::fromLatin1(name));
        made->setSpacing(0);
        return made;
    }

    // The inner box that is the row box's only item.
    static QHBoxLayout* inner(QHBoxLayout* box, const char* name)
    {
        auto* made = layout<QHBoxLayout>(name);
        // Adding the box while it is still empty is fine, because later items are picked up by the
        // parent layout. It also settles ownership before anything is put in.
        box->addLayout(made);
        return made;
    }

    // Adds the gap at the left edge of a row. Call it before the steps are added, because the box
    // places its items in the order they arrive.
    static void leading(QHBoxLayout* box, int width, int height = 0)
    {
        // Fixed keeps the width exact, while Minimum makes the height a lower bound that can also
        // hold the row open.
        box->addSpacerItem(new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Minimum));
    }

    // Adds the filler after the steps, which takes the spare width and so keeps the steps together
    // on the left. It has to be the last item of the box.
    static void trailing(QHBoxLayout* box, int width, int height = 0)
    {
        // An Expanding spacer can shrink to nothing, so a large width such as 1433 is a preferred
        // size and does not force the row to be that wide.
        box->addSpacerItem(new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum));
    }

    // A vertical box of a step: the button above its label.
    static QVBoxLayout* stepBox(QHBoxLayout* box, const char* name, QWidget* button, QWidget* label)
    {
        // The button and label already have the row as parent, so the box only arranges them.
        // Adding v to the outer box afterwards hands over its ownership.
        auto* v = layout<QVBoxLayout>(name);
        v->addWidget(button);
        v->addWidget(label);
        box->addLayout(v);
        return v;
    }

    // A grid of steps left to right: each step's button in row 0 above its
    // label in row 1, the arrow to the next step in row 0 between them. The
    // widgets come in that order: button, label, arrow, button, label, ...
    static QGridLayout* stepGrid(const char* name, std::initializer_list<QWidget*> widgets)
    {
        // The list has to keep the strict button, label, arrow rhythm, since a widget's cell
        // follows from its position alone. Leaving one out would shift every widget after it into
        // a wrong cell.
        auto* g = layout<QGridLayout>(name);
        int index = 0;
        for (QWidget* w : widgets) {
            // Three widgets make up a step and take two columns, the second one for the arrow.
            // Index 4, a label, gives 2 * 1 + 0 = 2, under its button at index 3; index 5, an
            // arrow, gives 2 * 1 + 1 = 3.
            const int column = 2 * (index / 3) + (index % 3 == 2 ? 1 : 0);
            // Only the label, with remainder 1, goes to row 1. The arrow shares row 0 with the
            // buttons and so lines up with the pictures and not with the captions.
            g->addWidget(w, index % 3 == 1 ? 1 : 0, column);
            ++index;
        }
        return g;
    }

    // A grid of one step: button in row 0, label in row 2, a 9-pixel gap between.
    static QGridLayout* singleStepGrid(QHBoxLayout* box, const char* name, QWidget* button, QWidget* label)
    {
        auto* g = layout<QGridLayout>(name);
        g->addWidget(button, 0, 0);
        // The spacer's Fixed height makes the gap exact: 90 for the button, 9 here and 20 for a
        // pinned label add up to 119.
        g->addItem(new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
        g->addWidget(label, 2, 0);
        box->addLayout(g);
        return g;
    }
};

// The one instance for the whole program run, shared by the setup methods of every form object.
// Its group pointer belongs to the form being built, so building one form has to finish before the
// next begins.
Builder builder;

}

// Fills an empty frame with the whole bar. The order of the calls matters: setupTitle creates
// verticalLayout, which the rows need, and setupPrinterRow creates the button group before the
// later rows make grouped buttons.
void Ui_WorkflowViewForm::setupUi(QFrame* frame)
{
    // A name that the caller has already given the frame is kept.
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("WorkflowViewForm"));
    frame->resize(1555, 2161);
    frame->setMinimumSize(885, 170);
    QPalette palette;
    // An alpha of 0 makes the Light colour fully transparent, and it is set for all three colour
    // groups so that it holds in the disabled state too.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Light, QColor(255, 255, 255, 0));
    frame->setPalette(palette);
    frame->setStyleSheet(QString());
    // Drops the group pointer left over from an earlier form. Without this the first buttons of a
    // second form would join the first form's group, or reach through a dangling pointer if that
    // form is gone.
    builder = Builder();
    setupTitle(frame);
    setupPrinterRow(frame);
    setupDisplayRow(frame);
    setupToolRows(frame);
    setupMeasureRows(frame);
    setupScannerAndEditorRows(frame);
    // Added after the last row, so it takes up the spare height below and keeps the rows at the
    // top.
    verticalLayout->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // This sits to the right of the whole column and competes with it for spare width. It has to
    // come after setupTitle, which creates the box and puts the column in first.
    horizontalLayout_7->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Captions exist only as properties up to this point, so this call has to follow the creation
    // of every label.
    retranslateUi(frame);
    // It searches the frame's children by object name, so it comes last, when all of them exist
    // and are named.
    QMetaObject::connectSlotsByName(frame);
}

// Creates the outer box, the column for all rows and the title line. It has to run before the row
// methods, which append to verticalLayout.
void Ui_WorkflowViewForm::setupTitle(QFrame* frame)
{
    // With the frame as parent this becomes the frame's own layout, so everything nested in it is
    // laid out within the frame.
    horizontalLayout_7 = new QHBoxLayout(frame);
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    horizontalLayout_7->setSpacing(0);
    horizontalLayout_7->setContentsMargins(6, 6, 6, 6);
    verticalLayout = Builder::layout<QVBoxLayout>("verticalLayout");
    // A margin of -1 means not set, which a nested layout treats as 0, so the visible margin
    // around the bar is the 6 pixels of the outer box.
    verticalLayout->setContentsMargins(-1, -1, -1, 0);
    horizontalLayout_7->addLayout(verticalLayout);
    horizontalLayout_2 = Builder::layout<QHBoxLayout>("horizontalLayout_2");
    _iconLabel = new QLabel(frame);
    _iconLabel->setObjectName(QStringLiteral("_iconLabel"));
    _iconLabel->setMinimumSize(22, 22);
    _iconLabel->setMaximumSize(22, 22);
    _iconLabel->setPixmap(QPixmap(QStringLiteral(":/miroskin/workflowbuttons/PhotoButtonPrinterHover.png")));
    _titleLabel = new QLabel(frame);
    _titleLabel->setObjectName(QStringLiteral("_titleLabel"));
    // The title uses the same property as the captions, so retranslateUi handles it without a
    // special case.
    _titleLabel->setProperty(SourceText, QStringLiteral("Create Profile"));
    horizontalLayout_2->addWidget(_iconLabel);
    horizontalLayout_2->addWidget(_titleLabel);
    horizontalLayout_2->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_2);
}

// Builds the printer row, the longest one, and on the way creates the button group for the whole
// form. The steps sit in one grid, with buttons and arrows in row 0 and captions in row 2.
void Ui_WorkflowViewForm::setupPrinterRow(QFrame* frame)
{
    QWidget* r = _printerWorkflowWidget =
        Builder::row(frame, verticalLayout, "_printerWorkflowWidget", "horizontalLayout_3", horizontalLayout_3);
    // The leading gap, the grid and the filler are added first and the grid is filled afterwards,
    // so only the column numbers below decide the order of the steps.
    Builder::leading(horizontalLayout_3, 10);
    gridLayout = Builder::layout<QGridLayout>("gridLayout");
    horizontalLayout_3->addLayout(gridLayout);
    Builder::trailing(horizontalLayout_3, 5);
    // Column numbers only have to rise from left to right. Skipped ones, such as 5, 11 and 12,
    // take no width because the grid's spacing is 0, and they leave room to insert a step without
    // renumbering. Arrows pass a null bottom widget.
    auto place = [this](QWidget* top, QWidget* bottom, int column) {
        gridLayout->addWidget(top, 0, column);
        if (bottom)
            gridLayout->addWidget(bottom, 2, column);
    };
    _easyModePrinterSelectButton = builder.button(r, "_easyModePrinterSelectButton", ":/PrinterIconSmall.png");
    _easyModePrinterSelectLabel = builder.label(r, "_easyModePrinterSelectLabel", "Printer");
    place(_easyModePrinterSelectButton, _easyModePrinterSelectLabel, 0);
    place(_label_19 = builder.arrow(r, "_label_19"), nullptr, 1);
    _patchSetButton = builder.button(r, "_patchSetButton", ":/miroskin/workflowbuttons/IconPatchSet.png");
    place(_patchSetButton, _patchSetLabel = builder.label(r, "_patchSetLabel", "Patch set"), 2);
    place(_label_4 = builder.arrow(r, "_label_4"), nullptr, 3);
    _testChartButton = builder.button(r, "_testChartButton", ":/IconTestChart.png");
    // The group is made after the first step button and holds every grouped button.
    buttonGroup = new QButtonGroup(frame);
    // From here on button() adds grouped buttons by itself, in this row and in the rows built
    // later.
    builder.group = buttonGroup;
    // These three were made while builder.group was null, so they are added by hand. QButtonGroup
    // hands out automatic ids from -2 downwards, so they get -2, -3 and -4, and the next grouped
    // button made gets -5. Reordering the buttons changes their ids.
    buttonGroup->addButton(_easyModePrinterSelectButton);
    buttonGroup->addButton(_patchSetButton);
    buttonGroup->addButton(_testChartButton);
    place(_testChartButton, _testChartLabel = builder.label(r, "_testChartLabel", "Test chart"), 4);
    place(_label_1 = builder.arrow(r, "_label_1"), nullptr, 6);
    _measurementButton = builder.button(r, "_measurementButton", ":/IconMeasurementData.png");
    place(_measurementButton, _measurementLabel = builder.label(r, "_measurementLabel", "Measurement"), 7);
    place(_label_6 = builder.arrow(r, "_label_6"), nullptr, 8);
    _printerQAReferenceButton = builder.button(r, "_printerQAReferenceButton",
                                               ":/miroskin/workflowbuttons/PrinterQA-reference-75x75.png");
    _printerQAReferenceLabel = builder.label(r, "_printerQAReferenceLabel", "Reference");
    place(_printerQAReferenceButton, _printerQAReferenceLabel, 9);
    place(_label_13 = builder.arrow(r, "_label_13"), nullptr, 10);
    // The last argument is keepsFocus, so this button keeps its class's focus policy but still
    // joins the group.
    _linearizationButton = builder.button(r, "_linearizationButton", ":/Linearization-icons-75x75.png", true);
    _linearizationLabel = builder.label(r, "_linearizationLabel", "Linearization", true);
    place(_linearizationButton, _linearizationLabel, 13);
    place(_label_9 = builder.arrow(r, "_label_9"), nullptr, 14);
    _obcButton = builder.button(r, "_obcButton", ":/IconOBCParameters.png");
    place(_obcButton, _obcParametersLabel = builder.label(r, "_obcParametersLabel", "OBC"), 16);
    place(_label_3 = builder.arrow(r, "_label_3"), nullptr, 17);
    _lightingButton = builder.button(r, "_lightingButton", ":/miroskin/workflowbuttons/Lighting-settings-75x75.png");
    place(_lightingButton, _lightingLabel = builder.label(r, "_lightingLabel", "Lighting"), 18);
    place(_label_2 = builder.arrow(r, "_label_2"), nullptr, 19);
    _profileSettingsButton = builder.button(r, "_profileSettingsButton",
                                            ":/miroskin/workflowbuttons/Profile-settings-75x75.png");
    _profileSettingsLabel = builder.label(r, "_profileSettingsLabel", "Profile Settings");
    place(_profileSettingsButton, _profileSettingsLabel, 23);
    place(_label_5 = builder.arrow(r, "_label_5"), nullptr, 25);
    // The three flags are keepsFocus, grouped and useCheckFalse: no focus, in the group, and with
    // the useCheck property set to false.
    _iccProfileButton = builder.button(r, "_iccProfileButton", ":/miroskin/workflowbuttons/Profile-icon-75x75.png",
                                       false, true, true);
    place(_iccProfileButton, _iccProfileLabel = builder.label(r, "_iccProfileLabel", "ICC Profile"), 27);
    place(_label_11 = builder.arrow(r, "_label_11"), nullptr, 28);
    _qaReportButton = builder.button(r, "_qaReportButton", ":/miroskin/workflowbuttons/QAreport-icon-75x75.png", true);
    place(_qaReportButton, _qaReportLabel = builder.label(r, "_qaReportLabel", "QA Report", true), 29);
    // The panel is created as a child of the printer row, so the row has to exist by now, and it
    // has to be filled in before the next line can place it.
    setupPrinterLinks();
    place(_iterativeLinkWidget, nullptr, 30);
}

// Builds the panel with two link lines at the end of the printer row. Each line is a horizontal
// box with a label and a small button, and both are stacked in a vertical box.
void Ui_WorkflowViewForm::setupPrinterLinks()
{
    _iterativeLinkWidget = Builder::linkPanel(_printerWorkflowWidget, "_iterativeLinkWidget");
    // The grid is installed as the panel's own layout, and the vertical box goes into column 1.
    // Column 0 stays empty and takes no width.
    gridLayout_3 = new QGridLayout(_iterativeLinkWidget);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setContentsMargins(0, 0, 0, 0);
    gridLayout_3->setSpacing(0);
    verticalLayout_3 = Builder::layout<QVBoxLayout>("verticalLayout_3");
    gridLayout_3->addLayout(verticalLayout_3, 0, 1);
    QHBoxLayout* first = horizontalLayout_8 = Builder::layout<QHBoxLayout>("horizontalLayout_8");
    _iterativeLabel = builder.linkLabel(_iterativeLinkWidget, "_iterativeLabel", "2nd iteration");
    _iterativeProcessButton = builder.linkButton(_iterativeLinkWidget, "_iterativeProcessButton");
    first->addWidget(_iterativeLabel);
    first->addWidget(_iterativeProcessButton);
    QHBoxLayout* second = horizontalLayout_9 = Builder::layout<QHBoxLayout>("horizontalLayout_9");
    _linkToDuruvAzovovoLabel = builder.linkLabel(_iterativeLinkWidget, "_linkToDuruvAzovovoLabel",
                                                 "Verify with Swatchel Proof");
    _linkToDuruvAzovovoButton = builder.linkButton(_iterativeLinkWidget, "_linkToDuruvAzovovoButton");
    second->addWidget(_linkToDuruvAzovovoLabel);
    second->addWidget(_linkToDuruvAzovovoButton);
    verticalLayout_3->addLayout(first);
    verticalLayout_3->addLayout(second);
}

// Builds the display row in the same way as the printer row, but with an extra box around the grid
// and the captions in row 1. Its grouped buttons join the group made by setupPrinterRow, so that
// method has to run first.
void Ui_WorkflowViewForm::setupDisplayRow(QFrame* frame)
{
    QWidget* r = _displayWorkflowWidget =
        Builder::row(frame, verticalLayout, "_displayWorkflowWidget", "horizontalLayout_5", horizontalLayout_5);
    horizontalLayout_4 = Builder::inner(horizontalLayout_5, "horizontalLayout_4");
    Builder::leading(horizontalLayout_4, 10, 119);
    gridLayout_2 = Builder::layout<QGridLayout>("gridLayout_2");
    horizontalLayout_4->addLayout(gridLayout_2);
    // The width of 443 is only a preference, but the height of 119 is a lower bound and stays
    // within the 124 of the row.
    Builder::trailing(horizontalLayout_4, 443, 119);
    // Columns 0 and 1 follow each other without an arrow, as do 11 and 12; columns 8 and 9 are
    // unused and collapse to nothing.
    auto place = [this](QWidget* top, QWidget* bottom, int column) {
        gridLayout_2->addWidget(top, 0, column);
        if (bottom)
            gridLayout_2->addWidget(bottom, 1, column);
    };
    const char* folder = ":/miroskin/workflowbuttons/";
    // The byte array is a temporary that lives until the end of the statement using it. That is
    // long enough because button() copies the path into a QString; a pointer kept beyond the call
    // would dangle.
    auto picture = [folder](const char* file) { return QByteArray(folder) + file; };
    _displayQAReferenceButton = builder.button(r, "_displayQAReferenceButton",
                                               picture("PrinterQA-reference-75x75.png").constData());
    _displayQAReferenceLabel = builder.label(r, "_displayQAReferenceLabel", "Reference");
    place(_displayQAReferenceButton, _displayQAReferenceLabel, 0);
    _displayProfileOptionsButton = builder.button(r, "_displayProfileOptionsButton",
                                                  picture("Display-Profiling-Opt-75x75.png").constData());
    _displayProfileOptionsLabel = builder.label(r, "_displayProfileOptionsLabel", "Display Settings");
    place(_displayProfileOptionsButton, _displayProfileOptionsLabel, 1);
    place(_arrowToProfileSettingsImage = builder.arrow(r, "_arrowToProfileSettingsImage"), nullptr, 2);
    _displayProfileSettingsButton = builder.button(r, "_displayProfileSettingsButton",
                                                   picture("Profile-settings-75x75.png").constData());
    _displayProfileSettingsLabel = builder.label(r, "_displayProfileSettingsLabel", "Profile Settings");
    place(_displayProfileSettingsButton, _displayProfileSettingsLabel, 3);
    place(_arrowToPatchSetImage = builder.arrow(r, "_arrowToPatchSetImage"), nullptr, 4);
    _displayPatchSetButton = builder.button(r, "_displayPatchSetButton", picture("IconPatchSet.png").constData());
    place(_displayPatchSetButton, _displayPatchSetLabel = builder.label(r, "_displayPatchSetLabel", "Patch set"), 5);
    place(_arrowToMeasurementImage = builder.arrow(r, "_arrowToMeasurementImage"), nullptr, 6);
    _displayPatchesMeasurementButton = builder.button(r, "_displayPatchesMeasurementButton",
                                                      picture("Display-Measurement-75x75.png").constData());
    _displayMeasurementLabel = builder.label(r, "_displayMeasurementLabel", "Measurement");
    place(_displayPatchesMeasurementButton, _displayMeasurementLabel, 7);
    place(_arrowToIccProfileImage = builder.arrow(r, "_arrowToIccProfileImage"), nullptr, 10);
    _iccDisplayProfileButton = builder.button(r, "_iccDisplayProfileButton", picture("Profile-icon-75x75.png").constData(),
                                              false, true, true);
    _iccDisplayProfileLabel = builder.label(r, "_iccDisplayProfileLabel", "ICC Profile");
    place(_iccDisplayProfileButton, _iccDisplayProfileLabel, 11);
    _displayQAReportButton = builder.button(r, "_displayQAReportButton", picture("QAreport-icon-75x75.png").constData(),
                                            true);
    _displayQAReportLabel = builder.label(r, "_displayQAReportLabel", "QA Report", true);
    place(_displayQAReportButton, _displayQAReportLabel, 12);
    place(_arrowToTrendingImage = builder.arrow(r, "_arrowToTrendingImage"), nullptr, 13);
    _displayQATrendsButton = builder.button(r, "_displayQATrendsButton", picture("Trending-icon-75x75.png").constData(),
                                            true);
    _displayQATrendsLabel = builder.label(r, "_displayQATrendsLabel", "Trending", true);
    place(_displayQATrendsButton, _displayQATrendsLabel, 14);
    // Fills _displayQAWidget, which the next line places, and needs the row widget as its parent.
    setupDisplayLinks();
    place(_displayQAWidget, nullptr, 15);
}

// Builds the panel with three link lines at the end of the display row: projector, display and
// display QA, from top to bottom.
void Ui_WorkflowViewForm::setupDisplayLinks()
{
    _displayQAWidget = Builder::linkPanel(_displayWorkflowWidget, "_displayQAWidget");
    verticalLayout_6 = new QVBoxLayout(_displayQAWidget);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(0, 0, 0, 0);
    verticalLayout_6->setSpacing(0);
    QVBoxLayout* lines = verticalLayout_5 = Builder::layout<QVBoxLayout>("verticalLayout_5");
    verticalLayout_6->addLayout(lines);
    // This spacer and the one at the bottom both expand vertically and share the spare height,
    // which keeps the lines near the middle of the panel.
    lines->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Makes one link line and appends it below the previous one. The pointers are passed by
    // reference so that the lambda can set the form's members; lines is captured by value, which
    // is enough because it is itself a pointer.
    auto addLine = [this, lines](QHBoxLayout*& line, const char* lineName, QLabel*& label, QPushButton*& button,
                                 const char* labelName, const char* caption, const char* buttonName) {
        line = Builder::layout<QHBoxLayout>(lineName);
        label = builder.linkLabel(_displayQAWidget, labelName, caption);
        button = builder.linkButton(_displayQAWidget, buttonName);
        line->addWidget(label);
        line->addWidget(button);
        lines->addLayout(line);
    };
    // The line break is part of the translation key, so a translation has to be filed under
    // exactly this text.
    addLine(horizontalLayout_15, "horizontalLayout_15", _projectorLabel, _projectorButton, "_projectorLabel",
            "Profile my\nprojector", "_projectorButton");
    horizontalLayout_15->setContentsMargins(-1, -1, -1, 0);
    // A fixed gap of 5 pixels sets the first line apart; the other two follow each other directly.
    lines->addSpacerItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    addLine(horizontalLayout_14, "horizontalLayout_14", _displayLabel, _displayButton, "_displayLabel",
            "Profile my\ndisplay", "_displayButton");
    addLine(horizontalLayout_12, "horizontalLayout_12", _displayQALabel, _displayQAButton, "_displayQALabel",
            "Display QA", "_displayQAButton");
    horizontalLayout_13 = Builder::layout<QHBoxLayout>("horizontalLayout_13");
    // The spacer sits in a horizontal box, yet its vertical Expanding policy is passed up through
    // that box, so it still takes height in the column.
    horizontalLayout_13->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    lines->addLayout(horizontalLayout_13);
}

// Builds the rows for loading, editing, Swatchel, data comparison, display uniformity, profile
// management and profile selection. The variable r is reassigned for each row, and the widgets
// that follow take it as parent, so a block must stay together when rows are moved.
void Ui_WorkflowViewForm::setupToolRows(QFrame* frame)
{
    QWidget* r = _loadCalibrationWorkflowWidget = Builder::row(frame, verticalLayout, "_loadCalibrationWorkflowWidget",
                                                               "horizontalLayout_28", horizontalLayout_28);
    // row() has just set the margins to 0, so a margin of its own has to be set afterwards.
    horizontalLayout_28->setContentsMargins(0, 9, 0, 0);
    Builder::leading(horizontalLayout_28, 10, 88);
    // With grouped set to false, checking this button leaves the state of the grouped steps alone.
    loadCalibrationButton = builder.button(r, "loadCalibrationButton", ":/Marsk/Save&Load_C_75x75png.png", false,
                                           false, true);
    lblLoadCalButton = builder.label(r, "lblLoadCalButton", "Load");
    loadButtonGrid = Builder::singleStepGrid(horizontalLayout_28, "loadButtonGrid", loadCalibrationButton,
                                             lblLoadCalButton);
    Builder::trailing(horizontalLayout_28, 1433, 20);

    r = _advancedEditorWorkflowWidget = Builder::row(frame, verticalLayout, "_advancedEditorWorkflowWidget",
                                                     "horizontalLayout_31", horizontalLayout_31);
    // Lifts the fixed height that row() set, while the minimum of 124 remains. The margin of 9,
    // the button of 90 and the gap of 9 already use 108, which leaves 16 for a caption whose
    // height is not pinned.
    r->setMaximumHeight(QWIDGETSIZE_MAX);
    horizontalLayout_31->setContentsMargins(0, 9, 0, 0);
    Builder::leading(horizontalLayout_31, 10, 20);
    btnAdvancedEditor2 = builder.button(r, "btnAdvancedEditor2", ":/Marsk/Save&Load_C_75x75png.png", false, false, true);
    lblAdvancedEdit = builder.label(r, "lblAdvancedEdit", "Edit", true);
    // Clears the style sheet that label() has just set, so the order of these two lines matters.
    lblAdvancedEdit->setStyleSheet(QString());
    advancedEditorGrid = Builder::singleStepGrid(horizontalLayout_31, "advancedEditorGrid", btnAdvancedEditor2,
                                                 lblAdvancedEdit);
    Builder::trailing(horizontalLayout_31, 40, 20);

    r = _duruvAzovovoWorkflowWidget = Builder::row(frame, verticalLayout, "_duruvAzovovoWorkflowWidget",
                                                   "horizontalLayout", horizontalLayout);
    horizontalLayout_6 = Builder::inner(horizontalLayout, "horizontalLayout_6");
    Builder::leading(horizontalLayout_6, 10);
    _duruvAzovovoButton = builder.button(r, "_duruvAzovovoButton", ":/IconDuruvAzovovo.png", false, true, true);
    _duruvAzovovoLabel = builder.label(r, "_duruvAzovovoLabel", "Swatchel");
    verticalLayout_2 = Builder::stepBox(horizontalLayout_6, "verticalLayout_2", _duruvAzovovoButton, _duruvAzovovoLabel);
    Builder::trailing(horizontalLayout_6, 0);

    r = _dataAnalysisWorkflowWidget = Builder::row(frame, verticalLayout, "_dataAnalysisWorkflowWidget",
                                                   "horizontalLayout_10", horizontalLayout_10);
    horizontalLayout_11 = Builder::inner(horizontalLayout_10, "horizontalLayout_11");
    Builder::leading(horizontalLayout_11, 10);
    _dataSetAButton = builder.button(r, "_dataSetAButton", ":/Data-Comparision-Aicon-75x75.png", false, true, true);
    _dataAnalysisLabel_3 = builder.label(r, "_dataAnalysisLabel_3", "Data Set A");
    _arrowToDataSetBImage = builder.arrow(r, "_arrowToDataSetBImage");
    _dataSetBButton = builder.button(r, "_dataSetBButton", ":/Data-Comparision-Bicon-75x75.png", false, true, true);
    _dataAnalysisLabel_2 = builder.label(r, "_dataAnalysisLabel_2", "Data Set B");
    _arrowToComparisonImage = builder.arrow(r, "_arrowToComparisonImage");
    _comparisonButton = builder.button(r, "_comparisonButton",
                                       ":/miroskin/workflowbuttons/Data-Comparision-icon-75x75.png", false, true, true);
    _dataAnalysisLabel = builder.label(r, "_dataAnalysisLabel", "Comparison");
    // The eight widgets are two full groups of three and a last step without an arrow. The
    // comparison button has index 6 and lands in column 4, its caption at index 7 directly below.
    gridLayout_4 = Builder::stepGrid("gridLayout_4", {_dataSetAButton, _dataAnalysisLabel_3, _arrowToDataSetBImage,
                                                      _dataSetBButton, _dataAnalysisLabel_2, _arrowToComparisonImage,
                                                      _comparisonButton, _dataAnalysisLabel});
    // Removes the explicit vertical spacing of 0 that stepGrid set. A grid without a value of its
    // own takes it from its parent layout, here horizontalLayout_11 from the next line on; the
    // horizontal spacing stays at 0.
    gridLayout_4->setVerticalSpacing(-1);
    horizontalLayout_11->addLayout(gridLayout_4);
    Builder::trailing(horizontalLayout_11, 0);

    r = _displayUniformityWorkflowWidget = Builder::row(frame, verticalLayout, "_displayUniformityWorkflowWidget",
                                                        "horizontalLayout_16", horizontalLayout_16);
    horizontalLayout_17 = Builder::inner(horizontalLayout_16, "horizontalLayout_17");
    Builder::leading(horizontalLayout_17, 10);
    _displayUniformitySelectButton = builder.button(r, "_displayUniformitySelectButton",
                                                    ":/miroskin/workflowbuttons/PhotoButtonDisplayHover.png", false,
                                                    true, true);
    _dataAnalysisLabel_4 = builder.label(r, "_dataAnalysisLabel_4", "Select");
    _label_15 = builder.arrow(r, "_label_15");
    _displayUniformityMeasurementButton = builder.button(r, "_displayUniformityMeasurementButton",
                                                         ":/miroskin/workflowbuttons/Display-Measurement-75x75.png",
                                                         false, true, true);
    _dataAnalysisLabel_5 = builder.label(r, "_dataAnalysisLabel_5", "Measurement");
    _label_16 = builder.arrow(r, "_label_16");
    _displayUniformityResultsButton = builder.button(r, "_displayUniformityResultsButton",
                                                     ":/miroskin/workflowbuttons/IconQAReport.png", false, true, true);
    _dataAnalysisLabel_6 = builder.label(r, "_dataAnalysisLabel_6", "Results");
    gridLayout_5 = Builder::stepGrid("gridLayout_5",
                                     {_displayUniformitySelectButton, _dataAnalysisLabel_4, _label_15,
                                      _displayUniformityMeasurementButton, _dataAnalysisLabel_5, _label_16,
                                      _displayUniformityResultsButton, _dataAnalysisLabel_6});
    gridLayout_5->setVerticalSpacing(-1);
    horizontalLayout_17->addLayout(gridLayout_5);
    Builder::trailing(horizontalLayout_17, 0);

    r = _stavroProfilesWidget = Builder::row(frame, verticalLayout, "_stavroProfilesWidget", "horizontalLayout_18",
                                             horizontalLayout_18);
    horizontalLayout_19 = Builder::inner(horizontalLayout_18, "horizontalLayout_19");
    Builder::leading(horizontalLayout_19, 10);
    _manageProfilesButton = builder.button(r, "_manageProfilesButton", ":/Stavro/tools.png", false, true, true);
    // The trailing space belongs to the translation key, since lookup needs an exact match.
    // Trimming it would lose an existing translation.
    _duruvAzovovoLabel_2 = builder.label(r, "_duruvAzovovoLabel_2", "Manage ");
    verticalLayout_4 = Builder::stepBox(horizontalLayout_19, "verticalLayout_4", _manageProfilesButton,
                                        _duruvAzovovoLabel_2);
    Builder::trailing(horizontalLayout_19, 0);

    r = _stavrelloWorkflowWidget = Builder::row(frame, verticalLayout, "_stavrelloWorkflowWidget",
                                                "horizontalLayout_20", horizontalLayout_20);
    horizontalLayout_21 = Builder::inner(horizontalLayout_20, "horizontalLayout_21");
    Builder::leading(horizontalLayout_21, 10);
    _selectProfilesButton = builder.button(r, "_selectProfilesButton",
                                           ":/miroskin/workflowbuttons/Data-Comparision-icon-75x75.png", false, true, true);
    _duruvAzovovoLabel_3 = builder.label(r, "_duruvAzovovoLabel_3", "Selection");
    verticalLayout_7 = Builder::stepBox(horizontalLayout_21, "verticalLayout_7", _selectProfilesButton,
                                        _duruvAzovovoLabel_3);
    // This arrow goes straight into the horizontal box between two step boxes. It is therefore
    // centred on the height of the row, not on the button as in a grid made by stepGrid.
    horizontalLayout_21->addWidget(_label_20 = builder.arrow(r, "_label_20"));
    _createLinkProfileButton = builder.button(r, "_createLinkProfileButton",
                                              ":/miroskin/workflowbuttons/Profile-icon-75x75.png", false, true, true);
    _duruvAzovovoLabel_5 = builder.label(r, "_duruvAzovovoLabel_5", "ICC Profile");
    verticalLayout_9 = Builder::stepBox(horizontalLayout_21, "verticalLayout_9", _createLinkProfileButton,
                                        _duruvAzovovoLabel_5);
    Builder::trailing(horizontalLayout_21, 0);
}

// Builds the chart measurement row and the link profile row, both with stepGrid. The first one's
// buttons join the shared group, while those of the second stay out of it.
void Ui_WorkflowViewForm::setupMeasureRows(QFrame* frame)
{
    QWidget* r = _printerMeasureChartWidget = Builder::row(frame, verticalLayout, "_printerMeasureChartWidget",
                                                           "horizontalLayout_22", horizontalLayout_22);
    Builder::leading(horizontalLayout_22, 10);
    // Only keepsFocus is given, so the default for grouped applies and the button joins the group.
    _btnDefineChart = builder.button(r, "_btnDefineChart", ":/miroskin/workflowbuttons/IconPatchSet.png", true);
    lblDefineChart = builder.label(r, "lblDefineChart", "Define Chart");
    lblchartNext1 = builder.arrow(r, "lblchartNext1");
    _btnDefineMeasurement = builder.button(r, "_btnDefineMeasurement", ":/IconMeasurementData.png", true);
    lblMeasurement = builder.label(r, "lblMeasurement", "Measurement");
    printMeasureGridLayout = Builder::stepGrid("printMeasureGridLayout", {_btnDefineChart, lblDefineChart, lblchartNext1,
                                                                          _btnDefineMeasurement, lblMeasurement});
    horizontalLayout_22->addLayout(printMeasureGridLayout);
    Builder::trailing(horizontalLayout_22, 1223, 17);

    r = _linkProfileWorkflowWidget = Builder::row(frame, verticalLayout, "_linkProfileWorkflowWidget",
                                                  "horizontalLayout_24", horizontalLayout_24);
    // The left margin of 7 stands in for the 10-pixel leading spacer that the other rows use.
    horizontalLayout_24->setContentsMargins(7, 0, 0, 0);
    const char* profilePicture = ":/miroskin/workflowbuttons/Profile-icon-75x75.png";
    // The flags mean that the button keeps its class's focus policy and stays out of the group,
    // which holds for the four buttons of this row.
    _btnSourceProfile = builder.button(r, "_btnSourceProfile", profilePicture, true, false);
    lblDefineChart_2 = builder.label(r, "lblDefineChart_2", "Source", true);
    lblchartNext1_2 = builder.arrow(r, "lblchartNext1_2");
    _btnDestinationProfile = builder.button(r, "_btnDestinationProfile", profilePicture, true, false);
    lblMeasurement_2 = builder.label(r, "lblMeasurement_2", "Destination", true);
    lblchartNext1_3 = builder.arrow(r, "lblchartNext1_3");
    _btnLinkProfileSettings = builder.button(r, "_btnLinkProfileSettings",
                                             ":/miroskin/workflowbuttons/Profile-settings-75x75.png", true, false);
    lblMeasurement_3 = builder.label(r, "lblMeasurement_3", "Profile Settings", true);
    lblchartNext1_4 = builder.arrow(r, "lblchartNext1_4");
    _btnICCLinkProfile = builder.button(r, "_btnICCLinkProfile", profilePicture, true, false);
    lblMeasurement_4 = builder.label(r, "lblMeasurement_4", "Device Link", true);
    linkProfilingGridLayout_2 = Builder::stepGrid(
        "linkProfilingGridLayout_2",
        {_btnSourceProfile, lblDefineChart_2, lblchartNext1_2, _btnDestinationProfile, lblMeasurement_2, lblchartNext1_3,
         _btnLinkProfileSettings, lblMeasurement_3, lblchartNext1_4, _btnICCLinkProfile, lblMeasurement_4});
    QGridLayout* grid = linkProfilingGridLayout_2;
    // Eleven widgets end with the last step in column 2 * 3 = 6, so the filler takes column 7, the
    // first free one. A fifth step would put its arrow, at index 11, into column 7 as well, and
    // the filler would then have to move.
    grid->addItem(new QSpacerItem(1223, 17, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 7);
    horizontalLayout_24->addLayout(grid);
}

// Builds the scanner, lighting and patch set editor rows, whose five buttons all stay out of the
// group. It runs last, so these rows come at the bottom of the column.
void Ui_WorkflowViewForm::setupScannerAndEditorRows(QFrame* frame)
{
    // The scanner row is wrapped in an additional widget, so hiding or showing that wrapper takes
    // the row with it.
    widget = new QWidget(frame);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setMinimumSize(0, 0);
    horizontalLayout_23 = new QHBoxLayout(widget);
    horizontalLayout_23->setObjectName(QStringLiteral("horizontalLayout_23"));
    horizontalLayout_23->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_23->setSpacing(0);
    // Parent and column are the wrapper and its box here, which works because row() accepts any
    // QBoxLayout. The call therefore does not add the row to the main column.
    QWidget* r = _scannerProfileWorkflowWidget = Builder::row(widget, horizontalLayout_23, "_scannerProfileWorkflowWidget",
                                                              "horizontalLayout_29", horizontalLayout_29);
    horizontalLayout_30 = Builder::inner(horizontalLayout_29, "horizontalLayout_30");
    Builder::leading(horizontalLayout_30, 10);
    _scannerLoadTargetButton = builder.button(r, "_scannerLoadTargetButton", ":/Scanner/Scanner-Target-75x75.png",
                                              false, false, true);
    _scanTargetLabel_2 = builder.label(r, "_scanTargetLabel_2", "Load Target");
    verticalLayout_18 = Builder::stepBox(horizontalLayout_30, "verticalLayout_18", _scannerLoadTargetButton,
                                         _scanTargetLabel_2);
    horizontalLayout_30->addWidget(_label_26 = builder.arrow(r, "_label_26"));
    _scannerReferenceButton = builder.button(r, "_scannerReferenceButton", ":/Scanner/Scanner-reference-75x75.png",
                                             false, false, true);
    _selectReferenceLabel = builder.label(r, "_selectReferenceLabel", "Reference");
    verticalLayout_15 = Builder::stepBox(horizontalLayout_30, "verticalLayout_15", _scannerReferenceButton,
                                         _selectReferenceLabel);
    horizontalLayout_30->addWidget(_label_24 = builder.arrow(r, "_label_24"));
    _iccScannerProfileButton = builder.button(r, "_iccScannerProfileButton",
                                              ":/miroskin/workflowbuttons/Profile-icon-75x75.png", false, false, true);
    _createScannerProfileLabel = builder.label(r, "_createScannerProfileLabel", "ICC Profile");
    verticalLayout_16 = Builder::stepBox(horizontalLayout_30, "verticalLayout_16", _iccScannerProfileButton,
                                         _createScannerProfileLabel);
    Builder::trailing(horizontalLayout_30, 0);
    // This line, not the row() call above, gives the scanner row its place in the column, so it
    // has to stay ahead of the row() calls that follow.
    verticalLayout->addWidget(widget);

    r = _lightingWorkflowWidget = Builder::row(frame, verticalLayout, "_lightingWorkflowWidget", "horizontalLayout_25",
                                               horizontalLayout_25);
    horizontalLayout_26 = Builder::inner(horizontalLayout_25, "horizontalLayout_26");
    Builder::leading(horizontalLayout_26, 10);
    _lightingWorkflowButton = builder.button(r, "_lightingWorkflowButton",
                                             ":/miroskin/workflowbuttons/Lighting-settings-75x75.png", false, false);
    _lightingLabel_2 = builder.label(r, "_lightingLabel_2", "Lighting");
    verticalLayout_10 = Builder::stepBox(horizontalLayout_26, "verticalLayout_10", _lightingWorkflowButton,
                                         _lightingLabel_2);
    Builder::trailing(horizontalLayout_26, 0);

    r = _patchSetEditorWidget = Builder::row(frame, verticalLayout, "_patchSetEditorWidget", "horizontalLayout_27",
                                             horizontalLayout_27);
    Builder::leading(horizontalLayout_27, 10);
    // This grid is not made by Builder::layout and so has no spacing of its own. It inherits the 0
    // of horizontalLayout_27 once it is added there, and would follow if that value changed.
    testChartEditorGridLayout = new QGridLayout();
    testChartEditorGridLayout->setObjectName(QStringLiteral("testChartEditorGridLayout"));
    _btnPatchSetEditor = builder.button(r, "_btnPatchSetEditor", ":/miroskin/workflowbuttons/IconPatchSet.png", true,
                                        false);
    testChartEditorGridLayout->addWidget(_btnPatchSetEditor, 0, 0);
    testChartEditorGridLayout->addWidget(lblPatchSetEditor = builder.label(r, "lblPatchSetEditor", "Editor"), 1, 0);
    horizontalLayout_27->addLayout(testChartEditorGridLayout);
    Builder::trailing(horizontalLayout_27, 1223, 17);
}

// Sets the visible text of every label that carries a source caption. It changes nothing else in
// the layout and can be called again after a translator has been installed.
void Ui_WorkflowViewForm::retranslateUi(QFrame* frame)
{
    frame->setWindowTitle(QString());
    // The search is recursive by default, so it reaches labels at any depth, including those in
    // the link panels.
    const QList<QLabel*> labels = frame->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QVariant source = label->property(SourceText);
        // Arrows have no such property, so property() returns an invalid QVariant and their
        // picture stays. For the rest translate() looks the caption up in the WorkflowViewForm
        // context and returns it unchanged if there is no translation.
        if (source.isValid())
            label->setText(QCoreApplication::translate("WorkflowViewForm", source.toString().toUtf8().constData()));
    }
}
