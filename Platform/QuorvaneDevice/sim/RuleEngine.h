#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QVector>

namespace quvsim {

// The fault a rule asks for, and when in a command's life it strikes:
// "received", "integrating" (measuring commands) or "before_response".
struct FaultAction {
    QString phase;
    QJsonObject then;
};

// Fault rules on commands:
//   {"when": {"device": "Vexa#*", "command": "Measure", "nth": 3 | "every": 2,
//             "phase": "received|integrating|before_response"},
//    "then": {"respond": {"code": 6}} | {"delayMs": 45000} | {"drop": true} |
//            {"unplug": {"pendingResponse": "none|code1"}} | {"emptySet": true} |
//            {"payload": {...}} | {"setAttribute": {...}} | {"calibrationStatus": 0} |
//            {"mode": "SpotAmbientLight"}}
// Without nth or every a rule strikes every matching command. Safe from any
// thread (the simulated USB asks from the host's threads).
class RuleEngine
{
public:
    // A command rule; returns its id, or -1 with an error text.
    int add(const QJsonObject& rule, QString* error);
    void clear();
    // The faults for a command a device received (counts toward nth and every).
    QVector<FaultAction> faultsFor(const QString& deviceName, const QString& model, const QString& serial,
                                   const QString& command);
    // Whether a selector ("Vexa", "Lumo3#*", "VexaGen2#2000001", "*") names a device.
    static bool selects(const QString& selector, const QString& deviceName, const QString& model, const QString& serial);
    static QString defaultPhase(const QJsonObject& then);

private:
    struct Rule {
        int id = 0;
        QString device;
        QString command;
        int nth = 0;
        int every = 0;
        QString phase;
        QJsonObject then;
        int seen = 0;
    };
    QMutex m_mutex;
    QVector<Rule> m_rules;
    int m_nextId = 1;
};

}
