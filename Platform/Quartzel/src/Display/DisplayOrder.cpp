/*
 * Assigns display indices to X outputs, by matching the application's screens or else by putting
 * the primary output first, and detects mirrored displays. The functions work on copies and keep
 * no state.
 */
#include "DisplayOrder.h"

#include <algorithm>

namespace QuartzelDisplay {

QVector<IndexedOutput> DisplayOrder::arrange(const QVector<XOutput>& outputs, const QVector<ScreenKey>& screens)
{
    const QVector<IndexedOutput> byScreens = arrangeByScreens(outputs, screens);
    return byScreens.isEmpty() ? arrangePrimaryFirst(outputs) : byScreens;
}

QVector<IndexedOutput> DisplayOrder::arrangeByScreens(const QVector<XOutput>& outputs, const QVector<ScreenKey>& screens)
{
    QVector<bool> used(outputs.size(), false);
    QVector<IndexedOutput> result;
    for (int s = 0; s < screens.size(); ++s) {
        int chosen = -1;
        for (int o = 0; o < outputs.size(); ++o) {
            if (used[o] || outputs[o].name != screens[s].name)
                continue;
            // The first unused output of that name is the fallback; a later one with equal
            // geometry replaces it and ends the search.
            if (chosen < 0)
                chosen = o;
            if (outputs[o].geometry == screens[s].geometry) {
                chosen = o;
                break;
            }
        }
        if (chosen >= 0) {
            used[chosen] = true;
            // The index is the screen's own position, so an unmatched screen leaves a gap: if
            // screen 1 of three finds no output, the result holds 0 and 2.
            result.append({s, outputs[chosen]});
        }
    }
    return result;
}

QVector<IndexedOutput> DisplayOrder::arrangePrimaryFirst(const QVector<XOutput>& outputs)
{
    if (outputs.isEmpty())
        return {};
    QVector<XOutput> ordered = outputs;
    const auto primary = std::find_if(ordered.begin(), ordered.end(), [&](const XOutput& o) {
        return o.isPrimary && o.screenNumber == outputs.first().screenNumber;
    });
    // Moves the primary to the front and keeps the others in order: A, B, C with C primary becomes
    // C, A, B.
    if (primary != ordered.end())
        std::rotate(ordered.begin(), primary, primary + 1);
    QVector<IndexedOutput> result;
    for (int i = 0; i < ordered.size(); ++i)
        result.append({i, ordered[i]});
    return result;
}

bool DisplayOrder::isCloneMode(const QVector<XOutput>& outputs)
{
    for (int i = 0; i < outputs.size(); ++i) {
        if (outputs[i].outputsOnCrtc > 1)
            return true;
        for (int j = i + 1; j < outputs.size(); ++j) {
            if (outputs[i].screenNumber == outputs[j].screenNumber && outputs[i].geometry == outputs[j].geometry)
                return true;
        }
    }
    return false;
}

}
