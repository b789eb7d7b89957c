// A pair of bounds, lo <= x <= hi, of a value the caller does not form.
#pragma once

struct Interval {
    double lo;
    double hi;
};
