/*
 * Lays out the measurement detail page, with the patch tree and its column buttons on the left and
 * a graphics view on the right, and turns button clicks into column changes. setupUi creates and
 * names the widgets, and those names tie them both to the style sheet and to the click slots. A
 * click passes its checked state to the control or directly to the table, which shows or hides the
 * columns. The scene is scaled to the graphics view when it is set and again when the page is
 * shown.
 */
#include "MeasurementDetailView.h"

#include "MeasurementDetailControl.h"
#include "DetailTreeStyle.h"
#include "MeasurementDetailModel.h"
#include "QuvGlossyButton.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpacerItem>

namespace MeasurementDetailViewStyle {

// setupUi appends this to the tree's rules on the page itself, so it reaches the scroll bars of
// the page's child widgets. In the handle images the 9 pixel slices keep the two ends undistorted
// while the middle stretches with the handle.
const char* const scrollBars = R"(QScrollBar:vertical {
    background-image: url(:/scroll-background-vertical.png);
    width: 18px;
    padding-top: 20px;
    padding-bottom: 20px;
}
QScrollBar::handle:vertical {
    border-image: url(:/scroll-selector-vertical.png) 9 0 9 0;
    min-height: 20px;
    width: 18px;
    border-top: 9px transparent;
    border-bottom: 9px transparent;
}
QScrollBar::add-line:vertical {
    background-image: url(:/scroll-button-bottom.png);
    height: 28px;
    subcontrol-position: bottom;
}
QScrollBar::sub-line:vertical {
    background-image: url(:/scroll-button-top.png);
    height: 28px;
    subcontrol-position: top;
}
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {
    background: none;
}
QScrollBar:horizontal {
    background-image: url(:/scroll-background-horizontal.png);
    height: 18px;
    padding-left: 20px;
    padding-right: 20px;
}
QScrollBar::handle:horizontal {
    border-image: url(:/scroll-selector-horizontal.png) 0 9 0 9;
    min-width: 20px;
    height: 18px;
    border-left: 9px transparent;
    border-right: 9px transparent;
}
QScrollBar::add-line:horizontal {
    background-image: url(:/scroll-button-left.png);
    width: 28px;
    subcontrol-position: left;
}
QScrollBar::sub-line:horizontal {
    background-image: url(:/scroll-button-right.png);
    width: 28px;
    subcontrol-position: right;
}
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {
    background: none;
}
)";

// The name has to match the on_<name>_clicked slot that connectSlotsByName looks for. The button
// is checkable so that clicked() carries the new on or off state, which the slots use as the
// visibility.
QuvGlossyButton* columnButton(QWidget* parent, const char* name)
{
    auto* button = new QuvGlossyButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMaximumSize(100, 40);
    button->setCheckable(true);
    return button;
}

} // namespace MeasurementDetailViewStyle

void Ui_MeasurementDetailView::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("MeasurementDetailView"));
    page->resize(947, 502);
    // The sheet is set on the page and reaches the tree by inheritance; 9 is the point size of the
    // tree's header.
    page->setStyleSheet(QStringLiteral("/*\nStylesheet for MeasurementDetailsView.\n*/\n") + detailTreeStyleSheet(9)
                        + QLatin1String(MeasurementDetailViewStyle::scrollBars));

    gridLayout_4 = new QGridLayout(page);
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->setContentsMargins(0, 0, 0, 0);
    gridLayout_4->setHorizontalSpacing(0);
    widget_3 = new QWidget(page);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    gridLayout_4->addWidget(widget_3, 0, 0);
    gridLayout_3 = new QGridLayout(widget_3);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setContentsMargins(0, 0, 0, 0);

    widget = new QWidget(widget_3);
    widget->setObjectName(QStringLiteral("widget"));
    gridLayout_3->addWidget(widget, 0, 0);
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(10, 10, 10, 8);

    // The control names itself in its constructor, so no name is set here; the style rules depend
    // on that name.
    _measurementDetailControl = new MeasurementDetailControl(widget);
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    expanding.setHorizontalStretch(1);
    expanding.setVerticalStretch(1);
    _measurementDetailControl->setSizePolicy(expanding);
    // A font change reaches the control's event(), which passes the new height on to the table. At
    // this point there is no table yet, so nothing is updated.
    _measurementDetailControl->setFont(QFont(QStringLiteral("Arial"), 8));
    _measurementDetailControl->setStyleSheet(QString());
    _measurementDetailControl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _measurementDetailControl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The rows are a flat list of patches, so the tree shows no branch decoration and offers no
    // expanding.
    _measurementDetailControl->setRootIsDecorated(false);
    _measurementDetailControl->setItemsExpandable(false);
    // Keeps the last column at its own width instead of stretching it over the space left in the
    // tree.
    _measurementDetailControl->header()->setStretchLastSection(false);
    gridLayout->addWidget(_measurementDetailControl, 0, 0);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    // Reads the margins the layout already has so that only the top one is replaced, by 3, and the
    // others keep their values.
    int left = 0, top = 0, right = 0, bottom = 0;
    horizontalLayout_3->getContentsMargins(&left, &top, &right, &bottom);
    horizontalLayout_3->setContentsMargins(left, 3, right, bottom);
    _btn_Done = new QuvGlossyButton(widget);
    _btn_Done->setObjectName(QStringLiteral("_btn_Done"));
    _btn_Done->setMaximumSize(50, 40);
    _btn_Done->setIcon(QIcon(QStringLiteral(":/Glossyicon_Fullscreen_exp.png")));
    _btn_Done->setIconSize(QSize(40, 30));
    horizontalLayout_3->addWidget(_btn_Done);
    // The expanding spacer takes up the free width, which leaves the done button at the left edge
    // and pushes the column buttons to the right.
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    _btn_devColor = MeasurementDetailViewStyle::columnButton(widget, "_btn_devColor");
    _btn_devColor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _btn_devColor->setMinimumSize(0, 0);
    _btn_XYZ = MeasurementDetailViewStyle::columnButton(widget, "_btn_XYZ");
    _btn_YXY = MeasurementDetailViewStyle::columnButton(widget, "_btn_YXY");
    _btn_LAB = MeasurementDetailViewStyle::columnButton(widget, "_btn_LAB");
    _btn_Spectral = MeasurementDetailViewStyle::columnButton(widget, "_btn_Spectral");
    for (QuvGlossyButton* button : {_btn_devColor, _btn_XYZ, _btn_YXY, _btn_LAB, _btn_Spectral})
        horizontalLayout->addWidget(button);
    horizontalLayout_3->addLayout(horizontalLayout);
    gridLayout->addLayout(horizontalLayout_3, 1, 0);

    widget_2 = new QWidget(widget_3);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    gridLayout_3->addWidget(widget_2, 0, 1);
    gridLayout_2 = new QGridLayout(widget_2);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    _displayView = new QGraphicsView(widget_2);
    _displayView->setObjectName(QStringLiteral("_displayView"));
    _displayView->setMinimumWidth(300);
    _displayView->setStyleSheet(QStringLiteral("background-color: transparent;\nborder-radius: 15px;"));
    // The scene is scaled to fit, so scroll bars are not needed, and without them the viewport
    // does not change size during the fitting.
    _displayView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _displayView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // NoBrush paints nothing whatever its colour, so the transparent background from the style
    // sheet is kept.
    _displayView->setBackgroundBrush(QBrush(Qt::black, Qt::NoBrush));
    horizontalLayout_2->addWidget(_displayView);
    gridLayout_2->addLayout(horizontalLayout_2, 0, 0);

    retranslateUi(page);
    // Has to come last, once the children exist and have their names. It connects by pattern: the
    // button _btn_XYZ goes to on__btn_XYZ_clicked, with two underscores because the name itself
    // starts with one. Renaming a button or a slot breaks the connection without a compile error.
    QMetaObject::connectSlotsByName(page);
}

void Ui_MeasurementDetailView::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("MeasurementDetailView", "Form"));
    _btn_Done->setText(QString());
    // A placeholder that setDeviceColorKind replaces. Calling retranslateUi again later brings it
    // back until the kind is set once more.
    _btn_devColor->setText(QCoreApplication::translate("MeasurementDetailView", "<devColor>"));
    _btn_XYZ->setText(QCoreApplication::translate("MeasurementDetailView", "XYZ"));
    _btn_YXY->setText(QCoreApplication::translate("MeasurementDetailView", "Yxy"));
    _btn_LAB->setText(QCoreApplication::translate("MeasurementDetailView", "L*a*b*"));
    _btn_Spectral->setText(QCoreApplication::translate("MeasurementDetailView", "Spectral"));
}

MeasurementDetailView::MeasurementDetailView(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    setObjectName(QStringLiteral("MeasurementDetailView"));
    for (QuvGlossyButton* button : {ui._btn_LAB, ui._btn_XYZ, ui._btn_YXY, ui._btn_Spectral, ui._btn_Done, ui._btn_devColor})
        button->setUseCheck(false);
    // An explicit hide keeps the page hidden when its parent is shown; it needs its own show call.
    hide();
}

void MeasurementDetailView::fitScene()
{
    // Scales by the smaller of the two ratios so that the whole rectangle is visible: a 400 by 200
    // scene in a 300 by 300 viewport is drawn at roughly 0.75, with space left above and below.
    ui._displayView->fitInView(QRectF(0, 0, sceneWidth, sceneHeight), Qt::KeepAspectRatio);
}

void MeasurementDetailView::setScene(QGraphicsScene* scene, double width, double height)
{
    // The size is stored before fitting because fitScene reads it, and showEvent needs it again
    // later. The view does not take ownership of the scene, so the caller has to keep it alive.
    sceneWidth = width;
    sceneHeight = height;
    ui._displayView->setScene(scene);
    fitScene();
}

void MeasurementDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Before the page is shown, the layout may not have given the viewport its final size, so a
    // fit made in setScene can be off and is repeated here.
    fitScene();
}

void MeasurementDetailView::setDeviceColorKind(int kind)
{
    MeasurementDetailModel* model = ui._measurementDetailControl->detailModel;
    // The columns of the kind shown so far go before the kind becomes "none".
    if (kind == 0 && model)
        model->setDeviceColorVisible(false);
    // The table must know the new kind before show(true) runs, since setDeviceColorVisible picks
    // the RGB or the ink mapper from it.
    ui._measurementDetailControl->setDeviceColorKind(kind);
    auto show = [model](bool visible) {
        if (model)
            model->setDeviceColorVisible(visible);
    };
    // setChecked does not emit clicked(), so the button's slot does not run and the columns have
    // to be shown here directly. Without a table only the button changes.
    if (kind == 2) {
        ui._btn_devColor->setText(tr("RGB"));
        ui._btn_devColor->setChecked(true);
        show(true);
    } else if (kind == 1) {
        ui._btn_devColor->setText(tr("CMYK(+N)"));
        ui._btn_devColor->setChecked(true);
        show(true);
    } else if (kind == 0) {
        ui._btn_devColor->setText(tr("<none>"));
        ui._btn_devColor->setChecked(false);
        show(false);
    }
}

void MeasurementDetailView::setColumnButtonsVisible(bool visible)
{
    // Affects the buttons alone; columns that are already shown stay in the tree.
    for (QuvGlossyButton* button : {ui._btn_devColor, ui._btn_XYZ, ui._btn_YXY, ui._btn_LAB, ui._btn_Spectral})
        button->setVisible(visible);
}

void MeasurementDetailView::on__btn_Done_clicked(bool)
{
    // The page only reports the wish to close; hiding it is left to whoever receives the signal.
    emit sgCloseMeasurementDetailView();
}

void MeasurementDetailView::on__btn_devColor_clicked(bool checked)
{
    // The table is null until the first data sets are set, and a click before that changes no
    // columns.
    if (MeasurementDetailModel* model = ui._measurementDetailControl->detailModel)
        model->setDeviceColorVisible(checked);
}

void MeasurementDetailView::on__btn_XYZ_clicked(bool checked)
{
    ui._measurementDetailControl->showXyz(checked);
}

void MeasurementDetailView::on__btn_YXY_clicked(bool checked)
{
    ui._measurementDetailControl->showYxy(checked);
}

void MeasurementDetailView::on__btn_LAB_clicked(bool checked)
{
    ui._measurementDetailControl->showLab(checked);
}

void MeasurementDetailView::on__btn_Spectral_clicked(bool checked)
{
    // If the first patch had no spectral value there is no spectral mapper, and the click leaves
    // the columns as they are.
    ui._measurementDetailControl->showSpectral(checked);
}
