/*
 * Runs the chart command. It reads the options, then checks the chart kind, the unit code, the
 * output file and that every limit given belongs to that kind. It then builds the chart's data
 * through the evaluator and renders it to the file. Usage problems, including a chart the data
 * builder refuses, give status 2 with the usage text; a render failure gives status 1 without it.
 */
#include "host/outputs/chart_command.h"

#include <algorithm>

#include "host/outputs/chart_data.h"
#include "host/outputs/chart_render.h"
#include "host/outputs/command_options.h"

const char* const kChartUsage =
    "usage: quorvex chart ph [--units N] -o FILE.svg|FILE.png [--pmin P] [--pmax P] [--hmin H] [--hmax H]\n"
    "       quorvex chart ts [--units N] -o FILE.svg|FILE.png [--tmin T] [--tmax T] [--smin S] [--smax S]\n";

namespace {

// Every usage failure prints the reason followed by the full usage text and returns 2.
int usageError(std::ostream& err, const std::string& reason) {
    err << "quorvex chart: " << reason << "\n" << kChartUsage;
    return 2;
}

}  // namespace

int runChartCommand(const std::vector<std::string>& args, const CellEvaluator& evaluate, std::ostream& err) {
    CommandOptions options;
    std::string error;
    if (!readCommandOptions(args, {"units", "output", "pmin", "pmax", "hmin", "hmax", "tmin", "tmax", "smin", "smax"},
                            options, error))
        return usageError(err, error);
    // Exactly one positional word is needed: no kind, or two kinds, is refused.
    if (options.positional.size() != 1) return usageError(err, "name one chart: ph or ts");
    const std::string kind = options.positional[0];
    if (kind != "ph" && kind != "ts") return usageError(err, "unknown chart \"" + kind + "\"");
    int32_t units = 0;
    if (!unitsOption(options, units, error)) return usageError(err, error);
    if (!options.values.count("output")) return usageError(err, "missing -o FILE");
    const std::string path = options.values["output"];

    // Limits of the other diagram are refused rather than ignored.
    const std::vector<std::string> own = kind == "ph" ? std::vector<std::string>{"pmin", "pmax", "hmin", "hmax"}
                                                      : std::vector<std::string>{"tmin", "tmax", "smin", "smax"};
    for (const auto& [name, value] : options.values) {
        // Any key other than units and output counts as a limit, so for example --tmin given with
        // ph is refused here before its value is parsed.
        const bool limit = name != "units" && name != "output";
        if (limit && std::find(own.begin(), own.end(), name) == own.end())
            return usageError(err, "--" + name + " is not a limit of the " + kind + " chart");
    }
    ChartRanges ranges;
    // All eight are read, although only the four of this kind can still be present. The chain
    // stops at the first bad value, whose reason is in error.
    if (!numberOption(options, "pmin", ranges.pmin, error) || !numberOption(options, "pmax", ranges.pmax, error) ||
        !numberOption(options, "hmin", ranges.hmin, error) || !numberOption(options, "hmax", ranges.hmax, error) ||
        !numberOption(options, "tmin", ranges.tmin, error) || !numberOption(options, "tmax", ranges.tmax, error) ||
        !numberOption(options, "smin", ranges.smin, error) || !numberOption(options, "smax", ranges.smax, error))
        return usageError(err, error);

    // The length test requires at least one character before the extension, so ".svg" alone is
    // refused. The comparison is case-sensitive, so "chart.SVG" is refused too.
    if (path.size() < 5 || (path.compare(path.size() - 4, 4, ".svg") != 0 && path.compare(path.size() - 4, 4, ".png") != 0))
        return usageError(err, "the chart file must end in .svg or .png");

    ChartData chart;
    const bool built = kind == "ph" ? phChartData(evaluate, units, ranges, chart, error)
                                    : tsChartData(evaluate, units, ranges, chart, error);
    // Refusals from the data builder, such as unit system 2 or an inverted window, are reported as
    // usage errors with status 2.
    if (!built) return usageError(err, error);
    if (!renderChart(chart, path, error)) {
        err << "quorvex chart: " << error << "\n";
        return 1;
    }
    return 0;
}
