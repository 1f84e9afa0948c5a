#pragma once
// The image library's OpenEXR codec runs on one thread unless the process sets OpenEXR's
// global thread count, which the library never does. The program neither links OpenEXR nor
// includes its headers: it finds the copy the library brought in and calls its setter. Only
// for a process that never forks afterwards.

// Sets OpenEXR's thread count to threads (below 2: none besides the caller) when the image library brought OpenEXR in; false
// when it did not (or under a name this does not know).
bool SetExrThreads(int threads);
