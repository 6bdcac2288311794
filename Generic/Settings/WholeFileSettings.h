#pragma once

#include <QSettings>

// A QSettings whose file is replaced whole or not at all. Qt 5.15 writes the
// file through a temporary file and a rename, but takes a short write (a full
// disk) for a whole one and renames the cut file over the previous one. Every
// sync here keeps a second name (a hard link) on the previous file until the
// new one proves complete; a cut file is replaced by the previous one again
// (or removed when there was none), the changes are lost, as with any write
// that fails, and the status says so. The second name of a sync that was
// killed goes at the next sync, as does Qt's lock file.
class WholeFileSettings : public QSettings
{
public:
    using QSettings::QSettings;
    ~WholeFileSettings() override;

    // QSettings::sync with the check above; the automatic writes of QSettings
    // (from the event loop, on destruction) go through it too.
    void sync();
    // QSettings::status, or AccessError once a sync found its file cut short.
    Status status() const;

protected:
    bool event(QEvent* event) override;

private:
    bool m_cutShort = false;
};
