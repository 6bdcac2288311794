// The C interface of the target recogniser.

#include "ChartFinder.h"
#include "QuartzelDigitalCamera.h"

#include <new>

// What the C handle points to. The corners keep the order of Quad, and the caller owns the handle
// until QuvCoordinatesRelease.
struct _QuvCoordinates {
    QuartzelCamera::Quad points;
};

namespace {

constexpr int invalidHandle = 21;

// status is written only on failure, so callers must set it to 0 beforehand to tell the two apart.
// On failure x and y keep their old values.
void cornerOf(QuvCoordinatesRef coordinates, size_t corner, double* x, double* y, int* status)
{
    if (!coordinates || !x || !y) {
        if (status)
            *status = invalidHandle;
        return;
    }
    *x = coordinates->points[corner].x;
    *y = coordinates->points[corner].y;
}

}

// The points are stored in the order given, so the getters fit their names only if the caller
// passes top-left, top-right, bottom-right, bottom-left. A null address counts as 0, and null is
// returned when memory runs out.
QuvCoordinatesRef QuvCoordinatesCreate(const double* x0, const double* y0, const double* x1, const double* y1,
                                       const double* x2, const double* y2, const double* x3, const double* y3) noexcept
{
    const double* values[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    auto* coordinates = new (std::nothrow) _QuvCoordinates();
    if (!coordinates)
        return nullptr;
    for (size_t i = 0; i < 4; ++i) {
        coordinates->points[i].x = values[2 * i] ? *values[2 * i] : 0.0;
        coordinates->points[i].y = values[2 * i + 1] ? *values[2 * i + 1] : 0.0;
    }
    return coordinates;
}

void QuvCoordinatesGetTopLeft(QuvCoordinatesRef coordinates, double* x, double* y, int* status) noexcept
{
    cornerOf(coordinates, 0, x, y, status);
}

void QuvCoordinatesGetTopRight(QuvCoordinatesRef coordinates, double* x, double* y, int* status) noexcept
{
    cornerOf(coordinates, 1, x, y, status);
}

void QuvCoordinatesGetBottomRight(QuvCoordinatesRef coordinates, double* x, double* y, int* status) noexcept
{
    cornerOf(coordinates, 2, x, y, status);
}

void QuvCoordinatesGetBottomLeft(QuvCoordinatesRef coordinates, double* x, double* y, int* status) noexcept
{
    cornerOf(coordinates, 3, x, y, status);
}

// Null is accepted; a handle must not be released twice.
void QuvCoordinatesRelease(QuvCoordinatesRef coordinates) noexcept
{
    delete coordinates;
}

QuvCoordinatesRef QuvTargetRecognitionAutoCropping(QuvUniStringRef path, QuvCoordinatesRef, int* status) noexcept
{
    int local = 0;
    // Lets every path below set a result, even when the caller passed no status.
    int& result = status ? *status : local;
    try {
        const char* utf8 = path ? QuvUniStringToUtf8(path) : nullptr;
        ImageFile::Pixels pixels;
        ImageFile::Properties properties;
        // Anything short of a complete read counts as unreadable.
        if (!utf8 || ImageFile::readTiff(utf8, pixels, properties) != ImageFile::ReadResult::Complete) {
            result = QuartzelCamera::Unreadable;
            return nullptr;
        }
        QuartzelCamera::Quad corners;
        const QuartzelCamera::FindStatus found = QuartzelCamera::ChartFinder(pixels).find(corners);
        if (found != QuartzelCamera::Found) {
            // The values of FindStatus are the public status codes, so they pass through
            // unchanged.
            result = found;
            return nullptr;
        }
        auto* coordinates = new _QuvCoordinates();
        coordinates->points = corners;
        result = 0;
        return coordinates;
    } catch (...) {
        // No exception may leave a noexcept function, so any, including a failed allocation, is
        // reported as status 14.
        result = QuartzelCamera::Unreadable;
        return nullptr;
    }
}
