/*
 * Builds and drives a modal-style question with two rows of choices, addressed as row 1 and row 2.
 * Each row holds a combo box and a plain label in the same grid cell, and loadChoices() shows the
 * one that suits the number of entries. That number is kept in m_choiceCounts at row - 1, and
 * setCurrentChoice() and currentChoice() rely on it, so the choices have to be loaded before
 * either is used. The buttons end the dialog with 1 for OK and 0 for Cancel, after which the
 * caller can read the chosen index per row.
 */
#include "ResolveMismatchDialog.h"

#include "Logger.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui::ResolveMismatchDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ResolveMismatchDlg"));
    dialog->setStyleSheet(QStringLiteral("setuppage"));
    dialog->setMinimumSize(450, 260);
    dialog->resize(450, 260);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    // Created without a parent, as are the other inner layouts; addLayout() hands each to its
    // outer layout, which then owns it.
    controlHLayout = new QHBoxLayout();
    controlHLayout->setObjectName(QStringLiteral("controlHLayout"));
    controlHLayout->setSpacing(0);
    iconVLayout = new QVBoxLayout();
    iconVLayout->setObjectName(QStringLiteral("iconVLayout"));
    iconVLayout->setSpacing(0);
    warningIcon = new QLabel(dialog);
    warningIcon->setObjectName(QStringLiteral("warningIcon"));
    warningIcon->setPixmap(QPixmap(QStringLiteral(":/Warning-Icon-60x54.png")));
    iconVLayout->addWidget(warningIcon);
    // The expanding spacer takes the spare height and keeps the icon at the top, level with the
    // problem text.
    iconVLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    controlHLayout->addLayout(iconVLayout);

    controlVLayout = new QVBoxLayout();
    controlVLayout->setObjectName(QStringLiteral("controlVLayout"));
    problemDescription = new QLabel(dialog);
    problemDescription->setObjectName(QStringLiteral("problemDescription"));
    problemDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    problemDescription->setWordWrap(true);
    controlVLayout->addWidget(problemDescription);
    controlVLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(7);
    // Creates one grid row. The pointers are taken by reference, so the new widgets land in the
    // members named by the caller. Combo box and single label are both added to column 1 and both
    // stay visible until loadChoices() hides one of them.
    auto row = [&](int index, const char* labelName, QLabel*& label, const char* layoutName, QVBoxLayout*& column,
                   const char* comboName, QComboBox*& combo, const char* singleName, QLabel*& single) {
        label = new QLabel(dialog);
        label->setObjectName(QLatin1String(labelName));
        label->setMinimumWidth(10);
        label->setMaximumWidth(180);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        gridLayout->addWidget(label, index, 0);
        column = new QVBoxLayout();
        column->setObjectName(QLatin1String(layoutName));
        combo = new QComboBox(dialog);
        combo->setObjectName(QLatin1String(comboName));
        column->addWidget(combo);
        single = new QLabel(dialog);
        single->setObjectName(QLatin1String(singleName));
        column->addWidget(single);
        gridLayout->addLayout(column, index, 1);
    };
    row(0, "labelA", labelA, "verticalLayoutA", verticalLayoutA, "multiChoiceA", multiChoiceA, "singleChoiceA",
        singleChoiceA);
    row(1, "labelB", labelB, "verticalLayoutB", verticalLayoutB, "multiChoiceB", multiChoiceB, "singleChoiceB",
        singleChoiceB);
    controlVLayout->addLayout(gridLayout);
    controlVLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    remedyDescription = new QLabel(dialog);
    remedyDescription->setObjectName(QStringLiteral("remedyDescription"));
    remedyDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    remedyDescription->setWordWrap(true);
    controlVLayout->addWidget(remedyDescription);
    controlVLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    controlHLayout->addLayout(controlVLayout);
    verticalLayout->addLayout(controlHLayout);

    buttonHLayout = new QHBoxLayout();
    buttonHLayout->setObjectName(QStringLiteral("buttonHLayout"));
    buttonHLayout->setSpacing(0);
    // Takes the spare width, which pushes the buttons to the right edge.
    buttonHLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonHLayout->addWidget(buttonBox);
    verticalLayout->addLayout(buttonHLayout);

    // Has to follow the creation of all widgets, because it dereferences their pointers.
    retranslateUi(dialog);
    // Connects on_buttonBox_accepted() and on_buttonBox_rejected() by matching the object name
    // "buttonBox", so the children must exist and be named by now. Renaming the box or the slots
    // breaks the match, and OK and Cancel would no longer close the dialog.
    QMetaObject::connectSlotsByName(dialog);
}

// The texts in angle brackets are placeholders for the setters and loadChoices() to replace.
// Calling this again later would overwrite the real texts with them.
void Ui::ResolveMismatchDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("ResolveMismatchDlg", "Resolve Mismatch"));
    warningIcon->setText(QString());
    problemDescription->setText(QCoreApplication::translate("ResolveMismatchDlg", "<Problem Description>"));
    labelA->setText(QCoreApplication::translate("ResolveMismatchDlg", "<LabelA>:"));
    singleChoiceA->setText(QCoreApplication::translate("ResolveMismatchDlg", "<ChoiceA>"));
    labelB->setText(QCoreApplication::translate("ResolveMismatchDlg", "<LabelB>:"));
    singleChoiceB->setText(QCoreApplication::translate("ResolveMismatchDlg", "<ChoiceB>"));
    remedyDescription->setText(QCoreApplication::translate("ResolveMismatchDlg", "<Remedy>"));
}

// The flags ask for a title bar and system menu but no close button. Escape still reaches
// QDialog::reject(), so a result of 0 is possible even while Cancel is hidden.
ResolveMismatchDialog::ResolveMismatchDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    ui.setupUi(this);
    // Hidden rather than removed, since setCurrentChoice() fetches the same button again to show
    // it.
    ui.buttonBox->button(QDialogButtonBox::Cancel)->hide();
}

// Returns null for a row other than 1 or 2. Callers test this before they index m_choiceCounts
// with row - 1, so the test also keeps that index within 0 and 1.
QComboBox* ResolveMismatchDialog::rowChoices(int row) const
{
    return row == 1 ? ui.multiChoiceA : row == 2 ? ui.multiChoiceB : nullptr;
}

QLabel* ResolveMismatchDialog::rowSingleChoice(int row) const
{
    return row == 1 ? ui.singleChoiceA : row == 2 ? ui.singleChoiceB : nullptr;
}

void ResolveMismatchDialog::setProblemDescription(const QString& text)
{
    ui.problemDescription->setText(text);
}

void ResolveMismatchDialog::setRemedyDescription(const QString& text)
{
    ui.remedyDescription->setText(text);
}

void ResolveMismatchDialog::setChoiceLabel(int row, const QString& name)
{
    QLabel* label = row == 1 ? ui.labelA : row == 2 ? ui.labelB : nullptr;
    if (label)
        label->setText(name + QLatin1Char(':'));
}

// Load each row once: addItems() appends to the combo box, while the stored count covers just the
// latest list.
void ResolveMismatchDialog::loadChoices(int row, const QStringList& choices)
{
    QComboBox* combo = rowChoices(row);
    if (!combo)
        return;
    // An empty list is logged and leaves the row's widgets and count as they were.
    if (choices.isEmpty()) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("ResolveMismatchDialog::loadChoices(): no choices."));
        return;
    }
    m_choiceCounts[row - 1] = choices.size();
    QLabel* single = rowSingleChoice(row);
    // A single entry goes to the label and the combo box stays empty, which is why currentChoice()
    // answers from the count in this case.
    if (choices.size() == 1) {
        single->setText(choices.first());
        single->show();
        combo->hide();
        return;
    }
    combo->addItems(choices);
    combo->setCurrentIndex(0);
    combo->show();
    single->hide();
}

// With three entries, index 2 is selected and 3 is ignored. A row with fewer than two entries is
// ignored too, and Cancel then stays as it was.
void ResolveMismatchDialog::setCurrentChoice(int row, int index)
{
    QComboBox* combo = rowChoices(row);
    // A negative index leaves the row without a current choice.
    if (!combo || m_choiceCounts[row - 1] < 2 || index >= m_choiceCounts[row - 1])
        return;
    combo->setCurrentIndex(index);
    ui.buttonBox->button(QDialogButtonBox::Cancel)->show();
}

// A row that was never loaded has count 0 and an empty combo box, so it yields -1, the same as an
// invalid row number.
int ResolveMismatchDialog::currentChoice(int row) const
{
    QComboBox* combo = rowChoices(row);
    if (!combo)
        return -1;
    return m_choiceCounts[row - 1] == 1 ? 0 : combo->currentIndex();
}

// 1 and 0 are the values of QDialog::Accepted and QDialog::Rejected, and exec() returns them.
void ResolveMismatchDialog::on_buttonBox_accepted()
{
    done(1);
}

void ResolveMismatchDialog::on_buttonBox_rejected()
{
    done(0);
}
