// A loop over constant tables written out: f(std::integral_constant<int, i>)
// for i = 0..n-1, in order, so each step's table entries are constants.
#pragma once

#include <type_traits>
#include <utility>

template <int n, class F>
[[gnu::always_inline]] inline void unrolled(F&& f) {
    [&]<int... i>(std::integer_sequence<int, i...>) {
        (f(std::integral_constant<int, i>{}), ...);
    }(std::make_integer_sequence<int, n>{});
}
