#pragma once

#include <QObject>

// The displays that must not be driven over DDC/CI: one name a line in
// "DDC-BlockedDisplays.txt" in the product folder, read on every call.
class DDCBlockedDisplays : public QObject
{
    Q_OBJECT
public:
    static bool isDisplayBlocked(const QString& displayName);
};
