// Property tables as an engineer builds them, 10,000 mixed cells each: in
// every one of 100 rows of pressures, 40 cells of TofPH over enthalpies, 40
// of HofPS over entropies, 10 of TofPS and 10 of HofTP.
//  - propertySheet: pressures from 1 to 1000 psia, H 20 .. 293 Btu/lbm,
//    S 0.05 .. 0.44 Btu/(lbm R), T -50 .. 490 F;
//  - supercriticalSheet: above the critical point, where cycles of this
//    fluid run: pressures from Pc to 3 Pc, and in each row the enthalpies
//    and entropies from those at Tc to those at 1.3 Tc (absolute) on the
//    row's isobar, temperatures from Tc to 1.3 Tc.
#pragma once

#include <vector>

struct SheetCell {
    int function;  // 0 TofPH, 1 HofPS, 2 TofPS, 3 HofTP
    double a;
    double b;
};

std::vector<SheetCell> propertySheet();
std::vector<SheetCell> supercriticalSheet();

// One recalculation of every cell; returns the sum of the results so that
// nothing is optimised away.
double recalculate(const std::vector<SheetCell>& sheet);
