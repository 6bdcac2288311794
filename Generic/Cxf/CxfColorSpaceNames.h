#pragma once

#include <QString>

// The engine colour space's name for the CxF3 messages.
QString cxfColorSpaceName(int colorSpace);
