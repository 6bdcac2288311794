#pragma once

#include "ColorChoiceTypes.h"
#include "DisplayOptionNames.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace DeltaEPreference {
// The formula of the native settings: when "Japan Color Certification" is
// set, the first of "2000", "76", "94", "CMC" that "DeltaE Type" (default
// defaultName) holds; otherwise, or when it holds none, fallback.
eDeltaEType preferred(const QString& defaultName, eDeltaEType fallback);
}

namespace Ui {

// The widgets of the pass/fail badge: a separator line above a "Result" row
// with the verdict text and its icon.
class CriteriaPassFailForm
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* line;
    QWidget* _passFailWidget;
    QHBoxLayout* horizontalLayout_2;
    QHBoxLayout* horizontalLayout;
    QLabel* _analysisPassFailButton;
    QLabel* _resultsPassFailValLabel;
    QLabel* _resultsPassFailTestLbl;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// The widgets of the criteria selector: a collapsible "Analysis Criteria"
// header over the rows of the colour-difference formula, observer and illuminant.
class CriteriaSelectorForm
{
public:
    QVBoxLayout* verticalLayout_2;
    QFrame* line_5;
    QHBoxLayout* horizontalLayout_4;
    QPushButton* _dataAnalysisButton;
    QWidget* _criteriaWidget;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* horizontalLayout_5;
    QLabel* _deltaELabel;
    QComboBox* _deltaECbx;
    QHBoxLayout* horizontalLayout_6;
    QLabel* _observerLabel;
    QComboBox* _observerComboBox;
    QHBoxLayout* horizontalLayout_7;
    QLabel* _illuminantLabel;
    QComboBox* _illuminantComboBox;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

} // namespace Ui

// The QA report page's verdict: PASS or FAIL with its icon, or "N/A".
class CriteriaPassFailWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CriteriaPassFailWidget(QWidget* parent = nullptr);

public slots:
    void onSetCriteriaResult(bool pass);
    void onClearCriteriaResult();

private:
    Ui::CriteriaPassFailForm ui;
};

// The data compare page's choice of colour-difference formula, observer and
// illuminant; each choice is announced at once.
class CriteriaSelectorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CriteriaSelectorWidget(QWidget* parent = nullptr);

    eDeltaEType deltaEType = DeltaE2000;

signals:
    void sgSetDeltaEType(eDeltaEType deType, bool performAnalysis);
    void sgSetObserverAngle(int angle);
    void sgSetIlluminant(eCIEIlluminant illuminant);

private slots:
    void on__observerComboBox_currentIndexChanged(int index);
    void on__illuminantComboBox_currentIndexChanged(int index);
    void on__deltaECbx_currentIndexChanged(int index);
    void on__dataAnalysisButton_clicked(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::CriteriaSelectorForm ui;
};
