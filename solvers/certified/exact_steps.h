// The one switch between the two builds of the solvers. Normally a step of
// the fixed algorithms whose outcome a certified enclosure settles is taken
// without executing it; building with -DQUORVEX_EXACT_STEPS executes every
// step exactly, as the plain algorithm does. Code chooses between the two
// with `if constexpr (kExactSteps)`, never with preprocessor blocks.
#pragma once

#ifdef QUORVEX_EXACT_STEPS
inline constexpr bool kExactSteps = true;
#else
inline constexpr bool kExactSteps = false;
#endif
