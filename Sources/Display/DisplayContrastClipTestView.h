#pragma once

#include "PreCalibrationPageView.h"

class DisplayContrastClipTestModel;

// The full-screen page of the contrast clip test: paints white and grey in
// turn, measures each and goes on by itself after the last; only Previous
// is offered.
class DisplayContrastClipTestView : public PreCalibrationPageView
{
    Q_OBJECT
public:
    DisplayContrastClipTestView(DisplayContrastClipTestModel* model, const std::string& deviceIdentifier,
                                QWidget* parent);

    DisplayContrastClipTestModel* model() const { return m_model; }
    QLabel* waitLabel() const { return infoLabel(); }

public slots:
    void onClipTestComplete();

protected:
    QString measuringText() const override;

private:
    DisplayContrastClipTestModel* m_model;
};
