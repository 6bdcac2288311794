/*
 * Writes a chart's patches as lines of tab-separated numbers and reads such lines back. Saving
 * looks at the first patch to find the blocks on offer, asks the user only when there is a choice,
 * and builds the text in memory before it touches the file. Loading tells the blocks from the
 * field count of the first line and holds the other lines to it. Both directions share info: it
 * must be set before writePatchLine or parseLine runs, since they take the blocks from it.
 */
#include "TabDelimitedFileDialog.h"

#include "TestChartInfo.h"
#include "WholeFile.h"

#include <CGATSFile.h>
#include <CGATSWriting.h>
#include <Exception.h>
#include <LabColorValue.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <Patch.h>
#include <SelectMeasurementConditionDialog.h>
#include <SpectralColorValue.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <QtMath>

namespace {
// Throws a pointer, so a handler has to catch Exception*. The text must be a string literal,
// because it is joined to the format at compile time.
#define FAIL_WRITE(text) throw new Exception(QStringLiteral("%1 -> " text).arg(LOG_LOCATION))

bool firstValue(const Quvx::Patch& patch, QuvColorSpace space, Quvx::ColorValue*& value)
{
    Quvx::MeasuredColorValue* measured = nullptr;
    return CGATSFile::firstMeasuredValueWith(patch, {space}, measured) && measured->color().colorValue(space, value);
}

// A run of blanks and tabs counts as one separator and empty parts are dropped, so the padding and
// the closing tab of writePatchLine make no extra fields. The results point into line, which must
// outlive them unchanged.
QVector<QStringRef> fieldsOf(const QString& line)
{
    return line.splitRef(QRegExp(QStringLiteral("[ \\t]+")), Qt::SkipEmptyParts);
}

// Moves next past what it reads, so successive calls take the blocks in file order. It returns
// fewer values when the fields run out, and text that is not a number reads as 0.
QVector<double> numbers(const QVector<QStringRef>& fields, int& next, int count)
{
    QVector<double> values;
    for (int i = 0; i < count && next < fields.size(); ++i)
        values.append(fields.at(next++).toDouble());
    return values;
}
}

TabDelimitedFileDialog::TabDelimitedFileDialog(TestChartInfo* chart, const TabDelimitedInfo& record, QWidget* parent)
    : QDialog(parent)
    , info(record)
    , m_chart(chart)
{
    // Connects the on__ slots by their names, so renaming a widget or a slot alone cuts its link
    // to info.
    setupUi(this);
    const QSignalBlocker blocker(_inkColorSpaceComboBox);
    _inkColorSpaceComboBox->setCurrentIndex(info.inkColorSpaceIndex);
}

void TabDelimitedFileDialog::showEvent(QShowEvent* event)
{
    // Qt keeps override cursors on a stack; the flag stops later shows from taking off another
    // one.
    if (!m_cursorRestored) {
        QApplication::restoreOverrideCursor();
        m_cursorRestored = true;
    }
    QDialog::showEvent(event);
}

void TabDelimitedFileDialog::on__inkColorsCheckBox_stateChanged(int state)
{
    info.writeInkColorValues = state == Qt::Checked;
}

void TabDelimitedFileDialog::on__LabCheckBox_stateChanged(int state)
{
    info.writeLab = state == Qt::Checked;
}

void TabDelimitedFileDialog::on__spectrumCheckBox_stateChanged(int state)
{
    info.writeSpectrum = state == Qt::Checked;
}

void TabDelimitedFileDialog::on__inkColorSpaceComboBox_activated(int index)
{
    info.inkColorSpaceIndex = index;
}

// Only the first patch is examined. Its number of coordinates must fit the chosen ink space: index
// 1, CMYK, needs 4.
bool TabDelimitedFileDialog::hasDeviceData() const
{
    Quvx::ColorValue* target = nullptr;
    return m_chart->patchCount() > 0 && m_chart->patchesRef().first().targetColor(target)
        && target->coordinates().size() == info.inkColorSpaceIndex + 3;
}

bool TabDelimitedFileDialog::hasLabData() const
{
    if (m_chart->patchCount() == 0)
        return false;
    const Quvx::Patch& first = m_chart->patchesRef().first();
    Quvx::ColorValue* value = nullptr;
    if (firstValue(first, kQuvColorSpace_Lab, value) && value->coordinates().size() == 3)
        return true;
    // Without a stored Lab value, a spectrum will do if it converts under the same illuminant and
    // observer that writePatchLine uses.
    Quvx::LabColorValue lab;
    return firstValue(first, kQuvColorSpace_Spectral, value)
        && static_cast<Quvx::SpectralColorValue*>(value)->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg)
        && lab.coordinates().size() == 3;
}

bool TabDelimitedFileDialog::hasSpectralData() const
{
    Quvx::ColorValue* value = nullptr;
    // 36 is also the number of spectral fields that loading expects.
    return m_chart->patchCount() > 0 && firstValue(m_chart->patchesRef().first(), kQuvColorSpace_Spectral, value)
        && value->coordinates().size() == 36;
}

bool TabDelimitedFileDialog::saveFile(const QString& fileName)
{
    const bool device = hasDeviceData();
    const bool lab = hasLabData();
    const bool spectrum = hasSpectralData();
    // Set directly as well as through the boxes, because setChecked emits stateChanged only when
    // the state changes; a box already in the right state would leave info as it was.
    info.writeInkColorValues = device;
    info.writeLab = lab;
    info.writeSpectrum = spectrum;
    _inkColorsCheckBox->setChecked(device);
    _LabCheckBox->setChecked(lab);
    _spectrumCheckBox->setChecked(spectrum);
    _inkColorsCheckBox->setEnabled(false);
    _inkColorSpaceComboBox->setEnabled(false);
    _LabCheckBox->setEnabled(lab);
    _LabLabel->setEnabled(lab);
    _spectrumCheckBox->setEnabled(spectrum);
    _spectrumLabel->setEnabled(spectrum);
    // Without device values, or without any measured block, there is nothing to choose and the
    // file is written without showing the dialog.
    if (device && (lab || spectrum)) {
        QApplication::restoreOverrideCursor();
        if (exec() != QDialog::Accepted)
            return true;
    }
    // The text is completed in memory first, so a patch that fails halfway does not leave a partly
    // written file.
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    const bool written = writeTabDelimitedData(stream);
    // The stream buffers its output; without the flush the end of the text could be missing from
    // bytes.
    stream.flush();
    return written && WholeFile::write(fileName, bytes);
}

// Failures inside the step travel as exceptions: FAIL_WRITE throws an Exception pointer, while a
// patch without device values throws a plain false.
bool TabDelimitedFileDialog::writeTabDelimitedData(QTextStream& stream)
{
    return CGATSWriting::runWritingStep(
        [&] {
            if (m_chart->patchCount() == 0)
                FAIL_WRITE("Error: getTestChartPatches() <= 0 in writeTabDelimitedData()");
            for (const Quvx::Patch& patch : qAsConst(m_chart->patchesRef()))
                writePatchLine(stream, patch);
        },
        LOG_LOCATION, QStringLiteral("Unknown error in writeTabDelimitedData("));
}

// The order of device values, Lab and spectrum is the one parseLine relies on, as the file has no
// header to name its columns.
void TabDelimitedFileDialog::writePatchLine(QTextStream& stream, const Quvx::Patch& patch)
{
    // Pads on the left and ends with a tab, so 50 at width 8 becomes three blanks and 50.00, and
    // the last value of a line has a tab after it too.
    const auto put = [&stream](double value, int width, int decimals) {
        stream << QStringLiteral("%1").arg(value, width, 'f', decimals) << '\t';
    };
    if (info.writeInkColorValues) {
        Quvx::ColorValue* target = nullptr;
        if (!patch.targetColor(target))
            throw false;
        for (double value : target->coordinates())
            put(value, 8, 2);
    }
    // Starts as null and is tested before each use, as the patch may have no colour for the
    // selected condition.
    Quvx::MeasuredColorValue* measured = nullptr;
    patch.measuredColor(eIlluminationMode(m_chart->selectedMeasurementCondition()), measured);
    if (info.writeLab) {
        Quvx::ColorValue* value = nullptr;
        Quvx::LabColorValue lab;
        // A stored Lab value takes precedence; the spectrum is converted only when there is none.
        if (measured && measured->color().colorValue(kQuvColorSpace_Lab, value)) {
            lab = *static_cast<Quvx::LabColorValue*>(value);
        } else if (measured && measured->color().colorValue(kQuvColorSpace_Spectral, value)) {
            if (!static_cast<Quvx::SpectralColorValue*>(value)->convertTo(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg))
                FAIL_WRITE("writeTabDelimitedData() : error converting to Lab");
        } else {
            FAIL_WRITE("writeTabDelimitedData() : did not find spectrals or labs.");
        }
        if (lab.coordinates().size() == 3) {
            for (double v : lab.coordinates())
                put(v, 8, 2);
        }
    }
    if (info.writeSpectrum) {
        Quvx::ColorValue* value = nullptr;
        if (!measured || !measured->color().colorValue(kQuvColorSpace_Spectral, value))
            FAIL_WRITE("writeTabDelimitedData() : did not find spectral measured color.");
        for (double v : value->coordinates())
            put(v, 10, 4);
    }
    stream << '\n';
}

// True when nothing follows the first readLine. That is so for a file whose lines end in bare
// carriage returns, which QTextStream does not split, but also for an empty file or a real single
// line. A file that cannot be opened gives false.
bool TabDelimitedFileDialog::readsAsSingleLine(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.readLine();
    return stream.atEnd();
}

// Besides 0 and 2 it can return 1, when the chart has gone while the condition was being asked
// for.
int TabDelimitedFileDialog::loadFile(const QString& fileName, TestChartInfo* chart, bool askCondition)
{
    return loadLines(fileName, chart, askCondition, true);
}

// The line-feed copy is made at most once per call.
int TabDelimitedFileDialog::loadLines(const QString& fileName, TestChartInfo* chart, bool askCondition, bool mayCopy)
{
    QFile file(fileName);
    if (!WholeFile::isReadableDocument(fileName, WholeFile::MaxDocumentBytes)
        || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Unable to load file: %1").arg(fileName));
        return 2;
    }
    if (mayCopy && readsAsSingleLine(fileName)) {
        file.close();
        const QString copy = CGATSFile::normalizeLineEndings(fileName);
        // Passing false ends the recursion: a file that really has one line still reads as a
        // single line in the copy.
        const int loaded = loadLines(copy, chart, askCondition, false);
        if (!copy.isEmpty())
            QFile::remove(copy);
        return loaded;
    }
    QTextStream stream(&file);
    QString line = stream.readLine();
    const int fieldCount = fieldsOf(line).size();
    const int space = chart->colorSpace;
    info.inkColorSpaceIndex = space;
    // Device values alone, with 3 Lab values, with 36 spectral values, or with both. For CMYK,
    // space 1, that is 4, 7, 40 or 43 fields. The flags below depend on this order: Lab is in
    // entries 1 and 3, the spectrum from entry 2 on.
    const QVector<int> layouts{space + 3, space + 6, space + 39, space + 42};
    const int layout = layouts.indexOf(fieldCount);
    if (layout < 0)
        return 2;
    info.writeInkColorValues = true;
    info.writeLab = layout == 1 || layout == 3;
    info.writeSpectrum = layout >= 2;
    if (askCondition) {
        // The chart belongs to a workflow that may go while the question is open: the load then ends as cancelled.
        const QPointer<TestChartInfo> kept(chart);
        SelectMeasurementConditionDialog dialog;
        dialog.setParent(nullptr);
        dialog.exec();
        if (!kept)
            return 1;
        chart->setSelectedMeasurementCondition(dialog.selectedCondition);
    }
    // Comes after the layout check and the question, so a file refused by its first line or a load
    // ended there keeps the old patches.
    chart->patchesRef().clear();
    // line still holds the first line, which is data too. At the end readLine returns a null
    // string; a blank line is empty but not null, has no fields and makes the load fail.
    while (!line.isNull()) {
        const QVector<QStringRef> fields = fieldsOf(line);
        if (fields.size() != fieldCount || !parseLine(fields, chart))
            return 2;
        line = stream.readLine();
    }
    const int n = chart->patchCount();
    // Makes a nearly square grid, filled row by row: 10 patches get 4 columns and 3 rows, and the
    // last one sits in row 2, column 1. The minimum of 1 keeps the divisions below valid when
    // there are no patches.
    const int columns = qMax(1, qCeil(qSqrt(double(n))));
    for (int k = 0; k < n; ++k) {
        Quvx::PatchLocation& location = chart->patchesRef()[k].location;
        location.page = 1;
        location.row = k / columns;
        location.column = k % columns;
    }
    chart->setNumberOfRows((n + columns - 1) / columns);
    chart->setNumberOfColumns(columns);
    chart->setNumberOfPages(1);
    return 0;
}

bool TabDelimitedFileDialog::parseLine(const QVector<QStringRef>& fields, TestChartInfo* chart)
{
    const int space = info.inkColorSpaceIndex;
    int next = 0;
    // A colour space outside 0 to 5 takes no fields at all.
    Quvx::ColorValue* target = CGATSFile::deviceColorValue(numbers(fields, next, space >= 0 && space <= 5 ? space + 3 : 0));
    if (!target)
        return false;
    Quvx::Patch patch;
    patch.addTargetColor(target);
    const auto condition = eIlluminationMode(chart->selectedMeasurementCondition());
    auto* measured = new Quvx::MeasuredColorValue(condition, &patch);
    if (info.writeLab) {
        const QVector<double> lab = numbers(fields, next, 3);
        // The file does not state its viewing conditions, so Lab is read as D50 and 2 degrees, the
        // same that writing uses for converted spectra.
        measured->addColorValue(new Quvx::LabColorValue(lab, kQuvIlluminant_D50, kQuvObserver_CIE1931_2deg));
    }
    if (info.writeSpectrum)
        measured->addColorValue(new Quvx::SpectralColorValue(numbers(fields, next, 36), KOVA));
    // A line with device values only leaves measured empty. It is then deleted here, since it was
    // never handed to the patch.
    if (measured->color().isEmpty())
        delete measured;
    else
        patch.addMeasuredColor(measured);
    chart->patchesRef().append(patch);
    return true;
}
