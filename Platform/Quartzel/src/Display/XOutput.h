#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

namespace QuartzelDisplay {

// One active RandR output (connected, driven by a CRTC) of an X screen.
struct XOutput
{
    int screenNumber = 0;
    unsigned long outputId = 0;
    unsigned long crtcId = 0;
    QString name;
    QRect geometry;
    bool isPrimary = false;
    // Position in the screen's Xinerama order, which the ICC-in-X root
    // properties count by.
    int monitorNumber = 0;
    int outputsOnCrtc = 1;
    double modeRefreshRate = 0.0;
    QByteArray edid;
    bool isBuiltInPanel = false;
    bool hasBacklight = false;
};

}
