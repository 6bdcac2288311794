/*
 * Fits three-component values at lattice nodes to weighted scattered samples by least squares,
 * with penalties on curvature and twist that keep the result smooth. The constructor turns the
 * samples into interpolation weights and scales the penalties. After that, solve refines given
 * nodes by conjugate gradients, while solveDirect factors the same equations as a banded matrix
 * and needs no starting values. The penalties are written out three times, in addCurvature and
 * addTwist, in diagonal and in solveDirect, and these must stay in step.
 */
#include "LatticeFit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

namespace Quartzel::PrinterProfile {

LatticeFit::LatticeFit(const LatticeGeometry& geometry, const FitSamples& samples, double smoothing, double twistWeight,
    bool bendWhereCoordinatesMeet)
    : m_geometry(geometry)
    , m_samples(samples)
{
    // Sets an axis's bit where the node's index along it equals its index along another axis: node
    // (2, 2, 5) gets bits 0 and 1, a node on the main diagonal gets three.
    if (bendWhereCoordinatesMeet && geometry.dimensions() == 3) {
        m_bendAxes.assign(geometry.nodeCount(), 0);
        for (size_t node = 0; node < geometry.nodeCount(); ++node) {
            const int index[3] = {geometry.nodeIndex(node, 0), geometry.nodeIndex(node, 1), geometry.nodeIndex(node, 2)};
            for (int axis = 0; axis < 3; ++axis)
                if (index[axis] == index[(axis + 1) % 3] || index[axis] == index[(axis + 2) % 3])
                    m_bendAxes[node] |= uint8_t(1u << axis);
        }
    }
    // Squared second differences times (G-1)^(4-n) approximate the integral of
    // the squared second derivative, whatever the lattice resolution.
    const double resolution = std::pow(double(geometry.pointsPerAxis() - 1), 4 - geometry.dimensions());
    // With 17 points per axis the factor is 16 in three dimensions and 1 in four.
    m_curvatureWeight = smoothing * resolution;
    // Doubled because the squared second derivatives hold each mixed term twice, as xy and yx,
    // while addTwist visits a pair of axes once.
    m_twistWeight = 2 * twistWeight * smoothing * resolution;
    const double total = std::accumulate(samples.weights.begin(), samples.weights.end(), 0.0);
    m_sampleWeights.resize(samples.count());
    m_sampleFactor.resize(samples.count());
    for (size_t i = 0; i < samples.count(); ++i) {
        geometry.weightsAt(samples.point(i), m_sampleWeights[i]);
        // Dividing by the total weight keeps the balance between samples and smoothing the same
        // however many samples there are or however their weights are scaled. A total of zero
        // leaves just the penalties.
        m_sampleFactor[i] = total > 0 ? samples.weights[i] / total : 0;
    }
    // Has to follow the loop above and the bend axes, since it reads the sample weights and
    // factors and calls counts.
    m_diagonal = diagonal();
    if (m_twistWeight > 0) {
        const int last = geometry.pointsPerAxis() - 1;
        // Marks the axes along which a node is the last, where no cell starts. The vector stays
        // empty without a twist weight, so addTwist may run only when that weight is positive.
        m_lastIndexAxes.assign(geometry.nodeCount(), 0);
        for (size_t node = 0; node < geometry.nodeCount(); ++node)
            for (int axis = 0; axis < geometry.dimensions(); ++axis)
                if (geometry.nodeIndex(node, axis) == last)
                    m_lastIndexAxes[node] |= uint8_t(1u << axis);
    }
}

void LatticeFit::addCurvature(const std::vector<double>& v, std::vector<double>& out) const
{
    // Nodes in increasing order, the first and last index along the axis left
    // out, without dividing the node number back into indices.
    const size_t points = size_t(m_geometry.pointsPerAxis());
    const size_t count = v.size();
    const double weight = m_curvatureWeight;
    // The restrict qualifiers promise that v and out do not overlap, so callers must pass two
    // different vectors.
    const double* __restrict in = v.data();
    double* __restrict sum = out.data();
    for (int axis = 0; axis < m_geometry.dimensions(); ++axis) {
        const size_t s = m_geometry.stride(axis);
        for (size_t base = 0; base < count; base += s * points) {
            for (size_t row = base + s; row < base + (points - 1) * s; row += s) {
                for (size_t node = row; node < row + s; ++node) {
                    if (!counts(node, axis))
                        continue;
                    // Takes the second difference and hands it back through the same 1, -2, 1
                    // stencil. This is the penalty matrix applied without storing it, and it keeps
                    // the operator symmetric, which conjugate gradients need.
                    const double u = weight * (in[node - s] - 2 * in[node] + in[node + s]);
                    sum[node - s] += u;
                    sum[node] -= 2 * u;
                    sum[node + s] += u;
                }
            }
        }
    }
}

void LatticeFit::addTwist(const std::vector<double>& v, std::vector<double>& out) const
{
    const int n = m_geometry.dimensions();
    for (int first = 0; first < n; ++first) {
        for (int second = first + 1; second < n; ++second) {
            const size_t s1 = m_geometry.stride(first);
            const size_t s2 = m_geometry.stride(second);
            const unsigned edges = (1u << first) | (1u << second);
            for (size_t node = 0; node < v.size(); ++node) {
                if (m_lastIndexAxes[node] & edges)
                    continue;
                // The alternating sum over a cell's four corners is zero for a surface that is a
                // sum of one function per axis, so such a surface costs nothing here. Scattering
                // it back with the same signs keeps the operator symmetric.
                const double u = m_twistWeight * (v[node] - v[node + s1] - v[node + s2] + v[node + s1 + s2]);
                out[node] += u;
                out[node + s1] -= u;
                out[node + s2] -= u;
                out[node + s1 + s2] += u;
            }
        }
    }
}

// Computes the normal equations' matrix times v without building the matrix: each sample
// interpolates v, scales the value by its factor and spreads it back over the same nodes, then the
// penalties are added. out must already have one entry per node and is cleared first.
void LatticeFit::applyOperator(const std::vector<double>& v, std::vector<double>& out) const
{
    std::fill(out.begin(), out.end(), 0.0);
    for (size_t i = 0; i < m_sampleWeights.size(); ++i) {
        const InterpolationWeights& w = m_sampleWeights[i];
        double value = 0;
        for (int k = 0; k < w.count; ++k)
            value += w.weight[size_t(k)] * v[w.node[size_t(k)]];
        value *= m_sampleFactor[i];
        for (int k = 0; k < w.count; ++k)
            out[w.node[size_t(k)]] += w.weight[size_t(k)] * value;
    }
    addCurvature(v, out);
    if (m_twistWeight > 0)
        addTwist(v, out);
}

// The diagonal of the matrix behind applyOperator, by which solveComponent divides the residual to
// speed up convergence.
std::vector<double> LatticeFit::diagonal() const
{
    const size_t nodes = m_geometry.nodeCount();
    std::vector<double> diag(nodes, 0.0);
    for (size_t i = 0; i < m_sampleWeights.size(); ++i) {
        const InterpolationWeights& w = m_sampleWeights[i];
        for (int k = 0; k < w.count; ++k)
            diag[w.node[size_t(k)]] += m_sampleFactor[i] * w.weight[size_t(k)] * w.weight[size_t(k)];
    }
    // The regularisers' diagonal: apply them to unit vectors, one node at a
    // time would be slow, so use their stencil weights directly.
    const int last = m_geometry.pointsPerAxis() - 1;
    for (size_t node = 0; node < nodes; ++node) {
        for (int axis = 0; axis < m_geometry.dimensions(); ++axis) {
            const int index = m_geometry.nodeIndex(node, axis);
            const size_t s = m_geometry.stride(axis);
            double stencil = 0;
            // A node gets 4 from the difference centred on it, the square of -2, and 1 from each
            // neighbour whose difference reaches it. With 5 points and no node left out, the sums
            // along an axis are 1, 5, 6, 5, 1.
            if (index > 0 && index < last && counts(node, axis))
                stencil += 4;
            if (index > 1 && counts(node - s, axis))
                stencil += 1;
            if (index < last - 1 && counts(node + s, axis))
                stencil += 1;
            diag[node] += m_curvatureWeight * stencil;
        }
        if (m_twistWeight > 0) {
            const int n = m_geometry.dimensions();
            for (int first = 0; first < n; ++first) {
                for (int second = first + 1; second < n; ++second) {
                    const int i1 = m_geometry.nodeIndex(node, first);
                    const int i2 = m_geometry.nodeIndex(node, second);
                    // Corner signs square to 1, so the entry is the number of cells that touch the
                    // node in this plane: 1 at a corner, 2 on an edge, 4 inside.
                    const int cells = (i1 > 0 ? 1 : 0) + (i1 < last ? 1 : 0);
                    const int cells2 = (i2 > 0 ? 1 : 0) + (i2 < last ? 1 : 0);
                    diag[node] += m_twistWeight * cells * cells2;
                }
            }
        }
    }
    // A node touched by neither a sample nor a penalty would have a zero here, and the solver
    // divides by these entries.
    for (double& d : diag)
        d = d > 0 ? d : 1;
    return diag;
}

// Preconditioned conjugate gradients for one component, starting from the values in nodes.
// Cancelling returns false and leaves this component as it was; running out of iterations still
// stores the result and returns true.
bool LatticeFit::solveComponent(int component, std::vector<Vec3>& nodes, int maxIterations, double tolerance,
    const CancelCheck& cancelled) const
{
    const size_t count = nodes.size();
    std::vector<double> x(count), rhs(count, 0.0), r(count), z(count), p(count), q(count);
    for (size_t i = 0; i < count; ++i)
        x[i] = nodes[i][size_t(component)];
    for (size_t i = 0; i < m_sampleWeights.size(); ++i) {
        const InterpolationWeights& w = m_sampleWeights[i];
        const double value = m_sampleFactor[i] * m_samples.values[i][size_t(component)];
        for (int k = 0; k < w.count; ++k)
            rhs[w.node[size_t(k)]] += w.weight[size_t(k)] * value;
    }
    applyOperator(x, q);
    double rhsNorm = 0;
    for (size_t i = 0; i < count; ++i) {
        // The starting residual. A start close to the solution makes it small, which saves
        // iterations.
        r[i] = rhs[i] - q[i];
        rhsNorm += rhs[i] * rhs[i];
    }
    rhsNorm = std::sqrt(rhsNorm);
    double rz = 0;
    for (size_t i = 0; i < count; ++i) {
        z[i] = r[i] / m_diagonal[i];
        p[i] = z[i];
        rz += r[i] * z[i];
    }
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        if (cancelled && cancelled())
            return false;
        applyOperator(p, q);
        double pq = 0;
        for (size_t i = 0; i < count; ++i)
            pq += p[i] * q[i];
        // Zero when the start already solves the equations, because the direction is then zero
        // too; stopping here avoids dividing by it.
        if (pq <= 0)
            break;
        const double alpha = rz / pq;
        double residual = 0;
        for (size_t i = 0; i < count; ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * q[i];
            residual += r[i] * r[i];
        }
        // Measured against the right-hand side and not the starting residual, so a good start is
        // not asked for extra precision.
        if (std::sqrt(residual) <= tolerance * rhsNorm)
            break;
        double rzNext = 0;
        for (size_t i = 0; i < count; ++i) {
            z[i] = r[i] / m_diagonal[i];
            rzNext += r[i] * z[i];
        }
        // Makes the next direction conjugate to the last one under the operator, so that progress
        // already made is not undone.
        const double beta = rzNext / rz;
        rz = rzNext;
        for (size_t i = 0; i < count; ++i)
            p[i] = z[i] + beta * p[i];
    }
    for (size_t i = 0; i < count; ++i)
        nodes[i][size_t(component)] = x[i];
    return true;
}

bool LatticeFit::solve(std::vector<Vec3>& nodes, int maxIterations, double tolerance, const CancelCheck& cancelled) const
{
    // Existing values stay as the starting point and added nodes begin at zero. The resize must
    // come before the threads start, as they share the vector and each writes its own component.
    // The cancel check can be called from three threads at once.
    nodes.resize(m_geometry.nodeCount(), Vec3{0, 0, 0});
    bool finished[3] = {true, true, true};
    std::vector<std::thread> workers;
    for (int component = 1; component < 3; ++component) {
        workers.emplace_back([&, component] {
            finished[component] = solveComponent(component, nodes, maxIterations, tolerance, cancelled);
        });
    }
    finished[0] = solveComponent(0, nodes, maxIterations, tolerance, cancelled);
    // The workers hold references to local variables, so they must end before this returns.
    for (std::thread& worker : workers)
        worker.join();
    return finished[0] && finished[1] && finished[2];
}

// Solves the equations by Cholesky factorisation, ignoring what nodes held. Storage is the node
// count times the band width, and time grows with the square of that width, so it suits small
// lattices.
void LatticeFit::solveDirect(std::vector<Vec3>& nodes) const
{
    // The operator as a band: a[i * width + k] = A(i, i + k).
    const size_t count = m_geometry.nodeCount();
    const int dimensions = m_geometry.dimensions();
    // Two steps along axis 0 is the reach of a curvature term there, and this relies on axis 0
    // having the largest stride. Sample pairs further apart widen the band below.
    size_t band = 2 * m_geometry.stride(0);
    for (const InterpolationWeights& w : m_sampleWeights)
        for (int k = 0; k < w.count; ++k)
            for (int m = 0; m < w.count; ++m)
                band = std::max<size_t>(band, w.node[size_t(k)] > w.node[size_t(m)] ? w.node[size_t(k)] - w.node[size_t(m)] : 0);
    const size_t width = band + 1;
    std::vector<double> a(count * width, 0.0);
    // weight * v v^T for a sparse v, into the upper band.
    const auto addOuter = [&](const size_t* at, const double* v, int size, double weight) {
        // The matrix is symmetric, so one triangle is kept. With a width of 10, entry (5, 8) lies
        // at 5 * 10 + 3 = 53.
        for (int k = 0; k < size; ++k)
            for (int m = 0; m < size; ++m)
                if (at[k] <= at[m])
                    a[at[k] * width + (at[m] - at[k])] += weight * v[k] * v[m];
    };
    for (size_t i = 0; i < m_sampleWeights.size(); ++i) {
        const InterpolationWeights& w = m_sampleWeights[i];
        size_t at[maxInterpolationNodes];
        std::copy(w.node.begin(), w.node.begin() + w.count, at);
        addOuter(at, w.weight.data(), w.count, m_sampleFactor[i]);
    }
    const int last = m_geometry.pointsPerAxis() - 1;
    for (size_t node = 0; node < count; ++node) {
        for (int axis = 0; axis < dimensions; ++axis) {
            const int index = m_geometry.nodeIndex(node, axis);
            const size_t s = m_geometry.stride(axis);
            if (index > 0 && index < last && counts(node, axis)) {
                const size_t at[3] = {node - s, node, node + s};
                const double d[3] = {1, -2, 1};
                addOuter(at, d, 3, m_curvatureWeight);
            }
            // Twist terms start at a cell's lowest corner, so nodes on the last index of either
            // axis are skipped, as in addTwist.
            for (int second = axis + 1; m_twistWeight > 0 && second < dimensions; ++second) {
                const size_t s2 = m_geometry.stride(second);
                if (index == last || m_geometry.nodeIndex(node, second) == last)
                    continue;
                const size_t at[4] = {node, node + s, node + s2, node + s + s2};
                const double d[4] = {1, -1, -1, 1};
                addOuter(at, d, 4, m_twistWeight);
            }
        }
    }
    double largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, a[i * width]);
    // A trace of ridge keeps lattices that the samples leave undetermined solvable.
    for (size_t i = 0; i < count; ++i)
        a[i * width] += 1e-12 * largest;
    // Cholesky A = U^T U, U upper triangular within the band (stored over A).
    for (size_t i = 0; i < count; ++i) {
        double d = a[i * width];
        for (size_t k = 1; k < width && k <= i; ++k) {
            const double u = a[(i - k) * width + k];
            d -= u * u;
        }
        // Rounding can push a pivot to zero or below; the floor keeps the root real and the
        // divisions by it defined.
        d = std::sqrt(std::max(d, 1e-300));
        a[i * width] = d;
        for (size_t k = 1; k < width && i + k < count; ++k) {
            double sum = a[i * width + k];
            // Stopping at width - k keeps the offset m + k inside the stored band; entries beyond
            // it are zero.
            for (size_t m = 1; m < width - k && m <= i; ++m)
                sum -= a[(i - m) * width + m] * a[(i - m) * width + m + k];
            a[i * width + k] = sum / d;
        }
    }
    nodes.assign(count, Vec3{0, 0, 0});
    // One factorisation serves the three components, as only their right-hand sides differ.
    for (int component = 0; component < 3; ++component) {
        std::vector<double> x(count, 0.0);
        for (size_t i = 0; i < m_sampleWeights.size(); ++i) {
            const InterpolationWeights& w = m_sampleWeights[i];
            const double value = m_sampleFactor[i] * m_samples.values[i][size_t(component)];
            for (int k = 0; k < w.count; ++k)
                x[w.node[size_t(k)]] += w.weight[size_t(k)] * value;
        }
        // Runs upwards in place: x[i - k] already holds y when row i needs it.
        for (size_t i = 0; i < count; ++i) { // U^T y = b
            double sum = x[i];
            for (size_t k = 1; k < width && k <= i; ++k)
                sum -= a[(i - k) * width + k] * x[i - k];
            x[i] = sum / a[i * width];
        }
        // Runs downwards for the same reason, and the test before the decrement lets an unsigned
        // index reach 0 without wrapping inside the loop.
        for (size_t i = count; i-- > 0;) { // U x = y
            double sum = x[i];
            for (size_t k = 1; k < width && i + k < count; ++k)
                sum -= a[i * width + k] * x[i + k];
            x[i] = sum / a[i * width];
        }
        for (size_t i = 0; i < count; ++i)
            nodes[i][size_t(component)] = x[i];
    }
}

}
