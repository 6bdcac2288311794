#pragma once

#include "XOutput.h"

#include <QVector>

namespace QuartzelDisplay {

class XConnection;

// Reads the active outputs of every X screen through RandR, in the order the
// server lists them.
class XOutputScanner
{
public:
    static QVector<XOutput> scan(const XConnection& connection);

private:
    static QVector<XOutput> scanScreen(const XConnection& connection, int screenNumber);
};

}
