/*
 * Exercises the profile step page against a model whose answers are plain fields and which only
 * records a request to build. A fresh model and page are built for each test from a common
 * starting state: the name "Glossy", one measured patch and the user folder as destination. The
 * tests then call the page's slots or click its widgets, answer the message boxes through helpers
 * that run while the box is open, and compare the model, the visible page, the emitted signals and
 * the gamut list. The comparison and its list dialog share four slots numbered 0 to 3, so the
 * tests check both sides after a change to either. Profile files are written once for the whole
 * run, while the folders for saved profiles are new for each test.
 */
#include "ChromaticityWidget.h"
#include "Customization.h"
#include "EditProfileList.h"
#include "GamutDescription.h"
#include "GamutWindow.h"
#include "IccProfileModel.h"
#include "IccProfileView.h"
#include "LogText.h"
#include "LutsPlot.h"
#include "ModalAnswer.h"
#include "QuvShrinkWidget.h"
#include "TestEnvironment.h"
#include "WhenDialogShows.h"
#include "WorkFlow.h"
#include "WorkflowModel.h"
#include "WorkflowSettings.h"

#include <lcms2.h>
#include <qwt_plot_curve.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using PalimorTest::mainLogText;

namespace {

// A profile step whose answers the tests set; a start is only recorded.
class PageModel : public IccProfileModel
{
public:
    void clearProfileName() override { name.clear(); }
    void setProfileName(const QString& value) override { name = value; }
    QString profileName() override { return name; }
    // Fixed to true, so that a refused creation in these tests comes from the name, allowed,
    // checkText or the overwrite answer.
    bool isDataComplete() override { return true; }
    QString hotFolder() override { return QStringLiteral("None"); }
    bool isHotFolderUsed() override { return false; }
    // Count, presence and list are read from the same field, so clearing patches is enough to make
    // the model report that nothing was measured.
    int measuredPatchCount() override { return patches.size(); }
    bool hasMeasuredData() override { return !patches.isEmpty(); }
    QList<Quvx::Patch> measuredPatches() override { return patches; }
    bool offersAmbientMonitoring() override { return ambient; }
    bool isAllowedToMakeProfile() override { return allowed; }
    bool profileExists(const QString&) override { return exists; }
    // An empty checkText passes the check. Any other text is handed out as the reason and fails
    // it, so one field sets both the result and the message.
    bool checkBeforeProfileCreation(QString& text) override
    {
        text = checkText;
        return checkText.isEmpty();
    }
    // Appends instead of replacing, so a test can tell one start from two as well as see the name
    // each was made with.
    void startProfileCreation(const QString& profileName) override { starts << profileName; }
    // With no cloud set, the base class answers, so tests that don't care about points keep its
    // behaviour. Otherwise the cloud is copied into a new array that the caller receives through
    // points; the model keeps no pointer to it.
    void measuredGamutPoints(float*& points, int& count) override
    {
        if (cloud.isEmpty())
            return IccProfileModel::measuredGamutPoints(points, count);
        points = new float[cloud.size()];
        std::copy(cloud.begin(), cloud.end(), points);
        // The cloud is a flat run of coordinates, three to a point, while count is in points: six
        // floats give a count of 2. A length that isn't a multiple of three would have its
        // remainder dropped from the count.
        count = cloud.size() / 3;
    }

    QString name;
    bool allowed = true;
    bool exists = false;
    bool ambient = false;
    QString checkText;
    // The names passed to startProfileCreation in call order; empty means that no build was
    // requested.
    QStringList starts;
    QList<Quvx::Patch> patches;
    QVector<float> cloud;
};

// The printer page's share: a loaded profile replaces the comparison.
class TestPage : public IccProfileView
{
public:
    using IccProfileView::IccProfileView;
    // Passes the model's current patches along with the path, so a test that empties patches also
    // changes what a loaded profile can add.
    bool addLoadedProfile(const QString& path, bool replace) override
    {
        return addProfileToGamutView(model()->patches, true, path, replace);
    }
    void onFocusChanged(QWidget*, QWidget*) override { ++focusChanges; }
    // The cast is unchecked, so it holds only while the page's model is a PageModel. Both init()
    // and the model swap under the overwrite question keep to that.
    PageModel* model() { return static_cast<PageModel*>(m_model.data()); }
    int focusChanges = 0;
};

}

// The profile step page: start and create requests, the outcome, the
// option groups and destinations, and the gamut comparison.
class tst_IccProfileView : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test. The workflow is created and its type set here, before
    // init() builds the first model and page.
    void initTestCase()
    {
        WorkFlow::createInstance(eWorkflowType::PrinterProfileOBC);
        WorkflowModel::setWorkflowType(eWorkflowType::PrinterProfileOBC, 1);
        m_profiles.reset(new QTemporaryDir);
        // Five files, one more than the four comparison slots, so a test can fill the slots with
        // indexes 0 to 3 and still have index 4 left to be refused.
        for (int i = 0; i < 5; ++i) {
            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            // The lcms call takes a narrow file name, so the path is first converted to the
            // encoding the file system uses.
            QVERIFY(cmsSaveProfileToFile(srgb, QFile::encodeName(profilePath(i)).constData()));
            cmsCloseProfile(srgb);
        }
    }

    void init()
    {
        // New folders for each test, since tests create directories and files in them that would
        // otherwise carry over into the next one.
        m_folders.reset(new QTemporaryDir);
        // Both destinations exist by default. Tests about a missing or unusable folder set other
        // paths themselves.
        QDir(m_folders->path()).mkpath(QStringLiteral("system"));
        QDir(m_folders->path()).mkpath(QStringLiteral("user"));
        IccProfileModel::setProfileFolders(m_folders->filePath(QStringLiteral("system")),
                                           m_folders->filePath(QStringLiteral("user")));
        // The settings object is shared through instance() and outlives a single test, so both
        // flags are put back to a known state before the page is built.
        WorkflowSettings::instance()->setSaveToSystemFolder(false);
        WorkflowSettings::instance()->setSaveToUserFolder(true);
        m_model.reset(new PageModel);
        // Set before the page is constructed, because the page fills its name field from the model
        // at that point: startsOnTheNoProfilePage finds "Glossy" there without any update call.
        m_model->name = QStringLiteral("Glossy");
        // One default patch is enough for hasMeasuredData() to be true, which the gamut tests rely
        // on.
        m_model->patches = {Quvx::Patch()};
        m_page.reset(new TestPage(m_model.get(), nullptr));
    }

    void cleanup()
    {
        // The page goes first because it was built on the model; the other order would leave it
        // alive for a moment after its model.
        m_page.reset();
        m_model.reset();
    }

    void startsOnTheNoProfilePage()
    {
        Ui::IccProfileForm& form = m_page->form();
        QCOMPARE(m_page->objectName(), QStringLiteral("_iccProfileView"));
        QCOMPARE(form.profileViewStackedWidget->currentWidget(), form.profileNotGenPage);
        // isHidden() is used rather than isVisible() because the page itself hasn't been shown:
        // isVisible() would be false for each of its children, whether or not they were hidden on
        // purpose.
        QVERIFY(form.cancelProfileButton->isHidden());
        QVERIFY(!form.compareProfileButton->isEnabled());
        QVERIFY(form.sysLevelWidget->isHidden());
        QVERIFY(form._openEditGamutListButton->isHidden());
        QCOMPARE(form.profileNameLineEdit->text(), QStringLiteral("Glossy"));
        // The keys are hidden and disabled but already checked, so a gamut that later takes a slot
        // starts out visible.
        for (QPushButton* key : {form._yellowButton, form._magentaButton, form._blackButton, form._cyanButton}) {
            QVERIFY(key->isHidden());
            QVERIFY(!key->isEnabled());
            QVERIFY(key->isChecked());
        }
        // The OpenGL view is made when first asked for, with the page's look.
        QVERIFY(!form.gamutWidget);
        GamutWindow* gamut = form.gamutView();
        // The accessor stores what it makes in gamutWidget, and a second call further down must
        // return the same object rather than build another view.
        QCOMPARE(form.gamutWidget, gamut);
        QCOMPARE(gamut->objectName(), QStringLiteral("gamutWidget"));
        QCOMPARE(form.verticalLayout_8->indexOf(gamut), 0);
        QCOMPARE(gamut->vertexMarkerSize, 2.0f);
        QCOMPARE(gamut->GetBackgroundColor(), QColor(128, 128, 128));
        QVERIFY(gamut->legendVisible);
        QCOMPARE(form.gamutView(), gamut);
        // The video LUT page's plot is set up with its three empty curves.
        QVERIFY(form.lutsWidget->curveR() && form.lutsWidget->curveG() && form.lutsWidget->curveB());
        QCOMPARE(form.lutsWidget->curveR()->plot(), static_cast<QwtPlot*>(form.lutsWidget));
    }

    // The gamut page's first showing makes its view, shown in its place.
    void gamutViewMadeWhenItsPageShows()
    {
        Ui::IccProfileForm& form = m_page->form();
        m_page->show();
        form.profileViewStackedWidget->setCurrentWidget(form.optionsPage);
        // Leaving for the LUT page first makes the next call a real change of page, and shows that
        // displaying the options page doesn't by itself create the OpenGL view.
        form.viewStackedWidget->setCurrentWidget(form.lutsPage);
        QVERIFY(!form.gamutWidget);
        form.viewStackedWidget->setCurrentWidget(form.gamutPage);
        QVERIFY(form.gamutWidget);
        QVERIFY(form.gamutWidget->isVisible());
        // The view is made late, so its parent is checked too: a widget without the right parent
        // would open as its own window or sit in the wrong place.
        QCOMPARE(form.gamutWidget->parentWidget(), form.widget_3);
        QVERIFY(form.gamutWidget->legendVisible);
    }

    void startRequest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList question = {QStringLiteral("<Glossy> already exists.\nOverwite?")};
        // The missing name is reported before the question of overwriting comes up. In the rows
        // without a message, the answer column has no effect.
        QTest::newRow("empty name") << "" << false << false << int(QMessageBox::Ok) << false
                                    << QStringList{QStringLiteral("Profile file name is missing.")};
        QTest::newRow("new name") << "Glossy" << false << false << int(QMessageBox::Ok) << true << none;
        // With overwrite true, an existing profile raises no question, which is how this row
        // differs from the two below it.
        QTest::newRow("exists, overwrite") << "Glossy" << true << true << int(QMessageBox::Ok) << true << none;
        QTest::newRow("exists, yes") << "Glossy" << true << false << int(QMessageBox::Yes) << true << question;
        QTest::newRow("exists, no") << "Glossy" << true << false << int(QMessageBox::No) << false << question;
    }

    void startRequest()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(bool, overwrite);
        QFETCH(int, answer);
        QFETCH(bool, proceeds);
        QFETCH(QStringList, messages);
        m_model->name = name;
        m_model->exists = exists;
        // Created before the call, since a spy records only what is emitted after it is connected.
        QSignalSpy timer(m_page.get(), &IccProfileView::sgRunProgressTimer);
        ModalAnswer modal(static_cast<QMessageBox::StandardButton>(answer));
        m_page->onStartProfileCreation(overwrite);
        Ui::IccProfileForm& form = m_page->form();
        QCOMPARE(modal.seen, messages);
        // Three results must agree: the flag the page keeps, the page of the stack it shows and
        // the cancel button. For "exists, no" that means false, the no-profile page and a hidden
        // button.
        QCOMPARE(m_page->proceedsWithCreation(), proceeds);
        QCOMPARE(form.profileViewStackedWidget->currentWidget(),
                 proceeds ? form.profileGenPage : form.profileNotGenPage);
        QCOMPARE(form.cancelProfileButton->isHidden(), !proceeds);
        QCOMPARE(timer.size(), proceeds ? 1 : 0);
        // A start request only prepares the page. Even where it proceeds, the model hasn't been
        // asked to build anything; that request comes from onCreateAndSaveProfile().
        QVERIFY(m_model->starts.isEmpty());
    }

    void createRequest_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("checkText");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("ready") << true << "" << false << true << QStringList();
        // A model that doesn't allow a profile stops the request silently, while a failed check
        // shows the text that the model supplied.
        QTest::newRow("not allowed") << false << "" << false << false << QStringList();
        QTest::newRow("check fails") << true << "No white patch." << false << false
                                     << QStringList{QStringLiteral("No white patch.")};
        QTest::newRow("overwrite declined") << true << "" << true << false
                                            << QStringList{QStringLiteral("<Glossy> already exists.\nOverwite?")};
    }

    void createRequest()
    {
        QFETCH(bool, allowed);
        QFETCH(QString, checkText);
        QFETCH(bool, exists);
        QFETCH(bool, started);
        QFETCH(QStringList, messages);
        m_model->allowed = allowed;
        m_model->checkText = checkText;
        m_model->exists = exists;
        // Answering No makes the "exists" row end as a refusal. The "ready" row never asks, so the
        // answer doesn't matter there.
        ModalAnswer modal(QMessageBox::No);
        QCOMPARE(m_page->onCreateAndSaveProfile(), started);
        QCOMPARE(modal.seen, messages);
        QCOMPARE(m_model->starts, started ? QStringList{QStringLiteral("Glossy")} : QStringList());
        // The saved flag is already set when the build has been requested, not when it finishes:
        // this model only records the start, and the flag is true all the same.
        QCOMPARE(m_page->isProfileSaved(), started);
    }

    void createStoresTheTypedNameAndNeedsANameEveryTime()
    {
        // setText() sends no key or focus events, so the request itself has to read the field and
        // use "Matte" in place of the model's "Glossy".
        m_page->form().profileNameLineEdit->setText(QStringLiteral("Matte"));
        QVERIFY(m_page->onCreateAndSaveProfile());
        QCOMPARE(m_model->starts, QStringList{QStringLiteral("Matte")});
        m_page->clearProfileSaved();
        QVERIFY(!m_page->isProfileSaved());

        // Both the model's name and the field are emptied; with one of them left filled, the test
        // couldn't tell which one the page had used.
        m_model->name.clear();
        m_page->form().profileNameLineEdit->clear();
        ModalAnswer modal;
        QVERIFY(!m_page->onCreateAndSaveProfile());
        QCOMPARE(modal.seen, QStringList{QStringLiteral("Profile file name is missing.")});
        // Still the one start from the first half: the refused request added nothing.
        QCOMPARE(m_model->starts.size(), 1);
    }

    // The overwrite question answered with Enter keeps the existing profile:
    // the name is offered for another one and nothing is built.
    void enterOnTheOverwriteQuestionKeepsTheProfile()
    {
        m_model->exists = true;
        m_page->form().profileNameLineEdit->setText(QStringLiteral("Glossy"));
        QSignalSpy timer(m_page.get(), &IccProfileView::sgRunProgressTimer);
        QStringList seen;
        QTimer answer;
        // A key press is needed here instead of a chosen button, because the test is about which
        // button Enter triggers. The timer fires inside the event loop that the message box runs,
        // while onCreateAndSaveProfile() is still waiting for its answer.
        connect(&answer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer())) {
                seen << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answer.start(5);
        QVERIFY(!m_page->onCreateAndSaveProfile());
        QCOMPARE(seen, QStringList{QStringLiteral("<Glossy> already exists.\nOverwite?")});
        QVERIFY(m_model->starts.isEmpty());
        QCOMPARE(timer.size(), 0);
        QVERIFY(!m_page->isProfileSaved());
        // The refused name is left selected in the field, so typing replaces it directly.
        QCOMPARE(m_page->form().profileNameLineEdit->selectedText(), QStringLiteral("Glossy"));
    }

    // The overwrite question runs an event loop, in which the workflow owning
    // the page's model may go: the page gets another model or none. The
    // answer was for the name of the model asked about: nothing is started.
    void createRequestStopsWhenTheModelIsReplacedUnderTheQuestion_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("another model") << false;
        QTest::newRow("model gone") << true;
    }

    void createRequestStopsWhenTheModelIsReplacedUnderTheQuestion()
    {
        QFETCH(bool, deleted);
        // A second model with its own name and its own list of starts, so that a build or a name
        // sent to the wrong model would show up in it.
        PageModel other;
        other.name = QStringLiteral("Other");
        m_model->exists = true;
        m_page->form().profileNameLineEdit->setText(QStringLiteral("Typed"));
        QSignalSpy timer(m_page.get(), &IccProfileView::sgRunProgressTimer);
        // Runs the swap once the message box is up, which is after the page has asked about the
        // first model's profile and before it gets its answer.
        WhenDialogShows replace(
            [&] {
                if (deleted)
                    m_model.reset();
                else
                    m_page->setModel(&other);
            },
            "QMessageBox");
        // Yes is the answer that would otherwise start a build, as the "exists, yes" row of
        // startRequest shows, so the refusal below comes from the changed model alone.
        ModalAnswer modal(QMessageBox::Yes);
        QVERIFY(!m_page->onCreateAndSaveProfile());
        // Without this check the test could pass for the wrong reason, with the swap never having
        // happened while the question was open.
        QVERIFY(replace.ran());
        QCOMPARE(modal.seen, QStringList{QStringLiteral("<Glossy> already exists.\nOverwite?")});
        QVERIFY(other.starts.isEmpty());
        // The text "Typed" belonged to the request for the first model and must not be written
        // into the one that replaced it.
        QCOMPARE(other.name, QStringLiteral("Other"));
        // In the "model gone" row m_model is null by now, so it may be dereferenced only in the
        // other row.
        if (!deleted)
            QVERIFY(m_model->starts.isEmpty());
        QVERIFY(!m_page->proceedsWithCreation());
        QVERIFY(!m_page->isProfileSaved());
        QCOMPARE(timer.size(), 0);
        Ui::IccProfileForm& form = m_page->form();
        QCOMPARE(form.profileViewStackedWidget->currentWidget(), form.profileNotGenPage);
        QVERIFY(form.cancelProfileButton->isHidden());
    }

    void outcome_data()
    {
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("createEnabled");
        QTest::addColumn<bool>("compareEnabled");
        QTest::addColumn<bool>("iterative");
        QTest::addColumn<QStringList>("messages");
        const QString saved = QStringLiteral("Profile saved successfully.\nClick \"Ok\" to dismiss this dialog,\n"
                                             "then click \"Home\" button to continue.");
        QTest::newRow("success") << true << 0 << "optionsPage" << false << true << true << QStringList{saved};
        // Page and message follow the status, while the iterative workflow follows the result:
        // with status 0 and result false the saved message still appears, but the workflow isn't
        // enabled.
        QTest::newRow("status 0, result false") << false << 0 << "optionsPage" << false << true << false
                                                << QStringList{saved};
        QTest::newRow("cancelled") << false << 53 << "profileNotGenPage" << true << false << false
                                   << QStringList{QStringLiteral("Profile creation has been cancelled.")};
        // Other errors show no message at this point and leave the page where the start put it.
        // The text for them comes from showProfileCreationError().
        QTest::newRow("other error") << false << 128 << "profileGenPage" << false << false << false << QStringList();
    }

    void outcome()
    {
        QFETCH(bool, result);
        QFETCH(int, status);
        QFETCH(QString, page);
        QFETCH(bool, createEnabled);
        QFETCH(bool, compareEnabled);
        QFETCH(bool, iterative);
        QFETCH(QStringList, messages);
        Ui::IccProfileForm& form = m_page->form();
        // Passing true skips the overwrite question and brings the page to profileGenPage, the
        // state in which a build normally ends.
        m_page->onStartProfileCreation(true);
        // Switched off first, so an enabled button afterwards can only have been enabled by the
        // finish handler. That happens in the cancelled row alone.
        form.createProfileButton->setEnabled(false);
        // The spies are made after the start, which emits its own timer signal; made earlier, the
        // count of one below would be two.
        QSignalSpy timer(m_page.get(), &IccProfileView::sgRunProgressTimer);
        QSignalSpy progress(m_page.get(), &IccProfileView::sgUpdateProgressValue);
        QSignalSpy follow(m_page.get(), &IccProfileView::sgEnableIterativeWorkflow);
        ModalAnswer modal;
        m_page->onProfileCreationFinish(result, status);
        QCOMPARE(modal.seen, messages);
        QCOMPARE(form.profileViewStackedWidget->currentWidget()->objectName(), page);
        QVERIFY(!form.createProfileButton->isHidden());
        QVERIFY(form.cancelProfileButton->isHidden());
        QCOMPARE(form.createProfileButton->isEnabled(), createEnabled);
        QCOMPARE(form.compareProfileButton->isEnabled(), compareEnabled);
        QCOMPARE(timer.size(), 1);
        QCOMPARE(timer.at(0).at(0).toBool(), false);
        // Whatever the outcome, the first progress value sent is -1 and the first timer request is
        // false, so the progress display ends on success, cancellation and error alike.
        QCOMPARE(progress.at(0).at(0).toInt(), -1);
        QCOMPARE(follow.at(0).at(0).toBool(), iterative);
    }

    void creationErrorSentences_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("127") << 127 << "There is too much variation between identical patches.";
        QTest::newRow("128") << 128 << "The gamut of this device is not supported.";
        QTest::newRow("129") << 129 << "The test chart is missing the white patch.";
        QTest::newRow("130") << 130 << "The test chart's white patch is darker than other patches.";
        QTest::newRow("131") << 131 << "The test chart's white patch is darker than the target's black patch.";
        // A status without a sentence of its own passes the engine's text through. For 127 to 131
        // that text is replaced, which is why the test hands in the same "engine said no" for each
        // row.
        QTest::newRow("other") << 7 << "engine said no";
    }

    void creationErrorSentences()
    {
        QFETCH(int, status);
        QFETCH(QString, sentence);
        ModalAnswer modal;
        m_page->showProfileCreationError(QStringLiteral("engine said no"), status);
        QCOMPARE(modal.seen, QStringList{QStringLiteral("Error creating profile.\n\n") + sentence});
        QCOMPARE(modal.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    }

    void completedOrCancelled()
    {
        const struct
        {
            bool result;
            int status;
            // True needs both a true result and a status of 0 or 53. A status of 0 with a false
            // result is refused here, although onProfileCreationFinish() treats that pair as saved
            // when it picks the page.
            bool answer;
        } cases[] = {{true, 0, true}, {true, 53, true}, {false, 0, false}, {true, 79, false}, {false, 53, false}};
        for (const auto& c : cases)
            QCOMPARE(m_page->isCompletedOrCancelled(c.result, c.status), c.answer);
    }

    // A typed name is stored; after a build the create button stays off
    // whatever the name (the page offers it again when it shows again).
    void typedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("createEnabled");
        QTest::newRow("valid") << "Satin 2" << true << "Satin 2" << false << false;
        // The name is stored even when the model isn't ready to make a profile: readiness and the
        // name are independent.
        QTest::newRow("valid, model not ready") << "Satin 2" << false << "Satin 2" << false << false;
        QTest::newRow("same name") << "Glossy" << true << "Glossy" << false << false;
        // One row for each forbidden character. The expected stored name is still "Glossy", so a
        // rejected name must leave the model as it was.
        for (const char* bad : {"a<b", "a>b", "a:b", "a\"b", "a/b", "a\\b", "a|b", "a?b", "a*b"})
            QTest::newRow(bad) << bad << true << "Glossy" << true << false;
    }

    // The field left without typing keeps the model's name, also one the
    // model took after the field was filled; a name typed and left is stored.
    void leavingTheFieldStoresOnlyATypedName()
    {
        QLineEdit* field = m_page->form().profileNameLineEdit;
        m_page->onUpdateView();
        QCOMPARE(field->text(), QStringLiteral("Glossy"));
        // Changed behind the page's back, so the field still reads "Glossy" while the model has a
        // newer name. Writing the field back on focus loss would undo it.
        m_model->name = QStringLiteral("Display_01-02-2026.icc");
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent() delivers the event before it returns, so the model can be checked on the
        // next line without waiting and without the window really having the focus.
        QApplication::sendEvent(field, &leave);
        QCOMPARE(m_model->name, QStringLiteral("Display_01-02-2026.icc"));
        // Typed through key events at the end of the old text: "Glossy" plus " 2" gives "Glossy
        // 2". This edit is what allows the next focus loss to overwrite the model's name.
        QTest::keyClicks(field, QStringLiteral(" 2"));
        QApplication::sendEvent(field, &leave);
        QCOMPARE(m_model->name, QStringLiteral("Glossy 2"));
    }

    void typedName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ready);
        QFETCH(QString, stored);
        QFETCH(bool, message);
        QFETCH(bool, createEnabled);
        ModalAnswer modal;
        m_model->allowed = ready;
        QLineEdit* field = m_page->form().profileNameLineEdit;
        m_page->form().createProfileButton->setEnabled(false);
        field->clear();
        QTest::keyClicks(field, typed);
        // Return commits the typed text; the model's name is compared only after it.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(m_model->name, stored);
        QCOMPARE(m_page->form().createProfileButton->isEnabled(), createEnabled);
        // Exactly one message for a bad name, so typing and committing together must not report it
        // twice.
        QCOMPARE(modal.seen.size(), message ? 1 : 0);
        if (message)
            QVERIFY(modal.seen.first().startsWith(QStringLiteral("Filename contains one or more of the following "
                                                                 "illegal characters: ")));
    }

    void optionGroupsToggle()
    {
        Ui::IccProfileForm& form = m_page->form();
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QVERIFY(!form.profileVersionWidget->isHidden());
        form.profileVersionButton->click();
        QVERIFY(form.profileVersionWidget->isHidden());
        form.profileVersionButton->click();
        QVERIFY(!form.profileVersionWidget->isHidden());
        // Called with one group opened again by hand, so the call has to close the groups whatever
        // state they were left in.
        m_page->setAllOptionGroupsCollapsed(true);
        for (QWidget* body : {form.profileNameWidget, form.profileVersionWidget, form.profileDistributionWidget})
            QVERIFY(body->isHidden());
    }

    void displayLayoutTicksSystemLevelWhenNothingIsTicked()
    {
        Ui::IccProfileForm& form = m_page->form();
        // Both destinations are off at this point, the state in which the display layout must
        // choose one itself.
        form.userLevelCheckBox->setChecked(false);
        form.systemLevelCheckBox->setChecked(false);
        QVERIFY(!m_model->saveToSystemFolder());
        m_page->setDisplayLayout(true);
        QVERIFY(form.systemLevelCheckBox->isChecked());
        // The model is checked as well as the box: ticking the box without storing the choice
        // would save the profile nowhere.
        QVERIFY(m_model->saveToSystemFolder());
        QVERIFY(form.sysLevelWidget->isHidden());
        QVERIFY(form.hotFolderWidget->isHidden());
        QVERIFY(!form.profileReminderWidget->isHidden());
        QVERIFY(form.ambientMonitoringWidget->isHidden());

        // Set before the layout is applied, because the widget's visibility is read straight after
        // that call.
        m_model->ambient = true;
        m_page->setDisplayLayout(false);
        QCOMPARE(form.viewStackedWidget->currentWidget(), form.gamutPage);
        QVERIFY(form.titleBarWidget->isHidden());
        QVERIFY(!form.hotFolderWidget->isHidden());
        QVERIFY(form.profileReminderWidget->isHidden());
        QVERIFY(!form.ambientMonitoringWidget->isHidden());
    }

    void missingUserFolderIsMadeAndKept()
    {
        // Several levels of the path are missing, so the page has to create the whole chain and
        // not just the last directory.
        const QString folder = m_folders->filePath(QStringLiteral("fresh/.local/share/icc/"));
        IccProfileModel::setProfileFolders(m_folders->filePath(QStringLiteral("missing-system")), folder);
        Ui::IccProfileForm& form = m_page->form();
        form.userLevelCheckBox->setChecked(true);
        m_page->updateDistributionAvailability();
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(form.userLevelCheckBox->isChecked());
        QVERIFY(form.userLevelCheckBox->isEnabled());
        QVERIFY(form.userLevelWarning->isHidden());
        // The setting must survive the check. A folder that was merely missing is no reason to
        // drop the user's choice, unlike one that can't be made.
        QVERIFY(m_model->saveToUserFolder());
        // The display page then has a destination and does not fall back on the system folder.
        QVERIFY(!form.systemLevelCheckBox->isEnabled());
        // The counterpart of the layout test above: with the user folder still ticked, the display
        // layout leaves the system folder off.
        m_page->setDisplayLayout(true);
        QVERIFY(!m_model->saveToSystemFolder());
    }

    void unwritableUserFolderIsRefused()
    {
        // Beneath a plain file: no folder can be made there.
        QFile blocker(m_folders->filePath(QStringLiteral("blocker")));
        // Opening for writing creates the file. A plain file as parent blocks the directory for
        // whoever runs the test, whereas permission bits would not stop root.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        IccProfileModel::setProfileFolders(m_folders->filePath(QStringLiteral("system")),
                                           m_folders->filePath(QStringLiteral("blocker/user/")));
        Ui::IccProfileForm& form = m_page->form();
        QSignalSpy ready(m_model.get(), &IccProfileModel::sgReadyToMakeProfile);
        m_page->updateDistributionAvailability();
        QVERIFY(!form.userLevelCheckBox->isChecked());
        QVERIFY(!form.userLevelCheckBox->isEnabled());
        QVERIFY(!form.userLevelWarning->isHidden());
        QVERIFY(!m_model->saveToUserFolder());
        // The system folder exists in this test, so it stays available while the user folder is
        // withdrawn: the two destinations are judged separately.
        QVERIFY(form.systemLevelCheckBox->isEnabled());
        QVERIFY(form.systemLevelWarning->isHidden());
        // Losing a destination can change whether a profile can be made, so the model has to
        // announce its readiness again. Only the signal is checked here, not its value.
        QVERIFY(!ready.isEmpty());
    }

    void createTextResetOnlyOnTheNoProfilePage()
    {
        Ui::IccProfileForm& form = m_page->form();
        form.createProfileButton->setText(QStringLiteral("Other"));
        // The page starts on profileNotGenPage, and a stacked widget reports only real changes, so
        // it must leave that page before returning to it can reset the text.
        form.profileViewStackedWidget->setCurrentWidget(form.optionsPage);
        QCOMPARE(form.createProfileButton->text(), QStringLiteral("Other"));
        form.profileViewStackedWidget->setCurrentWidget(form.profileNotGenPage);
        QCOMPARE(form.createProfileButton->text(), QStringLiteral("Save Profile"));
    }

    // The chromaticity diagram offers its xy / u'v' switch when the edition does.
    void coordinateSwitchFollowsTheEdition()
    {
        ChromaticityWidget* diagram = m_page->form().chromaticityWidget;
        // Hidden first, so that showing the page has to bring the buttons back; otherwise they
        // might be visible from the start and prove nothing.
        diagram->setCoordinateButtonsVisible(false);
        m_page->show();
        const bool offered = Customization::getInstance()->showsCoordinateButtons();
        // The test expects an edition that offers the switch. It stops here in one that doesn't,
        // before looking for the buttons.
        QVERIFY(offered);
        for (const char* name : {"xyButton", "uvButton"}) {
            auto* button = diagram->findChild<QAbstractButton*>(QLatin1String(name));
            QVERIFY(button);
            // isVisibleTo() asks whether the button would show if the diagram did, so the result
            // doesn't depend on which page of the stack is in front.
            QCOMPARE(button->isVisibleTo(diagram), offered);
        }
        m_page->hide();
    }

    void focusChangesConnectedOnceWhileShown()
    {
        // The second show() reveals a connection that hide() left in place: one emitted signal
        // would then be counted twice.
        m_page->show();
        m_page->hide();
        m_page->show();
        // Window activation may move the focus by itself; count from here.
        QTest::qWait(50);
        const int before = m_page->focusChanges;
        emit qApp->focusChanged(nullptr, nullptr);
        // A difference is compared, since real focus changes from window activation have already
        // raised the counter by an unknown amount.
        QCOMPARE(m_page->focusChanges - before, 1);
        m_page->hide();
        QTest::qWait(50);
        const int hidden = m_page->focusChanges;
        emit qApp->focusChanged(nullptr, nullptr);
        QCOMPARE(m_page->focusChanges, hidden);
    }

    void baseSlotsLogAndCxfWarningFollowsTheBox()
    {
        Ui::IccProfileForm& form = m_page->form();
        m_page->show();
        // click() does nothing on a disabled button, so the button is enabled whatever the page
        // decided when it was shown.
        form.createProfileButton->setEnabled(true);
        form.createProfileButton->click();
        form.btnHotFolferPlus->click();
        const QString log = mainLogText();
        // TestPage doesn't override the slots behind these two buttons, so the base class versions
        // run and leave these lines in the log.
        QVERIFY(log.contains(QStringLiteral("Derived class (creating profiles needs to implement this.)")));
        QVERIFY(log.contains(QStringLiteral("Derived class (using the hot folder needs to implement this.)")));
        form._enableCxfChk->click();
        QVERIFY(!form._disableCxfWarningLbl->isHidden());
        form._enableCxfChk->click();
        QVERIFY(form._disableCxfWarningLbl->isHidden());
    }

    void ownGamutDrawnOnlyWhileVisible()
    {
        m_model->loadProfile(profilePath(0));
        // The profile is loaded but the page is hidden, so the update must not draw anything. The
        // same call after show() draws one gamut, which shows that visibility made the difference.
        m_page->onUpdateGamutGraph();
        QVERIFY(m_page->gamutDescriptions().isEmpty());

        m_page->show();
        m_page->onUpdateGamutGraph();
        QCOMPARE(m_page->gamutDescriptions().size(), 1);
        // The model's own gamut is drawn with flags 5 and without a legend, while compared
        // profiles get flags 7.
        QCOMPARE(m_page->gamutDescriptions().first()->displayFlags, 5);
        QVERIFY(m_page->gamutDescriptions().first()->faceCount > 0);
        QVERIFY(!m_page->form().gamutWidget->legendVisible);

        // With no measured patches the next update must remove the old gamut from the page's list
        // and from the view, or the view would go on showing data that is gone.
        m_model->patches.clear();
        m_page->onUpdateGamutGraph();
        QVERIFY(m_page->gamutDescriptions().isEmpty());
        QVERIFY(m_page->form().gamutWidget->gamutDescriptions.isEmpty());
    }

    void measuredPointsBeforeAProfile()
    {
        m_page->show();
        // Two points of three coordinates each, which measuredGamutPoints() turns into a count of
        // 2 and the gamut into a vertexCount of 2. No profile is loaded, so the points are drawn
        // by themselves, with flags 8 instead of 5.
        m_model->cloud = {10, 20, 50, -5, 0, 70};
        m_page->onUpdateGamutGraph();
        QCOMPARE(m_page->gamutDescriptions().size(), 1);
        QCOMPARE(m_page->gamutDescriptions().first()->displayFlags, 8);
        QCOMPARE(m_page->gamutDescriptions().first()->vertexCount, 2);
    }

    void comparisonFillsSlotsInOrder()
    {
        Ui::IccProfileForm& form = m_page->form();
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_page->addProfileToGamutView(m_model->patches, true, profilePath(i), false));
        EditProfileList* list = m_page->profileList();
        // Slots are numbered from 0, so after three additions 0, 1 and 2 are taken and the next
        // free one is 3.
        QCOMPARE(list->firstFreeSlot(), 3);
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->fileName(1), QFileInfo(profilePath(1)).fileName());
        // The slot number picks the colours, so the third profile, in slot 2, gets entry 2 of both
        // colour lists. Colours stay tied to the slot and not to the file.
        QCOMPARE(m_page->gamutDescriptions().at(2)->faceColor, GamutWindow::gamutFaceColors.at(2));
        QCOMPARE(m_page->gamutDescriptions().at(2)->edgeColor, GamutWindow::gamutEdgeColors.at(2));
        QCOMPARE(m_page->gamutDescriptions().at(2)->displayFlags, 7);
        QCOMPARE(m_page->gamutDescriptions().at(2)->label, QFileInfo(profilePath(2)).fileName());
        // The colour keys stand for slots in the order yellow, magenta, black, cyan. With three
        // profiles, black for slot 2 is on and cyan for slot 3 is still off.
        QVERIFY(form._blackButton->isEnabled());
        QVERIFY(!form._cyanButton->isEnabled());
        QVERIFY(!form.gamutWidget->gamutDepthTesting);

        // The colour key and the list's box for the same slot must follow each other. This half
        // goes from key to box, the one below from box to key, and the neighbouring slots must not
        // change.
        form._magentaButton->setChecked(false);
        QCOMPARE(m_page->gamutDescriptions().at(0)->visible, true);
        QCOMPARE(m_page->gamutDescriptions().at(1)->visible, false);
        QCOMPARE(m_page->gamutDescriptions().at(2)->visible, true);
        QVERIFY(!list->showBox(1)->isChecked());
        QVERIFY(list->showBox(0)->isChecked());

        list->showBox(1)->click();
        QVERIFY(form._magentaButton->isChecked());
        QCOMPARE(m_page->gamutDescriptions().at(1)->visible, true);
    }

    void noBoundaryWithoutData()
    {
        // Each call lacks one thing: the patches, the true flag or the path. Any one of them
        // missing is enough to refuse, and a refused call must not use up a slot.
        QVERIFY(!m_page->addProfileToGamutView({}, true, profilePath(0), false));
        QVERIFY(!m_page->addProfileToGamutView(m_model->patches, false, profilePath(0), false));
        QVERIFY(!m_page->addProfileToGamutView(m_model->patches, true, QString(), false));
        QCOMPARE(m_page->profileList()->firstFreeSlot(), 0);
    }

    void loadedProfileReplacesAndAFifthIsRefused()
    {
        Ui::IccProfileForm& form = m_page->form();
        for (int i = 0; i < 4; ++i)
            QVERIFY(m_page->addProfileToGamutView(m_model->patches, true, profilePath(i), false));
        // A direct call with the slots full only returns false. The message checked below belongs
        // to the loading route.
        QVERIFY(!m_page->addProfileToGamutView(m_model->patches, true, profilePath(4), false));

        ModalAnswer modal;
        m_model->loadProfile(profilePath(4));
        m_page->onProfileLoaded();
        QCOMPARE(modal.seen,
                 QStringList{QStringLiteral("At most 4 profiles are allowed to load: delete profiles before loading.")});
        QCOMPARE(modal.titles, QStringList{QStringLiteral("Add profile error")});
        QCOMPARE(m_page->gamutDescriptions().size(), 4);
        // The page still moves to the options after the refusal, where the four profiles it
        // already holds can be seen.
        QCOMPARE(form.profileViewStackedWidget->currentWidget(), form.optionsPage);

        m_page->clearGamutProfiles();
        // Clearing through the page removes the rows as well, unlike the list's own reset(), which
        // keeps them.
        QCOMPARE(m_page->profileList()->rowCount(), 0);
        // No second loadProfile() is needed: the model still holds the profile that was refused,
        // and it now takes slot 0.
        m_page->onProfileLoaded();
        QCOMPARE(m_page->gamutDescriptions().size(), 1);
        QCOMPARE(m_page->gamutDescriptions().first()->profilePath, profilePath(4));
        QVERIFY(form.compareProfileButton->isEnabled());
        QVERIFY(form._yellowButton->isEnabled());
        QVERIFY(!form._magentaButton->isEnabled());
    }

    void workflowChangeClearsEverything()
    {
        QVERIFY(m_page->addProfileToGamutView(m_model->patches, true, profilePath(0), false));
        QSignalSpy follow(m_page.get(), &IccProfileView::sgEnableIterativeWorkflow);
        // Emitted directly, so the test covers the page's reaction to the signal without changing
        // the workflow that the other tests share.
        emit m_model->sgWorkFlowTypeChanged();
        QVERIFY(m_page->gamutDescriptions().isEmpty());
        QCOMPARE(m_page->profileList()->firstFreeSlot(), 0);
        QCOMPARE(m_page->form().profileViewStackedWidget->currentWidget(), m_page->form().profileNotGenPage);
        QCOMPARE(follow.size(), 1);
        QCOMPARE(follow.at(0).at(0).toBool(), false);
    }


    // --- the profile list dialog -------------------------------------------

    void profileListForm()
    {
        EditProfileList* list = m_page->profileList();
        QCOMPARE(list->windowTitle(), QStringLiteral("Edit Profile List"));
        QCOMPARE(list->size(), QSize(662, 418));
        // Equal minimum and maximum sizes keep the dialog at a fixed size.
        QCOMPARE(list->minimumSize(), list->maximumSize());
        QCOMPARE(list->table()->horizontalHeaderItem(0)->text(), QStringLiteral("Show"));
        QCOMPARE(list->table()->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        QVERIFY(list->findChild<QLabel*>(QStringLiteral("label"))->text().startsWith(
            QStringLiteral("To show an ICC profile in the gamut viewer")));
        // Other tests here find the Add and Delete buttons by these object names, so renaming
        // either one breaks them as well.
        QVERIFY(list->findChild<QPushButton*>(QStringLiteral("_btnAddGamut")));
        QVERIFY(list->findChild<QPushButton*>(QStringLiteral("_btnDeleteGamut")));
    }

    // A freed slot is taken again first, its row between its neighbours.
    void deletedSlotIsTakenAgain()
    {
        EditProfileList* list = m_page->profileList();
        for (int i = 0; i < 3; ++i)
            QVERIFY(addThroughDialog(profilePath(i)).isEmpty());
        // Delete acts on the table's current row. Row 1 is slot 1 here, because the slots are
        // filled without a gap.
        list->table()->setCurrentCell(1, 1);
        list->findChild<QPushButton*>(QStringLiteral("_btnDeleteGamut"))->click();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(m_page->gamutDescriptions().size(), 2);
        // Slots 0 and 2 stay where they are, so the hole at 1 is the first free slot although two
        // rows remain. Row and slot numbers now differ: slot 2 is shown in row 1.
        QCOMPARE(list->firstFreeSlot(), 1);
        QVERIFY(!m_page->form()._magentaButton->isEnabled());

        QVERIFY(addThroughDialog(profilePath(3)).isEmpty());
        // fileName() is asked by slot and cellWidget() by row. After slot 1 is filled the two
        // numberings agree again, and the profile in slot 2 has moved back down to row 2.
        QCOMPARE(list->fileName(1), QFileInfo(profilePath(3)).fileName());
        QCOMPARE(qobject_cast<QLabel*>(list->table()->cellWidget(1, 1))->text(), QFileInfo(profilePath(3)).fileName());
        QCOMPARE(qobject_cast<QLabel*>(list->table()->cellWidget(2, 1))->text(), QFileInfo(profilePath(2)).fileName());
        QCOMPARE(m_page->gamutDescriptions().at(1)->profilePath, profilePath(3));
        // A slot's row is the number of taken slots before it: slots 0 and 1 are taken, so slot 2
        // belongs in row 2. With slot 1 empty it would have been row 1.
        QCOMPARE(list->takenSlotsBefore(2), 2);
        QCOMPARE(list->slotOfRow(2), 2);

        QVERIFY(addThroughDialog(profilePath(4)).isEmpty());
        // The value -1 means that no slot is free, so callers must test for it before using the
        // result as an index.
        QCOMPARE(list->firstFreeSlot(), -1);
        QCOMPARE(addThroughDialog(profilePath(0)),
                 QStringList{QStringLiteral("4 profiles are allowed to load. Delete profiles before loading.")});
        QCOMPARE(m_page->gamutDescriptions().size(), 4);
    }

    void listRefusals()
    {
        EditProfileList* list = m_page->profileList();
        {
            // The inner block ends this helper before addThroughDialog() creates its own, so two
            // of them don't compete for the same message box.
            ModalAnswer answer;
            list->findChild<QPushButton*>(QStringLiteral("_btnDeleteGamut"))->click();
            QCOMPARE(answer.seen, QStringList{QStringLiteral("Select a profile to delete.")});
            QCOMPARE(answer.titles, QStringList{QStringLiteral("Delete profile error")});
        }
        const QString broken = m_folders->filePath(QStringLiteral("broken.icc"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file exists and can be read but has no profile in it, so the refusal comes from
        // loading it and not from a missing path.
        file.write("not a profile");
        file.close();
        // The failure shows one message and leaves no half-filled row behind.
        QCOMPARE(addThroughDialog(broken), QStringList{QStringLiteral("Cannot load this profile.")});
        QCOMPARE(list->rowCount(), 0);
    }

    void showBoxHidesTheGamut()
    {
        EditProfileList* list = m_page->profileList();
        QVERIFY(addThroughDialog(profilePath(0)).isEmpty());
        QVERIFY(addThroughDialog(profilePath(1)).isEmpty());
        // click() toggles like a user would. The page's gamut and the colour key have to follow
        // the box, and the gamut in slot 0 must stay visible.
        list->showBox(1)->click();
        QVERIFY(!m_page->gamutDescriptions().at(1)->visible);
        QVERIFY(!m_page->form()._magentaButton->isChecked());
        QVERIFY(m_page->gamutDescriptions().at(0)->visible);
        list->showBox(1)->click();
        QVERIFY(m_page->gamutDescriptions().at(1)->visible);
    }

    // Reset frees the slots and empties the rows without removing them; Ok
    // and Cancel only close the dialog.
    void resetAndClosing()
    {
        EditProfileList* list = m_page->profileList();
        QVERIFY(addThroughDialog(profilePath(0)).isEmpty());
        QVERIFY(addThroughDialog(profilePath(1)).isEmpty());
        list->show();
        // Cancel undoes nothing: additions take effect at once, so both rows are still there after
        // closing.
        list->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!list->isVisible());
        QCOMPARE(list->rowCount(), 2);
        list->show();
        list->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(list->rowCount(), 2);

        list->reset();
        QCOMPARE(list->firstFreeSlot(), 0);
        // The rows stay but their cells are empty, so rowCount() no longer tells how many profiles
        // are held. Use firstFreeSlot() for that.
        QCOMPARE(list->rowCount(), 2);
        QVERIFY(!list->table()->cellWidget(0, 0));
        QVERIFY(!list->table()->cellWidget(1, 1));
        // After a reset there is no box for the slot and showBox() returns null, so a caller can't
        // use the result unchecked.
        QVERIFY(!list->showBox(0));
    }

private:
    // Chooses the file in the dialog that Add opens; the messages shown.
    QStringList addThroughDialog(const QString& path)
    {
        ModalAnswer answer;
        // Set before the click, because the dialogs are answered while click() is still running.
        // For the same reason path can be captured by reference: it outlives the call.
        answer.onDialog = [&path](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                files->selectFile(path);
        };
        m_page->profileList()->findChild<QPushButton*>(QStringLiteral("_btnAddGamut"))->click();
        // The helper notes the file dialog by its class name among the texts. With that removed,
        // an empty list means the profile was added without complaint.
        answer.seen.removeAll(QStringLiteral("QFileDialog"));
        return answer.seen;
    }

    // Needs the directory made in initTestCase(). Files exist for indexes 0 to 4.
    QString profilePath(int index) const
    {
        return m_profiles->filePath(QStringLiteral("compare%1.icc").arg(index));
    }

    QScopedPointer<QTemporaryDir> m_profiles;
    QScopedPointer<QTemporaryDir> m_folders;
    QScopedPointer<PageModel> m_model;
    // Declared after the model, so that if cleanup() hasn't emptied them, the members are
    // destroyed in reverse order and the page still goes before its model.
    QScopedPointer<TestPage> m_page;
};

// The moc include that follows is needed because the class with Q_OBJECT is declared in a source
// file, not in a header.
PALIMOR_TEST_MAIN(tst_IccProfileView)
#include "tst_IccProfileView.moc"
