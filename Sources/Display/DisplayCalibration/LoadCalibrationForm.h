#pragma once

class MultipleDisplaySelectorWidget;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// The widgets of the load-calibration page: on the left the title, the
// display selector and the preset and file lists; on the right three stacked
// panels (connection, load, result). No logic. Texts are translated in the
// context "LoadCalibrationForm".
class LoadCalibrationForm
{
public:
    // Builds the tree on the page, sets the texts, shows the load panel and
    // connects the page's on_<object>_<signal> slots by name.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QHBoxLayout* horizontalLayout;
    QWidget* controlWidget;
    QVBoxLayout* controlHBox;
    QLabel* lblTitleIcon;
    QLabel* lblTitleString;
    QFrame* lineTitle;
    MultipleDisplaySelectorWidget* displaySelectorWidget;
    QGridLayout* inputGridBox;
    QLabel* lblCalPreset;
    QComboBox* cbxCalPreset;
    QLabel* lblCalFile;
    QComboBox* cbxCalFile;

    QWidget* displayWidget;
    QStackedWidget* stackedWidget;
    QWidget* connectionPage;
    QLabel* lblConnectingToDisplay;
    QLineEdit* edSelectedDisplay;
    QWidget* connectErrorWidget;
    QLabel* lblConnectUsb;
    QLabel* lblConnectErrorIcon;
    QLabel* lblConnectError;
    QTextEdit* txtErrorHelp;
    QPushButton* btnConnectRetry;
    QWidget* loadPage;
    QLabel* lblConnectedDisplay;
    QLineEdit* edConnectedDisplay;
    QLabel* lblSelectedFileData;
    QTextEdit* txtSelectedFileData;
    QLabel* lblLoadingStatusMessage;
    QProgressBar* loadingProgressBar;
    QPushButton* btnLoadCalibration;
    QWidget* resultPage;
    QLabel* lblResultPage;
};
