#include "ModalToAnswer.h"

#include <AppLayout.h>
#include <CGATSOptionsDialog.h>
#include <CGATSWrapper.h>
#include <CmykColorValue.h>
#include <FileUtilities.h>
#include <LabColorValue.h>
#include <LightingParametersModel.h>
#include <Logger.h>
#include <MeasuredColorValue.h>
#include <PalimorSettings.h>
#include <Patch.h>
#include <ProfilesDirectory.h>
#include <SpectralColorValue.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <XYZColorValue.h>

#include <QTemporaryDir>
#include <QtTest>

namespace {

enum Measured { LabOnly = 1, Spectrum = 2, Xyz = 4 };

// A chart of n patches measured under the conditions; patch `unmeasured`
// (from 0) has no measurement; CMYK targets only when asked.
void fillChart(TestChartInfo& chart, int n, int kinds, const QList<eIlluminationMode>& conditions,
               bool withTargets = true, int unmeasured = -1)
{
    Quvx::PatchList_t patches;
    for (int k = 0; k < n; ++k) {
        Quvx::Patch patch;
        if (withTargets)
            patch.addTargetColor(new Quvx::CmykColorValue(QVector<double>{10.0 * k, 0, 0, 0}));
        for (eIlluminationMode condition : conditions) {
            if (k == unmeasured)
                break;
            auto* measured = new Quvx::MeasuredColorValue(condition, &patch);
            if (kinds & LabOnly)
                measured->addColorValue(new Quvx::LabColorValue(50.0 + k, 10.0, -10.0));
            if (kinds & Spectrum)
                measured->addColorValue(new Quvx::SpectralColorValue(QVector<double>(36, 0.3 + 0.01 * k), KOVA));
            if (kinds & Xyz)
                measured->addColorValue(new Quvx::XYZColorValue(20.0, 21.0, 22.0));
            patch.addMeasuredColor(measured);
        }
        patches.append(patch);
    }
    chart.setCorePatches(patches);
}

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName(QStringLiteral("Logger.txt")));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}

// The custom CGATS options dialog: what it offers for a chart's data and
// what each control does to the record and the stored settings.
class tst_CGATSOptionsDialog : public QObject
{
    Q_OBJECT
private slots:
    // The profiles directory copies the staged tree's built-in profiles.
    void initTestCase() { AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin")); }
    void chartWithoutPatchesShowsRecord();
    void offersMeasuredConditions_data();
    void offersMeasuredConditions();
    void enablesOptionsByFirstPatchData_data();
    void enablesOptionsByFirstPatchData();
    void controlsChangeRecord();
    void offersViewingIlluminants();
    void densitySettingOutlastsCancel();
    void generatesTargetColorsThroughProfile();
    void generationStopsAtUnmeasuredPatch();
    void generationRefusesNonProfile();
    void customSaveAsksForOptions();
};

void tst_CGATSOptionsDialog::chartWithoutPatchesShowsRecord()
{
    TestChartInfo chart;
    CGATSOptionsInfo record;
    record.cgatsVersion = 0;
    record.measurementCondition = 1;
    record.writeXYZ = true;
    record.writeSpectrum = false;
    record.writeDensity = true;
    record.writeInkColorValues = false;
    record.use0_1Scale = false;
    record.usePeriodSeparator = false;
    CGATSOptionsDialog dialog(&chart, record, nullptr);
    QCOMPARE(items(dialog._measurementConditionComboBox), QStringList{"Save all available data sets"});
    QCOMPARE(dialog.options.measurementCondition, -1);
    QCOMPARE(dialog.options.cgatsVersion, 2);
    QCOMPARE(dialog.lblColorSpace->text(), QStringLiteral("CMYK"));
    QVERIFY(!dialog._generateTargetColorsButton->isHidden());
    const QList<QWidget*> options{dialog._xyzCheckBox,      dialog._LabCheckBox,      dialog._spectrumCheckBox,
                                  dialog._densityCheckBox,  dialog._inkColorsCheckBox, dialog._cbCieObservers,
                                  dialog._minusPaperCheckBox, dialog._LchCheckBox,     dialog._xyYCheckBox};
    for (QWidget* option : options)
        QVERIFY2(option->isEnabled(), qPrintable(option->objectName()));
    // The range follows the spectrum box, which the record leaves unticked.
    QVERIFY(!dialog._380To730RadioButton->isEnabled() && !dialog._400To700RadioButton->isEnabled());
    QVERIFY(dialog._xyzCheckBox->isChecked());
    QVERIFY(!dialog._spectrumCheckBox->isChecked());
    QVERIFY(dialog._densityCheckBox->isChecked());
    QVERIFY(!dialog._inkColorsCheckBox->isChecked());
    QVERIFY(dialog._zeroToHundredRadioButton->isChecked());
    QVERIFY(dialog._commaRadioButton->isChecked());
    QCOMPARE(dialog._sampleNameComboBox->currentIndex(), 1);
    QVERIFY(dialog.options.writeXYZ && dialog.options.writeDensity && !dialog.options.writeSpectrum);
}

void tst_CGATSOptionsDialog::offersMeasuredConditions_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("entry");
    QTest::newRow("M1 not measured") << 1 << -1 << 0;
    QTest::newRow("M2 measured") << 2 << 2 << 2;
    QTest::newRow("every condition") << -1 << -1 << 0;
}

void tst_CGATSOptionsDialog::offersMeasuredConditions()
{
    QFETCH(int, condition);
    QFETCH(int, chosen);
    QFETCH(int, entry);
    TestChartInfo chart;
    fillChart(chart, 2, Spectrum, {ILLUMINATION_M0, ILLUMINATION_M2});
    CGATSOptionsInfo record;
    record.measurementCondition = condition;
    CGATSOptionsDialog dialog(&chart, record, nullptr);
    QCOMPARE(items(dialog._measurementConditionComboBox),
             (QStringList{"Save all available data sets", "M0 (UV Included)", "M2 (UV Excluded)"}));
    QCOMPARE(dialog._measurementConditionComboBox->currentIndex(), entry);
    QCOMPARE(dialog.options.measurementCondition, chosen);
    dialog._measurementConditionComboBox->setCurrentIndex(1);
    QCOMPARE(dialog.options.measurementCondition, 0);
}

void tst_CGATSOptionsDialog::enablesOptionsByFirstPatchData_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("writeLab");
    QTest::addColumn<bool>("xyzEnabled");
    QTest::addColumn<bool>("labTicked");
    QTest::addColumn<bool>("spectralEnabled");
    QTest::newRow("Lab only, record asks for Lab") << int(LabOnly) << true << false << true << false;
    QTest::newRow("Lab only, record without Lab") << int(LabOnly) << false << false << false << false;
    QTest::newRow("XYZ only") << int(Xyz) << true << true << false << false;
    QTest::newRow("spectrum") << int(Spectrum) << true << true << true << true;
    QTest::newRow("spectrum, record without Lab") << int(Spectrum) << false << true << false << true;
}

void tst_CGATSOptionsDialog::enablesOptionsByFirstPatchData()
{
    QFETCH(int, kinds);
    QFETCH(bool, writeLab);
    QFETCH(bool, xyzEnabled);
    QFETCH(bool, labTicked);
    QFETCH(bool, spectralEnabled);
    PalimorSettings::instance()->setIncludeDensity(true);
    TestChartInfo chart;
    fillChart(chart, 3, kinds, {ILLUMINATION_M0});
    CGATSOptionsInfo record;
    record.writeLab = writeLab;
    record.writeDensity = true;
    record.writeXYZ = true;
    CGATSOptionsDialog dialog(&chart, record, nullptr);
    QCOMPARE(dialog._xyzCheckBox->isEnabled(), xyzEnabled);
    QCOMPARE(dialog._xyYLabel->isEnabled(), xyzEnabled);
    QVERIFY(dialog._xyzCheckBox->isChecked());
    QCOMPARE(dialog._LabCheckBox->isChecked(), labTicked);
    QCOMPARE(dialog.options.writeLab, labTicked);
    QCOMPARE(dialog._spectrumCheckBox->isChecked(), spectralEnabled);
    QCOMPARE(dialog.options.writeSpectrum, spectralEnabled);
    const QList<QWidget*> spectral{dialog._spectrumCheckBox, dialog._densityCheckBox, dialog._minusPaperCheckBox,
                                   dialog._cbCieIlluminants, dialog._cbCieObservers, dialog._380To730RadioButton,
                                   dialog._400To700RadioButton, dialog._label_Range};
    for (QWidget* widget : spectral)
        QVERIFY2(widget->isEnabled() == spectralEnabled, qPrintable(widget->objectName()));
    QVERIFY(!dialog._densityCheckBox->isChecked());
    QVERIFY(!dialog.options.writeDensity);
    QVERIFY(!PalimorSettings::instance()->includeDensity());
    QCOMPARE(dialog._cbCieObservers->currentIndex(), 0);
    QCOMPARE(dialog.lblColorSpace->text(), QStringLiteral("CMYK"));
    QVERIFY(dialog._generateTargetColorsButton->isHidden());
}

void tst_CGATSOptionsDialog::controlsChangeRecord()
{
    TestChartInfo chart;
    fillChart(chart, 2, Spectrum, {ILLUMINATION_M0});
    CGATSOptionsDialog dialog(&chart, CGATSOptionsInfo(), nullptr);
    dialog._spectrumCheckBox->setChecked(false);
    QVERIFY(!dialog._380To730RadioButton->isEnabled() && !dialog._400To700RadioButton->isEnabled());
    QVERIFY(!dialog.options.writeSpectrum);
    dialog._spectrumCheckBox->setChecked(true);
    QVERIFY(dialog._380To730RadioButton->isEnabled() && dialog._400To700RadioButton->isEnabled());

    QCOMPARE(dialog._sampleNameComboBox->currentIndex(), 1);
    QTest::keyClick(dialog._sampleNameComboBox, Qt::Key_Up);
    QVERIFY(!dialog.options.writeSampleNameLocationCode);
    QTest::keyClick(dialog._sampleNameComboBox, Qt::Key_Down);
    QVERIFY(dialog.options.writeSampleNameLocationCode);

    QTest::keyClick(dialog._cbCieObservers, Qt::Key_Down);
    QCOMPARE(dialog.options.observer, 1);
    QTest::keyClick(dialog._cbCieObservers, Qt::Key_Up);
    QCOMPARE(dialog.options.observer, 0);

    dialog._commaRadioButton->click();
    dialog._zeroToHundredRadioButton->click();
    dialog._400To700RadioButton->click();
    QVERIFY(!dialog.options.usePeriodSeparator && !dialog.options.use0_1Scale && !dialog.options.use380_730Range);
    dialog._periodRadioButton->click();
    QVERIFY(dialog.options.usePeriodSeparator);
    QVERIFY(dialog._400To700RadioButton->isChecked() && !dialog._380To730RadioButton->isChecked());

    dialog._minusPaperCheckBox->setChecked(true);
    QVERIFY(dialog.options.writeMinusPaper && PalimorSettings::instance()->minusPaper());
    dialog._densityStandardsComboBox->setCurrentIndex(0);
    QTest::keyClick(dialog._densityStandardsComboBox, Qt::Key_Down);
    QCOMPARE(PalimorSettings::instance()->selectedDensityType(), QStringLiteral("Status E"));
    CGATSOptionsDialog reopened(&chart, CGATSOptionsInfo(), nullptr);
    QCOMPARE(reopened._densityStandardsComboBox->currentText(), QStringLiteral("Status E"));
    QCOMPARE(reopened._densityStandardsComboBox->count(), 7);

    QTimer::singleShot(0, dialog._buttonBox->button(QDialogButtonBox::Ok), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.options.cgatsVersion, 2);
}

void tst_CGATSOptionsDialog::offersViewingIlluminants()
{
    TestChartInfo chart;
    fillChart(chart, 1, Spectrum, {ILLUMINATION_M0});
    LightingParametersModel lighting(nullptr, &chart, nullptr);
    CGATSOptionsInfo record;
    record.illuminant = kQuvIlluminant_D65;
    CGATSOptionsDialog dialog(&chart, record, nullptr);

    QList<int> types;
    for (int i = 0; i < dialog._cbCieIlluminants->count(); ++i)
        types << dialog._cbCieIlluminants->itemData(i).toInt();
    QCOMPARE(types, (QList<int>{1, 3, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    QCOMPARE(dialog._cbCieIlluminants->itemText(0), QStringLiteral("CIE Illuminant D50"));
    QCOMPARE(dialog._cbCieIlluminants->itemText(11), QStringLiteral("CIE Illuminant F12"));
    QCOMPARE(dialog._cbCieIlluminants->currentIndex(), 0);
    QCOMPARE(dialog.options.illuminant, int(kQuvIlluminant_D65));

    QTest::keyClick(dialog._cbCieIlluminants, Qt::Key_Down);
    QTest::keyClick(dialog._cbCieIlluminants, Qt::Key_Down);
    QCOMPARE(dialog._cbCieIlluminants->currentText(), QStringLiteral("CIE Illuminant A"));
    QCOMPARE(dialog.options.illuminant, int(kQuvIlluminant_A));
    QTest::keyClick(dialog._cbCieIlluminants, Qt::Key_Home);
    QCOMPARE(dialog.options.illuminant, int(kQuvIlluminant_D50));
}

void tst_CGATSOptionsDialog::densitySettingOutlastsCancel()
{
    TestChartInfo chart;
    fillChart(chart, 1, Spectrum, {ILLUMINATION_M0});
    CGATSOptionsInfo record;
    CGATSOptionsDialog dialog(&chart, record, nullptr);
    dialog._densityCheckBox->setChecked(true);
    QTimer::singleShot(0, dialog._buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!record.writeDensity);
    QVERIFY(PalimorSettings::instance()->includeDensity());
}

void tst_CGATSOptionsDialog::generatesTargetColorsThroughProfile()
{
    const QString profile = ProfilesDirectory::getInstance()->cmykProfilePath();
    QVERIFY(QFile::exists(profile));
    TestChartInfo chart;
    fillChart(chart, 4, LabOnly, {ILLUMINATION_M0}, false);
    CGATSOptionsInfo record;
    record.writeInkColorValues = false;
    CGATSOptionsDialog dialog(&chart, record, nullptr);
    QVERIFY(!dialog._inkColorsCheckBox->isEnabled());
    QCOMPARE(dialog.lblColorSpace->text(), QString());
    QVERIFY(dialog.generateTargetColors(profile));
    for (const Quvx::Patch& patch : chart.patchesRef()) {
        Quvx::ColorValue* target = nullptr;
        QVERIFY(patch.targetColor(kQuvColorSpace_CMYK, target));
        QCOMPARE(target->coordinates().size(), 4);
    }
    QCOMPARE(dialog.lblColorSpace->text(), QStringLiteral("CMYK"));
    QVERIFY(dialog._inkColorsCheckBox->isEnabled());
    QVERIFY(!dialog._inkColorsCheckBox->isChecked());
    QCOMPARE(chart.colorSpace, 1);
}

void tst_CGATSOptionsDialog::generationStopsAtUnmeasuredPatch()
{
    const QString profile = ProfilesDirectory::getInstance()->cmykProfilePath();
    TestChartInfo chart;
    fillChart(chart, 6, LabOnly, {ILLUMINATION_M0}, false, 4);
    CGATSOptionsInfo record;
    record.writeInkColorValues = false;
    CGATSOptionsDialog dialog(&chart, record, nullptr);
    QVERIFY(!dialog.generateTargetColors(profile));
    for (int k = 0; k < 6; ++k) {
        Quvx::ColorValue* target = nullptr;
        QCOMPARE(chart.patchesRef().at(k).targetColor(target), k < 4);
    }
    QCOMPARE(chart.colorSpace, -1);
    QVERIFY(!dialog._inkColorsCheckBox->isEnabled());
    QVERIFY(mainLogText().contains("Failed to convert LAB values to profile color space. Profiler[ " + profile + " ]"));
}

void tst_CGATSOptionsDialog::generationRefusesNonProfile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("not-a-profile.icc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    file.close();
    TestChartInfo chart;
    fillChart(chart, 2, LabOnly, {ILLUMINATION_M0}, false);
    CGATSOptionsDialog dialog(&chart, CGATSOptionsInfo(), nullptr);
    QVERIFY(!dialog.generateTargetColors(path));
    QVERIFY(mainLogText().contains("CGATSOptionsDialog::extractImageColors(): colorspace is undefined."));
    Quvx::ColorValue* target = nullptr;
    QVERIFY(!chart.patchesRef().first().targetColor(target));
    QCOMPARE(chart.colorSpace, -1);
}

// Cancel writes nothing and counts as done; OK writes with the dialog's choices.
void tst_CGATSOptionsDialog::customSaveAsksForOptions()
{
    TestChartInfo chart;
    fillChart(chart, 2, Spectrum, {ILLUMINATION_M0});
    QTemporaryDir dir;
    const QString path = dir.filePath("custom.txt");
    bool accept = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&accept] {
        auto* dialog = qobject_cast<CGATSOptionsDialog*>(PalimorTest::modalToAnswer());
        if (!dialog)
            return;
        dialog->_commaRadioButton->click();
        accept ? dialog->accept() : dialog->reject();
    });
    answer.start(10);
    CGATSWrapper wrapper;
    QVERIFY(wrapper.saveFile(path, chart, QStringLiteral("Custom CGATS(*.txt)")));
    QVERIFY(!QFile::exists(path));

    accept = true;
    QVERIFY(wrapper.saveFile(path, chart, QStringLiteral("Custom CGATS(*.txt)")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QByteArray data = text.mid(text.indexOf("BEGIN_DATA\n"));
    QVERIFY2(data.contains("\t10,00\t") && !data.contains('.'), data.constData());
}

PALIMOR_TEST_MAIN(tst_CGATSOptionsDialog)
#include "tst_CGATSOptionsDialog.moc"
