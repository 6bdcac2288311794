#pragma once

#include <QString>

// The sentence the user reads for an instrument's error code: empty for 0,
// "An unknown device error has occurred" for a code without a text.
QString deviceErrorText(int errorCode);
