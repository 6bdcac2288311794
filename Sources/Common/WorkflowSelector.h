#pragma once

#include "WorkflowTypes.h"

#include <QList>
#include <QWidget>

class PalimorSettings;
class QComboBox;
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

    // The printer's colour space chosen for the printer profiling entries
    // (0 RGB, 1 CMYK, 2 to 5 CMYK with extra inks).
    QComboBox* printerTypeComboBox() const { return m_printerType; }
    // The colour space a workflow of the menu starts with: the chosen printer
    // type for printer profiling, CMYK for the control wedges of printer QA,
    // none for the other workflows.
    TestChartColorSpace colorSpaceFor(eWorkflowType type) const;

    QWidget* loadCalibrationWidget() const { return m_loadCalibration; }
    QPushButton* advancedEditorButton() const { return m_advancedEditor; }

signals:
    // The user chose a workflow entry.
    void sgWorkflowChosen(eWorkflowType type);

private:
    struct Section;
    void addSection(const Section& section);
    void addDisplayTools(QWidget* body);
    void addPrinterTypeChoice(QWidget* body);
    void updatePrinterEntries();
    QPushButton* addEntry(QWidget* body, const QString& text, eWorkflowType type);

    QList<QPushButton*> m_entries;
    QList<QPushButton*> m_headers;
    QComboBox* m_printerType = nullptr;
    QWidget* m_loadCalibration = nullptr;
    QPushButton* m_advancedEditor = nullptr;
};
