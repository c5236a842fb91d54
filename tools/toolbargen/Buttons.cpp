// The button pictures. Common shapes (a page with a dog-ear, a magnifier, the PC and the relay of the online
// commands, a small block) are drawn by helpers; the rest is pixel art, one letter per pixel (Raster.h gives
// the letters). Block faces use a 3 x 5 letter font and a 7-row font for the gate signs, centred in the
// block's 9 x 11 face.
#include "tools/toolbargen/Buttons.h"

#include "fbd/FbdCommandIds.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace toolbargen {

namespace {

using namespace fbd; // the command names of the FBD list

// ---------------------------------------------------------------------------------------------------------
// Shapes

// Fills the pixels where `inside` holds, the ones with a neighbour outside in `outline`.
void DrawShape(Raster& r, int x0, int y0, int x1, int y1, const std::function<bool(int, int)>& inside,
               Rgb fill, Rgb outline) {
    // Scans the inclusive rectangle, but it asks inside about neighbours just outside the
    // rectangle too. The predicate must therefore answer false there, as Page's bounds check does,
    // or the pixels on the rectangle's border would not count as outline.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (inside(x, y)) {
                bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                r.Set(x, y, edge ? outline : fill);
            }
}

// A sheet of paper with its top-right corner folded down; `lines` draws text lines on it.
void Page(Raster& r, int x0, int y0, int x1, int y1, Rgb paper, Rgb lines, bool withLines) {
    // The predicate x - (x1 - fold) <= y - y0 cuts a diagonal off the top-right corner. For
    // Page(3, 1, 12, 13) the top row ends at x 9, and the full width of x 12 comes back at y 4.
    const int fold = 3;
    auto inside = [&](int x, int y) {
        if (x < x0 || x > x1 || y < y0 || y > y1)
            return false;
        return x - (x1 - fold) <= y - y0;
    };
    DrawShape(r, x0, y0, x1, y1, inside, paper, kBlack);
    // Draws the crease of the dog-ear as a square corner: down three rows from the top at x1-fold,
    // then across to the right side.
    r.VLine(x1 - fold, y0, y0 + fold, kBlack);
    r.HLine(x1 - fold, x1, y0 + fold, kBlack);
    // Text lines go on every second row, from three below the top to two above the bottom. Lines
    // in the rows near the fold stop left of the dog-ear, and (y/2)%2 takes a pixel off alternate
    // lines for a ragged edge. For Page(1, 0, 9, 10), rows 3, 5 and 7 end at 3, 7 and 6.
    if (withLines)
        for (int y = y0 + 3; y <= y1 - 2; y += 2)
            r.HLine(x0 + 2, (y < y0 + fold + 2 ? x1 - fold - 2 : x1 - 2) - ((y / 2) % 2), y, lines);
}

// A magnifying glass: a ring of radius 4 around (cx, cy) with white glass and a handle to the lower right.
void Magnifier(Raster& r, int cx, int cy) {
    // The disc is painted before the ring, so the glass stays white inside a black rim.
    r.Disc(cx, cy, 4, kWhite);
    r.Circle(cx, cy, 4, kBlack);
    // Each of the four steps draws two black pixels of the handle and a grey pixel beside them.
    // The handle starts just below and right of the ring at (cx+3, cy+4).
    for (int i = 0; i < 4; ++i) {
        r.Set(cx + 3 + i, cy + 4 + i, kBlack);
        r.Set(cx + 4 + i, cy + 4 + i, kBlack);
        r.Set(cx + 4 + i, cy + 3 + i, kGrey);
    }
}

// The PC at the left and the relay at the right of the online commands.
void PcAndRelay(Raster& r) {
    // The PC takes x 0 to 5 and the relay x 11 to 15. That leaves the columns from 6 to 10, around
    // row 7, free for each online command to draw what passes between them.
    r.Draw(0, 3,
           {
               "kkkkkk",
               "kaaaak",
               "kaaaak",
               "kaaaak",
               "kkkkkk",
               "..kk..",
               ".kkkk.",
           });
    // The relay is drawn ten rows tall, from y 2 to 11.
    r.Draw(11, 2,
           {
               "kkkkk",
               "kdwdk",
               "kwwwk",
               "ktttk",
               "ktttk",
               "kwwwk",
               "knwnk",
               "kwwwk",
               "kdwdk",
               "kkkkk",
           });
}

// ---------------------------------------------------------------------------------------------------------
// Block faces

// 3 x 5 letters ('m' is a narrow M, 'i' a one-pixel I, '>' the "greater or equal" sign).
const std::map<char, Art>& SmallFont() {
    // Glyph widths differ (1, 3, 4 or 5 columns), and every glyph has five rows. Caption looks
    // letters up with at(), which throws std::out_of_range for any character missing here. That is
    // why captions mix cases: "HSi", "Hmi" and "PiD" use the narrow 'i' and 'm'.
    static const std::map<char, Art> font = {
        {'A', {".n.", "n.n", "nnn", "n.n", "n.n"}},      {'C', {".nn", "n..", "n..", "n..", ".nn"}},
        {'D', {"nn.", "n.n", "n.n", "n.n", "nn."}},      {'G', {".nn", "n..", "n.n", "n.n", ".nn"}},
        {'H', {"n.n", "n.n", "nnn", "n.n", "n.n"}},
        {'I', {"nnn", ".n.", ".n.", ".n.", "nnn"}},      {'i', {"n", "n", "n", "n", "n"}},
        {'L', {"n..", "n..", "n..", "n..", "nnn"}},      {'M', {"n...n", "nn.nn", "n.n.n", "n...n", "n...n"}},
        {'m', {"n.n", "nnn", "nnn", "n.n", "n.n"}},      {'N', {"n..n", "nn.n", "n.nn", "n..n", "n..n"}},
        {'O', {".n.", "n.n", "n.n", "n.n", ".n."}},      {'P', {"nn.", "n.n", "nn.", "n..", "n.."}},
        {'Q', {".nn.", "n..n", "n..n", "n.nn", ".nnn"}}, {'R', {"nn.", "n.n", "nn.", "n.n", "n.n"}},
        {'S', {".nn", "n..", ".n.", "..n", "nn."}},      {'T', {"nnn", ".n.", ".n.", ".n.", ".n."}},
        {'U', {"n.n", "n.n", "n.n", "n.n", "nnn"}},      {'V', {"n.n", "n.n", "n.n", "n.n", ".n."}},
        {'X', {"n.n", "n.n", ".n.", "n.n", "n.n"}},      {'Y', {"n.n", "n.n", ".n.", ".n.", ".n."}},
        {'Z', {"nnn", "..n", ".n.", "n..", "nnn"}},      {'>', {"n..", ".n.", "n..", "...", "nnn"}},
        {'1', {".n.", "nn.", ".n.", ".n.", "nnn"}},      {'2', {"nn.", "..n", ".n.", "n..", "nnn"}},
    };
    return font;
}

// 7-row signs of the logic gates.
const std::map<char, Art>& GateFont() {
    // Each sign is seven rows tall. The '>' glyph carries a bar under it, so the caption ">1"
    // reads as the greater-or-equal-one sign of an OR gate.
    static const std::map<char, Art> font = {
        {'&', {".nn..", "n..n.", "n.n..", ".n...", "n.n.n", "n..n.", ".nn.n"}},
        {'>', {"n...", ".n..", "..n.", ".n..", "n...", "....", "nnnn"}},
        {'1', {".n.", "nn.", ".n.", ".n.", ".n.", ".n.", "nnn"}},
        {'=', {"....", "....", "nnnn", "....", "nnnn", "....", "...."}},
    };
    return font;
}

// Draws a caption centred in the face (left edge `left`, width `width`) with one pixel between letters.
void Caption(Raster& r, int left, int width, int top, const std::string& text,
             const std::map<char, Art>& font) {
    // The total starts at -1 so that n glyphs count n-1 single-pixel gaps. For "AI": -1 + (3+1) +
    // (3+1) = 7, and in a 9-pixel face x = 3 + (9-7)/2 = 4. An odd remainder leaves the extra
    // pixel on the right, and text wider than the face starts left of it.
    int total = -1;
    for (char c : text)
        total += static_cast<int>(font.at(c)[0].size()) + 1;
    int x = left + (width - total) / 2;
    for (char c : text) {
        const Art& g = font.at(c);
        r.Draw(x, top, g);
        x += static_cast<int>(g[0].size()) + 1;
    }
}

// BlockFaces fills this positionally in member order: inputs, output, negated, caption, gate,
// captionRow, picto, pictoRow. Reordering the members would silently change every face.
struct BlockFace {
    int inputs = 1;
    bool output = true;
    bool negated = false;
    std::string caption; // small font, rows 1-5 of the face, unless `gate`
    std::string gate;    // gate font, rows 1-7 (or 2-8 without a mark)
    // A row offset from the face top, like pictoRow. The default of 1 puts the caption on face
    // rows 1 to 5 and the default picto on rows 7 to 9 or 10.
    int captionRow = 1;
    Art picto; // drawn at `pictoRow`, centred
    int pictoRow = 7;
};

// Face geometry: frame x 2-12, y 1-13; the face is x 3-11 (9 pixels), y 2-12 (11 pixels).
constexpr int kFaceLeft = 3, kFaceTop = 2, kFaceWidth = 9;

// The block frame spans x 2 to 12 and y 1 to 13. Input stubs at x 0 to 1 and the output at x 13 to
// 15 touch it from outside.
Raster PaintBlock(const BlockFace& f) {
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    r.Fill(2, 1, 12, 13, kWhite);
    r.Frame(2, 1, 12, 13, kBlack);
    // Inputs above 3 draw as three stubs, and 0 draws none. Rows 7, then 4 and 10, then 3, 7 and
    // 11 spread the stubs evenly over the frame height.
    static const std::map<int, std::vector<int>> pinRows = {{0, {}}, {1, {7}}, {2, {4, 10}}, {3, {3, 7, 11}}};
    for (int y : pinRows.at(std::min(f.inputs, 3)))
        r.HLine(0, 1, y, kBlack);
    // Four black pixels around a white centre at (14, 7) form a small ring for negation. It takes
    // the place of the output stub, and it is checked first, so negated wins over output.
    if (f.negated) {
        r.Set(14, 6, kBlack);
        r.Set(13, 7, kBlack);
        r.Set(15, 7, kBlack);
        r.Set(14, 8, kBlack);
        r.Set(14, 7, kWhite);
    } else if (f.output) {
        r.HLine(13, 15, 7, kBlack);
    }
    if (!f.caption.empty())
        Caption(r, kFaceLeft, kFaceWidth, kFaceTop + f.captionRow, f.caption, SmallFont());
    // Without a picto the 7-row sign sits on face rows 2 to 8, centred in the 11 rows. With an
    // edge mark at pictoRow 8 it moves up to rows 0 to 6, leaving row 7 clear above the mark.
    if (!f.gate.empty())
        Caption(r, kFaceLeft, kFaceWidth, kFaceTop + (f.picto.empty() ? 2 : 0), f.gate, GateFont());
    if (!f.picto.empty()) {
        int w = static_cast<int>(f.picto[0].size());
        // Centred with integer halves: a 9-wide picto starts at x 3, and a 7- or 6-wide one starts
        // at x 4.
        r.Draw(kFaceLeft + (kFaceWidth - w) / 2, kFaceTop + f.pictoRow, f.picto);
    }
    return r;
}

// Pictograms of the faces (navy on the white face).
const Art kContact = {"...n.n...", "nnnn.nnnn", "...n.n..."};
const Art kCoil = {"...nnn...", "nnn...nnn", "...nnn..."};
const Art kWave = {".nn......", "n..n...n.", "....n.n..", ".....n..."};
const Art kPulses = {".nnn.nnn.", ".n.n.n.n.", "nn.nnn.nn"};
const Art kScreen = {".nnnnnnn.", ".n.nnn.n.", ".nnnnnnn."};
const Art kPwm = {".n..nnn..", ".n..n.n..", "nnnnn.nnn"};
const Art kChevrons = {"n..n..n..", ".n..n..n.", "n..n..n.."};
// clang-format off
const Art kLinkArrows = {
    ".n.......",
    "nnnnnnnn.",
    ".n.....n.",
    ".nnnnnnnn",
    ".......n.",
};
// clang-format on
const Art kHighLevel = {"nnnnnnnnn", "n.......n", "n.......n"};
const Art kLowLevel = {"n.......n", "n.......n", "nnnnnnnnn"};
const Art kKeys = {"n.n.n.n", ".......", "n.n.n.n"};
const Art kDegrees = {"nn.nnn", "nn.n..", "...nnn"};
const Art kRisingMark = {"....nnn..", "....n....", "..nnn...."};
const Art kFallingMark = {"..nnn....", "....n....", "....nnn.."};
const Art kLevels = {".nnnnnnn.", ".........", ".nnnn...."};
const Art kRegister = {"nnnnnnnnn", "n.n.n.n.n", "nnnnnnnnn"};
const Art kResponse = {"...nnn...", "..n...nnn", "nn......."};
const Art kRamp = {"...nnn...", "..n...n..", ".n.....n.", "n.......n"};
const Art kBus = {"nnnnnnnnn", ".n..n..n.", "nnn.nnn.n"};
const Art kSelector = {"n......", "nnnnnnn", "n......"};

// clang-format off
const Art kTimerFace = {
    "...nnn...",
    "..n.n.n..",
    ".n..n..n.",
    ".n..nn.n.",
    ".n.....n.",
    "..n...n..",
    "...nnn...",
    ".........",
    "....nnnn.",
    "....n..n.",
    "nnnnn..nn",
};
// The full-face pictures here and below are 9 x 11, and their faces use pictoRow 0, so they cover
// the whole face.
const Art kClockFace = {
    ".........",
    "...nnn...",
    ".nn.n.nn.",
    ".n..n..n.",
    "n...n...n",
    "n...nnn.n",
    "n.......n",
    ".n.....n.",
    ".nn...nn.",
    "...nnn...",
    ".........",
};
// clang-format on
const Art kUpArrow = {"..n..", ".nnn.", "n.n.n", "..n.."};
// clang-format off
const Art kTableFace = {
    ".........",
    "ddddddddd",
    "d.d.d.dnd",
    "ddddddddd",
    "d.d.d.d.d",
    "ddddddddd",
    "d.d.d.dnd",
    "ddddddddd",
    "d.d.d.d.d",
    "ddddddddd",
    ".........",
};
const Art kPulseRelayFace = {
    ".........",
    ".n....n..",
    ".n....n..",
    "nnnnnnnnn",
    ".........",
    ".nnnnnn..",
    ".n....n..",
    ".n....n..",
    "nn....nnn",
    ".........",
    ".........",
};
const Art kRisingFace = {
    ".........",
    ".....nnnn",
    ".....n...",
    "....nnn..",
    "...n.n.n.",
    ".....n...",
    ".....n...",
    ".....n...",
    ".....n...",
    "nnnnnn...",
    ".........",
};
const Art kFallingFace = {
    ".........",
    "nnnnnn...",
    ".....n...",
    ".....n...",
    ".....n...",
    ".....n...",
    "...n.n.n.",
    "....nnn..",
    ".....n...",
    ".....nnnn",
    ".........",
};
const Art kAddSubFace = {
    ".........",
    "....n....",
    "....n....",
    "..nnnnn..",
    "....n....",
    "....n....",
    ".........",
    "..nnnnn..",
    ".........",
    ".........",
    ".........",
};
const Art kMulDivFace = {
    ".........",
    "..n...n..",
    "...n.n...",
    "....n....",
    "...n.n...",
    "..n...n..",
    ".........",
    "....n....",
    "..nnnnn..",
    "....n....",
    ".........",
};
// clang-format on

const std::map<std::uint32_t, BlockFace>& BlockFaces() {
    // Keyed by command id. A command that also had an entry in Painters would never reach this
    // table, because PaintButton looks in Painters first. In the DATALINK and AR rows, captionRow
    // 0 with pictoRow 6 gives caption rows 0 to 4 and picto rows 6 onward. In the RS row,
    // captionRow 3 with no picto centres its five rows in the eleven of the face.
    static const std::map<std::uint32_t, BlockFace> faces = {
        // Constants and connectors.
        {ID_TOOL_INPUT, {0, true, false, "I", "", 1, kContact}},
        {ID_TOOL_ANALOG_INPUT, {0, true, false, "AI", "", 1, kWave}},
        {ID_TOOL_1KHZ_INPUT, {0, true, false, "HSi", "", 1, kPulses}},
        {ID_TOOL_OUTPUT, {1, true, false, "Q", "", 1, kCoil}},
        {ID_TOOL_X_INPUT, {0, true, false, "X", "", 1, kContact}},
        {ID_TOOL_Y_OUTPUT, {1, true, false, "Y", "", 1, kCoil}},
        {ID_TOOL_MARKER, {1, true, false, "M", "", 1, kCoil}},
        {ID_TOOL_N_MARKER, {1, true, false, "N", "", 1, kCoil}},
        {ID_TOOL_HMI, {1, false, false, "Hmi", "", 1, kScreen}},
        {ID_TOOL_PWM, {3, false, false, "P", "", 1, kPwm}},
        {ID_TOOL_SHIFT, {2, false, false, "SH", "", 1, kChevrons}},
        {ID_TOOL_DATALINK, {1, false, false, "L", "", 0, kLinkArrows, 6}},
        {ID_TOOL_HIGH, {0, true, false, "HI", "", 1, kHighLevel}},
        {ID_TOOL_LOW, {0, true, false, "LO", "", 1, kLowLevel}},
        {ID_TOOL_Z_INPUT, {0, true, false, "Z", "", 1, kKeys}},
        {ID_TOOL_V_INPUT, {0, true, false, "V", "", 1, kWave}},
        {ID_TOOL_TEMP_INPUT, {0, true, false, "AT", "", 1, kDegrees}},
        {ID_TOOL_ANALOG_OUTPUT, {1, true, false, "AQ", "", 1, kWave}},
        // Logic blocks.
        {ID_TOOL_AND, {3, true, false, "", "&"}},
        {ID_TOOL_AND_EDGE, {3, true, false, "", "&", 1, kRisingMark, 8}},
        {ID_TOOL_NAND, {3, true, true, "", "&"}},
        {ID_TOOL_NAND_EDGE, {3, true, true, "", "&", 1, kFallingMark, 8}},
        {ID_TOOL_OR, {3, true, false, "", ">1"}},
        {ID_TOOL_NOR, {3, true, true, "", ">1"}},
        {ID_TOOL_XOR, {2, true, false, "", "=1"}},
        {ID_TOOL_NOT, {1, true, true, "", "1"}},
        {ID_TOOL_TRUTH_TABLE, {3, true, false, "", "", 1, kTableFace, 0}},
        {ID_TOOL_PULSE_RELAY, {1, true, false, "", "", 1, kPulseRelayFace, 0}},
        {ID_TOOL_RS, {2, true, false, "RS", "", 3}},
        {ID_TOOL_RISING_EDGE, {1, true, false, "", "", 1, kRisingFace, 0}},
        {ID_TOOL_FALLING_EDGE, {1, true, false, "", "", 1, kFallingFace, 0}},
        // Function blocks.
        {ID_TOOL_TIMER, {2, true, false, "", "", 1, kTimerFace, 0}},
        {ID_TOOL_COUNTER, {3, true, false, "12", "", 1, kUpArrow}},
        {ID_TOOL_RTC, {1, true, false, "", "", 1, kClockFace, 0}},
        {ID_TOOL_ANALOG_COMPARE, {3, true, false, "A>", "", 1, kLevels}},
        {ID_TOOL_DATA_REGISTER, {2, true, false, "DR", "", 1, kRegister}},
        {ID_TOOL_ADD_SUB, {3, true, false, "", "", 1, kAddSubFace, 0}},
        {ID_TOOL_MUL_DIV, {3, true, false, "", "", 1, kMulDivFace, 0}},
        {ID_TOOL_PID, {3, true, false, "PiD", "", 1, kResponse}},
        {ID_TOOL_MX, {3, true, false, "MX", "", 1, kSelector}},
        {ID_TOOL_AR, {3, true, false, "AR", "", 0, kRamp, 6}},
        {ID_TOOL_MU, {2, true, false, "MU", "", 1, kBus}},
    };
    return faces;
}

// A floating palette window holding a sign: the three palette switches and the switch of all three.
Raster PaletteWindow(const std::function<void(Raster&)>& sign) {
    // The window is framed at x 1 to 14 and y 1 to 13, with a two-row title bar at y 2 to 3. The
    // sign callback runs last, so whatever it draws lies over the window.
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    r.Fill(1, 1, 14, 13, kWhite);
    r.Frame(1, 1, 14, 13, kBlack);
    r.Fill(2, 2, 13, 3, kNavy);
    sign(r);
    return r;
}

// Three 7 x 7 windows step down and right by (4, 3), each one drawn over the one before, and each
// has a one-row title bar.
Raster MiniPalettes() {
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    for (int i = 0; i < 3; ++i) {
        int x = 1 + i * 4, y = 1 + i * 3;
        r.Fill(x, y, x + 6, y + 6, kWhite);
        r.Frame(x, y, x + 6, y + 6, kBlack);
        r.HLine(x + 1, x + 5, y + 1, kNavy);
    }
    // The small cross at x 11 to 13, y 10 to 12 is drawn last, over the bottom window.
    r.Draw(11, 10, {"n.n", ".n.", "n.n"});
    return r;
}

// ---------------------------------------------------------------------------------------------------------
// Whole-button pictures

Raster FromArt(const Art& art) {
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    // The art is drawn from the top-left corner, so each picture's rows and columns map directly
    // onto button pixels.
    r.Draw(0, 0, art);
    return r;
}

// A left-right flip: pixel x goes to Width()-1-x. Every pixel is copied, so the background given
// to the constructor is fully overwritten. Redo reuses the undo art this way.
Raster Mirrored(const Raster& in) {
    Raster out(in.Width(), in.Height(), kButtonBackground);
    for (int y = 0; y < in.Height(); ++y)
        for (int x = 0; x < in.Width(); ++x)
            out.Set(in.Width() - 1 - x, y, in.At(x, y));
    return out;
}

// clang-format off
const Art kUndo = {
    "................",
    "................",
    "................",
    "...n............",
    "..nn............",
    ".nnnnnnnnn......",
    "nnnnnnnnnnn.....",
    ".nnn......nn....",
    "..nn.......nn...",
    "...n.......nn...",
    "...........nn...",
    "..........nn....",
    ".......nnnn.....",
    "................",
    "................",
};

const Art kOpen = {
    "................",
    "................",
    ".kkkk...........",
    "kyyyyk..........",
    "kyyyyykkkkkkk...",
    "kyyyyyyyyyyyk...",
    "kyyyyyyyyyyyk...",
    "kyyyykkkkkkkkkkk",
    "kyyykoooooooook.",
    "kyykoooooooook..",
    "kykoooooooook...",
    "kkoooooooook....",
    "kkkkkkkkkkk.....",
    "................",
    "................",
};

const Art kSave = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".knkwwwwwwwwknk.",
    ".knkwwwwwwwwknk.",
    ".knkwwwwwwwwknk.",
    ".knkwwwwwwwwknk.",
    ".knkkkkkkkkkknk.",
    ".knnnnnnnnnnnnk.",
    ".knnkkkkkkkknnk.",
    ".knnksskddsknnk.",
    ".knnksskddsknnk.",
    ".knnksskddsknnk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
};

const Art kCut = {
    "................",
    "....k.....k.....",
    "....k.....k.....",
    ".....k...k......",
    ".....k...k......",
    "......k.k.......",
    "......k.k.......",
    ".......k........",
    "......n.n.......",
    "..nnnn...nnnn...",
    ".n...n...n...n..",
    ".n...n...n...n..",
    ".n...n...n...n..",
    "..nnn.....nnn...",
    "................",
};

const Art kDelete = {
    "................",
    "................",
    "...rr......rr...",
    "...rrr....rrr...",
    "....rrr..rrr....",
    ".....rrrrrr.....",
    "......rrrr......",
    "......rrrr......",
    ".....rrrrrr.....",
    "....rrr..rrr....",
    "...rrr....rrr...",
    "...rr......rr...",
    "................",
    "................",
    "................",
};

const Art kPrint = {
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwkkkkwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kssssssssssssk.",
    ".kwwwwwwwwwwwwk.",
    ".kssssssssslgsk.",
    ".kssssssssssssk.",
    ".kddddddddddddk.",
    ".kkkkkkkkkkkkkk.",
    "...kwwwwwwwwk...",
    "...kkkkkkkkkk...",
    "................",
};

const Art kHelp = {
    "................",
    "................",
    ".....nnnnn......",
    "....nn...nn.....",
    "....nn...nn.....",
    ".........nn.....",
    "........nn......",
    ".......nn.......",
    "......nn........",
    "......nn........",
    "................",
    "......nn........",
    "......nn........",
    "................",
    "................",
};

const Art kEye = {
    "................",
    "................",
    "................",
    ".....kkkkkk.....",
    "...kkwwwwwwkk...",
    "..kwwwnnnnwwwk..",
    ".kwwwnnkknnwwwk.",
    "kwwwwnkkkknwwwwk",
    ".kwwwnnkknnwwwk.",
    "..kwwwnnnnwwwk..",
    "...kkwwwwwwkk...",
    ".....kkkkkk.....",
    "................",
    "................",
    "................",
};

const Art kKeyPad = {
    "................",
    "..kkkkkkkkkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwkkkkkkkkwk..",
    "..kwkttttttkwk..",
    "..kwkttttttkwk..",
    "..kwkkkkkkkkwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwnnwwwwk..",
    "..kwwnnwwnnwwk..",
    "..kwwwwnnwwwwk..",
    "..kwnnwwwwnnwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
    "................",
};

const Art kSelect = {
    "...k............",
    "...kk...........",
    "...kwk..........",
    "...kwwk.........",
    "...kwwwk........",
    "...kwwwwk.......",
    "...kwwwwwk......",
    "...kwwwwwwk.....",
    "...kwwwwkkkk....",
    "...kwkwwk.......",
    "...kk.kwwk......",
    "...k..kwwk......",
    ".......kwwk.....",
    ".......kwwk.....",
    "........kk......",
};
// clang-format on

const std::map<std::uint32_t, std::function<Raster()>>& Painters() {
    // Built once on first use. Each lambda makes a fresh Raster per call, so callers may change
    // the picture they get back.
    static const std::map<std::uint32_t, std::function<Raster()>> painters = {
        // Files, clipboard, undo, printing and help.
        {ID_FILE_NEW_FBD,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             Page(r, 3, 1, 12, 13, kWhite, kGrey, false);
             return r;
         }},
        {ID_FILE_OPEN, [] { return FromArt(kOpen); }},
        {ID_FILE_SAVE, [] { return FromArt(kSave); }},
        {ID_EDIT_CUT, [] { return FromArt(kCut); }},
        {ID_EDIT_COPY,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // The second page is drawn after the first, so it lies in front and hides the
             // overlap.
             Page(r, 1, 0, 9, 10, kWhite, kGrey, true);
             Page(r, 6, 4, 14, 14, kWhite, kNavy, true);
             return r;
         }},
        {ID_EDIT_PASTE,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // The board comes first, then the clip over its top edge, then the page, so each
             // later part covers the earlier ones.
             r.Fill(1, 2, 11, 14, kOlive);
             r.Frame(1, 2, 11, 14, kBlack);
             r.Fill(4, 0, 8, 3, kSilver);
             r.Frame(4, 0, 8, 3, kBlack);
             r.HLine(5, 7, 2, kGrey);
             Page(r, 6, 5, 14, 14, kWhite, kNavy, true);
             return r;
         }},
        {ID_EDIT_DELETE, [] { return FromArt(kDelete); }},
        {ID_EDIT_UNDO, [] { return FromArt(kUndo); }},
        {ID_EDIT_REDO, [] { return Mirrored(FromArt(kUndo)); }},
        {ID_FILE_PRINT, [] { return FromArt(kPrint); }},
        {ID_FILE_PRINT_PREVIEW,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             Page(r, 1, 0, 10, 13, kWhite, kGrey, true);
             Magnifier(r, 9, 8);
             return r;
         }},
        {ID_HELP_TOPICS, [] { return FromArt(kHelp); }},
        {ID_APP_ABOUT,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // The letter i in white on a blue disc: the dot at x 7 to 8 on rows 3 to 4, the stem
             // on rows 6 to 10, a serif pixel at (6, 6) and a foot on row 11.
             r.Disc(7, 7, 6, kBlue);
             r.Circle(7, 7, 6, kNavy);
             r.Fill(7, 3, 8, 4, kWhite);
             r.Fill(7, 6, 8, 10, kWhite);
             r.Set(6, 6, kWhite);
             r.HLine(6, 9, 11, kWhite);
             return r;
         }},
        // Online commands: the PC, the relay and what passes between them.
        {ID_ONLINE_LINK,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             PcAndRelay(r);
             // A connector between PC and relay: a wire on row 7 from x 6 to 10 with a short
             // upright tick at each end.
             r.HLine(6, 10, 7, kBlack);
             r.VLine(6, 6, 8, kBlack);
             r.VLine(10, 6, 8, kBlack);
             return r;
         }},
        {ID_VIEW_MONITOR, [] { return FromArt(kEye); }},
        {ID_ONLINE_RUN,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             DrawShape(
                 r, 0, 0, 15, 14,
                 [](int x, int y) {
                     // A right-pointing triangle. dy is the distance from row 7, so it covers rows
                     // 2 to 12. The right side is 14-2dy, which puts the tip at (14, 7) and leaves
                     // a single pixel at x 4 on rows 2 and 12.
                     int dy = y > 7 ? y - 7 : 7 - y;
                     return dy <= 5 && x >= 4 && x <= 14 - 2 * dy;
                 },
                 kLime, kGreen);
             return r;
         }},
        {ID_ONLINE_STOP,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             DrawShape(
                 r, 0, 0, 15, 14,
                 [](int x, int y) {
                     // dx is twice the distance from the centre column 7.5, so it comes out odd.
                     // The test dx + 2dy <= 17 cuts the corners of the 12 x 11 rectangle into an
                     // octagon. At corner (2, 2), dx is 11 and dy is 5, so 21 is outside; (4, 2)
                     // gives 7 + 10 = 17, which is inside.
                     int dx = x * 2 > 15 ? x * 2 - 15 : 15 - x * 2, dy = y > 7 ? y - 7 : 7 - y;
                     return x >= 2 && x <= 13 && y >= 2 && y <= 12 && dx + 2 * dy <= 17;
                 },
                 kRed, kMaroon);
             return r;
         }},
        {ID_ONLINE_QUIT,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             PcAndRelay(r);
             // Only the end pixels of the connector remain, with a red cross between them where
             // the wire would be.
             r.Set(6, 7, kBlack);
             r.Set(10, 7, kBlack);
             r.Draw(7, 6, {"r.r", ".r.", "r.r"});
             return r;
         }},
        {ID_ONLINE_READ,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             PcAndRelay(r);
             // The arrow points left, toward the PC; the write arrow below points right, toward
             // the relay.
             r.Draw(6, 5, {"..b..", ".bb..", "bbbbb", ".bb..", "..b.."});
             return r;
         }},
        {ID_ONLINE_WRITE,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             PcAndRelay(r);
             r.Draw(6, 5, {"..b..", "..bb.", "bbbbb", "..bb.", "..b.."});
             return r;
         }},
        // Simulation.
        {ID_VIEW_SIMULATOR,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             r.Fill(1, 1, 14, 10, kBlack);
             r.Fill(2, 2, 13, 9, kBlack);
             r.Frame(1, 1, 14, 10, kGrey);
             // The trace is drawn over the black screen. The stand on row 11 and the base on row
             // 12 sit under the frame.
             r.Draw(3, 3, {"...llll....", "...l..l....", "...l..l....", "...l..l....", "llll..llll."});
             r.Fill(6, 11, 9, 11, kGrey);
             r.HLine(4, 11, 12, kBlack);
             return r;
         }},
        {ID_SIM_PAUSE,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             r.Fill(4, 3, 6, 11, kNavy);
             r.Fill(9, 3, 11, 11, kNavy);
             return r;
         }},
        {ID_SIM_STOP,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             r.Fill(4, 3, 11, 11, kNavy);
             return r;
         }},
        // Key Pad and back to the sheet.
        {ID_VIEW_KEYPAD, [] { return FromArt(kKeyPad); }},
        {ID_VIEW_FBD,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // Two small blocks linked by a wire that leaves the first at row 4, drops at x 8 and
             // enters the second at row 10.
             r.Fill(0, 1, 5, 7, kWhite);
             r.Frame(0, 1, 5, 7, kBlack);
             r.Fill(10, 7, 15, 13, kWhite);
             r.Frame(10, 7, 15, 13, kBlack);
             r.Draw(2, 3, {"nn", "..", "nn"});
             r.Draw(12, 9, {"nn", "..", "nn"});
             r.HLine(6, 8, 4, kNavy);
             r.VLine(8, 4, 10, kNavy);
             r.HLine(8, 9, 10, kNavy);
             return r;
         }},
        // Zoom.
        {ID_VIEW_ZOOM_IN,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             Magnifier(r, 6, 6);
             // The plus is centred on the glass at (6, 6). Zoom out below keeps only its bar, and
             // zoom back draws a left arrow instead.
             r.HLine(4, 8, 6, kNavy);
             r.VLine(6, 4, 8, kNavy);
             return r;
         }},
        {ID_VIEW_ZOOM_OUT,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             Magnifier(r, 6, 6);
             r.HLine(4, 8, 6, kNavy);
             return r;
         }},
        {ID_VIEW_ZOOM_BACK,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             Magnifier(r, 6, 6);
             r.Draw(4, 4, {"..n..", ".n...", "nnnnn", ".n...", "..n.."});
             return r;
         }},
        // Editing tools.
        {ID_TOOL_SELECT, [] { return FromArt(kSelect); }},
        {ID_TOOL_COMMENTS,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             Page(r, 2, 1, 13, 13, kYellow, kBlack, true);
             return r;
         }},
        {ID_TOOL_CONNECT,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // An L-shaped wire between two 3 x 3 pins at the upper left and lower right.
             r.HLine(2, 7, 3, kNavy);
             r.VLine(7, 3, 11, kNavy);
             r.HLine(7, 13, 11, kNavy);
             r.Fill(0, 2, 2, 4, kBlack);
             r.Fill(13, 10, 15, 12, kBlack);
             return r;
         }},
        {ID_TOOL_CUTER,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // A wire broken between x 5 and 10, crossed by a two-pixel-thick red cut.
             r.HLine(2, 5, 7, kNavy);
             r.HLine(10, 13, 7, kNavy);
             r.Fill(0, 6, 1, 8, kBlack);
             r.Fill(14, 6, 15, 8, kBlack);
             r.Line(10, 2, 5, 12, kRed);
             r.Line(11, 2, 6, 12, kRed);
             return r;
         }},
        // Palettes.
        {ID_PALETTE_CONSTANTS, [] { return PaletteWindow([](Raster& r) { Caption(r, 2, 12, 6, "IQ", SmallFont()); }); }},
        {ID_PALETTE_LOGIC, [] { return PaletteWindow([](Raster& r) { Caption(r, 2, 12, 5, "&", GateFont()); }); }},
        {ID_PALETTE_FUNCTIONS,
         [] {
             return PaletteWindow([](Raster& r) {
                 r.Draw(4, 5, {"..nnn..", ".n.n.n.", "n..n..n", "n..nn.n", "n.....n", ".n...n.", "..nnn.."});
             });
         }},
        {ID_PALETTE_ALL, [] { return MiniPalettes(); }},
        // Alignment.
        {ID_ALIGN_AUTO,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // Four 6 x 6 blocks on a grid at x 1 and 9, y 1 and 8, with a red mark at the centre
             // where they meet.
             for (int gx : {1, 9})
                 for (int gy : {1, 8}) {
                     r.Fill(gx, gy, gx + 5, gy + 5, kWhite);
                     r.Frame(gx, gy, gx + 5, gy + 5, kBlack);
                 }
             r.Draw(6, 6, {"rrrr", "rrrr"});
             return r;
         }},
        {ID_ALIGN_UP,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             // The red guide is on row 1. The three boxes, at x 1, 6 and 11, hang from row 2 with
             // heights 7, 11 and 4, so their tops line up. The down, left and right buttons below
             // follow the same pattern against their own guide.
             r.HLine(0, 15, 1, kRed);
             int heights[3] = {7, 11, 4};
             for (int i = 0; i < 3; ++i) {
                 int x = 1 + i * 5;
                 r.Fill(x, 2, x + 3, 2 + heights[i], kWhite);
                 r.Frame(x, 2, x + 3, 2 + heights[i], kBlack);
             }
             return r;
         }},
        {ID_ALIGN_DOWN,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             r.HLine(0, 15, 13, kRed);
             int heights[3] = {7, 11, 4};
             for (int i = 0; i < 3; ++i) {
                 int x = 1 + i * 5;
                 r.Fill(x, 12 - heights[i], x + 3, 12, kWhite);
                 r.Frame(x, 12 - heights[i], x + 3, 12, kBlack);
             }
             return r;
         }},
        {ID_ALIGN_LEFT,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             r.VLine(1, 0, 14, kRed);
             int widths[3] = {8, 12, 5};
             for (int i = 0; i < 3; ++i) {
                 int y = 1 + i * 5;
                 r.Fill(2, y, 2 + widths[i], y + 3, kWhite);
                 r.Frame(2, y, 2 + widths[i], y + 3, kBlack);
             }
             return r;
         }},
        {ID_ALIGN_RIGHT,
         [] {
             Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
             r.VLine(14, 0, 14, kRed);
             int widths[3] = {8, 12, 5};
             for (int i = 0; i < 3; ++i) {
                 int y = 1 + i * 5;
                 r.Fill(13 - widths[i], y, 13, y + 3, kWhite);
                 r.Frame(13 - widths[i], y, 13, y + 3, kBlack);
             }
             return r;
         }},
    };
    return painters;
}

// ---------------------------------------------------------------------------------------------------------
// QuarnLAD's buttons, by command name: the common commands take the FBD pictures of the same meaning, the
// element tools draw a ladder contact (inputs) or coil (outputs, markers, blocks) over the element's letters,
// the function blocks a framed box with their letters, the line tools the grid's lines.

// A contact "-| |-" on row 4 and the letters below it.
Raster LadContact(const std::string& letters) {
    // The plates stand at x 5 and 10, from row 1 to 7, with leads on row 4. The letters are
    // centred over the whole button width from row 9, and every letter passed to it must be in
    // SmallFont.
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    r.HLine(0, 5, 4, kBlack);
    r.VLine(5, 1, 7, kBlack);
    r.VLine(10, 1, 7, kBlack);
    r.HLine(10, 15, 4, kBlack);
    Caption(r, 0, kButtonWidth, 9, letters, SmallFont());
    return r;
}

// A coil "-( )-" on row 4 and the letters below it.
Raster LadCoil(const std::string& letters) {
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    r.HLine(0, 4, 4, kBlack);
    // Two-pixel-wide, seven-row arcs at x 4 to 5 and 10 to 11 form the brackets of the coil.
    r.Draw(4, 1, {".k", "k.", "k.", "k.", "k.", "k.", ".k"});
    r.Draw(10, 1, {"k.", ".k", ".k", ".k", ".k", ".k", "k."});
    r.HLine(11, 15, 4, kBlack);
    Caption(r, 0, kButtonWidth, 9, letters, SmallFont());
    return r;
}

// A function block of the ladder: a white box with the block's letters.
Raster LadBlock(const std::string& letters) {
    Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
    // The box spans x 1 to 14 and y 2 to 12. The letters are centred over its width on rows 5 to
    // 9.
    r.Fill(1, 2, 14, 12, kWhite);
    r.Frame(1, 2, 14, 12, kBlack);
    Caption(r, 1, 14, 5, letters, SmallFont());
    return r;
}

const std::map<std::string, std::function<Raster()>>& LadPainters() {
    // An immediately invoked lambda builds the map once with loops. Later assignments to the same
    // name would replace earlier ones.
    static const std::map<std::string, std::function<Raster()>> painters = [] {
        std::map<std::string, std::function<Raster()>> m;
        // The commands both editors have, under the FBD picture of the same meaning.
        const std::pair<const char*, std::uint32_t> shared[] = {
            {"ID_FILE_NEW", ID_FILE_NEW_FBD},        {"ID_FILE_OPEN", ID_FILE_OPEN},
            {"ID_FILE_SAVE", ID_FILE_SAVE},          {"ID_FILE_PRINT", ID_FILE_PRINT},
            {"ID_FILE_PRINT_PREVIEW", ID_FILE_PRINT_PREVIEW},
            {"ID_EDIT_UNDO", ID_EDIT_UNDO},          {"ID_EDIT_REDO", ID_EDIT_REDO},
            {"ID_VIEW_RUN_SCREEN", ID_VIEW_KEYPAD},  {"ID_ONLINE_LINK", ID_ONLINE_LINK},
            {"ID_ONLINE_MONITOR", ID_VIEW_MONITOR},  {"ID_ONLINE_RUN", ID_ONLINE_RUN},
            {"ID_ONLINE_STOP", ID_ONLINE_STOP},      {"ID_ONLINE_READ", ID_ONLINE_READ},
            {"ID_ONLINE_WRITE", ID_ONLINE_WRITE},    {"ID_SIM_SIMULATION", ID_VIEW_SIMULATOR},
            {"ID_SIM_PAUSE", ID_SIM_PAUSE},          {"ID_SIM_STOP", ID_SIM_STOP},
            {"ID_ELEMENT_HELP", ID_HELP_TOPICS},     {"ID_APP_ABOUT", ID_APP_ABOUT},
            {"ID_TOOL_DELETE", ID_EDIT_DELETE},
        };
        // Each entry captures the FBD id by value and calls PaintButton only when painted. An id
        // missing from the FBD tables makes PaintButton throw std::invalid_argument at that point,
        // not while the map is built.
        for (const auto& [name, fbdId] : shared)
            m[name] = [id = fbdId] { return PaintButton(id); };
        // The lambdas capture pointers to string literals, which live for the whole program. Every
        // letter used in these three loops is in SmallFont.
        for (const char* c : {"I", "X", "Z", "D"})
            m[std::string("ID_TOOL_") + c] = [c] { return LadContact(c); };
        for (const char* c : {"Q", "Y", "M", "N", "T", "C", "R", "G", "H", "P", "L"})
            m[std::string("ID_TOOL_") + c] = [c] { return LadCoil(c); };
        for (const char* c : {"AS", "MD", "PI", "MX", "AR", "DR", "MU"})
            m[std::string("ID_TOOL_") + c] = [c] { return LadBlock(c); };
        m["ID_TOOL_SHIFT"] = [] {
            Raster r = LadBlock("SH");
            // Chevrons under the letters, at row 9, mark the shift block.
            r.Draw(4, 9, {"k..k..k", ".k..k..", "k..k..k"});
            return r;
        };
        m["ID_EDIT_FIND"] = [] {
            Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
            Magnifier(r, 6, 6);
            return r;
        };
        m["ID_VIEW_LADDER"] = [] {
            Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
            r.VLine(1, 0, 14, kNavy);
            r.VLine(14, 0, 14, kNavy);
            // Two rungs between the rails, each with a contact: plates at x 5 and 7, a silver
            // body, and the rung kept silver between the plates.
            for (int y : {3, 10}) {
                r.HLine(1, 14, y, kBlack);
                r.Fill(5, y - 2, 6, y + 2, kSilver);
                r.VLine(5, y - 2, y + 2, kBlack);
                r.VLine(7, y - 2, y + 2, kBlack);
                r.Set(6, y, kSilver);
            }
            return r;
        };
        m["ID_TOOL_HLINE"] = [] {
            Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
            // Two rows thick, so the line stands out from the one-pixel grid.
            r.HLine(1, 14, 7, kBlack);
            r.HLine(1, 14, 8, kBlack);
            return r;
        };
        m["ID_TOOL_VLINK"] = [] {
            Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
            // The wire from the left on row 3 drops at x 7 to 8 to the wire on row 11 going right.
            r.HLine(0, 7, 3, kBlack);
            r.HLine(7, 15, 11, kBlack);
            r.VLine(7, 3, 11, kBlack);
            r.VLine(8, 3, 11, kBlack);
            return r;
        };
        m["ID_TOOL_INSERT_LINE"] = [] {
            Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
            r.HLine(0, 15, 2, kGrey);
            r.HLine(0, 15, 12, kGrey);
            // A blue plus between two grey grid lines marks where the new line goes.
            r.HLine(3, 12, 7, kBlue);
            r.VLine(7, 4, 10, kBlue);
            r.VLine(8, 4, 10, kBlue);
            return r;
        };
        m["ID_TOOL_INSERT_COMMENT"] = [] {
            Raster r(kButtonWidth, kButtonHeight, kButtonBackground);
            Page(r, 2, 1, 13, 13, kYellow, kBlack, true);
            return r;
        };
        return m;
    }();
    return painters;
}

} // namespace

bool HasLadButtonPicture(const std::string& name) {
    // Calling this also builds the LAD table on first use.
    return LadPainters().count(name) != 0;
}

Raster PaintLadButton(const std::string& name) {
    auto p = LadPainters().find(name);
    // An unknown name throws std::invalid_argument naming it, so callers should check
    // HasLadButtonPicture first.
    if (p == LadPainters().end())
        throw std::invalid_argument("no LAD button picture for " + name);
    return p->second();
}

bool HasButtonPicture(std::uint32_t command) {
    // True if either table has the command, which matches the two lookups in PaintButton.
    return Painters().count(command) != 0 || BlockFaces().count(command) != 0;
}

Raster PaintButton(std::uint32_t command) {
    // Painters is searched before BlockFaces, so a command in both gets the Painters picture.
    auto p = Painters().find(command);
    if (p != Painters().end())
        return p->second();
    auto f = BlockFaces().find(command);
    if (f != BlockFaces().end())
        return PaintBlock(f->second);
    throw std::invalid_argument("no button picture for command " + std::to_string(command));
}

std::vector<std::uint32_t> ButtonCommands() {
    std::vector<std::uint32_t> ids;
    // Ids from both tables are merged and sorted but not deduplicated, so an id present in both
    // would appear twice.
    for (const auto& [id, painter] : Painters())
        ids.push_back(id);
    for (const auto& [id, face] : BlockFaces())
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

Raster PaintStrip(const std::vector<std::uint32_t>& buttons, int buttonWidth, int buttonHeight) {
    // Only the fixed button size is accepted; any other size throws instead of scaling.
    if (buttonWidth != kButtonWidth || buttonHeight != kButtonHeight)
        throw std::invalid_argument("the button pictures are " + std::to_string(kButtonWidth) + " x " +
                                    std::to_string(kButtonHeight));
    // Zero ids are skipped without leaving a slot. A list of three with one zero in the middle
    // yields a strip two buttons wide.
    int count =
        static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](auto id) { return id != 0; }));
    // std::max keeps the width at least one button, so an empty or all-zero list gives a blank
    // strip one button wide.
    Raster strip(std::max(1, count) * buttonWidth, buttonHeight, kButtonBackground);
    int x = 0;
    for (std::uint32_t id : buttons)
        if (id != 0) {
            // Any nonzero id without a picture throws std::invalid_argument from PaintButton, and
            // no strip is returned.
            strip.Paste(PaintButton(id), x, 0);
            x += buttonWidth;
        }
    return strip;
}

} // namespace toolbargen
