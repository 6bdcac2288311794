#include "CxfDocumentFixtures.h"
#include "CxfIO.h"
#include "CxfMessages.h"
#include "CxfWrapper.h"
#include "PatchVec.h"
#include "TestEnvironment.h"
#include "ModalToAnswer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <functional>

using namespace CxfTest;

namespace {

// A document whose group "Messung" holds spectral or L*a*b* colours tagged with the standard.
void fillDocument(CxfIO& document, bool spectral, int standard)
{
    EngineColors colors;
    for (int i = 0; i < 3; ++i) {
        if (spectral)
            colors.add(spectrum(i), kQuvColorSpace_Spectral);
        else
            colors.add({50.0 + i, 2, 3}, kQuvColorSpace_Lab);
    }
    QVERIFY(addMeasurementGroup(document.streamHandle(), QStringLiteral("Messung"), colors, 2, 2));
    QVERIFY(CxfWrapper::getInstance()->setCalibrationStandard(document.streamHandle(), QStringLiteral("Messung"), standard));
}

QStringList itemsOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

}

class TestCxfWrapperImport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ++m_generation;
        m_messages.clear();
        m_dialogs = 0;
        m_declareItems.clear();
        m_title.clear();
        CxfMessages::setHandler([this](CxfMessages::Kind, const QString& text) { m_messages << text; });
    }

    void checkOutcomes_data()
    {
        QTest::addColumn<bool>("spectral");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("anchor");
        QTest::addColumn<int>("workflowType");
        QTest::addColumn<int>("targetBefore");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("declared");
        QTest::newRow("KOVA for a printer") << true << 1 << false << 6 << -1 << 0 << 1 << 1;
        QTest::newRow("anchor equal") << true << 3 << true << 13 << 3 << 0 << 3 << 3;
        QTest::newRow("anchor NIST reference") << true << 4 << true << 13 << 1 << 0 << 4 << 4;
        QTest::newRow("display workflow") << true << 0 << false << 2 << -1 << 0 << 6 << 0;
        QTest::newRow("display QA") << false << 2 << false << 10 << -1 << 0 << 6 << 2;
        QTest::newRow("no spectra, known") << false << 3 << false << 6 << -1 << 0 << 3 << 3;
    }

    void checkOutcomes()
    {
        QFETCH(bool, spectral);
        QFETCH(int, stored);
        QFETCH(bool, anchor);
        QFETCH(int, workflowType);
        QFETCH(int, targetBefore);
        QFETCH(int, dialogs);
        QFETCH(int, target);
        QFETCH(int, declared);
        CxfIO document(stream0());
        fillDocument(document, spectral, stored);
        int targetStandard = targetBefore;
        auto declaredStandard = CALIBRATION_STANDARD_NONE;
        watchDialog([](QDialog* dialog) { dialog->reject(); });
        QVERIFY(CxfWrapper::getInstance()->importCalibrationStandard(document.streamHandle(), QStringLiteral("Messung"),
                                                                     targetStandard, declaredStandard, anchor,
                                                                     workflowType));
        QCOMPARE(m_dialogs, dialogs);
        QCOMPARE(targetStandard, target);
        QCOMPARE(static_cast<int>(declaredStandard), declared);
    }

    void otherStandardWithSpectraIsConvertedToKova()
    {
        CxfIO document(stream0());
        fillDocument(document, true, PELD);
        int target = -1;
        auto declared = CALIBRATION_STANDARD_NONE;
        watchDialog([](QDialog* dialog) { dialog->accept(); });
        QVERIFY(CxfWrapper::getInstance()->importCalibrationStandard(document.streamHandle(), QStringLiteral("Messung"),
                                                                     target, declared, false, 6));
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(m_title, QStringLiteral("Import and Convert Measurements"));
        QCOMPARE(m_declareItems, QStringList{QStringLiteral("PELD - Velmont")});
        QCOMPARE(static_cast<int>(declared), static_cast<int>(PELD));
        QCOMPARE(target, static_cast<int>(KOVA));

        Quvx::PatchList_t patches = cmykPatches(2);
        measureSpectral(patches, ILLUMINATION_M2, 3);
        QVERIFY(CxfWrapper::getInstance()->declareAndConvertCalibration(patches, declared, target));
    }

    void unknownStandardWithoutSpectraIsDeclared()
    {
        CxfIO document(stream0());
        fillDocument(document, false, 0);
        int target = -1;
        auto declared = CALIBRATION_STANDARD_NONE;
        watchDialog([](QDialog* dialog) {
            auto* declare = dialog->findChild<QComboBox*>(QStringLiteral("cbDeclare"));
            declare->setCurrentIndex(declare->findData(VORQ));
            dialog->accept();
        });
        QVERIFY(CxfWrapper::getInstance()->importCalibrationStandard(document.streamHandle(), QStringLiteral("Messung"),
                                                                     target, declared, false, 6));
        QCOMPARE(m_title, QStringLiteral("Declare and Convert Measurements"));
        QCOMPARE(m_declareItems.size(), 6);
        QCOMPARE(target, static_cast<int>(VORQ));
        QCOMPARE(static_cast<int>(declared), 0);
    }

    void cancelIsReported()
    {
        CxfIO document(stream0());
        fillDocument(document, true, 0);
        int target = -1;
        auto declared = CALIBRATION_STANDARD_NONE;
        watchDialog([](QDialog* dialog) { dialog->reject(); });
        QVERIFY(!CxfWrapper::getInstance()->importCalibrationStandard(document.streamHandle(), QStringLiteral("Messung"),
                                                                      target, declared, false, 6));
        QCOMPARE(m_messages, QStringList{QStringLiteral("User canceled command.")});
        QVERIFY(mainLogText().contains(QStringLiteral("User canceled command.")));
    }

    void unreadableGroupFails()
    {
        CxfIO document(stream0());
        QVERIFY_EXCEPTION_THROWN(CxfWrapper::getInstance()->hasSpectralData(document.streamHandle(), QStringLiteral("None")),
                                 std::exception);
        EngineColors none;
        QVERIFY(!CxfWrapper::getInstance()->convertColorsToKova(none.data(), 0, PELD));
        EngineColors colors;
        colors.add(spectrum(2), kQuvColorSpace_Spectral);
        QVERIFY(!CxfWrapper::getInstance()->convertColorsToKova(colors.data(), 1, NIST));
        QCOMPARE(m_messages.last(), QStringLiteral("Unsupported transformation from '4' to KOVA."));
        QVERIFY(CxfWrapper::getInstance()->convertColorsToKova(colors.data(), 1, VORQ));
    }

    void questionBoxes()
    {
        QString asked;
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        CxfMessages::setQuestionHandler([&](const QString& text) {
            asked = text;
            return answer;
        });
        CxfWrapper* wrapper = CxfWrapper::getInstance();
        QVERIFY(wrapper->confirmConversionToRecommendedStandard(QStringLiteral("PELD")));
        QCOMPARE(asked, QStringLiteral("The calibration standard for the colors you want to import is 'PELD'.\n\n"
                                       "Convert colors to the KOVA standard (recommended)?"));
        answer = QMessageBox::No;
        QVERIFY(!wrapper->confirmConversionToRecommendedStandard(QStringLiteral("PELD")));
        answer = QMessageBox::Cancel;
        QVERIFY_EXCEPTION_THROWN(wrapper->confirmConversionToRecommendedStandard(QStringLiteral("PELD")), std::exception);

        answer = QMessageBox::Yes;
        QVERIFY(wrapper->confirmImportAsStandard(QStringLiteral("VORQ"), QString()));
        QCOMPARE(asked, QStringLiteral("Palimor recommends KOVA color measurements.\n\nContinue to import as VORQ?"));
        QVERIFY(wrapper->confirmImportAsStandard(QStringLiteral("VORQ"), QStringLiteral("Old data.")));
        QCOMPARE(asked, QStringLiteral("Palimor recommends KOVA color measurements.\n\nOld data.\n\nContinue to import as VORQ?"));
        answer = QMessageBox::No;
        QVERIFY_EXCEPTION_THROWN(wrapper->confirmImportAsStandard(QStringLiteral("VORQ"), QString()), std::exception);
        CxfMessages::setQuestionHandler(nullptr);
    }

    void measurementDataChoiceKeepsUnderscores()
    {
        QStringList shown;
        watchDialog([&](QDialog* dialog) {
            auto* box = dialog->findChild<QComboBox*>();
            shown = itemsOf(box);
            box->setCurrentIndex(1);
            dialog->accept();
        });
        QString chosen;
        QVERIFY(CxfWrapper::getInstance()->selectMeasurementData({QStringLiteral("UV_Measurement"), QStringLiteral("VIS_Measurement")},
                                                                 chosen));
        QCOMPARE(shown, (QStringList{QStringLiteral("UV Measurement"), QStringLiteral("VIS Measurement")}));
        QCOMPARE(chosen, QStringLiteral("VIS_Measurement"));
    }

private:
    // Runs the action on the next modal dialog and records what it showed.
    void watchDialog(std::function<void(QDialog*)> action)
    {
        const int generation = m_generation;
        QTimer::singleShot(0, this, [this, action, generation]() { handleDialog(action, 500, generation); });
    }

    void handleDialog(std::function<void(QDialog*)> action, int attempts, int generation)
    {
        if (generation != m_generation)
            return;
        auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer());
        if (!dialog) {
            if (attempts > 0)
                QTimer::singleShot(10, this, [=]() { handleDialog(action, attempts - 1, generation); });
            return;
        }
        ++m_dialogs;
        m_title = dialog->windowTitle();
        m_declareItems = itemsOf(dialog->findChild<QComboBox*>(QStringLiteral("cbDeclare")));
        action(dialog);
    }

    QStringList m_messages;
    int m_generation = 0;
    int m_dialogs = 0;
    QString m_title;
    QStringList m_declareItems;
};

PALIMOR_TEST_MAIN(TestCxfWrapperImport)
#include "tst_CxfWrapperImport.moc"
