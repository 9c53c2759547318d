// Writes the picture fuzzer's seeds into a folder: small PNG files of every
// colour type and depth and with every chunk libpng knows, and small JPEG
// files of every coding process, sampling and marker libjpeg reads, so that
// the fuzzer starts from each and its mutations keep them whole.
// Usage: picture_seeds <folder>   (e.g. fuzz/corpus/fuzz_picture; the build
// target picture_seeds makes it)

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Set once by main from the command line before any seed is written; Save joins each file name
// onto it.
std::filesystem::path folder;

// The temporary stream writes in binary, replaces any file of that name, and closes at the end of
// the statement.
void Save(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Appends the value big-endian, as PNG lengths, sizes and checksums need: 13 gives the bytes 00 00
// 00 0D.
void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
}

std::string Zlib(const std::string& raw) {
    // compressBound is the worst-case packed size; compress2 writes the real size back through
    // size, and resize trims to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    return packed;
}

// One PNG chunk before framing: a four-letter type and its data, with Png adding the length and
// checksum.
struct Chunk {
    std::string type;
    std::string data;
};

// Each chunk becomes length, type, data and a CRC-32 over the type and data, not the length, so
// every seed passes the decoder's checksum test. An empty chunk such as IEND takes 12 bytes.
std::string Png(const std::vector<Chunk>& chunks) {
    std::string out = "\x89PNG\r\n\x1a\n";
    for (const Chunk& chunk : chunks) {
        Put32(out, static_cast<std::uint32_t>(chunk.data.size()));
        const std::string typed = chunk.type + chunk.data;
        out += typed;
        Put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                    static_cast<uInt>(typed.size()))));
    }
    return out;
}

// A picture of `side` x `side` pixels of the given kind, its rows filtered
// with every filter type in turn, with `extra` chunks before the image data.
std::vector<Chunk> Picture(int colour, int depth, int side, bool interlaced,
                           const std::vector<Chunk>& extra = {}) {
    // Channels per pixel, indexed by PNG colour type; the zeros are at the types PNG leaves
    // undefined, which no seed uses.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    std::string header;
    Put32(header, static_cast<std::uint32_t>(side));
    Put32(header, static_cast<std::uint32_t>(side));
    // Bit depth, colour type, compression and filter method 0, then the interlace flag as 0 or 1.
    header += {static_cast<char>(depth), static_cast<char>(colour), '\0', '\0',
               static_cast<char>(interlaced)};
    std::vector<Chunk> chunks = {{"IHDR", header}};
    if (colour == 3) {
        std::string palette;
        // One three-byte entry for each value the depth can hold: 2 entries at depth 1, up to 256
        // at depth 8.
        for (int i = 0; i < (1 << depth); ++i) {
            palette += {static_cast<char>(i * 37), static_cast<char>(255 - i * 11),
                        static_cast<char>(i * 5)};
        }
        chunks.push_back({"PLTE", palette});
    }
    // Extra chunks go after IHDR and PLTE but before IDAT, where chunks such as tRNS and hIST must
    // come.
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    // The rows of the picture, or of each of its seven passes: their widths and counts.
    std::vector<std::pair<int, int>> passes = {{side, side}};
    if (interlaced) {
        // Starting column and row, then column and row steps, for each of the seven Adam7 passes.
        const int starts[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        const int steps[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        passes.clear();
        for (int pass = 0; pass < 7; ++pass) {
            const auto count = [side](int start, int step) {
                // The count of positions from start below side taken every step, rounded up. For
                // side 9, a start of 0 with step 8 gives (9 + 7) / 8 = 2, and a start past the
                // side gives 0.
                return std::max(0, (side - start + step - 1) / step);
            };
            passes.emplace_back(count(starts[pass][0], steps[pass][0]),
                                count(starts[pass][1], steps[pass][1]));
        }
    }
    std::string raw;
    for (const auto& [width, rows] : passes) {
        // Bits per row rounded up to whole bytes: gray at depth 1 and 6 pixels gives (6 + 7) / 8 =
        // 1.
        const int rowBytes = (width * channels[colour] * depth + 7) / 8;
        // A pass with no columns puts nothing in the data, not even filter bytes, even if its row
        // count is positive.
        for (int y = 0; width > 0 && y < rows; ++y) {
            // Each row starts with its filter type, and y % 5 cycles through all five types.
            raw.push_back(static_cast<char>(y % 5));
            for (int x = 0; x < rowBytes; ++x) {
                // Any bytes are valid for every filter type, since filtering only changes which
                // pixels come out.
                raw.push_back(static_cast<char>((x * 29 + y * 71) & 0xFF));
            }
        }
    }
    // All image data goes into one IDAT; the split seed below divides it.
    chunks.push_back({"IDAT", Zlib(raw)});
    chunks.push_back({"IEND", ""});
    return chunks;
}

// Writes one 6x6 picture for each colour type and allowed depth, two interlaced 9x9 pictures, one
// 4x4 RGB picture for each ancillary chunk, and one with split image data.
void PngSeeds() {
    const struct {
        int colour;
        std::vector<int> depths;
        const char* name;
    } kinds[] = {{0, {1, 2, 4, 8, 16}, "gray"},
                 {2, {8, 16}, "rgb"},
                 {3, {1, 2, 4, 8}, "palette"},
                 {4, {8, 16}, "grayalpha"},
                 {6, {8, 16}, "rgba"}};
    for (const auto& kind : kinds) {
        for (int depth : kind.depths) {
            Save("png-"s + kind.name + std::to_string(depth) + ".png",
                 Png(Picture(kind.colour, depth, 6, false)));
        }
    }
    // At side 9 the first pass reaches two 8x8 blocks across, so it has two columns rather than
    // one.
    Save("png-interlaced-rgba8.png", Png(Picture(6, 8, 9, true)));
    Save("png-interlaced-palette4.png", Png(Picture(3, 4, 9, true)));

    // Pairs of file-name suffix and chunk; the suffix differs from the type only for the
    // compressed iTXt and the private chunk.
    const std::vector<std::pair<std::string, Chunk>> chunks = {
        {"gAMA", {"gAMA", "\x00\x00\xB1\x8F"s}},
        {"cHRM",
         {"cHRM",
          "\x00\x00\x7A\x26\x00\x00\x80\x84\x00\x00\xFA\x00\x00\x00\x80\xE8"
          "\x00\x00\x75\x30\x00\x00\xEA\x60\x00\x00\x3A\x98\x00\x00\x17\x70"s}},
        {"sRGB", {"sRGB", "\x00"s}},
        {"iCCP", {"iCCP", "profile\0\0"s + Zlib(std::string(128, '\x01'))}},
        {"sBIT", {"sBIT", "\x05\x06\x05"s}},
        {"bKGD", {"bKGD", "\x00\x10\x00\x20\x00\x30"s}},
        {"pHYs", {"pHYs", "\x00\x00\x0B\x13\x00\x00\x0B\x13\x01"s}},
        {"sPLT",
         {"sPLT", "palette\0\x08"s + "\x10\x20\x30\x40\x00\x01"s + "\x50\x60\x70\x80\x00\x02"s}},
        {"tIME", {"tIME", "\x07\xE8\x01\x02\x03\x04\x05"s}},
        {"tEXt", {"tEXt", "Title\0A picture"s}},
        {"zTXt", {"zTXt", "Comment\0\0"s + Zlib(std::string(200, 'z'))}},
        {"iTXt", {"iTXt", "Title\0\0\0en\0Title\0A picture"s}},
        {"iTXt-compressed", {"iTXt", "Title\0\1\0en\0Title\0"s + Zlib("A picture")}},
        {"eXIf", {"eXIf", "MM\0*\0\0\0\x08\0\0"s}},
        {"oFFs", {"oFFs", "\x00\x00\x00\x10\x00\x00\x00\x20\x00"s}},
        {"pCAL", {"pCAL", "calibration\0\0\0\0\0\0\0\x03\xE8\x00\x01m\0\x31"s}},
        {"sCAL", {"sCAL", "\x01\x31\0\x31"s}},
        {"sTER", {"sTER", "\x00"s}},
        {"private", {"prIv", "anything at all"s}},
    };
    for (const auto& [name, chunk] : chunks) {
        // Every chunk seed uses the same 4x4 RGB picture at depth 8, so the added chunk is the
        // only difference between them.
        Save("png-chunk-" + name + ".png", Png(Picture(2, 8, 4, false, {chunk})));
    }
    // tRNS data has a different layout for each colour type, so each of the three gets a picture
    // of its own kind.
    Save("png-chunk-tRNS-rgb.png",
         Png(Picture(2, 8, 4, false, {{"tRNS", "\x00\x00\x00\x1D\x00\x47"s}})));
    Save("png-chunk-tRNS-gray.png", Png(Picture(0, 8, 4, false, {{"tRNS", "\x00\x1D"s}})));
    // Depth 2 gives a palette of 4 entries, so the three transparency bytes fit within it.
    Save("png-chunk-tRNS-palette.png", Png(Picture(3, 2, 4, false, {{"tRNS", "\x00\x80\xFF"s}})));
    // hIST takes two bytes per palette entry; depth 1 gives 2 entries, hence four bytes.
    Save("png-chunk-hIST.png", Png(Picture(3, 1, 4, false, {{"hIST", "\x00\x05\x00\x0B"s}})));
    // Image data over several chunks, one of them empty.
    std::vector<Chunk> split = Picture(6, 8, 6, false);
    // With no extra chunks an RGBA picture is IHDR, IDAT, IEND, so index 1 is the image data.
    const std::string data = split[1].data;
    split[1].data = data.substr(0, data.size() / 2);
    // The order becomes IDAT with the first half, an empty IDAT, IDAT with the rest, then IEND;
    // the decoder must join them into one stream.
    split.insert(split.begin() + 2, {{"IDAT", ""}, {"IDAT", data.substr(data.size() / 2)}});
    Save("png-split-image-data.png", Png(split));
}

// ---- JPEG ----

struct JpegOptions {
    // The defaults give a 20x14 RGB baseline picture stored as YCbCr; each seed changes a few of
    // them.
    int components = 3;
    J_COLOR_SPACE in = JCS_RGB;
    J_COLOR_SPACE stored = JCS_YCbCr;
    int samplingH = 2;
    int samplingV = 2;
    bool progressive = false;
    bool arithmetic = false;
    bool optimized = false;
    // Counted in MCU rows; libjpeg uses it instead of restartBlocks when it is not zero.
    int restartRows = 0;
    unsigned restartBlocks = 0;
    int quality = 75;
    bool adobe = false;
    bool markers = false;
    // 20 and 14 are not multiples of the 16-pixel MCU of 2x2 sampling, so the edge blocks need
    // padding.
    int width = 20;
    int height = 14;
};

std::string Jpeg(const JpegOptions& options) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard error handler exits the program on a fatal error, so a bad option ends
    // the run instead of writing a broken file.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer as the output grows and sets size when compression finishes.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(options.width);
    info.image_height = static_cast<JDIMENSION>(options.height);
    info.input_components = options.components;
    info.in_color_space = options.in;
    // jpeg_set_defaults reads in_color_space and input_components, so those must be set first; the
    // calls after it override its choices.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, options.stored);
    jpeg_set_quality(&info, options.quality, FALSE);
    // Only the first component's factors change and the others keep 1x1, so 2x2 gives 4:2:0; a
    // one-component picture keeps its defaults.
    if (info.num_components > 1) {
        info.comp_info[0].h_samp_factor = options.samplingH;
        info.comp_info[0].v_samp_factor = options.samplingV;
    }
    info.arith_code = options.arithmetic;
    info.optimize_coding = options.optimized;
    info.restart_in_rows = options.restartRows;
    info.restart_interval = options.restartBlocks;
    info.write_Adobe_marker = options.adobe;
    if (options.progressive) {
        // Replaces the single sequential scan with libjpeg's default progressive scan script,
        // built for the components chosen above.
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_marker is allowed only after jpeg_start_compress and before the first scanline,
    // which is why the markers go here.
    if (options.markers) {
        const std::string comment = "A picture";
        const std::string exif = "Exif\0\0MM\0*\0\0\0\x08\0\0"s;
        const std::string icc = "ICC_PROFILE\0\x01\x01"s + std::string(128, '\x02');
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                          static_cast<unsigned>(comment.size()));
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
        jpeg_write_marker(&info, JPEG_APP0 + 2, reinterpret_cast<const JOCTET*>(icc.data()),
                          static_cast<unsigned>(icc.size()));
    }
    // One row of width times components bytes, reused for every scanline.
    std::vector<unsigned char> row(static_cast<std::size_t>(options.width * options.components));
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The row number enters the pattern so that rows differ; the cast keeps the low eight
            // bits.
            row[i] = static_cast<unsigned char>(i * 13 + info.next_scanline * 29);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied before destroy; the memory destination leaves buffer to the caller, who frees it with
    // free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

void JpegSeeds() {
    // Each entry names a seed and changes the defaults; every seed starts from a fresh
    // JpegOptions, so changes never carry over.
    const std::vector<std::pair<std::string, std::function<void(JpegOptions&)>>> kinds = {
        {"baseline-420", [](JpegOptions&) {}},
        {"baseline-444", [](JpegOptions& o) { o.samplingH = o.samplingV = 1; }},
        {"baseline-422", [](JpegOptions& o) { o.samplingV = 1; }},
        {"baseline-411", [](JpegOptions& o) { o.samplingH = 4, o.samplingV = 1; }},
        {"baseline-odd-size", [](JpegOptions& o) { o.width = 17, o.height = 3; }},
        {"gray", [](JpegOptions& o) { o.components = 1, o.in = o.stored = JCS_GRAYSCALE; }},
        {"rgb-stored", [](JpegOptions& o) { o.stored = JCS_RGB; }},
        {"cmyk", [](JpegOptions& o) { o.components = 4, o.in = o.stored = JCS_CMYK; }},
        {"ycck", [](JpegOptions& o) { o.components = 4, o.in = JCS_CMYK, o.stored = JCS_YCCK; }},
        {"progressive-420", [](JpegOptions& o) { o.progressive = true; }},
        {"progressive-gray",
         [](JpegOptions& o) {
             o.progressive = true, o.components = 1, o.in = o.stored = JCS_GRAYSCALE;
         }},
        {"arithmetic", [](JpegOptions& o) { o.arithmetic = true; }},
        {"arithmetic-progressive", [](JpegOptions& o) { o.arithmetic = o.progressive = true; }},
        {"optimized", [](JpegOptions& o) { o.optimized = true; }},
        {"restart-rows", [](JpegOptions& o) { o.restartRows = 1; }},
        {"restart-blocks", [](JpegOptions& o) { o.restartBlocks = 1; }},
        {"restart-progressive", [](JpegOptions& o) { o.restartBlocks = 2, o.progressive = true; }},
        {"precise-tables", [](JpegOptions& o) { o.quality = 5; }},  // 16-bit quantisation
        {"adobe", [](JpegOptions& o) { o.adobe = true; }},
        {"markers", [](JpegOptions& o) { o.markers = true; }},
    };
    for (const auto& [name, change] : kinds) {
        JpegOptions options;
        change(options);
        Save("jpeg-" + name + ".jpg", Jpeg(options));
    }
}

}  // namespace

// Exit status 2 for a wrong argument count; otherwise every PNG seed, then every JPEG seed, is
// written to the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: picture_seeds <folder>\n", stderr);
        return 2;
    }
    folder = argv[1];
    PngSeeds();
    JpegSeeds();
    return 0;
}
