#pragma once

#include "BasePatchSetView.h"

#include <QRect>

class DropAreaWidget;
class ImagePatchSetModel;
class QGraphicsScene;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace Ui {

// The widget tree of the image patch-set page, in the shape of a generated form.
class ImagePatchSetForm
{
public:
    QVBoxLayout* verticalLayout;
    DropAreaWidget* _imgDropAreaWidget;
    QVBoxLayout* verticalLayout_18;
    QStackedWidget* _imgStackWidget;
    QWidget* _imgDropHint;
    QVBoxLayout* verticalLayout_15;
    QLabel* label_6;
    QLabel* imgDropHintLbl;
    QWidget* _imgDropDisplay;
    QVBoxLayout* verticalLayout_17;
    QHBoxLayout* horizontalLayout_33;
    QLabel* _imgFilenameLbl;
    QHBoxLayout* horizontalLayout_21;
    QGraphicsView* _imgImageView;
    QHBoxLayout* horizontalLayout_31;
    QGraphicsView* _imgPatchView;
    QHBoxLayout* imgHorzBtnLayout;
    QPushButton* _loadImgBtn;
    QPushButton* _removeImgBtn;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

}

// The page of a patch set taken from a picture: the drop area, the picture
// with its file name and the extracted swatches.
class ImagePatchSetView : public BasePatchSetView
{
    Q_OBJECT
public:
    ImagePatchSetView(BasePatchSetModel* model, QWidget* parent);
    ~ImagePatchSetView() override;

    Quvx::PatchList_t* patches() override;
    // Extracts 20 colours of a JPEG, TIFF or PNG picture; refuses others.
    void loadImage(const QString& path);
    Ui::ImagePatchSetForm& form() { return m_ui; }

public slots:
    void onUpdateView() override;
    void onPatchesExtractedFromImage(bool success, QString imageFilePath);

protected slots:
    void resizeView() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on__loadImgBtn_clicked(bool clicked);
    void on__removeImgBtn_clicked(bool clicked);
    void on__imgDropAreaWidget_filesDropped(QStringList& flist);

private:
    void notifyViewPatchesChanged();

    Ui::ImagePatchSetForm m_ui;
    ImagePatchSetModel* m_model;
    QGraphicsScene* m_imageScene = nullptr;
    QGraphicsScene* m_patchScene = nullptr;
    QRect m_imageRect;
    int m_hintPage = 0;
    int m_displayPage = 1;
    QString m_lastImageFolder;
};
