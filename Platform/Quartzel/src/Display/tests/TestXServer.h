#pragma once

#include <QByteArray>
#include <QVector>

typedef struct _XDisplay Display;

// The tests' own connection to the X server, to set up and check what the
// display services find and leave there.
class TestXServer
{
public:
    TestXServer();
    ~TestXServer();
    TestXServer(const TestXServer&) = delete;
    TestXServer& operator=(const TestXServer&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    bool hasActiveOutput() const;
    // The EDID property of the first active output; empty bytes delete it.
    void setEdid(const QByteArray& edid) const;
    // An 8-bit property of the first screen's root window, and its type's name.
    QByteArray rootProperty(const char* name, QByteArray* typeName = nullptr) const;
    // Sets it as CARDINAL bytes; empty bytes delete it.
    void setRootProperty(const char* name, const QByteArray& bytes) const;
    // The red gamma ramp of the first active output's CRTC.
    QVector<quint16> crtcRed() const;

private:
    unsigned long firstActiveOutput(unsigned long* crtc = nullptr) const;

    ::Display* m_display;
};
