#pragma once

#include "QuartzelUtilities.h"

#include <Quartzel.h>

#include <QString>

// Text crossing to and from the colour engine as UTF-8.

// A new NUL-terminated UTF-8 copy; the caller frees it with delete[].
char* newUtf8CString(const QString& text);
char* newUtf8CString(const QString* text);
// The text decoded as UTF-8; null gives an empty text.
QString fromUtf8CString(const char* text);
// A new engine string of the text; the caller releases it with QuvUniStringRelease.
QuvUniStringRef toUniString(const QString& text);
QuvUniStringRef toUniString(const QString* text);
// fromUniString (QuartzelUtilities.h) reads an engine string back.
