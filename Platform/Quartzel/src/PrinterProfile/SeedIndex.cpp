/*
 * Finds the stored colour nearest to a query by sorting the colours into a grid of L*a*b* cells
 * and searching outwards from the query's cell. add() fills two parallel arrays, finish() builds
 * the per-cell lists from them and nearest() walks those lists, so finish() must come between the
 * two. The pointer nearest() returns leads into the index's own storage, which a later add() may
 * move.
 */
#include "SeedIndex.h"

#include <algorithm>
#include <cmath>

namespace Quartzel::PrinterProfile {

SeedIndex::SeedIndex(int channels)
    : m_channels(channels)
{
}

void SeedIndex::add(const Vec3& lab, const double* device)
{
    m_colours.push_back(lab);
    m_devices.insert(m_devices.end(), device, device + m_channels);
}

void SeedIndex::cellCoordinates(const Vec3& lab, int& l, int& a, int& b) const
{
    // Clamping puts colours beyond the grid into its edge cells. It can only bring two cell
    // indices closer together, so colours n + 1 cells apart still differ by more than n *
    // cellSize, which nearest() relies on to stop.
    l = std::clamp(int(std::floor((lab[0] + 5) / cellSize)), 0, lightnessCells - 1);
    a = std::clamp(int(std::floor((lab[1] + 130) / cellSize)), 0, opponentCells - 1);
    b = std::clamp(int(std::floor((lab[2] + 130) / cellSize)), 0, opponentCells - 1);
}

int SeedIndex::cellOf(const Vec3& lab) const
{
    int l, a, b;
    cellCoordinates(lab, l, a, b);
    return (l * opponentCells + a) * opponentCells + b;
}

void SeedIndex::finish()
{
    const int cells = lightnessCells * opponentCells * opponentCells;
    // Counts go one slot late, so that the running sum turns them into start offsets: cells
    // holding 2, 0 and 3 colours give 0, 2, 2, 5. The extra slot gives the last cell its end.
    m_cellStart.assign(size_t(cells) + 1, 0);
    for (const Vec3& lab : m_colours)
        ++m_cellStart[size_t(cellOf(lab)) + 1];
    for (int c = 0; c < cells; ++c)
        m_cellStart[size_t(c) + 1] += m_cellStart[size_t(c)];
    m_order.assign(m_colours.size(), 0);
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (size_t i = 0; i < m_colours.size(); ++i)
        m_order[size_t(fill[size_t(cellOf(m_colours[i]))]++)] = int(i);
}

const double* SeedIndex::nearest(const Vec3& lab) const
{
    if (m_colours.empty())
        return nullptr;
    int l0, a0, b0;
    cellCoordinates(lab, l0, a0, b0);
    int best = -1;
    double bestDistance = 1e300; // squared
    auto visit = [&](int l, int a, int b) {
        if (l < 0 || l >= lightnessCells || a < 0 || a >= opponentCells || b < 0 || b >= opponentCells)
            return;
        const int cell = (l * opponentCells + a) * opponentCells + b;
        for (int k = m_cellStart[size_t(cell)]; k < m_cellStart[size_t(cell) + 1]; ++k) {
            const int i = m_order[size_t(k)];
            const Vec3& colour = m_colours[size_t(i)];
            const double dl = lab[0] - colour[0], da = lab[1] - colour[1], db = lab[2] - colour[2];
            const double d = dl * dl + da * da + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
    };
    // Shells of cells around the colour's cell until no closer colour can exist
    // (cells outside the index are skipped, the others visited in order).
    for (int ring = 0; ring < opponentCells; ++ring) {
        const int lLast = std::min(l0 + ring, lightnessCells - 1);
        const int aLast = std::min(a0 + ring, opponentCells - 1);
        for (int l = std::max(l0 - ring, 0); l <= lLast; ++l) {
            for (int a = std::max(a0 - ring, 0); a <= aLast; ++a) {
                const bool onFace = std::abs(l - l0) == ring || std::abs(a - a0) == ring;
                if (onFace) {
                    const int bLast = std::min(b0 + ring, opponentCells - 1);
                    for (int b = std::max(b0 - ring, 0); b <= bLast; ++b)
                        visit(l, a, b);
                } else {
                    visit(l, a, b0 - ring);
                    if (ring > 0)
                        visit(l, a, b0 + ring);
                }
            }
        }
        // Cells not yet visited lie at least this far away. Ring 0 therefore cannot end the
        // search: a colour 3 units off fails 9 < 0 there and is confirmed by 9 < 25 after ring 1.
        const double reach = ring * cellSize;
        if (best >= 0 && bestDistance < reach * reach)
            break;
    }
    return m_devices.data() + size_t(best) * size_t(m_channels);
}

}
