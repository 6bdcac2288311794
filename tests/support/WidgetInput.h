#pragma once

// What a user types or picks on a page's widgets.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QVariant>
#include <QtTest>

namespace PalimorTest {

// The entry of a closed combo box picked with the arrow keys.
inline bool chooseIndexByKeys(QComboBox* combo, int wanted)
{
    if (!combo || wanted < 0)
        return false;
    while (combo->currentIndex() != wanted) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < wanted ? Qt::Key_Down : Qt::Key_Up);
        if (combo->currentIndex() == before)
            return false;
    }
    return true;
}

inline bool chooseByKeys(QComboBox* combo, const QVariant& data)
{
    return combo && chooseIndexByKeys(combo, combo->findData(data));
}

inline bool chooseTextByKeys(QComboBox* combo, const QString& text)
{
    return combo && chooseIndexByKeys(combo, combo->findText(text));
}

// A value typed into the first line edit of a widget (a slider's number
// field, say) and confirmed.
inline void typeValue(QWidget* field, const QString& value)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = field->findChild<QLineEdit*>();
    // Clicked into first, as a person does before typing.
    line->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(line, Qt::Key_End);
    while (!line->text().isEmpty())
        QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, value);
    // A completion list that opened while typing is closed first: Return
    // then confirms the value as typed, not the completion.
    if (QCompleter* completer = line->completer()) {
        if (completer->popup() && completer->popup()->isVisible())
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
    }
    QTest::keyClick(line, Qt::Key_Return);
}

}
