/*
 * Replaces profile building with recorded calls and preset answers. Printer builds and display
 * saves all pass through the private build(), where a mutex and a wait condition let a test thread
 * hold, release or cancel a build running on another thread. Set the answers before a build starts
 * and read the records after it has ended, since most of them are written outside the lock.
 */
#pragma once

#include "IProfileBuildEngine.h"
#include "TestChartInfo.h"

#include <QFile>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// A profile engine for tests: a build writes a small file at the output path
// and answers the result and status set beforehand. With holdBuilds set, a
// printer build waits until release() or a cancel.
class FakeProfileEngine : public IProfileBuildEngine
{
public:
    bool result = true;
    int status = 0;
    bool holdBuilds = false;
    QString errorText = QStringLiteral("engine failure");
    QString description = QStringLiteral("Loaded description");

    // What the builds saw.
    QThread* buildThread = nullptr;
    // Starts at -1, so a build that received no patches, recorded as 0, differs from no build at
    // all.
    int patchCount = -1;
    TestChartInfo* chart = nullptr;
    OBCInfo* obc = nullptr;
    int chartPatchCount = -1;
    // Starts at -2, so that a passed -1 can be told from no call.
    int condition = -2;
    // Counts each pass through build(), cancelled builds and display saves included.
    int builds = 0;
    int displayBuilds = 0;
    int displaySaves = 0;
    int cancelBuilds = 0;
    int cancelOptimizations = 0;
    bool running = false;

    void release()
    {
        // The release is remembered: given before a build reaches its wait, it lets that build
        // through.
        QMutexLocker lock(&m_mutex);
        m_released = true;
        m_wake.wakeAll();
    }

    bool createPrinterProfile(const QString& outputPath, ProfileSettingsInfo*, LightingInfo*, TestChartInfo* built,
                              QList<Quvx::Patch> patches, int& outStatus) override
    {
        patchCount = patches.size();
        chart = built;
        const bool ok = build(outputPath, outStatus);
        // Read after the hold: what the build's chart holds at its end.
        chartPatchCount = built ? built->patchCount() : -1;
        return ok;
    }
    bool optimizePrinterProfile(const QString& outputPath, const QString&, ProfileSettingsInfo*, TestChartInfo*,
                                QList<Quvx::Patch> patches, const QString&, int selected, eWorkflowType,
                                int& outStatus) override
    {
        patchCount = patches.size();
        condition = selected;
        return build(outputPath, outStatus);
    }
    bool createOBCPrinterProfile(const QString& outputPath, TestChartInfo* built, ProfileSettingsInfo*, LightingInfo*,
                                 OBCInfo* grey, int& outStatus) override
    {
        chart = built;
        obc = grey;
        return build(outputPath, outStatus);
    }
    bool buildDisplayProfileObject(QuvDisplayProfileObjectRef) override
    {
        // Does not go through build(), so it neither waits nor writes a file.
        ++displayBuilds;
        return result;
    }
    bool saveDisplayProfileObject(QuvDisplayProfileObjectRef, const QString&, const QString& outputPath) override
    {
        ++displaySaves;
        int ignored = 0;
        return build(outputPath, ignored);
    }
    void cancelProfileBuild() override
    {
        ++cancelBuilds;
        cancel();
    }
    void cancelProfileOptimization() override
    {
        ++cancelOptimizations;
        cancel();
    }
    QString lastErrorText() override { return errorText; }
    QString profileDescription(const QString&) override { return description; }

private:
    bool build(const QString& outputPath, int& outStatus)
    {
        buildThread = QThread::currentThread();
        ++builds;
        {
            QMutexLocker lock(&m_mutex);
            running = true;
            // The loop checks the flags again after each wake-up, as a wait may end without cause.
            // Waiting gives up the mutex, which lets release() and cancel() take it.
            while (holdBuilds && !m_released && !m_cancelled)
                m_wake.wait(&m_mutex);
            running = false;
            if (m_cancelled) {
                // Used up here, so the next build starts uncancelled. A cancelled build writes no
                // file and reports 53 instead of the preset status.
                m_cancelled = false;
                outStatus = 53;
                return false;
            }
            m_released = false;
        }
        QFile file(outputPath);
        if (file.open(QIODevice::WriteOnly))
            file.write("profile");
        // The file is written before the answer is given, so it exists even when result is false.
        outStatus = status;
        return result;
    }
    void cancel()
    {
        QMutexLocker lock(&m_mutex);
        // Remembered only while a build is held; otherwise an early cancel would stop the next
        // build.
        m_cancelled = running;
        m_wake.wakeAll();
    }

    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_released = false;
    bool m_cancelled = false;
};
