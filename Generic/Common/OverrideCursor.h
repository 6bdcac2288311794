#pragma once

#include <QObject>

// Shows a cursor shape for the life of the object: a wait cursor around long
// operations, an arrow around message boxes. Scopes stack.
class OverrideCursor : public QObject
{
    Q_OBJECT
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor() override;
};
