// An evaluator over the built add-in loaded into the test process: the
// road by which the table, chart and workbook commands compute.
#pragma once

#include <gtest/gtest.h>

#include "host/outputs/addin_evaluator.h"
#include "tests/host/loader/loaded_addin.h"

inline const CellEvaluator& addinEvaluator() {
    static const CellEvaluator evaluate = evaluatorOf(loadedAddin());
    return evaluate;
}
