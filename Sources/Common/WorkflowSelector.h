#pragma once

#include "WorkflowTypes.h"

#include <QList>
#include <QWidget>

class PalimorSettings;
class QPushButton;

// The main window's workflow menu: collapsible sections of workflow entries
// (display, projector, printer and scanner profiling, tools). Whether a
// section is open is kept in the native settings store.
class WorkflowSelector : public QWidget
{
    Q_OBJECT
public:
    explicit WorkflowSelector(QWidget* parent = nullptr);

    // The entry that starts a workflow type; null when the menu has none.
    QPushButton* entryButton(eWorkflowType type) const;
    // The header button that opens and closes a section, by its object name.
    QPushButton* sectionButton(const QString& objectName) const;
    // The section's body, by the header's object name.
    QWidget* sectionBody(const QString& objectName) const;

    QWidget* loadCalibrationWidget() const { return m_loadCalibration; }
    QPushButton* advancedEditorButton() const { return m_advancedEditor; }

signals:
    // The user chose a workflow entry.
    void sgWorkflowChosen(eWorkflowType type);

private:
    struct Section;
    void addSection(const Section& section);
    void addDisplayTools(QWidget* body);
    QPushButton* addEntry(QWidget* body, const QString& text, eWorkflowType type);

    QList<QPushButton*> m_entries;
    QList<QPushButton*> m_headers;
    QWidget* m_loadCalibration = nullptr;
    QPushButton* m_advancedEditor = nullptr;
};
