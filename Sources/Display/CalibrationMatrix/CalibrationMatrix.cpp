/*
 * Keeps a correction set's name, number and technology in step, and finds a set by part of its
 * name.
 */
#include "CalibrationMatrix.h"

#include "DisplayTechnologyNames.h"

namespace {

const int calibrationMatrixTypeId = qRegisterMetaType<CalibrationMatrix>("CalibrationMatrix");

}

CalibrationMatrix::CalibrationMatrix(const QString& first, const QString& second, const QString& third,
                                     const QString& technologyName, const QString& matrixName)
    : m_first(first)
    , m_second(second)
    , m_third(third)
    , m_technologyName(technologyName)
    , m_matrixName(matrixName)
{
    Q_UNUSED(calibrationMatrixTypeId);
}

void CalibrationMatrix::setMatrixName(const QString& name)
{
    m_matrixName = name;
    m_cmfIndex = cmfIndexFromName(name);
    // An unknown name gives number 0 and leaves the earlier technology name standing; "Generic
    // Type 9" gives 9 and so "White LED".
    if (m_cmfIndex != 0)
        m_technologyName = displayTechnologyNames().value(m_cmfIndex);
}

int indexOfMatrixName(const QList<CalibrationMatrix>& matrices, const QString& text)
{
    for (int i = 0; i < matrices.size(); ++i) {
        if (matrices.at(i).matrixName().contains(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
