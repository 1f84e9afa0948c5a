#include "io/CodecThreads.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

namespace {

// The loaded OpenEXR library's path and the version in its name: libOpenEXR-3_1.so.30 (or
// libIlmImf-2_5.so.25 before OpenEXR 3) gives "3_1".
struct TExrLibrary {
  std::string path, version;
};

int FindExr(dl_phdr_info* info, std::size_t, void* data) {
  const char* name = info->dlpi_name ? std::strrchr(info->dlpi_name, '/') : nullptr;
  if (!name) return 0;
  for (const char* stem : {"/libOpenEXR-", "/libIlmImf-"}) {
    if (std::strncmp(name, stem, std::strlen(stem)) != 0) continue;
    const char* version = name + std::strlen(stem);
    const char* end = std::strstr(version, ".so");
    if (!end) return 0;
    *static_cast<TExrLibrary*>(data) = {info->dlpi_name, std::string(version, end)};
    return 1;
  }
  return 0;
}

// Imf_<version>::setGlobalThreadCount(int), as the compiler names it.
std::string SetterSymbol(const std::string& version) {
  const std::string space = "Imf_" + version;
  return "_ZN" + std::to_string(space.size()) + space + "20setGlobalThreadCountEi";
}

}  // namespace

bool SetExrThreads(int threads) {
  TExrLibrary exr;
  if (dl_iterate_phdr(FindExr, &exr) == 0) return false;
  void* handle = dlopen(exr.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  auto* setter = reinterpret_cast<void (*)(int)>(dlsym(handle, SetterSymbol(exr.version).c_str()));
  // One thread of its own would only hand the work over: 0 keeps it on the calling thread.
  if (setter) setter(threads > 1 ? threads : 0);
  dlclose(handle);
  return setter != nullptr;
}
