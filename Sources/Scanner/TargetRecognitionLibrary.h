#pragma once

#include <QLibrary>
#include <QString>

struct _QuvCoordinates;
struct _QuvUniString;

// The target-recognition library libQuartzelDigitalCamera, loaded from the
// application's Frameworks folder on first use. Without it every call fails
// quietly (no coordinates, a status that is not 0) and one line says so in
// the scanner log; the user then sets the crop marks by hand.
class TargetRecognitionLibrary
{
public:
    static TargetRecognitionLibrary& instance();

    bool isLoaded() const { return m_loaded; }
    // Points given as four x and four y values.
    _QuvCoordinates* createCoordinates(const double x[4], const double y[4]) const;
    // Corner 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    void corner(_QuvCoordinates* coordinates, int corner, double& x, double& y, int& status) const;
    void releaseCoordinates(_QuvCoordinates* coordinates) const;
    _QuvCoordinates* autoCrop(_QuvUniString* path, _QuvCoordinates* reference, int& status) const;

private:
    TargetRecognitionLibrary();

    using Create = _QuvCoordinates* (*)(const double*, const double*, const double*, const double*, const double*,
                                        const double*, const double*, const double*);
    using Corner = void (*)(_QuvCoordinates*, double*, double*, int*);
    using Release = void (*)(_QuvCoordinates*);
    using AutoCrop = _QuvCoordinates* (*)(_QuvUniString*, _QuvCoordinates*, int*);

    QLibrary m_library;
    bool m_loaded = false;
    Create m_create = nullptr;
    Corner m_corners[4] = {nullptr, nullptr, nullptr, nullptr};
    Release m_release = nullptr;
    AutoCrop m_autoCrop = nullptr;
};
