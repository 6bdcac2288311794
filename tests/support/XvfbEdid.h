#pragma once

#include <QByteArray>

typedef struct _XDisplay Display;

namespace PalimorTest {

// Sets a monitor's EDID on the first active output of the test X server
// (RandR output property "EDID"), the way a monitor on that connector would
// show it; the output's former EDID comes back when the object goes.
class XvfbEdid
{
public:
    XvfbEdid();
    ~XvfbEdid();
    XvfbEdid(const XvfbEdid&) = delete;
    XvfbEdid& operator=(const XvfbEdid&) = delete;

    // False without an X server or an active output.
    bool isUsable() const;
    // Empty bytes remove the property.
    bool setEdid(const QByteArray& edid);
    QByteArray edid() const;

private:
    unsigned long activeOutput() const;

    ::Display* m_display;
    QByteArray m_original;
};

}
