// Saves one text as the game saves its state and says whether it worked, so
// that a test can put the file on a full or read-only disk.
// Usage: storage_probe <state file> <text>

#include <cstdio>

#include "platform/storage.h"
#include "platform/text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: storage_probe <state file> <text>\n", stderr);
        return 2;
    }
    platform::Storage storage(argv[1]);
    storage.LoadState();
    std::puts(storage.SaveState(platform::Utf8ToUtf16(argv[2])) ? "saved" : "failed");
    return 0;
}
