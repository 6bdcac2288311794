#include "FileUtilities.h"

#include "EditionFacts.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QFile>
#include <QStandardPaths>
#include <QtDebug>

namespace {

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString applicationName()
{
    return EditionFacts::instance()->applicationName();
}

// The XDG state home ($XDG_STATE_HOME, or ~/.local/state); an unset or
// relative variable is ignored as the XDG rules say.
QString stateHome()
{
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

}

FileUtilities* FileUtilities::instance()
{
    static FileUtilities utilities;
    return &utilities;
}

QString FileUtilities::applicationSupportFolder() const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    // Asked for with creation allowed, as the system's own lookup does.
    QDir().mkpath(folder);
    return withSeparator(folder);
}

QString FileUtilities::makerSupportFolder() const
{
    return applicationSupportFolder() + EditionFacts::instance()->organizationName() + QLatin1Char('/');
}

QString FileUtilities::productSupportFolder() const
{
    return makerSupportFolder() + applicationName() + QLatin1Char('/');
}

QString FileUtilities::logFolder() const
{
    const QString base = stateHome();
    QString folder;
    if (QDir().mkpath(base))
        folder = withSeparator(base) + applicationName() + QLatin1Char('/');
    else
        folder = QDir::tempPath() + QLatin1Char('/') + applicationName() + QStringLiteral("-logs/");
    qDebug().noquote() << folder;
    return folder;
}

bool FileUtilities::ensureFolder(const QString& path) const
{
    return QDir(path).exists() || QDir().mkpath(path);
}

QString FileUtilities::picturesFolder() const
{
    const QDir pictures(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (!pictures.path().isEmpty() && pictures.exists())
        return pictures.canonicalPath();
    QDir home = QDir::home();
    home.cd(QStringLiteral("Pictures"));
    return home.canonicalPath();
}

bool FileUtilities::isFolderWritable(const QString& folder) const
{
    QFile probe(folder + QLatin1Char('/') + QStringLiteral("fhgufy.txt"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

QString FileUtilities::illegalCharactersText()
{
    return QStringLiteral("<>:|\"/\\?*");
}

namespace {
const QRegularExpression& illegalCharacters()
{
    static const QRegularExpression illegal(QStringLiteral("[<>:\"/\\\\|?*]"));
    return illegal;
}
}

bool FileUtilities::containsIllegalCharacters(const QString& name)
{
    return name.contains(illegalCharacters());
}

QString FileUtilities::removeIllegalCharacters(const QString& text) const
{
    QString cleaned = text;
    return cleaned.remove(illegalCharacters());
}

QString FileUtilities::sanitizeFileName(const QString& name) const
{
    const QRegularExpression replaced(QStringLiteral("[<>:\"/|?*]"));
    QString cleaned = name;
    return cleaned.replace(replaced, QStringLiteral("_"));
}

QString FileUtilities::droppedFilePath(const QDropEvent* event) const
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return QString();
    QString text = urls.first().toString();
    if (text.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        text.remove(0, 7);
    return text;
}
