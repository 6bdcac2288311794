#pragma once

#include <QString>

// The style of the pages' control columns: the measurement-details tree and
// its header, black child widgets and the program's scroll bars.
QString measurementDetailsStyleSheet();
