#include "AssetsModel.h"

AssetsModel::AssetsModel(CxfWrapper* cxfWrapper, QObject* parent)
    : QObject(parent)
    , m_cxfWrapper(cxfWrapper)
{
}
