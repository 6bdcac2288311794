/*
 * Stores what the logger reports in two lists, text lines and status codes, each in order of
 * arrival, and searches the lines by substring. The order between a line and a status code is not
 * kept.
 */
#pragma once

// A message observer that keeps every general line and status code it gets.

#include "IMessageObserver.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CalibrationTest {

class LogLines : public IMessageObserver
{
public:
    void update(const std::string& text) override { lines << QString::fromStdString(text); }
    void statusUpdate(int code) override { statuses << code; }

    bool contains(const QString& text) const
    {
        for (const QString& line : lines)
            if (line.contains(text))
                return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    int count(const QString& text) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    void clear()
    {
        lines.clear();
        statuses.clear();
    }

    QStringList lines;
    QList<int> statuses;
};

}
