#pragma once

// The bridge's small routines: the console log, standard output, hexadecimal
// and bit-mask helpers and the diagnostic files in the temporary folder.

#include <cstdint>
#include <functional>
#include <string>

namespace wirebridge {

// One console message (printf form). It goes to stderr as
// "<ISO time> <program>[<pid>] <text>" plus a line break; a text ending in "\n"
// keeps that break as well.
void consoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text for standard output (printf form), as it is.
void printOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests may catch both streams; an empty function restores the default.
void setConsoleSink(std::function<void(const std::string&)> sink);
void setOutputSink(std::function<void(const std::string&)> sink);

// Folder of the diagnostic files (the system temporary folder unless set).
void setDiagnosticFolder(const std::string& folder);
std::string diagnosticFolder();

}

long GF_CalcFileSize(const char* path);
bool GF_IsHex(char c);
uint8_t GF_Char2Hex(char c);
char GF_Hex2Char(uint8_t value);
uint8_t GF_GetMaskOffsetRight(uint8_t mask);
uint8_t GF_GetMaskValue(uint8_t byte, uint8_t mask);
uint8_t GF_SetMaskValue(uint8_t byte, uint8_t mask, uint8_t value);
void GF_Mask2Bits(uint8_t mask, uint8_t* lowest, uint8_t* highest);
void GF_PrintLog(const uint8_t* bytes, int count);
std::string GF_PathConvert(const std::string& text);
// The diagnostic files are appended to directly, never through a shell.
bool GF_CmdFileLog(const char* command);
bool GF_PrintFileLog(const char* text);
bool CmdNvram();
