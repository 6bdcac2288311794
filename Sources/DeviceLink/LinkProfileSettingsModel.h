#pragma once

#include <QObject>

// The model of the device-link settings page, owned by the device-link
// workflow. The page reads and changes the settings through the workflow.
class LinkProfileSettingsModel : public QObject
{
    Q_OBJECT
public:
    LinkProfileSettingsModel() = default;
};
