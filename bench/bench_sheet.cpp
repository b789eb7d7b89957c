/*
 * Builds the cells of the two sheets and evaluates them through the worksheet entries with unit
 * code 0. Each row is written in the fixed order TofPH, HofPS, TofPS, HofTP, so a recalculation
 * walks the functions in that pattern. The supercritical builder calls HofTP and SofTP itself to
 * set its ranges.
 */
#include "bench_sheet.h"

#include <cmath>

#include "model/fluid_data.h"
#include "model/model_state.h"
#include "worksheet/functions.h"

std::vector<SheetCell> propertySheet() {
    std::vector<SheetCell> sheet;
    for (int row = 0; row < 100; ++row) {
        // Three decades in 99 steps: row 0 gives 10^0 = 1 and row 99 gives 10^3 = 1000.
        double P = std::pow(10.0, 3.0 * row / 99);  // 1 .. 1000 psia
        for (int k = 0; k < 40; ++k) sheet.push_back({0, P, 20 + 7.0 * k});       // H 20 .. 293
        for (int k = 0; k < 40; ++k) sheet.push_back({1, P, 0.05 + 0.01 * k});   // S 0.05 .. 0.44
        for (int k = 0; k < 10; ++k) sheet.push_back({2, P, 0.1 + 0.03 * k});    // S 0.10 .. 0.37
        // HofTP takes (T, P), so here the pressure is the second argument, unlike in the three
        // cell kinds above.
        for (int k = 0; k < 10; ++k) sheet.push_back({3, -50 + 60.0 * k, P});    // T -50 .. 490
    }
    return sheet;
}

std::vector<SheetCell> supercriticalSheet() {
    Psat(77, 0);  // initialises the model
    const double Tc = g_fluidData.Tc;
    // 1.3 times the absolute critical temperature, taken back to Fahrenheit by subtracting 459.67.
    const double Thigh = 1.3 * g_modelState.TcR - 459.67;
    std::vector<SheetCell> sheet;
    for (int row = 0; row < 100; ++row) {
        const double P = g_fluidData.Pc * std::pow(3.0, row / 99.0);  // Pc .. 3 Pc
        const double H0 = HofTP(Tc, P, 0)->val.num, H1 = HofTP(Thigh, P, 0)->val.num;
        const double S0 = SofTP(Tc, P, 0)->val.num, S1 = SofTP(Thigh, P, 0)->val.num;
        // Dividing by 39 puts both ends in the row: k = 0 gives H0 and k = 39 gives H1. The cells
        // divided by 9 below do the same over 10 cells.
        for (int k = 0; k < 40; ++k) sheet.push_back({0, P, H0 + (H1 - H0) * k / 39});
        for (int k = 0; k < 40; ++k) sheet.push_back({1, P, S0 + (S1 - S0) * k / 39});
        for (int k = 0; k < 10; ++k) sheet.push_back({2, P, S0 + (S1 - S0) * k / 9});
        for (int k = 0; k < 10; ++k) sheet.push_back({3, Tc + (Thigh - Tc) * k / 9, P});
    }
    return sheet;
}

double recalculate(const std::vector<SheetCell>& sheet) {
    double sum = 0;
    for (const SheetCell& c : sheet) {
        switch (c.function) {
            case 0: sum += TofPH(c.a, c.b, 0)->val.num; break;
            case 1: sum += HofPS(c.a, c.b, 0)->val.num; break;
            case 2: sum += TofPS(c.a, c.b, 0)->val.num; break;
            default: sum += HofTP(c.a, c.b, 0)->val.num; break;
        }
    }
    return sum;
}

