#pragma once
// Standard error sent to /dev/null while the object lives: the image library's TIFF code
// reports every EXIF tag it does not know there, and the command-line modes speak only for
// themselves, through Write.

#include <string>

class TQuietStandardError {
 public:
  TQuietStandardError();
  ~TQuietStandardError();
  TQuietStandardError(const TQuietStandardError&) = delete;
  TQuietStandardError& operator=(const TQuietStandardError&) = delete;

  // One line on the real standard error.
  void Write(const std::string& line) const;
  bool IsTerminal() const;

 private:
  int saved;
};
