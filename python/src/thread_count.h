// How many threads an array call may use: every core this process may run
// on unless set otherwise (quorvex.set_threads, QUORVEX_THREADS).
#pragma once

// The threads of the next array call, at least 1.
int threadCount();

// Sets the threads of array calls; 0 restores the default.
void setThreadCount(int threads);

// The cores this process may run on (its CPU affinity), at least 1.
int availableCores();
