#pragma once

#include <QWidget>

class QComboBox;

// The link settings page (step 43) of the device-link workflow. Every
// control reads and writes the current LinkProfileWorkflow's record.
class LinkProfileSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit LinkProfileSettingsView(QWidget* parent = nullptr);

    QComboBox* versionList() const { return m_cbVersion; }

public slots:
    // Refreshes the controls from the record.
    void onUpdateView();

private slots:
    void on_cbVersion_activated(const QString& versionSelected);

private:
    void fillVersionList();

    QComboBox* m_cbVersion;
};
