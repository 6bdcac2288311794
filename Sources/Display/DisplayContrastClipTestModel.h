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

// The automatic check that the display's contrast setting does not clip the
// highlights: white and light grey three times; the last pair decides and
// the verdict goes into the options record.
class DisplayContrastClipTestModel : public QObject, public PreCalibrationPageModel
{
    Q_OBJECT
public:
    DisplayContrastClipTestModel(DisplayProfileOptionsInfo* options, PreCalContrastModel* contrast);
    ~DisplayContrastClipTestModel() override;

    bool isPageRequired() const override;
    QColor currentPatchColor() const override;
    // Stores the measurement of the current patch; true when the next patch
    // is to be measured, false after the last (evaluated) or a useless one.
    bool addMeasurement(const Quvx::MeasuredColorValue& measured) override;
    int displayIndex() const override;

    int index() const { return m_index; }
    const QList<Quvx::Patch*>& patches() const { return m_patches; }

signals:
    void sgClipTestComplete();

public slots:
    // Starts again at the first patch with fresh patches.
    void onPageShown() override;

private:
    void clearPatches();

    DisplayProfileOptionsInfo* m_options;
    PreCalContrastModel* m_contrast;
    int m_index = 0;
    QList<Quvx::Patch*> m_patches;
};
