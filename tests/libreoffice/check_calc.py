#!/usr/bin/python3
"""The Calc extension in a real headless LibreOffice Calc.

    check_calc.py CHECK ZIP GOLDEN_TSV TOOL

The extension is the quorvex-VERSION.oxt of the release zip ZIP (written
by scripts/package), installed with unopkg into an office profile of the
test's own. CHECK is one of:

  golden    every formula of GOLDEN_TSV entered in Calc cells (arguments
            in cells, every unit code of the file) gives the stored bits;
            a NaN result shows as #NUM!
  workbook  the demonstration workbook of the zip, opened as .xlsx: every
            call of ours is bound to the add-in on load and recalculated,
            and equals what the tool TOOL (quorvex eval) computes from the
            same arguments, bit for bit
  errors    what Calc makes of bad arguments (text, a missing argument, a
            fractional or unknown unit code), and the function wizard's
            names, argument names and help texts

Exit status 77 (skipped) when ZIP does not exist or this machine cannot
run soffice with Python UNO; 0 when every check holds, 1 otherwise.
"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_session  # noqa: E402

# Calc's error codes (the value of XCell.getError()).
NUM_ERROR = 503          # #NUM!
VALUE_ERROR = 519        # #VALUE!
PARAMETER_LIST_ERROR = 504  # Err:504, a missing argument
NAME_ERROR = 525         # #NAME?

CALC_PREFIX = "ORG.QUORVEX.CALC.QUORVEXFUNCTIONS."
FUNCTIONS = ["Psat", "Tsat", "Vf", "Vg", "Hf", "Hg", "Sf", "Sg", "PofTV", "VofTP", "HofTV", "HofTP",
             "SofTV", "SofTP", "TofPH", "TofPS", "HofPS", "ZofTV", "ZofTP"]


def bits(x):
    return struct.pack("<d", x)


def oxt_of_zip(zip_path, folder):
    with zipfile.ZipFile(zip_path) as z:
        names = [n for n in z.namelist() if n.endswith(".oxt")]
        if len(names) != 1:
            raise RuntimeError("%s holds %d .oxt files, expected one" % (zip_path, len(names)))
        z.extract(names[0], folder)
        return os.path.join(folder, names[0])


def read_golden(path):
    rows = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            formula, hexadecimal, _ = line.rstrip("\n").split("\t")
            match = re.fullmatch(r"(\w+)\((.*)\)", formula)
            arguments = [float(a) for a in match.group(2).split(",")]
            expected = math.nan if hexadecimal == "nan" else float.fromhex(hexadecimal)
            rows.append((number, match.group(1), arguments, expected))
    return rows


def check_golden(calc, golden_path, tool):
    rows = read_golden(golden_path)
    document = calc.new_spreadsheet()
    sheet = document.Sheets.getByIndex(0)
    last = len(rows)
    # Columns A and B: the state arguments; C: the unit code; D: the formula.
    data = []
    formulas = []
    for i, (_, name, arguments, _) in enumerate(rows, 1):
        state = arguments[:-1]
        data.append((state[0], state[1] if len(state) > 1 else "", arguments[-1]))
        cells = "A%d;B%d;C%d" % (i, i, i) if len(state) > 1 else "A%d;C%d" % (i, i)
        formulas.append(("=%s(%s)" % (name, cells),))
    sheet.getCellRangeByName("A1:C%d" % last).setDataArray(tuple(data))
    sheet.getCellRangeByName("D1:D%d" % last).setFormulaArray(tuple(formulas))
    document.calculateAll()
    values = sheet.getCellRangeByName("D1:D%d" % last).getDataArray()
    problems = []
    nan_rows = 0
    for i, (number, name, arguments, expected) in enumerate(rows):
        cell = sheet.getCellByPosition(3, i)
        if math.isnan(expected):
            nan_rows += 1
            if cell.getError() != NUM_ERROR:
                problems.append("line %d: %s%s shows %r (error %d), expected #NUM!"
                                % (number, name, tuple(arguments), cell.getString(), cell.getError()))
            continue
        got = values[i][0]
        if cell.getError() != 0 or not isinstance(got, float) or bits(got) != bits(expected):
            problems.append("line %d: %s%s gives %r (error %d), golden %s"
                            % (number, name, tuple(arguments), got, cell.getError(), expected.hex()))
    document.close(True)
    print("golden: %d formulas through Calc cells (%d of them #NUM!), %d differ" % (len(rows), nan_rows, len(problems)))
    return problems


def formulas_in_xlsx(path):
    """The number of formulas of the workbook that call one of our functions."""
    count = 0
    with zipfile.ZipFile(path) as z:
        for name in z.namelist():
            if name.startswith("xl/worksheets/") and name.endswith(".xml"):
                text = z.read(name).decode("utf-8")
                count += len(re.findall(r"<f>(?:_xll\.)?(?:%s)\(" % "|".join(FUNCTIONS), text))
    return count


def argument_value(sheet, text):
    text = text.strip()
    try:
        return float(text)
    except ValueError:
        return sheet.getCellRangeByName(text.replace("$", "")).getValue()


def our_cells(document):
    """Every formula cell calling the add-in: (sheet name, cell, function, argument values)."""
    cells = []
    unbound = []
    for sheet in document.Sheets:
        ranges = sheet.queryContentCells(16)  # com.sun.star.sheet.CellFlags.FORMULA
        enumeration = ranges.getCells().createEnumeration()
        while enumeration.hasMoreElements():
            cell = enumeration.nextElement()
            formula = cell.getFormula()
            if cell.getError() == NAME_ERROR:
                unbound.append("%s!%s: %s" % (sheet.Name, cell.AbsoluteName, formula))
            match = re.fullmatch(r"=" + re.escape(CALC_PREFIX) + r"(\w+)\((.*)\)", formula)
            if match:
                arguments = [argument_value(sheet, a) for a in match.group(2).split(";")]
                cells.append((sheet.Name, cell, match.group(1), arguments))
    return cells, unbound


def check_against_tool(document, expected_count, tool, label):
    """Every call of ours in the document is bound and equals the tool's value."""
    problems = []
    cells, unbound = our_cells(document)
    problems += ["%s: left unbound (#NAME?): %s" % (label, u) for u in unbound]
    if len(cells) != expected_count or expected_count == 0:
        problems.append("%s: %d formulas bound to the add-in, the workbook has %d calls of ours"
                        % (label, len(cells), expected_count))
    if document.isModified():
        problems.append("%s: the document counts as modified right after opening" % label)
    names = {n.upper(): n for n in FUNCTIONS}
    lines = ["%s(%s)" % (names[f], ",".join(repr(a) for a in arguments)) for _, _, f, arguments in cells]
    run = subprocess.run([tool, "eval"], input="\n".join(lines) + "\n", stdout=subprocess.PIPE, text=True,
                         timeout=120)
    results = run.stdout.split("\n")
    for (sheet_name, cell, _, _), line, result in zip(cells, lines, results):
        where = "%s: %s!%s %s" % (label, sheet_name, cell.AbsoluteName, line)
        if result == "nan":
            if cell.getError() != NUM_ERROR:
                problems.append("%s: Calc shows %r, the tool nan" % (where, cell.getString()))
        elif cell.getError() != 0 or bits(cell.getValue()) != bits(float(result)):
            problems.append("%s: Calc gives %r (error %d), the tool %s"
                            % (where, cell.getValue(), cell.getError(), result))
    print("workbook, %s: %d calls of ours bound and recalculated" % (label, len(cells)))
    return problems


def check_workbook(calc, zip_path, tool):
    folder = tempfile.mkdtemp(prefix="quorvex-workbook-")
    with zipfile.ZipFile(zip_path) as z:
        z.extract("quorvex-demo.xlsx", folder)
    path = os.path.join(folder, "quorvex-demo.xlsx")
    expected_count = formulas_in_xlsx(path)
    document = calc.load(path)
    if document is None:
        return ["Calc could not open %s" % path]
    problems = check_against_tool(document, expected_count, tool, "as written by the tool")
    # Excel's own form of add-in calls: the same workbook with "_xll." names.
    prefixed = os.path.join(folder, "prefixed.xlsx")
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(prefixed, "w", zipfile.ZIP_DEFLATED) as target:
        for name in source.namelist():
            data = source.read(name)
            if name.startswith("xl/worksheets/"):
                data = re.sub(rb"<f>(" + "|".join(FUNCTIONS).encode() + rb")\(", rb"<f>_xll.\1(", data)
            target.writestr(name, data)
    # Saved by Calc as .xlsx and opened again: Calc's stored results are
    # rounded to 15 digits, so equal bits show that it recalculated.
    saved = os.path.join(folder, "saved by calc.xlsx")
    document.storeToURL(calc_session.file_url(saved), calc_session.property_values(FilterName="Calc Office Open XML"))
    document.close(True)
    for label, other in (("with _xll. names", prefixed), ("saved by Calc as .xlsx", saved)):
        document = calc.load(other)
        if document is None:
            problems.append("Calc could not open %s" % other)
            continue
        problems += check_against_tool(document, expected_count, tool, label)
        document.close(True)
    return problems


def check_errors(calc, zip_path, tool):
    document = calc.new_spreadsheet()
    sheet = document.Sheets.getByIndex(0)
    # (formula, expected error, or the formula whose value it must equal)
    cases = [
        ('=Psat(25;"SI")', VALUE_ERROR, None),
        ('=Psat("hot";1)', VALUE_ERROR, None),
        ("=Psat(25)", PARAMETER_LIST_ERROR, None),
        ("=PofTV(100;0.5)", PARAMETER_LIST_ERROR, None),
        # A fractional unit code is cut toward zero, as Excel does.
        ("=Psat(25;1.9)", 0, "=Psat(25;1)"),
        ("=TofPH(10;100;3.5)", 0, "=TofPH(10;100;3)"),
        ("=Psat(77;-0.5)", 0, "=Psat(77;0)"),
        # An unknown code is the internal system.
        ("=Psat(77;99)", 0, "=Psat(77;0)"),
        # Out of the model's domain: #NUM!, and a formula over it too.
        ("=Hf(-500;0)", NUM_ERROR, None),
        ("=VofTP(0;0;0)", NUM_ERROR, None),
        ("=ZofTP(0;0;0)+1", NUM_ERROR, None),
        ("=ISERROR(Hf(-500;0))", 0, "=TRUE()"),
    ]
    for row, (formula, _, reference) in enumerate(cases):
        sheet.getCellByPosition(0, row).setFormula(formula)
        if reference:
            sheet.getCellByPosition(1, row).setFormula(reference)
    document.calculateAll()
    problems = []
    for row, (formula, error, reference) in enumerate(cases):
        cell = sheet.getCellByPosition(0, row)
        if cell.getError() != error:
            problems.append("%s shows %r (error %d), expected error %d" % (formula, cell.getString(),
                                                                            cell.getError(), error))
        elif reference:
            other = sheet.getCellByPosition(1, row)
            if other.getError() != 0 or bits(other.getValue()) != bits(cell.getValue()):
                problems.append("%s gives %r, %s gives %r" % (formula, cell.getValue(), reference, other.getValue()))
    document.close(True)

    # The function wizard's texts, from the add-in's description methods.
    descriptions = calc.context.ServiceManager.createInstanceWithContext(
        "com.sun.star.sheet.FunctionDescriptions", calc.context)
    wizard = {}
    for i in range(descriptions.getCount()):
        entry = {p.Name: p.Value for p in descriptions.getByIndex(i)}
        wizard[entry["Name"]] = entry
    expected = {
        "PSAT": ("saturation pressure", [("Ts", "saturation temperature"), ("units", "units (0-7)")]),
        "TOFPH": ("temperature", [("P", "pressure"), ("H", "enthalpy"), ("units", "units (0-7)")]),
        "ZOFTV": ("compressibility", [("T", "temperature"), ("V", "specific volume"), ("units", "units (0-7)")]),
    }
    for name, (help_text, arguments) in expected.items():
        entry = wizard.get(name)
        if entry is None:
            problems.append("the function wizard has no %s" % name)
            continue
        got = (entry["Description"], [(a.Name, a.Description) for a in entry["Arguments"]])
        if got != (help_text, arguments):
            problems.append("the function wizard describes %s as %r" % (name, got))
    ours = [n for n in wizard if n in [f.upper() for f in FUNCTIONS]]
    if len(ours) != 19:
        problems.append("the function wizard lists %d of the nineteen functions: %s" % (len(ours), sorted(ours)))
    print("errors: %d bad-argument and domain cases, %d wizard entries; %d problems"
          % (len(cases), len(expected), len(problems)))
    return problems


CHECKS = {"golden": check_golden, "workbook": check_workbook, "errors": check_errors}


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    check, zip_path, golden_path, tool = sys.argv[1:]
    if not os.path.exists(zip_path):
        print("%s does not exist: run scripts/package" % zip_path, file=sys.stderr)
        return calc_session.SKIPPED
    with tempfile.TemporaryDirectory(prefix="quorvex-oxt-") as folder:
        oxt = oxt_of_zip(zip_path, folder)
        try:
            with calc_session.CalcSession(oxt) as calc:
                if check == "golden":
                    problems = check_golden(calc, golden_path, tool)
                elif check == "workbook":
                    problems = check_workbook(calc, zip_path, tool)
                else:
                    problems = check_errors(calc, zip_path, tool)
        except calc_session.Unavailable as reason:
            print("skipped: %s" % reason, file=sys.stderr)
            return calc_session.SKIPPED
    for p in problems[:50]:
        print(p, file=sys.stderr)
    if len(problems) > 50:
        print("... and %d more" % (len(problems) - 50), file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
