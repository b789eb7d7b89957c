// Independent divisions, two at a time.
//
// A set of values each ends in divisions: by an integer divisor, then by Tr
// a number of times, each continuing the quotient before (x / d / Tr / Tr).
// The divider takes two divisions at once (one packed SSE2 division of two
// doubles, each lane rounded exactly as the scalar division), so the
// divisions of different values are done side by side: chains of equal
// length paired, step j of one lane beside step j of the other. Values with the same
// numerator and divisor differ only in how often they divide by Tr: each
// continues from the quotient of the one with the most divisions below its
// own (x / Tr / Tr is (x / Tr) / Tr), a value with as many is a copy. Every
// value's own divisions, their operands and their order are those of its
// scalar form; a lane with nothing to divide divides 1.0 by 1.0 (exact) and
// is discarded.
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

// The values of round r of a plan, those with divisions first.
struct Round {
    int count = 0;
    int divided = 0;
    Planned value[kMaxValues] = {};
};

constexpr Round roundOf(const Plan& plan, int r) {
    Round round{};
    for (int k = 0; k < plan.count; ++k) {
        const Planned& p = plan.value[k];
        if (p.round != r) continue;
        round.value[round.count++] = p;
        if (p.divisor != 1 || p.trDivisions != 0) ++round.divided;
    }
    return round;
}

// The division instructions a plan takes, `lanes` values to an
// instruction: the longest chain of each group.
constexpr int divisionInstructionsOf(const Plan& plan, int lanes = 2) {
    int total = 0;
    for (int r = 0; r < plan.rounds; ++r) {
        const Round round = roundOf(plan, r);
        for (int k = 0; k < round.divided; k += lanes) {
            int longest = 0;
            for (int j = k; j < k + lanes && j < round.divided; ++j)
                longest = lengthOf(round.value[j]) > longest ? lengthOf(round.value[j]) : longest;
            total += longest;
        }
    }
    return total;
}

// The packed operands: two doubles (SSE2), or four (AVX, where the caller
// is compiled for it).
template <int lanes>
struct LanesOf;
template <>
struct LanesOf<2> {
    using type = DoublePair;
};
template <>
struct LanesOf<4> {
    using type = double __attribute__((vector_size(32)));
};

// The divisor of step j of a value's chain; past its end, 1.0.
[[gnu::always_inline]] inline double divisorAt(const Planned& p, int j, double Tr) {
    if (j >= lengthOf(p)) return 1.0;
    if (p.divisor != 1 && j == 0) return static_cast<double>(p.divisor);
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

// v = {value(0), value(1), ...}. (The operands are set through a
// reference: a 32-byte vector passed by value would take the AVX calling
// convention in code compiled without it.)
template <typename Lanes, typename F, int... j>
[[gnu::always_inline]] inline void lanesOfEach(Lanes& v, F& value, std::integer_sequence<int, j...>) {
    v = Lanes{value(j)...};
}

template <typename Lanes, typename F>
[[gnu::always_inline]] inline void lanesOf(Lanes& v, F&& value) {
    lanesOfEach(v, value, std::make_integer_sequence<int, sizeof(Lanes) / sizeof(double)>{});
}

// Round r of the plan on the values that at(index) names: the
// continuations take their source's quotient, then the divisions go
// `lanes` at a time.
template <Plan plan, int r, int lanes, typename At>
[[gnu::always_inline]] inline void divideRound(At& at, double Tr) {
    using Lanes = typename LanesOf<lanes>::type;
    static constexpr Round s = roundOf(plan, r);
    unfold<s.count>([&](auto k) QV_PACKED_UNFOLD {
        if constexpr (s.value[k].from >= 0) at(s.value[k].index) = at(s.value[k].from);
    });
    unfold<(s.divided + lanes - 1) / lanes>([&](auto k) QV_PACKED_UNFOLD {
        // Lane j holds value first + j of the round; past the divided
        // values, 1.0 divided by 1.0.
        constexpr int first = lanes * k;
        static constexpr auto valueIn = [](int j) {
            return first + j < s.divided ? s.value[first + j] : Planned{-1, -1, 1, 0, 0};
        };
        static constexpr int longest = [] {
            int n = 0;
            for (int j = 0; j < lanes; ++j) n = lengthOf(valueIn(j)) > n ? lengthOf(valueIn(j)) : n;
            return n;
        }();
        Lanes x, divisor;
        lanesOf(x, [&](int j) QV_PACKED_UNFOLD { return valueIn(j).index >= 0 ? at(valueIn(j).index) : 1.0; });
        unfold<longest>([&](auto step) QV_PACKED_UNFOLD {
            lanesOf(divisor, [&](int j) QV_PACKED_UNFOLD { return divisorAt(valueIn(j), step, Tr); });
            x = x / divisor;
        });
        unfold<lanes>([&](auto j) QV_PACKED_UNFOLD {
            if constexpr (valueIn(j).index >= 0) at(valueIn(j).index) = x[int{j}];
        });
    });
}

// Finishes every value of the plan, whose numerators at(index) names
// (a double& for each index of the plan), `lanes` values to a division.
template <Plan plan, int lanes = 2, typename At>
[[gnu::always_inline]] inline void divideAsPlanned(At&& at, double Tr) {
    unfold<plan.rounds>([&](auto r) QV_PACKED_UNFOLD { divideRound<plan, r, lanes>(at, Tr); });
}

// The same on the values out[index].
template <Plan plan, int lanes = 2>
[[gnu::always_inline]] inline void divideAsPlanned(double* __restrict out, double Tr) {
    divideAsPlanned<plan, lanes>([out](int i) -> double& { return out[i]; }, Tr);
}

}  // namespace packed_divisions
