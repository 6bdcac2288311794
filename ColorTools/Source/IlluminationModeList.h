#pragma once

#include "ColorValueTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Quvx {

// An ordered list of measurement conditions that names itself.
class IlluminationModeList : public QList<eIlluminationMode>
{
public:
    // The names joined by "/"; a condition without a name gives "<error>".
    QString toString(eIllumStringFormat format) const;
    QStringList toStringList(eIllumStringFormat format) const;
};

}
