/*
 * Pins the texts that WorkflowModel gives for workflow types and steps, and the values it finds
 * again from those texts. The data-driven slots feed literal numbers and strings through casts to
 * the enums, so a renumbered enum value or a changed text fails here. The last slot then runs
 * whole number ranges both ways, using an empty text as the sign that a value has no name.
 */
#include "TestEnvironment.h"
#include "WorkflowModel.h"

// The stored texts of workflow types and steps and their reverse lookups.
class tst_WorkflowNames : public QObject
{
    Q_OBJECT
private slots:
    void typeNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << 0 << "Unknown";
        QTest::newRow("display") << 1 << "DisplayProfile";
        QTest::newRow("easy display has none") << 3 << "";
        QTest::newRow("easy projector has none") << 4 << "";
        QTest::newRow("printer pro") << 6 << "PrinterProfilePro";
        QTest::newRow("proof") << 14 << "SwatchelProof";
        QTest::newRow("scanner has none") << 16 << "";
        QTest::newRow("device link") << 20 << "DeviceLinkProfile";
        QTest::newRow("patch-set editor has none") << 26 << "";
        QTest::newRow("load calibration") << 27 << "LoadCalibration";
        QTest::newRow("advanced editor has none") << 28 << "";
        // A number with no entry must give an empty string, the same answer as a known type
        // without a text, so callers can't tell the two apart.
        QTest::newRow("outside the table") << 99 << "";
    }
    void typeNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(WorkflowModel::workflowTypeName(static_cast<eWorkflowType>(type)), name);
    }

    void stepNames_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::newRow("QA report has a blank") << 15 << "QA Report";
        QTest::newRow("23 has none") << 23 << "";
        // Step 21 gives the same text as step 16, so the text alone can't lead back to 21.
        QTest::newRow("projector options share the display text") << 21 << "DisplayProfileOptions";
        QTest::newRow("projector ICC shares the display text") << 25 << "IccDisplayProfile";
        QTest::newRow("projector QA measurement") << 35 << "DisplayQAMeasurement";
        QTest::newRow("define chart") << 57 << "DefineChart";
        QTest::newRow("patch-set editor step has none") << 58 << "";
        QTest::newRow("lower-case step") << 18 << "monitorpatchset";
    }
    void stepNames()
    {
        QFETCH(int, step);
        QFETCH(QString, name);
        QCOMPARE(WorkflowModel::workflowStepName(static_cast<eWorkflowStep>(step)), name);
    }

    void reverseLookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("step");
        // Steps 20 and 25 both give this text, and the lookup has to settle on 20.
        QTest::newRow("shared text gives the display step") << "IccDisplayProfile" << 20;
        QTest::newRow("options") << "DisplayProfileOptions" << 16;
        QTest::newRow("measurement") << "DisplayMeasurement" << 19;
        QTest::newRow("QA reference") << "DisplayQAReference" << 26;
        QTest::newRow("with blank") << "QA Report" << 15;
        // Matching is case-sensitive, and a text without a match gives step 0 instead of an error.
        QTest::newRow("other case") << "qa report" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void reverseLookups()
    {
        QFETCH(QString, name);
        QFETCH(int, step);
        QCOMPARE(static_cast<int>(WorkflowModel::workflowStepFromName(name)), step);
    }

    void typeReverseLookupIsExact()
    {
        QCOMPARE(WorkflowModel::workflowTypeFromName(QStringLiteral("ProjectorProfile")),
                 eWorkflowType::ProjectorProfile);
        QCOMPARE(WorkflowModel::workflowTypeFromName(QStringLiteral("displayprofile")), eWorkflowType::Unknown);
        QCOMPARE(WorkflowModel::workflowTypeFromName(QString()), eWorkflowType::Unknown);
    }

    // Every named value maps back to itself, except projector steps, which
    // share the display steps' texts.
    void roundTrip()
    {
        // These steps are left out because their texts lead elsewhere: 21 gives
        // "DisplayProfileOptions", which comes back as 16. A new step that reuses a text has to be
        // added here.
        const QList<int> projectorSteps = {21, 22, 24, 25, 34, 35};
        for (int step = 0; step <= 60; ++step) {
            const QString name = WorkflowModel::workflowStepName(static_cast<eWorkflowStep>(step));
            if (name.isEmpty() || projectorSteps.contains(step))
                continue;
            QCOMPARE(static_cast<int>(WorkflowModel::workflowStepFromName(name)), step);
        }
        // Type 0 takes part as well, since its text "Unknown" is not empty. Types such as 3 or 16
        // are passed over for having none.
        for (int type = 0; type <= 30; ++type) {
            const QString name = WorkflowModel::workflowTypeName(static_cast<eWorkflowType>(type));
            if (!name.isEmpty())
                QCOMPARE(static_cast<int>(WorkflowModel::workflowTypeFromName(name)), type);
        }
    }
};

PALIMOR_TEST_GUILESS_MAIN(tst_WorkflowNames)
#include "tst_WorkflowNames.moc"
