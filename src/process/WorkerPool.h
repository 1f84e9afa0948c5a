#pragma once
// A few worker threads that row-independent operations split their work among. The calling
// thread takes part and is the only one that reports progress. Work is split by rows (or
// columns, or bands of rows) whose results do not depend on how the split falls, so every
// thread count gives the same bits.
//
// The pool holds as many threads as the machine has cores, capped by the environment
// variable QUINTAVELIO_THREADS, unless SetThreadCount asks for a number.

#include <functional>

// The number of threads work is spread over, the caller included (at least 1).
int WorkerThreads();
// count threads from now on (at most 64); 0 goes back to one per core. Call it between
// operations, never from inside one.
void SetThreadCount(int count);

// Calls body(i) for every i in 0..count-1, spread over the threads; returns when all are done
// and rethrows the first exception a body raised. A call from inside another (a body, or a
// progress report that lets window events through) runs on the calling thread alone.
void ParallelFor(int count, const std::function<void(int)>& body);

// As ParallelFor, calling wait() on the calling thread every few milliseconds while it waits
// for the other threads to finish.
void ParallelFor(int count, const std::function<void(int)>& body, const std::function<void()>& wait);
