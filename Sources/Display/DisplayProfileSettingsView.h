/*
 * Declares a settings page as two classes: a plain holder of widget pointers, and a QWidget that
 * keeps one such holder by value and gives it out through form(). Input on the page's own controls
 * arrives in private slots, while workflow steps, file paths and the title arrive through public
 * ones. Results for the rest of the workflow leave as signals that carry a workflow type, step or
 * button.
 */
#pragma once

#include "WorkflowTypes.h"

#include <QWidget>

class DisplayProfileSettingsModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Ui {

// The widget tree of the profile settings page, in the shape of a generated form.
class DisplayProfileSettingsForm
{
public:
    // None of these pointers has an initialiser, so reading one before it has been assigned is
    // undefined behaviour.
    QHBoxLayout* horizontalLayout_8;
    QHBoxLayout* horizontalLayout_7;
    QWidget* displayProfileSettingsWidget;
    QVBoxLayout* verticalLayout_2;
    QHBoxLayout* horizontalLayout;
    QLabel* lblProfileSettingsIcon;
    QLabel* displayProfileSettingsTitleLabel;
    QFrame* line_3;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* generalSettingsButton;
    QCheckBox* useDefaultCheckBox;
    QWidget* generalSettingsWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_4;
    QLabel* label_5;
    QComboBox* chadComboBox;
    QHBoxLayout* horizontalLayout_3;
    QLabel* label_2;
    QComboBox* versionComboBox;
    QWidget* profileTypeWidget;
    QVBoxLayout* verticalLayout_3;
    QHBoxLayout* horizontalLayout_12;
    QLabel* label_15;
    QComboBox* profileTypeComboBox;
    QFrame* line_6;
    QHBoxLayout* horizontalLayout_6;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

}

// The page of the profile settings step: chromatic adaptation, ICC profile
// version and profile type, or the defaults; profile settings files and the
// settings of ICC profiles.
class DisplayProfileSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayProfileSettingsView(DisplayProfileSettingsModel* model, QWidget* parent = nullptr);
    ~DisplayProfileSettingsView() override;

    // Returns a reference to the member itself, so it is valid only as long as the view lives.
    Ui::DisplayProfileSettingsForm& form() { return m_ui; }
    QString pageTitle() const { return m_pageTitle; }
    bool usesDefaults() const { return m_useDefaults; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRefreshAssetView(eWorkflowType type, eWorkflowStep step);
    void sgRebuildAssetView(eWorkflowType type);
    void sgEnableWorkflowButton(eWorkflowButton btn, bool enable);

public slots:
    void onUpdateView();
    void onImportButtonPressed(eWorkflowStep workflowStep);
    void onSaveButtonPressed(eWorkflowStep workflowStep);
    void onLoadInDisplayProfileSettingsPage(QString filePath);
    void onDisplayProfileSettingsDropped(QString displayProfileSettingsPath);
    void onIccProfileDropped(QString profilePath);
    void onSetDisplayProfileSettingsTitleString(QString titleString);

protected:
    void showEvent(QShowEvent* event) override;
    // Qt delivers a drop only to a widget whose drag enter handler has accepted the drag, so the
    // two handlers have to agree on what they take.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    // The names of these slots follow the on_object_signal pattern of
    // QMetaObject::connectSlotsByName, which matches them to object names at run time; with that
    // kind of connection a rename still compiles but the slot is no longer called.
    void on_chadComboBox_activated(QString chadSelected);
    void on_versionComboBox_activated(QString versionSelected);
    void on_profileTypeComboBox_activated(QString typeSelected);
    void on_generalSettingsButton_clicked(bool checked);
    void on_useDefaultCheckBox_clicked(bool checked);

private:
    void refillProfileTypes();
    void leaveDefaults();
    void showLoadedName(const QString& path);

    Ui::DisplayProfileSettingsForm m_ui;
    DisplayProfileSettingsModel* m_model;
    QString m_pageTitle;
    bool m_useDefaults = false;
};
