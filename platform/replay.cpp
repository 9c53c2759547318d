/*
 * Reads replay text into a Replay, writes its header lines, and turns key and axis codes into the
 * names the text uses and back. A Reader walks the text a line at a time: ReadHeader takes the
 * four header lines, then ReadItem takes each later line and hands events to ReadEvent. Every
 * failed check goes through Fail, which puts the line number in front; parsing stops there, so
 * Read reports the first complaint. ReplayHeader writes the lines ReadHeader expects.
 */
#include "platform/replay.h"

#include <charconv>
#include <cmath>

#include "platform/input.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr std::string_view kMagic = "brackenfold-replay";
// Keys with no name are written as this prefix and the decimal code; KeyNamed takes such a name
// back only for codes from 0 below Input::kKeyCount.
constexpr std::string_view kCodePrefix = "code";
// Pointer positions beyond this are not from any window.
constexpr float kMaxCoordinate = 1e6f;

struct NamedKey {
    int code;
    std::string_view name;
};

// Both lookups go through this table in order, so if a code or name appeared twice only its first
// entry would be used.
constexpr NamedKey kNamedKeys[] = {
    {key::kMouseLeft, "mouse"},
    {key::kEscape, "escape"},
    {key::kSpace, "space"},
    {key::kLeft, "left"},
    {key::kUp, "up"},
    {key::kRight, "right"},
    {key::kDown, "down"},
    {key::kTab, "tab"},
    {key::kEnter, "enter"},
    {key::kShift, "shift"},
    {key::kBackspace, "backspace"},
    {pad::kA, "pad-a"},
    {pad::kB, "pad-b"},
    {pad::kX, "pad-x"},
    {pad::kY, "pad-y"},
    {pad::kLeftShoulder, "pad-lb"},
    {pad::kRightShoulder, "pad-rb"},
    {pad::kBack, "pad-back"},
    {pad::kStart, "pad-start"},
    {pad::kGuide, "pad-guide"},
    {pad::kLeftThumb, "pad-ls"},
    {pad::kRightThumb, "pad-rs"},
    {pad::kDpadUp, "pad-up"},
    {pad::kDpadRight, "pad-right"},
    {pad::kDpadDown, "pad-down"},
    {pad::kDpadLeft, "pad-left"},
};

// Indexed by axis number, so the order fixes which number each name reads as.
constexpr std::string_view kAxisNames[pad::kAxisCount] = {
    "left-x", "left-y", "right-x", "right-y", "left-trigger", "right-trigger",
};

// Only upper-case letters and digits name themselves, so KeyNamed refuses "d".
bool IsLetterOrDigit(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: empty text, a leading blank or '+', trailing characters
    // or an out-of-range value give nothing, so seed -1 is refused.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseCoordinate(std::string_view text) {
    const auto value = DecimalFloat(text);
    // NaN, infinities and magnitudes above 1e6 are refused, so 1000000 passes and 1000001 does
    // not.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > kMaxCoordinate) {
        return std::nullopt;
    }
    return value;
}

// Splits off the first word of `rest` (up to a blank) and leaves the remainder,
// without its leading blank, in `rest`.
std::string_view NextWord(std::string_view& rest) {
    // "press D" gives "press" and leaves "D"; with no blank the word is everything; two blanks in
    // a row give an empty word.
    const auto blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    return word;
}

bool HasControlCharacters(std::string_view text) {
    for (const char c : text) {
        // Tab counts too; bytes from 128 up, as in UTF-8 text, pass.
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            return true;
        }
    }
    return false;
}

// Reads the text line by line, numbering lines from 1, and keeps the first
// complaint.
class Reader {
  public:
    explicit Reader(std::string_view text) : rest_(text) {}

    std::optional<Replay> Read(std::string& error);

  private:
    bool NextLine(std::string_view& line);
    bool Fail(const std::string& what);
    // The next line of the header, which must be there.
    bool HeaderLine(std::string_view& line, std::string_view name);
    bool ReadHeader();
    bool ReadItem(std::string_view line);
    bool ReadEvent(int tick, std::string_view name, std::string_view arguments);

    std::string_view rest_;
    int number_ = 0;
    std::string error_;
    Replay replay_;
    // Set by the end line: any later event is an error, and so is a text that never sets it.
    bool ended_ = false;
};

bool Reader::Fail(const std::string& what) {
    error_ = "line " + std::to_string(number_) + ": " + what;
    return false;
}

bool Reader::NextLine(std::string_view& line) {
    if (rest_.empty()) {
        return false;
    }
    // Counted before any check, so every complaint about this line carries its number.
    ++number_;
    const auto end = rest_.find('\n');
    // The line is still taken and the text emptied, but Read fails on the stored error.
    if (end == std::string_view::npos) {
        // A save that was cut off leaves a last line without its line end.
        line = rest_;
        rest_ = {};
        return Fail("cut short: the last line has no line end");
    }
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    // A Windows line end loses its carriage return here, before the control check, so CRLF text
    // reads like LF text.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    if (HasControlCharacters(line)) {
        return Fail("garbled: it holds control characters");
    }
    return true;
}

std::optional<Replay> Reader::Read(std::string& error) {
    if (rest_.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (rest_.size() > Replay::kMaxBytes) {
        error = "the file is too large to be a replay";
        return std::nullopt;
    }
    bool good = ReadHeader();
    std::string_view line;
    while (good && NextLine(line)) {
        good = ReadItem(line);
    }
    // NextLine ends the loop both when the text runs out and when it fails; only a stored error
    // tells the second.
    if (good && !error_.empty()) {
        good = false;
    }
    if (good && !ended_) {
        error_ = "cut short: the file ends before its end line";
        good = false;
    }
    if (!good) {
        error = error_;
        return std::nullopt;
    }
    return std::move(replay_);
}

bool Reader::HeaderLine(std::string_view& line, std::string_view name) {
    if (NextLine(line)) {
        return true;
    }
    if (error_.empty()) {
        ++number_;
        Fail("cut short: no '" + Printable(name) + "' line");
    }
    return false;
}

bool Reader::ReadHeader() {
    std::string_view line;
    if (!NextLine(line)) {
        return false;
    }
    std::string_view rest = line;
    if (NextWord(rest) != kMagic) {
        return Fail("not a Brackenfold replay");
    }
    const auto format = ParseNumber<int>(rest);
    if (!format) {
        return Fail("no format number after '" + std::string(kMagic) + "'");
    }
    // The number is parsed, not compared as text, so '01' is read as format 1; the message echoes
    // what was written.
    if (*format != Replay::kFormat) {
        return Fail("replay format " + Printable(rest) + ", this program reads format " +
                    std::to_string(Replay::kFormat));
    }
    if (!HeaderLine(line, "program")) {
        return false;
    }
    rest = line;
    // The version must be one word with nothing after it.
    if (NextWord(rest) != "program" || rest.empty() || rest.find(' ') != std::string_view::npos) {
        return Fail("expected 'program <version>'");
    }
    replay_.program = rest;
    if (!HeaderLine(line, "seed")) {
        return false;
    }
    rest = line;
    const bool isSeed = NextWord(rest) == "seed";
    // Parsed even when the word is wrong, so both faults share one message; 4294967296 overflows
    // the type and is refused.
    const auto seed = ParseNumber<std::uint32_t>(rest);
    if (!isSeed || !seed) {
        return Fail("expected 'seed <0 to 4294967295>'");
    }
    replay_.seed = *seed;
    if (!HeaderLine(line, "fingerprint")) {
        return false;
    }
    rest = line;
    // Exactly 16 lower-case hexadecimal digits; upper-case ones are refused.
    if (NextWord(rest) != "fingerprint" || rest.size() != 16 ||
        rest.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return Fail("expected 'fingerprint <16 hexadecimal digits>'");
    }
    replay_.fingerprint = rest;
    return true;
}

bool Reader::ReadItem(std::string_view line) {
    // Comments and blank lines are allowed anywhere after the header, even after the end line.
    if (line.empty() || line.starts_with('#')) {
        return true;
    }
    if (ended_) {
        return Fail("there is more after the end line");
    }
    std::string_view rest = line;
    const auto tick = ParseNumber<int>(NextWord(rest));
    if (!tick || *tick < 0 || *tick > Replay::kMaxTick) {
        return Fail("expected a tick (0 to " + std::to_string(Replay::kMaxTick) +
                    ") to start the line");
    }
    // Ticks may repeat but not fall; the end line is checked against the last event as well, so it
    // cannot come before it.
    const int previous = replay_.events.empty() ? 0 : replay_.events.back().tick;
    if (*tick < previous) {
        return Fail("tick " + std::to_string(*tick) + " comes after tick " +
                    std::to_string(previous));
    }
    const std::string_view name = NextWord(rest);
    if (name == "end") {
        ended_ = true;
        replay_.endTick = *tick;
        // Everything after "end" is kept as written and may be empty.
        replay_.endState = rest;
        return true;
    }
    return ReadEvent(*tick, name, rest);
}

bool Reader::ReadEvent(int tick, std::string_view name, std::string_view arguments) {
    ReplayEvent event;
    event.tick = tick;
    if (name == "press" || name == "release") {
        // The whole remainder must be one key name, so "press D x" fails.
        const auto code = KeyNamed(arguments);
        if (!code) {
            return Fail("'" + Printable(arguments) + "' is not a key");
        }
        event.kind = name == "press" ? ReplayEvent::Kind::kPress : ReplayEvent::Kind::kRelease;
        event.code = *code;
    } else if (name == "mouse") {
        const auto x = ParseCoordinate(NextWord(arguments));
        const auto y = ParseCoordinate(NextWord(arguments));
        if (!x || !y || !arguments.empty()) {
            return Fail("expected 'mouse <x> <y>'");
        }
        event.kind = ReplayEvent::Kind::kMouse;
        event.x = *x;
        event.y = *y;
    } else if (name == "axis") {
        const auto axis = AxisNamed(NextWord(arguments));
        const auto value = ParseCoordinate(arguments);
        // The value is the rest of the line and must lie in -1 to 1, both ends included.
        if (!axis || !value || *value < -1 || *value > 1) {
            return Fail("expected 'axis <name> <-1 to 1>'");
        }
        event.kind = ReplayEvent::Kind::kAxis;
        event.code = *axis;
        event.x = *value;
    } else if (name == "focus-lost") {
        if (!arguments.empty()) {
            return Fail("'focus-lost' takes nothing after it");
        }
        event.kind = ReplayEvent::Kind::kFocusLost;
    } else if (name == "check") {
        if (arguments.empty()) {
            return Fail("'check' needs what was reported");
        }
        event.kind = ReplayEvent::Kind::kCheck;
        // Kept verbatim, blanks and all, to be checked when the game plays again.
        event.text = arguments;
    } else {
        return Fail("'" + Printable(name) + "' is not an event");
    }
    replay_.events.push_back(std::move(event));
    return true;
}

}  // namespace

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
    return Reader(text).Read(error);
}

std::optional<std::string> ReplayMismatch(const Replay& replay, std::string_view program,
                                          std::string_view fingerprint) {
    // The program is compared first, so a replay from another version reports that even when its
    // data differs too.
    if (replay.program != program) {
        return "it was recorded by Brackenfold " + Printable(replay.program) + ", and this is " +
               std::string(program);
    }
    if (replay.fingerprint != fingerprint) {
        return "it was recorded with another city map or other game data (fingerprint " +
               Printable(replay.fingerprint) + ", here " + std::string(fingerprint) + ")";
    }
    return std::nullopt;
}

std::string ReplayHeader(std::string_view program, std::uint32_t seed,
                         std::string_view fingerprint) {
    // Each line ends with a line end, which NextLine requires of every line.
    return std::string(kMagic) + " " + std::to_string(Replay::kFormat) + "\nprogram " +
           std::string(program) + "\nseed " + std::to_string(seed) + "\nfingerprint " +
           std::string(fingerprint) + "\n";
}

std::string KeyName(int code) {
    // Letters and digits are tried first and named by their own character: 68 gives "D".
    if (IsLetterOrDigit(code)) {
        return std::string(1, static_cast<char>(code));
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == code) {
            return std::string(named.name);
        }
    }
    // Any other code gets the prefix, as 186 gives "code186"; a negative code gives a name
    // KeyNamed refuses.
    return std::string(kCodePrefix) + std::to_string(code);
}

std::optional<int> KeyNamed(std::string_view name) {
    if (name.size() == 1 && IsLetterOrDigit(name[0])) {
        return name[0];
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == name) {
            return named.code;
        }
    }
    if (name.starts_with(kCodePrefix)) {
        // "code" alone leaves an empty number and is refused, like "code+5".
        const auto code = ParseNumber<int>(name.substr(kCodePrefix.size()));
        if (code && *code >= 0 && *code < Input::kKeyCount) {
            return code;
        }
    }
    return std::nullopt;
}

std::string_view AxisName(int axis) {
    return axis >= 0 && axis < pad::kAxisCount ? kAxisNames[axis] : std::string_view();
}

std::optional<int> AxisNamed(std::string_view name) {
    for (int axis = 0; axis < pad::kAxisCount; ++axis) {
        if (kAxisNames[axis] == name) {
            return axis;
        }
    }
    return std::nullopt;
}

}  // namespace platform
