# Cross build for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVEX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain-common.cmake)

# SSE2 arithmetic in double precision, as on 64-bit: no x87 extended
# intermediates, so the results agree with the other builds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# The C sources (the correctly rounded maths library, third_party/core-math)
# are compiled by clang for the same target: CORE-MATH's log and pow
# compute with 128-bit integers, which gcc does not offer on i686 and clang
# does (_BitInt(128), expanded into 32-bit instructions inline, no run-time
# helpers).  g++ links everything, so clang is never asked to link: the
# compiler checks build a static library instead of a program.
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${QUORVEX_MINGW_TRIPLE})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
