#pragma once

#include <QObject>

class CxfWrapper;

// The asset panel's model.
class AssetsModel : public QObject
{
    Q_OBJECT
public:
    explicit AssetsModel(CxfWrapper* cxfWrapper, QObject* parent = nullptr);

    CxfWrapper* cxfWrapper() const { return m_cxfWrapper; }

private:
    CxfWrapper* m_cxfWrapper;
};
