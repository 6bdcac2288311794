#pragma once

#include "IDEAllianceOptionsInfo.h"
#include "ui_IDEAllianceOptionsForm.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class WorkflowSettings;

// The job information of the print-quality report. The six name lists are
// kept in the workflow settings; adding and removing names stores them at
// once, the record reaches the caller through OK.
class IDEAllianceOptionsDialog : public QDialog, public Ui::IDEAllianceOptionsForm
{
    Q_OBJECT
public:
    IDEAllianceOptionsDialog(const IDEAllianceOptionsInfo& start, QWidget* parent);

    IDEAllianceOptionsInfo info;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_btnCompanyPlus_clicked();
    void on_btnCompanyMinus_clicked();
    void onUpdateCompanyNameComboBox();
    void on_btnLocationPlus_clicked();
    void on_btnLocationMinus_clicked();
    void onUpdateLocationComboBox();
    void on_btnClientPlus_clicked();
    void on_btnClientMinus_clicked();
    void onUpdateClientComboBox();
    void on_btnBrandPlus_clicked();
    void on_btnBrandMinus_clicked();
    void onUpdateBrandComboBox();
    void on_btnJobIDPlus_clicked();
    void on_btnJobIDMinus_clicked();
    void onUpdateJobIDComboBox();
    void on_btnSubstratePlus_clicked();
    void on_btnSubstrateMinus_clicked();
    void onUpdateSubstrateComboBox();
    void on_dateEditPrintedOn_dateChanged(QDate date);
    void on_lineEditDescription_editingFinished();

private:
    // One list box with its buttons, record field, settings key and prompt.
    struct NameList
    {
        QComboBox* box;
        QPushButton* remove;
        QString IDEAllianceOptionsInfo::*field;
        QStringList (WorkflowSettings::*read)();
        void (WorkflowSettings::*store)(const QStringList&);
        const char* title;
        const char* label;
    };
    enum ListId { Company, Location, Client, Brand, JobID, Substrate, ListCount };

    void refreshList(ListId id);
    void addName(ListId id);
    void removeName(ListId id);

    NameList m_lists[ListCount];
};
