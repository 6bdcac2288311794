#include "DisplayQATrendsView.h"

#include "DisplayQATrendsModel.h"
#include "EditionFacts.h"
#include "ReflectionContainerWidget.h"
#include "TrendingCurvePlot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace TrendsFormParts {

template <typename T>
T* made(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

template <typename L>
L* layoutOf(QWidget* owner, const char* name, int margins = -1)
{
    auto* layout = new L(owner);
    layout->setObjectName(QLatin1String(name));
    if (margins >= 0)
        layout->setContentsMargins(margins, margins, margins, margins);
    return layout;
}

template <typename L>
L* innerLayout(const char* name)
{
    auto* layout = new L;
    layout->setObjectName(QLatin1String(name));
    return layout;
}

QSpacerItem* stretch()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

}

namespace Ui {

void DisplayQATrendsForm::setupUi(QWidget* form)
{
    using namespace TrendsFormParts;
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("DisplayQATrendsForm"));
    form->resize(872, 634);
    form->setMinimumWidth(850);
    form->setMaximumSize(4400, 2200);
    form->setStyleSheet(QStringLiteral("setuppage"));

    horizontalLayout_55 = layoutOf<QHBoxLayout>(form, "horizontalLayout_55");
    horizontalLayout_41 = innerLayout<QHBoxLayout>("horizontalLayout_41");
    horizontalLayout_55->addLayout(horizontalLayout_41);
    widget_3 = made<QWidget>(form, "widget_3");
    widget_3->setMinimumWidth(460);
    horizontalLayout_41->addWidget(widget_3);
    verticalLayout = layoutOf<QVBoxLayout>(widget_3, "verticalLayout");

    horizontalLayout = innerLayout<QHBoxLayout>("horizontalLayout");
    lblTrendingIcon = made<QLabel>(widget_3, "lblTrendingIcon");
    lblTrendingIcon->setMaximumSize(25, 25);
    lblTrendingIcon->setScaledContents(true);
    horizontalLayout->addWidget(lblTrendingIcon);
    _titleLabel = made<QLabel>(widget_3, "_titleLabel");
    _titleLabel->setFixedHeight(26);
    _titleLabel->setStyleSheet(QStringLiteral("headline"));
    horizontalLayout->addWidget(_titleLabel);
    horizontalLayout->addItem(stretch());
    verticalLayout->addLayout(horizontalLayout);

    _stackedWidget = made<QStackedWidget>(widget_3, "_stackedWidget");
    _stackedWidget->setMinimumSize(400, 300);
    verticalLayout->addWidget(_stackedWidget);

    _trendViewPage = made<QWidget>(_stackedWidget, "_trendViewPage");
    auto* verticalLayout_8 = layoutOf<QVBoxLayout>(_trendViewPage, "verticalLayout_8");
    _curveWidget = made<QWidget>(_trendViewPage, "_curveWidget");
    _curveWidget->setMinimumWidth(200);
    verticalLayout_8->addWidget(_curveWidget);
    auto* verticalLayout_6 = layoutOf<QVBoxLayout>(_curveWidget, "verticalLayout_6");

    widget_5 = made<QWidget>(_curveWidget, "widget_5");
    widget_5->setFixedHeight(28);
    widget_5->setStyleSheet(QStringLiteral("minititlebar"));
    auto* horizontalLayout_4 = layoutOf<QHBoxLayout>(widget_5, "horizontalLayout_4");
    auto* horizontalLayout_7 = innerLayout<QHBoxLayout>("horizontalLayout_7");
    horizontalLayout_4->addLayout(horizontalLayout_7);
    horizontalLayout_7->addItem(stretch());
    _displayNamesComboBox = made<QComboBox>(widget_5, "_displayNamesComboBox");
    _displayNamesComboBox->setMinimumWidth(200);
    horizontalLayout_7->addWidget(_displayNamesComboBox);
    horizontalLayout_7->addItem(stretch());
    _resetTrendDataButton = made<QPushButton>(widget_5, "_resetTrendDataButton");
    _resetTrendDataButton->setMinimumSize(28, 22);
    _resetTrendDataButton->setStyleSheet(QStringLiteral("minibutton"));
    _resetTrendDataButton->setFlat(false);
    _resetTrendDataButton->setCheckable(false);
    _resetTrendDataButton->setAutoDefault(true);
    horizontalLayout_7->addWidget(_resetTrendDataButton);
    horizontalLayout_7->addItem(stretch());
    verticalLayout_6->addWidget(widget_5);

    widget = made<QWidget>(_curveWidget, "widget");
    widget->setStyleSheet(QStringLiteral("miniframe"));
    auto* verticalLayout_7 = layoutOf<QVBoxLayout>(widget, "verticalLayout_7");
    widget_6 = made<QWidget>(widget, "widget_6");
    widget_6->setMinimumHeight(20);
    verticalLayout_7->addWidget(widget_6);
    auto* verticalLayout_9 = layoutOf<QVBoxLayout>(widget_6, "verticalLayout_9", 20);
    auto* verticalLayout_15 = innerLayout<QVBoxLayout>("verticalLayout_15");
    verticalLayout_9->addLayout(verticalLayout_15);
    auto* horizontalLayout_12 = innerLayout<QHBoxLayout>("horizontalLayout_12");
    verticalLayout_15->addLayout(horizontalLayout_12);
    _reflectionContainerWidgetCurve = new ReflectionContainerWidget(widget_6);
    _reflectionContainerWidgetCurve->setObjectName(QStringLiteral("_reflectionContainerWidgetCurve"));
    _reflectionContainerWidgetCurve->setMinimumSize(220, 220);
    _reflectionContainerWidgetCurve->setStyleSheet(QStringLiteral("diagram"));
    horizontalLayout_12->addWidget(_reflectionContainerWidgetCurve);
    verticalLayout_6->addWidget(widget);
    _stackedWidget->addWidget(_trendViewPage);

    _noEntryPage = made<QWidget>(_stackedWidget, "_noEntryPage");
    _noEntryPage->setStyleSheet(QStringLiteral("miniframe"));
    auto* noEntryLayout = layoutOf<QVBoxLayout>(_noEntryPage, "verticalLayout_noEntry");
    label_4 = made<QLabel>(_noEntryPage, "label_4");
    label_4->setPixmap(QPixmap(QStringLiteral(":/Preview-Not-available-70x70.png")));
    label_4->setAlignment(Qt::AlignCenter);
    noEntryLayout->addWidget(label_4);
    _stackedWidget->addWidget(_noEntryPage);

    _emptyWidgetPage = made<QWidget>(_stackedWidget, "_emptyWidgetPage");
    auto* emptyLayout = layoutOf<QVBoxLayout>(_emptyWidgetPage, "verticalLayout_empty");
    _emptyWidget = made<QWidget>(_emptyWidgetPage, "_emptyWidget");
    emptyLayout->addWidget(_emptyWidget);
    _stackedWidget->addWidget(_emptyWidgetPage);
    _stackedWidget->setCurrentIndex(0);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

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
    _displayNamesComboBox->addItems(m_model->displayNames());
    if (EditionFacts* facts = EditionFacts::instance())
        lblTrendingIcon->setPixmap(QPixmap(facts->workflowButtonResourcePrefix() + QStringLiteral("Trending-icon-75x75.png")));

    connect(m_model, &DisplayQATrendsModel::sgUpdateView, this, &DisplayQATrendsView::onUpdateView);
    connect(_displayNamesComboBox, qOverload<int>(&QComboBox::currentIndexChanged), m_model,
            &DisplayQATrendsModel::onDisplayIndexChanged);
    connect(m_plot, &TrendingCurvePlot::sgRemoveDate, m_model, &DisplayQATrendsModel::onRemoveDate);
    connect(m_model, &DisplayQATrendsModel::enableResetButton, this, &DisplayQATrendsView::onEnableResetButton);
}

DisplayQATrendsView::~DisplayQATrendsView() = default;

void DisplayQATrendsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_model->onViewShown();
    _displayNamesComboBox->setCurrentIndex(m_model->currentIndex());
    EditionFacts* facts = EditionFacts::instance();
    QSettings settings(facts ? facts->organizationName() : QCoreApplication::organizationName(),
                       facts ? facts->applicationName() : QCoreApplication::applicationName());
    m_plot->setThreshold(settings.value(QStringLiteral("DisplayQAAverageDeltaEThreshold"), 1.0).toDouble());
}

void DisplayQATrendsView::onUpdateView()
{
    m_plot->setTrendData(m_model->trendData());
}

void DisplayQATrendsView::on__resetTrendDataButton_clicked(bool)
{
    m_model->resetTrendData(this);
}

void DisplayQATrendsView::onEnableResetButton(bool enabled)
{
    _resetTrendDataButton->setEnabled(enabled);
}
