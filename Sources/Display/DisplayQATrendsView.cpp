/*
 * Builds the trend page and connects it to its model. Showing the page makes the model pick the
 * recorded display and read its trend; the model then signals, and the view passes the whole map
 * to the plot. Choosing a display or removing a date goes straight from the widget to the model
 * and comes back along the same signal. The plot's threshold is read from the settings on each
 * show.
 */
#include "DisplayQATrendsView.h"

#include "DisplayQATrendsModel.h"
#include "EditionFacts.h"
#include "FormBuilding.h"
#include "PalimorSettings.h"
#include "ReflectionContainerWidget.h"
#include "TrendingCurvePlot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Ui {

void DisplayQATrendsForm::setupUi(QWidget* form)
{
    using namespace FormBuilding;
    // A name the caller has already given is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DisplayQATrendsForm"));
    form->resize(872, 634);
    form->setMinimumWidth(850);
    form->setMaximumSize(4400, 2200);
    form->setStyleSheet(QStringLiteral("setuppage"));

    horizontalLayout_55 = layout<QHBoxLayout>(form, "horizontalLayout_55");
    // Made without a parent widget, since the form already has horizontalLayout_55 and a widget
    // can have only one layout. addLayout on the next line gives it its owner.
    horizontalLayout_41 = layout<QHBoxLayout>(nullptr, "horizontalLayout_41");
    horizontalLayout_55->addLayout(horizontalLayout_41);
    widget_3 = make<QWidget>(form, "widget_3");
    widget_3->setMinimumWidth(460);
    horizontalLayout_41->addWidget(widget_3);
    verticalLayout = layout<QVBoxLayout>(widget_3, "verticalLayout");

    horizontalLayout = layout<QHBoxLayout>(nullptr, "horizontalLayout");
    lblTrendingIcon = make<QLabel>(widget_3, "lblTrendingIcon");
    lblTrendingIcon->setMaximumSize(25, 25);
    lblTrendingIcon->setScaledContents(true);
    horizontalLayout->addWidget(lblTrendingIcon);
    _titleLabel = make<QLabel>(widget_3, "_titleLabel");
    _titleLabel->setFixedHeight(26);
    _titleLabel->setStyleSheet(QStringLiteral("headline"));
    horizontalLayout->addWidget(_titleLabel);
    horizontalLayout->addItem(expandingH());
    verticalLayout->addLayout(horizontalLayout);

    _stackedWidget = make<QStackedWidget>(widget_3, "_stackedWidget");
    _stackedWidget->setMinimumSize(400, 300);
    verticalLayout->addWidget(_stackedWidget);

    _trendViewPage = make<QWidget>(_stackedWidget, "_trendViewPage");
    auto* verticalLayout_8 = layout<QVBoxLayout>(_trendViewPage, "verticalLayout_8");
    _curveWidget = make<QWidget>(_trendViewPage, "_curveWidget");
    _curveWidget->setMinimumWidth(200);
    verticalLayout_8->addWidget(_curveWidget);
    auto* verticalLayout_6 = layout<QVBoxLayout>(_curveWidget, "verticalLayout_6");

    widget_5 = make<QWidget>(_curveWidget, "widget_5");
    widget_5->setFixedHeight(28);
    widget_5->setStyleSheet(QStringLiteral("minititlebar"));
    auto* horizontalLayout_4 = layout<QHBoxLayout>(widget_5, "horizontalLayout_4");
    // The bar's 28 pixels hold the display choice and Reset whole.
    horizontalLayout_4->setContentsMargins(9, 3, 9, 3);
    auto* horizontalLayout_7 = layout<QHBoxLayout>(nullptr, "horizontalLayout_7");
    horizontalLayout_4->addLayout(horizontalLayout_7);
    // Expanding spacers before, between and after the two controls share the spare width, so the
    // combo box and the button stay spread across the bar.
    horizontalLayout_7->addItem(expandingH());
    _displayNamesComboBox = make<QComboBox>(widget_5, "_displayNamesComboBox");
    _displayNamesComboBox->setMinimumWidth(200);
    horizontalLayout_7->addWidget(_displayNamesComboBox);
    horizontalLayout_7->addItem(expandingH());
    _resetTrendDataButton = make<QPushButton>(widget_5, "_resetTrendDataButton");
    // The height of 22 is what the bar's 28 pixels leave after margins of 3 above and below.
    _resetTrendDataButton->setMinimumSize(28, 22);
    _resetTrendDataButton->setStyleSheet(QStringLiteral("minibutton"));
    _resetTrendDataButton->setFlat(false);
    _resetTrendDataButton->setCheckable(false);
    _resetTrendDataButton->setAutoDefault(true);
    horizontalLayout_7->addWidget(_resetTrendDataButton);
    horizontalLayout_7->addItem(expandingH());
    verticalLayout_6->addWidget(widget_5);

    widget = make<QWidget>(_curveWidget, "widget");
    widget->setStyleSheet(QStringLiteral("miniframe"));
    auto* verticalLayout_7 = layout<QVBoxLayout>(widget, "verticalLayout_7");
    widget_6 = make<QWidget>(widget, "widget_6");
    widget_6->setMinimumHeight(20);
    verticalLayout_7->addWidget(widget_6);
    auto* verticalLayout_9 = layout<QVBoxLayout>(widget_6, "verticalLayout_9", -1, QMargins(20, 20, 20, 20));
    auto* verticalLayout_15 = layout<QVBoxLayout>(nullptr, "verticalLayout_15");
    verticalLayout_9->addLayout(verticalLayout_15);
    auto* horizontalLayout_12 = layout<QHBoxLayout>(nullptr, "horizontalLayout_12");
    verticalLayout_15->addLayout(horizontalLayout_12);
    // Only an empty container at this point; the view's constructor puts the plot into it once
    // setupUi has returned.
    _reflectionContainerWidgetCurve = new ReflectionContainerWidget(widget_6);
    _reflectionContainerWidgetCurve->setObjectName(QStringLiteral("_reflectionContainerWidgetCurve"));
    _reflectionContainerWidgetCurve->setMinimumSize(220, 220);
    _reflectionContainerWidgetCurve->setStyleSheet(QStringLiteral("diagram"));
    horizontalLayout_12->addWidget(_reflectionContainerWidgetCurve);
    verticalLayout_6->addWidget(widget);
    _stackedWidget->addWidget(_trendViewPage);

    _noEntryPage = make<QWidget>(_stackedWidget, "_noEntryPage");
    _noEntryPage->setStyleSheet(QStringLiteral("miniframe"));
    auto* noEntryLayout = layout<QVBoxLayout>(_noEntryPage, "verticalLayout_noEntry");
    label_4 = make<QLabel>(_noEntryPage, "label_4");
    label_4->setPixmap(QPixmap(QStringLiteral(":/Preview-Not-available-70x70.png")));
    label_4->setAlignment(Qt::AlignCenter);
    noEntryLayout->addWidget(label_4);
    _stackedWidget->addWidget(_noEntryPage);

    _emptyWidgetPage = make<QWidget>(_stackedWidget, "_emptyWidgetPage");
    auto* emptyLayout = layout<QVBoxLayout>(_emptyWidgetPage, "verticalLayout_empty");
    _emptyWidget = make<QWidget>(_emptyWidgetPage, "_emptyWidget");
    emptyLayout->addWidget(_emptyWidget);
    _stackedWidget->addWidget(_emptyWidgetPage);
    // Pages are numbered in the order they were added: the trend page is 0, the no-entry page 1
    // and the empty page 2. Adding a page earlier would shift these numbers.
    _stackedWidget->setCurrentIndex(0);

    retranslateUi(form);
    // Has to come last, because it searches the children that exist by then and matches their
    // object names to slots such as on__resetTrendDataButton_clicked. A renamed button would lose
    // its slot without a compile error.
    QMetaObject::connectSlotsByName(form);
}

// Kept apart from setupUi so that the texts can be set again after a language change without
// rebuilding widgets.
void DisplayQATrendsForm::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QCoreApplication::translate("DisplayQATrendsForm", "Form"));
    lblTrendingIcon->setText(QString());
    _titleLabel->setText(QCoreApplication::translate("DisplayQATrendsForm", "Trending"));
    _resetTrendDataButton->setText(QCoreApplication::translate("DisplayQATrendsForm", "  Reset  "));
    _resetTrendDataButton->setToolTip(QCoreApplication::translate("DisplayQATrendsForm", "Reset all trend data"));
}

}

DisplayQATrendsView::DisplayQATrendsView(DisplayQATrendsModel* model)
    : m_model(model)
{
    setupUi(this);
    setObjectName(QStringLiteral("_displayQATrendsView"));
    m_plot = new TrendingCurvePlot(this);
    m_plot->initPlot();
    _reflectionContainerWidgetCurve->setWidget(m_plot);
    // Filled before the connections are made: the first item moves the combo box from index -1 to
    // 0, which would otherwise make the model read a trend file before the page is shown. The
    // names are in the model's display order, so a combo box index is also a model index.
    _displayNamesComboBox->addItems(m_model->displayNames());
    // The icon has to follow setupUi, because retranslateUi sets a text on this label and a QLabel
    // drops its pixmap when given text. Without an edition object the label stays empty.
    if (EditionFacts* facts = EditionFacts::instance())
        lblTrendingIcon->setPixmap(QPixmap(facts->workflowButtonResourcePrefix() + QStringLiteral("Trending-icon-75x75.png")));

    connect(m_model, &DisplayQATrendsModel::sgUpdateView, this, &DisplayQATrendsView::onUpdateView);
    // qOverload picks the index version of the signal, which in Qt 5 also exists with the item's
    // text.
    connect(_displayNamesComboBox, qOverload<int>(&QComboBox::currentIndexChanged), m_model,
            &DisplayQATrendsModel::onDisplayIndexChanged);
    connect(m_plot, &TrendingCurvePlot::sgRemoveDate, m_model, &DisplayQATrendsModel::onRemoveDate);
    connect(m_model, &DisplayQATrendsModel::enableResetButton, this, &DisplayQATrendsView::onEnableResetButton);
}

DisplayQATrendsView::~DisplayQATrendsView() = default;

void DisplayQATrendsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The model goes first, as it takes its index from the record and the combo box then follows
    // it. If the combo box stood at 0 and the record says 1, setCurrentIndex(1) signals the model,
    // which reads display 1 a second time. It ends there, since the model does not set the combo
    // box.
    m_model->onViewShown();
    _displayNamesComboBox->setCurrentIndex(m_model->currentIndex());
    // The store the report page writes its thresholds to; until it has, the
    // band is the report page's own default, the threshold its verdict uses.
    m_plot->setThreshold(
        PalimorSettings::instance()->value(QStringLiteral("DisplayQAAverageDeltaEThreshold"), 15.0).toDouble());
}

void DisplayQATrendsView::onUpdateView()
{
    // Replaces the plot's data with the complete map, so the same slot serves a new selection, a
    // removed date and a reset.
    m_plot->setTrendData(m_model->trendData());
}

void DisplayQATrendsView::on__resetTrendDataButton_clicked(bool)
{
    // The view is passed as parent for the confirmation box. If the user agrees, the model's
    // signal runs onUpdateView before this call returns.
    m_model->resetTrendData(this);
}

void DisplayQATrendsView::onEnableResetButton(bool enabled)
{
    // On selecting a display the model sends false if its trend is empty, so there is nothing to
    // reset.
    _resetTrendDataButton->setEnabled(enabled);
}
