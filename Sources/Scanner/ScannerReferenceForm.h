/*
 * Keeps the page's layouts and widgets reachable as plain pointers, which get their values in
 * setupUi and not before. The struct deletes nothing: the objects belong to the Qt parent chain
 * under the page. The owning view therefore calls setupUi first in its constructor and uses the
 * pointers only while the page lives.
 */
#pragma once

// Pointers need no complete types; code that calls a widget's methods includes that widget's
// header itself.
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ScanTargetGraphicsView;

// The widgets of the scanner reference page (translation context "ScannerReferenceForm").
struct ScannerReferenceForm {
    QGridLayout* gridLayout;
    QHBoxLayout* horizontalLayout;
    QHBoxLayout* horizontalLayout_4;
    QHBoxLayout* horizontalLayout_6;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_7;
    QHBoxLayout* horizontalLayout_14;
    QLabel* label_4;
    QLabel* _scannerReferenceTitleLabel;
    QFrame* line_5;
    QWidget* selectFileWidget;
    QHBoxLayout* _myLayout_5;
    QPushButton* btnSelectReference;
    QWidget* _fileInfoWidget;
    QVBoxLayout* verticalLayout_6;
    QWidget* filenameWidget_3;
    QHBoxLayout* _myLayout_6;
    QLabel* _fileNameALabel_4;
    QLabel* lblReferenceFileName;
    QWidget* targetTypeWidget;
    QHBoxLayout* horizontalLayout_5;
    QLabel* label;
    QLabel* lblReferenceTargetType;
    QWidget* targetNameWidget;
    QHBoxLayout* horizontalLayout_7;
    QLabel* label_2;
    QLabel* lblReferenceTargetName;
    QWidget* calibrationStandardWidget;
    QHBoxLayout* horizontalLayout_9;
    QLabel* label_5;
    QLabel* lblCalibrationStandard;
    QWidget* targetDateWidget;
    QHBoxLayout* horizontalLayout_8;
    QLabel* label_3;
    QLabel* lblReferenceFileDate;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout;
    QVBoxLayout* verticalLayout_3;
    QStackedWidget* stackedWidget;
    QWidget* loadImagePage;
    QVBoxLayout* verticalLayout_2;
    QVBoxLayout* verticalLayout_4;
    QLabel* label_8;
    QLabel* imgDropHintLbl;
    QHBoxLayout* horizontalLayout_3;
    QLabel* lblFilename;
    QWidget* imagePage;
    QVBoxLayout* verticalLayout_5;
    ScanTargetGraphicsView* imgGraphicsView;
    QWidget* ScannerReferenceWidget;
    QHBoxLayout* horizontalLayout_2;
    QLabel* label_6;
    QSlider* zoomSlider;

    // Call it once per page, since a second call would build a second set of widgets.
    void setupUi(QWidget* page);

private:
    // Steps of setupUi that rely on members set before them: this one and setupPicture need
    // horizontalLayout_6, setupInfoRows needs verticalLayout_7.
    void setupControlColumn(QWidget* page);
    void setupInfoRows();
    void setupPicture(QWidget* page);
};
