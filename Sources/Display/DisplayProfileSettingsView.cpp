/*
 * Builds the page of profile settings and keeps its lists in step with the model. A choice made by
 * hand goes to the model by name and ends the use of defaults. Files arrive by drop or import; the
 * model loads them, and the page takes its title from the file name. Values come back through
 * onUpdateView, which runs on the model's sgUpdateView and each time the page is shown. Filling
 * the profile type list also stores a type in the model, so code that wants to keep the current
 * type must read it before the refill.
 */
#include "DisplayProfileSettingsView.h"
#include "SaveFileDialog.h"

#include "Customization.h"
#include "FormBuilding.h"
#include "DisplayProfileSettingsModel.h"
#include "OptionNames.h"
#include "OverrideCursor.h"
#include "QuartzelSDKWrapper.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QVBoxLayout>

namespace ProfileSettingsPage {

// The fixed width lines the lists up in one column across the rows; label and list of a row are
// given the same help key.
QLabel* rowLabel(QWidget* parent, const char* name, const char* help)
{
    auto* label = FormBuilding::descriptionLabel(parent, name);
    label->setFixedSize(180, 24);
    FormBuilding::setHelp(label, help);
    return label;
}

QComboBox* rowCombo(QWidget* parent, const char* name, const char* help, int height)
{
    auto* combo = FormBuilding::make<QComboBox>(parent, name);
    combo->setMinimumWidth(170);
    combo->setFixedHeight(height);
    FormBuilding::setHelp(combo, help);
    return combo;
}

// Puts label and list side by side, with the stretch at the end taking up the spare width. Only
// the bottom margin is cleared; the others stay as the layout helper set them. The row has no
// parent yet and gets one when the caller adds it to a layout.
QHBoxLayout* settingRow(const char* name, QLabel* label, QComboBox* combo)
{
    auto* row = FormBuilding::layout<QHBoxLayout>(nullptr, name, 0);
    QMargins margins = row->contentsMargins();
    margins.setBottom(0);
    row->setContentsMargins(margins);
    row->addWidget(label);
    row->addItem(FormBuilding::fixedH(7));
    row->addWidget(combo);
    row->addItem(FormBuilding::expandingH());
    return row;
}

// Compares only the end of the path and ignores case, so "Lab.DPSF" matches ".dpsf". The content
// of the file is not looked at.
bool endsWithAny(const QString& path, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// With no active window the parent is null, which QMessageBox accepts; the box is then a window of
// its own.
void warn(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), Customization::getInstance()->applicationName(), text,
                         QMessageBox::Ok);
}

}

namespace Ui {

// Creates the widgets from the outside in: the host's layout, a settings column of fixed width,
// and stretch to its right. Inside the column come the title row, the section button with the
// defaults box, and the three setting rows. Nothing may use a member of the form before this has
// run.
void DisplayProfileSettingsForm::setupUi(QWidget* host)
{
    // A name the host already has is kept.
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("DisplayProfileSettingsForm"));
    host->resize(871, 609);
    host->setMaximumSize(5600, 4500);
    FormBuilding::setStyleClass(host, "setuppage");
    horizontalLayout_8 = FormBuilding::layout<QHBoxLayout>(host, "horizontalLayout_8", 0, QMargins(0, 0, 0, 0));
    horizontalLayout_7 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_7");
    displayProfileSettingsWidget = FormBuilding::make<QWidget>(host, "displayProfileSettingsWidget");
    displayProfileSettingsWidget->setFixedWidth(450);
    verticalLayout_2 = FormBuilding::layout<QVBoxLayout>(displayProfileSettingsWidget, "verticalLayout_2", 0,
                                                        QMargins(10, 10, 5, 0));

    horizontalLayout = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout", 6);
    lblProfileSettingsIcon = FormBuilding::make<QLabel>(displayProfileSettingsWidget, "lblProfileSettingsIcon");
    lblProfileSettingsIcon->setMaximumSize(25, 25);
    lblProfileSettingsIcon->setScaledContents(true);
    // A first icon only; the view's constructor replaces it with one from the edition's own
    // resources.
    lblProfileSettingsIcon->setPixmap(QPixmap(QStringLiteral(":/miroskin/workflowbuttons/Profile-settings-75x75.png")));
    displayProfileSettingsTitleLabel =
        FormBuilding::make<QLabel>(displayProfileSettingsWidget, "displayProfileSettingsTitleLabel");
    displayProfileSettingsTitleLabel->setFixedHeight(26);
    displayProfileSettingsTitleLabel->setFont(FormBuilding::pointFont(8));
    FormBuilding::setStyleClass(displayProfileSettingsTitleLabel, "headline");
    horizontalLayout->addWidget(lblProfileSettingsIcon);
    horizontalLayout->addWidget(displayProfileSettingsTitleLabel);
    horizontalLayout->addItem(FormBuilding::expandingH());
    verticalLayout_2->addLayout(horizontalLayout);
    line_3 = FormBuilding::separator(displayProfileSettingsWidget, "line_3");
    line_3->setMinimumWidth(400);
    verticalLayout_2->addWidget(line_3);

    horizontalLayout_2 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_2", 0);
    generalSettingsButton = FormBuilding::make<QPushButton>(displayProfileSettingsWidget, "generalSettingsButton");
    generalSettingsButton->setFixedSize(180, 22);
    generalSettingsButton->setFont(FormBuilding::pointFont(generalSettingsButton->font().pointSize(), true));
    FormBuilding::setStyleClass(generalSettingsButton, "expandablebutton");
    generalSettingsButton->setIcon(FormBuilding::sectionIcon());
    // The button works as a switch for the section below. It starts checked because
    // generalSettingsWidget starts visible; the two must agree, since the click handler copies the
    // checked state to the visibility.
    generalSettingsButton->setCheckable(true);
    generalSettingsButton->setChecked(true);
    useDefaultCheckBox = FormBuilding::make<QCheckBox>(displayProfileSettingsWidget, "useDefaultCheckBox");
    useDefaultCheckBox->setMinimumSize(24, 24);
    useDefaultCheckBox->setMaximumHeight(24);
    horizontalLayout_2->addWidget(generalSettingsButton);
    horizontalLayout_2->addItem(FormBuilding::fixedH(7));
    horizontalLayout_2->addWidget(useDefaultCheckBox);
    horizontalLayout_2->addItem(FormBuilding::expandingH(10));
    verticalLayout_2->addLayout(horizontalLayout_2);

    generalSettingsWidget = FormBuilding::make<QWidget>(displayProfileSettingsWidget, "generalSettingsWidget");
    verticalLayout = FormBuilding::layout<QVBoxLayout>(generalSettingsWidget, "verticalLayout", 0, QMargins(0, 0, 0, 0));
    label_5 = ProfileSettingsPage::rowLabel(generalSettingsWidget, "label_5", "chromaticadaptation");
    chadComboBox = ProfileSettingsPage::rowCombo(generalSettingsWidget, "chadComboBox", "chromaticadaptation", 22);
    horizontalLayout_4 = ProfileSettingsPage::settingRow("horizontalLayout_4", label_5, chadComboBox);
    verticalLayout->addLayout(horizontalLayout_4);
    label_2 = ProfileSettingsPage::rowLabel(generalSettingsWidget, "label_2", "iccprofileversion");
    versionComboBox = ProfileSettingsPage::rowCombo(generalSettingsWidget, "versionComboBox", "iccprofileversion", 22);
    horizontalLayout_3 = ProfileSettingsPage::settingRow("horizontalLayout_3", label_2, versionComboBox);
    verticalLayout->addLayout(horizontalLayout_3);
    profileTypeWidget = FormBuilding::make<QWidget>(generalSettingsWidget, "profileTypeWidget");
    verticalLayout_3 = FormBuilding::layout<QVBoxLayout>(profileTypeWidget, "verticalLayout_3");
    verticalLayout->addWidget(profileTypeWidget);
    label_15 = ProfileSettingsPage::rowLabel(generalSettingsWidget, "label_15", "profiletype");
    label_15->setLayoutDirection(Qt::LeftToRight);
    profileTypeComboBox = ProfileSettingsPage::rowCombo(generalSettingsWidget, "profileTypeComboBox", "profiletype", 24);
    horizontalLayout_12 = ProfileSettingsPage::settingRow("horizontalLayout_12", label_15, profileTypeComboBox);
    verticalLayout->addLayout(horizontalLayout_12);
    verticalLayout_2->addWidget(generalSettingsWidget);

    line_6 = FormBuilding::separator(displayProfileSettingsWidget, "line_6");
    line_6->setMinimumWidth(400);
    verticalLayout_2->addWidget(line_6);
    verticalLayout_2->addItem(FormBuilding::expandingV());
    horizontalLayout_7->addWidget(displayProfileSettingsWidget);
    horizontalLayout_6 = FormBuilding::layout<QHBoxLayout>(nullptr, "horizontalLayout_6");
    horizontalLayout_6->addItem(FormBuilding::expandingH());
    horizontalLayout_7->addLayout(horizontalLayout_6);
    horizontalLayout_8->addLayout(horizontalLayout_7);

    // Writes to the labels and buttons through their pointers, so it has to follow their creation.
    retranslateUi(host);
    // Connects slots named on_object_signal to children with that object name, such as
    // on_chadComboBox_activated to chadComboBox. Renaming a widget or a slot alone breaks the link
    // without a compile error.
    QMetaObject::connectSlotsByName(host);
}

void DisplayProfileSettingsForm::retranslateUi(QWidget* host)
{
    // The class name is the translation context; translations are looked up under it, so changing
    // it would lose them.
    auto text = [](const char* source) { return QCoreApplication::translate("DisplayProfileSettingsForm", source); };
    host->setWindowTitle(text("Form"));
    displayProfileSettingsTitleLabel->setText(text("Default profile settings"));
    generalSettingsButton->setText(text("Profille Settings"));
    useDefaultCheckBox->setText(text("Use defaults"));
    label_5->setText(text("Chromatic Adaptation:"));
    label_2->setText(text("ICC Profile Version:"));
    label_15->setText(text("Profile Type:"));
}

}

// Builds the form, fills the lists from the name tables and brings the model into line with the
// stored use-defaults flag. The signal is connected last, so a reset during construction does not
// reach onUpdateView; showEvent does the first full update.
DisplayProfileSettingsView::DisplayProfileSettingsView(DisplayProfileSettingsModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    m_pageTitle = tr("Default Profile Settings");
    m_ui.setupUi(this);
    setAcceptDrops(true);
    for (const QString& name : iccVersionNames())
        m_ui.versionComboBox->addItem(name);
    // The code is used directly as a position. That holds as long as the table's codes run from 0
    // without gaps, as the names are added in key order.
    m_ui.versionComboBox->setCurrentIndex(m_model->profileVersion());
    for (const QString& name : chromaticAdaptationNames())
        m_ui.chadComboBox->addItem(name);
    m_ui.chadComboBox->setCurrentIndex(m_model->chromaticAdaptation());
    m_useDefaults = m_model->useDefaults();
    if (m_useDefaults)
        m_model->resetToDefaults();
    // setChecked does not emit clicked, so the slot of the box is not run and the model is told
    // separately.
    m_ui.useDefaultCheckBox->setChecked(m_useDefaults);
    m_model->setUseDefaults(m_useDefaults);
    if (m_useDefaults)
        m_model->resetToDefaults();
    refillProfileTypes();
    m_ui.lblProfileSettingsIcon->setPixmap(
        QPixmap(Customization::getInstance()->workflowButtonResourcePrefix() + QStringLiteral("Profile-settings-75x75.png")));
    connect(m_model, &DisplayProfileSettingsModel::sgUpdateView, this, &DisplayProfileSettingsView::onUpdateView);
}

DisplayProfileSettingsView::~DisplayProfileSettingsView() = default;

// Every refill stores "Matrix based (default)", the last entry of the table.
void DisplayProfileSettingsView::refillProfileTypes()
{
    m_ui.profileTypeComboBox->clear();
    const QMap<int, QString> names = m_model->profileTypeNames();
    for (const QString& name : names)
        m_ui.profileTypeComboBox->addItem(name);
    // With an empty table nothing is stored, and the model keeps its type.
    if (names.isEmpty())
        return;
    // Goes through the model's setter, so it also clears the installed flag and, in workflow types
    // 1 and 2, writes the type to the settings store. Names were added in key order, so the last
    // name is also the last position in the box.
    m_model->setProfileType(names.last());
    m_ui.profileTypeComboBox->setCurrentIndex(m_ui.profileTypeComboBox->count() - 1);
}

// Reads the model back into the widgets. Indexes set from code emit no activated signal, so this
// does not count as a choice by the user and leaves the defaults state alone.
void DisplayProfileSettingsView::onUpdateView()
{
    // With this flag set, the chromatic adaptation row is hidden, label and list together.
    const bool ciecam = m_model->useCIECAM02();
    m_ui.label_5->setVisible(!ciecam);
    m_ui.chadComboBox->setVisible(!ciecam);
    m_ui.displayProfileSettingsTitleLabel->setText(m_pageTitle);
    m_ui.chadComboBox->setCurrentIndex(
        m_ui.chadComboBox->findText(chromaticAdaptationNames().value(m_model->chromaticAdaptation()), Qt::MatchExactly));
    // Undoes the split made by setProfileVersion: version 0 shows position 0, version 1 with
    // embedded -1 shows 1, version 1 with embedded 2 shows 2. Any other version shows position 1.
    int versionIndex = 1;
    switch (m_model->profileVersion()) {
    case 0:
        versionIndex = 0;
        break;
    case 1:
        versionIndex = m_model->embeddedProfileVersion() == 2 ? 2 : 1;
        break;
    case 2:
        versionIndex = 2;
        break;
    default:
        break;
    }
    m_ui.versionComboBox->setCurrentIndex(versionIndex);
    // Must be read before the refill, which overwrites the type in the model with the last entry.
    // If the type was 0, the refill stores the last code, and the lines below find the name for 0
    // and store it again.
    const int noted = m_model->profileType();
    refillProfileTypes();
    const QString name = m_model->profileTypeNames().value(noted);
    const int index = name.isEmpty() ? -1 : m_ui.profileTypeComboBox->findText(name, Qt::MatchExactly);
    // A type the current table does not hold is not restored; the last entry chosen by the refill
    // then stays.
    if (index >= 0) {
        m_ui.profileTypeComboBox->setCurrentIndex(index);
        m_model->setProfileType(name);
    }
    emit sgEnableWorkflowButton(eWorkflowButton::LoadWorkflow, true);
    emit sgEnableWorkflowButton(eWorkflowButton::SaveWorkflow, true);
}

void DisplayProfileSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The record is shared and may have changed while the page was hidden, so it is read again
    // each time.
    onUpdateView();
}

void DisplayProfileSettingsView::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag is accepted at this point; the file type is checked only after the drop.
    event->acceptProposedAction();
}

void DisplayProfileSettingsView::dropEvent(QDropEvent* event)
{
    // Only the first of several dropped files is used. A drop without URLs, such as plain text, is
    // ignored.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    QString path = urls.first().toString(QUrl::PrettyDecoded);
    if (path.isEmpty())
        return;
    if (path.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        path.remove(0, 7);
    onLoadInDisplayProfileSettingsPage(path);
}

// Sorts files by extension into settings files and ICC profiles; a file of another kind is passed
// over without a message.
void DisplayProfileSettingsView::onLoadInDisplayProfileSettingsPage(QString filePath)
{
    if (ProfileSettingsPage::endsWithAny(filePath, {".dpsf", ".ppsf"}))
        onDisplayProfileSettingsDropped(filePath);
    else if (ProfileSettingsPage::endsWithAny(filePath, {".icc", ".icm"}))
        onIccProfileDropped(filePath);
}

// Called after each choice by hand, since the settings then no longer are the defaults. The box is
// cleared from code, which emits no clicked signal, so the model has to be told here. Values are
// not changed.
void DisplayProfileSettingsView::leaveDefaults()
{
    if (!m_useDefaults)
        return;
    m_useDefaults = false;
    m_ui.useDefaultCheckBox->setChecked(false);
    m_model->setUseDefaults(false);
}

void DisplayProfileSettingsView::on_chadComboBox_activated(QString chadSelected)
{
    m_model->setChromaticAdaptation(chadSelected);
    leaveDefaults();
}

void DisplayProfileSettingsView::on_versionComboBox_activated(QString versionSelected)
{
    m_model->setProfileVersion(versionSelected);
    // The type names depend on the version, so the refill must follow setProfileVersion. It also
    // moves the profile type to the last entry of the new table.
    refillProfileTypes();
    leaveDefaults();
}

void DisplayProfileSettingsView::on_profileTypeComboBox_activated(QString typeSelected)
{
    m_model->setProfileType(typeSelected);
    leaveDefaults();
}

void DisplayProfileSettingsView::on_useDefaultCheckBox_clicked(bool checked)
{
    m_useDefaults = checked;
    // The flag is stored before the reset, because the reset emits sgUpdateView and sets only the
    // single values, not the flag. Clearing the box keeps the current values.
    m_model->setUseDefaults(checked);
    if (checked)
        m_model->resetToDefaults();
}

void DisplayProfileSettingsView::on_generalSettingsButton_clicked(bool checked)
{
    m_ui.generalSettingsWidget->setVisible(checked);
}

void DisplayProfileSettingsView::showLoadedName(const QString& path)
{
    m_ui.useDefaultCheckBox->setChecked(false);
    m_useDefaults = false;
    // Drops folder and last extension, so "Lab.v2.dpsf" gives the title "Lab.v2". The model has
    // emitted sgUpdateView during the load, before this title was known, so the label is set here
    // too; later updates take it from m_pageTitle.
    m_pageTitle = QFileInfo(path).completeBaseName();
    m_ui.displayProfileSettingsTitleLabel->setText(m_pageTitle);
}

// Copies the file into the asset folder of the workflow and then loads it from where it was
// dropped. The two steps are independent: a copy that fails only skips the rebuild of the asset
// view, and the settings are still loaded.
void DisplayProfileSettingsView::onDisplayProfileSettingsDropped(QString displayProfileSettingsPath)
{
    const auto type = static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
    QString folder = type == eWorkflowType::ProjectorProfile ? WorkspaceUtilities::projectorProfileSettingsFolder()
                                                             : WorkspaceUtilities::displayProfileSettingsFolder();
    if (WorkspaceUtilities::copyFileToAssets(folder, displayProfileSettingsPath))
        emit sgRebuildAssetView(type);
    bool loaded = false;
    {
        // The inner block ends the wait cursor before the warning opens; otherwise it would stay
        // while the box waits for an answer.
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadSettingsFile(displayProfileSettingsPath);
        if (loaded)
            showLoadedName(displayProfileSettingsPath);
    }
    if (!loaded)
        ProfileSettingsPage::warn(tr("Cannot load display profile settings file."));
}

void DisplayProfileSettingsView::onIccProfileDropped(QString profilePath)
{
    const int type = WorkflowModel::getWorkflowType();
    // The profile is checked against the color space and workflow type before the model sees it;
    // if it does not fit, the current settings and title stay.
    if (!QuartzelSDKWrapper::instance()->checkProfileForWorkflow(profilePath, WorkflowModel::getColorSpace(),
                                                                 static_cast<eWorkflowType>(type)))
        return;
    bool loaded = false;
    {
        OverrideCursor wait(Qt::WaitCursor);
        loaded = m_model->loadFromIccProfile(profilePath);
        if (loaded)
            showLoadedName(profilePath);
    }
    if (!loaded)
        ProfileSettingsPage::warn(tr("Cannot load profile"));
}

void DisplayProfileSettingsView::onSetDisplayProfileSettingsTitleString(QString titleString)
{
    // Only noted here; the label shows it at the next onUpdateView.
    m_pageTitle = titleString;
}

void DisplayProfileSettingsView::onImportButtonPressed(eWorkflowStep workflowStep)
{
    // The request names its step, and those for other steps are ignored.
    if (workflowStep != eWorkflowStep::DisplayProfileSettings)
        return;
    QString path;
    switch (static_cast<eWorkflowType>(WorkflowModel::getWorkflowType())) {
    case eWorkflowType::DisplayProfile:
        path = QFileDialog::getOpenFileName(this, tr("Select display profile settings"),
                                            WorkspaceUtilities::displayProfileSettingsFolder(),
                                            tr("Profile settings (*.dpsf )"));
        break;
    case eWorkflowType::ProjectorProfile:
        path = QFileDialog::getOpenFileName(this, tr("Select projector profile settings"),
                                            WorkspaceUtilities::projectorProfileSettingsFolder(),
                                            tr("Profile settings (*.ppsf )"));
        break;
    // Other workflow types, DisplayProfileEasy among them, offer no import here, although saving
    // accepts that one.
    default:
        return;
    }
    // An empty path means that the dialog was cancelled. A chosen file takes the same way as a
    // dropped one, including the copy to the assets.
    if (!path.isEmpty())
        onDisplayProfileSettingsDropped(path);
}

// Folder, extension and filter follow from the workflow type; DisplayProfileEasy saves the same
// ".dpsf" files as DisplayProfile. A type without settings files returns before a dialog opens.
void DisplayProfileSettingsView::onSaveButtonPressed(eWorkflowStep workflowStep)
{
    if (workflowStep != eWorkflowStep::DisplayProfileSettings)
        return;
    const auto type = static_cast<eWorkflowType>(WorkflowModel::getWorkflowType());
    QString folder;
    QString extension;
    QString filter;
    if (type == eWorkflowType::ProjectorProfile) {
        folder = WorkspaceUtilities::projectorProfileSettingsFolder();
        extension = QStringLiteral(".ppsf");
        filter = tr("Projector profile settings files (*%1)").arg(extension);
    } else if (type == eWorkflowType::DisplayProfile || type == eWorkflowType::DisplayProfileEasy) {
        folder = WorkspaceUtilities::displayProfileSettingsFolder();
        extension = QStringLiteral(".dpsf");
        filter = tr("Display profile settings files (*%1)").arg(extension);
    } else {
        return;
    }
    // The current title is offered as the file name: the title "Lab" in a display workflow
    // suggests "Lab.dpsf" in the settings folder.
    const QString path = SaveFileDialog::getSaveFileName(
        this, tr("Save File"), folder + m_ui.displayProfileSettingsTitleLabel->text() + extension, filter);
    if (path.isEmpty())
        return;
    bool saved = false;
    {
        // As with loading, the cursor is back to normal before the error message. Title and asset
        // view change only after a successful save, so a failed one leaves the page as it was.
        OverrideCursor wait(Qt::WaitCursor);
        saved = m_model->saveSettingsFile(path);
        if (saved) {
            m_pageTitle = QFileInfo(path).completeBaseName();
            m_ui.displayProfileSettingsTitleLabel->setText(m_pageTitle);
            emit sgRebuildAssetView(type);
        }
    }
    if (!saved) {
        QMessageBox::information(QApplication::activeWindow(), tr("Error"), tr("Unable to save profile settings."),
                                 QMessageBox::Ok);
    }
}
