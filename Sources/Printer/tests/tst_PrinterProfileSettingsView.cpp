#include <ArdleStyleSliderWidget.h>
#include <BlackCurvePlot.h>
#include <CxfWrapper.h>
#include <OBCInfo.h>
#include <PlusNColor.h>
#include <PrinterProfileSettingsModel.h>
#include <PrinterProfileSettingsView.h>
#include <ProfileSettingsInfo.h>
#include <QuvShrinkWidget.h>
#include <ReflectionContainerWidget.h>
#include <TestChartInfo.h>
#include <TestEnvironment.h>
#include <WorkflowModel.h>

#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

class tst_PrinterProfileSettingsView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pageWithoutModelStaysEmpty();
    void formStartsOnTheDropHintWithDefaultChoices();
    void colourSpaceShapesTheSeparationSection_data();
    void colourSpaceShapesTheSeparationSection();
    void refreshFillsTheControls_data();
    void refreshFillsTheControls();
    void fullBlackShowsNoEntryPageAndDisablesControls();
    void curveEditsReachTheModel();
    void perceptualSlidersAndPresets();
    void tablePresetsAndHandChanges();
    void versionAndAdvancedDefaults();
    void separationDefaults_data();
    void separationDefaults();
    void fullBlackBoxReturnsToRememberedPage();
    void showingThePageRefreshesAndOpensSeparations();

private:
    void setColorSpace(int colorSpace);
    QwtPlotCurve* plotCurve(const QString& title) const;

    std::unique_ptr<ProfileSettingsInfo> m_settings;
    std::unique_ptr<TestChartInfo> m_chart;
    std::unique_ptr<OBCInfo> m_obc;
    std::unique_ptr<PlusNColorInfo> m_inks;
    std::unique_ptr<PrinterProfileSettingsModel> m_model;
    std::unique_ptr<PrinterProfileSettingsView> m_page;
};

void tst_PrinterProfileSettingsView::init()
{
    m_settings.reset(new ProfileSettingsInfo);
    m_chart.reset(new TestChartInfo);
    m_obc.reset(new OBCInfo);
    m_inks.reset(new PlusNColorInfo);
    m_model.reset(new PrinterProfileSettingsModel(CxfWrapper::getInstance(), m_settings.get(), m_chart.get(),
                                                  m_obc.get(), m_inks.get()));
    setColorSpace(1);
    m_page.reset(new PrinterProfileSettingsView(m_model.get()));
}

void tst_PrinterProfileSettingsView::cleanup()
{
    m_page.reset();
    m_model.reset();
}

void tst_PrinterProfileSettingsView::setColorSpace(int colorSpace)
{
    WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfilePro, colorSpace);
    m_settings->setColorSpace(colorSpace);
}

QwtPlotCurve* tst_PrinterProfileSettingsView::plotCurve(const QString& title) const
{
    for (QwtPlotItem* item : m_page->blackCurvePlot()->itemList(QwtPlotItem::Rtti_PlotCurve)) {
        if (item->title().text() == title)
            return static_cast<QwtPlotCurve*>(item);
    }
    return nullptr;
}

void tst_PrinterProfileSettingsView::pageWithoutModelStaysEmpty()
{
    PrinterProfileSettingsView page(nullptr);
    QVERIFY(!page._stackedWidget);
    QVERIFY(!page.blackCurvePlot());
    QVERIFY(page.children().isEmpty());
    QVERIFY(!page.acceptDrops());
}

void tst_PrinterProfileSettingsView::formStartsOnTheDropHintWithDefaultChoices()
{
    PrinterProfileSettingsView& page = *m_page;
    QCOMPARE(page.objectName(), QStringLiteral("_profileSettingsView"));
    QCOMPARE(page.styleSheet(), QStringLiteral("setuppage"));
    QVERIFY(page.acceptDrops());
    QCOMPARE(page._stackedWidget->currentWidget(), page._previewWidgetPage);
    QCOMPARE(page._imageStackedWidget->currentWidget(), page._customImagePage);
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Medium"));
    QCOMPARE(page._bToATableSizeComboBox->currentText(), QStringLiteral("Medium"));
    QCOMPARE(page._tableSizeComboBox->currentText(), QStringLiteral("Custom"));
    QCOMPARE(page._tableSizeComboBox->currentData().toInt(), 0);
    QCOMPARE(page._perceptualRenderingComboBox->currentText(), QStringLiteral("Custom"));
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("16 Bit"));
    QCOMPARE(page._whitePointComboBox->currentText(), QStringLiteral("Default (recommended)"));
    QCOMPARE(page._versionComboBox->count(), 3);
    QCOMPARE(page._versionComboBox->itemText(2), QStringLiteral("Version 4 (IccMAX Compatible)"));
    QCOMPARE(page._chromeAdaptComboBox->count(), 4);
    QCOMPARE(page._chromeAdaptComboBox->currentText(), QStringLiteral("Bradford (default)"));

    // Texts, help keys and the parts the page adds to the form.
    QCOMPARE(page._perceptualRenderingButton->text(), QStringLiteral("Perceptual   "));
    QCOMPARE(page._tablesButton->text(), QStringLiteral("Tables          "));
    QCOMPARE(page._advancedSettingsButton->text(), QStringLiteral("Advanced     "));
    QCOMPARE(page._whitePointComboBox->count(), 4);
    QCOMPARE(page._whitePointComboBox->itemText(3), QStringLiteral("From saved measurement"));
    QCOMPARE(page._bitDepthComboBox->count(), 2);
    QVERIFY(page._cmyk0Button->text().isEmpty() && page._KLabel->whatsThis().isEmpty());
    QCOMPARE(page._inkLimitTss->whatsThis(), QStringLiteral("totalinkcoverage"));
    QVERIFY(page._bToATableSizeComboBox->whatsThis().isEmpty());
    QCOMPARE(page._cmyk3Button->toolTip(), QStringLiteral("CMYK+3 ink curve view"));
    QCOMPARE(page.imgDropHintLbl->text(),
             QStringLiteral("Drop an image file here\n\nor load an image file by clicking the button below."));
    QVERIFY(page._separationRangeTss->useText());
    QCOMPARE(page._LSlider->numDecimal(), 1);
    QCOMPARE(page._LSlider->data(), 100.0f);
    QCOMPARE(page._ASlider->lowerLimit(), -40.0f);
    QVERIFY(page._reflectionContainerWidgetCurve->isAncestorOf(page.blackCurvePlot()));
    QVERIFY(page._reflectionContainerWidgetImage->isAncestorOf(page.previewImageLabel()));
    QVERIFY(page.hasMouseTracking() && page._inkLimitTss->hasMouseTracking());
    QVERIFY(!page._CLabel->hasMouseTracking() && !page._loadWhitePointButton->hasMouseTracking());
}

void tst_PrinterProfileSettingsView::colourSpaceShapesTheSeparationSection_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("inkButtons");
    QTest::addColumn<QString>("cyanSwatch");
    QTest::newRow("RGB") << 0 << "_emptyWidgetPage" << 0 << "background-color: rgb(180,0,0); border-radius: 3px;";
    QTest::newRow("CMYK") << 1 << "_previewWidgetPage" << 0
                          << "background-color: rgb(0, 213, 213); border-radius: 3px;";
    QTest::newRow("CMYK+3") << 4 << "_curveWidgetPage" << 4
                            << "background-color: rgb(0, 213, 213); border-radius: 3px;";
}

void tst_PrinterProfileSettingsView::colourSpaceShapesTheSeparationSection()
{
    QFETCH(int, colorSpace);
    QFETCH(QString, page);
    QFETCH(int, inkButtons);
    QFETCH(QString, cyanSwatch);
    setColorSpace(colorSpace);
    emit m_model->sgColorSpaceChanged();
    PrinterProfileSettingsView& view = *m_page;

    QCOMPARE(view._stackedWidget->currentWidget()->objectName(), page);
    QCOMPARE(view._CLabel->styleSheet(), cyanSwatch);
    const bool separations = colorSpace > 0;
    QCOMPARE(!view._separationSettingsWidget->isHidden(), separations);
    QCOMPARE(!view._defaultSeparationsCheckBox->isHidden(), separations);
    QCOMPARE(!view.line_15->isHidden(), separations);
    QCOMPARE(!view.blackCurvePlot()->isHidden(), separations);
    QCOMPARE(!view.previewImageLabel()->isHidden(), separations);
    QCOMPARE(!view._KLabel->isHidden(), separations);

    const QList<QPushButton*> buttons{view._cmyk0Button, view._cmyk1Button, view._cmyk2Button, view._cmyk3Button,
                                      view._cmyk4Button};
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(!buttons.at(i)->isHidden(), i < inkButtons);
    const QList<QLabel*> extraSwatches{view._5Label, view._6Label, view._7Label, view._8Label};
    for (int i = 0; i < extraSwatches.size(); ++i) {
        QCOMPARE(!extraSwatches.at(i)->isHidden(), i < inkButtons - 1);
        if (i < inkButtons - 1)
            QCOMPARE(extraSwatches.at(i)->styleSheet(),
                     PrinterProfileSettingsView::swatchStyleSheet(m_model->plusNColor(i + 1)));
    }
    QCOMPARE(!view._previewButton->isHidden(), colorSpace == 1);
    if (colorSpace == 1)
        QVERIFY(view._previewButton->isChecked());
    if (colorSpace >= 2)
        QVERIFY(view._cmyk0Button->isChecked() && view._curveButton->isChecked());
}

void tst_PrinterProfileSettingsView::refreshFillsTheControls_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<double>("inkLimit");
    QTest::addColumn<int>("curveType");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("embeddedVersion");
    QTest::addColumn<float>("shownLimit");
    QTest::addColumn<float>("upperLimit");
    QTest::addColumn<float>("shownCurve");
    QTest::addColumn<QString>("shownVersion");
    QTest::newRow("CMYK 350, med, v4+5") << 1 << 350.0 << 3 << 4 << 5 << 350.0f << 400.0f << 3.0f
                                         << "Version 4 (IccMAX Compatible)";
    QTest::newRow("CMYK+2, custom, v3") << 3 << 600.0 << 8 << 3 << -1 << 600.0f << 600.0f << 5.0f
                                        << "Version 4 (default)";
    QTest::newRow("CMYK v2") << 1 << 250.0 << 0 << 2 << -1 << 250.0f << 400.0f << 0.0f << "Version 2";
}

void tst_PrinterProfileSettingsView::refreshFillsTheControls()
{
    QFETCH(int, colorSpace);
    QFETCH(double, inkLimit);
    QFETCH(int, curveType);
    QFETCH(int, version);
    QFETCH(int, embeddedVersion);
    QFETCH(float, shownLimit);
    QFETCH(float, upperLimit);
    QFETCH(float, shownCurve);
    QFETCH(QString, shownVersion);
    setColorSpace(colorSpace);
    PrinterProfileSettingsView& page = *m_page;
    page._separationRangeTss->setData(5);
    m_settings->setInkLimit(inkLimit);
    m_settings->setBlackCurveType(curveType);
    m_settings->setProfileVersion(version);
    m_settings->setEmbeddedProfileVersion(embeddedVersion);
    m_settings->setContrast(70);
    m_settings->setTableBitDepth(8);
    m_settings->setAToBTableSize(2);
    m_settings->setPerceptualType(1);
    page.onSetProfileSettingsTitleString(QStringLiteral("Paper A"));
    emit m_model->sgProfileSettingsUpdated(m_settings.get());

    QCOMPARE(page._printerProfileSettingsLabel->text(), QStringLiteral("Paper A"));
    QCOMPARE(page._inkLimitTss->lowerLimit(), 120.0f);
    QCOMPARE(page._inkLimitTss->upperLimit(), upperLimit);
    QCOMPARE(page._inkLimitTss->data(), shownLimit);
    QCOMPARE(page._separationRangeTss->data(), shownCurve);
    QCOMPARE(page._versionComboBox->currentText(), shownVersion);
    QCOMPARE(page._contrastTss->data(), 20.0f);
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("8 Bit"));
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Large"));
    QCOMPARE(page._perceptualRenderingComboBox->currentText(), QStringLiteral("Colorful"));
    QVERIFY(page._cmyk0Button->isChecked());
    QVERIFY(!QApplication::overrideCursor());
}

void tst_PrinterProfileSettingsView::fullBlackShowsNoEntryPageAndDisablesControls()
{
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    QCOMPARE(page._stackedWidget->currentWidget(), page._previewWidgetPage);
    const QList<QWidget*> fullBlack{page._separationsLabel,   page._separationRangeTss,
                                    page._intelligentBlackLabel, page._intelligentBlackCheckBox,
                                    page.blackCurvePlot(),    page._blackStartHueLikenessLabel,
                                    page._blackStartHueLikenessTss, page.previewImageLabel()};

    m_settings->useMaximumBlack = true;
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    QCOMPARE(page._stackedWidget->currentWidget(), page._noEntryPage);
    QVERIFY(page._maxBlackCheckBox->isChecked());
    for (QWidget* widget : fullBlack)
        QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
    QVERIFY(page._blackWidthTss->isEnabled());

    // A second refresh keeps the page remembered before the first.
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    QCOMPARE(page._stackedWidget->currentWidget(), page._noEntryPage);

    m_settings->useMaximumBlack = false;
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    QVERIFY(!page._maxBlackCheckBox->isChecked());
    for (QWidget* widget : fullBlack)
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    page.onEnableBlackgenerationControls(false);
    QVERIFY(!page._separationRangeTss->isEnabled() && page._inkLimitTss->isEnabled());
}

void tst_PrinterProfileSettingsView::curveEditsReachTheModel()
{
    PrinterProfileSettingsView& page = *m_page;
    m_settings->setBlackCurveType(3);
    m_model->updateCurve(0);
    QwtPlotCurve* curve = plotCurve(BlackCurvePlot::curveTitle());
    QVERIFY(curve);
    QCOMPARE(int(curve->dataSize()), PrinterProfileSettingsModel::CurveSampleCount);
    QwtPlotCurve* controls = plotCurve(BlackCurvePlot::controlPointsTitle());
    QVERIFY(controls);
    QCOMPARE(int(controls->dataSize()), m_model->points().size());

    // Adding a point from the plot switches to the custom curve.
    const int before = m_model->points().size();
    QVERIFY(before >= 4);
    const BlackCoordinate second = m_model->points().at(1);
    const BlackCoordinate third = m_model->points().at(2);
    const int l = int((second.y() + third.y()) / 2);
    const int k = int((second.x() + third.x()) / 2) + 1;
    page.onAddPoint(l, k);
    QCOMPARE(m_model->blackCurveType(), PrinterProfileSettingsModel::CustomBlackCurveType);
    QCOMPARE(m_model->points().size(), before + 1);
    QCOMPARE(int(controls->dataSize()), before + 1);

    // The first two points cannot be removed; a later one can.
    page.onRemovePoint(1);
    QCOMPARE(m_model->points().size(), before + 1);
    page.onRemovePoint(2);
    QCOMPARE(m_model->points().size(), before);

    // Moving the second point keeps it on the zero line; index 0 is fixed.
    const QList<BlackCoordinate> points = m_model->points();
    page.onPointChanged(0, 50, 50);
    QCOMPARE(m_model->points().first().x(), points.first().x());
    page.onPointChanged(1, int(points.at(1).y()), 40);
    QCOMPARE(m_model->points().at(1).x(), 0.0);
}

void tst_PrinterProfileSettingsView::perceptualSlidersAndPresets()
{
    PrinterProfileSettingsView& page = *m_page;
    m_settings->setPerceptualType(1);
    m_settings->setSaturation(90);
    m_settings->setNeutralizeGray(75);
    page._perceptualRenderingComboBox->setCurrentIndex(1);
    emit page._contrastTss->dataChanged(10);
    QCOMPARE(m_settings->contrast(), 60.0);
    QCOMPARE(m_settings->perceptualType(), 0);
    QCOMPARE(page._perceptualRenderingComboBox->currentIndex(), 0);
    QCOMPARE(m_settings->saturation(), 90.0);
    QCOMPARE(m_settings->neutralizeGray(), 75.0);

    // Choosing a preset by hand fills all three.
    emit page._perceptualRenderingComboBox->activated(2);
    QCOMPARE(m_settings->perceptualType(), 2);
    QCOMPARE(m_settings->contrast(), 75.0);
    QCOMPARE(m_settings->saturation(), 75.0);
    QCOMPARE(m_settings->neutralizeGray(), 25.0);
    QCOMPARE(page._saturationTss->data(), 25.0f);
    emit page._perceptualRenderingComboBox->activated(0);
    QCOMPARE(m_settings->contrast(), 50.0);
    QCOMPARE(m_settings->saturation(), 50.0);
    QCOMPARE(m_settings->neutralizeGray(), 50.0);
}

void tst_PrinterProfileSettingsView::tablePresetsAndHandChanges()
{
    PrinterProfileSettingsView& page = *m_page;
    page._tableSizeComboBox->setCurrentIndex(1);
    emit page._tableSizeComboBox->activated(1);
    QCOMPARE(m_settings->tableType(), 1);
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Large"));
    QCOMPARE(page._bToATableSizeComboBox->currentText(), QStringLiteral("Large"));
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("16 Bit"));
    QCOMPARE(m_settings->aToBTableSize(), 2);
    QCOMPARE(m_settings->tableBitDepth(), 16);

    // The stored bit depth chosen again changes nothing.
    emit page._bitDepthComboBox->activated(0);
    QCOMPARE(m_settings->tableType(), 1);
    QCOMPARE(page._tableSizeComboBox->currentIndex(), 1);

    page._tableSizeComboBox->setCurrentIndex(2);
    emit page._tableSizeComboBox->activated(2);
    QCOMPARE(page._aToBTableSizeComboBox->currentText(), QStringLiteral("Small"));
    QCOMPARE(page._bitDepthComboBox->currentText(), QStringLiteral("8 Bit"));
    QCOMPARE(m_settings->bToATableSize(), 0);
    QCOMPARE(m_settings->tableBitDepth(), 8);

    // A hand change of one size goes back to "Custom"; only the first touches the combo.
    emit page._aToBTableSizeComboBox->activated(QStringLiteral("Medium"));
    QCOMPARE(m_settings->aToBTableSize(), 1);
    QCOMPARE(m_settings->tableType(), 0);
    QCOMPARE(page._tableSizeComboBox->currentIndex(), 0);
    page._tableSizeComboBox->setCurrentIndex(2);
    emit page._bToATableSizeComboBox->activated(QStringLiteral("no such size"));
    QCOMPARE(m_settings->bToATableSize(), 0);
    QCOMPARE(page._tableSizeComboBox->currentIndex(), 2);
}

void tst_PrinterProfileSettingsView::versionAndAdvancedDefaults()
{
    PrinterProfileSettingsView& page = *m_page;
    emit page._versionComboBox->activated(QStringLiteral("Version 4 (IccMAX Compatible)"));
    QCOMPARE(m_settings->profileVersion(), 4);
    QCOMPARE(m_settings->embeddedProfileVersion(), 5);
    emit page._versionComboBox->activated(QStringLiteral("Version 2"));
    QCOMPARE(m_settings->profileVersion(), 2);
    QCOMPARE(m_settings->embeddedProfileVersion(), -1);

    page._chromeAdaptComboBox->setCurrentIndex(2);
    QCOMPARE(m_settings->chromaticAdaptation(), page._chromeAdaptComboBox->itemData(2).toInt());
    m_settings->setSmoothness(80);
    page._defaultAdvancedCheckBox->setChecked(true);
    QCOMPARE(m_settings->smoothness(), 50.0);
    QCOMPARE(m_settings->chromaticAdaptation(), 0);
    QCOMPARE(m_settings->profileVersion(), 4);
    QCOMPARE(m_settings->embeddedProfileVersion(), -1);
    QCOMPARE(page._versionComboBox->currentText(), QStringLiteral("Version 4 (default)"));

    // The next advanced edit clears the box.
    emit page._smoothnessTss->dataChanged(20);
    QCOMPARE(m_settings->smoothness(), 20.0);
    QVERIFY(!page._defaultAdvancedCheckBox->isChecked());
}

void tst_PrinterProfileSettingsView::separationDefaults_data()
{
    QTest::addColumn<int>("colorSpace");
    QTest::addColumn<double>("inkLimit");
    QTest::newRow("CMYK") << 1 << 400.0;
    QTest::newRow("CMYK+3") << 4 << 700.0;
}

void tst_PrinterProfileSettingsView::separationDefaults()
{
    QFETCH(int, colorSpace);
    QFETCH(double, inkLimit);
    setColorSpace(colorSpace);
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    m_settings->setInkLimit(200);
    m_settings->setBlackWidth(10);
    m_settings->setBlackStart(60);
    m_settings->useMaximumBlack = true;
    emit m_model->sgProfileSettingsUpdated(m_settings.get());
    m_settings->setIntelligentBlack(false);
    page._intelligentBlackCheckBox->setChecked(false);

    page._defaultSeparationsCheckBox->setChecked(true);
    QCOMPARE(m_settings->inkLimit(), inkLimit);
    QCOMPARE(page._inkLimitTss->data(), float(inkLimit));
    QVERIFY(!m_settings->useMaximumBlack);
    QVERIFY(m_settings->intelligentBlack());
    QCOMPARE(m_settings->blackWidth(), 50);
    QCOMPARE(m_settings->blackCurveType(), 4);
    QCOMPARE(m_settings->blackStart(), 30);
    QCOMPARE(m_settings->maxBlack(), 100.0);
    QVERIFY(colorSpace == 1 ? page._previewButton->isChecked() : page._cmyk0Button->isChecked());
    QVERIFY(!QApplication::overrideCursor());

    emit page._blackWidthTss->dataChanged(40);
    QVERIFY(!page._defaultSeparationsCheckBox->isChecked());
}

void tst_PrinterProfileSettingsView::fullBlackBoxReturnsToRememberedPage()
{
    setColorSpace(2);
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    QCOMPARE(page._stackedWidget->currentWidget(), page._curveWidgetPage);
    page._maxBlackCheckBox->setChecked(true);
    QVERIFY(m_settings->useMaximumBlack);
    QCOMPARE(page._stackedWidget->currentWidget(), page._noEntryPage);
    QVERIFY(!page._separationRangeTss->isEnabled());
    page._maxBlackCheckBox->setChecked(false);
    QVERIFY(!m_settings->useMaximumBlack);
    QCOMPARE(page._stackedWidget->currentWidget(), page._curveWidgetPage);
    QVERIFY(page._separationRangeTss->isEnabled());
}

void tst_PrinterProfileSettingsView::showingThePageRefreshesAndOpensSeparations()
{
    PrinterProfileSettingsView& page = *m_page;
    emit m_model->sgColorSpaceChanged();
    page._separationSettingsButton->setChecked(false);
    page._separationSettingsWidget->hide();
    m_settings->setInkLimit(330);
    m_settings->setBlackCurveType(2);
    int curves = 0;
    connect(m_model.get(), &PrinterProfileSettingsModel::sgUpdateCurve, &page,
            [&curves](QList<BlackCoordinate>) { ++curves; });
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page._inkLimitTss->data(), 330.0f);
    QCOMPARE(page._separationRangeTss->data(), 2.0f);
    QVERIFY(curves >= 1);
    QVERIFY(page._separationSettingsButton->isChecked());
    QVERIFY(page._separationSettingsWidget->isVisible());
    QVERIFY(page._previewButton->isChecked() && page._combinedButton->isChecked());
    QCOMPARE(page._KLabel->styleSheet(), PrinterProfileSettingsView::swatchStyleSheet(PlusNColor()));
    QVERIFY(!QApplication::overrideCursor());
}

PALIMOR_TEST_MAIN(tst_PrinterProfileSettingsView)
#include "tst_PrinterProfileSettingsView.moc"
