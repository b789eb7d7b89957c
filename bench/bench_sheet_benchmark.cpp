// The sheet scenarios, each timed as one recalculation of all its cells.
#include "bench_common.h"
#include "bench_sheet.h"

namespace {

// The sheet is built inside the registered function but before the timed loop, so only the
// recalculation is timed. ns_per_call divides the time by the cell count: 50 ms over 10,000 cells
// reads 5 µs.
void addSheet(const char* name, std::vector<SheetCell> (*make)()) {
    benchmark::RegisterBenchmark(name, [make](benchmark::State& st) {
        const std::vector<SheetCell> sheet = make();
        for (auto _ : st) benchmark::DoNotOptimize(recalculate(sheet));
        st.counters["ns_per_call"] = benchmark::Counter(
            static_cast<double>(sheet.size()),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    })->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
}

}  // namespace

void registerSheetBenchmark() {
    addSheet("sheet/10000_cells", propertySheet);
    addSheet("sheet/supercritical_10000_cells", supercriticalSheet);
}
