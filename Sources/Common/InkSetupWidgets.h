#pragma once

class ArdleStyleSliderWidget;
class DropAreaWidget;
class LockLabel;
class PlusNColor;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class QuvGlossyButton;
class QuvShrinkWidget;

// The printer colour set-up of the patch-set pages: the ink labels of the
// printer (R, G, B or C, M, Y, K with a lock picture), one button per extra
// ink, and the box in which an extra ink's colour is dropped, named and
// tuned in L*, a*, b*. Shared by the printer patch-set page and the
// patch-set editor.
struct InkSetupWidgets
{
    QHBoxLayout* inkSetupLayout = nullptr;
    QSpacerItem* inkSetupIndent = nullptr;
    QLabel* _inkSetupLabel = nullptr;
    QSpacerItem* inkSetupSpacer = nullptr;
    QuvShrinkWidget* _inkSetupWidget = nullptr;
    QHBoxLayout* horizontalLayout_17 = nullptr;
    QHBoxLayout* horizontalLayout_16 = nullptr;
    QSpacerItem* inkIndent = nullptr;
    QLabel* lblR = nullptr;
    QLabel* lblG = nullptr;
    QLabel* lblB = nullptr;
    LockLabel* lblC = nullptr;
    LockLabel* lblM = nullptr;
    LockLabel* lblY = nullptr;
    LockLabel* lblK = nullptr;
    QuvGlossyButton* _5Button = nullptr;
    QuvGlossyButton* _6Button = nullptr;
    QuvGlossyButton* _7Button = nullptr;
    QuvGlossyButton* _8Button = nullptr;
    QSpacerItem* inkSpacer = nullptr;

    QuvShrinkWidget* _plusNColorWidget = nullptr;
    QHBoxLayout* horizontalLayout_24 = nullptr;
    QVBoxLayout* verticalLayout_7 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* colorLabelWidget = nullptr;
    QLabel* _colorLabel = nullptr;
    QLabel* dropIconLabel = nullptr;
    DropAreaWidget* dropAreaWidget = nullptr;
    QLabel* dropBoxLabel = nullptr;
    QVBoxLayout* verticalLayout_8 = nullptr;
    QHBoxLayout* horizontalLayout_26 = nullptr;
    QLabel* label_2 = nullptr;
    QSpacerItem* nameGap = nullptr;
    QLineEdit* _plusNColorNameLineEdit = nullptr;
    QSpacerItem* nameSpacer = nullptr;
    QHBoxLayout* horizontalLayout_27 = nullptr;
    QLabel* label_14 = nullptr;
    QSpacerItem* lGap = nullptr;
    ArdleStyleSliderWidget* _LSlider = nullptr;
    QSpacerItem* lSpacer = nullptr;
    QHBoxLayout* horizontalLayout_28 = nullptr;
    QLabel* label_15 = nullptr;
    QSpacerItem* aGap = nullptr;
    ArdleStyleSliderWidget* _ASlider = nullptr;
    QSpacerItem* aSpacer = nullptr;
    QHBoxLayout* horizontalLayout_29 = nullptr;
    QLabel* label_3 = nullptr;
    QSpacerItem* bGap = nullptr;
    ArdleStyleSliderWidget* _BSlider = nullptr;
    QSpacerItem* bSpacer = nullptr;
    QHBoxLayout* horizontalLayout_30 = nullptr;
    QSpacerItem* applySpacer = nullptr;
    QPushButton* _applyButton = nullptr;
    QPushButton* _cancelButton = nullptr;
    QSpacerItem* applyIndent = nullptr;

    // The heading, the ink row and the extra-ink box, added to the layout of
    // the set-up widget. The editor's ink labels take its help key, strong
    // focus and a stretch; its Apply and Cancel have an empty palette.
    void buildInkSetup(QWidget* setup, QVBoxLayout* setupLayout, bool editor);
    void retranslateInkSetup(const char* context);
    // The L*, a*, b* slider ranges and the ink letters on the lock labels.
    void initInkControls();
    // The button of extra ink 1 to 4; null for another number.
    QuvGlossyButton* inkButton(int ink) const;
    // Button 1 to 4 shown with its number in the colour of the ink.
    void showInkButton(int ink, const PlusNColor& color);
    // The extra-ink box shown and filled from the ink (L*, a*, b*, name and
    // swatch) with the name selected; the drop hint only for a default ink.
    void showInkInBox(const PlusNColor& color, bool isDefault);
    // The name and L*, a*, b* of the box put into the ink.
    void takeInkFromBox(PlusNColor& ink) const;
    // The ink's button in its sRGB colour; false, logged at the caller's location,
    // when the colour has none.
    bool paintInkButton(PlusNColor& ink, const QString& location);
    // The swatch in the colour of the L*, a*, b* sliders.
    void updateInkSwatch();
    // A slider moved: the swatch follows and the drop hint goes.
    void inkTuned();

private:
    void buildInkRow(QWidget* setup, QVBoxLayout* setupLayout, bool editor);
    void buildPlusNColorBox(QWidget* setup, QVBoxLayout* setupLayout, bool editor);
};
