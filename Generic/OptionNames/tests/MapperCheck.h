#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTranslator>
#include <QtTest>

// Checks a mapper against (argument, expected result) pairs.
inline void checkMapper(int (*mapper)(int), const QList<QPair<int, int>>& pairs)
{
    for (const auto& pair : pairs)
        QVERIFY2(mapper(pair.first) == pair.second,
                 qPrintable(QString("%1 gave %2, not %3").arg(pair.first).arg(mapper(pair.first)).arg(pair.second)));
}

// Translates every text of one context (all contexts when none is given)
// into upper case, so that tests see which texts were translated.
class UpperCaseTranslator : public QTranslator
{
public:
    explicit UpperCaseTranslator(const char* context = nullptr) : m_context(context) {}

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (m_context && qstrcmp(context, m_context) != 0)
            return QString();
        return QString::fromUtf8(sourceText).toUpper();
    }
    bool isEmpty() const override { return false; }

private:
    const char* m_context;
};
