#pragma once

#include "TabDelimitedInfo.h"
#include "ui_TabDelimitedFileDialog.h"

#include <QDialog>

class QTextStream;
class TestChartInfo;

namespace Quvx {
class Patch;
}

// Tab-delimited text of a chart: one line per patch with its device values,
// L*a*b* and spectrum, no header. Saves (asking which measured blocks when
// there is a choice) and loads such files.
class TabDelimitedFileDialog : public QDialog, public Ui::TabDelimitedFileForm
{
    Q_OBJECT
public:
    TabDelimitedFileDialog(TestChartInfo* chart, const TabDelimitedInfo& info, QWidget* parent);

    // True when written or cancelled; false when writing failed.
    bool saveFile(const QString& fileName);
    bool writeTabDelimitedData(QTextStream& stream);
    // 0 read into the chart, 2 unreadable or not of the format.
    int loadFile(const QString& fileName, TestChartInfo* chart, bool askCondition);

    bool hasLabData() const;
    bool hasSpectralData() const;
    static bool readsAsSingleLine(const QString& fileName);

    TabDelimitedInfo info;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on__inkColorsCheckBox_stateChanged(int state);
    void on__LabCheckBox_stateChanged(int state);
    void on__spectrumCheckBox_stateChanged(int state);
    void on__inkColorSpaceComboBox_activated(int index);

private:
    bool hasDeviceData() const;
    int loadLines(const QString& fileName, TestChartInfo* chart, bool askCondition, bool mayCopy);
    bool parseLine(const QVector<QStringRef>& fields, TestChartInfo* chart);
    void writePatchLine(QTextStream& stream, const Quvx::Patch& patch);

    TestChartInfo* m_chart;
    bool m_cursorRestored = false;
};
