#pragma once

#include <QString>

// "<file>:<line>" of the place that logs an error; the logger keeps the file name only.
#define CAL_STRINGIFY_LINE(line) #line
#define CAL_LINE_TEXT(line) CAL_STRINGIFY_LINE(line)
#define CAL_LOCATION QStringLiteral(__FILE__ ":" CAL_LINE_TEXT(__LINE__))
#define CAL_LOCATION_C (__FILE__ ":" CAL_LINE_TEXT(__LINE__))
