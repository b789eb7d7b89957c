/*
 * Runs the table subcommand. It reads the options against a fixed list of names and checks that
 * exactly one table kind is named. It then reads the unit code, the output format and the
 * --from/--to/--step range, turns the range into row values, passes them to the saturation or
 * isobar builder and prints the result through formatTable. Every failure, whether in parsing, in
 * the range or in the builder, goes through usageError and yields status 2.
 */
#include "host/outputs/table_command.h"

#include "host/outputs/command_options.h"
#include "host/outputs/table_build.h"
#include "host/outputs/table_format.h"
#include "host/outputs/table_range.h"

const char* const kTableUsage =
    "usage: quorvex table saturation [--by temperature|pressure] --from X1 --to X2 --step DX\n"
    "                                [--units N] [--format csv|md|text]\n"
    "       quorvex table isobar --pressure P --from T1 --to T2 --step DT\n"
    "                                [--units N] [--format csv|md|text]\n";

namespace {

// Puts the command name before the reason and the full usage text after it; the returned 2 becomes
// the exit status.
int usageError(std::ostream& err, const std::string& reason) {
    err << "quorvex table: " << reason << "\n" << kTableUsage;
    return 2;
}

}  // namespace

int runTableCommand(const std::vector<std::string>& args, const CellEvaluator& evaluate, std::ostream& out,
                    std::ostream& err) {
    CommandOptions options;
    std::string error;
    // Only these option names are accepted; --pressure and --by are both allowed here and rejected
    // further down for the table kind they do not belong to.
    if (!readCommandOptions(args, {"by", "from", "to", "step", "units", "format", "pressure"}, options, error))
        return usageError(err, error);
    if (options.positional.size() != 1) return usageError(err, "name one table: saturation or isobar");
    const std::string kind = options.positional[0];
    if (kind != "saturation" && kind != "isobar") return usageError(err, "unknown table \"" + kind + "\"");

    int32_t units = 0;
    if (!unitsOption(options, units, error)) return usageError(err, error);
    // Text is the format when --format is absent.
    TableFormat format = TableFormat::Text;
    if (options.values.count("format") && !tableFormatOfName(options.values["format"], format))
        return usageError(err, "--format wants csv, md or text, not \"" + options.values["format"] + "\"");

    RangeRequest range;
    if (!numberOption(options, "from", range.from, error) || !numberOption(options, "to", range.to, error) ||
        !numberOption(options, "step", range.step, error))
        return usageError(err, error);
    std::vector<double> values;
    if (!valuesOfRange(range, values, error)) return usageError(err, error);

    PropertyTable table;
    bool built = false;
    if (kind == "saturation") {
        if (options.values.count("pressure")) return usageError(err, "--pressure belongs to the isobar table");
        // Without --by the saturation table runs by temperature, so the range values are read as
        // temperatures; with --by pressure they are read as pressures.
        std::string by = options.values.count("by") ? options.values["by"] : "temperature";
        if (by == "temperature")
            built = saturationTableByTemperature(evaluate, values, units, table, error);
        else if (by == "pressure")
            built = saturationTableByPressure(evaluate, values, units, table, error);
        else
            return usageError(err, "--by wants temperature or pressure, not \"" + by + "\"");
    } else {
        if (options.values.count("by")) return usageError(err, "--by belongs to the saturation table");
        std::optional<double> P;
        if (!numberOption(options, "pressure", P, error)) return usageError(err, error);
        if (!P) return usageError(err, "missing --pressure");
        built = isobarTable(evaluate, *P, values, units, table, error);
    }
    // A builder's refusal is reported like a usage error, with its reason, status 2 and the usage
    // text.
    if (!built) return usageError(err, error);
    out << formatTable(table, format);
    return 0;
}
