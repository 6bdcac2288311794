#pragma once

#include <QSettings>

// A QSettings whose file is replaced whole or not at all. Qt 5.15 writes the
// file through a temporary file and a rename, but takes a short write (a full
// disk) for a whole one and renames the cut file over the previous one. Every
// sync here keeps a second name (a hard link) on the previous file until the
// new one proves complete; a cut file is replaced by the previous one again,
// and the changes are lost, as with any write that fails.
class WholeFileSettings : public QSettings
{
public:
    using QSettings::QSettings;
    ~WholeFileSettings() override;

    // QSettings::sync with the check above; the automatic writes of QSettings
    // (from the event loop, on destruction) go through it too.
    void sync();

protected:
    bool event(QEvent* event) override;
};
