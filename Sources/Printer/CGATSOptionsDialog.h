#pragma once

#include "ui_CGATSOptionsDialog.h"

#include <CGATSOptionsInfo.h>

#include <QDialog>

class QButtonGroup;
class TestChartInfo;

// Edits the options of a custom CGATS export for one chart, offering only
// what the chart's measurements can serve. Can compute device values for a
// chart without them from an output profile.
class CGATSOptionsDialog : public QDialog, public Ui::CGATSOptionsForm
{
    Q_OBJECT
public:
    // The chart must outlive the dialog.
    CGATSOptionsDialog(TestChartInfo* chart, const CGATSOptionsInfo& options, QWidget* parent);

    // The edited record; the caller copies it after an accepted run.
    CGATSOptionsInfo options;

    // Gives every patch a target converted from its measurement through the
    // profile; the chart takes the profile's colour space when all succeed.
    bool generateTargetColors(const QString& profilePath);

private slots:
    void on__measurementConditionComboBox_currentIndexChanged(const QString& text);
    void on__idCheckBox_stateChanged(int state);
    void on__nameCheckBox_stateChanged(int state);
    void on__sampleNameComboBox_activated(int index);
    void on__xyzCheckBox_stateChanged(int state);
    void on__xyYCheckBox_stateChanged(int state);
    void on__inkColorsCheckBox_stateChanged(int state);
    void on__LabCheckBox_stateChanged(int state);
    void on__LchCheckBox_stateChanged(int state);
    void on__spectrumCheckBox_stateChanged(int state);
    void on__densityCheckBox_stateChanged(int state);
    void on__densityStandardsComboBox_activated(const QString& densitySelected);
    void on__cbCieIlluminants_activated(int index);
    void on__cbCieObservers_activated(int index);
    void on__minusPaperCheckBox_stateChanged(int state);
    void on__zeroToOneRadioButton_clicked(bool checked);
    void on__zeroToHundredRadioButton_clicked(bool checked);
    void on__380To730RadioButton_clicked(bool checked);
    void on__400To700RadioButton_clicked(bool checked);
    void on__periodRadioButton_clicked(bool checked);
    void on__commaRadioButton_clicked(bool checked);
    void on__generateTargetColorsButton_clicked();

private:
    void groupRadioButtons();
    void offerChartData();
    void enableDataOptions();
    void updateColorSpaceLabel();
    void selectCondition(int condition);
    void showRecord();
    void fillDensityStandards();
    void fillIlluminants();

    TestChartInfo* chart;
    QButtonGroup* scaleGroup;
    QButtonGroup* rangeGroup;
    QButtonGroup* separatorGroup;
};
