/*
 * Holds the list of displays and the trend of the selected one, and turns user actions into trend
 * file operations. Selecting a display reads its entries and signals the view, which then fetches
 * them through trendData(). Removing a date changes the file and reads it again, while a reset
 * asks first and then empties the trend. No trend file is touched while the current index names no
 * display.
 */
#include "DisplayQATrendsModel.h"

#include "DisplayQAReferenceInfo.h"
#include "DisplayQATrendingFile.h"
#include "QuartzelSDKWrapper.h"

#include <QMessageBox>

namespace {

QString trendKey(const DisplayInfo& display)
{
    return DisplayQATrendingFile::displayKey(display.hardwareId, display.name);
}

}

DisplayQATrendsModel::DisplayQATrendsModel(DisplayQAReferenceInfo* record, QObject* parent)
    : DisplayQATrendsModel(record, QuartzelSDKWrapper::instance()->getDisplayList(), parent)
{
}

DisplayQATrendsModel::DisplayQATrendsModel(DisplayQAReferenceInfo* record, const QList<DisplayInfo>& attached,
                                           QObject* parent)
    : QObject(parent)
    , m_record(record)
{
    setDisplays(attached);
}

DisplayQATrendsModel::~DisplayQATrendsModel() = default;

void DisplayQATrendsModel::setDisplays(const QList<DisplayInfo>& attached)
{
    // Position in the list = display index (indices 0 to count - 1).
    QMap<int, DisplayInfo> byIndex;
    // Displays arriving with ids 1, 0 are stored as 0, 1, so a list position can serve as the
    // display index.
    for (const DisplayInfo& display : attached)
        byIndex.insert(display.displayId, display);
    for (int index = 0; index < attached.size(); ++index)
        m_displays << byIndex.value(index);
}

QStringList DisplayQATrendsModel::displayNames() const
{
    QStringList names;
    for (const DisplayInfo& display : m_displays)
        names << display.name;
    return names;
}

bool DisplayQATrendsModel::hasCurrentDisplay() const
{
    return m_currentIndex >= 0 && m_currentIndex < m_displays.size();
}

void DisplayQATrendsModel::onViewShown()
{
    // Without a record the index is -1, which hasCurrentDisplay() rejects.
    onDisplayIndexChanged(m_record ? m_record->displayIndex : -1);
}

void DisplayQATrendsModel::onDisplayIndexChanged(int index)
{
    // Stored before the check, so an index out of range also blocks later removals and resets.
    m_currentIndex = index;
    if (!hasCurrentDisplay())
        return;
    m_trendData = DisplayQATrendingFile::readTrendEntries(trendKey(m_displays.at(index)));
    emit enableResetButton(!m_trendData.isEmpty());
    emit sgUpdateView();
}

void DisplayQATrendsModel::onRemoveDate(const QString& str)
{
    if (!hasCurrentDisplay())
        return;
    const QString key = trendKey(m_displays.at(m_currentIndex));
    if (!DisplayQATrendingFile::removeTrendEntries(key, str))
        return;
    m_trendData = DisplayQATrendingFile::readTrendEntries(key);
    emit sgUpdateView();
}

void DisplayQATrendsModel::resetTrendData(QWidget* parent)
{
    if (!hasCurrentDisplay())
        return;
    // The message box runs its own event loop, but m_displays is filled only during construction,
    // so this reference stays valid. The display named in the question is the one whose file is
    // deleted, even if the selection changes meanwhile.
    const DisplayInfo& display = m_displays.at(m_currentIndex);
    const auto answer = QMessageBox::question(
        parent, tr("Delete Trend Data"),
        tr("Do you really want to reset all trend data for display %1?\n\nAll trend points will be deleted. This "
           "operation is not reversible.")
            .arg(display.name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    DisplayQATrendingFile::deleteTrendFile(trendKey(display));
    m_trendData.clear();
    emit sgUpdateView();
}
