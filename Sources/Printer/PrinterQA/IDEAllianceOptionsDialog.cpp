/*
 * Edits a copy of the job information through six combo boxes that share one set of code. The
 * constructor ties each box to its record field and its settings accessors in m_lists;
 * refreshList, addName and removeName then work from that row alone, and the slots near the end
 * only pass a list id. Adding or removing a name stores the list first and then rebuilds the box,
 * while picking an entry changes only info.
 */
#include "IDEAllianceOptionsDialog.h"

#include "WorkflowSettings.h"

#include <QInputDialog>
#include <QLineEdit>

IDEAllianceOptionsDialog::IDEAllianceOptionsDialog(const IDEAllianceOptionsInfo& start, QWidget* parent)
    : QDialog(parent)
{
    info = start;
    // Has to run before m_lists is filled, because it creates the widgets whose pointers are
    // copied there.
    setupUi(this);
    // QT_TR_NOOP only marks the prompts for the translation tools; addName translates them with
    // tr() when it asks.
    m_lists[Company] = {cbCompany, btnCompanyMinus, &IDEAllianceOptionsInfo::companyName,
                        &WorkflowSettings::companyNames, &WorkflowSettings::setCompanyNames,
                        QT_TR_NOOP("Add Company"), QT_TR_NOOP("Company name:")};
    m_lists[Location] = {cbLocation, btnLocationMinus, &IDEAllianceOptionsInfo::location,
                         &WorkflowSettings::locationNames, &WorkflowSettings::setLocationNames,
                         QT_TR_NOOP("Add Location"), QT_TR_NOOP("Location name:")};
    m_lists[Client] = {cbClient, btnClientMinus, &IDEAllianceOptionsInfo::client, &WorkflowSettings::clientNames,
                       &WorkflowSettings::setClientNames, QT_TR_NOOP("Add Client"), QT_TR_NOOP("Client name:")};
    m_lists[Brand] = {cbBrand, btnBrandMinus, &IDEAllianceOptionsInfo::brand, &WorkflowSettings::brandNames,
                      &WorkflowSettings::setBrandNames, QT_TR_NOOP("Add Program"), QT_TR_NOOP("Program name:")};
    m_lists[JobID] = {cbJobID, btnJobIDMinus, &IDEAllianceOptionsInfo::jobID, &WorkflowSettings::jobIdNames,
                      &WorkflowSettings::setJobIdNames, QT_TR_NOOP("Add Process"), QT_TR_NOOP("Process Name:")};
    m_lists[Substrate] = {cbSubstrate, btnSubstrateMinus, &IDEAllianceOptionsInfo::substrate,
                          &WorkflowSettings::substrateNames, &WorkflowSettings::setSubstrateNames,
                          QT_TR_NOOP("Add Substrate"), QT_TR_NOOP("Substrate name:")};
    for (const NameList& list : m_lists) {
        QString IDEAllianceOptionsInfo::*field = list.field;
        QComboBox* box = list.box;
        // Field and box are captured by value, as the loop's list reference is gone when the
        // signal arrives. Qt sends activated for a user's choice only, so refilling a box in
        // refreshList does not write to info.
        connect(box, QOverload<int>::of(&QComboBox::activated), this,
                [this, field, box](int index) { info.*field = box->itemText(index); });
    }
    dateEditPrintedOn->setDate(QDate::currentDate());
    // Set directly as well, since the date edit sends no dateChanged when it already shows today.
    // The date held by start is replaced either way.
    info.printedOn = QDate::currentDate().toString(Qt::TextDate);
}

// Refills the boxes at every showing, so names that changed in the settings since the last one
// appear.
void IDEAllianceOptionsDialog::showEvent(QShowEvent* event)
{
    onUpdateCompanyNameComboBox();
    onUpdateLocationComboBox();
    onUpdateClientComboBox();
    onUpdateBrandComboBox();
    onUpdateJobIDComboBox();
    onUpdateSubstrateComboBox();
    QDialog::showEvent(event);
}

// Rebuilds one box from the stored names and brings the box and the record field into line.
void IDEAllianceOptionsDialog::refreshList(ListId id)
{
    NameList& list = m_lists[id];
    QStringList names = (WorkflowSettings::instance()->*list.read)();
    const QString value = info.*list.field;
    // An empty field takes the first stored name. A name the settings lack, such as one that came
    // in with start, joins the local list only, so it can be shown without being stored.
    if (value.isEmpty() && !names.isEmpty())
        info.*list.field = names.first();
    else if (!value.isEmpty() && !names.contains(value))
        names.append(value);
    list.box->clear();
    list.box->addItems(names);
    // Value still holds the text from before the default was applied, so an empty field gives -1
    // here and falls back to entry 0, the same name just put into info.
    const int selected = names.indexOf(value);
    list.box->setCurrentIndex(selected >= 0 ? selected : 0);
    list.remove->setEnabled(list.box->count() > 0);
}

void IDEAllianceOptionsDialog::addName(ListId id)
{
    NameList& list = m_lists[id];
    const QString name = QInputDialog::getText(this, tr(list.title), tr(list.label), QLineEdit::Normal, QString());
    if (name.isEmpty())
        return;
    // Set before the refresh, so that refreshList selects the new name.
    info.*list.field = name;
    WorkflowSettings* settings = WorkflowSettings::instance();
    QStringList names = (settings->*list.read)();
    names.append(name);
    (settings->*list.store)(names);
    refreshList(id);
}

void IDEAllianceOptionsDialog::removeName(ListId id)
{
    NameList& list = m_lists[id];
    const QString name = list.box->currentText();
    if (name.isEmpty())
        return;
    WorkflowSettings* settings = WorkflowSettings::instance();
    QStringList names = (settings->*list.read)();
    // A name shown but not stored is not found here; the stored list stays as it was, and the name
    // leaves the box because info moves on to another one.
    names.removeOne(name);
    (settings->*list.store)(names);
    // value(0) gives an empty string for an empty list. Removing B from A, B, C leaves A selected;
    // removing the last name clears the field and disables the minus button.
    info.*list.field = names.value(0);
    refreshList(id);
}

// The clicked slots are connected by setupUi through their names, so a renamed button or slot
// loses its connection without a compile error.
void IDEAllianceOptionsDialog::on_btnCompanyPlus_clicked() { addName(Company); }
void IDEAllianceOptionsDialog::on_btnCompanyMinus_clicked() { removeName(Company); }
void IDEAllianceOptionsDialog::onUpdateCompanyNameComboBox() { refreshList(Company); }
void IDEAllianceOptionsDialog::on_btnLocationPlus_clicked() { addName(Location); }
void IDEAllianceOptionsDialog::on_btnLocationMinus_clicked() { removeName(Location); }
void IDEAllianceOptionsDialog::onUpdateLocationComboBox() { refreshList(Location); }
void IDEAllianceOptionsDialog::on_btnClientPlus_clicked() { addName(Client); }
void IDEAllianceOptionsDialog::on_btnClientMinus_clicked() { removeName(Client); }
void IDEAllianceOptionsDialog::onUpdateClientComboBox() { refreshList(Client); }
void IDEAllianceOptionsDialog::on_btnBrandPlus_clicked() { addName(Brand); }
void IDEAllianceOptionsDialog::on_btnBrandMinus_clicked() { removeName(Brand); }
void IDEAllianceOptionsDialog::onUpdateBrandComboBox() { refreshList(Brand); }
void IDEAllianceOptionsDialog::on_btnJobIDPlus_clicked() { addName(JobID); }
void IDEAllianceOptionsDialog::on_btnJobIDMinus_clicked() { removeName(JobID); }
void IDEAllianceOptionsDialog::onUpdateJobIDComboBox() { refreshList(JobID); }
void IDEAllianceOptionsDialog::on_btnSubstratePlus_clicked() { addName(Substrate); }
void IDEAllianceOptionsDialog::on_btnSubstrateMinus_clicked() { removeName(Substrate); }
void IDEAllianceOptionsDialog::onUpdateSubstrateComboBox() { refreshList(Substrate); }

void IDEAllianceOptionsDialog::on_dateEditPrintedOn_dateChanged(QDate date)
{
    info.printedOn = date.toString(Qt::TextDate);
}

// Comes on Return or when the field loses focus, so info.description lags behind while the user is
// typing.
void IDEAllianceOptionsDialog::on_lineEditDescription_editingFinished()
{
    info.description = lineEditDescription->text();
}
