#pragma once

#include "BaseDeviceView.h"

class DisplayMaxContrastPageModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;

// A black full-screen page that asks the user to turn the display's contrast
// to its maximum and waits for Next or Previous; it measures nothing.
class DisplayMaxContrastPageView : public BaseDeviceView
{
    Q_OBJECT
public:
    DisplayMaxContrastPageView(DisplayMaxContrastPageModel* model, QWidget* parent);
    ~DisplayMaxContrastPageView() override;

    // Shows the page; the page stack's start.
    void clearMeasureFlags(ePageAction action) override;
    virtual void hidePage();

    MonitorCalibrationIndicatorWindow* indicatorWindow() const { return m_indicator; }
    QLabel* instructionLabel() const { return m_instructionLabel; }

public slots:
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    DisplayMaxContrastPageModel* m_model;
    MonitorCalibrationIndicatorWindow* m_indicator;
    QLabel* m_instructionLabel;
};
