# Scalars, sequences and arrays of any shape: a float for scalars, else a
# float64 array of the broadcast shape whose every element is the scalar
# call's value.
import numpy as np
import pytest

import quorvex
from conftest import bits

# Saturation temperatures (°F) and (P psia, H Btu/lbm) states: liquid,
# two-phase, vapour, and outside the domain.
TEMPERATURES = np.array([-40.0, 0.0, 32.5, 77.0, 120.0, 180.0])
PRESSURES = np.array([5.0, 30.0, 100.0, 250.0])
ENTHALPIES = np.array([10.0, 40.0, 80.0, 110.0, 130.0])


def scalar_values(function, *arrays, units=0):
    """The function called once per element of the broadcast arguments."""
    broadcast = np.broadcast_arrays(*(np.asarray(a, dtype=np.float64) for a in arrays))
    flat = [function(*(float(a.flat[i]) for a in broadcast), units=units) for i in range(broadcast[0].size)]
    return np.array(flat, dtype=np.float64).reshape(broadcast[0].shape)


def assert_same_bits(got, expected):
    assert isinstance(got, np.ndarray) and got.dtype == np.float64
    assert got.shape == expected.shape
    assert [bits(x) for x in got.flat] == [bits(x) for x in expected.flat]


def test_python_scalars_and_numpy_scalars_give_python_floats():
    for argument in (77.0, 77, np.float64(77.0), np.float32(77.0), np.int64(77), np.array(77.0)):
        result = quorvex.Psat(argument)
        assert type(result) is float
        assert bits(result) == bits(quorvex.Psat(77.0))


@pytest.mark.parametrize(
    "P, H",
    [
        (PRESSURES, 80.0),  # array x scalar
        (100.0, ENTHALPIES),  # scalar x array
        (PRESSURES[:, np.newaxis], ENTHALPIES[np.newaxis, :]),  # column x row
        (PRESSURES[:, np.newaxis], ENTHALPIES),  # column x 1-D
        (np.tile(PRESSURES, (2, 3, 1)).transpose(1, 0, 2)[:, :, :, np.newaxis], ENTHALPIES),  # 4-D
        (list(PRESSURES), list(ENTHALPIES[:4])),  # sequences
        (np.array(100.0), ENTHALPIES),  # 0-d array x array
    ],
)
def test_broadcast_shapes(P, H):
    got = quorvex.TofPH(P, H)
    assert_same_bits(got, scalar_values(quorvex.TofPH, P, H))


def test_non_contiguous_and_foreign_layouts():
    grid = np.linspace(-40.0, 200.0, 48).reshape(6, 8)
    for view in (grid[::2, 1::3], grid.T, np.asfortranarray(grid), grid[:, ::-1], grid.astype(">f8")):
        assert_same_bits(quorvex.Hg(view, units=0), scalar_values(quorvex.Hg, view))
    # A broadcast view with stride 0 and an unaligned buffer.
    raw = np.zeros(8 * 6 + 1, dtype=np.uint8)[1:].view(np.float64)
    raw[:] = TEMPERATURES
    assert not raw.flags.aligned
    assert_same_bits(quorvex.Vf(raw), scalar_values(quorvex.Vf, TEMPERATURES))
    stride0 = np.broadcast_to(TEMPERATURES, (3, 6))
    assert_same_bits(quorvex.Vf(stride0), scalar_values(quorvex.Vf, stride0))


def test_empty_arrays_give_empty_results():
    assert quorvex.Psat([]).shape == (0,)
    assert quorvex.TofPH(np.empty((0, 3)), 80.0).shape == (0, 3)
    assert quorvex.TofPH(np.empty((4, 0)), np.empty((1, 0))).shape == (4, 0)
    assert quorvex.TofPH(np.empty((0, 1)), ENTHALPIES).shape == (0, 5)
    assert quorvex.Psat(np.empty((0, 3))).dtype == np.float64


@pytest.mark.parametrize("dtype", [np.int8, np.int32, np.int64, np.uint16, np.float16, np.float32])
def test_integer_and_narrow_float_arguments_are_converted(dtype):
    info = np.iinfo(dtype) if np.dtype(dtype).kind in "iu" else np.finfo(dtype)
    values = np.array([t for t in (-40, 0, 32, 77, 120, 180) if info.min <= t <= info.max], dtype=dtype)
    assert_same_bits(quorvex.Sf(values, units=0), scalar_values(quorvex.Sf, values.astype(np.float64)))


def test_keywords_by_the_worksheet_argument_names():
    assert bits(quorvex.TofPH(H=80.0, P=100.0, units=1)) == bits(quorvex.TofPH(100.0, 80.0, 1))
    assert bits(quorvex.Psat(Ts=77.0)) == bits(quorvex.Psat(77.0))


def test_a_large_broadcast_matches_the_small_one_element_by_element():
    # Bigger than one run of the threads: the strides carry over rows.
    P = np.linspace(1.0, 400.0, 97)[:, np.newaxis]
    H = np.linspace(-20.0, 160.0, 61)[::-1]
    got = quorvex.TofPH(P, H)
    assert got.shape == (97, 61)
    assert_same_bits(got, scalar_values(quorvex.TofPH, P, H))
