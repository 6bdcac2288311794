#pragma once

#include "ModalToAnswer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

// Answers the pop-up menus that code under test opens, each after a person's
// moment (PalimorTest::AnswerDelayMs): the entries of each menu seen are
// recorded, then the entry with the given text is clicked, or, without such
// an entry, the menu is closed with Escape.
class MenuAnswer : public QObject
{
public:
    explicit MenuAnswer(const QString& choice = QString())
        : m_choice(choice)
    {
        connect(&m_timer, &QTimer::timeout, this, &MenuAnswer::answer);
        m_timer.start(5);
    }

    // The entry texts of each menu seen, in menu order.
    QList<QStringList> seen;

private:
    void answer()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        if (menu != m_menu) {
            m_menu = menu;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < PalimorTest::AnswerDelayMs)
            return;
        m_menu = nullptr;
        QStringList entries;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (!m_choice.isEmpty() && action->text() == m_choice)
                chosen = action;
        }
        seen << entries;
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    }

    QTimer m_timer;
    QString m_choice;
    QPointer<QMenu> m_menu;
    QElapsedTimer m_since;
};
