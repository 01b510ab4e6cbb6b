// Sanitizer builds only, linked into every executable: keeps the software graphics driver loaded until the
// process ends. The driver is unloaded when the last GL display closes, and LeakSanitizer, which looks at
// the end, then finds the allocations the driver still held with no module left to name them by: they
// would read as leaks of ours (and no suppression could name them). Resident, its memory stays reachable;
// whatever it truly leaks is named by scripts/lsan.supp.
#include <dlfcn.h>

namespace {
__attribute__((constructor)) void KeepGraphicsDriverLoaded() {
  dlopen(FARSHOT_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);  // a missing driver is nothing to keep
}
}  // namespace
