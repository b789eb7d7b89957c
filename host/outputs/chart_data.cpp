/*
 * Builds the lines of the two property charts by calling the add-in's worksheet functions point by
 * point through the evaluator. Each chart takes the model's bounds from fluidBoundsOf, lets the
 * user's limits override them and checks the window. It then adds the saturation dome from
 * saturationRowAt, marks the critical point and adds families of lines at round values. Where a
 * subcritical line meets the dome, its horizontal two-phase segment is inserted between the
 * single-phase points. Exceptions from the evaluator are not caught here.
 */
#include "host/outputs/chart_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/outputs/fluid_bounds.h"
#include "host/outputs/table_build.h"
#include "host/outputs/unit_labels.h"

namespace {

// These are interval counts: logSpaced and evenlySpaced return one point more, so each line has
// 161 points.
constexpr int kPointsPerLine = 160;
// HofPS is the slowest road of the add-in (a temperature search in which
// every step solves for a volume); its smooth lines need fewer points.
constexpr int kPointsPerIsentrope = 60;

std::string roundLabel(double x) {
    // Six significant digits keep labels short; a computed step such as 0.30000000000000004 prints
    // as "0.3".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", x);
    return buffer;
}

// n + 1 values from lo to hi, spaced evenly in the logarithm.
std::vector<double> logSpaced(double lo, double hi, int n) {
    // Both ends are stored exactly rather than through exp(log(x)), so rounding cannot move them.
    // lo and hi must be positive. Example: lo 1, hi 100, n 2 gives 1, 10, 100.
    std::vector<double> values;
    const double a = std::log(lo), b = std::log(hi);
    for (int i = 0; i <= n; ++i) values.push_back(i == 0 ? lo : i == n ? hi : std::exp(a + (b - a) * i / n));
    return values;
}

std::vector<double> evenlySpaced(double lo, double hi, int n) {
    std::vector<double> values;
    // The last point is hi exactly, not lo plus a rounded sum.
    for (int i = 0; i <= n; ++i) values.push_back(i == n ? hi : lo + (hi - lo) * i / n);
    return values;
}

bool checkWindow(const char* name, double lo, double hi, bool positive, std::string& error) {
    // Written as !(lo < hi), so a NaN limit is refused as well.
    if (!(lo < hi)) {
        error = std::string("--") + name + "min must be below --" + name + "max";
        return false;
    }
    if (positive && !(lo > 0)) {
        error = std::string("--") + name + "min must be above zero on the logarithmic pressure axis";
        return false;
    }
    return true;
}

bool refuseGauge(int32_t units, std::string& error) {
    // Only unit system 2 is refused; every other code passes on to the bounds.
    if (units != 2) return false;
    error = "unit system 2 gives gauge pressures, which a logarithmic pressure scale cannot show; "
            "use --units 0 for psia";
    return true;
}

// The saturation dome as one closed line: the liquid side from the triple
// point up to the critical point, then the vapour side back down, from the
// saturation rows at the temperatures `Ts`. `x` picks the column (Hf and Hg,
// or Sf and Sg) and `yOf` the ordinate.
template <typename Ordinate>
ChartLine domeLine(const CellEvaluator& evaluate, const std::vector<double>& Ts, int32_t units, size_t liquid,
                   size_t vapor, Ordinate yOf) {
    // All rows are computed first so that the vapour side can be walked in reverse. liquid and
    // vapor are column indexes into each row.
    std::vector<std::vector<double>> rows;
    for (double T : Ts) rows.push_back(saturationRowAt(evaluate, T, units));
    ChartLine dome{ChartLineKind::Dome, 0, "saturation", {}, {}};
    // The row at the last temperature is used twice in a row, first for its liquid column and then
    // for its vapour column, which joins the two sides at the top.
    for (const auto& row : rows) {
        dome.x.push_back(row[liquid]);
        dome.y.push_back(yOf(row));
    }
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        dome.x.push_back((*row)[vapor]);
        dome.y.push_back(yOf(*row));
    }
    return dome;
}

}  // namespace

std::vector<double> roundValuesBetween(double lo, double hi, int count) {
    std::vector<double> values;
    if (!(hi > lo) || count < 1) return values;
    // Example: lo 0, hi 37, count 12 gives raw 3.08 and decade 1. The first multiple at or above
    // raw is 5, so the values are 0, 5, ..., 35, eight of them.
    const double raw = (hi - lo) / count;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double step = decade;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= raw) { step = m * decade; break; }
    // Each value is computed as k times step rather than by repeated addition, so it does not
    // drift. A product of negative zero, as from ceil(-0.3), is stored as 0 so its label is not
    // "-0".
    for (double k = std::ceil(lo / step); k * step <= hi; k += 1) values.push_back(k * step == 0 ? 0 : k * step);
    return values;
}

std::vector<double> roundLogValuesBetween(double lo, double hi, int count) {
    std::vector<double> values;
    // The result is empty for a non-positive lo or an empty range.
    if (!(lo > 0) || !(hi > lo)) return values;
    const int first = static_cast<int>(std::floor(std::log10(lo)));
    const int last = static_cast<int>(std::ceil(std::log10(hi)));
    // Example: lo 0.01, hi 1000, count 8. The set {1,2,5} gives 16 values and {1,5} gives 11, so
    // {1} gives 0.01, 0.1, 1, 10, 100, 1000, which fits.
    const std::vector<std::vector<double>> mantissas = {{1, 2, 5}, {1, 5}, {1}};
    for (const auto& m : mantissas) {
        values.clear();
        for (int e = first; e <= last; ++e)
            for (double k : m) {
                const double x = k * std::pow(10.0, e);
                if (x >= lo && x <= hi) values.push_back(x);
            }
        if (static_cast<int>(values.size()) <= count) return values;
    }
    // Only when even single decades are too many, every other value is dropped, always keeping the
    // first, until the count fits.
    while (static_cast<int>(values.size()) > count && values.size() > 1) {
        std::vector<double> thinned;
        for (size_t i = 0; i < values.size(); i += 2) thinned.push_back(values[i]);
        values = thinned;
    }
    return values;
}

bool phChartData(const CellEvaluator& evaluate, int32_t units, const ChartRanges& ranges, ChartData& chart,
                 std::string& error) {
    // Gauge units are refused before any bounds are evaluated.
    if (refuseGauge(units, error)) return false;
    const FluidBounds b = fluidBoundsOf(evaluate, units);
    chart = ChartData{};
    chart.logY = true;
    chart.xmin = ranges.hmin.value_or(b.Hmin);
    chart.xmax = ranges.hmax.value_or(b.Hmax);
    chart.ymin = ranges.pmin.value_or(b.Pmin);
    chart.ymax = ranges.pmax.value_or(b.Pmax);
    if (!checkWindow("h", chart.xmin, chart.xmax, false, error) ||
        !checkWindow("p", chart.ymin, chart.ymax, true, error))
        return false;
    chart.title = "Pressure–enthalpy diagram";
    chart.xTitle = "Enthalpy H (" + unitLabelOf(Quantity::Enthalpy, units) + ")";
    chart.yTitle = "Pressure P (" + unitLabelOf(Quantity::Pressure, units) + ")";
    chart.lineLegend = "isotherms (" + unitLabelOf(Quantity::Temperature, units) + ")";
    chart.secondLegend = "isentropes (" + unitLabelOf(Quantity::Entropy, units) + ")";

    // The dome at saturation temperatures evenly spaced in log pressure.
    std::vector<double> Ts;
    // The dome points are evenly spaced on the logarithmic pressure axis. Their ends are then set
    // to the exact triple and critical temperatures, whatever Tsat returned there.
    for (double P : logSpaced(b.Pt, b.Pc, kPointsPerLine)) Ts.push_back(evalCell(evaluate, "Tsat", {P}, units));
    Ts.front() = b.Tt;
    Ts.back() = b.Tc;
    chart.lines.push_back(domeLine(evaluate, Ts, units, 4, 5, [](const std::vector<double>& row) { return row[1]; }));
    chart.criticalX = evalCell(evaluate, "Hf", {b.Tc}, units);
    chart.criticalY = b.Pc;

    const std::vector<double> pressures = logSpaced(chart.ymin, chart.ymax, kPointsPerLine);

    // Isotherms over the temperatures the window shows.
    double tlo = b.Tmax, thi = b.Tmin;
    // The temperature range is taken only at the four corners of the window. tlo starts at Tmax
    // and thi at Tmin so that any corner widens them; the result is clipped to [Tt, Tmax].
    for (double P : {chart.ymin, chart.ymax})
        for (double H : {chart.xmin, chart.xmax}) {
            const double T = evalCell(evaluate, "TofPH", {P, H}, units);
            tlo = std::min(tlo, T);
            thi = std::max(thi, T);
        }
    for (double T : roundValuesBetween(std::max(tlo, b.Tt), std::min(thi, b.Tmax), 12)) {
        ChartLine line{ChartLineKind::Isotherm, T, roundLabel(T), {}, {}};
        // Below Tc the isotherm meets the dome at Psat. Above it, crossed starts true, so no
        // two-phase segment is added.
        const bool wet = T < b.Tc;
        const double Ps = wet ? evalCell(evaluate, "Psat", {T}, units) : 0;
        bool crossed = !wet;
        for (double P : pressures) {
            // At the first pressure at or above Psat, the points at Hg and then Hf are added at
            // Psat, so the line crosses from vapour to liquid as pressure rises. A grid point
            // equal to Psat is not added again.
            if (!crossed && P >= Ps) {
                // Across the dome the isotherm is the horizontal line at Psat.
                line.x.push_back(evalCell(evaluate, "Hg", {T}, units));
                line.y.push_back(Ps);
                line.x.push_back(evalCell(evaluate, "Hf", {T}, units));
                line.y.push_back(Ps);
                crossed = true;
                if (P == Ps) continue;
            }
            line.x.push_back(evalCell(evaluate, "HofTP", {T, P}, units));
            line.y.push_back(P);
        }
        chart.lines.push_back(line);
    }

    // Isentropes over the model's entropies.
    for (double S : roundValuesBetween(b.Smin, b.Smax, 8)) {
        if (S <= b.Smin) continue;
        ChartLine line{ChartLineKind::Isentrope, S, roundLabel(S), {}, {}};
        // Each of the 61 points is a separate HofPS call.
        for (double P : logSpaced(chart.ymin, chart.ymax, kPointsPerIsentrope)) {
            line.x.push_back(evalCell(evaluate, "HofPS", {P, S}, units));
            line.y.push_back(P);
        }
        chart.lines.push_back(line);
    }
    return true;
}

bool tsChartData(const CellEvaluator& evaluate, int32_t units, const ChartRanges& ranges, ChartData& chart,
                 std::string& error) {
    if (refuseGauge(units, error)) return false;
    const FluidBounds b = fluidBoundsOf(evaluate, units);
    chart = ChartData{};
    // Both axes are linear, so neither limit has to be positive.
    chart.xmin = ranges.smin.value_or(b.Smin);
    chart.xmax = ranges.smax.value_or(b.Smax);
    chart.ymin = ranges.tmin.value_or(b.Tmin);
    chart.ymax = ranges.tmax.value_or(b.Tmax);
    if (!checkWindow("s", chart.xmin, chart.xmax, false, error) ||
        !checkWindow("t", chart.ymin, chart.ymax, false, error))
        return false;
    chart.title = "Temperature–entropy diagram";
    chart.xTitle = "Entropy S (" + unitLabelOf(Quantity::Entropy, units) + ")";
    chart.yTitle = "Temperature T (" + unitLabelOf(Quantity::Temperature, units) + ")";
    chart.lineLegend = "isobars (" + unitLabelOf(Quantity::Pressure, units) + ")";

    chart.lines.push_back(domeLine(evaluate, evenlySpaced(b.Tt, b.Tc, kPointsPerLine), units, 7, 8,
                                   [](const std::vector<double>& row) { return row[0]; }));
    chart.criticalX = evalCell(evaluate, "Sf", {b.Tc}, units);
    chart.criticalY = b.Tc;

    const std::vector<double> temperatures = evenlySpaced(chart.ymin, chart.ymax, kPointsPerLine);
    // Isobars are placed at round pressures across the model's whole range, not only the window,
    // so some may fall outside it.
    for (double P : roundLogValuesBetween(b.Pmin, b.Pmax, 8)) {
        ChartLine line{ChartLineKind::Isobar, P, roundLabel(P), {}, {}};
        const bool wet = P < b.Pc;
        const double Ts = wet ? evalCell(evaluate, "Tsat", {P}, units) : 0;
        // The dome segment is also left out when Tsat lies outside the window. Otherwise, as T
        // rises, the points at Sf and then Sg are added at Tsat, and a grid temperature equal to
        // Tsat is not added again.
        bool crossed = !wet || Ts < chart.ymin || Ts > chart.ymax;
        for (double T : temperatures) {
            if (!crossed && T >= Ts) {
                // Across the dome the isobar is the horizontal line at Tsat.
                line.x.push_back(evalCell(evaluate, "Sf", {Ts}, units));
                line.y.push_back(Ts);
                line.x.push_back(evalCell(evaluate, "Sg", {Ts}, units));
                line.y.push_back(Ts);
                crossed = true;
                if (T == Ts) continue;
            }
            line.x.push_back(evalCell(evaluate, "SofTP", {T, P}, units));
            line.y.push_back(T);
        }
        chart.lines.push_back(line);
    }
    return true;
}
