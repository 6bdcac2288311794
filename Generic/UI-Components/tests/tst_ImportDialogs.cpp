#include "CalibrationStandardNames.h"
#include "ComboPickerDialog.h"
#include "FileUtilities.h"
#include "ImportDeclareAndConvertDialog.h"
#include "Logger.h"
#include "TestEnvironment.h"
#include "ModalToAnswer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

QComboBox* declareList(QDialog& dialog)
{
    return dialog.findChild<QComboBox*>("cbDeclare");
}

QComboBox* conversionList(QDialog& dialog)
{
    return dialog.findChild<QComboBox*>("cbConvert");
}

QList<int> standardsIn(QComboBox* list)
{
    QList<int> standards;
    for (int i = 0; i < list->count(); ++i)
        standards.append(list->itemData(i).toInt());
    return standards;
}

QMap<int, QString> longNames(const QList<int>& standards)
{
    QMap<int, QString> names;
    for (int standard : standards)
        CalibrationStandardNames::instance()->addLongName(standard, names);
    return names;
}

void pressWhenShown(QDialogButtonBox::StandardButton which)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, which] {
        auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer());
        if (!dialog)
            return;
        timer->deleteLater();
        timer->stop();
        dialog->findChild<QDialogButtonBox*>()->button(which)->click();
    });
    timer->start(10);
}

}

class TestImportDialogs : public QObject
{
    Q_OBJECT
private slots:
    void modesTitleAndLabelTheDialog()
    {
        ImportDeclareAndConvertDialog dialog;
        dialog.setMode(1, "Measurement file");
        QCOMPARE(dialog.windowTitle(), QString("Import and Convert Measurements"));
        QCOMPARE(dialog.findChild<QLabel*>("lblDeclare")->text(), QString("Measurement file:"));
        QVERIFY(!conversionList(dialog)->isHidden());

        dialog.setMode(0, QString());
        QCOMPARE(dialog.windowTitle(), QString("Declare and Convert Measurements"));
        QCOMPARE(dialog.findChild<QLabel*>("lblDeclare")->text(), QString("Declare as calibration:"));
        QVERIFY(conversionList(dialog)->isHidden());
        QVERIFY(dialog.isModal());
    }

    void madeOverTheActiveWindow()
    {
        QWidget window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ImportDeclareAndConvertDialog dialog;
        QCOMPARE(dialog.parentWidget(), &window);
    }

    void conversionsOfEachDeclaredStandard_data()
    {
        QTest::addColumn<int>("declared");
        QTest::addColumn<QList<int>>("conversions");
        QTest::newRow("KOVA") << 1 << QList<int>{1, 2, 3};
        QTest::newRow("PELD") << 2 << QList<int>{1, 2, 3};
        QTest::newRow("VORQ") << 3 << QList<int>{1, 2, 3};
        QTest::newRow("unknown") << 0 << QList<int>{0};
        QTest::newRow("NIST") << 4 << QList<int>{4};
        QTest::newRow("reference") << 5 << QList<int>{5};
    }

    void conversionsOfEachDeclaredStandard()
    {
        QFETCH(int, declared);
        QFETCH(QList<int>, conversions);
        ImportDeclareAndConvertDialog dialog;
        dialog.setMode(1, "Profile");
        dialog.setTarget(1);
        dialog.setDeclareChoices(longNames({declared}));
        QCOMPARE(dialog.declared(), declared);
        QCOMPARE(standardsIn(conversionList(dialog)), conversions);
        const int expectedTarget = conversions.contains(1) ? 1 : declared;
        QCOMPARE(dialog.target(), expectedTarget);
        QCOMPARE(conversionList(dialog)->currentText(),
                 CalibrationStandardNames::instance()->names(CalibrationStandardNames::LongNames).value(expectedTarget));
    }

    void declaringRefillsTheConversions()
    {
        ImportDeclareAndConvertDialog dialog;
        dialog.setMode(1, "Measurement file");
        dialog.setTarget(1);
        dialog.setDeclareChoices(longNames({0, 1, 2, 3, 4, 5}));
        QCOMPARE(dialog.declared(), 0);
        QCOMPARE(standardsIn(conversionList(dialog)), QList<int>{0});

        dialog.setDeclared(2);
        QCOMPARE(dialog.declared(), 2);
        QCOMPARE(standardsIn(conversionList(dialog)), (QList<int>{1, 2, 3}));
        QCOMPARE(dialog.target(), 1);

        // The user's choice in the declare list refills the conversions too.
        declareList(dialog)->setCurrentIndex(declareList(dialog)->findData(4));
        QCOMPARE(standardsIn(conversionList(dialog)), QList<int>{4});
        QCOMPARE(dialog.target(), 4);

        dialog.setDeclared(9);
        QCOMPARE(dialog.declared(), 4);
    }

    void laterTargetIsPreselected()
    {
        ImportDeclareAndConvertDialog dialog;
        dialog.setMode(1, "Profile");
        dialog.setDeclareChoices(longNames({2}));
        dialog.setTarget(3);
        QCOMPARE(dialog.target(), 3);
    }

    void undefinedConversionIsLogged_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("withChoices");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no preferred standard") << -1 << true << "from=2, to=-1.";
        QTest::newRow("empty declare list") << 1 << false << "from=-1, to=1.";
    }

    void undefinedConversionIsLogged()
    {
        QFETCH(int, target);
        QFETCH(bool, withChoices);
        QFETCH(QString, logged);
        ImportDeclareAndConvertDialog dialog;
        dialog.setTarget(target);
        dialog.setDeclareChoices(withChoices ? longNames({2}) : QMap<int, QString>());
        const QString log = readMainLog();
        QVERIFY2(log.contains("ImportDeclareAndConvertDialog::setConvertChoices(): Calibration conversion not "
                              "defined: " + logged),
                 qPrintable(log));
    }

    void acceptedDialogAnswersOne()
    {
        ImportDeclareAndConvertDialog dialog;
        dialog.setMode(0, QString());
        dialog.setMessage("The measurement file you want to import does not use a known standard.");
        dialog.setDeclareChoices(longNames({0, 1, 2, 3, 4, 5}));
        dialog.setDeclared(3);
        pressWhenShown(QDialogButtonBox::Ok);
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(dialog.declared(), 3);

        pressWhenShown(QDialogButtonBox::Cancel);
        QCOMPARE(dialog.exec(), 0);
    }

    void pickerAppendsChoicesAndAnswersTheChosenIndex()
    {
        ComboPickerDialog picker(nullptr);
        picker.setWindowTitle(" Select measurement data");
        QCOMPARE(picker.currentIndex(), -1);
        picker.setPrompt("Please select which type you would like to import:");
        picker.addChoices({"M0 data", "M1 data"});
        picker.addChoices({"M2 data"});
        auto* choices = picker.findChild<QComboBox*>();
        QCOMPARE(choices->count(), 3);
        QCOMPARE(choices->itemText(2), QString("M2 data"));
        QCOMPARE(picker.findChild<QLabel*>()->text(), QString("Please select which type you would like to import:"));
        QCOMPARE(picker.currentIndex(), 0);
        choices->setCurrentIndex(2);
        pressWhenShown(QDialogButtonBox::Ok);
        QCOMPARE(picker.exec(), int(QDialog::Accepted));
        QCOMPARE(picker.currentIndex(), 2);
    }

private:
    static QString readMainLog()
    {
        QFile log(FileUtilities::instance()->logFolder() + Logger::applicationLogName("Logger.txt"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
};

PALIMOR_TEST_MAIN(TestImportDialogs)
#include "tst_ImportDialogs.moc"
