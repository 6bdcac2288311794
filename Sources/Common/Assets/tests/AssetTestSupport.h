#pragma once

#include "AssetTreeView.h"
#include "AssetView.h"
#include "AssetsModel.h"
#include "FileUtilities.h"
#include "IccFixtures.h"
#include "PalimorSettings.h"
#include "StringsFactory.h"
#include "ModalAnswer.h"
#include "WorkflowModel.h"
#include "WorkspaceUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

// The program's pictures, linked in from a static library.
inline void registerAssetResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace AssetTest {

inline QString product()
{
    return FileUtilities::instance()->productSupportFolder();
}

inline void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// An ICC profile written by LittleCMS: a display profile for no channels, a
// printer profile of 3 to 8 channels, with the meta-data pairs.
inline QString makeProfile(const QString& path, int channels, const QList<QPair<QString, QString>>& pairs = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return IccFixtures::taggedProfile(path, channels, pairs, QByteArray());
}

inline const QList<QPair<QString, QString>> OwnProfile{{QStringLiteral("CreatorApp"), QStringLiteral("Palimor")}};

// A fresh workspace and settings store, with the interface texts loaded.
inline void resetWorkspace()
{
    StringsFactory::getInstance()->init();
    QDir(product()).removeRecursively();
    QDir(WorkspaceUtilities::userIccProfileFolder()).removeRecursively();
    PalimorSettings::instance()->clear();
}

inline QModelIndex findItem(const QAbstractItemModel* model, const QString& text, const QModelIndex& parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        const QModelIndex inner = findItem(model, text, index);
        if (inner.isValid())
            return inner;
    }
    return {};
}

inline QStringList childTexts(const QAbstractItemModel* model, const QModelIndex& parent = {})
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString();
    return texts;
}

// The asset panel over one catalogue, its tree shown in a window of its own.
class Panel
{
public:
    Panel()
        : view(nullptr)
    {
        view.setAssetsModel(&catalogue);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view.treeView());
        window.resize(320, 700);
        window.show();
    }

    AssetTreeView* tree() const { return view.assetTreeView(); }
    QStandardItemModel* items() { return view.itemModel(); }

    void rebuild(eWorkflowType type, int colorSpace)
    {
        WorkflowModel::setWorkflowType(type, colorSpace);
        emit catalogue.sgRebuildAssetView(type);
    }

    QModelIndex item(const QString& text) { return findItem(items(), text); }

    // A left press on the item as the user makes it, every category open.
    void press(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        tree()->expandAll();
        const QModelIndex index = item(text);
        QVERIFY2(index.isValid(), qPrintable(text));
        const QPoint at = tree()->visualRect(index).center();
        QTest::mousePress(tree()->viewport(), button, modifiers, at);
        QTest::mouseRelease(tree()->viewport(), button, modifiers, at);
    }

    AssetsModel catalogue{nullptr};
    AssetView view;
    QWidget window;
};

}
