#pragma once

#include "CGATSPalimorFile.h"

// Own dialect, version 2: the fields that the caller's options choose.
class CGATSPalimorCustomFile : public CGATSPalimorFile
{
    Q_OBJECT
public:
    CGATSPalimorCustomFile() { options.cgatsVersion = 2; }

};
