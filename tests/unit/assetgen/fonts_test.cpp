/*
 * Checks the generated bitmap fonts, and checks that the menu's instruction text fits its panel.
 * LoadFont reads a font's XML description into a Font. It decodes each width from a hex byte
 * scaled to the cell width: first the character range from the data text, then each separately
 * listed glyph. TextWidth sums those widths over a string's bytes. The first test compares each
 * description with its glyph atlas. The second lays the instructions out with LayOutLines, which
 * word-wraps by TextWidth, and measures the lines against the opaque paper of instruction.png.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "support.h"

namespace {

using assetgen_test::GeneratedDir;
using assetgen_test::LoadPicture;
using assetgen_test::Picture;

// Each glyph cell is width by height pixels. minChar..maxChar is the contiguous range that data
// describes, and defaultChar stands in for any byte outside it.
struct Font {
    int width = 0, height = 0, minChar = 0, maxChar = 0, defaultChar = 0;
    std::string src;
    std::string data;
    std::vector<int> singles;  // the codes of the glyphs after the range's, in order
    std::vector<int> widths;   // decoded as the game decodes them, the range's then the singles'

    // Measures byte by byte. Every byte outside minChar..maxChar, including each byte of a
    // multi-byte character, takes the default glyph's width, so the singles are never reached
    // here. For example, 'A' (65) with minChar 32 reads widths[33].
    int TextWidth(const std::string& text) const {
        int total = 0;
        for (char c : text) {
            int code = static_cast<unsigned char>(c);
            int i = (code >= minChar && code <= maxChar) ? code - minChar : defaultChar - minChar;
            total += widths[i];
        }
        return total;
    }
};

Font LoadFont(const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file((GeneratedDir() / (name + ".xml")).c_str());
    EXPECT_TRUE(parsed) << parsed.description();
    pugi::xml_node root = doc.document_element();
    Font f;
    f.width = root.attribute("width").as_int();
    f.height = root.attribute("height").as_int();
    f.minChar = root.attribute("minChar").as_int();
    f.maxChar = root.attribute("maxChar").as_int();
    f.defaultChar = root.attribute("defaultChar").as_int();
    f.src = root.attribute("src").as_string();
    f.data = root.child("data").text().as_string();
    const auto decode = [&f](const std::string& pair) {
        // Each hex value is a fraction of 255 of the cell width, truncated. With a width of 20, FF
        // gives 20 and 80 (128) gives 10.
        f.widths.push_back(static_cast<int>(std::stoi(pair, nullptr, 16) / 255.0 * f.width));
    };
    for (size_t i = 0; i + 1 < f.data.size(); i += 2) {
        decode(f.data.substr(i, 2));
    }
    // Singles are appended after the range, so widths[95 + i] belongs to singles[i] once the range
    // holds 95 characters.
    for (pugi::xml_node glyph : root.children("glyph")) {
        f.singles.push_back(glyph.attribute("code").as_int());
        decode(glyph.attribute("width").as_string());
    }
    return f;
}

TEST(Fonts, DescriptionsMatchTheirGlyphPictures) {
    for (const std::string name : {"twcen", "clockfont", "scorefont"}) {
        SCOPED_TRACE(name);
        Font f = LoadFont(name);
        EXPECT_EQ(f.minChar, 32);
        EXPECT_EQ(f.maxChar, 126);
        EXPECT_EQ(f.defaultChar, '?');
        EXPECT_EQ(f.src, name + ".png");
        // Two upper-case hex digits per character, nothing else.
        ASSERT_EQ(f.data.size(), 2u * 95);
        EXPECT_EQ(f.data.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        // Index 0 is the space, which may be blank. Every other character of the range needs a
        // positive width no wider than its cell.
        for (int i = 1; i < 95; ++i) {
            EXPECT_GT(f.widths[i], 0) << "character " << char(32 + i);
            EXPECT_LE(f.widths[i], f.width);
        }
        // Glyph cells run left to right, row by row, and the picture holds all of them.
        Picture atlas = LoadPicture(GeneratedDir() / f.src);
        // Only whole cells are allowed, because a partial column would shift every glyph position
        // computed below.
        ASSERT_EQ(atlas.width % f.width, 0);
        int columns = atlas.width / f.width;
        EXPECT_GE(columns * (atlas.height / f.height), static_cast<int>(f.widths.size()));
        // Cell n sits at column n % columns and row n / columns, and only its used width is
        // searched. A pixel counts as ink when it is mostly opaque and strongly red, as white is.
        // '?' is cell 31.
        const auto inked = [&](int glyph) {
            int x0 = (glyph % columns) * f.width;
            int y0 = (glyph / columns) * f.height;
            bool ink = false;
            for (int y = y0; y < y0 + f.height; ++y) {
                for (int x = x0; x < x0 + f.widths[glyph]; ++x) {
                    ink |= atlas.At(x, y).a > 128 && atlas.At(x, y).r > 200;
                }
            }
            return ink;
        };
        EXPECT_TRUE(inked('?' - 32)) << "the default glyph is blank or not white";
        // The dashes, the curly quotes, the bullet and the ellipsis, drawn after the range.
        EXPECT_EQ(f.singles, (std::vector<int>{0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                               0x2022, 0x2026}));
        for (size_t i = 0; i < f.singles.size(); ++i) {
            // The singles occupy the cells straight after the range's 95 cells.
            EXPECT_TRUE(inked(static_cast<int>(95 + i))) << "code " << f.singles[i];
            EXPECT_LE(f.widths[95 + i], f.width);
        }
    }
}

// The menu shows this text with the default font on the panel, from 280 px left of and 180 px
// above the panel's centre, breaking lines at the markers as its multi-line label does.
const char* const kInstructions =
    "There's a villain in this city and you must find him. <br />.  * Move around with WASD or "
    "the arrow keys. <br />.  * Click on people to follow them and mark them as target. <br />.  "
    "* If you believe your target is the criminal click on <br />.     'You are the Villain!' or "
    "press SPACE. <br/>.  * You have 3 chances. Make 3 mistakes and you are fired!<br />.  * "
    "Witnesses of every crime can give you clues on the appereance <br />.     of the "
    "assassin.<br />.  * He won't commit a crime if he knows he is being watched! <br />.  * He "
    "is known to follow his targets before commiting the crime! <br />";

// Searching resumes after the inserted text. Both uses below insert text that contains the
// searched string, and this keeps it from being matched again, so the loop ends.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Splits on single spaces, so a run of n spaces yields n - 1 empty words. These are kept and
// appended with a space, which is how runs of spaces survive inside a line. A word ending in a
// quote or a break marker loses it and closes its line.
std::vector<std::string> LayOutLines(const std::string& raw, const Font& font, int maxWidth) {
    std::string text = ReplaceAll(raw, "\"", "\" ");
    for (const char* marker : {"<br>", "<br/>", "<br />"}) {
        text = ReplaceAll(text, marker, "<br> ");
    }
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space = text.find(' ');; space = text.find(' ', start)) {
        words.push_back(text.substr(start, space - start));
        if (space == std::string::npos) {
            break;
        }
        start = space + 1;
    }
    // The first word opens the first line untrimmed and is never checked for a break.
    std::vector<std::string> lines = {words[0]};
    for (size_t i = 1; i < words.size(); ++i) {
        std::string word = words[i];
        while (!word.empty() && static_cast<unsigned char>(word.back()) <= 32) {
            word.pop_back();
        }
        while (!word.empty() && static_cast<unsigned char>(word.front()) <= 32) {
            word.erase(word.begin());
        }
        bool breakAfter = false;
        if (!word.empty() && word.back() == '"') {
            word.pop_back();
            breakAfter = true;
        } else if (word.size() >= 4 && word.substr(word.size() - 4) == "<br>") {
            word.resize(word.size() - 4);
            breakAfter = true;
        }
        // Wraps when line plus word would reach maxWidth; the joining space is not measured.
        if (maxWidth <= font.TextWidth(lines.back()) + font.TextWidth(word)) {
            lines.push_back(word);
        } else {
            // Appending an empty word leaves a trailing space. 'keys.' followed by the word '<br>'
            // becomes 'keys. ', and a new empty line then begins, which gives the second line the
            // test expects.
            lines.back() = lines.back().empty() ? word : lines.back() + " " + word;
        }
        if (breakAfter) {
            lines.emplace_back();
        }
    }
    return lines;
}

TEST(Fonts, InstructionsFitOnThePanel) {
    Font font = LoadFont("twcen");
    Picture panel = LoadPicture(GeneratedDir() / "instruction.png");
    int cx = panel.width / 2;
    int cy = panel.height / 2;
    // The paper ends at its dark rim; a drop shadow beyond it is only partly opaque.
    int right = cx, bottom = cy;
    // Walks out from the centre while pixels stay fully opaque, so right and bottom end on the
    // last paper pixel.
    while (right + 1 < panel.width && panel.At(right + 1, cy).a == 255) {
        ++right;
    }
    while (bottom + 1 < panel.height && panel.At(cx, bottom + 1).a == 255) {
        ++bottom;
    }
    const int margin = 8;
    std::vector<std::string> lines = LayOutLines(kInstructions, font, 800);
    ASSERT_GE(lines.size(), 10u);
    // A break marker after a blank leaves one trailing blank, as the label does.
    EXPECT_EQ(lines[1], ".  * Move around with WASD or the arrow keys. ");
    for (const std::string& line : lines) {
        // Each line starts 280 px left of the centre and must end 8 px inside the paper.
        EXPECT_LE(cx - 280 + font.TextWidth(line), right - margin) << line;
    }
    // Lines stack font.height apart, starting 180 px above the centre.
    EXPECT_LE(cy - 180 + static_cast<int>(lines.size()) * font.height, bottom - margin);
}

}  // namespace
