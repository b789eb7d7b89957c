#include "python/src/evaluate_arrays.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "worksheet/fp_state.h"

namespace {

// The elements along the last dimension from one index on: `count` values,
// each operand advancing by its stride of that dimension.
template <int Arguments>
void evaluateRow(const ArrayEvaluation& e, const char* a, const char* b, double* out, std::ptrdiff_t count) {
    const int last = e.dimensions - 1;
    const std::ptrdiff_t strideA = last >= 0 ? e.operands[0].strides[last] : 0;
    const std::ptrdiff_t strideB = last >= 0 ? e.operands[1].strides[last] : 0;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        double x = *reinterpret_cast<const double*>(a + i * strideA);
        if constexpr (Arguments == 1) {
            out[i] = e.function->one(x, e.units);
        } else {
            double y = *reinterpret_cast<const double*>(b + i * strideB);
            out[i] = e.function->two(x, y, e.units);
        }
    }
}

template <int Arguments>
void evaluateSpan(const ArrayEvaluation& e, std::ptrdiff_t begin, std::ptrdiff_t end) {
    if (begin >= end) return;
    if (e.dimensions == 0) {
        evaluateRow<Arguments>(e, e.operands[0].data, e.operands[1].data, e.out, 1);
        return;
    }
    // The index of `begin` in the output's shape.
    std::ptrdiff_t index[kMaxDimensions];
    std::ptrdiff_t rest = begin;
    for (int d = e.dimensions - 1; d >= 0; --d) {
        index[d] = rest % e.shape[d];
        rest /= e.shape[d];
    }
    const int last = e.dimensions - 1;
    std::ptrdiff_t at = begin;
    while (at < end) {
        const char* a = e.operands[0].data;
        const char* b = e.operands[1].data;
        for (int d = 0; d < e.dimensions; ++d) {
            a += index[d] * e.operands[0].strides[d];
            b += index[d] * e.operands[1].strides[d];
        }
        std::ptrdiff_t count = std::min(e.shape[last] - index[last], end - at);
        evaluateRow<Arguments>(e, a, b, e.out + at, count);
        at += count;
        // Carry into the outer dimensions.
        index[last] += count;
        for (int d = last; d > 0 && index[d] == e.shape[d]; --d) {
            index[d] = 0;
            ++index[d - 1];
        }
    }
}

}  // namespace

void evaluateElements(const ArrayEvaluation& evaluation, std::ptrdiff_t begin, std::ptrdiff_t end) {
    if (evaluation.function->one) {
        evaluateSpan<1>(evaluation, begin, end);
    } else {
        evaluateSpan<2>(evaluation, begin, end);
    }
}

void evaluateArrays(const ArrayEvaluation& evaluation, int threads) {
    const std::ptrdiff_t runs = (evaluation.size + kElementsPerRun - 1) / kElementsPerRun;
    const std::ptrdiff_t workers = std::min<std::ptrdiff_t>(std::max(threads, 1), runs);
    if (workers <= 1) {
        FloatingPointScope definedState;
        evaluateElements(evaluation, 0, evaluation.size);
        return;
    }
    // Each thread takes the next run until none is left, so that a thread
    // slowed by costly states (two-phase solutions) takes fewer runs.
    std::atomic<std::ptrdiff_t> nextRun{0};
    auto work = [&evaluation, &nextRun, runs] {
        FloatingPointScope definedState;
        for (;;) {
            std::ptrdiff_t run = nextRun.fetch_add(1, std::memory_order_relaxed);
            if (run >= runs) break;
            std::ptrdiff_t begin = run * kElementsPerRun;
            evaluateElements(evaluation, begin, std::min(evaluation.size, begin + kElementsPerRun));
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(static_cast<std::size_t>(workers - 1));
        for (std::ptrdiff_t i = 1; i < workers; ++i) helpers.emplace_back(work);
    } catch (const std::exception&) {
        // Fewer threads than asked for (none left in the process, or no
        // memory for them): those started and this one share all the runs.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}
