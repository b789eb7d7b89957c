/*
 * Pairs each worksheet function's name with its calculation, setting exactly one of the
 * one-argument and two-argument pointers. bindingOf searches the static array by strcmp and
 * returns a pointer into it, valid for the program's whole run.
 */
#include "python/src/function_bindings.h"

#include <cstring>

#include "worksheet/values.h"

namespace {

// The first eight take one state argument, the rest two.
constexpr FunctionBinding kBindings[] = {
    {"Psat", valueOfPsat, nullptr},   {"Tsat", valueOfTsat, nullptr},
    {"Vf", valueOfVf, nullptr},       {"Vg", valueOfVg, nullptr},
    {"Hf", valueOfHf, nullptr},       {"Hg", valueOfHg, nullptr},
    {"Sf", valueOfSf, nullptr},       {"Sg", valueOfSg, nullptr},
    {"PofTV", nullptr, valueOfPofTV}, {"VofTP", nullptr, valueOfVofTP},
    {"HofTV", nullptr, valueOfHofTV}, {"HofTP", nullptr, valueOfHofTP},
    {"SofTV", nullptr, valueOfSofTV}, {"SofTP", nullptr, valueOfSofTP},
    {"TofPH", nullptr, valueOfTofPH}, {"TofPS", nullptr, valueOfTofPS},
    {"HofPS", nullptr, valueOfHofPS}, {"ZofTV", nullptr, valueOfZofTV},
    {"ZofTP", nullptr, valueOfZofTP},
};

}  // namespace

const FunctionBinding* bindingOf(const char* name) {
    for (const FunctionBinding& binding : kBindings)
        if (std::strcmp(binding.name, name) == 0) return &binding;
    return nullptr;
}
