/*
 * Defines the key once for all users of the extern declaration.
 */
#include "LightingInfo.h"

const QString viewingIlluminantKey = QStringLiteral("ViewingIlluminant");
