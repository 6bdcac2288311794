#pragma once

#include "CGATSLoadStatus.h"

#include <QObject>
#include <QString>

class CGATSFile;
class CGATSOptionsInfo;
class TestChartInfo;

// The short road to CGATS: save a chart in the dialect of a save filter,
// load a CGATS file into a chart, and keep the CGATS export options.
class CGATSWrapper : public QObject
{
    Q_OBJECT
public:
    CGATSWrapper() = default;
    ~CGATSWrapper() override;

    // The object of versions 0 to 4, owned by the caller; null otherwise.
    static CGATSFile* createFile(CGATSOptionsInfo& options);
    bool saveFile(const QString& path, TestChartInfo& chart, const QString& filter);
    CGATSLoadStatus loadFile(const QString& path, TestChartInfo& chart);
    // 3 when the first line names the legacy suite's keywords, 0 otherwise, -1 unreadable.
    static int detectDialect(const QString& path);

    static void saveOptions(const CGATSOptionsInfo& options);
    static void loadOptions(CGATSOptionsInfo& options);

private:
    void replaceFile(CGATSFile* file);
    static bool askCustomOptions(TestChartInfo& chart, CGATSOptionsInfo& options);

    CGATSFile* m_file = nullptr;
};
