# The package quorvex: the extension module's functions, with names for the
# unit codes. Its docstring (help(quorvex)) is the extension module's, made
# from the add-in's function table.
import enum as _enum

from . import _quorvex
from ._quorvex import *  # noqa: F401,F403  (the nineteen functions, set_threads, get_threads, unit_systems)

__doc__ = _quorvex.__doc__
__version__ = _quorvex.__version__


class Units(_enum.IntEnum):
    """The unit systems by name, for the keyword units (code 7, like 0, is US customary)."""

    US_CUSTOMARY = 0  # °F, psia, ft³/lbm, Btu/lbm, Btu/(lbm·°R)
    C_BAR = 1  # °C, bar, m³/kg, kJ/kg, kJ/(kg·K)
    F_PSIG = 2  # °F, psig, ft³/lbm, Btu/lbm, Btu/(lbm·°R)
    K_MPA = 3  # K, MPa, m³/kg, kJ/kg, kJ/(kg·K)
    C_KPA = 4  # °C, kPa, m³/kg, kJ/kg, kJ/(kg·K)
    C_BAR_KCAL = 5  # °C, bar, m³/kg, kcal/kg, kcal/(kg·K)
    C_KGF_KCAL = 6  # °C, kgf/cm², m³/kg, kcal/kg, kcal/(kg·K)


__all__ = list(_quorvex.__all__) + ["Units"]
