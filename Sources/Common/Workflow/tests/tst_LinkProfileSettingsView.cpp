/*
 * Drives the device-link settings page with Qt Test and checks both directions of its link to the
 * workflow's settings record: a choice in a control has to reach the record, and a changed record
 * has to show in the controls. The page is built without a workflow argument, so every test makes
 * a workflow current before it creates the page. Showing the page or calling onUpdateView() then
 * fills the controls. The later tests go through the save and drop slots, with ModalAnswer
 * replying to the dialogs and QSignalSpy counting what the page sends on.
 */
#include "ArdleStyleSliderWidget.h"
#include "BlackCurvePlot.h"
#include "Cxf3LinkProfileSettingsFile.h"
#include "LinkProfileSettingsView.h"
#include "LinkProfileWorkflow.h"
#include "LogText.h"
#include "ModalAnswer.h"
#include "TestEnvironment.h"

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// These are the colour space codes that setProfileColorSpace() and the record's sourceColorSpace
// and destinationColorSpace take.
constexpr int Rgb = 5;
constexpr int Cmyk = 9;
constexpr int CmykPlus2 = 14;

// Makes a device-link workflow current and gives it a fresh record. The colour spaces are set
// after the reset, because the record has its own colour space fields and writing a whole record
// later could replace them.
LinkProfileWorkflow* newLinkWorkflow(int source = Cmyk, int destination = Cmyk)
{
    WorkFlow::createInstance(eWorkflowType::DeviceLinkProfile);
    // The cast gives null for any other workflow type, and the next call uses the pointer at once,
    // so the type asked for above has to be the device-link one.
    auto* workflow = qobject_cast<LinkProfileWorkflow*>(WorkFlow::currentInstance());
    // Not the last workflow's settings.
    workflow->setLinkSettings(LinkProfileInfo());
    workflow->setProfileColorSpace(0, source);
    workflow->setProfileColorSpace(1, destination);
    return workflow;
}

// Returns a snapshot by value. Tests call it again after each action, since a copy taken earlier
// does not follow the workflow.
LinkProfileInfo record(LinkProfileWorkflow* workflow)
{
    return workflow->linkSettings();
}

// Reads the whole record, lets the callable edit a copy by reference and writes it back, so fields
// the callable leaves alone keep their values. It does not refresh a page, which is why the tests
// use it before they show one.
template <class Change>
void changeRecord(LinkProfileWorkflow* workflow, Change change)
{
    LinkProfileInfo settings = workflow->linkSettings();
    change(settings);
    workflow->setLinkSettings(settings);
}

// Collects the texts in list order, so a comparison checks the order of the entries as well as
// their presence.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// What a user's choice of an item makes the box send.
void choose(QComboBox* box, int index)
{
    // In Qt, setCurrentIndex() does not send activated(), which is kept for user actions. Without
    // the two calls below, a slot connected to activated() would not run.
    box->setCurrentIndex(index);
    // Both overloads are sent, so it does not matter whether a slot takes the index or the text.
    // The text is read after the index overload has been sent, so it is the text at that index by
    // then.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
    QMetaObject::invokeMethod(box, "activated", Q_ARG(QString, box->itemText(index)));
}

// A file dialog answered with the path.
std::function<void(QDialog*)> chooseFile(const QString& path)
{
    // The path is captured by value, because the callback runs later, when the dialog opens.
    // Dialogs of another class, such as message boxes, pass through untouched.
    return [path](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            files->selectFile(path);
    };
}

// What a user's move of the slider makes it send.
void move(ArdleStyleSliderWidget* slider, float value)
{
    // The signal is sent by hand with the raw value, so a slot sees exactly what the test passed,
    // for example 42.6, whatever the slider itself stores.
    slider->setData(value);
    emit slider->dataChanged(value);
}

}

// The device-link settings page: every control on the workflow's record.
class tst_LinkProfileSettingsView : public QObject
{
    Q_OBJECT

private slots:
    // Entries 1 and 2 both store profile version 1, so the second field has to tell them apart: -1
    // for the plain entry and 2 for the iccMAX one.
    void versionListShowsAndSetsTheRecord_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("variant");
        QTest::newRow("version 2") << 0 << 0 << -1;
        QTest::newRow("version 4") << 1 << 1 << -1;
        QTest::newRow("iccMAX compatible") << 2 << 1 << 2;
    }
    // Checks a round trip: the choice is written to the record, the box is moved away, and a
    // refresh has to bring the entry back from the record alone.
    void versionListShowsAndSetsTheRecord()
    {
        QFETCH(int, entry);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileSettingsView page;
        QComboBox* list = page.versionList();
        QCOMPARE(items(list), (QStringList{"Version 2", "Version 4 (default)", "Version 4 (IccMAX Compatible)"}));
        QCOMPARE(list->currentIndex(), 1);
        choose(list, entry);
        QTEST(record(workflow).profileVersion, "version");
        QTEST(record(workflow).embeddedProfileVersion, "variant");
        // Moves the box off the chosen entry without sending activated(), so the record has to
        // stay as it is. Entry 0 moves to 1, and entries 1 and 2 move to 0. If the page also
        // stored plain index changes, the last comparison would fail.
        list->setCurrentIndex(entry == 0 ? 1 : 0);
        page.onUpdateView();
        QCOMPARE(list->currentIndex(), entry);
    }

    // The upper limits fit 100 for each ink of the destination: 4 inks give 400 and 6 inks give
    // 600. The source differs between the rows as well, and RGB as source still gets the range of
    // its CMYK destination.
    void inkCoverageRangeFollowsTheProfiles_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<float>("upper");
        QTest::newRow("CMYK to CMYK+2") << Cmyk << CmykPlus2 << 600.0f;
        QTest::newRow("RGB to CMYK") << Rgb << Cmyk << 400.0f;
    }
    void inkCoverageRangeFollowsTheProfiles()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        newLinkWorkflow(source, destination);
        LinkProfileSettingsView page;
        page.onUpdateView();
        QCOMPARE(page.form().sliderTotalInkCoverage->lowerLimit(), 140.0f);
        QTEST(page.form().sliderTotalInkCoverage->upperLimit(), "upper");
        // The page is not shown in this test. isHidden() still works, since it reports the
        // widget's own hidden state, while isVisible() would be false for any child of an unshown
        // page.
        QVERIFY(!page.form().totalInkCoverageWidget->isHidden());
    }

    // With an RGB destination the list has no black generation items. Measurement data for both
    // profiles adds the spectral entry, and nothing else changes.
    void rgbDestinationOffersColorOnly_data()
    {
        QTest::addColumn<bool>("measured");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("without data") << false << QStringList{"Color"};
        QTest::newRow("both measured") << true << QStringList{"Color", "Spectral"};
    }
    void rgbDestinationOffersColorOnly()
    {
        QFETCH(bool, measured);
        LinkProfileWorkflow* workflow = newLinkWorkflow(Cmyk, Rgb);
        workflow->setMeasurementDataLoaded(0, measured);
        workflow->setMeasurementDataLoaded(1, measured);
        // Type 4 is the custom black generation, which opens the black controls when the
        // destination has inks. Here they have to stay hidden although the record asks for them,
        // and showing the page must not reset the 4.
        changeRecord(workflow, [](LinkProfileInfo& s) { s.linkBlackGenerationType = 4; });
        LinkProfileSettingsView page;
        page.show();
        QTEST(items(page.form().cbLinkType), "offered");
        QVERIFY(page.form().LinkTypeBlackGenWidget->isHidden());
        QVERIFY(page.form().widget_6->isHidden());
        QVERIFY(page.form().totalInkCoverageWidget->isHidden());
        QVERIFY(!page.form().btnLinkType->isChecked());
        QCOMPARE(record(workflow).linkBlackGenerationType, 4);
    }

    void inkDestinationOffersTheBlackGenerations()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow(Cmyk, Cmyk);
        // Only the destination is measured, so the list below has no spectral entry; that one
        // appears when both profiles have data.
        workflow->setMeasurementDataLoaded(1, true);
        LinkProfileSettingsView page;
        page.show();
        QCOMPARE(items(page.form().cbLinkType),
                 (QStringList{"Color, Use Destination Black Generation (default)", "Color, Use Source Black Generation",
                              "Color, Save Ink", "Color, Custom Black Generation"}));
        // The record value is not the list index: in this list index 3 stores 4 and index 2 stores
        // 3.
        choose(page.form().cbLinkType, 3);
        QCOMPARE(record(workflow).linkBlackGenerationType, 4);
        QVERIFY(!page.form().LinkTypeBlackGenWidget->isHidden());
        QVERIFY(!page.curvePlot()->isHidden());
        QVERIFY(page.form().sliderBlackStart->isEnabled());
        // Saving ink keeps the black generation panel open but leaves less of it in use: the curve
        // plot and the full black row go, the black start slider is disabled, and the maximum
        // black slider still works.
        choose(page.form().cbLinkType, 2);
        QCOMPARE(record(workflow).linkBlackGenerationType, 3);
        QVERIFY(!page.form().LinkTypeBlackGenWidget->isHidden());
        QVERIFY(page.curvePlot()->isHidden());
        QVERIFY(!page.form().sliderBlackStart->isEnabled());
        QVERIFY(page.form().sliderMaxiumBlack->isEnabled());
        QVERIFY(page.form().fullBlackWidget->isHidden());
    }

    // A link type the profiles no longer take shows the first item; the record keeps it.
    void unofferedLinkTypeIsKept()
    {
        // An RGB source has no black generation to take over, so its list lacks the source item
        // that a CMYK source gets.
        LinkProfileWorkflow* workflow = newLinkWorkflow(Rgb, Cmyk);
        workflow->setMeasurementDataLoaded(1, true);
        // Type 2 belongs to the source black generation item. Since that item is not offered, the
        // box falls back to index 0, and writing this fallback to the record would lose the 2.
        changeRecord(workflow, [](LinkProfileInfo& s) { s.linkBlackGenerationType = 2; });
        LinkProfileSettingsView page;
        page.show();
        QVERIFY(!items(page.form().cbLinkType).contains("Color, Use Source Black Generation"));
        QCOMPARE(page.form().cbLinkType->currentIndex(), 0);
        QCOMPARE(record(workflow).linkBlackGenerationType, 2);
    }

    // Black is no ink of an RGB pair, so the page has to leave colour 3, drop its preserve flag
    // and select colour 4, Red, with Red's own values.
    void twoRgbProfilesMoveThePageToRed()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow(Cmyk, Cmyk);
        workflow->setPreserveColor(LinkProfileWorkflow::Black, true);
        workflow->setPreserveColor(LinkProfileWorkflow::Red, true);
        // Red gets a tone range of its own, so that the 40 on the slider further down proves that
        // the panel was refilled for Red and does not still show Black.
        workflow->setToneRange(LinkProfileWorkflow::Red, 40);
        LinkProfileSettingsView page;
        page.show();
        QCOMPARE(page.currentColor(), 3);
        QVERIFY(page.form().chkPreserveColor->isChecked());
        workflow->setProfileColorSpace(0, Rgb);
        workflow->setProfileColorSpace(1, Rgb);
        // The new colour spaces reach the controls with this refresh; the page was already shown,
        // so no show event would do it.
        page.onUpdateView();
        QVERIFY(!workflow->preserveColor(LinkProfileWorkflow::Black));
        QCOMPARE(page.currentColor(), 4);
        QVERIFY(!page.form().colorButtons[3]->isEnabled());
        QVERIFY(page.form().colorButtons[4]->isChecked());
        QCOMPARE(page.form().lblPreserveChannel->text(), QStringLiteral("Preserve Red:"));
        QVERIFY(page.form().chkPreserveColor->isChecked());
        QCOMPARE(page.form().sliderToneRange->data(), 40.0f);
        QVERIFY(page.form()._inkCurveLabel->text().isEmpty());
    }

    // The first click closes the purity panel, which is open at the start. Choosing a colour has
    // to open it again and set the toggle button to match.
    void colourButtonOpensThePurityPanel()
    {
        newLinkWorkflow();
        LinkProfileSettingsView page;
        page.show();
        page.form().btnColorPurity->click();
        QVERIFY(page.form().widgetColorPurity->isHidden());
        page.form().colorButtons[0]->click();
        QVERIFY(!page.form().widgetColorPurity->isHidden());
        QVERIFY(page.form().btnColorPurity->isChecked());
        // Exactly one of the seven colour buttons may be checked, and it has to be the one
        // clicked.
        for (int color = 0; color < 7; ++color)
            QCOMPARE(page.form().colorButtons[color]->isChecked(), color == 0);
        QCOMPARE(page.form().lblPreserveChannel->text(), QStringLiteral("Preserve Cyan:"));
        // Cyan has two solid ink choices, while Black has a third at index 2. The list is
        // therefore filled according to the selected colour.
        QCOMPARE(items(page.form().cbSolidInkMapping), (QStringList{"Use Color Managed Solid", "Force 100% Solid"}));
    }

    // The warning starts above index 2, so medium is the last size without it and large the first
    // with it.
    void largeTablesWarn_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("warned");
        QTest::newRow("medium") << 2 << false;
        QTest::newRow("large") << 3 << true;
        QTest::newRow("very large") << 4 << true;
        QTest::newRow("very small") << 0 << false;
    }
    void largeTablesWarn()
    {
        QFETCH(int, size);
        QFETCH(bool, warned);
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        changeRecord(workflow, [size](LinkProfileInfo& s) { s.linkTableSize = size; });
        LinkProfileSettingsView page;
        page.show();
        QCOMPARE(page.form().cbTableSize->currentIndex(), size);
        QCOMPARE(!page.form()._tableSizeWarningLabel->isHidden(), warned);
        QCOMPARE(!page.form()._tableSizeWarningIcon->isHidden(), warned);
        // Mirrors the index so that one run covers both directions: 3 becomes 1 and the warning
        // goes, 0 becomes 4 and the warning comes, and 2 stays 2 without one.
        choose(page.form().cbTableSize, 4 - size);
        QCOMPARE(record(workflow).linkTableSize, 4 - size);
        QCOMPARE(!page.form()._tableSizeWarningLabel->isHidden(), 4 - size > 2);
    }

    // The slider ends at 90, so a stored 95 is shown as 90. Merely showing the page must not write
    // the clipped value back; the record changes when the user moves the slider.
    void blackStartAboveTheSliderIsKept()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        changeRecord(workflow, [](LinkProfileInfo& s) { s.blackStart = 95; });
        LinkProfileSettingsView page;
        page.show();
        QCOMPARE(page.form().sliderBlackStart->data(), 90.0f);
        QCOMPARE(record(workflow).blackStart, 95);
        // The fraction is cut off, not rounded: 42.6 is stored as 42, where rounding would give
        // 43.
        move(page.form().sliderBlackStart, 42.6f);
        QCOMPARE(record(workflow).blackStart, 42);
    }

    // Starts with ranges of 30 and 20 on Black, the colour the page opens with. Choosing item 2
    // has to set both to 0 in the workflow and disable their sliders.
    void preserveTextClearsTheRanges()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        workflow->setPreserveColor(LinkProfileWorkflow::Black, true);
        workflow->setColorRange(LinkProfileWorkflow::Black, 30);
        workflow->setToneRange(LinkProfileWorkflow::Black, 20);
        LinkProfileSettingsView page;
        page.show();
        QCOMPARE(page.form().sliderColorRange->data(), 30.0f);
        choose(page.form().cbSolidInkMapping, 2);
        QCOMPARE(workflow->solidInkMapping(LinkProfileWorkflow::Black), 2);
        QCOMPARE(workflow->colorRange(LinkProfileWorkflow::Black), 0);
        QCOMPARE(workflow->toneRange(LinkProfileWorkflow::Black), 0);
        QVERIFY(!page.form().sliderColorRange->isEnabled());
        QVERIFY(!page.form().sliderToneRange->isEnabled());
        QVERIFY(!page.form().lblColorRange->isEnabled());
        // Leaving item 2 enables the sliders again but does not bring the old ranges back: the
        // colour range stays at 0 and does not return to 30.
        choose(page.form().cbSolidInkMapping, 1);
        QCOMPARE(workflow->solidInkMapping(LinkProfileWorkflow::Black), 1);
        QVERIFY(page.form().sliderColorRange->isEnabled());
        QCOMPARE(page.form().sliderColorRange->data(), 0.0f);
    }

    // The tone-range row edits the colour range and the colour-range row the tone range.
    void rangeSlidersWriteTheirFields()
    {
        // Each slider writes the field of its own name for the selected colour. The values 12 and
        // 34 differ so that swapped fields would show up.
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        workflow->setPreserveColor(LinkProfileWorkflow::Yellow, true);
        LinkProfileSettingsView page;
        page.show();
        // The page opens on Black. Yellow has to be selected first, or the sliders would write
        // Black's ranges.
        page.form().colorButtons[2]->click();
        move(page.form().sliderColorRange, 12);
        move(page.form().sliderToneRange, 34);
        QCOMPARE(workflow->colorRange(LinkProfileWorkflow::Yellow), 12);
        QCOMPARE(workflow->toneRange(LinkProfileWorkflow::Yellow), 34);
        // setChecked() sends toggled() but not clicked(), so the page has to react to the state
        // change itself for the flag to clear and the panel to be disabled.
        page.form().chkPreserveColor->setChecked(false);
        QVERIFY(!workflow->preserveColor(LinkProfileWorkflow::Yellow));
        QVERIFY(!page.form().widgetSpreadColor->isEnabled());
    }

    // A stored 2 has no item in Cyan's list of two, so the box shows the first one. Selecting the
    // colour must not write that fallback over the 2.
    void unofferedSolidInkChoiceIsKept()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        workflow->setSolidInkMapping(LinkProfileWorkflow::Cyan, 2);
        LinkProfileSettingsView page;
        page.show();
        page.form().colorButtons[0]->click();
        QCOMPARE(page.form().cbSolidInkMapping->currentText(), QStringLiteral("Use Color Managed Solid"));
        QCOMPARE(workflow->solidInkMapping(LinkProfileWorkflow::Cyan), 2);
    }

    // Shown twice, the page is connected once, so hiding it cuts the curve
    // off; hidden, a refresh still computes the curve but the plot gets none.
    void curveReachesThePlotWhileShown()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileSettingsView page;
        page.show();
        // Showing the page also makes the settings step the workflow's current one.
        QCOMPARE(workflow->currentStep(), eWorkflowStep::DeviceLinkProfileSettings);
        QCOMPARE(int(page.curvePlot()->curve()->dataSize()), 200);
        // A second show event without a hide in between is what could connect the curve twice. The
        // event is sent directly, because show() on a visible page does nothing.
        QShowEvent again;
        QApplication::sendEvent(&page, &again);
        page.hide();
        // Empties the plot, so samples found in it later can only come from a new delivery.
        page.curvePlot()->setCurveSamples(nullptr, nullptr, 0);
        QList<int> computed;
        connect(&workflow->settingsModel(), &LinkProfileSettingsModel::sgUpdateCurve, this,
                [&computed](QList<BlackCoordinate> curve) { computed << curve.size(); });
        page.onUpdateView();
        // A single entry of 200 means that one refresh computed the curve once, although the
        // hidden page takes no samples.
        QCOMPARE(computed, QList<int>{200});
        QCOMPARE(int(page.curvePlot()->curve()->dataSize()), 0);
        // Showing the page again has to connect the plot and fill it at once, without a call to
        // onUpdateView() from outside.
        page.show();
        QCOMPARE(int(page.curvePlot()->curve()->dataSize()), 200);
    }

    // Writes the settings of one workflow to a file and drops that file on a page that works with
    // another. The second workflow starts from a fresh record, so the values found at the end have
    // to come from the file.
    void settingsFileRoundTrip()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Custom.lsxf");
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        changeRecord(workflow, [](LinkProfileInfo& s) {
            s.blackCurve = 2;
            s.totalInkCoverage = 280;
            s.colorMapping = 1;
        });
        // The version is set by its list text here, and it has to come back from the file as
        // embedded version 2 and list index 2.
        workflow->setProfileVersion(QStringLiteral("Version 4 (IccMAX Compatible)"));
        std::unique_ptr<Cxf3LinkProfileSettingsFile> file(Cxf3LinkProfileSettingsFile::create(path, CxfVersion1_1));
        QVERIFY(file->saveProfileSettings(*workflow, false));
        QVERIFY(file->writeFile(path));

        LinkProfileWorkflow* other = newLinkWorkflow(Cmyk, CmykPlus2);
        // A settings file carries no profile paths, so the path already in the workflow has to
        // survive the drop.
        other->setProfilePath(0, QStringLiteral("/kept.icc"));
        LinkProfileSettingsView page;
        page.show();
        QSignalSpy rebuild(&page, &LinkProfileSettingsView::sgRebuildAssetView);
        // Answers No to the offer to copy the file, so nothing is added to the assets and no
        // rebuild signal may follow.
        ModalAnswer answer(QMessageBox::No);
        page.onProfileSettingsDropped(path);
        QCOMPARE(answer.seen.size(), 1); // the offer to copy it into the assets
        QCOMPARE(rebuild.size(), 0);
        QCOMPARE(record(other).blackCurve, 2);
        QCOMPARE(record(other).totalInkCoverage, 280);
        QCOMPARE(record(other).embeddedProfileVersion, 2);
        QCOMPARE(other->profilePath(0), QStringLiteral("/kept.icc"));
        QCOMPARE(page.form().cbBlackCurve->currentIndex(), 2);
        QCOMPARE(page.form().cbColorMapping->currentIndex(), 1);
        QCOMPARE(page.form().cbVersion->currentIndex(), 2);
        QCOMPARE(page.form().sliderTotalInkCoverage->data(), 280.0f);
    }

    // One file is XML that ends right after the root's start tag, the other is not XML at all.
    // Both have to lead to the same message.
    void damagedSettingsFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">");
        QTest::newRow("another kind") << QByteArray("CGATS.17\nBEGIN_DATA_FORMAT\n");
    }
    void damagedSettingsFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString path = folder.filePath("Broken.lsxf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        // The 61 serves as a marker: were the record reset or partly overwritten by the failed
        // load, it would be gone.
        changeRecord(workflow, [](LinkProfileInfo& s) { s.blackWidth = 61; });
        LinkProfileSettingsView page;
        page.show();
        QSignalSpy updated(&page, &LinkProfileSettingsView::sgUpdateView);
        ModalAnswer answer(QMessageBox::No);
        page.onProfileSettingsDropped(path);
        QCOMPARE(answer.seen.last(), QStringLiteral("Error loading device link settings file"));
        QCOMPARE(record(workflow).blackWidth, 61);
        // No update signal may go out either, since nothing changed that other views would have to
        // show.
        QCOMPARE(updated.size(), 0);
        // The expected text covers the class name with its number, the message, a blank line and
        // the path, so a change to this log entry in the page has to be made here too.
        QVERIFY(PalimorTest::logText(QStringLiteral("LinkLogger.txt"))
                    .contains(" LinkProfileSettingsView:173 : Error loading device link settings file\n\n" + path + "\n"));
    }

    void savingIntoAReadOnlyFolderIsReported()
    {
        // No file can be made there, not even by root.
        const QString path = QStringLiteral("/proc/Denied.lsxf");
        newLinkWorkflow();
        LinkProfileSettingsView page;
        QSignalSpy rebuild(&page, &LinkProfileSettingsView::sgRebuildAssetView);
        ModalAnswer answer;
        // Answers the file dialog with the path that cannot be written, so the failure comes from
        // the save itself and not from a cancelled dialog.
        answer.onDialog = chooseFile(path);
        page.onSaveButtonPressed(eWorkflowStep::DeviceLinkProfileSettings);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(answer.seen.last(), QStringLiteral("Error saving device link settings file"));
        // A rebuild signal would make the asset view look for a file that was not written, so a
        // failed save sends none.
        QCOMPARE(rebuild.size(), 0);
        QVERIFY(PalimorTest::logText(QStringLiteral("LinkLogger.txt"))
                    .contains(" LinkProfileSettingsView:122 : Error saving device link settings file\n\n" + path + "\n"));

        // Another step's button does nothing.
        ModalAnswer none;
        page.onSaveButtonPressed(eWorkflowStep::SelectSourceProfile);
        QCOMPARE(none.seen, QStringList());
    }

    // The counterpart of the failing save: one rebuild signal goes out, and it carries the
    // workflow type whose assets changed.
    void savedSettingsAreListed()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("Saved.lsxf");
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        changeRecord(workflow, [](LinkProfileInfo& s) { s.maxBlack = 77; });
        LinkProfileSettingsView page;
        QSignalSpy rebuild(&page, &LinkProfileSettingsView::sgRebuildAssetView);
        ModalAnswer answer;
        answer.onDialog = chooseFile(path);
        page.onSaveButtonPressed(eWorkflowStep::DeviceLinkProfileSettings);
        QCOMPARE(rebuild.size(), 1);
        QCOMPARE(rebuild.first().first().value<eWorkflowType>(), eWorkflowType::DeviceLinkProfile);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks at the raw text of the file: the settings have to be in it, the source profile's
        // name must not. This is what lets a dropped settings file leave the paths alone.
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("MaxBlack"));
        QVERIFY(!text.contains("SourceProfileName"));
    }

    // A record from a dropped link replaces names and paths too.
    void droppedRecordReplacesTheWholeRecord()
    {
        LinkProfileWorkflow* workflow = newLinkWorkflow();
        LinkProfileSettingsView page;
        page.show();
        // Uses the overload that takes a record, not a path. Here the source name is part of what
        // is dropped, so profilePath(0) has to change, unlike with a settings file.
        LinkProfileInfo dropped;
        dropped.sourceProfileName = QStringLiteral("/dropped/source.icc");
        dropped.linkTableSize = 4;
        dropped.intelligentBlack = false;
        // The colour spaces are replaced together with the rest of the record, so they are set
        // here to keep the page on a CMYK pair.
        dropped.sourceColorSpace = Cmyk;
        dropped.destinationColorSpace = Cmyk;
        page.onProfileSettingsDropped(dropped);
        QCOMPARE(workflow->profilePath(0), QStringLiteral("/dropped/source.icc"));
        QCOMPARE(page.form().cbTableSize->currentIndex(), 4);
        QVERIFY(!page.form()._tableSizeWarningLabel->isHidden());
        QVERIFY(!page.form().chkIntelligentBlack->isChecked());
        QVERIFY(!record(workflow).intelligentBlack);
    }

    // Another workflow's record is not there to change.
    void otherWorkflowChangesNothing()
    {
        // With a printer workflow current there is no link record, so the page has to show itself
        // and take clicks without one.
        WorkFlow::createInstance(eWorkflowType::PrinterProfilePro);
        LinkProfileSettingsView page;
        page.show();
        QComboBox* list = page.versionList();
        list->setCurrentIndex(2);
        choose(list, 0);
        QCOMPARE(list->currentIndex(), 0);
        // The selected colour belongs to the page and not to the workflow, so it changes even
        // here.
        page.form().colorButtons[5]->click();
        QCOMPARE(page.currentColor(), 5);
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included below the class
// for its meta-object to be compiled in.
PALIMOR_TEST_MAIN(tst_LinkProfileSettingsView)
#include "tst_LinkProfileSettingsView.moc"
