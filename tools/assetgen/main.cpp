// Draws, writes and synthesises the game's data directory.
//   assetgen DIR                   writes every data file into DIR
//   assetgen --contact-sheet FILE  writes one PNG showing all of the art
#include <cstdio>
#include <exception>
#include <string>

#include "contactsheet.h"
#include "files.h"
#include "generate.h"

int main(int argc, char** argv) {
    try {
        std::string first = argc > 1 ? argv[1] : "";
        if (argc == 3 && first == "--contact-sheet") {
            assetgen::Assets assets = assetgen::BuildAssets();
            assetgen::WriteFile(argv[2], assetgen::EncodePng(assetgen::MakeContactSheet(assets)));
            return 0;
        }
        if (argc == 2 && first.rfind("--", 0) != 0) {
            assetgen::WriteAssets(assetgen::BuildAssets(), first);
            return 0;
        }
        std::fprintf(stderr, "usage: assetgen DIR | assetgen --contact-sheet FILE.png\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
