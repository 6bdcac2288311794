#pragma once

#include "CGATSLathmark5File.h"

// Legacy suite dialect, version 4: measurements with L*a*b*.
class CGATSLathmark5CIELabFile : public CGATSLathmark5File
{
    Q_OBJECT
public:
    int fileKind() const override { return 1; }

protected:
    void prepareMeasurementOptions(CGATSOptionsInfo& options) const override;
};
