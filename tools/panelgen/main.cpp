// quarn_panelgen: draws the pictures of the relay's front panel for the FBD library: the LCD character
// bitmaps (8 x 18, one per glyph id the panel writes), the relay pictures per model code (Key Pad and live),
// the add-on, the pressed keys, the terminal, output, lamp and expansion states and the analog controls, with
// the manifest the resource packer takes them in by. With --program lad it draws QuarnLAD's library instead:
// its LCD characters (QuarnLAD's glyph ids), relay pictures, extension, lamp and pressed keys, and the pictures
// and cursors authored as art in the files --art names (tools/panelgen/lad/*.txt, ArtFile.h). Usage:
//   quarn_panelgen <output folder> [--preview <file.ppm>] [--program lad] [--art <file>]...
// The geometry is the panel's own (common/panel/PanelTables.h), so keys and LCD sit where the hit test and the
// painter expect them.
#include "common/panel/PanelTables.h"
#include "tools/panelgen/ArtFile.h"
#include "tools/panelgen/TimingLayout.h"
#include "tools/symbolgen/Canvas.h"
#include "tools/toolbargen/Raster.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace toolbargen;
using panel::PanelPoint;


// The LCD's colours: a green backlit panel with black dots.
constexpr Rgb kLcdBack = kLime;
constexpr Rgb kLcdInk = kBlack;

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Text in the 5 x 7 font of the block symbols, each dot sx x sy pixels.
void Text(Raster& r, int x, int y, const std::string& text, Rgb ink, int sx = 1, int sy = 1) {
    symbolgen::Canvas c(6 * static_cast<int>(text.size()) + 1, 8, symbolgen::kWhite);
    c.Text(0, 0, text, symbolgen::kBlack);
    for (int j = 0; j < c.Height(); ++j)
        for (int i = 0; i < c.Width(); ++i)
            if (c.At(i, j) == symbolgen::kBlack)
                r.Fill(x + i * sx, y + j * sy, x + i * sx + sx - 1, y + j * sy + sy - 1, ink);
}

// Small letters, 5 x 7 dots ('#' ink), drawn here since the symbols' font has capitals only.
const char* const kSmallLetters[26][7] = {
    {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}, // a
    {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}, // b
    {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}, // c
    {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}, // d
    {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}, // e
    {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}, // f
    {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}, // g
    {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}, // h
    {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}, // i
    {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."}, // j
    {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}, // k
    {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}, // l
    {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}, // m
    {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}, // n
    {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}, // o
    {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}, // p
    {".....", ".....", ".##.#", "#..##", ".####", "....#", "....#"}, // q
    {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}, // r
    {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}, // s
    {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}, // t
    {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}, // u
    {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}, // v
    {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}, // w
    {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}, // x
    {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}, // y
    {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}, // z
};

// One LCD character: 8 x 18, the character's 5 x 7 dots two rows high.
Raster LcdChar(char ch, bool inverted) {
    const Rgb back = inverted ? kLcdInk : kLcdBack, ink = inverted ? kLcdBack : kLcdInk;
    Raster r(8, 18, back);
    if (ch >= 'a' && ch <= 'z') {
        const char* const* rows = kSmallLetters[ch - 'a'];
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row][col] == '#')
                    r.Fill(1 + col, 2 + row * 2, 1 + col, 3 + row * 2, ink);
        return r;
    }
    Text(r, 1, 2, std::string(1, ch), ink, 1, 2);
    return r;
}

// A character of 5 dot columns and nine dot rows: row 0 is the row above the letters (for the accents of
// capitals), rows 1-7 the letters' own seven rows, row 8 the row below them (cedillas, descenders). Each dot
// is 1 x 2 pixels at (1 + column, 2 x row); a row may be up to 7 dots wide.
Raster DotChar(const std::vector<std::string>& rows) {
    if (rows.size() != 9)
        throw std::invalid_argument("a dot character has nine rows");
    Raster r(8, 18, kLcdBack);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t col = 0; col < rows[row].size(); ++col)
            if (rows[row][col] == '#')
                r.Fill(1 + static_cast<int>(col), 2 * static_cast<int>(row), 1 + static_cast<int>(col),
                       2 * static_cast<int>(row) + 1, kLcdInk);
    return r;
}

// The seven letter rows of a character with nothing above or below.
Raster Dots7(const std::vector<std::string>& rows) {
    std::vector<std::string> all{"....."};
    all.insert(all.end(), rows.begin(), rows.end());
    all.push_back(".....");
    return DotChar(all);
}

// A small letter with an accent: the letter's rows 2-6 (x-height), the accent's two rows above them and an
// optional row below (the cedilla).
Raster AccentedSmall(char base, const char* accentTop, const char* accentMid, const char* below = ".....") {
    const char* const* letter = kSmallLetters[base - 'a'];
    std::vector<std::string> rows{".....", accentTop, accentMid};
    for (int row = 2; row < 7; ++row)
        rows.push_back(letter[row]);
    rows.push_back(below);
    return DotChar(rows);
}

// One level of a timing diagram across a cell: the low line on the letters' bottom row, the high line on their
// top row, joined by a vertical edge where the level changes (and at x = 0 when bEdgeAtStart, an edge from
// the previous cell's low level).
constexpr int kWaveHigh = 2, kWaveLow = 14;
Raster Wave(const char* levels, bool bEdgeAtStart = false) {
    Raster r(8, 18, kLcdBack);
    for (int x = 0; x < 8; ++x) {
        const bool high = levels[x] == 'H';
        const int y = high ? kWaveHigh : kWaveLow;
        r.Fill(x, y, x, y + 1, kLcdInk);
        const bool edge = x == 0 ? bEdgeAtStart : levels[x - 1] != levels[x];
        if (edge)
            r.Fill(x, kWaveHigh, x, kWaveLow + 1, kLcdInk);
    }
    return r;
}

// A level with the delay mark of a timer's preset: an arrow across the cell between the two levels.
Raster DelayWave(bool bHigh) {
    Raster r = Wave(bHigh ? "HHHHHHHH" : "LLLLLLLL");
    const int y = bHigh ? 9 : 7;
    r.Fill(0, y, 6, y, kLcdInk);
    r.Set(5, y - 1, kLcdInk), r.Set(4, y - 2, kLcdInk);
    r.Set(5, y + 1, kLcdInk), r.Set(4, y + 2, kLcdInk);
    r.Fill(7, y - 3, 7, y + 3, kLcdInk); // the end of the time
    return r;
}

Raster LcdArt(const Art& art, bool inverted = false) {
    Raster r(8, 18, inverted ? kLcdInk : kLcdBack);
    r.Draw(0, 0, art);
    return r;
}

// Even-odd fill of a polygon (the rule of the key regions).
void FillPolygon(Raster& r, const std::vector<PanelPoint>& pts, Rgb c) {
    int minY = 1 << 30, maxY = -(1 << 30);
    for (const PanelPoint& p : pts)
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (int y = minY; y <= maxY; ++y) {
        std::vector<double> xs;
        const size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double yi = pts[i].y, yj = pts[j].y;
            if ((yi > y) != (yj > y))
                xs.push_back(pts[j].x + (y - yj) * (pts[i].x - pts[j].x) / (yi - yj));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(xs[k] + 0.999); x < xs[k + 1]; ++x)
                r.Set(x, y, c);
    }
}

std::vector<PanelPoint> KeyPolygon(int layout, int key, int dx, int dy) {
    const panel::KeyPolygon& k = panel::kKeyRegions[layout][key];
    std::vector<PanelPoint> pts;
    for (int i = 0; i < k.nPoints; ++i)
        pts.push_back({k.pt[i].x + dx, k.pt[i].y + dy});
    return pts;
}

void DrawKeys(Raster& r, int layout, int dx, int dy) {
    for (int key = 0; key < panel::kPanelKeys; ++key) {
        auto pts = KeyPolygon(layout, key, dx, dy);
        FillPolygon(r, pts, key < 4 ? kGrey : kNavy);
        for (size_t i = 0; i < pts.size(); ++i) {
            const PanelPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            r.Line(a.x, a.y, b.x, b.y, kBlack);
        }
    }
}

void DrawLcdWindow(Raster& r, int x, int y) {
    const int w = 15 * panel::kLcdCellPitchX + panel::kLcdCellWidth, h = 4 * panel::kLcdCellPitchY;
    r.Fill(x - 6, y - 6, x + w + 5, y + h + 5, kBlack);
    r.Fill(x - 2, y - 2, x + w + 1, y + h + 1, kLcdBack);
}

// The relay picture of a model code in one mode. Several models share one picture: the place under the brand
// stays empty for the view to write the project's model name into.
Raster RelayPicture(int code, bool live, const PanelPoint* lcdCorner = panel::kLcdCorner) {
    const bool large = (code & 0x10) != 0, addOn = (code & 0x02) != 0, noAnalog = (code & 0x08) != 0;
    const int w = panel::kPictureWidth[live][large], h = panel::kPictureHeight[live][large];
    Raster r(w, h, kWhite);
    // The housing: a grey body with the terminal rows top and bottom.
    r.Fill(2, 2, w - 3, h - 3, kSilver);
    r.Frame(2, 2, w - 3, h - 3, kGrey);
    r.Frame(3, 3, w - 4, h - 4, kGrey);
    r.Fill(8, 8, w - 9, 46, kGrey);
    r.Fill(8, h - 30, w - 9, h - 9, kGrey);
    for (int x = 16; x < w - 16; x += 18)
        r.Disc(x, 20, 5, kSilver), r.Circle(x, 20, 5, kBlack);
    for (int x = 20; x < w - 20; x += 27)
        r.Disc(x, h - 20, 5, kSilver), r.Circle(x, h - 20, 5, kBlack);
    Text(r, 12, 54, "QUARN", kNavy, 2, 2);
    if (!addOn) {
        const int layout = panel::LayoutIndex(live, false);
        DrawLcdWindow(r, lcdCorner[layout].x, lcdCorner[layout].y);
        DrawKeys(r, layout, 0, 0);
    } else {
        Text(r, 12, 150, "EXPANSION PORT", kGrey);
    }
    if (live && !noAnalog) {
        const int count = large ? 4 : 2;
        static const int ySmall[2] = {72, 182}, wSmall[2] = {108, 220};
        static const int yLarge[4] = {66, 154, 242, 330}, wLarge[4] = {96, 184, 272, 360};
        const int X = large ? 506 : 320, Z = large ? 502 : 318;
        for (int g = 0; g < count; ++g) {
            const int Y = large ? yLarge[g] : ySmall[g], W = large ? wLarge[g] : wSmall[g];
            // The value's window: its four 10 x 10 cells and, below them, room for the step mark (two rows).
            r.Fill(X - 12, Y - 2, X + 31, Y + 13, kBlack);
            r.Fill(X - 11, Y - 1, X + 30, Y + 12, kLcdBack);
            std::ostringstream label;
            label << "I0" << static_cast<char>('9' + g > '9' ? 'A' + g - 1 : '9');
            Text(r, X - 12, Y - 12, g == 0 ? "I09" : g == 1 ? "I0A" : g == 2 ? "I0B" : "I0C", kBlack);
            static const char* const marks[3] = {">", "-", "+"};
            for (int c = 0; c < 3; ++c) {
                const int l = Z - 22 + 27 * c;
                r.Fill(l, W, l + 21, W + 13, kWhite);
                r.Frame(l, W, l + 21, W + 13, kBlack);
                Text(r, l + 8, W + 3, marks[c], kBlack);
            }
        }
    }
    return r;
}

// The add-on that holds the LCD and keys of the models with bit 0x02 (drawn left of the relay picture).
Raster AddOnPicture(const PanelPoint* lcdCorner = panel::kLcdCorner) {
    Raster r(258, 155, kWhite);
    r.Fill(1, 1, 256, 153, kSilver);
    r.Frame(1, 1, 256, 153, kGrey);
    // Its corner lies at (-136, 86) of the Key Pad picture.
    const int dx = 136, dy = -86;
    const int layout = panel::LayoutIndex(false, true);
    DrawLcdWindow(r, lcdCorner[layout].x + dx, lcdCorner[layout].y + dy);
    DrawKeys(r, layout, dx, dy);
    return r;
}

Raster PressedKey(int key) {
    const PanelPoint size = panel::kKeyBitmapSize[key];
    Raster r(size.x, size.y, kWhite);
    // The key's region as seen from its picture's corner, drawn dark.
    const PanelPoint corner = panel::kKeyBitmapCorner[0][key];
    auto pts = KeyPolygon(0, key, -corner.x, -corner.y);
    FillPolygon(r, pts, kBlack);
    for (size_t i = 0; i < pts.size(); ++i) {
        const PanelPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        r.Line(a.x, a.y, b.x, b.y, kGrey);
    }
    return r;
}

// The signs the block symbols' font lacks, 5 x 7 dots; the underscore is the low line of the timing diagrams
// (full width, so that a row of them joins).
const std::map<char, std::vector<std::string>>& Punctuation() {
    static const std::map<char, std::vector<std::string>> signs = {
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'"', {".#.#.", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."}},
        {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
        {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
        {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
        {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
        {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
        {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
        {';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {'@', {".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."}},
        {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
        {'\\', {".....", "#....", ".#...", "..#..", "...#.", "....#", "....."}},
        {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
        {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
        {'`', {".#...", "..#..", "...#.", ".....", ".....", ".....", "....."}},
    };
    return signs;
}

Raster PunctuationOrLetter(char ch) {
    if (ch == '_')
        return Wave("LLLLLLLL");
    const auto& signs = Punctuation();
    const auto it = signs.find(ch);
    return it != signs.end() ? Dots7(it->second) : LcdChar(ch, false);
}

// The relay's own characters of the codes 128-159 (glyphs 375-406): the accented letters and currency signs of
// the western LCD character set, in its order.
std::vector<Raster> WesternCharacters() {
    const char* const dia[2] = {".#.#.", "....."}, *acute[2] = {"...#.", "..#.."}, *grave[2] = {".#...", "..#.."},
                      *circ[2] = {"..#..", ".#.#."};
    auto small = [](char base, const char* const* accent) { return AccentedSmall(base, accent[0], accent[1]); };
    auto dotlessI = [](const char* const* accent) {
        return DotChar({".....", accent[0], accent[1], ".##..", "..#..", "..#..", "..#..", ".###.", "....."});
    };
    std::vector<Raster> out;
    out.push_back(DotChar({".....", ".###.", "#...#", "#....", "#....", "#....", "#...#", ".###.", "..##."})); // C cedilla
    out.push_back(small('u', dia));
    out.push_back(small('e', acute));
    out.push_back(small('a', circ));
    out.push_back(small('a', dia));
    out.push_back(small('a', grave));
    out.push_back(DotChar({".....", "..#..", ".#.#.", "..#..", "....#", ".####", "#...#", ".####", "....."})); // a ring
    out.push_back(AccentedSmall('c', ".....", ".....", "..##.")); // c cedilla
    out.push_back(small('e', circ));
    out.push_back(small('e', dia));
    out.push_back(small('e', grave));
    out.push_back(dotlessI(dia));
    out.push_back(dotlessI(circ));
    out.push_back(dotlessI(grave));
    out.push_back(DotChar({".#.#.", ".....", ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "....."})); // A dia
    out.push_back(DotChar({"..#..", ".#.#.", ".###.", "#...#", "#####", "#...#", "#...#", "#...#", "....."})); // A ring
    out.push_back(DotChar({"...#.", "..#..", "#####", "#....", "####.", "#....", "#....", "#####", "....."})); // E acute
    out.push_back(DotChar({".....", ".....", ".....", "##.#.", "..#.#", ".####", "#.#..", ".#.##", "....."})); // ae
    out.push_back(Dots7({".####", "#.#..", "#.#..", "#####", "#.#..", "#.#..", "#.###"}));                   // AE
    out.push_back(small('o', circ));
    out.push_back(small('o', dia));
    out.push_back(small('o', grave));
    out.push_back(small('u', circ));
    out.push_back(small('u', grave));
    out.push_back(small('y', dia));
    out.push_back(DotChar({".#.#.", ".....", ".###.", "#...#", "#...#", "#...#", "#...#", ".###.", "....."})); // O dia
    out.push_back(DotChar({".#.#.", ".....", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", "....."})); // U dia
    out.push_back(Dots7({"..#..", ".###.", "#.#..", "#.#..", "#.#.#", ".###.", "..#.."}));                  // cent
    out.push_back(Dots7({"..##.", ".#..#", ".#...", "###..", ".#...", ".#..#", "#####"}));                  // pound
    out.push_back(Dots7({"#...#", ".#.#.", "#####", "..#..", "#####", "..#..", "..#.."}));                  // yen
    out.push_back(Dots7({"###..", "#..#.", "###..", "#..#.", "#.###", "#..#.", "#..##"}));                  // peseta
    out.push_back(Dots7({"...##", "..#..", "..#..", ".###.", "..#..", "..#..", "##..."}));                  // florin
    return out;
}

// Bar pieces for HMI screens: a horizontal bar of w columns from the left (w 1-7; the full cell is the block
// 506), or a vertical bar of h pixels from the bottom.
Raster HorizontalBar(int w) {
    Raster r(8, 18, kLcdBack);
    r.Fill(0, 0, w - 1, 17, kLcdInk);
    return r;
}
Raster VerticalBar(int h) {
    Raster r(8, 18, kLcdBack);
    r.Fill(0, 18 - h, 6, 17, kLcdInk);
    return r;
}

// A character of the relay's extended codes (161-216, the HMI texts' second character set) that the panel
// shows without a drawn letter: a frame with the code's low bits as dots, distinct for every code.
Raster CodePatternChar(int code) {
    std::vector<std::string> rows{".....", "#####"};
    for (int row = 0; row < 5; ++row) {
        std::string line = "#...#";
        for (int col = 0; col < 3; ++col)
            if ((code >> ((row * 3 + col) % 8)) & 1 && (row + col) % 2 == 0)
                line[static_cast<size_t>(1 + col)] = '#';
        rows.push_back(line);
    }
    rows.push_back("#####");
    rows.push_back(".....");
    return DotChar(rows);
}

// The Cyrillic capitals whose shape is not a Latin letter's, in the order of the panel's Cyrillic glyphs and of
// the relay's character codes 179-199 (Б Г Д Ж З И Й Л П У Ф Ц Ч Ш Щ Ъ Ы Ь Э Ю Я), in the 5 x 7 dots of the
// Latin capitals; Й carries its breve in the row above, Д, Ц and Щ their tails in the row below. The Latin-shaped
// capitals (А В Е К М Н О Р С Т Х) are the Latin letters' glyphs.
constexpr int kCyrillicCodeFirst = 179, kCyrillicLetters = 21;
std::vector<Raster> CyrillicCapitals() {
    std::vector<Raster> out;
    out.push_back(Dots7({"#####", "#....", "#....", "####.", "#...#", "#...#", "####."}));          // Be
    out.push_back(Dots7({"#####", "#....", "#....", "#....", "#....", "#....", "#...."}));          // Ghe
    out.push_back(DotChar({".....", "..###", ".#..#", ".#..#", ".#..#", ".#..#", ".#..#", "#####", "#...#"})); // De
    out.push_back(Dots7({"#.#.#", "#.#.#", "#.#.#", ".###.", "#.#.#", "#.#.#", "#.#.#"}));          // Zhe
    out.push_back(Dots7({".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."}));          // Ze
    out.push_back(Dots7({"#...#", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#"}));          // I
    out.push_back(DotChar({".#.#.", "..#..", "#...#", "#..##", "#.#.#", "##..#", "#...#", "#...#", "....."})); // Short I
    out.push_back(Dots7({"..###", ".#..#", ".#..#", ".#..#", ".#..#", ".#..#", "#...#"}));          // El
    out.push_back(Dots7({"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#"}));          // Pe
    out.push_back(Dots7({"#...#", "#...#", "#...#", ".####", "....#", "#...#", ".###."}));          // U
    out.push_back(Dots7({"..#..", ".###.", "#.#.#", "#.#.#", "#.#.#", ".###.", "..#.."}));          // Ef
    out.push_back(DotChar({".....", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", "#####", "....#"})); // Tse
    out.push_back(Dots7({"#...#", "#...#", "#...#", ".####", "....#", "....#", "....#"}));          // Che
    out.push_back(Dots7({"#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#####"}));          // Sha
    out.push_back(DotChar({".....", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", "######", ".....#"})); // Shcha
    out.push_back(Dots7({"##...", ".#...", ".#...", ".###.", ".#..#", ".#..#", ".###."}));          // Hard sign
    out.push_back(Dots7({"#...#", "#...#", "#...#", "##..#", "#.#.#", "#.#.#", "##..#"}));          // Yeru
    out.push_back(Dots7({"#....", "#....", "#....", "####.", "#...#", "#...#", "####."}));          // Soft sign
    out.push_back(Dots7({".###.", "#...#", "....#", "..###", "....#", "#...#", ".###."}));          // E
    out.push_back(Dots7({"#..#.", "#.#.#", "#.#.#", "###.#", "#.#.#", "#.#.#", "#..#."}));          // Yu
    out.push_back(Dots7({".####", "#...#", "#...#", ".####", "..#.#", ".#..#", "#...#"}));          // Ya
    return out;
}

// The character of an extended HMI code in the newer firmware's first character set: the Cyrillic capitals at
// the codes 179-199 (the panel writes its Russian words with the same glyphs), the frame of the code's bits for
// the others.
Raster NewerSetChar(int code) {
    static const std::vector<Raster> cyrillic = CyrillicCapitals();
    if (code >= kCyrillicCodeFirst && code < kCyrillicCodeFirst + kCyrillicLetters)
        return cyrillic[static_cast<size_t>(code - kCyrillicCodeFirst)];
    return CodePatternChar(code);
}

struct Picture {
    unsigned id;
    std::string name;
    Raster image;
};

std::vector<Picture> AllPictures() {
    std::vector<Picture> out;
    auto add = [&](unsigned id, const std::string& name, Raster image) { out.push_back({id, name, std::move(image)}); };

    // LCD characters: the relay's code 16-122 is glyph code + 247 (the characters through 122 are ASCII).
    for (int c = 16; c <= 122; ++c) {
        const unsigned id = static_cast<unsigned>(c + 247);
        if (c < 32 || c == 35 || c == 42 || c == 62 || c == 61)
            continue; // drawn by role below
        add(id, "lcd-" + std::to_string(id), PunctuationOrLetter(static_cast<char>(c)));
    }
    add(282, "lcd-282", LcdArt({"........", "........", "........", "........", ".k.k.k..", "........",
                                ".k.k.k..", "........", ".k.k.k..", "........", ".k.k.k..", "........",
                                ".k.k.k..", "........", ".k.k.k..", "........", "........", "........"}));
    add(289, "lcd-289", LcdArt({"........", "........", "........", "........", "........", "..k.k...",
                                "...k....", ".kkkkk..", "...k....", "..k.k...", "........", "........",
                                "........", "........", "........", "........", "........", "........"}));
    add(308, "lcd-308", LcdChar('=', false));
    add(309, "lcd-309", LcdChar('>', false));
    for (int d = 0; d < 10; ++d)
        add(914 + d, "lcd-" + std::to_string(914 + d), LcdChar(static_cast<char>('0' + d), true));
    for (int l = 0; l < 6; ++l)
        add(924 + l, "lcd-" + std::to_string(924 + l), LcdChar(static_cast<char>('A' + l), true));
    Raster block(8, 18, kLcdInk);
    add(506, "lcd-506", block);
    // The HMI editor's cursor bar: 513 in the LCD's ground (its on phase, right after a click), 514 in its ink.
    add(513, "lcd-513", Raster(8, 2, kLcdBack));
    add(514, "lcd-514", Raster(8, 2, kLcdInk));
    add(482, "lcd-482", LcdArt({"........", "........", "........", "........", "........", "k.......",
                                "kk......", "kkk.....", "kkkk....", "kkkkk...", "kkkk....", "kkk.....",
                                "kk......", "k.......", "........", "........", "........", "........"}));
    add(498, "lcd-498", LcdArt({"........", "........", "........", "kkkkkkk.", "k.....k.", "kk...kk.",
                                "k.k.k.k.", "k..k..k.", "k..k..k.", "k.k.k.k.", "kk...kk.", "k.....k.",
                                "kkkkkkk.", "........", "........", "........", "........", "........"}));
    add(860, "lcd-860", LcdArt({"........", "........", "........", "........", "........", "kkkkk...",
                                "k...k...", "k...k...", "k...k...", "k...k...", "k...k...", "kkkkk...",
                                "........", "........", "........", "........", "........", "........"}));
    add(3019, "lcd-3019", LcdArt({"........", "........", "........", "........", "kkkkkkk.", "k.....k.",
                                  "k.kkk.k.", "k.k.k.k.", "k.kkk.k.", "k.....k.", "k.kkk.k.", "k.k.k.k.",
                                  "k.kkk.k.", "k.....k.", "kkkkkkk.", "........", "........", "........"}));
    add(3020, "lcd-3020", LcdArt({"........", "........", ".kk.....", "k..k....", "k..k....", ".kk.....",
                                  "........", "........", "........", "........", "........", "........",
                                  "........", "........", "........", "........", "........", "........"}));

    // Frame pieces of the program-editing screen: the block's box, its input lines (left) and output (right).
    auto frame = [](bool up, bool down, bool left, bool right) {
        Art art(18, std::string(8, '.'));
        for (int y = up ? 0 : 9; y <= (down ? 17 : 9); ++y)
            art[static_cast<size_t>(y)][3] = 'k';
        for (int x = left ? 0 : 3; x <= (right ? 7 : 3); ++x)
            art[9][static_cast<size_t>(x)] = 'k';
        return LcdArt(art);
    };
    add(371, "lcd-371", frame(true, true, false, false));
    add(372, "lcd-372", frame(true, false, true, true));
    add(373, "lcd-373", frame(false, true, true, true));
    add(374, "lcd-374", frame(true, true, false, true));
    add(407, "lcd-407", frame(true, true, true, false));
    add(472, "lcd-472", frame(true, false, false, true));
    add(474, "lcd-474", frame(true, false, true, false));
    add(476, "lcd-476", frame(false, true, true, false));
    add(477, "lcd-477", frame(false, true, false, true));

    // Timing-diagram pieces, joined across neighbouring cells into the pictures of the block modes (low line
    // 408 and the underscore 342, rising edge 266, high line 512, falling edges 486 and 267, the pulse that
    // rises at the cell's edge 805, the delay marks of a preset on the low 268 and the high 269 level, and the
    // short pulse 265 of the edge gates).
    add(265, "lcd-265", Wave("LHHHHLLL"));
    add(266, "lcd-266", Wave("LLLLHHHH"));
    add(267, "lcd-267", Wave("HHHHLLLL"));
    add(268, "lcd-268", DelayWave(false));
    add(269, "lcd-269", DelayWave(true));
    add(408, "lcd-408", Wave("LLLLLLLL"));
    add(486, "lcd-486", Wave("HHHHLLLL"));
    add(512, "lcd-512", Wave("HHHHHHHH"));
    add(805, "lcd-805", Wave("HHHHLLLL", true));
    // The level that falls at the cell's left edge and stays low with a preset's delay mark (the mode-6
    // timer's off time).
    add(806, "lcd-806", [] {
        Raster r = DelayWave(false);
        r.Fill(0, kWaveHigh, 0, kWaveLow + 1, kLcdInk);
        return r;
    }());
    // The number blocks' pictures on the program screen: a slope rising from the low to the high level across
    // the cell (the analog ramp) and a register, a box holding a value (after the arrow 509 into it).
    add(807, "lcd-807", [] {
        Raster r(8, 18, kLcdBack);
        r.Line(0, kWaveLow, 7, kWaveHigh, kLcdInk);
        r.Line(0, kWaveLow + 1, 7, kWaveHigh + 1, kLcdInk);
        return r;
    }());
    add(808, "lcd-808", Dots7({"#####", "#...#", "#.#.#", "#.#.#", "#.#.#", "#...#", "#####"}));
    // The rest of the relay's graphic codes 23-31 (270-278), for diagrams on HMI screens: rising and falling
    // edges at the cell's left edge, a pulse filling the cell, dashed low and high lines, an edge alone, a
    // dashed edge, two clock pulses and the crossing of a value that changes.
    add(270, "lcd-270", Wave("HHHHHHHH", true));
    add(271, "lcd-271", [] {
        Raster r = Wave("LLLLLLLL");
        r.Fill(0, kWaveHigh, 0, kWaveLow + 1, kLcdInk);
        return r;
    }());
    add(272, "lcd-272", Wave("HHHHHHHL", true));
    add(273, "lcd-273", [] {
        Raster r(8, 18, kLcdBack);
        for (int x = 0; x < 8; x += 4)
            r.Fill(x, kWaveLow, x + 1, kWaveLow + 1, kLcdInk);
        return r;
    }());
    add(274, "lcd-274", [] {
        Raster r(8, 18, kLcdBack);
        for (int x = 0; x < 8; x += 4)
            r.Fill(x, kWaveHigh, x + 1, kWaveHigh + 1, kLcdInk);
        return r;
    }());
    add(275, "lcd-275", [] {
        Raster r(8, 18, kLcdBack);
        r.Fill(4, kWaveHigh, 4, kWaveLow + 1, kLcdInk);
        return r;
    }());
    add(276, "lcd-276", [] {
        Raster r(8, 18, kLcdBack);
        for (int y = kWaveHigh; y <= kWaveLow; y += 4)
            r.Fill(4, y, 4, y + 1, kLcdInk);
        return r;
    }());
    add(277, "lcd-277", Wave("LHHLLHHL"));
    add(278, "lcd-278", [] {
        Raster r(8, 18, kLcdBack);
        r.Fill(0, kWaveHigh, 1, kWaveHigh + 1, kLcdInk), r.Fill(6, kWaveHigh, 7, kWaveHigh + 1, kLcdInk);
        r.Fill(0, kWaveLow, 1, kWaveLow + 1, kLcdInk), r.Fill(6, kWaveLow, 7, kWaveLow + 1, kLcdInk);
        r.Line(2, kWaveHigh + 1, 5, kWaveLow, kLcdInk), r.Line(2, kWaveLow, 5, kWaveHigh + 1, kLcdInk);
        return r;
    }());

    // Signs: the lamp on and off (263, 264), at most and at least (494, 495), up and down (496, 497: the
    // rising and falling edge of the edge gates, the on and off values of the two-value counter), the range
    // arrow of the shift register (480), the data link's arrows (509 to the network, 507 from it), the bar,
    // tilde and the delete sign of the codes 124, 126, 127 (508, 510, 511).
    add(263, "lcd-263", Dots7({".....", ".###.", "#####", "#####", "#####", ".###.", "....."}));
    add(264, "lcd-264", Dots7({".....", ".###.", "#...#", "#...#", "#...#", ".###.", "....."}));
    add(494, "lcd-494", Dots7({"...#.", "..#..", ".#...", "..#..", "...#.", ".....", ".###."}));
    add(495, "lcd-495", Dots7({".#...", "..#..", "...#.", "..#..", ".#...", ".....", ".###."}));
    add(496, "lcd-496", Dots7({"..#..", ".###.", "#.#.#", "..#..", "..#..", "..#..", "..#.."}));
    add(497, "lcd-497", Dots7({"..#..", "..#..", "..#..", "..#..", "#.#.#", ".###.", "..#.."}));
    add(480, "lcd-480", Dots7({".....", "..#..", "...#.", "#####", "...#.", "..#..", "....."}));
    add(507, "lcd-507", Dots7({".....", "..#..", ".#...", "#####", ".#...", "..#..", "....."}));
    add(508, "lcd-508", Dots7({"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}));
    add(509, "lcd-509", Dots7({".....", "..#..", "...#.", "#####", "...#.", "..#..", "....."}));
    add(510, "lcd-510", Dots7({".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}));
    add(511, "lcd-511", Dots7({".....", "..#..", ".#.#.", "#...#", "#...#", "#####", "....."}));
    // Triangles and a lamp for HMI screens (codes 248-252).
    add(800, "lcd-800", Dots7({".....", "..#..", ".###.", "#####", ".....", ".....", "....."}));
    add(801, "lcd-801", Dots7({".....", "#####", ".###.", "..#..", ".....", ".....", "....."}));
    add(802, "lcd-802", Dots7({"...#.", "..##.", ".###.", "####.", ".###.", "..##.", "...#."}));
    add(803, "lcd-803", Dots7({".#...", ".##..", ".###.", ".####", ".###.", ".##..", ".#..."}));
    add(804, "lcd-804", Dots7({".....", ".###.", "#####", "#####", "#####", ".###.", "..#.."}));
    // The western letters of the codes 128-159 and the few the languages of the panel add (codes 244-247, 253).
    {
        const std::vector<Raster> western = WesternCharacters();
        for (size_t i = 0; i < western.size(); ++i)
            add(375 + static_cast<unsigned>(i), "lcd-" + std::to_string(375 + i), western[i]);
    }
    add(470, "lcd-470", DotChar({".....", ".##..", "#..#.", "#..#.", "#.#..", "#..#.", "#..#.", "#.##.", "#...."})); // sharp s
    add(471, "lcd-471", AccentedSmall('n', ".##.#", "#..#."));                                                // n tilde
    add(473, "lcd-473", DotChar({".##.#", "#..#.", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "....."})); // N tilde
    add(475, "lcd-475", AccentedSmall('a', "...#.", "..#.."));                                                // a acute
    // Code 0xA0 (413, the same glyph in the panel's map and the HMI editor's palette) goes on with the western
    // set's order after the codes 128-159: a acute.
    add(413, "lcd-413", AccentedSmall('a', "...#.", "..#.."));
    add(483, "lcd-483", Dots7({"..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}));              // inverted ?
    // Bars of HMI screens: vertical levels (codes 217-223) and horizontal levels (codes 232-238) up to the
    // full block 506 (code 239).
    for (int k = 1; k <= 7; ++k) {
        add(486 + static_cast<unsigned>(k), "lcd-" + std::to_string(486 + k), VerticalBar((18 * k + 4) / 8));
        add(498 + static_cast<unsigned>(k), "lcd-" + std::to_string(498 + k), HorizontalBar(k));
    }

    // Relay pictures by model code, Key Pad and live.
    for (const panel::ModelPicture& m : panel::kModelPictures) {
        add(m.nKeyPad, "relay-" + std::to_string(m.nCode) + "-keypad",
            RelayPicture(m.nCode, false, panel::kLcdCorner));
        add(m.nLive, "relay-" + std::to_string(m.nCode) + "-live", RelayPicture(m.nCode, true, panel::kLcdCorner));
    }
    add(panel::kAddOnPicture, "relay-addon", AddOnPicture());
    for (int key = 0; key < panel::kPanelKeys; ++key)
        add(panel::kKeyBitmapId[key], "key-" + std::to_string(key), PressedKey(key));

    Raster lampOn(15, 15, kSilver), lampOff(15, 15, kSilver);
    lampOn.Disc(7, 7, 6, kRed), lampOff.Disc(7, 7, 6, kMaroon);
    add(panel::kLampOn, "lamp-on", lampOn);
    add(panel::kLampOff, "lamp-off", lampOff);
    Raster inOn(16, 31, kGrey), inOff(16, 31, kGrey);
    inOn.Fill(2, 3, 13, 27, kRed), inOff.Fill(2, 3, 13, 27, kSilver);
    inOn.Frame(2, 3, 13, 27, kBlack), inOff.Frame(2, 3, 13, 27, kBlack);
    add(panel::kInputOn, "input-on", inOn);
    add(panel::kInputOff, "input-off", inOff);
    Raster outOn(19, 19, kSilver), outOff(19, 19, kSilver);
    outOn.Disc(9, 9, 8, kLime), outOff.Disc(9, 9, 8, kGreen);
    outOn.Circle(9, 9, 8, kBlack), outOff.Circle(9, 9, 8, kBlack);
    add(panel::kOutputOn, "output-on", outOn);
    add(panel::kOutputOff, "output-off", outOff);
    static const int stripWidth[3] = {70, 158, 246};
    for (int g = 0; g < 3; ++g) {
        Raster strip(stripWidth[g], 55, kSilver);
        strip.Frame(0, 0, stripWidth[g] - 1, 54, kGrey);
        Text(strip, 4, 44, "X", kBlack);
        add(panel::kExpansionStrip[g], "expansion-strip-" + std::to_string(g + 1), strip);
        Raster module(91, 43, kSilver);
        module.Frame(0, 0, 90, 42, kGrey);
        Text(module, 4, 4, "EXT " + std::to_string(g + 1), kBlack);
        add(panel::kExpansionModule[g], "expansion-module-" + std::to_string(g + 1), module);
    }
    static const char* const marks[3] = {">", "-", "+"};
    for (int c = 0; c < 3; ++c) {
        Raster pressed(23, 15, kGrey);
        pressed.Frame(0, 0, 22, 14, kBlack);
        Text(pressed, 9, 4, marks[c], kWhite);
        add(panel::kAnalogCtlPressed[c], "analog-control-" + std::to_string(c), pressed);
    }
    // The extended codes 161-216 of the HMI texts, in the older character set (code + 253) and in the newer one
    // (code + 1252; its second set moves codes 179-216 by another 38), as QuarnLAD's library draws them. The
    // newer first set's codes 179-199 are the Cyrillic capitals 1431-1451 the panel's Russian words use.
    for (int code = 161; code <= 216; ++code) {
        add(static_cast<unsigned>(code + 253), "lcd-" + std::to_string(code + 253), CodePatternChar(code));
        add(static_cast<unsigned>(code + 1252), "lcd-" + std::to_string(code + 1252), NewerSetChar(code));
        if (code >= 179)
            add(static_cast<unsigned>(code + 1290), "lcd-" + std::to_string(code + 1290), CodePatternChar(code + 64));
    }
    // An LCD character that came out empty (a sign the font lacks) would draw as the blank: only 279 may.
    for (const Picture& p : out) {
        if (p.image.Width() != 8 || p.image.Height() != 18 || p.id == 279)
            continue;
        bool ink = false;
        for (int y = 0; y < 18 && !ink; ++y)
            for (int x = 0; x < 8 && !ink; ++x)
                ink = !(p.image.At(x, y) == kLcdBack);
        if (!ink)
            throw std::logic_error("LCD character " + std::to_string(p.id) + " has no dots");
    }
    return out;
}

// ---- QuarnLAD's library ("laddll.dll")

// A connection character of the ladder's program page: the horizontal line across the cell and the vertical
// link up and/or down; the on form (a contact that conducts) draws the lines two dots thick.
Raster LinkChar(bool up, bool down, bool on) {
    Raster r(8, 18, kLcdBack);
    const int t = on ? 1 : 0;
    r.Fill(0, 8, 7, 9 + t, kLcdInk);
    if (up)
        r.Fill(3, 0, 4 + t, 9, kLcdInk);
    if (down)
        r.Fill(3, 8, 4 + t, 17, kLcdInk);
    return r;
}

// QuarnLAD's LCD characters: every glyph id its character map gives (codes 16-253), the highlighted forms of
// the hex digits (glyph - 55) the state pages show for an element that is on, the line and link characters of
// the program page in both forms, the coil function, the cursors. Characters QuarnFBD's panel draws under the
// same id are drawn the same way.
std::vector<Picture> LadLcdCharacters() {
    std::map<unsigned, Raster> fbd;
    for (Picture& p : AllPictures())
        if (p.image.Width() == 8 && (p.image.Height() == 18 || p.id == 514))
            fbd.emplace(p.id, std::move(p.image));
    std::vector<Picture> out;
    std::set<unsigned> done;
    auto add = [&](unsigned id, Raster image) {
        if (done.insert(id).second)
            out.push_back({id, "lcd-" + std::to_string(id), std::move(image)});
    };
    auto shared = [&](unsigned id) {
        const auto it = fbd.find(id);
        if (it == fbd.end())
            throw std::logic_error("LCD character " + std::to_string(id) + " is not drawn");
        add(id, it->second);
    };
    for (unsigned id = 263; id <= 369; ++id) // codes 16-122
        shared(id);
    for (unsigned id = 375; id <= 406; ++id) // codes 128-159
        shared(id);
    for (unsigned id = 487; id <= 514; ++id) // codes 123-127, 217-228, 232-239, the underline
        if (id <= 511 || id == 514)
            shared(id);
    // 413: code 0xA0 as the HMI editor's palette shows it.
    for (unsigned id : {413u, 470u, 471u, 473u, 475u, 482u, 483u, 800u, 801u, 802u, 803u, 804u})
        shared(id);
    // The block value pages' box frame and the range mark of the data link and shift register pages.
    for (unsigned id : {371u, 372u, 407u, 472u, 474u, 476u, 477u, 480u})
        shared(id);
    // The ramp's value page: the corner of its box over the mode digit.
    shared(373u);
    // The sign cell of a negative value on the block pages.
    add(523, Dots7({".....", ".....", ".....", "#####", ".....", ".....", "....."}));
    // The expansion group marks of the expansion page (reported by the relay: a full module, configured: its
    // outline) and the degree mark of the temperature page.
    add(968, Dots7({"#####", "#####", "#####", "#####", "#####", "#####", "#####"}));
    add(969, Dots7({"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}));
    add(970, Dots7({".##..", "#..#.", "#..#.", ".##..", ".....", ".....", "....."}));
    add(423, AccentedSmall('a', "...#.", "..#..")); // code 160
    add(937, LcdArt({"........", "........", ".kk.....", "k..k....", "k..k....", ".kk.....", "........",
                     "........", "........", "........", "........", "........", "........", "........",
                     "........", "........", "........", "........"})); // code 241, the degree sign
    for (int code = 161; code <= 216; ++code) {
        add(static_cast<unsigned>(code + 253), CodePatternChar(code)); // the older set
        add(static_cast<unsigned>(code + 485), NewerSetChar(code)); // the newer set, Cyrillic at 664-684
        if (code >= 179)
            add(static_cast<unsigned>(code + 523), CodePatternChar(code + 64)); // the newer set's second page
    }
    for (int d = 0; d < 10; ++d)
        add(static_cast<unsigned>(240 + d), LcdChar(static_cast<char>('0' + d), true));
    for (int l = 0; l < 6; ++l)
        add(static_cast<unsigned>(257 + l), LcdChar(static_cast<char>('A' + l), true));
    add(942, LinkChar(false, false, false));
    add(772, LinkChar(true, true, false));
    add(773, LinkChar(false, true, false));
    add(774, LinkChar(true, false, false));
    add(943, LinkChar(true, true, true));
    add(944, LinkChar(false, true, true));
    add(945, LinkChar(true, false, true));
    // The coil function of an output: the coil's left bracket.
    add(771, Dots7({"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}));
    return out;
}

// ---- the block-table dialog's timing pictures (946-967), 302 x 115 on white, drawn with AND over the page

// A marked span under a signal: steps from..to with a name (a preset time, a count, a gate time).
struct TimingSpan {
    int from = -1, to = -1;
    const char* text = "";
};

// One signal of a timing picture: its name at the left, its level per step ('-' high, '_' low, ' ' not
// drawn: the relay is off) and the spans marked under it.
struct TimingTrace {
    const char* label;
    const char* levels;
    std::vector<TimingSpan> spans = {};
};

Raster TimingPicture(const char* title, const std::vector<TimingTrace>& traces) {
    using namespace panelgen::timing;
    Raster r(kWidth, kHeight, kWhite);
    Text(r, 4, 3, title, kBlack);
    const int count = static_cast<int>(traces.size());
    for (int t = 0; t < count; ++t) {
        const TimingTrace& tr = traces[static_cast<size_t>(t)];
        const int high = HighY(count, t), low = LowY(count, t);
        Text(r, 4, TraceTop(count, t) + 8, tr.label, kNavy);
        const int steps = static_cast<int>(std::string(tr.levels).size());
        auto at = [&](int i) { return StepX(steps, i); };
        for (int i = 0; i < steps; ++i) {
            const char c = tr.levels[i];
            if (c == ' ')
                continue;
            const int y = c == '-' ? high : low;
            r.HLine(at(i), at(i + 1), y, kBlack);
            if (i > 0 && tr.levels[i - 1] != ' ' && tr.levels[i - 1] != c)
                r.VLine(at(i), high, low, kBlack);
        }
        r.HLine(kLeft - 4, kLeft - 2, low, kGrey);
        for (const TimingSpan& span : tr.spans) {
            if (span.from < 0 || span.to <= span.from)
                continue;
            const int y = low + 4, x0 = at(span.from), x1 = at(span.to);
            r.HLine(x0, x1, y, kBlack);
            r.VLine(x0, y - 2, y + 2, kBlack);
            r.VLine(x1, y - 2, y + 2, kBlack);
            r.Set(x0 + 1, y - 1, kBlack), r.Set(x0 + 1, y + 1, kBlack);
            r.Set(x1 - 1, y - 1, kBlack), r.Set(x1 - 1, y + 1, kBlack);
            const int w = 6 * static_cast<int>(std::string(span.text).size());
            Text(r, (x0 + x1 - w) / 2, y + 3, span.text, kBlack);
        }
    }
    return r;
}

// Each picture draws its mode as the relay runs it, one step a column: the coil or input levels first, the
// element's contact last, its edges where the mode puts them for those inputs.
std::vector<Picture> LadTimingPictures() {
    std::vector<Picture> out;
    auto add = [&](unsigned id, const std::string& name, const char* title, std::vector<TimingTrace> traces) {
        out.push_back({id, "timing-" + name, TimingPicture(title, traces)});
    };
    // The timer modes 0-6 (946-952) and the timer pair (953). The preset T is the marked span.
    add(946, "none", "NO FUNCTION", {});
    // On after EN has been on for T; EN going off clears the time and the contact (the second EN is on for
    // six steps, so T comes on four steps into it).
    add(947, "timer-1", "ON DELAY 1",
        {{"EN", "__--------____------__"}, {"T", "______----________--__", {{2, 6, "T"}}}});
    // The time runs only while EN is on and is kept while it is off: three steps, then two more reach T (five).
    // The contact stays on with EN off until RST turns on.
    add(948, "timer-2", "ON DELAY 2: T1 + T2 = T",
        {{"EN", "__---____----_______", {{2, 5, "T1"}, {9, 11, "T2"}}},
         {"RST", "_______________--___"},
         {"T", "___________----_____"}});
    // On with EN and for T after EN goes off.
    add(949, "timer-3", "OFF DELAY 1",
        {{"EN", "__-----_______-_____"}, {"T", "__---------___-----_", {{7, 11, "T"}}}});
    // On for T from the moment EN goes off; off while EN is on.
    add(950, "timer-4", "OFF DELAY 2",
        {{"EN", "__-____________-____"}, {"RST", "____________________"}, {"T", "___-----________----", {{3, 8, "T"}}}});
    // On with EN, changing every T; EN going off turns it off at once.
    add(951, "timer-5", "FLASH 1",
        {{"EN", "__--------------____"}, {"T", "__---___---___--____", {{2, 5, "T"}}}});
    // Started on by EN, changing every T after EN is off, until RST turns on.
    add(952, "timer-6", "FLASH 2",
        {{"EN", "__-_________________"}, {"RST", "_______________--___"}, {"T", "__---___---___-_____", {{2, 5, "T"}}}});
    // One contact: on for the first timer's preset, off for the second's, while EN is on.
    add(953, "timer-pair", "FLASH 3: TIMER PAIR",
        {{"EN", "__----------------__"}, {"T", "__---____---____--__", {{2, 5, "T1"}, {5, 9, "T2"}}}});
    // The counter modes 1-8 (954-961); mode 0 shows 946. The span runs from the first counted edge to the
    // edge that reaches the preset, named by the preset.
    add(954, "counter-1", "COUNT UP: STOPS AT PRESET",
        {{"CNT", "_-_-_-_-_-_-_-______"}, {"RST", "_________________-__"}, {"C", "_______----------___", {{1, 7, "4"}}}});
    add(955, "counter-2", "COUNT UP: GOES ON PAST PRESET",
        {{"CNT", "_-_-_-_-_-_-_-______"}, {"RST", "_________________-__"}, {"C", "_______----------___", {{1, 7, "4"}}}});
    // Three counts before the power goes off are kept; the fourth after it reaches the preset and the contact
    // stays on.
    add(956, "counter-3", "STOPS AT PRESET: KEPT AT POWER OFF",
        {{"CNT", "_-_-_-_  _-_-_______"}, {"PWR", "-------__-----------"}, {"C", "_______  _----------", {{1, 10, "4"}}}});
    add(957, "counter-4", "PAST PRESET: KEPT AT POWER OFF",
        {{"CNT", "_-_-_-_  _-_-_-_-___"}, {"PWR", "-------__-----------"}, {"C", "_______  _----------", {{1, 10, "4"}}}});
    // Counting up to five, then down while DOWN is on: the contact is on while the count is 3 or more.
    add(958, "counter-5", "COMPARE: ON AT OR ABOVE PRESET",
        {{"CNT", "_-_-_-_-_-_-_-_-_-__"}, {"DOWN", "__________----------"}, {"C", "_____----------_____", {{1, 5, "3"}}}});
    // The count is kept over the power off, still at or above the preset.
    add(959, "counter-6", "COMPARE: KEPT AT POWER OFF",
        {{"CNT", "_-_-_-_  _-_-_-_-___"}, {"PWR", "-------__-----------"}, {"C", "_____--  -----------", {{1, 5, "3"}}}});
    add(960, "counter-7", "1KHZ INPUT COUNTER",
        {{"I", "_-_-_-_-_-_-_-_-_-_-"}, {"RST", "__________________-_"}, {"C", "_________---------__", {{1, 9, "PRESET"}}}});
    // The input's edges counted per gate time of six steps: three, one, three; at each gate's end the contact
    // turns on at A and B (both 2) and off below B; EN going off turns it off.
    add(961, "counter-8", "1KHZ COMPARE PER GATE TIME C: A = B = 2",
        {{"EN", "-------------------_"},
         {"I", "_-_-_-_-_____-_-_-__", {{0, 6, "C"}, {6, 12, "C"}, {12, 18, "C"}}},
         {"C", "______------______-_"}});
    // The clock switch modes 0-4 (962-966), the switch's coil on throughout.
    add(962, "clock-0", "NO FUNCTION", {});
    // Monday and Tuesday set: on from the on time to the off time on each of them.
    add(963, "clock-1", "EVERY DAY: ON TO OFF",
        {{"MON", "----------__________"}, {"TUE", "__________----------"}, {"R", "___-----_____-----__", {{3, 8, "ON-OFF"}}}});
    // One span from Monday's on time to Tuesday's off time.
    add(964, "clock-2", "FROM ON DAY TO OFF DAY",
        {{"MON", "----------__________"}, {"TUE", "__________----------"},
         {"R", "____-----------_____", {{4, 15, "MON ON-TUE OFF"}}}});
    add(965, "clock-3", "FROM ON DATE TO OFF DATE",
        {{"R", "___-----------______", {{3, 14, "ON DATE-OFF DATE"}}}});
    // On for the one second of the set weekday and time.
    add(966, "clock-4", "WEEKLY PULSE",
        {{"DAY", "___-----------______"}, {"R", "______-_____________", {{6, 7, "1S"}}}});
    // The comparator's and the HMI display's pages share one picture (967): the element is on while its
    // condition holds (the comparison of Ax and Ay, the H coil's power) and shows it (the contact G, the screen).
    add(967, "condition", "ON WHILE ITS CONDITION HOLDS",
        {{"COND", "____------____----__"}, {"G / H", "____------____----__"}});
    return out;
}

std::vector<Picture> LadPictures() {
    std::vector<Picture> out = LadLcdCharacters();
    auto add = [&](unsigned id, const std::string& name, Raster image) { out.push_back({id, name, std::move(image)}); };
    for (const panel::ModelPicture& m : panel::kLadModelPictures) {
        add(m.nKeyPad, "relay-" + std::to_string(m.nCode) + "-idle",
            RelayPicture(m.nCode, false, panel::kLadLcdCorner));
        add(m.nLive, "relay-" + std::to_string(m.nCode) + "-running",
            RelayPicture(m.nCode, true, panel::kLadLcdCorner));
    }
    add(panel::kLadAddOnPicture, "relay-extension", AddOnPicture(panel::kLadLcdCorner));
    for (int key = 0; key < panel::kPanelKeys; ++key)
        add(panel::kLadKeyBitmapId[key], "key-" + std::to_string(key), PressedKey(key));
    Raster lampOn(15, 15, kSilver), lampOff(15, 15, kSilver);
    lampOn.Disc(7, 7, 6, kRed), lampOff.Disc(7, 7, 6, kMaroon);
    add(panel::kLadLampOn, "lamp-on", lampOn);
    add(panel::kLadLampOff, "lamp-off", lampOff);
    for (Picture& p : LadTimingPictures())
        out.push_back(std::move(p));
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Run(const std::string& outDir, const std::string& preview, const std::string& program,
        const std::vector<std::string>& artFiles) {
    const bool bLad = program == "lad";
    std::ostringstream manifest, cursors;
    manifest << "# " << program << " front panel pictures, generated by quarn_panelgen: <bitmap id> <file>\n";
    cursors << "# " << program << " cursors, generated by quarn_panelgen: <id> <file> <hot spot x> <y> transparent "
               "<colour>\n";
    std::set<unsigned> ids, cursorIds;
    std::set<std::string> names;
    std::vector<Picture> pictures = bLad ? LadPictures() : AllPictures();
    for (const std::string& file : artFiles)
        for (panelgen::ArtEntry& e : panelgen::ParseArtFile(ReadText(file), file)) {
            if (e.bCursor) {
                if (!cursorIds.insert(e.id).second)
                    throw std::invalid_argument("cursor " + std::to_string(e.id) + " is defined twice");
                const std::string name = "cursor-" + e.name + ".bmp";
                WriteFile(outDir + "/" + name, e.image.EncodeBmp4());
                cursors << e.id << " \"" << name << "\" " << e.hotX << " " << e.hotY << " transparent FF00FF\n";
            } else {
                pictures.push_back({e.id, e.name, std::move(e.image)});
            }
        }
    int sheetW = 1200, x = 4, y = 4, rowH = 0;
    for (const Picture& p : pictures) {
        if (!ids.insert(p.id).second)
            throw std::invalid_argument("bitmap " + std::to_string(p.id) + " is drawn twice");
        if (!names.insert(p.name).second)
            throw std::invalid_argument("two pictures are named " + p.name);
        const std::string name = p.name + ".bmp";
        WriteFile(outDir + "/" + name, p.image.EncodeBmp4());
        manifest << p.id << " \"" << name << "\"\n";
    }
    if (!preview.empty()) {
        // A contact sheet of the pictures, in order.
        std::vector<std::pair<const Raster*, std::pair<int, int>>> placed;
        for (const Picture& p : pictures) {
            if (x + p.image.Width() > sheetW)
                x = 4, y += rowH + 4, rowH = 0;
            placed.push_back({&p.image, {x, y}});
            x += p.image.Width() + 4;
            rowH = std::max(rowH, p.image.Height());
        }
        Raster sheet(sheetW, y + rowH + 4, Rgb{96, 96, 96});
        for (const auto& item : placed)
            sheet.Paste(*item.first, item.second.first, item.second.second);
        WriteFile(preview, sheet.EncodePpm());
    }
    const std::string cursorText = cursors.str();
    if (bLad)
        WriteFile(outDir + "/cursors-" + program + "-panel.txt", {cursorText.begin(), cursorText.end()});
    // The bitmap manifest last: the build takes it as the sign that the set is complete.
    const std::string text = manifest.str();
    WriteFile(outDir + "/bitmaps-" + program + "-panel.txt", {text.begin(), text.end()});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: quarn_panelgen <output folder> [--preview <file.ppm>] [--program lad] [--art <file>]...\n";
        return 2;
    }
    std::string preview, program = "fbd";
    std::vector<std::string> artFiles;
    for (int i = 2; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview")
            preview = argv[++i];
        else if (arg == "--program")
            program = argv[++i];
        else if (arg == "--art")
            artFiles.push_back(argv[++i]);
    }
    try {
        return Run(argv[1], preview, program, artFiles);
    } catch (const std::exception& e) {
        std::cerr << "quarn_panelgen: " << e.what() << "\n";
        return 1;
    }
}
