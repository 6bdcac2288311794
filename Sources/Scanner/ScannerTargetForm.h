/*
 * Gathers the pointers to the crop page's widgets and layouts, which setupUi creates for the given
 * page. The pointers have no initial value, so none may be read before setupUi has run. The struct
 * frees nothing itself; Qt's parent ownership does that.
 */
#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ScanTargetGraphicsView;

// The widgets of the scanner crop page (translation context "ScannerTargetForm").
struct ScannerTargetForm {
    QVBoxLayout* verticalLayout_3;
    QWidget* titlelayout;
    QHBoxLayout* titleLayout;
    QLabel* label;
    QLabel* _titleLabel;
    QStackedWidget* stackedWidget;
    QWidget* loadImagePage;
    QVBoxLayout* verticalLayout_2;
    QVBoxLayout* verticalLayout;
    QLabel* label_8;
    QLabel* imgDropHintLbl;
    QWidget* imagePage;
    QVBoxLayout* verticalLayout_4;
    ScanTargetGraphicsView* imgGraphicsView;
    QHBoxLayout* horizontalLayout;
    QLabel* imgFilename;
    QWidget* ScannerTargetWidget;
    QHBoxLayout* horizontalLayout_2;
    QPushButton* autoCropButton;
    QPushButton* manualCropButton;
    QPushButton* eraseButton;
    QPushButton* zoomButton;
    QPushButton* moveButton;

    void setupUi(QWidget* page);

private:
    // Needs verticalLayout_3, so setupUi calls it after creating that layout.
    void setupPages(QWidget* page);
};
