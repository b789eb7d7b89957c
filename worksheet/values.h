// The nineteen worksheet functions as plain calculations: arguments in the
// user's units and the unit-system code in, the result in the user's units
// out. The exported worksheet functions wrap these in the defined
// floating-point state and the result record; other front ends (the Python
// module, the Calc add-in) call them directly, under the same
// floating-point state, and so get the same bits.
#pragma once

#include <cstdint>

// Functions of temperature and volume.
double valueOfPofTV(double T, double V, int32_t units);
double valueOfHofTV(double T, double V, int32_t units);
double valueOfSofTV(double T, double V, int32_t units);
double valueOfZofTV(double T, double V, int32_t units);

// Saturation line.
double valueOfPsat(double Ts, int32_t units);
double valueOfTsat(double Ps, int32_t units);
double valueOfVf(double Ts, int32_t units);
double valueOfVg(double Ts, int32_t units);
double valueOfHf(double Ts, int32_t units);
double valueOfHg(double Ts, int32_t units);
double valueOfSf(double Ts, int32_t units);
double valueOfSg(double Ts, int32_t units);

// Functions of temperature and pressure.
double valueOfVofTP(double T, double P, int32_t units);
double valueOfHofTP(double T, double P, int32_t units);
double valueOfSofTP(double T, double P, int32_t units);
double valueOfZofTP(double T, double P, int32_t units);

// Functions of pressure with enthalpy or entropy.
double valueOfTofPH(double P, double H, int32_t units);
double valueOfTofPS(double P, double S, int32_t units);
double valueOfHofPS(double P, double S, int32_t units);
