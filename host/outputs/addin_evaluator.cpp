/*
 * Adapts a loaded add-in to CellEvaluator. The returned lambda captures the add-in by reference,
 * appends the unit code as the last argument and calls the function by name. It throws
 * CellEvaluationError unless a number comes back, using the call's reason if there is one and
 * otherwise the cell's error text.
 */
#include "host/outputs/addin_evaluator.h"

#include <string>
#include <vector>

CellEvaluator evaluatorOf(const LoadedAddin& addin) {
    return [&addin](std::string_view name, std::span<const double> stateArgs, int32_t units) -> double {
        std::vector<double> arguments(stateArgs.begin(), stateArgs.end());
        arguments.push_back(units);
        CellValue value;
        std::string reason;
        if (!callFunctionByName(addin, name, arguments, value, reason) || !value.isNumber)
            throw CellEvaluationError(std::string(name) + ": " + (reason.empty() ? value.errorText : reason));
        return value.number;
    };
}
