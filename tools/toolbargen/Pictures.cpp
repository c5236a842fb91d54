// Cursors and icons are pixel art over a fuchsia (transparent) ground; the model picture is drawn from one
// layout at two scales, so the high-DPI picture is the normal one, only larger.
#include "tools/toolbargen/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace toolbargen {

namespace {

// clang-format off
const Art kArrow = {
    "k..........",
    "kk.........",
    "kwk........",
    "kwwk.......",
    "kwwwk......",
    "kwwwwk.....",
    "kwwwwwk....",
    "kwwwwwwk...",
    "kwwwwwwwk..",
    "kwwwwwwwwk.",
    "kwwwwwkkkkk",
    "kwwkwwk....",
    "kwk.kwwk...",
    "kk..kwwk...",
    "k....kwwk..",
    ".....kwwk..",
    "......kk...",
};

const Art kHand = {
    "....kk..........",
    "...kwwk.........",
    "...kwwk.........",
    "...kwwk.........",
    "...kwwk.........",
    "...kwwkkk.......",
    "...kwwkwwkkk....",
    "...kwwkwwkwwkk..",
    "kk.kwwkwwkwwkwk.",
    "kwwkwwwwwwwwkwwk",
    "kwwkwwwwwwwwwwwk",
    ".kwkwwwwwwwwwwwk",
    ".kwwwwwwwwwwwwwk",
    "..kwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwk.",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "....kwwwwwwwk...",
    "....kkkkkkkkk...",
};

const Art kCrossWhite = {
    "......wkw......",
    "......wkw......",
    "......wkw......",
    "......wkw......",
    "......wkw......",
    "......www......",
    "wwwww.....wwwww",
    "kkkkk..k..kkkkk",
    "wwwww.....wwwww",
    "......www......",
    "......wkw......",
    "......wkw......",
    "......wkw......",
    "......wkw......",
    "......wkw......",
};

const Art kSplitArrows = {
    "........k........",
    "........k........",
    "........k........",
    "........k........",
    "....k...k...k....",
    "...kk...k...kk...",
    "..kwk...k...kwk..",
    ".kwwkkkkkkkkkwwk.",
    "kwwwwwwwwwwwwwwwk",
    ".kwwkkkkkkkkkwwk.",
    "..kwk...k...kwk..",
    "...kk...k...kk...",
    "....k...k...k....",
    "........k........",
    "........k........",
    "........k........",
    "........k........",
};

const Art kScissors = {
    "....k.....k.....",
    "....k.....k.....",
    ".....k...k......",
    ".....k...k......",
    "......k.k.......",
    "......k.k.......",
    ".......k........",
    "......k.k.......",
    "..kkkk...kkkk...",
    ".kwwwk...kwwwk..",
    ".kw.wk...kw.wk..",
    ".kwwwk...kwwwk..",
    "..kkk.....kkk...",
};

const Art kNote = {
    "kkkkkkkk.",
    "kyyyyyykk",
    "kykkkkykk",
    "kyyyyyyyk",
    "kykkkkkyk",
    "kyyyyyyyk",
    "kkkkkkkkk",
};
const Art kBlock = {
    "..kkkkkk..",
    "..kwwwwk..",
    "kkkwnnwkkk",
    "..kwwwwk..",
    "..kwnnwk..",
    "..kwwwwk..",
    "..kkkkkk..",
};
const Art kSlider = {
    "...kkk....",
    "...kwk....",
    "...kwk....",
    "kkkkwkkkkk",
    "...kwk....",
    "...kwk....",
    "...kkk....",
};
// clang-format on
const Art kLink = {"nnnn.", "...n.", "...n.", "...nn"};
// clang-format off
const Art kPadlock = {
    "..kkk..",
    ".k...k.",
    ".k...k.",
    "kkkkkkk",
    "kyyyyyk",
    "kyykyyk",
    "kyyyyyk",
    "kkkkkkk",
};
// clang-format on

Raster CursorCanvas() {
    return Raster(32, 32, kTransparent);
}

Raster Transposed(const Raster& in) {
    Raster out(in.Height(), in.Width(), kTransparent);
    for (int y = 0; y < in.Height(); ++y)
        for (int x = 0; x < in.Width(); ++x)
            out.Set(y, x, in.At(x, y));
    return out;
}

// A pencil lying from the lower left (its point, the hot spot) to the upper right.
Raster Pencil() {
    Raster r = CursorCanvas();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            int along = x - y + 18; // 0 at the point, growing towards the end
            auto inBody = [&](int ax, int ay) {
                int al = ax - ay + 18, ac = ax + ay - 18;
                return al >= 0 && al <= 34 && std::abs(ac) <= (al < 8 ? al / 3 + 1 : 3);
            };
            if (!inBody(x, y))
                continue;
            bool edge = !inBody(x - 1, y) || !inBody(x + 1, y) || !inBody(x, y - 1) || !inBody(x, y + 1);
            Rgb c = kYellow;
            if (along < 3)
                c = kBlack;
            else if (along < 8)
                c = kWhite;
            else if (along > 29)
                c = kRed;
            r.Set(x, y, edge && along >= 3 ? kBlack : c);
        }
    return r;
}

// The program icon: the relay with its display and keys, and an AND block in front of it.
Raster ProgramIcon(int size) {
    Raster r(size, size, kTransparent);
    if (size == 32) {
        r.Fill(1, 3, 24, 28, kWhite);
        r.Frame(1, 3, 24, 28, kBlack);
        for (int x = 4; x <= 21; x += 3) {
            r.Set(x, 5, kGrey);
            r.Set(x, 26, kGrey);
        }
        r.Fill(4, 8, 21, 15, kBlack);
        r.Fill(5, 9, 20, 14, kTeal);
        r.Draw(6, 10, {"k.k.kk.k.k.", "...........", "kk.k.k.kk.k"});
        for (int x : {5, 9, 13, 17})
            r.Fill(x, 19, x + 2, 20, kNavy);
        r.Fill(17, 16, 28, 29, kWhite);
        r.Frame(17, 16, 28, 29, kBlack);
        r.HLine(14, 16, 19, kBlack);
        r.HLine(14, 16, 26, kBlack);
        r.HLine(29, 31, 22, kBlack);
        r.Draw(20, 19, {".nn..", "n..n.", "n.n..", ".n...", "n.n.n", "n..n.", ".nn.n"});
    } else {
        r.Fill(0, 1, 11, 14, kWhite);
        r.Frame(0, 1, 11, 14, kBlack);
        r.Fill(2, 3, 9, 6, kTeal);
        r.Frame(2, 3, 9, 6, kBlack);
        r.Set(3, 9, kNavy);
        r.Set(5, 9, kNavy);
        r.Set(7, 9, kNavy);
        r.Fill(9, 8, 15, 15, kWhite);
        r.Frame(9, 8, 15, 15, kBlack);
        r.Draw(11, 10, {"nn.", "n..", "nnn"});
    }
    return r;
}

// The document icon: a sheet with a small diagram of two linked blocks.
Raster DocumentIcon(int size) {
    Raster r(size, size, kTransparent);
    auto page = [&](int x0, int y0, int x1, int y1, int fold) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (x - (x1 - fold) <= y - y0)
                    r.Set(x, y, kWhite);
        r.HLine(x0, x1 - fold, y0, kBlack);
        r.VLine(x0, y0, y1, kBlack);
        r.HLine(x0, x1, y1, kBlack);
        r.VLine(x1, y0 + fold, y1, kBlack);
        r.Line(x1 - fold, y0, x1, y0 + fold, kBlack);
        r.VLine(x1 - fold, y0, y0 + fold, kBlack);
        r.HLine(x1 - fold, x1, y0 + fold, kBlack);
    };
    if (size == 32) {
        page(4, 1, 27, 30, 6);
        r.Fill(8, 9, 14, 16, kYellow);
        r.Frame(8, 9, 14, 16, kBlack);
        r.Fill(17, 18, 23, 25, kYellow);
        r.Frame(17, 18, 23, 25, kBlack);
        r.HLine(6, 7, 12, kBlack);
        r.HLine(15, 16, 12, kNavy);
        r.VLine(16, 12, 22, kNavy);
        r.HLine(24, 25, 21, kBlack);
        r.Draw(10, 11, {"nnn", "...", "nnn"});
        r.Draw(19, 20, {"nnn", "...", "nnn"});
    } else {
        page(2, 0, 13, 15, 3);
        r.Fill(4, 5, 7, 8, kYellow);
        r.Frame(4, 5, 7, 8, kBlack);
        r.Fill(8, 10, 11, 13, kYellow);
        r.Frame(8, 10, 11, 13, kBlack);
        r.HLine(8, 9, 6, kNavy);
        r.VLine(9, 6, 9, kNavy);
    }
    return r;
}

// The relay of the model selection dialog, drawn on a 140 x 130 layout scaled by `scale`.
Raster ModelPicture(double scale) {
    auto s = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    Raster r(s(140), s(130), kWhite);
    const Rgb body{226, 226, 218}, outline{70, 70, 70}, strip{200, 200, 190}, screw{150, 150, 150};
    const Rgb bezel{90, 90, 90}, lcd{160, 190, 130}, ink{60, 80, 50}, key{70, 70, 84}, led{0, 170, 0};
    auto box = [&](double x0, double y0, double x1, double y1, Rgb fill, Rgb edge) {
        r.Fill(s(x0), s(y0), s(x1), s(y1), fill);
        r.Frame(s(x0), s(y0), s(x1), s(y1), edge);
    };
    box(10, 6, 130, 124, body, outline);
    for (double y : {10.0, 104.0}) {
        box(14, y, 126, y + 16, strip, outline);
        for (int i = 0; i < 8; ++i) {
            int cx = s(22 + 14 * i), cy = s(y + 8);
            r.Disc(cx, cy, s(5), screw);
            r.Circle(cx, cy, s(5), outline);
            r.HLine(cx - s(3), cx + s(3), cy, outline);
        }
    }
    box(28, 34, 112, 68, bezel, outline);
    box(32, 38, 108, 64, lcd, bezel);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            double x = 36 + 8.8 * i, y = 41 + 11.5 * row;
            if ((row == 0 && i < 6) || (row == 1 && i > 1))
                r.Fill(s(x), s(y), s(x + 5.5), s(y + 7.5), ink);
        }
    r.Disc(s(119), s(40), s(3), led);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            double x = 34 + 19 * i, y = 74 + 13 * row;
            box(x, y, x + 13, y + 8, key, outline);
        }
    return r;
}

Raster Bar(Rgb c) {
    return Raster(20, 2, c);
}

// The PWM dialog's pictures: 240 x 80, the size of the place the dialog paints them at. A navy wave on white
// over a grey time axis, its measures as black dimension lines with their letters.
constexpr int kWaveWidth = 240, kWaveHeight = 80;
constexpr int kWaveLow = 54, kWaveHigh = 22, kWaveLeft = 12;

// 5 x 7 letters for the measures.
const std::map<char, Art>& MeasureFont() {
    static const std::map<char, Art> font = {
        {'T', {"kkkkk", "..k..", "..k..", "..k..", "..k..", "..k..", "..k.."}},
        {'t', {".k...", ".k...", "kkkk.", ".k...", ".k...", ".k..k", "..kk."}},
        {'n', {".....", ".....", "k.kk.", "kk..k", "k...k", "k...k", "k...k"}},
        {'f', {"..kk.", ".k..k", ".k...", "kkkk.", ".k...", ".k...", ".k..."}},
        {'1', {"..k..", ".kk..", "..k..", "..k..", "..k..", "..k..", ".kkk."}},
        {'/', {"....k", "....k", "...k.", "..k..", ".k...", "k....", "k...."}},
    };
    return font;
}

// A text centred on x with its top at y, one pixel between letters.
void MeasureText(Raster& r, int cx, int top, const std::string& text) {
    const int width = static_cast<int>(text.size()) * 6 - 1;
    int x = cx - width / 2;
    for (char c : text) {
        r.Draw(x, top, MeasureFont().at(c));
        x += 6;
    }
}

// A horizontal dimension line from x0 to x1 at y with arrow heads pointing at both ends.
void Dimension(Raster& r, int x0, int x1, int y) {
    r.HLine(x0, x1, y, kBlack);
    for (int d = 1; d <= 3; ++d) {
        r.VLine(x0 + d, y - d, y + d, kBlack);
        r.VLine(x1 - d, y - d, y + d, kBlack);
    }
}

// A dotted grey extension line at x from y0 to y1, marking where a measure starts or ends on the wave.
void Extension(Raster& r, int x, int y0, int y1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); y += 2)
        r.Set(x, y, kGrey);
}

// A wave of pulses, two pixels thick: each pulse rises at its start and falls `width` later.
void Pulses(Raster& r, const std::vector<int>& starts, int width, int end) {
    int x = kWaveLeft;
    for (int start : starts) {
        r.Fill(x, kWaveLow - 1, start, kWaveLow, kNavy);
        r.Fill(start, kWaveHigh, start + 1, kWaveLow, kNavy);
        r.Fill(start, kWaveHigh, start + width, kWaveHigh + 1, kNavy);
        r.Fill(start + width - 1, kWaveHigh, start + width, kWaveLow, kNavy);
        x = start + width;
    }
    r.Fill(x, kWaveLow - 1, end, kWaveLow, kNavy);
}

Raster WaveCanvas() {
    Raster r(kWaveWidth, kWaveHeight, kWhite);
    r.Frame(0, 0, kWaveWidth - 1, kWaveHeight - 1, kGrey);
    // The time axis under the wave, with its arrow head on the right.
    r.HLine(4, kWaveWidth - 6, kWaveLow + 2, kGrey);
    for (int d = 1; d <= 3; ++d)
        r.VLine(kWaveWidth - 6 - d, kWaveLow + 2 - d, kWaveLow + 2 + d, kGrey);
    return r;
}

// Bitmap 228, the eight-stage type: a pulse of width t repeated every period T.
Raster PwmStagesPicture() {
    Raster r = WaveCanvas();
    const int period = 72, width = 30;
    Pulses(r, {kWaveLeft, kWaveLeft + period, kWaveLeft + 2 * period}, width, kWaveWidth - 12);
    Extension(r, kWaveLeft, 12, kWaveHigh);
    Extension(r, kWaveLeft + width - 1, 12, kWaveHigh);
    Dimension(r, kWaveLeft, kWaveLeft + width - 1, 14);
    MeasureText(r, kWaveLeft + width / 2, 3, "t");
    Extension(r, kWaveLeft + period, kWaveLow, kWaveLow + 12);
    Dimension(r, kWaveLeft, kWaveLeft + period, kWaveLow + 10);
    MeasureText(r, kWaveLeft + period / 2, kWaveLow + 13, "T");
    return r;
}

// Bitmap 3014, the pulse output: a train of n equal pulses at frequency f, then the output stays low.
Raster PwmPulseTrainPicture() {
    Raster r = WaveCanvas();
    const int period = 24, width = 12, count = 5;
    std::vector<int> starts;
    for (int i = 0; i < count; ++i)
        starts.push_back(kWaveLeft + i * period);
    Pulses(r, starts, width, kWaveWidth - 12);
    const int last = starts.back() + width - 1;
    Extension(r, kWaveLeft, 12, kWaveHigh);
    Extension(r, last, 12, kWaveHigh);
    Dimension(r, kWaveLeft, last, 14);
    MeasureText(r, (kWaveLeft + last) / 2, 3, "n");
    Extension(r, kWaveLeft + period, kWaveLow, kWaveLow + 12);
    Dimension(r, kWaveLeft, kWaveLeft + period, kWaveLow + 10);
    MeasureText(r, kWaveLeft + period / 2, kWaveLow + 13, "1/f");
    return r;
}

} // namespace

std::vector<CursorPicture> PaintCursors() {
    std::vector<CursorPicture> out;
    auto add = [&](std::uint32_t id, int hx, int hy, Raster image) { out.push_back({id, hx, hy, image}); };

    Raster glyphCell = CursorCanvas();
    glyphCell.Draw(0, 0, kCrossWhite);
    add(163, 7, 7, glyphCell);

    Raster comments = CursorCanvas();
    comments.Draw(0, 0, kArrow);
    comments.Draw(11, 13, kNote);
    add(248, 0, 0, comments);

    Raster blockTool = CursorCanvas();
    blockTool.Draw(0, 0, kArrow);
    blockTool.Draw(10, 13, kBlock);
    add(249, 0, 0, blockTool);

    Raster connect = CursorCanvas();
    connect.Draw(0, 0, kCrossWhite);
    connect.Draw(10, 10, kLink);
    add(254, 7, 7, connect);

    Raster sideways = CursorCanvas();
    sideways.Draw(0, 0, kSplitArrows);
    add(255, 8, 8, sideways);
    add(256, 8, 8, Transposed(sideways));

    add(552, 0, 18, Pencil());

    Raster slider = CursorCanvas();
    slider.Draw(0, 0, kArrow);
    slider.Draw(10, 13, kSlider);
    add(565, 0, 0, slider);

    Raster hand = CursorCanvas();
    hand.Draw(0, 0, kHand);
    add(567, 4, 0, hand);

    Raster scissors = CursorCanvas();
    scissors.Draw(0, 0, kScissors);
    add(576, 7, 6, scissors);

    Raster held = CursorCanvas();
    held.Draw(0, 0, kHand);
    held.Draw(13, 13, kPadlock);
    add(760, 4, 0, held);
    return out;
}

std::vector<IconPicture> PaintIcons() {
    return {
        {128, {ProgramIcon(32), ProgramIcon(16)}},
        {129, {DocumentIcon(32), DocumentIcon(16)}},
    };
}

std::vector<BitmapPicture> PaintBitmaps() {
    return {
        {4000, "model-picture-large", ModelPicture(1.25), false},
        {4001, "model-picture", ModelPicture(1.0), false},
        // The glyph dialog blinks the underline of the selected cell: 769 shows it, 768 wipes it.
        {768, "glyph-blink-off", Bar(kWhite), true},
        {769, "glyph-blink-on", Bar(kBlack), true},
    };
}

std::vector<BitmapPicture> PaintFbdBitmaps() {
    return {
        {228, "pwm-stages", PwmStagesPicture(), true},
        {3014, "pwm-pulse-train", PwmPulseTrainPicture(), true},
    };
}

} // namespace toolbargen
