#pragma once

#include "Patch.h"
#include "PatchGridScene.h"

#include <QGraphicsScene>
#include <QList>
#include <QPointer>
#include <QString>

// The column of a grey standard on the OBC grey chart.
enum OBCColumnIndex { OBCColumnN8 = 0, OBCColumnN65 = 1, OBCColumnN5 = 2, OBCColumnN35 = 3 };

// The OBC grey chart: 4 columns (N8, N6.5, N5, N3.5) of 18 grey patches
// lettered "A" to "R". A selector frame marks the patch picked in each
// column; the picks survive a redraw of a computed chart. A veil with a
// message covers a chart that does not exist or is being computed.
class OBCTestChartScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit OBCTestChartScene(QObject* parent = nullptr);
    ~OBCTestChartScene() override;

    // State -1 no chart, 0 computing, 1 computed; adds items, removes none.
    virtual void drawGrayChart(const QList<Quvx::Patch>& patches, int state);
    virtual void createSelectors(int width, int height);
    virtual void showChartNotGenerated(int width, int height);
    virtual void showChartInProgress(int width, int height);
    // Null hides the column's selector and forgets its letter.
    virtual void moveSelector(QGraphicsItem* patchItem, OBCColumnIndex column);
    virtual void showChartMessage(int x, int y, int width, int height, const QString& text);

    // Moves the column's selector to the patch with the letter; false (and
    // the selector hidden) when the column has none.
    bool selectLetter(const QString& letter, OBCColumnIndex column);
    QString selectedLetter(OBCColumnIndex column) const;
    PixmapItem* selector(OBCColumnIndex column) const;

signals:
    void sgGrayPatchLetterClicked(QString letter, OBCColumnIndex column);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    // The white ground and the 72 patches at the column offset; patch labels painted or not.
    void drawPatches(const QList<Quvx::Patch>& patches, int left, int patchWidth, int patchHeight, bool labels);
    void showForState(int state, int patchWidth, int patchHeight);
    int sceneWidth() const;
    int sceneHeight() const;

private:
    PixmapItem* createSelectorItem(const QPixmap& pixmap);

    // Null again once clearing the scene has deleted them.
    QPointer<PixmapItem> m_selectors[4];
    QString m_letters[4];
};

// The chart of the second-generation instruments: the row letters stand in
// label columns left and right of the grid instead of in the patches.
class OBCVexaGen2TestChartScene : public OBCTestChartScene
{
    Q_OBJECT
public:
    explicit OBCVexaGen2TestChartScene(QObject* parent = nullptr);

    void drawGrayChart(const QList<Quvx::Patch>& patches, int state) override;
};

Q_DECLARE_METATYPE(OBCColumnIndex)
