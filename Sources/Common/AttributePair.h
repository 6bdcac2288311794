#pragma once

#include <QObject>
#include <QString>

// One attribute written as name=value.
class AttributePair : public QObject
{
    Q_OBJECT
public:
    AttributePair() = default;

    // Splits the text at its one "="; with none or several the error is
    // logged and both fields stay as they were.
    bool parse(const QString& text);

    QString name;
    QString value;
};
