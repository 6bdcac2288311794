/*
 * Implements the C interface for converting spectra. QuvCalTransform checks the request first,
 * then looks up the correction and either applies it or copies the input. Refusals and missing
 * corrections go through note, which passes each text to the current handler once.
 */
#include "QuorvaneStandard.h"

#include "BandCorrection.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

using namespace QuorvaneStandard;

namespace {

void writeToStandardError(const char* message)
{
    std::fprintf(stderr, "QuorvaneStandard: %s\n", message);
}

// Guards the handler and the set of notes. It is held while the handler runs, so a handler must
// not call back into anything that logs or sets the handler, or it would deadlock.
std::mutex logMutex;
QuvCalLogHandler logHandler = writeToStandardError;
// Grows for the life of the process; setting another handler does not clear it.
std::set<std::string> notesGiven;

// Each distinct note once, so that a list of thousands of spectra does not
// repeat it thousands of times.
void note(const std::string& message)
{
    std::lock_guard<std::mutex> lock(logMutex);
    if (notesGiven.insert(message).second)
        logHandler(message.c_str());
}

std::string pairText(int fromStandard, int toStandard)
{
    return std::string("from ") + standardName(fromStandard) + " (" + std::to_string(fromStandard) + ") to "
        + standardName(toStandard) + " (" + std::to_string(toStandard) + ")";
}

bool refuse(const std::string& reason)
{
    note("transform refused: " + reason);
    return false;
}

bool checkRequest(const double* input, int count, int fromStandard, int toStandard, int flags, double* output)
{
    if (!input || !output)
        return refuse("no spectrum buffer");
    if (count != kQuvCalBandCount)
        return refuse(std::to_string(count) + " values instead of " + std::to_string(kQuvCalBandCount) + " bands");
    if (flags != 0)
        return refuse("unsupported flags " + std::to_string(flags));
    Direction direction;
    // Equal codes need no table, so the null that correctionBetween gives for them is not a
    // refusal.
    if (fromStandard != toStandard && !correctionBetween(fromStandard, toStandard, direction))
        return refuse("unknown calibration standard, " + pairText(fromStandard, toStandard));
    return true;
}

}

int QuvCalTransform(const double* input, int count, int fromStandard, int toStandard, int flags, double* output)
{
    if (!checkRequest(input, count, fromStandard, toStandard, flags, output))
        return 0;
    Direction direction = Direction::Forward;
    const BandCorrection* correction = correctionBetween(fromStandard, toStandard, direction);
    if (!correction || !correction->published) {
        // After the check a null correction can only mean equal codes, which are copied without a
        // note.
        if (correction)
            note("no published correction " + pairText(fromStandard, toStandard)
                 + "; spectra are passed on unchanged");
        // In place the values are already where they belong.
        if (output != input)
            std::copy(input, input + count, output);
        return 1;
    }
    applyCorrection(*correction, direction, input, output, count);
    return 1;
}

void QuvCalSetLogHandler(QuvCalLogHandler handler)
{
    std::lock_guard<std::mutex> lock(logMutex);
    logHandler = handler ? handler : writeToStandardError;
}
