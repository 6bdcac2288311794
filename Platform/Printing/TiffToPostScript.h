#pragma once

#include <cstdarg>
#include <cstdio>

// Turns a TIFF page image into a PostScript (level 3) or EPS file sized for
// the paper: ASCII85 image data, the image centred and reduced only when it
// is larger than the paper, stored strips and tiles passed through with the
// PostScript decoding filter of their compression where there is one.
// The conversion state is process-wide: one conversion at a time.

// Converts the TIFF at tiffPath into the file at outputPath (created or
// emptied). Paper size in points. 0 when done (also when no page could be
// written), -1 when the TIFF cannot be opened (the output stays empty), -2
// when the output cannot be opened.
int tiffToPostScript(const char* outputPath, const char* tiffPath, bool eps, double paperWidth, double paperHeight);

// The same into an open stream (not closed here); -1 when the TIFF cannot be
// opened (nothing written).
int tiffToPostScript(std::FILE* output, const char* tiffPath, bool eps, double paperWidth, double paperHeight);

// libtiff's error handler while converting: "error : <message>" on standard
// output, the message cut at 1000 characters.
void reportTiffError(const char* module, const char* format, va_list arguments);
