/*
 * Fills a StandardCriteria with the lines of one built-in standard and records in a LineLayout
 * which panel line shows which statistic. Each build function makes its tolerances with new
 * filters and hands them to addLine(), which stores both under the statistic number.
 * applyJapanColorTolerances() later changes bounds of a Japan Color set in place, so it has to run
 * after the set is built. The criteria end up owning the tolerances and, through them, the
 * filters. Nothing here clears the criteria or the layout, so entries of an earlier set would stay
 * unless both are passed in empty.
 */
#include "QualityStandards.h"

#include "ColorValue.h"
#include "DataAnalysisFilters.h"
#include "StandardCriteria.h"

#include <QCoreApplication>

#include <initializer_list>

namespace QualityStandardsDetail {

// Looks the text up in the "DataAnalysisView" context; with another context or a changed literal
// no translation is found and Qt returns the literal itself.
QString tr(const char* text)
{
    return QCoreApplication::translate("DataAnalysisView", text);
}

// The statistic's description with the delta sign in place.
QString describe(const char* text)
{
    // Turns "Average %1E, Primaries" into "Average ∆E, Primaries"; a translation has to keep the
    // %1 or the sign is lost.
    return tr(text).arg(QStringLiteral("\u2206"));
}

// The set holds a single target, zero of all four inks, which is bare paper.
QSortFilterProxyModel* paperFilter()
{
    auto* filter = new TargetSetProxyModel(kQuvColorSpace_CMYK);
    filter->addColorValue(0, 0, 0, 0);
    return filter;
}

// Four targets, each with one ink at 100 and the others at 0; overprints of two or more inks are
// not listed.
QSortFilterProxyModel* solidsFilter()
{
    auto* filter = new TargetSetProxyModel(kQuvColorSpace_CMYK);
    filter->addColorValue(100, 0, 0, 0);
    filter->addColorValue(0, 100, 0, 0);
    filter->addColorValue(0, 0, 100, 0);
    filter->addColorValue(0, 0, 0, 100);
    return filter;
}

// Lines for the lowest 90% and for the highest 10% get this same starting state, so the cut that
// tells them apart is not made here.
QSortFilterProxyModel* thresholdFilter()
{
    auto* filter = new ThresholdProxyModel;
    filter->threshold = 0.0;
    filter->acceptAbove = true;
    return filter;
}

// Adds the tolerance as the statistic's entry, shown on the line.
void addLine(StandardCriteria& criteria, QualityStandards::LineLayout& lines, int line, int statistic,
             Tolerance* tolerance, const char* description, std::initializer_list<QSortFilterProxyModel*> filters)
{
    if (description)
        tolerance->description = describe(description);
    // List order is chain order: the first filter sits on the source, each later one on the filter
    // before it. A filter must not be given to two lines, as each Tolerance deletes its own.
    for (QSortFilterProxyModel* filter : filters)
        tolerance->filters << filter;
    // insert() replaces an entry with the same key without deleting the old Tolerance, so add a
    // statistic only once per set.
    criteria.tolerances.insert(statistic, tolerance);
    lines.insert(line, statistic);
}

// Changes the bounds only; hasValues stays as the constructor left it, which is true for the Japan
// Color lines tuned below.
void setValues(StandardCriteria& criteria, int statistic, double tolerance, double limit)
{
    Tolerance* line = criteria.tolerances.value(statistic);
    if (!line)
        return;
    line->tolerance = tolerance;
    line->limit = limit;
}

} // namespace QualityStandardsDetail

namespace QualityStandards {

void buildPrintCriteria(int standard, StandardCriteria& criteria, LineLayout& lines)
{
    using namespace QualityStandardsDetail;
    const bool ideAlliance = standard < 4;
    criteria.name = ideAlliance ? tr("IDE Alliance") : tr("ISO 12647-7");

    // DeltaETolerance rounds the measured value and compares it with the first number: 3.4 becomes
    // 3 and passes, 3.5 becomes 4 and fails.
    addLine(criteria, lines, 1, 1, new DeltaETolerance(tr("All patches:"), 3, 3.5), "Average %1E, all patches", {});
    addLine(criteria, lines, 2, 2, new DeltaETolerance(tr("Paper:"), 3, 3.5), "%1E, Paper White", {paperFilter()});
    if (ideAlliance)
        addLine(criteria, lines, 3, 3, new DeltaETolerance(tr("Primaries:")), "Average %1E, Primaries",
                {solidsFilter()});
    // Built without bounds, so hasValues stays false and the line carries a value but no verdict.
    addLine(criteria, lines, 5, 6, new DeltaETolerance(tr("Of the lowest 90%:")), "Average %1E of the lowest 90%",
            {thresholdFilter()});
    addLine(criteria, lines, 6, 7, new DeltaETolerance(tr("Of the highest 10%:")), "Average %1E of the highest 10%",
            {thresholdFilter()});
    addLine(criteria, lines, 11, 9,
            ideAlliance ? new DeltaETolerance(tr("All patches:"), 5, 5.5) : new DeltaETolerance(tr("All patches:"), 6, 6.5),
            "Maximum %1E, all patches", {thresholdFilter()});
    addLine(criteria, lines, 12, 14, new DeltaETolerance(tr("Of the lowest 90%:")), "Maximum %1E of the lowest 90%",
            {thresholdFilter()});
    if (ideAlliance) {
        // The primaries' bound is on their largest difference, shown with the maxima.
        addLine(criteria, lines, 13, 10, new DeltaETolerance(tr("Primaries:"), 5, 5.5), "Maximum %1E, Primaries",
                {solidsFilter()});
        // A plain Tolerance compares the raw value with the limit: 1.5 passes, 1.51 fails.
        addLine(criteria, lines, 15, 19, new Tolerance(tr("Primaries:"), 1.5, 1.5), "Maximum %1H, Primaries",
                {solidsFilter()});
        addLine(criteria, lines, 17, 18, new Tolerance(tr("Colored gray patches:"), 1.5, 1.5),
                "Average %1H, colored gray patches", {new ColoredGraysProxyModel});
    }
    addLine(criteria, lines, 8, 22, new Tolerance(tr("All patches:")), nullptr, {});
    addLine(criteria, lines, 9, 23, new Tolerance(tr("Of the lowest 90%:")), nullptr, {thresholdFilter()});
    addLine(criteria, lines, 10, 24, new Tolerance(tr("Of the highest 10%:")), nullptr, {thresholdFilter()});
}

void buildDisplayQualityCriteria(StandardCriteria& criteria, LineLayout& lines)
{
    using namespace QualityStandardsDetail;
    criteria.name = tr("Display Quality");
    addLine(criteria, lines, 1, 1, new DeltaETolerance(tr("All patches:"), 15, 15.5), "Average %1E, all patches", {});
    addLine(criteria, lines, 5, 6, new DeltaETolerance(tr("Of the lowest 90%:")), "Average %1E of the lowest 90%",
            {thresholdFilter()});
    addLine(criteria, lines, 6, 7, new DeltaETolerance(tr("Of the highest 10%:")), "Average %1E of the highest 10%",
            {thresholdFilter()});
    addLine(criteria, lines, 8, 22, new Tolerance(tr("All patches:")), nullptr, {});
    addLine(criteria, lines, 9, 23, new Tolerance(tr("Of the lowest 90%:")), nullptr, {thresholdFilter()});
    addLine(criteria, lines, 10, 24, new Tolerance(tr("Of the highest 10%:")), nullptr, {thresholdFilter()});
    addLine(criteria, lines, 11, 9, new DeltaETolerance(tr("All patches:"), 50, 50.5), "Maximum %1E, all patches", {});
    addLine(criteria, lines, 12, 14, new DeltaETolerance(tr("Of the lowest 90%:")), "Maximum %1E of the lowest 90%",
            {thresholdFilter()});
}

void buildJapanColor54Criteria(StandardCriteria& criteria, LineLayout& lines)
{
    using namespace QualityStandardsDetail;
    criteria.name = tr("Japan Color - 54");
    // JapanDeltaETolerance judges by the second number instead: at 3.5, a value of 3.54 counts as
    // 3.5 and passes, 3.56 counts as 3.6 and fails.
    addLine(criteria, lines, 1, 1, new JapanDeltaETolerance(tr("All patches:"), 3, 3.5), "Average %1E, All patches", {});
    addLine(criteria, lines, 11, 9, new JapanDeltaETolerance(tr("All patches:"), 6, 6.5), "Maximum %1E, All patches", {});
}

void buildJapanColorCriteria(const JapanColorWedgeSections& sections, StandardCriteria& criteria, LineLayout& lines)
{
    using namespace QualityStandardsDetail;
    criteria.name = tr("Japan Color");
    // The mask comes first so that it sits directly on the source; the paper filter then sees only
    // the patches of that section.
    addLine(criteria, lines, 2, 2, new JapanDeltaETolerance(tr("Paper:"), 3, 3.5), "Average %1E, Paper",
            {new IndexMaskProxyModel(sections.paper), paperFilter()});
    addLine(criteria, lines, 3, 4, new JapanDeltaETolerance(tr("ISO12642-2:"), 3, 3.5), "Average %1E, ISO12642-2",
            {new IndexMaskProxyModel(sections.iso12642)});
    addLine(criteria, lines, 4, 5, new JapanDeltaETolerance(tr("Outer Colors:"), 4, 4.5), "Average %1E, Outer Gamut",
            {new IndexMaskProxyModel(sections.outerGamut)});
    addLine(criteria, lines, 7, 8, new JapanDeltaETolerance(tr("Control Strip:"), 3, 3.5), nullptr,
            {new IndexMaskProxyModel(sections.controlStrip)});
    addLine(criteria, lines, 11, 11, new JapanDeltaETolerance(tr("CMY:"), 6, 6.5), "Maximum %1E, Primaries (CMY)",
            {new IndexMaskProxyModel(sections.primaries)});
    addLine(criteria, lines, 13, 13, new JapanDeltaETolerance(tr("Of the 95% lowest:"), 6, 6.5),
            "Maximum %1E of the lowest 95%", {new IndexMaskProxyModel(sections.iso12642)});
    addLine(criteria, lines, 14, 15, new JapanDeltaETolerance(tr("Control Strip:"), 6, 6.5), nullptr,
            {new IndexMaskProxyModel(sections.controlStrip)});
    addLine(criteria, lines, 15, 20, new JapanDeltaETolerance(tr("CMY:"), 4, 4.5), "Maximum %1H, Primaries (CMY)",
            {new IndexMaskProxyModel(sections.primaries)});
    addLine(criteria, lines, 17, 18, new JapanDeltaETolerance(tr("Gray Balance:"), 1.5, 1.55), nullptr,
            {new IndexMaskProxyModel(sections.grayBalance)});
}

void applyJapanColorTolerances(StandardCriteria& criteria, bool proofWedge, int deltaEType)
{
    using QualityStandardsDetail::setValues;
    // Any other formula number gets the same values as JapanColorDeltaE76.
    const bool de2000 = deltaEType == JapanColorDeltaE2000;
    if (!proofWedge) {
        de2000 ? setValues(criteria, 1, 2, 2.5) : setValues(criteria, 1, 3, 3.5);
        return;
    }
    if (de2000) {
        setValues(criteria, 4, 2, 2.5);
        setValues(criteria, 5, 3, 3.5);
        setValues(criteria, 8, 2, 2.5);
        setValues(criteria, 13, 4, 4.5);
        setValues(criteria, 18, 2, 2.05);
    } else {
        // These equal the values buildJapanColorCriteria() starts with, so switching the formula
        // back restores the set. Statistics 2, 11, 15 and 20 keep their bounds under both
        // formulas.
        setValues(criteria, 4, 3, 3.5);
        setValues(criteria, 5, 4, 4.5);
        setValues(criteria, 8, 3, 3.5);
        setValues(criteria, 13, 6, 6.5);
        setValues(criteria, 18, 1.5, 1.55);
    }
}

} // namespace QualityStandards
