/*
 * Makes clusters of spot colours from two profile paths and a list of Lab colours, and hands them
 * out as an array of handles. The array belongs to the thread and the colours in it to the caller,
 * so the two have different lifetimes.
 */
#include "ApiCall.h"
#include "../Icc/ColorEncoding.h"
#include "../Objects/ColorArrays.h"
#include "../Objects/UniString.h"
#include "Quartzel/QuartzelProfiles.h"
#include "../Gamut/SpotClusters.h"

using namespace Quartzel;

namespace {

std::vector<cmsCIELab> labsOf(const std::vector<Color*>& colors)
{
    const ColorEncoding lab = ColorEncoding::forSignature(cmsSigLabData);
    std::vector<cmsCIELab> labs;
    for (const Color* color : colors) {
        double values[3];
        lab.toTransformInput(*color, values);
        labs.push_back({values[0], values[1], values[2]});
    }
    return labs;
}

// The array of the last clusters made on a thread; the colours in it are
// the caller's.
QuvColorRef* keepOnThread(std::vector<ColorPtr> colors)
{
    // The next call on the same thread reuses this vector, which ends the validity of the array
    // returned before. clear() drops only the handles; colours already handed out stay with the
    // caller.
    thread_local std::vector<QuvColorRef> handles;
    handles.clear();
    for (ColorPtr& color : colors)
        handles.push_back(color.leak());
    return handles.data();
}

}

QuvColorRef* QuvSpotClusterCreateSpecifiedCount(QuvUniStringRef deviceProfile, QuvUniStringRef labProfile,
                                                const QuvColorRef* labs, int count, int* resultCount, int option,
                                                KZRStatus* status) noexcept
{
    return apiCall(status, [&] {
        const std::string devicePath = checkedHandle(deviceProfile)->utf8();
        const std::string labPath = checkedHandle(labProfile)->utf8();
        // Checked before the clusters are made, so that no colours are handed out without a place
        // for their count.
        requiredPointer(resultCount);
        const std::vector<cmsCIELab> spots = labsOf(colorsFromArray(labs, count));
        std::vector<ColorPtr> clusters = spotClusters(devicePath, labPath, spots, option);
        // Taken before the move, after which the vector's size can no longer be relied on.
        const int made = int(clusters.size());
        QuvColorRef* array = keepOnThread(std::move(clusters));
        *resultCount = made;
        return array;
    });
}
