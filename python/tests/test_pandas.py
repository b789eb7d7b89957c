# pandas columns go through numpy: a Series in gives its values' results.
import numpy as np
import pytest

import quorvex
from conftest import bits

pd = pytest.importorskip("pandas")


def test_series_and_dataframe_columns():
    frame = pd.DataFrame({"P": [14.696, 100.0, 250.0, np.nan], "H": [110.0, 80.0, 40.0, 80.0]}, index=[10, 20, 30, 40])
    frame["T"] = quorvex.TofPH(frame["P"], frame["H"], units=0)
    expected = [quorvex.TofPH(p, h) for p, h in zip(frame["P"].tolist(), frame["H"].tolist())]
    assert [bits(x) for x in frame["T"]] == [bits(x) for x in expected]
    # A whole frame is a 2-D array; a Series of integers is converted.
    grid = quorvex.Psat(pd.DataFrame({"a": [0, 32], "b": [77, 100]}))
    assert grid.shape == (2, 2) and bits(grid[1, 1]) == bits(quorvex.Psat(100.0))
    assert bits(quorvex.Psat(pd.Series([77]))[0]) == bits(quorvex.Psat(77.0))
