/*
 * Mutates PNG and JPEG files while keeping their structure. MutatePicture picks the format from
 * the first bytes, and the format's reader splits the file into chunks or segments. One weighted
 * mutation changes that list, and the writer frames it again with fresh lengths and, for PNG,
 * fresh CRC-32 checksums. Bytes inside a chunk, a segment or the inflated image data are changed
 * through the ByteMutator passed in, with a cap on how far they grow. One call in twenty, and
 * every result that is empty or too large, falls back to the plain byte mutator on the whole file.
 */
#include "picturemutator.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {
namespace {

using Random = std::mt19937;

// Both readers take a file that starts with these bytes and skip them, and both writers put them
// back in front.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegStart = "\xFF\xD8";
// Inflated image data beyond this is not mutated: the decoder refuses more
// than a few pixels' worth of it anyway in a fuzzer's short inputs.
constexpr std::size_t kMaxImageData = 1 << 20;
// The largest payload a JPEG segment can hold: its 16-bit length counts its own two bytes, so
// 65535 - 2.
constexpr std::size_t kMaxSegment = 65533;

// Gives a value in [0, count) from one draw of the generator; count must be positive.
int Pick(Random& random, int count) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
}

// Reads four bytes big-endian; the caller must pass at least four bytes.
std::uint32_t Get32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
}

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

// Writes only the low 16 bits of value, most significant byte first.
void Put16(std::string& out, std::size_t value) {
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

// `bytes` changed by the byte mutator, grown by at most `room`.
std::string Mutated(std::string bytes, std::size_t room, const ByteMutator& mutate) {
    // The mutator sees the old size and may write up to size + room bytes, and its returned size
    // is clamped to that too before the spare byte is cut off. For 10 bytes and room 32 the buffer
    // is 43 bytes and the result at most 42.
    const std::size_t size = bytes.size();
    bytes.resize(size + room + 1);  // never empty, so data() is a real buffer
    const std::size_t mutatedSize =
        mutate(reinterpret_cast<std::uint8_t*>(bytes.data()), size, size + room);
    bytes.resize(std::min(mutatedSize, size + room));
    return bytes;
}

// Each byte is the low eight bits of one mt19937 draw.
std::string RandomBytes(Random& random, std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// With a small window and little memory: zlib's defaults would allocate and
// touch a quarter of a megabyte for every mutation, which costs the fuzzer
// more than the decoding it is there for.
std::string Deflate(const std::string& raw) {
    z_stream stream{};
    // Window bits 12 and memory level 4; a failed init gives empty output, which is then stored as
    // empty image data.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 12, 4, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // The buffer is deflateBound's worst case for these settings, so the single Z_FINISH call
    // below can write the whole stream without a loop.
    std::string packed(deflateBound(&stream, static_cast<uLong>(raw.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    // What is left of avail_out was never written, so it is cut off.
    packed.resize(packed.size() - stream.avail_out);
    deflateEnd(&stream);
    return packed;
}

// As much as inflates, up to kMaxImageData; damaged data gives what came
// before the damage. Grown as it inflates, for the same reason.
std::string Inflate(const std::string& packed) {
    std::string raw;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return raw;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    // Output goes through a 4 KiB piece that is appended to raw, so the string grows with the real
    // output instead of being sized up front.
    char piece[4096];
    int status = Z_OK;
    // Stops at the stream's end or on any error, when status is no longer Z_OK, or once the cap is
    // reached. Each piece is appended before the status is tested, so what came before the damage
    // is kept.
    while (status == Z_OK && raw.size() < kMaxImageData) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        raw.append(piece, sizeof piece - stream.avail_out);
        if (stream.avail_out == sizeof piece) {
            break;  // no progress: the input is used up
        }
    }
    inflateEnd(&stream);
    // The last piece can carry raw up to 4095 bytes past the cap; this cuts it back.
    raw.resize(std::min(raw.size(), kMaxImageData));
    return raw;
}

// ---- PNG ----

struct Chunk {
    std::string type;
    std::string data;
};

// Splits what follows the signature into length, type, data and CRC records, and ignores the
// stored CRCs because WriteChunks computes new ones. A length beyond what is left is cut to the
// bytes after the length and type, so a truncated file still yields its last chunk. Fewer than 8
// bytes left end the loop.
std::vector<Chunk> ReadChunks(std::string_view bytes) {
    std::vector<Chunk> chunks;
    bytes.remove_prefix(kPngSignature.size());
    while (bytes.size() >= 8) {
        const std::size_t length = std::min<std::size_t>(Get32(bytes), bytes.size() - 8);
        chunks.push_back({std::string(bytes.substr(4, 4)), std::string(bytes.substr(8, length))});
        // Skips the length, type, data and CRC; the min stops a chunk with no whole CRC from
        // moving past the end.
        bytes.remove_prefix(std::min(bytes.size(), 8 + length + 4));
    }
    return chunks;
}

// The CRC covers the type and the data, not the length. Types are written as they are, and
// ChunkOffsets agrees with this framing only while every type has four bytes.
std::string WriteChunks(const std::vector<Chunk>& chunks) {
    std::string out(kPngSignature);
    for (const Chunk& chunk : chunks) {
        Put32(out, static_cast<std::uint32_t>(chunk.data.size()));
        const std::size_t start = out.size();
        out += chunk.type;
        out += chunk.data;
        Put32(out, static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                             static_cast<uInt>(out.size() - start))));
    }
    return out;
}

// Where every chunk of a file starts, so that one can be damaged after writing.
std::vector<std::size_t> ChunkOffsets(const std::vector<Chunk>& chunks) {
    std::vector<std::size_t> offsets;
    std::size_t at = kPngSignature.size();
    for (const Chunk& chunk : chunks) {
        offsets.push_back(at);
        // 12 is the length, the type and the CRC, four bytes each.
        at += 12 + chunk.data.size();
    }
    return offsets;
}

// Uses the same small-window deflate as the image data.
std::string Zlib(std::string_view text) {
    return Deflate(std::string(text));
}

// One chunk of every kind libpng knows, with data that suits a small
// picture, and a private one: inserted, they reach every chunk handler. Only
// the chosen one is made.
Chunk SampleChunk(Random& random) {
    using namespace std::string_literals;
    // 22 choices: cases 0 to 20, and the default for the private chunk.
    switch (Pick(random, 22)) {
        case 0: return {"PLTE", RandomBytes(random, 3 * (1 + Pick(random, 256)))};
        case 1: return {"tRNS", RandomBytes(random, 1 + Pick(random, 6))};
        case 2: return {"gAMA", "\x00\x00\xB1\x8F"s};
        case 3: return {"cHRM", RandomBytes(random, 32)};
        case 4: return {"sRGB", std::string(1, static_cast<char>(Pick(random, 5)))};
        // The keyword and its terminator, then compression method 0, then the compressed profile
        // bytes.
        case 5: return {"iCCP", "profile\0\0"s + Zlib(RandomBytes(random, 132))};
        case 6: return {"sBIT", RandomBytes(random, 1 + Pick(random, 4))};
        case 7: return {"bKGD", RandomBytes(random, 1 + Pick(random, 6))};
        case 8: return {"hIST", RandomBytes(random, 2 * (1 + Pick(random, 16)))};
        case 9: return {"pHYs", "\x00\x00\x0B\x13\x00\x00\x0B\x13\x01"s};
        case 10: return {"sPLT", "palette\0\x08"s + RandomBytes(random, 6 * (1 + Pick(random, 8)))};
        case 11: return {"tIME", "\x07\xE8\x01\x02\x03\x04\x05"s};
        case 12: return {"tEXt", "Title\0picture"s};
        // Between 64 and 4159 repeated bytes, which compress to a few bytes and inflate to far
        // more.
        case 13: return {"zTXt", "Comment\0\0"s + Zlib(std::string(64 + Pick(random, 4096), 'z'))};
        case 14: return {"iTXt", "Title\0\0\0en\0Title\0picture"s};
        case 15: return {"iTXt", "Title\0\1\0en\0Title\0"s + Zlib("picture")};
        case 16: return {"eXIf", "MM\0*\0\0\0\x08\0\0"s};
        case 17: return {"oFFs", RandomBytes(random, 9)};
        case 18: return {"pCAL", "cal\0\0\0\0\0\0\0\0\x01\0\x01m\0\x31"s};
        case 19: return {"sCAL", "\x01\x31\0\x31"s};
        case 20: return {"sTER", std::string(1, '\0')};
        // Pick(random, 64) can be 0, so the private chunk may be empty.
        default: return {"prIv", RandomBytes(random, Pick(random, 64))};
    }
}

// A header for a small picture of a random valid kind, and image data of
// exactly its size, so that the decoder reaches every row conversion.
void NewPicture(std::vector<Chunk>& chunks, Random& random) {
    struct Kind {
        int colour;
        int channels;
        std::vector<int> depths;
    };
    const Kind kinds[] = {{0, 1, {1, 2, 4, 8, 16}},
                          {2, 3, {8, 16}},
                          {3, 1, {1, 2, 4, 8}},
                          {4, 2, {8, 16}},
                          {6, 4, {8, 16}}};
    // Five kinds, one for each PNG colour type, each paired with its channel count and allowed
    // depths.
    const Kind& kind = kinds[Pick(random, std::size(kinds))];
    const int depth = kind.depths[Pick(random, static_cast<int>(kind.depths.size()))];
    // Width and height each run from 1 to 24.
    const std::uint32_t width = 1 + Pick(random, 24);
    const std::uint32_t height = 1 + Pick(random, 24);
    // About one picture in three is interlaced.
    const bool interlaced = Pick(random, 3) == 0;
    std::string header;
    Put32(header, width);
    Put32(header, height);
    header += {static_cast<char>(depth), static_cast<char>(kind.colour), '\0', '\0',
               static_cast<char>(interlaced)};
    // Rows of the whole picture, or of every pass: a generous size either way.
    const std::size_t rowBytes = (width * kind.channels * depth + 7) / 8 + 1;
    // Doubled when interlaced, to cover the extra rows and filter bytes of the seven passes.
    std::string raw = RandomBytes(random, rowBytes * height * (interlaced ? 2 : 1));
    for (std::size_t at = 0; at < raw.size(); at += rowBytes) {
        // This falls at each row's first byte in a plain picture; every other byte stays random.
        raw[at] = static_cast<char>(Pick(random, 5));  // a valid filter type
    }
    std::vector<Chunk> fresh = {{"IHDR", header}};
    if (kind.colour == 3) {
        fresh.push_back({"PLTE", RandomBytes(random, 3 * (1 + Pick(random, 256)))});
    }
    // The old ancillary chunks stay, before the new image data.
    for (const Chunk& chunk : chunks) {
        // Every chunk except the four critical ones keeps its order, so ancillary chunks that came
        // after the old image data now come before the new one.
        if (chunk.type != "IHDR" && chunk.type != "IDAT" && chunk.type != "IEND" &&
            chunk.type != "PLTE") {
            fresh.push_back(chunk);
        }
    }
    fresh.push_back({"IDAT", Deflate(raw)});
    fresh.push_back({"IEND", ""});
    // The caller's list is replaced wholesale.
    chunks = std::move(fresh);
}

// The image data inflated, changed, and deflated again into one chunk where
// the first one was.
void MutateImageData(std::vector<Chunk>& chunks, Random& random, const ByteMutator& mutate) {
    // The data of all IDAT chunks is joined into one zlib stream, since PNG splits a single stream
    // across them; first keeps the index of the first one.
    std::string packed;
    std::size_t first = chunks.size();
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].type == "IDAT") {
            first = std::min(first, i);
            packed += chunks[i].data;
        }
    }
    // Without an IDAT nothing changes.
    if (first == chunks.size()) {
        return;
    }
    std::string raw = Inflate(packed);
    // Growth is at most 64 bytes and never past the inflate cap.
    raw = Mutated(std::move(raw), std::min<std::size_t>(64, kMaxImageData - raw.size()), mutate);
    // Erasing every IDAT leaves all chunks before the first one in place, so first is still the
    // right place to insert.
    std::erase_if(chunks, [](const Chunk& chunk) { return chunk.type == "IDAT"; });
    std::string data = Deflate(raw);
    // Image data split over two chunks, as encoders do for large pictures.
    if (Pick(random, 4) == 0 && data.size() > 1) {
        // split runs from 1 to size - 1, so neither half is empty.
        const std::size_t split = 1 + Pick(random, static_cast<int>(data.size() - 1));
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(first),
                      {{"IDAT", data.substr(0, split)}, {"IDAT", data.substr(split)}});
    } else {
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(first), {"IDAT", data});
    }
}

std::string MutatePng(std::string_view bytes, std::size_t maxSize, Random& random,
                      const ByteMutator& mutate) {
    std::vector<Chunk> chunks = ReadChunks(bytes);
    if (chunks.empty()) {
        // A file with no whole chunk gets an empty IHDR, so that every pick below has a chunk to
        // choose from.
        chunks.push_back({"IHDR", ""});
    }
    // Chunks after the first, so that the header mostly stays where it must be.
    const auto count = [&] { return static_cast<int>(chunks.size()); };
    // A position from 1 to count - 1, or 1 when there is one chunk, so inserts and drops leave
    // index 0 alone.
    const auto later = [&] { return 1 + Pick(random, std::max(1, count() - 1)); };
    const auto any = [&] { return Pick(random, count()); };
    enum { kData, kImage, kPicture, kInsert, kRepeat, kDrop, kSwap, kLength, kChecksum };
    // Weights in the order of the enum; they sum to 100, so kData is chosen 25 times in 100.
    static constexpr int kWeights[] = {25, 20, 10, 16, 5, 8, 7, 6, 3};
    std::discrete_distribution<int> kind(std::begin(kWeights), std::end(kWeights));
    const int mutation = kind(random);
    switch (mutation) {
        case kData: {
            // any() can pick any chunk, the header included.
            Chunk& chunk = chunks[any()];
            if (chunk.type == "IDAT") {
                // An IDAT is never changed in compressed form: all the image data is mutated as
                // one stream.
                MutateImageData(chunks, random, mutate);
            } else {
                chunk.data = Mutated(std::move(chunk.data), 32, mutate);
            }
            break;
        }
        case kImage: MutateImageData(chunks, random, mutate); break;
        case kPicture: NewPicture(chunks, random); break;
        case kInsert:
            chunks.insert(chunks.begin() + std::min(later(), count()), SampleChunk(random));
            break;
        case kRepeat: {
            const Chunk copy = chunks[any()];
            chunks.insert(chunks.begin() + std::min(later(), count()), copy);
            break;
        }
        case kDrop:
            if (chunks.size() > 1) {
                // With two or more chunks, later() is below the count, so the erase is in range
                // and the first chunk stays.
                chunks.erase(chunks.begin() + later());
            }
            break;
        // Both picks may be the same chunk, which leaves the list as it was; a swap can also move
        // IHDR from the front.
        case kSwap: std::swap(chunks[any()], chunks[any()]); break;
        // kLength and kChecksum leave the list alone; they damage the written bytes below.
        default: break;
    }
    std::string out = WriteChunks(chunks);
    // A length or checksum that lies, to reach the paths that refuse them.
    const std::size_t at = ChunkOffsets(chunks)[any()];
    if (mutation == kLength) {
        const std::uint32_t lengths[] = {0x7FFFFFFF, 0xFFFFFFFF,
                                         static_cast<std::uint32_t>(random()),
                                         Get32(std::string_view(out).substr(at)) + 1};
        std::string length;
        Put32(length, lengths[Pick(random, std::size(lengths))]);
        out.replace(at, 4, length);
    } else if (mutation == kChecksum) {
        // end is just past the chunk's CRC; XOR with a mask from 1 to 255 always changes the CRC's
        // last byte.
        const std::size_t end = at + 12 + Get32(std::string_view(out).substr(at));
        out[end - 1] = static_cast<char>(out[end - 1] ^ (1 + Pick(random, 255)));
    }
    // An empty result makes MutatePicture use the plain byte mutator instead.
    return out.size() <= maxSize ? out : std::string();
}

// ---- JPEG ----

struct Segment {
    // The marker's code without its leading 0xFF.
    std::uint8_t marker;
    std::string payload;  // after the length
    std::string scan;     // the entropy-coded data after a start of scan
};

// SOI, EOI, TEM and RST0 to RST7 stand alone; every other code is given a length.
bool HasLength(std::uint8_t marker) {
    return marker != 0xD8 && marker != 0xD9 && marker != 0x01 && (marker < 0xD0 || marker > 0xD7);
}

std::vector<Segment> ReadSegments(std::string_view bytes) {
    std::vector<Segment> segments;
    // Starts after SOI, which WriteSegments writes back.
    std::size_t at = kJpegStart.size();
    while (at < bytes.size()) {
        while (at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) == 0xFF) {
            ++at;  // the marker's 0xFF and any fill bytes before its code
        }
        if (at >= bytes.size()) {
            break;
        }
        Segment segment{static_cast<std::uint8_t>(bytes[at++]), {}, {}};
        // With fewer than two bytes left, the segment is kept with an empty payload.
        if (HasLength(segment.marker) && at + 2 <= bytes.size()) {
            const std::size_t length = static_cast<std::uint8_t>(bytes[at]) << 8 |
                                       static_cast<std::uint8_t>(bytes[at + 1]);
            // A length below 2 is taken as 2, so the reader always moves forward; a length past
            // the end takes what remains.
            const std::size_t end = std::min(bytes.size(), at + std::max<std::size_t>(length, 2));
            segment.payload = bytes.substr(at + 2, end - at - 2);
            at = end;
        }
        if (segment.marker == 0xDA) {
            // Up to the next marker that is neither a stuffed 0xFF nor a restart.
            std::size_t end = at;
            for (; end + 1 < bytes.size(); ++end) {
                const auto next = static_cast<std::uint8_t>(bytes[end + 1]);
                if (static_cast<std::uint8_t>(bytes[end]) == 0xFF && next != 0 &&
                    (next < 0xD0 || next > 0xD7)) {
                    break;
                }
            }
            // With no such marker the scan runs to the end of the file, including a last byte the
            // loop never checks.
            if (end + 1 >= bytes.size()) {
                end = bytes.size();
            }
            // The scan keeps its restart markers and stuffed zeros, so they are written back
            // unchanged.
            segment.scan = bytes.substr(at, end - at);
            at = end;
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

// Each segment gets 0xFF and its code, then, if the code takes one, a new length counting itself
// and the payload, then any scan bytes. When lengthOffsets is given, it collects where each length
// field was written.
std::string WriteSegments(const std::vector<Segment>& segments,
                          std::vector<std::size_t>* lengthOffsets) {
    std::string out(kJpegStart);
    for (const Segment& segment : segments) {
        out.push_back('\xFF');
        out.push_back(static_cast<char>(segment.marker));
        if (HasLength(segment.marker)) {
            if (lengthOffsets) {
                lengthOffsets->push_back(out.size());
            }
            Put16(out, segment.payload.size() + 2);
            out += segment.payload;
        }
        out += segment.scan;
    }
    return out;
}

// One segment of every kind libjpeg reads or skips, with data of the right shape.
Segment SampleSegment(Random& random) {
    using namespace std::string_literals;
    // The high nibble, 8-bit precision, is 0 and the low one is destination 0 to 3, followed by 64
    // entries.
    std::string table(1, static_cast<char>(Pick(random, 4)));  // precision 0, table 0-3
    table += RandomBytes(random, 64);
    // Table class 0 or 1 in the high nibble and destination 0 to 3 in the low one.
    std::string huffman(1, static_cast<char>(Pick(random, 2) << 4 | Pick(random, 4)));
    std::string counts(16, '\0');
    int symbols = 0;
    for (char& count : counts) {
        // 0 to 2 codes of each of the 16 lengths, so 0 to 32 symbols, matching the random symbol
        // bytes appended after the counts.
        count = static_cast<char>(Pick(random, 3));
        symbols += count;
    }
    huffman += counts + RandomBytes(random, static_cast<std::size_t>(symbols));
    std::string restart;
    // A restart interval from 1 to 8.
    Put16(restart, static_cast<std::size_t>(1 + Pick(random, 8)));
    const Segment samples[] = {
        {0xDB, table, ""},
        {0xC4, huffman, ""},
        {0xDD, restart, ""},
        {0xCC, RandomBytes(random, 2), ""},  // arithmetic conditioning
        {0xFE, "made for fuzzing"s, ""},
        {0xE0, "JFIF\0\x01\x02\x01\0\x48\0\x48\0\0"s, ""},
        {0xE1, "Exif\0\0MM\0*\0\0\0\x08\0\0"s, ""},
        {0xE2, "ICC_PROFILE\0\x01\x01"s + RandomBytes(random, 128), ""},
        {0xEE, "Adobe\0\x64\0\0\0\0\x01"s, ""},
        {0xDC, "\0\x08"s, ""},  // number of lines
        {static_cast<std::uint8_t>(0xD0 + Pick(random, 8)), "", ""},
    };
    // Every sample's random bytes are drawn before one is chosen, so the generator advances the
    // same way whichever is picked.
    return samples[Pick(random, std::size(samples))];
}

std::string MutateJpeg(std::string_view bytes, std::size_t maxSize, Random& random,
                       const ByteMutator& mutate) {
    std::vector<Segment> segments = ReadSegments(bytes);
    if (segments.empty()) {
        // An empty list gets an EOI so that the picks below have a segment to choose.
        segments.push_back({0xD9, "", ""});
    }
    const auto any = [&] { return Pick(random, static_cast<int>(segments.size())); };
    enum { kPayload, kScan, kMarker, kInsert, kRepeat, kDrop, kSwap, kLength };
    static constexpr int kWeights[] = {30, 20, 8, 16, 6, 8, 6, 6};
    std::discrete_distribution<int> kind(std::begin(kWeights), std::end(kWeights));
    const int mutation = kind(random);
    switch (mutation) {
        case kPayload: {
            Segment& segment = segments[any()];
            // A stand-alone marker has no payload, so nothing changes.
            if (HasLength(segment.marker)) {
                const std::size_t room =
                    kMaxSegment - std::min(kMaxSegment, segment.payload.size());
                segment.payload =
                    Mutated(std::move(segment.payload), std::min<std::size_t>(room, 32), mutate);
            }
            break;
        }
        case kScan: {
            Segment& segment = segments[any()];
            // Any segment can gain scan bytes, not only a start of scan, and WriteSegments writes
            // them after it either way.
            segment.scan = Mutated(std::move(segment.scan), 32, mutate);
            break;
        }
        case kMarker: {
            // Frames of every coding process, and the tables beside them.
            static constexpr std::uint8_t kMarkers[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC9,
                                                        0xCA, 0xCB, 0xC4, 0xDB, 0xDD, 0xDA};
            // Only the code changes and the payload stays, so a baseline frame header can be read
            // under another coding process, or as a table.
            segments[any()].marker = kMarkers[Pick(random, std::size(kMarkers))];
            break;
        }
        // any() is below the size, so an inserted segment never goes last.
        case kInsert: segments.insert(segments.begin() + any(), SampleSegment(random)); break;
        case kRepeat: {
            const Segment copy = segments[any()];
            segments.insert(segments.begin() + any(), copy);
            break;
        }
        // Can remove the only segment and leave just SOI in the output.
        case kDrop: segments.erase(segments.begin() + any()); break;
        case kSwap: std::swap(segments[any()], segments[any()]); break;
        default: break;
    }
    std::vector<std::size_t> lengths;
    std::string out = WriteSegments(segments, &lengths);
    // kLength leaves the list alone: one written length field is overwritten with a random 16-bit
    // value.
    if (mutation == kLength && !lengths.empty()) {
        std::string length;
        Put16(length, static_cast<std::size_t>(random() & 0xFFFF));
        out.replace(lengths[Pick(random, static_cast<int>(lengths.size()))], 2, length);
    }
    return out.size() <= maxSize ? out : std::string();
}

}  // namespace

std::size_t MutatePicture(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                          const ByteMutator& mutate) {
    Random random(seed);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string out;
    // Now and then the file is mutated blind, which also turns one kind into the other.
    if (Pick(random, 20) != 0) {
        if (bytes.starts_with(kPngSignature)) {
            out = MutatePng(bytes, maxSize, random, mutate);
        } else if (bytes.starts_with(kJpegStart)) {
            out = MutateJpeg(bytes, maxSize, random, mutate);
        }
    }
    if (out.empty()) {
        // Taken when the file is neither format, or when the structured result was empty or too
        // large.
        return mutate(data, size, maxSize);
    }
    // out is at most maxSize bytes, which libFuzzer's custom mutator contract lets data hold.
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace fuzz
