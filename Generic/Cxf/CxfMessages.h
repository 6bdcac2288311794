#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// The message boxes of the CxF3 documents and the CxF3 wrapper: modal,
// over the active window, titled with the application name. Handlers set
// here receive them instead (a workflow that shows its own boxes, or a test).
class CxfMessages
{
public:
    enum Kind { Critical, Warning };
    using Handler = std::function<void(Kind, const QString&)>;
    using QuestionHandler = std::function<QMessageBox::StandardButton(const QString&)>;
    using ConditionHandler = std::function<int()>;

    static void setHandler(Handler handler);
    static void setQuestionHandler(QuestionHandler handler);
    static void setConditionHandler(ConditionHandler handler);
    // One OK button.
    static void critical(const QString& text);
    static void warning(const QString& text);
    // A document refused for a value the program cannot use: what is wrong, then the file.
    static void unusableValue(const QString& path, const QString& problem);
    // The button the user pressed; the preselected one without a widget application.
    static QMessageBox::StandardButton question(const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton preselected);

    // The measurement condition the user picks in the condition dialog
    // (0 M0, 1 M1, 2 M2); 0 without a widget application.
    static int measurementCondition();

    // While one lives, the condition is asked at most once; later asks get
    // the same answer (profiles loaded together, as the two of a device link).
    class OneCondition
    {
    public:
        OneCondition();
        ~OneCondition();
        OneCondition(const OneCondition&) = delete;
        OneCondition& operator=(const OneCondition&) = delete;
    };

private:
    static void show(Kind kind, const QString& text);
};
