/*
 * Defines g_result, the one record numResult overwrites and returns on each call.
 */
#include "worksheet/result.h"

XLOPER g_result = {};
