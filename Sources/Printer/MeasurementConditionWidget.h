#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TestChartInfo;

// The widget tree of the calibration-standard panel, in the shape of a
// generated form.
class Ui_MeasurementConditionWidget
{
public:
    QVBoxLayout* verticalLayout;
    QWidget* dcsWidget;
    QHBoxLayout* horizontalLayout_2;
    QLabel* lblMpp_2;
    QLabel* _calibrationLbl;
    QWidget* calibrationMatchWidget;
    QHBoxLayout* horizontalLayout;
    QLabel* label;
    QLabel* _reasonLbl;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// Shows the instrument calibration standard of the data on a page and warns
// when the standard of the measurement differs from that of the reference.
class MeasurementConditionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MeasurementConditionWidget(QWidget* parent = nullptr);

    // "?" and the default names of the two data sets.
    void clear();
    void setTestChartInfo(const TestChartInfo& chart);
    void setMeasurementCalibration(int standard);
    void setReferenceCalibration(int standard);
    void setMismatchCheck(bool check) { m_mismatchCheck = check; }
    // 0 the label follows the measurement's standard, 1 the reference's.
    void setDisplayedCalibration(int which);
    // Names of the two data sets in the mismatch text.
    void setMeasurementDataName(const QString& name) { m_measurementName = name; }
    void setReferenceDataName(const QString& name) { m_referenceName = name; }
    const QString& measurementDataName() const { return m_measurementName; }
    const QString& referenceDataName() const { return m_referenceName; }

    int measurementCalibration() const { return m_measurementCalibration; }
    int referenceCalibration() const { return m_referenceCalibration; }
    bool hasData() const { return m_hasData; }
    const Ui_MeasurementConditionWidget& form() const { return m_form; }

public slots:
    void onUpdateWidget();

private:
    void showStandard(int standard);

    Ui_MeasurementConditionWidget m_form;
    int m_measurementCalibration = -1;
    int m_referenceCalibration = -1;
    bool m_hasData = false;
    bool m_mismatchCheck = true;
    QString m_measurementName;
    QString m_referenceName;
    bool m_followChoice = false;
    bool m_showMeasurement = false;
    QMap<int, QString> m_standardNames;
};
