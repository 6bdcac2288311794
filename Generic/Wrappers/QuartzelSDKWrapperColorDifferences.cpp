/*
 * Measures the distance between two Lab colours with one of four engine formulas. The public
 * methods differ in the formula they pass to difference(), which builds both engine colours, runs
 * the formula and releases the handles on success and failure alike. The caller's result is
 * written only when the engine reports success, so a false return leaves the old value in place.
 */
#include "QuartzelSDKWrapper.h"

#include <functional>

namespace {

// A Lab colour of the engine from the first three values; null on failure.
QuvColorRef labColor(const QVector<double>& lab)
{
    // The engine is told to read three values, so a shorter vector has to stop here; values past
    // the third are ignored.
    if (lab.size() < 3)
        return nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvColorRef color = QuvColorCreate(lab.constData(), 3, kQuvColorSpace_Lab, nullptr, &status);
    if (status != KZR_SUCCESS) {
        QuvColorRelease(color);
        return nullptr;
    }
    return color;
}

using Formula = std::function<double(QuvColorRef, QuvColorRef, KZRStatus*)>;

bool difference(const QVector<double>& lab1, const QVector<double>& lab2, const Formula& formula, double& result)
{
    QuvColorRef first = labColor(lab1);
    // Once the first colour has failed the second is not built, and the release calls below get
    // null for it.
    QuvColorRef second = first ? labColor(lab2) : nullptr;
    bool ok = first && second;
    if (ok) {
        KZRStatus status = KZR_SUCCESS;
        const double value = formula(first, second, &status);
        ok = status == KZR_SUCCESS;
        if (ok)
            result = value;
    }
    QuvColorRelease(first);
    QuvColorRelease(second);
    return ok;
}

}

bool QuartzelSDKWrapper::deltaE76(const QVector<double>& lab1, const QVector<double>& lab2, double& result)
{
    return difference(lab1, lab2, QuvCalculateDeltaE, result);
}

bool QuartzelSDKWrapper::deltaE94(double kL, double kC, double kH, const QVector<double>& lab1,
                                  const QVector<double>& lab2, double& result)
{
    // Capturing the weights by reference works because the formula runs before difference()
    // returns.
    return difference(lab1, lab2, [&](QuvColorRef a, QuvColorRef b, KZRStatus* status) {
        return QuvCalculateDeltaE94WithLch(a, b, kL, kC, kH, status);
    }, result);
}

bool QuartzelSDKWrapper::deltaECMC(double l, double c, const QVector<double>& lab1, const QVector<double>& lab2,
                                   double& result)
{
    return difference(lab1, lab2, [&](QuvColorRef a, QuvColorRef b, KZRStatus* status) {
        return QuvCalculateDeltaECMC(a, b, l, c, status);
    }, result);
}

bool QuartzelSDKWrapper::deltaE2000(double kL, double kC, double kH, const QVector<double>& lab1,
                                    const QVector<double>& lab2, double& result)
{
    return difference(lab1, lab2, [&](QuvColorRef a, QuvColorRef b, KZRStatus* status) {
        return QuvCalculateDeltaE2000(a, b, kL, kC, kH, status);
    }, result);
}
