/*
 * Keeps plain pointers to the widgets and layouts of one page, which setupUi creates and assigns.
 * They have no initial values, so none may be read before setupUi has run. The struct deletes
 * nothing: the objects belong to the Qt tree under the page, and the pointers are invalid once
 * that page is gone.
 */
#pragma once

// Forward declarations are enough, as only pointers are kept; code that uses a member includes
// that widget's header itself.
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ScanTargetGraphicsView;

// The widgets of the load-target page (translation context "ScannerLoadTargetForm").
struct ScannerLoadTargetForm {
    QVBoxLayout* verticalLayout_8;
    QHBoxLayout* horizontalLayout_6;
    QWidget* _controlWidget;
    QVBoxLayout* verticalLayout_11;
    QHBoxLayout* horizontalLayout_14;
    QLabel* label_4;
    QLabel* scannerReferenceTitleLabel;
    QFrame* line_4;
    QWidget* filenameWidget;
    QHBoxLayout* horizontalLayout_8;
    QLabel* label_2;
    QComboBox* cbTargetType;
    QFrame* line_5;
    QWidget* messageWidget;
    QVBoxLayout* verticalLayout_7;
    QHBoxLayout* horizontalLayout_4;
    QWidget* widget;
    QVBoxLayout* verticalLayout_5;
    QLabel* imgWarning;
    QVBoxLayout* verticalLayout_6;
    QLabel* lblAutoCropMessage;
    QHBoxLayout* horizontalLayout_9;
    QLabel* lblImg;
    QWidget* _colorChartWidget;
    QVBoxLayout* verticalLayout_3;
    // Holds loadImagePage and imagePage, one visible at a time.
    QStackedWidget* stackedWidget;
    QWidget* loadImagePage;
    QVBoxLayout* verticalLayout_2;
    QVBoxLayout* verticalLayout;
    QLabel* label_8;
    QLabel* imgDropHintLbl;
    QWidget* loadButtonWidget1;
    QVBoxLayout* verticalLayout_10;
    QHBoxLayout* horizontalLayout_7;
    QPushButton* btnLoadImage1;
    QWidget* imagePage;
    QVBoxLayout* verticalLayout_4;
    ScanTargetGraphicsView* imgGraphicsView;
    QHBoxLayout* horizontalLayout_3;
    QLabel* lblFilename;
    QWidget* loadButtonWidget2;
    QVBoxLayout* verticalLayout_9;
    QHBoxLayout* horizontalLayout_5;
    QPushButton* btnLoadImage2;
    QWidget* ScannerTargetWidget;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* btnAutoCrop;
    QPushButton* btnManualCrop;
    QPushButton* btnEraseCrop;
    QLabel* label;
    QSlider* zoomSlider;
    QPushButton* btnRotateClockwise;
    QPushButton* btnRotateAntiClockwise;

    void setupUi(QWidget* page);

private:
    void setupControlColumn(QWidget* page);
    void setupPicture(QWidget* page);
    // Runs last, since it builds on members set by setupPicture.
    void setupToolRow();
};
