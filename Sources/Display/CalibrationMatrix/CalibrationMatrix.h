#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One colorimeter correction set with the display technology it is for; a
// value that display selectors keep as the item data of their entries.
class CalibrationMatrix
{
public:
    CalibrationMatrix() = default;
    // The five texts in field order; the number stays 0 until a name is set.
    CalibrationMatrix(const QString& first, const QString& second, const QString& third,
                      const QString& technologyName, const QString& matrixName);
    ~CalibrationMatrix() = default;
    CalibrationMatrix(const CalibrationMatrix&) = default;
    CalibrationMatrix& operator=(const CalibrationMatrix&) = default;

    // The correction-set name as the instrument reports it; also sets its
    // number and, when the name has one, the technology name of that number.
    void setMatrixName(const QString& name);
    QString matrixName() const { return m_matrixName; }
    QString technologyName() const { return m_technologyName; }
    int cmfIndex() const { return m_cmfIndex; }

private:
    QString m_first;
    QString m_second;
    QString m_third;
    QString m_technologyName;
    QString m_matrixName;
    int m_cmfIndex = 0;
};

Q_DECLARE_METATYPE(CalibrationMatrix)

// The position of the first matrix whose name contains the text, ignoring
// case; -1 when none does.
int indexOfMatrixName(const QList<CalibrationMatrix>& matrices, const QString& text);
