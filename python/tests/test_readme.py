# The README's Python example runs as printed.
import contextlib
import io
import re

from conftest import SOURCE_DIR


def test_the_readme_example_runs():
    readme = (SOURCE_DIR / "README.md").read_text(encoding="utf-8")
    section = readme[readme.index("## Python\n") :]
    example = re.search(r"```python\n(.*?)```", section, re.S).group(1)
    output = io.StringIO()
    with contextlib.redirect_stdout(output):
        exec(compile(example, "README.md", "exec"), {})
    # The two-phase states give back their saturation temperature.
    first = output.getvalue().split("]")[0].strip("[ \n").split()
    assert len(first) == 5 and all(abs(float(t) - 5.0) < 1e-6 for t in first)
