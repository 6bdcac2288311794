#pragma once

#include <QObject>
#include <QStringList>

class CxfWrapper;

// The asset panel's model.
class AssetsModel : public QObject
{
    Q_OBJECT
public:
    explicit AssetsModel(CxfWrapper* cxfWrapper, QObject* parent = nullptr);

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }

    // The display settings files (".dpxf") of the workspace, by file name in
    // directory order.
    static QStringList displayProfileOptionsFiles();

private:
    CxfWrapper* m_cxfWrapper;
};
