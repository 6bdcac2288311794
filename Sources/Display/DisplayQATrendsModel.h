#pragma once

#include "DisplayInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class DisplayQAReferenceInfo;
class QWidget;

// Model of the QA trends step: the displays attached at start-up and the
// QA trend of the one shown.
class DisplayQATrendsModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayQATrendsModel(DisplayQAReferenceInfo* record, QObject* parent = nullptr);
    // With a given display list (in engine order) instead of the engine's.
    DisplayQATrendsModel(DisplayQAReferenceInfo* record, const QList<DisplayInfo>& attached,
                         QObject* parent = nullptr);
    ~DisplayQATrendsModel() override;

    QStringList displayNames() const;
    QMap<QString, double> trendData() const { return m_trendData; }
    void resetTrendData(QWidget* parent);
    int currentIndex() const { return m_currentIndex; }

signals:
    void sgUpdateView();
    void enableResetButton(bool enabled);

public slots:
    void onRemoveDate(const QString& str);
    void onViewShown();
    void onDisplayIndexChanged(int index);

private:
    bool hasCurrentDisplay() const;
    void setDisplays(const QList<DisplayInfo>& attached);

    DisplayQAReferenceInfo* m_record;
    QList<DisplayInfo> m_displays;
    int m_currentIndex = 0;
    QMap<QString, double> m_trendData;
};
