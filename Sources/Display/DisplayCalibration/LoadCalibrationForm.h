#pragma once

#include "CalibrationFormParts.h"

class MultipleDisplaySelectorWidget;
class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The widgets of the load-calibration page: on the left the title, the
// display selector and the preset and file lists; on the right three stacked
// panels (connection, load, result). No logic. Texts are translated in the
// context "LoadCalibrationForm".
class LoadCalibrationForm : public CalibrationFormParts::ToolForm
{
public:
    // Builds the tree on the page, sets the texts, shows the load panel and
    // connects the page's on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QVBoxLayout* controlHBox;
    MultipleDisplaySelectorWidget* displaySelectorWidget;
    QGridLayout* inputGridBox;
    QLabel* lblCalPreset;
    QComboBox* cbxCalPreset;
    QLabel* lblCalFile;
    QComboBox* cbxCalFile;

    // The connection panel's retry button under this page's name.
    QPushButton*& btnConnectRetry = retryButton;
    QLabel* lblSelectedFileData;
    QLabel* lblLoadingStatusMessage;
    QProgressBar* loadingProgressBar;
    QPushButton* btnLoadCalibration;
    QWidget* resultPage;
    QLabel* lblResultPage;
};
