/*
 * Replaces a file by writing the new version into a hidden temporary file beside it, copying the
 * old file's mode, flushing to disk and renaming over the target, so the target holds either the
 * old contents or the complete new ones. Any failure or exception removes the temporary file.
 */
#include "io/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

// Creates a new, empty file beside target; empty name when that is impossible. The name is
// hidden and ends in "~", so that one left behind by a killed save is never taken for a picture.
std::string CreateTempBeside(const std::string& target) {
  const std::filesystem::path path(target);
  std::random_device seed;
  std::mt19937 random(seed());
  // Up to 16 random names are tried. O_EXCL makes creation fail on a name that already exists, and
  // any other error ends the attempts.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x~", unsigned(random()));
    const std::string name = (path.parent_path() / ("." + path.filename().string() + suffix)).string();
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

bool KeepModeOf(const std::string& target, const std::string& name) {
  struct stat old;
  // A target that does not exist yet, or is not a regular file, keeps the default mode and counts
  // as success.
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
  return chmod(name.c_str(), old.st_mode & 07777) == 0;
}

bool FlushToDisk(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  return close(fd) == 0 && flushed;
}

}  // namespace

bool WriteThroughTempFile(const std::string& target, const std::function<bool(const std::string& tempName)>& writer) {
  const std::string temp = CreateTempBeside(target);
  if (temp.empty()) return false;
  bool done = false;
  try {
    // The steps run in order and stop at the first failure. The rename comes last, so the target
    // is replaced only by a complete, flushed file.
    done =
        writer(temp) && KeepModeOf(target, temp) && FlushToDisk(temp) && std::rename(temp.c_str(), target.c_str()) == 0;
  } catch (...) {
    // The temporary file is removed before the writer's exception is passed on.
    std::remove(temp.c_str());
    throw;
  }
  if (!done) std::remove(temp.c_str());
  return done;
}

bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried, and a partial write continues from where it stopped. A
    // zero-byte write counts as failure, so the loop cannot spin forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}
