#pragma once

class DropAreaWidget;
class ColorChartView;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// The widgets of a picture panel: a drop area with a hint page and a page
// showing the picture, its file name and its swatches, and the load and
// remove buttons. Shared by the picture patch set and the printer page.
struct ImagePageWidgets
{
    DropAreaWidget* _imgDropAreaWidget = nullptr;
    QVBoxLayout* verticalLayout_18 = nullptr;
    QStackedWidget* _imgStackWidget = nullptr;
    QWidget* _imgDropHint = nullptr;
    QVBoxLayout* verticalLayout_15 = nullptr;
    QLabel* hintPicture = nullptr;
    QLabel* imgDropHintLbl = nullptr;
    QWidget* _imgDropDisplay = nullptr;
    QVBoxLayout* verticalLayout_17 = nullptr;
    QHBoxLayout* horizontalLayout_33 = nullptr;
    QLabel* _imgFilenameLbl = nullptr;
    QHBoxLayout* horizontalLayout_21 = nullptr;
    QGraphicsView* _imgImageView = nullptr;
    QHBoxLayout* horizontalLayout_31 = nullptr;
    QGraphicsView* _imgPatchView = nullptr;
    QHBoxLayout* imgHorzBtnLayout = nullptr;
    QPushButton* _loadImgBtn = nullptr;
    QPushButton* _removeImgBtn = nullptr;

    // Builds the panel on the host into its layout; the hint picture label
    // gets the object name given.
    void buildImagePage(QWidget* host, QVBoxLayout* hostLayout, const char* pictureName);
    void retranslateImagePage(const char* context);
};

// The widgets of a spot-colour panel: a drop area with a hint page and a
// page showing the swatches, and the load and remove buttons.
struct SpotPageWidgets
{
    DropAreaWidget* _spotDropAreaWidget = nullptr;
    QVBoxLayout* verticalLayout_19 = nullptr;
    QStackedWidget* _spotStackWidget = nullptr;
    QWidget* _spotDropHint = nullptr;
    QVBoxLayout* verticalLayout_12 = nullptr;
    QLabel* label = nullptr;
    QHBoxLayout* horizontalLayout_22 = nullptr;
    QLabel* spotDropHintLbl = nullptr;
    QWidget* _spotDropDisplay = nullptr;
    QVBoxLayout* verticalLayout_16 = nullptr;
    ColorChartView* _spotPatchView = nullptr;
    QHBoxLayout* spotHorzBtnLayout = nullptr;
    QPushButton* _loadSpotBtn = nullptr;
    QPushButton* _removeSpotBtn = nullptr;

    void buildSpotPage(QWidget* host, QVBoxLayout* hostLayout);
    void retranslateSpotPage(const char* context);
};
