#pragma once

#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "RgbColorValue.h"
#include "DetailTableRoles.h"
#include "FileUtilities.h"
#include "Logger.h"

#include <QFile>
#include <QStandardItemModel>
#include <QVector>

#include <cmath>

namespace DataAnalysisTest {

struct Row
{
    QVector<double> target; // empty: no target colour
    double deltaE = 0.0;
    QuvColorSpace space = kQuvColorSpace_CMYK;
};

// A detail table with a patch of data set A in column 0, the source row
// number in column 1 and the colour difference in column 2.
inline QStandardItemModel* makeDetailTable(const QVector<Row>& rows, QObject* parent = nullptr)
{
    auto* model = new QStandardItemModel(0, 3, parent);
    for (const Row& row : rows) {
        Quvx::Patch patch;
        if (row.target.isEmpty()) {
        } else if (row.space == kQuvColorSpace_RGB) {
            patch.addTargetColor(new Quvx::RgbColorValue(row.target));
        } else if (row.space == kQuvColorSpace_Lab) {
            patch.addTargetColor(new Quvx::LabColorValue(row.target));
        } else {
            patch.addTargetColor(new Quvx::CmykColorValue(row.target));
        }
        auto* patchItem = new QStandardItem;
        patchItem->setData(QVariant::fromValue(patch), DetailTable::PatchRole);
        auto* deltaItem = new QStandardItem;
        deltaItem->setData(row.deltaE, Qt::DisplayRole);
        auto* tagItem = new QStandardItem;
        tagItem->setData(model->rowCount(), Qt::DisplayRole);
        model->appendRow({patchItem, tagItem, deltaItem});
    }
    return model;
}

inline QString mainLogText()
{
    QFile file(FileUtilities::instance()->logFolder() + Logger::applicationLogName(QStringLiteral("Logger.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Source rows accepted by the model stacked on the table, in order.
inline QList<int> acceptedRows(QAbstractItemModel* filtered)
{
    QList<int> rows;
    for (int r = 0; r < filtered->rowCount(); ++r)
        rows << filtered->index(r, 1).data().toInt();
    return rows;
}

} // namespace DataAnalysisTest
