/*
 * Builds two small panels for data analysis, one showing a pass or fail result and one for
 * choosing the Delta E formula, observer and illuminant. The two form classes create and name the
 * child widgets, and the widget classes on top fill them and turn changes into signals. Slots are
 * connected by object name, so the names given in setupUi() are part of the wiring. The selector
 * holds the current formula in deltaEType: its constructor takes it from the settings, a new
 * choice in the box replaces it, and it is announced again whenever the panel is shown.
 */
#include "CriteriaWidgets.h"

#include "OptionNames.h"
#include "PalimorSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace DeltaEPreference {

// Reads the stored formula only while the Japan Color Certification setting is on; otherwise the
// fallback is returned at once. The stored text is searched for short key words, and defaultName
// stands in when nothing is stored. For example, "DeltaE 2000" contains "2000" and gives
// DeltaE2000, while a text with none of the keys gives the fallback.
eDeltaEType preferred(const QString& defaultName, eDeltaEType fallback)
{
    PalimorSettings* settings = PalimorSettings::instance();
    if (!settings->value(QStringLiteral("Japan Color Certification"), false).toBool())
        return fallback;
    const QString type = settings->value(QStringLiteral("DeltaE Type"), defaultName).toString();
    // The keys are tried from top to bottom and the first one contained in the text wins, so order
    // matters for a text that contains more than one of them.
    const std::pair<const char*, eDeltaEType> keys[] = {
        {"2000", DeltaE2000}, {"76", DeltaE1976}, {"94", DeltaE1994}, {"CMC", DeltaECMC11}};
    for (const auto& key : keys) {
        if (type.contains(QLatin1String(key.first)))
            return key.second;
    }
    return fallback;
}

} // namespace DeltaEPreference

namespace CriteriaWidgetsForm {

// The item has no parent; the layout it is added to takes ownership, so each result must go into a
// layout.
QSpacerItem* spacer(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical = QSizePolicy::Minimum)
{
    return new QSpacerItem(width, height, horizontal, vertical);
}

QFrame* imageLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(QStringLiteral("imageline"));
    return line;
}

// One choice row: a right-aligned label, a gap, the combo box and the rest.
QHBoxLayout* choiceRow(QWidget* parent, const char* layoutName, const char* labelName, QLabel*& label,
                       const char* boxName, QComboBox*& box)
{
    // The row is created without a parent and belongs to nobody until the caller adds it to
    // another layout. The label and box, in contrast, are owned by the given parent and handed
    // back through the reference arguments.
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(layoutName));
    row->setSpacing(0);
    label = new QLabel(parent);
    label->setObjectName(QLatin1String(labelName));
    // The fixed label width lines up the boxes of all rows: each begins 180 + 7 = 187 pixels from
    // the left edge of its row.
    label->setFixedSize(180, 24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMouseTracking(true);
    label->setWhatsThis(QStringLiteral("analysiscriteria"));
    label->setToolTip(QString());
    row->addWidget(label);
    row->addItem(spacer(7, 0, QSizePolicy::Fixed));
    box = new QComboBox(parent);
    // For the selector this name decides which slot is called: a box named "_deltaECbx" is served
    // by on__deltaECbx_currentIndexChanged(). Renaming one without the other silently cuts the
    // connection.
    box->setObjectName(QLatin1String(boxName));
    box->setMinimumSize(200, 22);
    box->setMaximumHeight(22);
    QPalette palette = box->palette();
    // Makes the Light colour fully transparent in all three colour groups, so the box looks alike
    // in that respect whether active, inactive or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Light, QColor(255, 255, 255, 0));
    box->setPalette(palette);
    box->setMouseTracking(true);
    box->setWhatsThis(QStringLiteral("analysiscriteria"));
    box->setToolTip(QString());
    row->addWidget(box);
    // Takes up the spare width, so that the box stays next to its label when the panel grows.
    row->addItem(spacer(43, 0, QSizePolicy::Expanding));
    return row;
}

} // namespace CriteriaWidgetsForm

void Ui::CriteriaPassFailForm::setupUi(QWidget* form)
{
    // A name the owner has already given to the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CriteriaPassFailForm"));
    form->resize(562, 62);
    form->setMouseTracking(true);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    line = CriteriaWidgetsForm::imageLine(form, "line");
    verticalLayout->addWidget(line);

    _passFailWidget = new QWidget(form);
    _passFailWidget->setObjectName(QStringLiteral("_passFailWidget"));
    _passFailWidget->setWhatsThis(QStringLiteral("mypassfailwidget"));
    horizontalLayout_2 = new QHBoxLayout(_passFailWidget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->addItem(CriteriaWidgetsForm::spacer(15, 20, QSizePolicy::Fixed));
    _analysisPassFailButton = new QLabel(_passFailWidget);
    _analysisPassFailButton->setObjectName(QStringLiteral("_analysisPassFailButton"));
    _analysisPassFailButton->setMinimumSize(180, 24);
    _analysisPassFailButton->setStyleSheet(QStringLiteral("noneexpandablebutton"));
    horizontalLayout->addWidget(_analysisPassFailButton);
    horizontalLayout->addItem(CriteriaWidgetsForm::spacer(5, 0, QSizePolicy::Fixed));
    _resultsPassFailValLabel = new QLabel(_passFailWidget);
    _resultsPassFailValLabel->setObjectName(QStringLiteral("_resultsPassFailValLabel"));
    _resultsPassFailValLabel->setFixedSize(80, 28);
    _resultsPassFailValLabel->setMouseTracking(true);
    _resultsPassFailValLabel->setWhatsThis(QStringLiteral("analysiscriteria"));
    _resultsPassFailValLabel->setStyleSheet(QStringLiteral("datalabel"));
    horizontalLayout->addWidget(_resultsPassFailValLabel);
    // The only expanding gap in this row; it pushes the result icon to the right edge, with the
    // fixed gap of 22 after it.
    horizontalLayout->addItem(CriteriaWidgetsForm::spacer(65, 0, QSizePolicy::Expanding));
    _resultsPassFailTestLbl = new QLabel(_passFailWidget);
    _resultsPassFailTestLbl->setObjectName(QStringLiteral("_resultsPassFailTestLbl"));
    _resultsPassFailTestLbl->setFixedSize(29, 29);
    _resultsPassFailTestLbl->setFrameShape(QFrame::NoFrame);
    _resultsPassFailTestLbl->setMouseTracking(true);
    _resultsPassFailTestLbl->setWhatsThis(QStringLiteral("analysiscriteria"));
    horizontalLayout->addWidget(_resultsPassFailTestLbl);
    horizontalLayout->addItem(CriteriaWidgetsForm::spacer(22, 20, QSizePolicy::Fixed));
    horizontalLayout_2->addLayout(horizontalLayout);
    verticalLayout->addWidget(_passFailWidget);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui::CriteriaPassFailForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("CriteriaPassFailForm", "Form"));
    _analysisPassFailButton->setText(QCoreApplication::translate("CriteriaPassFailForm", "Result"));
    // This is the state before any result is known, the same text that onClearCriteriaResult()
    // puts back.
    _resultsPassFailValLabel->setText(QCoreApplication::translate("CriteriaPassFailForm", "N/A"));
    _resultsPassFailTestLbl->setText(QString());
}

// Lays out a header button above a container with the three choice rows. The rows sit in
// _criteriaWidget and not directly in the form, so that the button can hide them all with one
// call.
void Ui::CriteriaSelectorForm::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CriteriaSelectorForm"));
    form->resize(470, 158);
    form->setMouseTracking(true);
    verticalLayout_2 = new QVBoxLayout(form);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    line_5 = CriteriaWidgetsForm::imageLine(form, "line_5");
    line_5->setMinimumHeight(10);
    verticalLayout_2->addWidget(line_5);

    horizontalLayout_4 = new QHBoxLayout();
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(0);
    _dataAnalysisButton = new QPushButton(form);
    _dataAnalysisButton->setObjectName(QStringLiteral("_dataAnalysisButton"));
    _dataAnalysisButton->setMinimumSize(180, 24);
    _dataAnalysisButton->setMaximumHeight(24);
    QFont bold = _dataAnalysisButton->font();
    bold.setBold(true);
    bold.setWeight(75);
    _dataAnalysisButton->setFont(bold);
    _dataAnalysisButton->setMouseTracking(true);
    _dataAnalysisButton->setWhatsThis(QStringLiteral("analysiscriteria"));
    _dataAnalysisButton->setStyleSheet(QStringLiteral("expandablebutton"));
    QIcon icon;
    // The icon follows the checked state of the button by itself: On shows the open picture, Off
    // the closed one.
    icon.addFile(QStringLiteral(":/Expert open.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/Expert close.png"), QSize(), QIcon::Normal, QIcon::Off);
    _dataAnalysisButton->setIcon(icon);
    _dataAnalysisButton->setCheckable(true);
    // Starts checked to match the rows, which are visible from the beginning.
    _dataAnalysisButton->setChecked(true);
    _dataAnalysisButton->setFlat(true);
    horizontalLayout_4->addWidget(_dataAnalysisButton);
    horizontalLayout_4->addItem(CriteriaWidgetsForm::spacer(40, 1, QSizePolicy::Expanding));
    verticalLayout_2->addLayout(horizontalLayout_4);

    _criteriaWidget = new QWidget(form);
    _criteriaWidget->setObjectName(QStringLiteral("_criteriaWidget"));
    _criteriaWidget->setMouseTracking(true);
    verticalLayout = new QVBoxLayout(_criteriaWidget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_5 = CriteriaWidgetsForm::choiceRow(_criteriaWidget, "horizontalLayout_5", "_deltaELabel", _deltaELabel,
                                                        "_deltaECbx", _deltaECbx);
    horizontalLayout_6 = CriteriaWidgetsForm::choiceRow(_criteriaWidget, "horizontalLayout_6", "_observerLabel",
                                                        _observerLabel, "_observerComboBox", _observerComboBox);
    horizontalLayout_7 = CriteriaWidgetsForm::choiceRow(_criteriaWidget, "horizontalLayout_7", "_illuminantLabel",
                                                        _illuminantLabel, "_illuminantComboBox", _illuminantComboBox);
    // Adding the rows here gives them an owner and fixes their order from top to bottom: Delta E,
    // observer, illuminant.
    for (QHBoxLayout* row : {horizontalLayout_5, horizontalLayout_6, horizontalLayout_7})
        verticalLayout->addLayout(row);
    verticalLayout_2->addWidget(_criteriaWidget);
    verticalLayout_2->addItem(CriteriaWidgetsForm::spacer(20, 1, QSizePolicy::Minimum, QSizePolicy::Fixed));

    retranslateUi(form);
    // Has to come after all children exist and have their names, since it searches the form's
    // children for those that match its on_ slots. From here on, changes in the boxes reach the
    // slots of the selector widget.
    QMetaObject::connectSlotsByName(form);
}

void Ui::CriteriaSelectorForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("CriteriaSelectorForm", "Form"));
    _dataAnalysisButton->setText(QCoreApplication::translate("CriteriaSelectorForm", "Analysis Criteria"));
    _deltaELabel->setText(QCoreApplication::translate("CriteriaSelectorForm", "∆E:"));
    _observerLabel->setText(QCoreApplication::translate("CriteriaSelectorForm", "Observer:"));
    _illuminantLabel->setText(QCoreApplication::translate("CriteriaSelectorForm", "Illuminant:"));
    // Clearing the box and adding the first item both change the current index, so signals are
    // held back until this function returns.
    const QSignalBlocker blocker(_deltaECbx);
    _deltaECbx->clear();
    // These entries carry text only. The constructor of CriteriaSelectorWidget replaces them with
    // entries that also store an eDeltaEType.
    for (const char* text : {"∆E 1976", "∆E CMC(1:1)", "∆E 1994(1:1:1)", "∆E 2000(1:1:1)"})
        _deltaECbx->addItem(QCoreApplication::translate("CriteriaSelectorForm", text));
}

CriteriaPassFailWidget::CriteriaPassFailWidget(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
}

// Sets text and icon together, so the two cannot contradict each other.
void CriteriaPassFailWidget::onSetCriteriaResult(bool pass)
{
    ui._resultsPassFailValLabel->setText(pass ? tr("PASS") : tr("FAIL"));
    ui._resultsPassFailTestLbl->setPixmap(QPixmap(pass ? QStringLiteral(":/printerqa/Passed-Icon-Large-29x29.png")
                                                       : QStringLiteral(":/printerqa/Failed-Icon-Large-29x29.png")));
}

void CriteriaPassFailWidget::onClearCriteriaResult()
{
    ui._resultsPassFailValLabel->setText(tr("N/A"));
    ui._resultsPassFailTestLbl->clear();
}

CriteriaSelectorWidget::CriteriaSelectorWidget(QWidget* parent)
    : QWidget(parent)
{
    // Registers both enums by name, which Qt needs in order to pass them through queued
    // connections.
    qRegisterMetaType<eDeltaEType>("eDeltaEType");
    qRegisterMetaType<eCIEIlluminant>("eCIEIlluminant");
    ui.setupUi(this);
    // Must be set before the box is filled, because the selection at the end of the block below
    // depends on it.
    deltaEType = DeltaEPreference::preferred(QStringLiteral("DeltaE 2000"), DeltaE2000);

    {
        // setupUi() has already connected the slots, so without the blocker clear(), the first
        // addItem() and setCurrentIndex() would run the Delta E slot, overwriting deltaEType and
        // emitting signals during construction.
        const QSignalBlocker blocker(ui._deltaECbx);
        ui._deltaECbx->clear();
        for (auto entry = deltaETypeNames.constBegin(); entry != deltaETypeNames.constEnd(); ++entry) {
            const int key = entry.key();
            // Leaves out the entries that are not offered as a single choice here: key -1, the one
            // for all formulas and the two Japan Color variants.
            if (key == -1 || key == DeltaEAll || key == DeltaEJapanColor76 || key == DeltaEJapanColor2000)
                continue;
            ui._deltaECbx->addItem(entry.value(), QVariant::fromValue(static_cast<eDeltaEType>(key)));
        }
        // Looks the formula up by its stored value, since the skipped keys mean that row numbers
        // do not match enum values. If the value is not in the list, findData() gives -1 and the
        // box shows no selection.
        ui._deltaECbx->setCurrentIndex(ui._deltaECbx->findData(QVariant::fromValue(deltaEType)));
    }
    // This blocker and the one for the illuminant last until the constructor ends. The first
    // choices, 2 and D50, are therefore set without a signal, and showEvent() does not announce
    // them either.
    const QSignalBlocker observerBlocker(ui._observerComboBox);
    ui._observerComboBox->addItem(QStringLiteral("2"), 2);
    ui._observerComboBox->addItem(QStringLiteral("10"), 10);
    ui._observerComboBox->setCurrentIndex(0);
    const QSignalBlocker illuminantBlocker(ui._illuminantComboBox);
    // The enum is stored as a plain int here and cast back in the illuminant slot, whereas the
    // Delta E entries store the enum type itself.
    ui._illuminantComboBox->addItem(QStringLiteral("D50"), int(CieIlluminantD50));
    ui._illuminantComboBox->addItem(QStringLiteral("D65"), int(CieIlluminantD65));
    ui._illuminantComboBox->setCurrentIndex(0);
}

void CriteriaSelectorWidget::on__deltaECbx_currentIndexChanged(int index)
{
    // Index -1 means the box is empty or has no selection; the formula in use then stays as it
    // was.
    if (index < 0)
        return;
    const QVariant data = ui._deltaECbx->itemData(index);
    // Takes the enum directly when the item stores one and otherwise reads the data as a number.
    deltaEType = data.canConvert<eDeltaEType>() ? data.value<eDeltaEType>() : static_cast<eDeltaEType>(data.toInt());
    // True marks a change made in the box; showEvent() sends the same signal with false when it
    // merely repeats the current value.
    emit sgSetDeltaEType(deltaEType, true);
}

void CriteriaSelectorWidget::on__observerComboBox_currentIndexChanged(int index)
{
    if (index >= 0)
        emit sgSetObserverAngle(ui._observerComboBox->itemData(index).toInt());
}

void CriteriaSelectorWidget::on__illuminantComboBox_currentIndexChanged(int index)
{
    if (index >= 0)
        emit sgSetIlluminant(static_cast<eCIEIlluminant>(ui._illuminantComboBox->itemData(index).toInt()));
}

// Reacts to clicked(), which Qt emits for user clicks but not for setChecked(). Code that changes
// the button's state has to show or hide the rows itself.
void CriteriaSelectorWidget::on__dataAnalysisButton_clicked(bool checked)
{
    ui._criteriaWidget->setVisible(checked);
}

// Tells listeners the current formula each time the panel is shown. The constructor cannot do
// this, since nobody can be connected to the object's signals while it is still being built.
void CriteriaSelectorWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit sgSetDeltaEType(deltaEType, false);
}
