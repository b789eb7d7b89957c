# The functions' docstrings carry the registration texts of the add-in (its
# function table, read here from its source) and the units table.
import inspect
import pydoc
import re

import pytest

import quorvex
from conftest import FUNCTION_TABLE


def registered_functions():
    """(name, help, [(argument, help)]) of every function, in the table's order."""
    source = FUNCTION_TABLE.read_text(encoding="utf-8")
    arguments = dict(re.findall(r'constexpr FunctionTableEntry (k\w+) = \{\'[BJ]\', ("[^"]*", "[^"]*")\}', source))
    arguments = {k: tuple(v.strip('"') for v in pair.split(", ")) for k, pair in arguments.items()}
    functions = []
    for name, help_text, rest in re.findall(r'\{\'R\', "(\w+)", "([^"]*)"\}((?:, k\w+)*), kEnd', source):
        rows = [arguments[k] for k in re.findall(r"k\w+", rest)]
        functions.append((name, help_text, rows))
    return functions


REGISTERED = registered_functions()


def test_the_table_has_nineteen_functions_all_in_the_module():
    assert len(REGISTERED) == 19
    assert [name for name, _, _ in REGISTERED] == [n for n in quorvex.__all__ if n[0].isupper() and n != "Units"]


@pytest.mark.parametrize("name, help_text, arguments", REGISTERED, ids=[f[0] for f in REGISTERED])
def test_docstring_carries_the_registration_texts_and_units(name, help_text, arguments):
    function = getattr(quorvex, name)
    doc = function.__doc__
    assert doc.startswith(f"{help_text} (the worksheet function {name}).")
    for argument, argument_help in arguments:
        assert re.search(rf"^{argument} : .*\n    {re.escape(argument_help)}", doc, re.M), argument
    names = [a for a, _ in arguments]
    assert list(inspect.signature(function).parameters) == names
    assert inspect.signature(function).parameters["units"].default == 0
    # The units table: a row per code, with the unit of each argument and
    # of the result under it.
    table = doc[doc.index("Units\n-----\n") :]
    rows = [line.split() for line in table.splitlines()[3:]]
    assert [row[0] for row in rows] == [str(u) for u in range(8)]
    systems = quorvex.unit_systems()
    for row in rows:
        for unit in row[1:]:
            assert unit == "-" or unit in systems[int(row[0])], (row, systems[int(row[0])])


def test_help_of_the_package_lists_every_function():
    text = pydoc.render_doc(quorvex, renderer=pydoc.plaintext)
    for name, help_text, arguments in REGISTERED:
        call = f"{name}(" + ", ".join(a + ("=0" if a == "units" else "") for a, _ in arguments) + ")"
        assert re.search(rf"{re.escape(call)}\s+{help_text}", text), call
