#pragma once

#include <QMap>
#include <QString>

// The display and projector workflow documents (".dwxf", ".pjxf"), written
// and read over the display records by the display side of the program.
class IDisplayWorkflowDocuments
{
public:
    virtual ~IDisplayWorkflowDocuments() = default;

    // Writes the document with the attributes as its custom attributes.
    virtual bool saveWorkflow(const QString& path, const QMap<QString, QString>& attributes) = 0;
    // Reads the document into the display records and its custom attributes
    // into the map.
    virtual bool loadWorkflow(const QString& path, QMap<QString, QString>& attributes) = 0;
};
