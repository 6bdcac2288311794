/*
 * Declares the widget that shows a display's QA history as a trend curve, along with the form
 * class that lays out its controls. The view inherits the form publicly, so the form's widget
 * pointers are members of the view itself; they start as null and need setupUi before use. Updates
 * come in through the slots, and the view reports back to the workflow through its two signals.
 */
#pragma once

#include "WorkflowTypes.h"

#include <QWidget>

class DisplayQATrendsModel;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ReflectionContainerWidget;
class TrendingCurvePlot;

namespace Ui {

// The trends step: a title row, then the display list with Reset over the
// plot's container; two spare stack pages (no entry, empty).
class DisplayQATrendsForm
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QHBoxLayout* horizontalLayout_55 = nullptr;
    QHBoxLayout* horizontalLayout_41 = nullptr;
    QWidget* widget_3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lblTrendingIcon = nullptr;
    QLabel* _titleLabel = nullptr;
    QStackedWidget* _stackedWidget = nullptr;
    QWidget* _trendViewPage = nullptr;
    QWidget* _curveWidget = nullptr;
    QWidget* widget_5 = nullptr;
    QComboBox* _displayNamesComboBox = nullptr;
    QPushButton* _resetTrendDataButton = nullptr;
    QWidget* widget = nullptr;
    QWidget* widget_6 = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidgetCurve = nullptr;
    QWidget* _noEntryPage = nullptr;
    QLabel* label_4 = nullptr;
    QWidget* _emptyWidgetPage = nullptr;
    QWidget* _emptyWidget = nullptr;
};

}

// The QA trends step: the QA history of one display over time.
class DisplayQATrendsView : public QWidget, public Ui::DisplayQATrendsForm
{
    Q_OBJECT
public:
    explicit DisplayQATrendsView(DisplayQATrendsModel* model);
    ~DisplayQATrendsView() override;

    // Hands out the view's own pointer, which starts as null, so test it before use.
    TrendingCurvePlot* plot() const { return m_plot; }

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgRebuildAssetView(eWorkflowType type);

public slots:
    void onUpdateView();
    // The name follows Qt's on_object_signal pattern, so connectSlotsByName can bind it to the
    // button named _resetTrendDataButton. Renaming just one of the two breaks that binding without
    // a compile error.
    void on__resetTrendDataButton_clicked(bool checked);
    void onEnableResetButton(bool enabled);

protected:
    void showEvent(QShowEvent* event) override;

private:
    DisplayQATrendsModel* m_model;
    TrendingCurvePlot* m_plot = nullptr;
};
