#pragma once

#include "WorkflowTypes.h"
#include "ColorValueTypes.h"

#include <QWidget>

class LinkProfileWorkflow;
class QLabel;
class TestChartInfo;
class QStackedWidget;

// The source (step 45) or destination (step 44) profile page of the
// device-link workflow. The profile and its data live in the current
// LinkProfileWorkflow; the page shows them and loads dropped profiles.
class SelectProfilesView : public QWidget
{
    Q_OBJECT
public:
    explicit SelectProfilesView(bool isSource, QWidget* parent = nullptr);

    int side() const { return m_side; }
    eWorkflowStep step() const { return m_step; }
    // Data-set names used in the page's texts, kept in lower case.
    void setDataSetLabelA(const QString& label) { m_dataSetLabelA = label.toLower(); }
    void setDataSetLabelB(const QString& label) { m_dataSetLabelB = label.toLower(); }
    const QString& dataSetLabelA() const { return m_dataSetLabelA; }
    const QString& dataSetLabelB() const { return m_dataSetLabelB; }

    QStackedWidget* profileViewStackedWidget() const { return m_stack; }
    QWidget* profilePromptPage() const { return m_promptPage; }
    QWidget* optionsPage() const { return m_optionsPage; }

public slots:
    void onProfileDropped(QString profilePath);
    void onIlluminationChanged(eIlluminationMode mode);
    void onUpdateView();

signals:
    void sgWorkflowStepSetGreen(eWorkflowStep step, bool setGreen);
    void sgUpdateMetaInfoSource(QString text);
    void sgUpdateMetaInfoDestination(QString text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* addRow(QWidget* page, const QString& name, const QString& caption);
    void showLoaded(LinkProfileWorkflow& workflow, TestChartInfo& chart);
    void showEmpty();
    void emitMetaInfo(const QString& text);
    bool emitColorSpaceName(LinkProfileWorkflow& workflow);

    int m_side;
    eWorkflowStep m_step;
    QString m_dataSetLabelA;
    QString m_dataSetLabelB;
    QLabel* m_titleLabel;
    QStackedWidget* m_stack;
    QWidget* m_promptPage;
    QWidget* m_optionsPage;
    QLabel* m_measurementGeometry;
    QLabel* m_printerInfo;
    QLabel* m_printerType;
    QLabel* m_paperInfo;
    QLabel* m_paperType;
};
