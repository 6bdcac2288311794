/*
 * Passes the colour of each requested patch on as a Qt signal and holds the calling thread for the
 * scaled paint time; requests to clear or resize the patch do nothing.
 */
#include "CalTargetDisplayBrontl.h"

#include "DisplayPatchTiming.h"
#include "Utilities.h"

namespace CalTargetDisplayLocal {
constexpr unsigned long PaintTimeMs = 500;
}

CalTargetDisplayBrontl::CalTargetDisplayBrontl()
    : QObject(nullptr)
{
}

CalTargetDisplayBrontl::~CalTargetDisplayBrontl() = default;

void CalTargetDisplayBrontl::displayPatch()
{
    emit sgDisplayPatchForDDC(red, green, blue);
    Utilities::getInstance()->sleepMs(DisplayPatchTiming::scaled(CalTargetDisplayLocal::PaintTimeMs));
}

void CalTargetDisplayBrontl::clearPatch() {}

void CalTargetDisplayBrontl::setPatchArea(int, int) {}
