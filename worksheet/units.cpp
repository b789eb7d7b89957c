// The converters that store their value in the result record.
#include "worksheet/units.h"

#include "worksheet/result.h"

XLOPER* toUserT(double x, int32_t units) { return numResult(toUserValueT(x, units)); }
XLOPER* toUserP(double x, int32_t units) { return numResult(toUserValueP(x, units)); }
XLOPER* toUserV(double x, int32_t units) { return numResult(toUserValueV(x, units)); }
XLOPER* toUserH(double x, int32_t units) { return numResult(toUserValueH(x, units)); }
XLOPER* toUserS(double x, int32_t units) { return numResult(toUserValueS(x, units)); }
