#include "BaseSettings.h"

#include "FileUtilities.h"

#include <QtDebug>

BaseSettings::BaseSettings() = default;

// The store writes pending changes when it goes.
BaseSettings::~BaseSettings() = default;

void BaseSettings::open()
{
    const QString path = FileUtilities::instance()->productSupportFolder() + fileName;
    store.reset();
    store = std::make_unique<WholeFileSettings>(path, QSettings::IniFormat);
    // The file is replaced whole (temporary file, then rename), never half-written;
    // WholeFileSettings keeps the previous file when the new one is cut short.
    store->setAtomicSyncRequired(true);
    qDebug().noquote() << "open settings file" << store->fileName();
}
