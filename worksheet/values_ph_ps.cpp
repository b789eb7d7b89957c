// Functions of pressure with enthalpy or entropy, in the user's units.
#include "solvers/inverse.h"
#include "worksheet/units.h"
#include "worksheet/values.h"

double valueOfTofPH(double P, double H, int32_t units) {
    return toUserValueT(calcTofPH(fromUserP(P, units), fromUserH(H, units)), units);
}

double valueOfTofPS(double P, double S, int32_t units) {
    return toUserValueT(calcTofPS(fromUserP(P, units), fromUserS(S, units)), units);
}

double valueOfHofPS(double P, double S, int32_t units) {
    return toUserValueH(calcHofPS(fromUserP(P, units), fromUserS(S, units)), units);
}
