# Shared by the module's tests: the copy of quorvex under test, the source
# tree's golden files and function table, and a bitwise comparison.
import math
import os
import pathlib
import struct

import pytest

import quorvex

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
GOLDEN_DIR = SOURCE_DIR / "tests" / "golden"
FUNCTION_TABLE = SOURCE_DIR / "addin" / "function_table.cpp"


def pytest_report_header(config):
    return f"quorvex under test: {quorvex.__file__}"


def pytest_sessionstart(session):
    # The build's test and the installed wheel's test each say which copy
    # they mean to test; a copy found elsewhere on sys.path would make
    # them test the wrong thing.
    expected = os.environ.get("QUORVEX_EXPECT_MODULE_UNDER")
    if expected:
        actual = pathlib.Path(quorvex.__file__).resolve()
        root = pathlib.Path(expected).resolve()
        if root not in actual.parents:
            raise pytest.UsageError(f"quorvex was imported from {actual}, not from under {root}")


def bits(x):
    """The bits of a double; every NaN alike."""
    x = float(x)
    return "nan" if math.isnan(x) else struct.pack("<d", x).hex()


def read_golden(name):
    """The formulas of a golden file: (function, state arguments, units, expected)."""
    formulas = []
    with open(GOLDEN_DIR / name, encoding="ascii") as f:
        for line in f:
            text, result, _ = line.rstrip("\n").split("\t")
            function, arguments = text[:-1].split("(")
            values = arguments.split(",")
            units = int(values[-1])
            state = tuple(float(v) for v in values[:-1])
            expected = math.nan if result == "nan" else float.fromhex(result)
            formulas.append((function, state, units, expected))
    return formulas


@pytest.fixture(scope="session", params=["golden.tsv", "golden_nonfinite.tsv"])
def golden(request):
    formulas = read_golden(request.param)
    assert formulas, f"{request.param} has no formulas"
    return request.param, formulas
