#pragma once

#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QPointF>

class ImageViewerScene;
class QCursor;
class QGraphicsItem;

// The request, posted to the GUI thread, to make a crop mark.
class AddCropMarkEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1005);

    AddCropMarkEvent(ImageViewerScene* scene, int z, QPointF* position, QCursor* cursor);

    ImageViewerScene* scene() const { return m_scene; }
    int z() const { return m_z; }
    QPointF* position() const { return m_position; }
    QCursor* cursor() const { return m_cursor; }

private:
    ImageViewerScene* m_scene;
    int m_z;
    QPointF* m_position;
    QCursor* m_cursor;
};

// Makes crop marks on the GUI thread; a call from another thread posts the
// request there and waits until the mark exists.
class CropMarkCreator : public QObject
{
    Q_OBJECT
public:
    explicit CropMarkCreator(QObject* parent = nullptr);

    QGraphicsItem* createCropMark(ImageViewerScene* scene, int z, const QPointF& position, QCursor* cursor);

protected:
    bool event(QEvent* event) override;

private:
    QGraphicsItem* makeMark(ImageViewerScene* scene, int z, const QPointF& position, QCursor* cursor);

    ImageViewerScene* m_pendingScene = nullptr;
    QGraphicsItem* m_createdItem = nullptr;
    QMutex m_mutex;
};

// Waits busily until the processor clock has advanced by the given ticks.
void waitClockTicks(long ticks);
