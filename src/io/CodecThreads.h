#pragma once
// The image library's OpenEXR codec runs on one thread unless the process sets OpenEXR's
// global thread count, which the library never does. The program neither links OpenEXR nor
// includes its headers: it finds the copy the library brought in and calls its setter. A
// process that may fork sets it only for a while (TExrThreads).

// Sets OpenEXR's thread count to threads (below 2: none besides the caller) when the image
// library brought OpenEXR in; false when it did not (or under a name this does not know).
bool SetExrThreads(int threads);

// OpenEXR on threads threads while the object lives and on the calling thread alone again
// afterwards, so that the process may still fork: a child keeps no threads but believes it does.
class TExrThreads {
 public:
  explicit TExrThreads(int threads) { SetExrThreads(threads); }
  ~TExrThreads() { SetExrThreads(0); }
  TExrThreads(const TExrThreads&) = delete;
  TExrThreads& operator=(const TExrThreads&) = delete;
};
