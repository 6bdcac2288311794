/*
 * Shows the CxF3 messages and questions and asks for the measurement condition. Each request goes
 * first to a handler if one is set, then to a dialog if a widget application exists, and otherwise
 * gets a fixed default or is dropped. Handlers and the shared condition live in function-local
 * statics, created on first use and common to the whole program.
 */
#include "CxfMessages.h"

#include "EditionFacts.h"
#include "SelectMeasurementConditionDialog.h"

#include <QApplication>

namespace {

CxfMessages::Handler& handler()
{
    static CxfMessages::Handler current;
    return current;
}

CxfMessages::QuestionHandler& questionHandler()
{
    static CxfMessages::QuestionHandler current;
    return current;
}

CxfMessages::ConditionHandler& conditionHandler()
{
    static CxfMessages::ConditionHandler current;
    return current;
}

// The cast gives null both for a plain QCoreApplication and when no application exists, so no box
// is attempted in either case.
bool hasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// scopes counts the living OneCondition objects, which may nest; an answer of -1 means not asked
// yet.
struct SharedCondition
{
    int scopes = 0;
    int answer = -1;
};

SharedCondition& sharedCondition()
{
    static SharedCondition current;
    return current;
}

int askCondition()
{
    if (conditionHandler())
        return conditionHandler()();
    if (!hasWidgets())
        return 0;
    SelectMeasurementConditionDialog dialog;
    dialog.exec();
    return dialog.selectedCondition;
}

QString title()
{
    return EditionFacts::instance()->applicationName();
}

}

void CxfMessages::setHandler(Handler given)
{
    handler() = std::move(given);
}

void CxfMessages::setQuestionHandler(QuestionHandler given)
{
    questionHandler() = std::move(given);
}

void CxfMessages::setConditionHandler(ConditionHandler given)
{
    conditionHandler() = std::move(given);
}

void CxfMessages::unusableValue(const QString& path, const QString& problem)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside problem is not
    // mistaken for a placeholder.
    critical(QStringLiteral("The file holds a value that cannot be used (%1): \n\n%2").arg(problem, path));
}

void CxfMessages::critical(const QString& text)
{
    show(Critical, text);
}

void CxfMessages::warning(const QString& text)
{
    show(Warning, text);
}

void CxfMessages::show(Kind kind, const QString& text)
{
    if (handler()) {
        handler()(kind, text);
        return;
    }
    if (!hasWidgets())
        return;
    QMessageBox box(kind == Critical ? QMessageBox::Critical : QMessageBox::Warning, title(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QMessageBox::StandardButton CxfMessages::question(const QString& text, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton preselected)
{
    // The handler receives only the text, not the buttons or the preselected one.
    if (questionHandler())
        return questionHandler()(text);
    if (!hasWidgets())
        return preselected;
    QMessageBox box(QMessageBox::Question, title(), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(preselected);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int CxfMessages::measurementCondition()
{
    SharedCondition& shared = sharedCondition();
    if (shared.scopes == 0)
        return askCondition();
    // Any answer of 0 or more is kept, so M0 counts as answered.
    if (shared.answer < 0)
        shared.answer = askCondition();
    return shared.answer;
}

CxfMessages::OneCondition::OneCondition()
{
    ++sharedCondition().scopes;
}

CxfMessages::OneCondition::~OneCondition()
{
    SharedCondition& shared = sharedCondition();
    // With two nested scopes, the inner one's end leaves the count at 1 and keeps the answer; the
    // outer one's end clears it, so the next request asks again.
    if (--shared.scopes == 0)
        shared.answer = -1;
}
