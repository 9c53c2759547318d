// The program's arguments, as NUL-separated words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/commandline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<const char*> arguments;
    for (const auto& word : words) {
        arguments.push_back(word.c_str());
    }
    std::string reason;
    const auto line = CommandLine::Parse(arguments, reason);
    // A usage error, and only a usage error, comes with its complaint.
    if (!line != !reason.empty() || (!line && !reason.starts_with("brackenfold: "))) {
        __builtin_trap();
    }
    // A data folder to play from is never an empty name (that would read the working directory).
    if (line && line->dataDirectory && line->dataDirectory->empty()) {
        __builtin_trap();
    }
    // A replay to play or a file to record to is named; headless is only a
    // replay's, and a replay takes neither a seed nor a recording.
    if (line && line->action == CommandLine::Action::kRun &&
        ((line->recordFile && line->recordFile->empty()) ||
         (line->replayFile && line->replayFile->empty()) || (line->headless && !line->replayFile) ||
         (line->replayFile && (line->seed || line->recordFile)))) {
        __builtin_trap();
    }
    // A seed to play is one the same words as a number give again.
    if (line && line->action == CommandLine::Action::kRun && line->seed) {
        const std::string number = std::to_string(*line->seed);
        const char* again[] = {"--seed", number.c_str()};
        const auto parsed = CommandLine::Parse(again, reason);
        if (!parsed || parsed->seed != line->seed) {
            __builtin_trap();
        }
    }
    return 0;
}
