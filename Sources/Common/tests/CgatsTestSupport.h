#pragma once

#include "LogText.h"
#include <FileUtilities.h>
#include <Logger.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include "ModalToAnswer.h"

namespace CgatsTest {

// Writes bytes to a file of the folder; returns its path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Accepts every modal dialog as soon as it shows (the measurement-condition question).
inline void acceptModalDialogs(QObject* owner)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(PalimorTest::modalToAnswer()))
            dialog->accept();
    });
    timer->start(10);
}

using PalimorTest::mainLogText;

}
