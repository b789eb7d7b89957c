// Independent divisions, two at a time.
//
// A set of values each ends in divisions: by an integer divisor, then by Tr
// a number of times, each continuing the quotient before (x / d / Tr / Tr).
// The divider takes two divisions at once (one packed SSE2 division of two
// doubles, each lane rounded exactly as the scalar division), so the
// divisions of different values are done side by side: lanes
// of equal length together, step j of one lane beside step j of the
// others. Values with the same numerator and divisor differ only in how
// often they divide by Tr: each continues from the quotient of the one
// with the most divisions below its own (x / Tr / Tr is (x / Tr) / Tr), in
// the same lane, read when its own divisions are done; a value with as many
// is a copy. So a lane's chain of dependent divisions is as long as its
// longest value's own. Every value's own divisions, their operands and
// their order are those of its scalar form; a lane with nothing to divide
// divides 1.0 by 1.0 (exact) and is discarded.
#pragma once

#include <utility>

namespace packed_divisions {

// The lambdas below are unfolded into the code that uses them, as the
// functions are (a plan used in two places is otherwise made a call).
#define QV_PACKED_UNFOLD __attribute__((always_inline))

using DoublePair = double __attribute__((vector_size(16)));

// What fixes a numerator: equal keys, equal numerators (the caller's terms).
struct NumeratorKey {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    constexpr bool operator==(const NumeratorKey&) const = default;
};

// One value to be finished: its place, its numerator's key, its divisions.
struct Pending {
    int index;
    NumeratorKey key;
    int divisor;      // 1: none
    int trDivisions;  // divisions by Tr after the divisor
};

constexpr int kMaxValues = 32;

// A value of the plan: divided from its numerator (from < 0) or continuing
// from the quotient of the value at `from`, after the round of that value.
struct Planned {
    int index;
    int from;
    int divisor;
    int trDivisions;
    int round;
};

struct Plan {
    int count = 0;
    int rounds = 0;
    Planned value[kMaxValues] = {};
};

// The divisions of a value, one after another: its divisor (if any), then
// Tr as often as it divides by it.
constexpr int lengthOf(const Planned& p) { return (p.divisor != 1) + p.trDivisions; }

// Longer chains first, and among equal ones those that start with an
// integer divisor.
constexpr int pairingOrder(const Planned& p) { return 2 * lengthOf(p) + (p.divisor != 1); }

constexpr Plan planOf(const Pending* pending, int n) {
    Plan plan{};
    int source[kMaxValues] = {};
    for (int a = 0; a < n; ++a) {
        // The value with the same numerator and divisor and the most
        // divisions by Tr not above a's (among equal ones, the first).
        int best = -1;
        for (int b = 0; b < n; ++b) {
            const Pending& x = pending[b];
            const Pending& y = pending[a];
            if (b == a || !(x.key == y.key) || x.divisor != y.divisor) continue;
            if (x.trDivisions > y.trDivisions || (x.trDivisions == y.trDivisions && b > a)) continue;
            if (best < 0 || x.trDivisions > pending[best].trDivisions) best = b;
        }
        source[a] = best;
        plan.value[a] = best < 0 ? Planned{pending[a].index, -1, pending[a].divisor, pending[a].trDivisions, 0}
                                 : Planned{pending[a].index, pending[best].index, 1,
                                           pending[a].trDivisions - pending[best].trDivisions, 0};
    }
    // A value's round is one after its source's (sources have fewer
    // divisions, or as many and come first: the chains end).
    for (int pass = 0; pass < n; ++pass)
        for (int a = 0; a < n; ++a)
            if (source[a] >= 0) plan.value[a].round = plan.value[source[a]].round + 1;
    plan.count = n;
    for (int a = 0; a < n; ++a) plan.rounds = plan.value[a].round + 1 > plan.rounds ? plan.value[a].round + 1 : plan.rounds;
    // Stable insertion sort: by round, then in pairing order.
    auto before = [](const Planned& x, const Planned& y) {
        return x.round < y.round || (x.round == y.round && pairingOrder(x) > pairingOrder(y));
    };
    for (int a = 1; a < n; ++a) {
        const Planned x = plan.value[a];
        int b = a;
        for (; b > 0 && before(x, plan.value[b - 1]); --b) plan.value[b] = plan.value[b - 1];
        plan.value[b] = x;
    }
    return plan;
}

// The divisions of a plan as they are executed: one lane for each value
// divided from its numerator, which goes on dividing by Tr for the values
// that continue it (their sources are in the same lane), each read after
// the step where its own divisions end; a copy is read with its source.
// A value continued by two others with divisions of their own would need
// two lanes: the plans never have one (a continuation takes the nearest
// quotient), and lanesOf refuses it.
struct Tap {
    int index;
    int step;  // read after this many division steps of its lane
};

struct Lane {
    int divisor = 1;  // of the first step (1: every step divides by Tr)
    int length = 0;   // division steps
    int numerator = -1;  // the index whose numerator the lane divides
    int taps = 0;
    Tap tap[kMaxValues] = {};
};

struct LaneSet {
    int count = 0;
    Lane lane[kMaxValues] = {};
};

// Longer lanes first, and among equal ones those that start with an
// integer divisor; stable.
constexpr LaneSet lanesOf(const Plan& plan) {
    LaneSet set{};
    for (int k = 0; k < plan.count; ++k) {
        const Planned& root = plan.value[k];
        if (root.from >= 0) continue;
        Lane lane{};
        lane.divisor = root.divisor;
        lane.length = lengthOf(root);
        lane.numerator = root.index;
        if (lane.length == 0) throw "a value of the plan has no divisions";
        lane.tap[lane.taps++] = {root.index, lane.length};
        // Down the values that continue the last one read with divisions.
        int at = root.index;
        for (bool more = true; more;) {
            more = false;
            int next = -1;
            for (int j = 0; j < plan.count; ++j) {
                const Planned& v = plan.value[j];
                if (v.from != at) continue;
                if (v.trDivisions == 0) {
                    lane.tap[lane.taps++] = {v.index, lane.length};
                } else {
                    if (next >= 0) throw "a value is continued by two values with divisions of their own";
                    next = j;
                }
            }
            if (next >= 0) {
                lane.length += plan.value[next].trDivisions;
                lane.tap[lane.taps++] = {plan.value[next].index, lane.length};
                at = plan.value[next].index;
                more = true;
            }
        }
        set.lane[set.count++] = lane;
    }
    // Every value of the plan is read from one lane.
    int read = 0;
    for (int l = 0; l < set.count; ++l) read += set.lane[l].taps;
    if (read != plan.count) throw "a value of the plan is in no lane";
    auto before = [](const Lane& x, const Lane& y) {
        return 2 * x.length + (x.divisor != 1) > 2 * y.length + (y.divisor != 1);
    };
    for (int a = 1; a < set.count; ++a) {
        const Lane x = set.lane[a];
        int b = a;
        for (; b > 0 && before(x, set.lane[b - 1]); --b) set.lane[b] = set.lane[b - 1];
        set.lane[b] = x;
    }
    return set;
}

// The division instructions a plan takes, two lanes to an instruction:
// the longest of each pair.
constexpr int divisionInstructionsOf(const Plan& plan) {
    const LaneSet set = lanesOf(plan);
    int total = 0;
    for (int k = 0; k < set.count; k += 2) total += set.lane[k].length;  // the first is the longest
    return total;
}

// The divisor of step j of a lane; past its end, 1.0.
[[gnu::always_inline]] inline double divisorAt(const Lane& lane, int j, double Tr) {
    if (j >= lane.length) return 1.0;
    if (lane.divisor != 1 && j == 0) return static_cast<double>(lane.divisor);
    return Tr;
}

template <typename F, int... i>
[[gnu::always_inline]] inline void unfoldOver(F& f, std::integer_sequence<int, i...>) {
    (f(std::integral_constant<int, i>{}), ...);
}

template <int n, typename F>
[[gnu::always_inline]] inline void unfold(F&& f) {
    unfoldOver(f, std::make_integer_sequence<int, n>{});
}

// Finishes every value of the plan, whose numerators at(index) names
// (a double& for each index of the plan): two lanes of lanesOf(plan) to a
// division, each value read from its lane after its own steps.
template <Plan plan, typename At>
[[gnu::always_inline]] inline void divideAsPlanned(At&& at, double Tr) {
    static constexpr LaneSet set = lanesOf(plan);
    unfold<(set.count + 1) / 2>([&](auto k) QV_PACKED_UNFOLD {
        // Vector lane j holds lane first + j; past the last, 1.0 divided
        // by 1.0.
        constexpr int first = 2 * k;
        static constexpr auto laneIn = [](int j) { return first + j < set.count ? set.lane[first + j] : Lane{}; };
        auto numeratorOf = [&](int j) QV_PACKED_UNFOLD {
            return laneIn(j).numerator >= 0 ? at(laneIn(j).numerator) : 1.0;
        };
        DoublePair x = {numeratorOf(0), numeratorOf(1)};
        unfold<set.lane[first].length>([&](auto step) QV_PACKED_UNFOLD {
            x = x / DoublePair{divisorAt(laneIn(0), step, Tr), divisorAt(laneIn(1), step, Tr)};
            unfold<2>([&](auto j) QV_PACKED_UNFOLD {
                unfold<laneIn(j).taps>([&](auto t) QV_PACKED_UNFOLD {
                    if constexpr (laneIn(j).tap[t].step == step + 1) at(laneIn(j).tap[t].index) = x[int{j}];
                });
            });
        });
    });
}

// The same on the values out[index].
template <Plan plan>
[[gnu::always_inline]] inline void divideAsPlanned(double* __restrict out, double Tr) {
    divideAsPlanned<plan>([out](int i) -> double& { return out[i]; }, Tr);
}

}  // namespace packed_divisions
