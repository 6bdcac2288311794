/*
 * Checks the widget tree that Ui::IccProfileForm::setupUi builds on a bare QWidget. Each test
 * makes its own page and form, calls setupUi once and then reads or clicks the widgets through the
 * form's members, so no state passes between tests. Most checks work on a page that is never
 * shown; only the size test needs a real window, since layouts settle there. The object names
 * matter beyond lookup, as setupUi also connects the page's slots by them.
 */
#include "IccProfileForm.h"
#include "TestEnvironment.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// A page with one by-name slot, to see the form connect it.
class CountingPage : public QWidget
{
    Q_OBJECT
public:
    int createClicks = 0;
    QList<int> userStates;
public slots:
    // Qt's by-name connection reads this as on, object name, signal. Renaming the button or the
    // slot breaks the link without a compile error.
    void on_createProfileButton_clicked() { ++createClicks; }
    void on_userLevelCheckBox_stateChanged(int state) { userStates << state; }
};

}

// The widget tree of the profile step page: names, starting state, groups,
// texts and fixed sizes.
class tst_IccProfileForm : public QObject
{
    Q_OBJECT
private slots:
    // setupUi gives a page its default name only when it has none, so a name set by the owner
    // beforehand survives.
    void namesOnlyAnUnnamedPage()
    {
        QWidget unnamed;
        Ui::IccProfileForm first;
        first.setupUi(&unnamed);
        QCOMPARE(unnamed.objectName(), QStringLiteral("IccProfileForm"));
        QCOMPARE(unnamed.styleSheet(), QStringLiteral("setuppage"));

        QWidget named;
        named.setObjectName(QStringLiteral("_iccProfileView"));
        Ui::IccProfileForm second;
        second.setupUi(&named);
        QCOMPARE(named.objectName(), QStringLiteral("_iccProfileView"));
    }

    void startingState()
    {
        QWidget page;
        Ui::IccProfileForm form;
        form.setupUi(&page);
        QCOMPARE(form.profileViewStackedWidget->currentWidget(), form.optionsPage);
        QCOMPARE(form.viewStackedWidget->currentWidget(), form.resultsPage);
        const QStringList pages = {"profileNotGenPage", "profileGenPage", "optionsPage", "scannerResultsPage",
                                   "linkResultsPage"};
        // The position in the list is the expected index in the stack, for example 2 for
        // optionsPage. Inserting a page in between shifts the later ones.
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(form.profileViewStackedWidget->widget(i)->objectName(), pages.at(i));
        const QStringList views = {"gamutPage", "resultsPage", "lutsPage", "baPage", "customImagePage"};
        for (int i = 0; i < views.size(); ++i)
            QCOMPARE(form.viewStackedWidget->widget(i)->objectName(), views.at(i));
        // QVERIFY2 prints the object name, as the line of the check alone would not tell which
        // button failed.
        for (QAbstractButton* checked : QList<QAbstractButton*>{form._enableCxfChk, form.userLevelCheckBox,
                                                                form.systemLevelCheckBox, form.ambientMonitoringButton,
                                                                form.resultsButton, form.afterButton})
            QVERIFY2(checked->isChecked(), qPrintable(checked->objectName()));
        for (QAbstractButton* unchecked : QList<QAbstractButton*>{form.gamutButton, form.lutsButton, form.baButton,
                                                                  form.beforeButton, form._yellowButton,
                                                                  form._magentaButton, form._blackButton,
                                                                  form._cyanButton})
            QVERIFY2(!unchecked->isChecked(), qPrintable(unchecked->objectName()));
        QCOMPARE(form.cbHotFolder->currentText(), QStringLiteral("None"));
        QCOMPARE(form.cbProfileReminder->count(), 5);
        QCOMPARE(form.cbProfileReminder->currentText(), QStringLiteral("None"));
        QCOMPARE(form.cbAmbientMonitorMode->count(), 2);
        QCOMPARE(form.cbAmbientMonitorMode->itemText(0), QStringLiteral("Off"));
        // The second entry exists from the start but has an empty text.
        QCOMPARE(form.cbAmbientMonitorMode->itemText(1), QString());
        QCOMPARE(form.cbMonitorInterval->currentText(), QStringLiteral("60 minutes"));
        QCOMPARE(form.versionComboBox->count(), 0);
        QCOMPARE(form.cbPreviewImages->count(), 0);
        QVERIFY(form.profileNameLineEdit->text().isEmpty());
        QCOMPARE(form.lblAchievedLuminance->text(), QStringLiteral("119"));
    }

    void buttonGroups()
    {
        QWidget page;
        Ui::IccProfileForm form;
        form.setupUi(&page);
        QVERIFY(form.buttonGroup_2->exclusive());
        QCOMPARE(form.buttonGroup_2->buttons().size(), 4);
        // After each click the clicked button must be the only one checked, also for
        // resultsButton, which is checked already when its turn comes.
        for (QAbstractButton* view : form.buttonGroup_2->buttons()) {
            view->click();
            for (QAbstractButton* other : form.buttonGroup_2->buttons())
                QCOMPARE(other->isChecked(), other == view);
        }
        // afterButton starts checked, so this click has to move the check, and the next one moves
        // it back.
        form.beforeButton->click();
        QVERIFY(!form.afterButton->isChecked());
        form.afterButton->click();
        QVERIFY(!form.beforeButton->isChecked());
        // The order counts: the check below compares positions in this list.
        const QList<QPushButton*> inks = {form._yellowButton, form._magentaButton, form._blackButton, form._cyanButton};
        for (QPushButton* ink : inks) {
            // The ink buttons belong to no group and toggle on their own. Each is clicked once
            // from unchecked, so the checks add up: after the third click yellow, magenta and
            // black are on and cyan is still off.
            QCOMPARE(ink->group(), nullptr);
            ink->click();
            for (QPushButton* other : inks)
                QCOMPARE(other->isChecked(), inks.indexOf(other) <= inks.indexOf(ink));
        }
    }

    // With no translator installed the source texts show through, so line breaks and trailing
    // spaces are compared exactly.
    void textsWithoutTranslation()
    {
        QWidget page;
        Ui::IccProfileForm form;
        form.setupUi(&page);
        QCOMPARE(form._disableCxfWarningLbl->text(), QStringLiteral("The profile will not be\neditable or optimizable."));
        QCOMPARE(form.label_13->text(), QStringLiteral("Frequency of ambient\n checks:"));
        QCOMPARE(form.imgDropHintLbl->text(),
                 QStringLiteral("Drop an image file here\n\nor load an image file by clicking the button below."));
        QCOMPARE(form.lblDeviceLinkProfile->text(), QStringLiteral("Device Link Profile: "));
        QCOMPARE(form.createProfileButton->text(), QStringLiteral("Save Profile"));
        QCOMPARE(form._yellowButton->toolTip(), QStringLiteral("Yellow view"));
        // The two bytes are the UTF-8 form of the Greek capital delta. The literal is split before
        // the E because a hex escape takes in every hex digit that follows, and E is one.
        QCOMPARE(form.label_15->text(), QString::fromUtf8("Average \xce\x94" "E (CIE 1976) for all Patches:"));
        QCOMPARE(form.btnHotFolferPlus->whatsThis(), QStringLiteral("hotfolder"));
        QCOMPARE(form.resultsWidget->whatsThis(), QStringLiteral("displayProfileResults"));
    }

    void fixedSizesKeepAtAnyWidth_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::newRow("narrow") << 600;
        QTest::newRow("wide") << 2400;
    }

    void fixedSizesKeepAtAnyWidth()
    {
        QFETCH(int, pageWidth);
        QWidget page;
        Ui::IccProfileForm form;
        form.setupUi(&page);
        // At 600 the two columns do not fit, as 450 and 460 make 910, yet both limits must hold.
        // At 2400 there is room to spare, and the chart has to take it while the controls stay at
        // 450.
        page.resize(pageWidth, 900);
        page.show();
        // Widget sizes are final only after the window is shown and its layouts have run.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(form._controlWidget->width(), 450);
        QVERIFY(form._colorChartWidget->width() >= 460);
        if (pageWidth > 1200)
            QVERIFY(form._colorChartWidget->width() > 1000);
        form.profileViewStackedWidget->setCurrentWidget(form.optionsPage);
        // Switching the page posts layout requests, which must be handled before the heights are
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(form.titleBarWidget->height(), 28);
        QVERIFY(form.resultsWidget->height() <= 180);
    }

    void connectsSlotsByName()
    {
        CountingPage page;
        Ui::IccProfileForm form;
        form.setupUi(&page);
        form.createProfileButton->click();
        // The box starts checked, so one click unchecks it. A single entry in the list also shows
        // that no state change made during setupUi reached the slot.
        form.userLevelCheckBox->click();
        QCOMPARE(page.createClicks, 1);
        QCOMPARE(page.userStates, QList<int>{Qt::Unchecked});
    }
};

PALIMOR_TEST_MAIN(tst_IccProfileForm)
#include "tst_IccProfileForm.moc"
