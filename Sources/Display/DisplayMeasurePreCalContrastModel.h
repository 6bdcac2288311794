#pragma once

#include "Patch.h"
#include "PreCalibrationPageModel.h"

#include <QColor>
#include <QList>
#include <QObject>

class DisplayProfileOptionsInfo;
class PreCalContrastModel;

namespace Quvx {
class MeasuredColorValue;
}

// White and near-white grey measured in turn while the user turns the
// display's contrast; after each pair the contrast gauge moves.
class DisplayMeasurePreCalContrastModel : public QObject, public PreCalibrationPageModel
{
    Q_OBJECT
public:
    DisplayMeasurePreCalContrastModel(DisplayProfileOptionsInfo* options, PreCalContrastModel* contrast);

    bool isPageRequired() const override;
    int displayIndex() const override;
    QColor currentPatchColor() const override;
    // Stores the measurement of the current patch; true: measure the next.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured) override;

    int index() const { return m_index; }
    const QList<Quvx::Patch>& patches() const { return m_patches; }

signals:
    void sgUpdateContrastIndicator(double indicatorValur);

public slots:
    // The reference pair is taken again; white first.
    void onPageShown() override;

private:
    DisplayProfileOptionsInfo* m_options;
    PreCalContrastModel* m_contrast;
    int m_index = 0;
    QList<Quvx::Patch> m_patches;
};
