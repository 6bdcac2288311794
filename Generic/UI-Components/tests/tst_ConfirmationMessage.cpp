#include "ConfirmationMessage.h"
#include "TestEnvironment.h"
#include "ModalToAnswer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

// Answers the next modal message box: ticks its check box when asked, then
// presses the button; counts the boxes it saw. An answer left unused goes
// with the answerer.
struct Answerer
{
    int boxesShown = 0;
    QTimer timer;

    void answerNext(QMessageBox::StandardButton button, bool tick)
    {
        timer.disconnect();
        timer.start(10);
        QObject::connect(&timer, &QTimer::timeout, [this, button, tick] {
            auto* box = qobject_cast<QMessageBox*>(PalimorTest::modalToAnswer());
            if (!box)
                return;
            timer.stop();
            ++boxesShown;
            box->checkBox()->setChecked(tick);
            box->button(button)->click();
        });
    }
};

QVariant storedAnswer(const QString& key)
{
    return QSettings("Marendo", "Tintora").value(key);
}

int ask(const QString& text, Answerer& answerer, QMessageBox::StandardButton button, bool tick)
{
    ConfirmationMessage message(QMessageBox::Question, "Tintora", text, "Do not show again",
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, nullptr);
    answerer.answerNext(button, tick);
    return message.exec();
}

}

class TestConfirmationMessage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(palimor); }

    void tickedAnswerIsGivenWithoutAsking()
    {
        Answerer answerer;
        const QString text = "Replace the profile on the display?";
        QCOMPARE(ask(text, answerer, QMessageBox::Yes, true), int(QMessageBox::Yes));
        QCOMPARE(storedAnswer(text).toInt(), int(QMessageBox::Yes));
        QCOMPARE(answerer.boxesShown, 1);

        QCOMPARE(ask(text, answerer, QMessageBox::No, false), int(QMessageBox::Yes));
        QTest::qWait(20);
        QCOMPARE(answerer.boxesShown, 1);
    }

    void answersThatAreNotKept_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("tick");
        QTest::newRow("not ticked") << int(QMessageBox::Yes) << false;
        QTest::newRow("cancelled") << int(QMessageBox::Cancel) << true;
    }

    void answersThatAreNotKept()
    {
        QFETCH(int, button);
        QFETCH(bool, tick);
        Answerer answerer;
        const QString text = QString("Question %1 %2").arg(button).arg(tick);
        QCOMPARE(ask(text, answerer, QMessageBox::StandardButton(button), tick), button);
        QVERIFY(!storedAnswer(text).isValid());
        ask(text, answerer, QMessageBox::No, false);
        QCOMPARE(answerer.boxesShown, 2);
    }

    void negativeAnswerIsKeptToo()
    {
        Answerer answerer;
        const QString text = "Start the tray program?";
        QCOMPARE(ask(text, answerer, QMessageBox::No, true), int(QMessageBox::No));
        QCOMPARE(ask(text, answerer, QMessageBox::Yes, false), int(QMessageBox::No));
        QCOMPARE(answerer.boxesShown, 1);
    }

    void warningFormOfTheProgram()
    {
        QWidget window;
        ConfirmationMessage message("You currently have measured data.", "Measurements will be invalidated.", &window,
                                    QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(message.windowTitle(), QString("Tintora"));
        QCOMPARE(message.windowModality(), Qt::WindowModal);
        QCOMPARE(message.informativeText(), QString("Measurements will be invalidated."));
        QCOMPARE(message.checkBox()->text(), QString("Do not show again."));
        QVERIFY(!message.iconPixmap().isNull());
        QCOMPARE(message.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    }

    void warningFormKeepsItsAnswerUnderTheText()
    {
        Answerer answerer;
        const QString text = "The patch size in the selected test chart is too small.";
        ConfirmationMessage first(text, "detail", nullptr, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(first.isChoicePending());
        answerer.answerNext(QMessageBox::Ok, true);
        QCOMPARE(first.exec(), int(QMessageBox::Ok));
        QVERIFY(!first.isChoicePending());

        ConfirmationMessage second(text, "another detail", nullptr, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(!second.isChoicePending());
        QCOMPARE(second.exec(), int(QMessageBox::Ok));
        QCOMPARE(answerer.boxesShown, 1);
    }

    void storedMinusOneIsNoAnswer()
    {
        const QString text = "Reset answer";
        QSettings("Marendo", "Tintora").setValue(text, -1);
        ConfirmationMessage message(text, "detail", nullptr, QMessageBox::Ok);
        QVERIFY(message.isChoicePending());
        Answerer answerer;
        answerer.answerNext(QMessageBox::Ok, false);
        QCOMPARE(message.exec(), int(QMessageBox::Ok));
        QCOMPARE(answerer.boxesShown, 1);
    }

    void damagedAnswerAsksAgain()
    {
        const QString text = "Damaged answer";
        QSettings("Marendo", "Tintora").setValue(text, "yes please");
        Answerer answerer;
        QCOMPARE(ask(text, answerer, QMessageBox::Yes, false), int(QMessageBox::Yes));
        QCOMPARE(answerer.boxesShown, 1);
    }
};

PALIMOR_TEST_MAIN(TestConfirmationMessage)
#include "tst_ConfirmationMessage.moc"
