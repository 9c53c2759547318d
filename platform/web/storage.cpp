/*
 * Keeps the saved file under kFolder and, once each write is done, calls the page's
 * Module.keepState.
 */
#include "platform/web/storage.h"

#include <emscripten.h>

#include <string>

namespace platform::web {

Storage::Storage(const char* fileName)
    : platform::Storage(std::filesystem::path(kFolder) / fileName) {}

void Storage::Written() {
    EM_ASM(Module.keepState(););
}

}  // namespace platform::web
