# NaN element by element where the worksheet gives #NUM!; TypeError for
# arguments that are not numbers, ValueError for shapes that do not
# broadcast and for unit codes that are not 0 to 7.
import math

import numpy as np
import pytest

import quorvex
from conftest import bits


# Arguments across and beyond the domain, NaN and infinities among them.
EDGE_TEMPERATURES = np.array([-500.0, 0.0, math.nan, 77.0, math.inf, -math.inf, 150.0, 1.0e6, 100.0, -1.0e6])
EDGE_PRESSURES = np.array([100.0, math.nan, 100.0, -5.0, 100.0, 0.0, 1.0e6, 14.696, 250.0, 1.0e-9])
EDGE_SECOND = np.array([80.0, 80.0, math.nan, 80.0, 1.0e9, 80.0, 80.0, -math.inf, 110.0, 0.2])


@pytest.mark.parametrize("name", ["Psat", "Hf", "Hg", "Sf", "Vg"])
def test_domain_edges_of_one_argument_element_by_element(name):
    function = getattr(quorvex, name)
    got = function(EDGE_TEMPERATURES)
    assert [bits(x) for x in got] == [bits(function(float(t))) for t in EDGE_TEMPERATURES]
    # A NaN argument gives NaN in its place and the others keep their values.
    assert math.isnan(got[2])
    assert np.isfinite(got[[1, 3, 8]]).all()


@pytest.mark.parametrize("name", ["TofPH", "TofPS", "HofPS", "HofTP", "VofTP", "SofTP", "ZofTP", "PofTV"])
def test_domain_edges_of_two_arguments_element_by_element(name):
    function = getattr(quorvex, name)
    got = function(EDGE_PRESSURES, EDGE_SECOND)
    assert [bits(x) for x in got] == [bits(function(float(a), float(b))) for a, b in zip(EDGE_PRESSURES, EDGE_SECOND)]


def test_golden_nan_results_stay_in_place_in_a_mixed_array():
    # Hf(-500) is #NUM! in the worksheet (golden.tsv); its neighbours are not.
    got = quorvex.Hf([0.0, -500.0, 77.0, -500.0])
    assert np.isnan(got[[1, 3]]).all() and np.isfinite(got[[0, 2]]).all()


@pytest.mark.parametrize(
    "argument",
    [
        np.array([1 + 2j]),
        np.array(["77"]),
        ["77"],
        [77.0, None],
        np.array([True, False]),
        True,
        np.array([77.0], dtype=np.longdouble),
        np.array(["2024-01-01"], dtype="datetime64[D]"),
        {"T": 77.0},
    ],
    ids=["complex", "str-array", "str-list", "None-in-list", "bool-array", "bool", "longdouble", "datetime", "dict"],
)
def test_arguments_that_are_not_numbers_raise_type_error(argument):
    with pytest.raises(TypeError, match=r"Psat: Ts has dtype"):
        quorvex.Psat(argument)
    with pytest.raises(TypeError, match=r"TofPH: H has dtype"):
        quorvex.TofPH(100.0, argument)


def test_ragged_sequences_raise_value_error():
    with pytest.raises(ValueError):
        quorvex.Psat([[1.0, 2.0], [3.0]])


@pytest.mark.parametrize(
    "P, H, shapes",
    [
        (np.zeros(3), np.zeros(4), r"P \(3,\) and H \(4,\)"),
        (np.zeros((2, 3)), np.zeros((3, 2)), r"P \(2, 3\) and H \(3, 2\)"),
        (np.zeros((0,)), np.zeros((2,)), r"P \(0,\) and H \(2,\)"),
    ],
)
def test_shapes_that_do_not_broadcast_raise_value_error(P, H, shapes):
    with pytest.raises(ValueError, match="TofPH: the shapes of " + shapes + " do not broadcast together"):
        quorvex.TofPH(P, H)


@pytest.mark.parametrize(
    "units", [-1, 8, 2**40, 1.0, 1.5, "1", None, True, np.array([1, 2]), np.float64(1.0), math.nan]
)
def test_unit_codes_other_than_0_to_7_raise_value_error(units):
    with pytest.raises(ValueError, match="units must be an integer from 0 to 7"):
        quorvex.Psat(77.0, units=units)
    with pytest.raises(ValueError, match="units must be an integer from 0 to 7"):
        quorvex.TofPH(np.array([100.0]), 80.0, units)


def test_unit_codes_as_numpy_integers_and_names():
    expected = bits(quorvex.Psat(25.0, units=1))
    for units in (np.int8(1), np.int64(1), np.array(1), quorvex.Units.C_BAR):
        assert bits(quorvex.Psat(25.0, units=units)) == expected
    assert [int(u) for u in quorvex.Units] == list(range(7))
    systems = quorvex.unit_systems()
    assert sorted(systems) == list(range(8))
    assert systems[quorvex.Units.K_MPA].startswith("K, MPa")
    assert systems[7] == systems[0]


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: quorvex.TofPH(100.0), r"TofPH\(\) missing required argument 'H' \(pos 2\)"),
        (lambda: quorvex.TofPH(), r"TofPH\(\) missing required argument 'P' \(pos 1\)"),
        (lambda: quorvex.Psat(1.0, 0, 3), r"Psat\(\) takes from 1 to 2 positional arguments but 3 were given"),
        (lambda: quorvex.Psat(1.0, T=2.0), r"Psat\(\) got an unexpected keyword argument 'T'"),
        (lambda: quorvex.Psat(1.0, Ts=2.0), r"Psat\(\) got multiple values for argument 'Ts'"),
        (lambda: quorvex.Psat(1.0, 0, units=0), r"Psat\(\) got multiple values for argument 'units'"),
    ],
)
def test_wrong_calls_raise_type_error(call, message):
    with pytest.raises(TypeError, match=message):
        call()
