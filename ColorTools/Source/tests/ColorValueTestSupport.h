#pragma once

#include "AppLayout.h"
#include "ColorToolsLogger.h"
#include "ILogMessageObserver.h"
#include "LogStream.h"
#include "TestEnvironment.h"

#include <QStringList>

#include <cmath>

namespace ColorValueTest {

// What colour-tools stream 0 receives while the capture lives: error lines
// ("ERROR File.cpp:12 : text") and messages.
class LogCapture : public ILogMessageObserver
{
public:
    LogCapture()
    {
        Quvx::ColorToolsLogger::getInstance();
        Quvx::ColorToolsLogger::getStream(0)->attach(this);
    }
    ~LogCapture() override { Quvx::ColorToolsLogger::getStream(0)->detach(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void update(const std::string& text) override { m_lines << QString::fromStdString(text); }
    void statusUpdate(int) override {}

    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // The texts without the error prefix and location.
    QStringList texts() const
    {
        QStringList result;
        for (const QString& line : m_lines) {
            const int separator = line.indexOf(QStringLiteral(" : "));
            result << (line.startsWith(QStringLiteral("ERROR ")) && separator > 0 ? line.mid(separator + 3) : line);
        }
        return result;
    }
    int count(const QString& text) const { return texts().count(text); }
    bool has(const QString& text) const { return texts().contains(text); }

private:
    QStringList m_lines;
};

// Points the program at the staged tree, whose built-in profiles the
// profiles directory copies into the test's product folder.
inline void useStagedApplication()
{
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
}

inline bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

inline bool near(const QVector<double>& a, const QVector<double>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!near(a[i], b[i], tolerance))
            return false;
    }
    return true;
}

inline QString show(const QVector<double>& values)
{
    QStringList texts;
    for (double value : values)
        texts << QString::number(value, 'g', 8);
    return QStringLiteral("(") + texts.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// A spectrum of 36 bands with the same factor everywhere.
inline QVector<double> flatSpectrum(double factor, int count = 36)
{
    return QVector<double>(count, factor);
}

}
