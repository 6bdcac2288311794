#include "AssetsModel.h"

#include "WorkspaceUtilities.h"

#include <QDir>

AssetsModel::AssetsModel(CxfWrapper* cxfWrapper, QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
{
}

QStringList AssetsModel::displayProfileOptionsFiles()
{
    return QDir(WorkspaceUtilities::displayProfileOptionsFolder())
        .entryList({QStringLiteral("*.dpxf")}, QDir::Files, QDir::Unsorted);
}
