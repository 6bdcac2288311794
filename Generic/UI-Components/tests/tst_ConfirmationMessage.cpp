#include "ConfirmationMessage.h"
#include "TestEnvironment.h"
#include "ModalToAnswer.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cstring>
#include <memory>
#include <vector>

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

// Takes freed blocks of one size back and fills them, as the program's next
// allocations would: whatever reads an object after it was deleted then reads
// garbage instead of the values it had. The blocks go with the holder.
struct FreedMemoryReuse
{
    std::vector<void*> blocks;

    void take(std::size_t size, int count = 32)
    {
        for (int i = 0; i < count; ++i) {
            void* block = ::operator new(size);
            std::memset(block, 0xA5, size);
            blocks.push_back(block);
        }
    }
    ~FreedMemoryReuse()
    {
        for (void* block : blocks)
            ::operator delete(block);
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

    void deletedWhileUp_data()
    {
        QTest::addColumn<bool>("withWindow");
        // The page that owns the box replaces or drops it.
        QTest::newRow("by its owner") << false;
        // The box goes with the window it belongs to.
        QTest::newRow("with its window") << true;
    }

    // A box that goes while the user still has it up is no answer: its run
    // ends as rejected and stores nothing, whatever its check box showed.
    void deletedWhileUp()
    {
        QFETCH(bool, withWindow);
        const QString text = QString("A box that goes while up %1").arg(withWindow);
        auto window = std::make_unique<QWidget>();
        QPointer<ConfirmationMessage> message =
            new ConfirmationMessage(QMessageBox::Question, "Tintora", text, "Do not show again",
                                    QMessageBox::Yes | QMessageBox::No, withWindow ? window.get() : nullptr);
        message->checkBox()->setChecked(true);
        bool shown = false;
        FreedMemoryReuse reuse;
        // Up for a moment, as for a user reading it, before it goes.
        QTimer::singleShot(300, [&] {
            shown = message && message->isVisible();
            if (withWindow)
                window.reset();
            else
                delete message.data();
            reuse.take(sizeof(ConfirmationMessage));
            reuse.take(sizeof(QCheckBox));
        });
        QCOMPARE(message->exec(), int(QDialog::Rejected));
        QVERIFY(shown);
        QVERIFY(!message);
        QVERIFY(!storedAnswer(text).isValid());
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
