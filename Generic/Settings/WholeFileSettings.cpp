#include "WholeFileSettings.h"

#include <QEvent>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace WholeFileSettingsCheck {

// Whether the ini text holds a line for every key and ends with a whole line:
// QSettings writes one "key=value" line per key, escaping line breaks.
bool isComplete(const QByteArray& text, int keyCount)
{
    if (keyCount == 0)
        return true;
    if (!text.endsWith('\n'))
        return false;
    int lines = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith('[') && line.contains('='))
            ++lines;
    }
    return lines >= keyCount;
}

// The previous file under a second name, for as long as the sync runs.
QByteArray previousName(const QString& path)
{
    return QFile::encodeName(path + QStringLiteral(".previous"));
}

}

WholeFileSettings::~WholeFileSettings()
{
    // Written here, before QSettings' own destructor would write unchecked.
    sync();
}

void WholeFileSettings::sync()
{
    using namespace WholeFileSettingsCheck;
    const QByteArray file = QFile::encodeName(fileName());
    const QByteArray previous = previousName(fileName());
    ::unlink(previous.constData());
    const bool existed = QFile::exists(fileName());
    const bool kept = ::link(file.constData(), previous.constData()) == 0;
    QSettings::sync();
    QFile written(fileName());
    const bool complete = QSettings::status() != QSettings::NoError || !written.exists()
        || (written.open(QIODevice::ReadOnly) && isComplete(written.readAll(), allKeys().size()));
    if (!complete) {
        m_cutShort = true;
        if (!existed)
            ::unlink(file.constData());
        else if (kept)
            ::rename(previous.constData(), file.constData());
    }
    if (kept)
        ::unlink(previous.constData());
}

QSettings::Status WholeFileSettings::status() const
{
    return m_cutShort ? QSettings::AccessError : QSettings::status();
}

bool WholeFileSettings::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        sync();
        return true;
    }
    return QSettings::event(event);
}
