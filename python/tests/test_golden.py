# Every formula of the golden files through the module, one call at a time
# and as arrays, gives the stored bits. Unit codes outside 0..7 raise
# ValueError in Python; the worksheet reads them as code 0, so their stored
# results are those of code 0.
import collections

import numpy as np
import pytest

import quorvex
from conftest import bits, read_golden


def units_for_python(units):
    return units if 0 <= units <= 7 else 0


def test_single_calls_give_the_golden_bits(golden):
    name, formulas = golden
    mismatches = []
    for function, state, units, expected in formulas:
        got = getattr(quorvex, function)(*state, units=units_for_python(units))
        assert type(got) is float
        if bits(got) != bits(expected):
            mismatches.append(f"{function}{state} units {units}: {got!r}, golden {expected!r}")
    assert not mismatches, f"{len(mismatches)} of {len(formulas)} differ from {name}:\n" + "\n".join(mismatches[:20])


def test_arrays_give_the_golden_bits(golden):
    name, formulas = golden
    groups = collections.defaultdict(list)
    for function, state, units, expected in formulas:
        groups[function, units_for_python(units)].append((state, expected))
    mismatches = 0
    for (function, units), rows in groups.items():
        columns = [np.array([state[i] for state, _ in rows]) for i in range(len(rows[0][0]))]
        expected = [e for _, e in rows]
        # As given, and as a column of a 2-D array whose rows are read backwards.
        got = getattr(quorvex, function)(*columns, units=units)
        got_reversed = getattr(quorvex, function)(*(c[::-1, np.newaxis] for c in columns), units=units)
        assert got.dtype == np.float64 and got.shape == (len(rows),)
        assert got_reversed.shape == (len(rows), 1)
        for g, r, e in zip(got, got_reversed[::-1, 0], expected):
            mismatches += bits(g) != bits(e) or bits(r) != bits(e)
    assert mismatches == 0, f"{mismatches} array elements differ from {name}"


@pytest.mark.parametrize("units", [-1, 8, 1000])
def test_codes_outside_0_to_7_raise_and_read_as_code_0_in_the_golden_files(units):
    formulas = [f for f in read_golden("golden.tsv") if f[2] == units]
    assert formulas, f"golden.tsv has no formulas with units {units}"
    for function, state, _, expected in formulas:
        with pytest.raises(ValueError, match="units must be an integer from 0 to 7"):
            getattr(quorvex, function)(*state, units=units)
        assert bits(getattr(quorvex, function)(*state, units=0)) == bits(expected)
