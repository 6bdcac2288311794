#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// A record of one image page of the extractor: its file, two texts, a scale
// factor, a pair of integers, a flag, a number and a list of colours.
class ImagePage : public QObject
{
    Q_OBJECT
public:
    explicit ImagePage(const QString& path, QObject* parent = nullptr);
    // Copies path, scale factor, the first text and the integer pair.
    explicit ImagePage(const ImagePage& other, QObject* parent = nullptr);

    const QString& path() const { return m_path; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor) { m_scaleFactor = factor; }
    QPair<int, int> size() const { return m_size; }
    void setSize(const QPair<int, int>& size) { m_size = size; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    qint64 number() const { return m_number; }
    void setNumber(qint64 number) { m_number = number; }
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors) { m_colors = colors; }
    void clearColors() { m_colors.clear(); }

private:
    const QString m_path;
    QString m_name;
    QString m_description;
    double m_scaleFactor = 1.0;
    QPair<int, int> m_size{0, 0};
    bool m_selected = false;
    qint64 m_number = 0;
    QList<QColor> m_colors;
};
