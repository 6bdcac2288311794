/*
 * Keeps the fault rules and picks the ones that strike a command. add() turns a rule's JSON into a
 * Rule; faultsFor() later matches it by command and device and advances its counter, so a caller
 * must ask once per command or nth and every drift. One mutex guards the list and the ids, while
 * the two static helpers touch no shared state.
 */
#include "RuleEngine.h"

namespace quvsim {

bool RuleEngine::selects(const QString& selector, const QString& deviceName, const QString& model, const QString& serial)
{
    if (selector.isEmpty() || selector == QLatin1String("*"))
        return true;
    // "Vexa#*" splits into "Vexa" and "*"; "Lumo3", having no hash, gets "*" too and so takes
    // every serial number.
    const int hash = selector.indexOf(QLatin1Char('#'));
    const QString who = hash < 0 ? selector : selector.left(hash);
    const QString number = hash < 0 ? QStringLiteral("*") : selector.mid(hash + 1);
    if (who != QLatin1String("*") && who != deviceName && who != model)
        return false;
    return number == QLatin1String("*") || number == serial;
}

QString RuleEngine::defaultPhase(const QJsonObject& then)
{
    if (then.contains(QStringLiteral("payload")) || then.contains(QStringLiteral("emptySet")))
        return QStringLiteral("before_response");
    return QStringLiteral("received");
}

int RuleEngine::add(const QJsonObject& rule, QString* error)
{
    const QJsonObject when = rule.value(QStringLiteral("when")).toObject();
    const QJsonObject then = rule.value(QStringLiteral("then")).toObject();
    if (then.isEmpty()) {
        if (error)
            *error = QStringLiteral("A rule needs a \"then\" object");
        return -1;
    }
    QMutexLocker locker(&m_mutex);
    Rule r;
    // The id is spent before the phase is checked, so a refused rule leaves a gap in the ids.
    r.id = m_nextId++;
    r.device = when.value(QStringLiteral("device")).toString();
    r.command = when.value(QStringLiteral("command")).toString();
    r.nth = when.value(QStringLiteral("nth")).toInt();
    r.every = when.value(QStringLiteral("every")).toInt();
    r.phase = when.value(QStringLiteral("phase")).toString(defaultPhase(then));
    static const QStringList phases{QStringLiteral("received"), QStringLiteral("integrating"), QStringLiteral("before_response")};
    if (!phases.contains(r.phase)) {
        if (error)
            *error = QStringLiteral("Unknown phase \"%1\"").arg(r.phase);
        return -1;
    }
    r.then = then;
    m_rules.append(r);
    return r.id;
}

void RuleEngine::clear()
{
    QMutexLocker locker(&m_mutex);
    m_rules.clear();
}

QVector<FaultAction> RuleEngine::faultsFor(const QString& deviceName, const QString& model, const QString& serial,
                                            const QString& command)
{
    QMutexLocker locker(&m_mutex);
    QVector<FaultAction> faults;
    for (Rule& r : m_rules) {
        if (!r.command.isEmpty() && r.command != command)
            continue;
        if (!selects(r.device, deviceName, model, serial))
            continue;
        ++r.seen;
        // nth wins over every: nth 3 strikes once, on the third match, while every 2 strikes on
        // the second, the fourth and so on.
        const bool strikes = r.nth > 0 ? r.seen == r.nth : (r.every > 0 ? r.seen % r.every == 0 : true);
        if (strikes)
            faults.append({r.phase, r.then});
    }
    return faults;
}

}
