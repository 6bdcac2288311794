#pragma once

#include "XOutput.h"

#include <QVector>

namespace QuartzelDisplay {

// What the application knows of one of its screens (QScreen).
struct ScreenKey
{
    QString name;
    QRect geometry;
    double refreshRate = 0.0;
};

struct IndexedOutput
{
    int index = 0;
    XOutput output;
};

// Gives each X output the display index the application uses for it.
class DisplayOrder
{
public:
    // With the application's screens: each output gets the index of the screen
    // of the same name (the same geometry decides between equal names), and
    // outputs without a screen are left out. Without screens, or when no name
    // matches: the primary output of the first X screen first, then the
    // others as X lists them.
    static QVector<IndexedOutput> arrange(const QVector<XOutput>& outputs, const QVector<ScreenKey>& screens);

    // Two outputs on one CRTC, or two outputs of one X screen showing the same
    // area: the displays mirror each other.
    static bool isCloneMode(const QVector<XOutput>& outputs);

private:
    static QVector<IndexedOutput> arrangeByScreens(const QVector<XOutput>& outputs, const QVector<ScreenKey>& screens);
    static QVector<IndexedOutput> arrangePrimaryFirst(const QVector<XOutput>& outputs);
};

}
