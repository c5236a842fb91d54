// The block symbol table and its painter. Every symbol shares one layout: input stubs on the left, output
// stubs on the right at the pin heights of the sheet editor, a framed body between them with a caption and a
// pictogram in the IEC manner (& for AND, >=1 for OR, =1 for XOR, a clock face for timers ...). The three
// states differ only in the accent colour of the frame and its light tint: black, the green of simulated
// links, the red of monitored links. The background is white, which the SRCAND blit leaves transparent.
#include "tools/symbolgen/Symbols.h"

#include <cmath>

namespace symbolgen {

namespace {

constexpr Rgb kInk{0, 0, 170}; // caption and pictogram
constexpr Rgb kStub{0, 0, 0};  // pin stubs
// Indexed by static_cast<int>(State), so the order here must stay Normal, Simulation, Monitor to
// match the enum values 0, 1 and 2; the frame of each state's symbol takes this colour.
constexpr Rgb kAccent[3] = {{0, 0, 0}, {0, 250, 0}, {255, 0, 0}};
// Indexed the same way as kAccent; this light colour fills the body inside the frame, so both
// arrays need three entries in the same order.
constexpr Rgb kTint[3] = {{255, 255, 214}, {214, 255, 214}, {255, 222, 222}};

// Body geometry in pixels.
constexpr int kLeft = 9;
// The body runs from x 9 to x 39 of the 48-pixel picture, which leaves x 0 to 8 for the input
// stubs and x 40 to 47 for the output stubs.
constexpr int kRight = 39;

// Integer division truncates. Sheet 15, 30 and 45 give pixels 12, 24 and 36, and sheet 12 gives 9
// (9.6 cut down). In a tall 96-pixel body, sheet 105 gives 84.
int PinPixel(int sheetY) {
    return sheetY * 48 / 60;
}

// Corners are inclusive. cx and cy use integer halves, so an even span rounds down: l 12 and r 36
// give cx 24.
struct Box {
    int l, t, r, b;
    int cx() const { return (l + r) / 2; }
    int cy() const { return (t + b) / 2; }
};

// Draws the shaft from y0 to y1 and puts the head at y1. dir is 1 when the arrow points up, so the
// two barbs run two pixels down and sideways from the tip. For example, y0 22 and y1 13 give barbs
// ending at (x±2, 15).
void Arrow(Canvas& c, int x, int y0, int y1, Rgb ink) {
    c.VLine(x, y0, y1, ink);
    int dir = y1 < y0 ? 1 : -1; // head at y1
    c.Line(x, y1, x - 2, y1 + 2 * dir, ink);
    c.Line(x, y1, x + 2, y1 + 2 * dir, ink);
}

// Same as Arrow but horizontal: the head sits at x1, and dir is -1 when the arrow points right, so
// the barbs run back toward x0.
void HArrow(Canvas& c, int x0, int x1, int y, Rgb ink) {
    c.HLine(x0, x1, y, ink);
    int dir = x1 > x0 ? -1 : 1;
    c.Line(x1, y, x1 + 2 * dir, y - 2, ink);
    c.Line(x1, y, x1 + 2 * dir, y + 2, ink);
}

// The optional ticks sit two pixels inside the ring at the top, bottom, left and right. The hands
// run from the centre up to three pixels below the ring and right to three pixels short of it.
// With r 7, the upper hand starts at cy-4.
void ClockFace(Canvas& c, int cx, int cy, int r, Rgb ink, bool ticks) {
    c.Circle(cx, cy, r, ink);
    if (ticks) {
        c.Set(cx, cy - r + 2, ink);
        c.Set(cx, cy + r - 2, ink);
        c.Set(cx - r + 2, cy, ink);
        c.Set(cx + r - 2, cy, ink);
    }
    c.VLine(cx, cy - r + 3, cy, ink);
    c.HLine(cx, cx + r - 3, cy, ink);
}

// A radius-7 face with a crown: a three-pixel bar at cy-9 and a stem pixel at cy-8 that meets the
// top of the ring at cy-7.
void Stopwatch(Canvas& c, int cx, int cy, Rgb ink) {
    ClockFace(c, cx, cy, 7, ink, true);
    c.HLine(cx - 1, cx + 1, cy - 9, ink);
    c.Set(cx, cy - 8, ink);
}

// A small two-trace timing chart: the input trace above, the output trace below.
void TimingChart(Canvas& c, const Box& a, Picto kind, Rgb ink) {
    // Edges are given in twelfths of the inner width w. For a timer face the box is x 12 to 36, so
    // l is 13, r is 35 and w is 22. Edge 2 lands at 13+44/12 = 16, and edge 9 lands at 13+198/12 =
    // 29.
    int l = a.l + 1, r = a.r - 1;
    int w = r - l;
    // The input trace swings between rows t and t+4 and the output trace between t+7 and t+11,
    // with a three-row gap that keeps the two traces apart.
    int inHigh = a.t, inLow = a.t + 4, outHigh = a.t + 7, outLow = a.t + 11;
    // Each pass draws a flat segment from x to the next edge at the current level, then a vertical
    // step at that edge, then flips the level. The pass after the last edge runs to r and draws no
    // step.
    auto trace = [&](const std::vector<int>& edges, int high, int low, bool startHigh) {
        bool level = startHigh;
        int x = l;
        for (std::size_t i = 0; i <= edges.size(); ++i) {
            int next = i < edges.size() ? l + edges[i] * w / 12 : r;
            c.HLine(x, next, level ? high : low, ink);
            if (i < edges.size())
                c.VLine(next, high, low, ink);
            level = !level;
            x = next;
        }
    };
    // Every trace starts low. On-delay: the input rises at 2 and the output rises later at 5, and
    // both fall at 9. Off-delay: the output rises with the input at 2 but stays high past the
    // input's fall at 6, until 9. The default case serves TimerFlash: the output toggles at five
    // edges and ends high.
    switch (kind) {
        case Picto::TimerOnDelay:
            trace({2, 9}, inHigh, inLow, false);
            trace({5, 9}, outHigh, outLow, false);
            break;
        case Picto::TimerOffDelay:
            trace({2, 6}, inHigh, inLow, false);
            trace({2, 9}, outHigh, outLow, false);
            break;
        default:
            trace({2}, inHigh, inLow, false);
            trace({3, 5, 7, 9, 11}, outHigh, outLow, false);
            break;
    }
}

// Draws one full sine period across the box with an amplitude of 4 pixels about cy. The value is
// subtracted because pixel y grows downward, so the first half-wave rises. Neighbouring samples
// are joined with Line so that steep stretches stay connected. a.r must differ from a.l, or the
// phase divides by zero.
void Wave(Canvas& c, const Box& a, Rgb ink) {
    int prevY = 0;
    for (int x = a.l; x <= a.r; ++x) {
        double phase = 2.0 * 3.14159265358979 * (x - a.l) / (a.r - a.l);
        int y = a.cy() - static_cast<int>(std::lround(4.0 * std::sin(phase)));
        if (x > a.l)
            c.Line(x - 1, prevY, x, y, ink);
        prevY = y;
    }
}

// Starts with a one-pixel low lead. Each pulse is a rising step at x, a high run of w pixels, a
// falling step and a low gap. A pulse that would pass r is dropped along with all that follow, and
// a low line finishes at r. Traced for PulseTrain (l 13, r 35, widths 2, gap 2): pulses start at
// 14, 18, 22, 26 and 30, and the sixth at 34 would reach 38, so it stops there.
void Pulses(Canvas& c, int l, int r, int high, int low, const std::vector<int>& widths, int gap, Rgb ink) {
    int x = l;
    c.HLine(x, x + 1, low, ink);
    x += 1;
    for (int w : widths) {
        if (x + w + gap > r)
            break;
        c.VLine(x, high, low, ink);
        c.HLine(x, x + w, high, ink);
        c.VLine(x + w, high, low, ink);
        c.HLine(x + w, x + w + gap, low, ink);
        x += w + gap;
    }
    c.HLine(x, r, low, ink);
}

// The box a is the face that is left after the caption, so every pictogram is placed relative to
// its corners and centre and moves down when a caption is present.
void DrawPicto(Canvas& c, Picto p, const Box& a, Rgb ink) {
    const int cx = a.cx(), cy = a.cy();
    switch (p) {
        case Picto::None:
            break;
        case Picto::Contact:
            // Two plates six pixels apart, each nine pixels tall, with leads running to the sides
            // of the face.
            c.HLine(a.l + 1, cx - 3, cy, ink);
            c.VLine(cx - 3, cy - 4, cy + 4, ink);
            c.VLine(cx + 3, cy - 4, cy + 4, ink);
            c.HLine(cx + 3, a.r - 1, cy, ink);
            break;
        case Picto::Coil:
            c.HLine(a.l + 1, cx - 5, cy, ink);
            // dx = 5 - dy*dy/8 in integers is 5 for |dy| up to 2, 4 for |dy| 3 and 3 for |dy| 4.
            // This bends the two sides inward into a pair of brackets.
            for (int dy = -4; dy <= 4; ++dy) {
                int dx = 5 - (dy * dy) / 8;
                c.Set(cx - dx, cy + dy, ink);
                c.Set(cx + dx, cy + dy, ink);
            }
            c.HLine(cx + 5, a.r - 1, cy, ink);
            break;
        case Picto::AnalogWave:
            Wave(c, {a.l + 1, a.t, a.r - 1, a.b}, ink);
            break;
        case Picto::PulseTrain:
            // Six pulses are asked for, but the loop in Pulses keeps only those that fit before r.
            Pulses(c, a.l + 1, a.r - 1, cy - 4, cy + 4, {2, 2, 2, 2, 2, 2}, 2, ink);
            break;
        case Picto::PwmWave:
            // Widths of 1, 3, 5 and 3 with a fixed gap give the rising and falling duty of a PWM
            // trace.
            Pulses(c, a.l + 1, a.r - 1, cy - 4, cy + 4, {1, 3, 5, 3}, 2, ink);
            break;
        case Picto::Thermometer:
            // The tube is a five-pixel-wide frame ending six rows above the face bottom. The
            // radius-3 bulb is centred three rows above the bottom, so it joins the tube, and the
            // column inside runs into the bulb.
            c.Frame(cx - 2, a.t, cx + 2, a.b - 6, ink);
            c.VLine(cx, a.t + 4, a.b - 4, ink);
            c.Disc(cx, a.b - 3, 3, ink);
            // Scale marks every three rows, placed four to six pixels right of the tube centre so
            // they stay clear of the tube.
            for (int y = a.t + 2; y < a.b - 6; y += 3)
                c.HLine(cx + 4, cx + 6, y, ink);
            break;
        case Picto::Keypad:
            // A 3 x 3 grid of 4 x 4 key frames on a five-pixel pitch, spanning cx-7 to cx+6.
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    c.Frame(cx - 7 + i * 5, a.t + j * 5, cx - 4 + i * 5, a.t + j * 5 + 3, ink);
            break;
        case Picto::Screen:
            c.Frame(a.l + 2, a.t, a.r - 2, a.b, ink);
            c.HLine(a.l + 5, a.r - 7, a.t + 3, ink);
            c.HLine(a.l + 5, a.r - 10, a.t + 6, ink);
            c.HLine(a.l + 5, a.r - 5, a.t + 9, ink);
            break;
        case Picto::LinkArrows:
            // The upper arrow points right and the lower one points left, because the second call
            // passes the right end as x0.
            HArrow(c, a.l + 2, a.r - 2, cy - 3, ink);
            HArrow(c, a.r - 2, a.l + 2, cy + 3, ink);
            break;
        case Picto::ShiftArrows:
            // Three 6 x 7 cells on an eight-pixel pitch stand for register stages, with a
            // rightward arrow under them at cy+7.
            for (int i = 0; i < 3; ++i)
                c.Frame(a.l + 2 + i * 8, cy - 3, a.l + 7 + i * 8, cy + 3, ink);
            HArrow(c, a.l + 3, a.r - 2, cy + 7, ink);
            break;
        case Picto::PulseRelay:
            // Two traces are stacked in the upper and lower halves: two short pulses above and one
            // long pulse below.
            Pulses(c, a.l + 1, a.r - 1, cy - 8, cy - 2, {3, 3}, 4, ink);
            Pulses(c, a.l + 1, a.r - 1, cy + 2, cy + 8, {9}, 5, ink);
            break;
        case Picto::RisingEdge:
        case Picto::FallingEdge: {
            bool rising = p == Picto::RisingEdge;
            int high = a.t + 2, low = a.b - 2;
            c.HLine(a.l + 1, cx, rising ? low : high, ink);
            c.VLine(cx, high, low, ink);
            c.HLine(cx, a.r - 1, rising ? high : low, ink);
            // The side arrow at cx+5 points the way the step goes. For a rising edge it runs from
            // low-2 up to high+3, and a falling edge swaps the two ends.
            Arrow(c, cx + 5, rising ? low - 2 : high + 2, rising ? high + 3 : low - 3, ink);
            break;
        }
        case Picto::SmallRisingEdge:
            // An eight-pixel arrow at the bottom of the face, under the & caption, that marks the
            // edge variant of the gate.
            Arrow(c, cx, a.b, a.b - 8, ink);
            break;
        case Picto::SmallFallingEdge:
            Arrow(c, cx, a.b - 8, a.b, ink);
            break;
        case Picto::TimerOnDelay:
        case Picto::TimerOffDelay:
        case Picto::TimerFlash:
            // The stopwatch is centred ten rows below the face top and the timing chart starts at
            // t+21. Timer rows have no caption, so the face starts at y 4 and the chart box spans
            // y 25 to 43.
            Stopwatch(c, cx, a.t + 10, ink);
            TimingChart(c, {a.l, a.t + 21, a.r, a.b}, p, ink);
            break;
        case Picto::CounterDigits:
            c.Frame(a.l + 1, a.t, a.r - 1, a.t + 10, ink);
            c.TextCentred(cx + 1, a.t + 2, "123", ink);
            Arrow(c, cx, a.t + 22, a.t + 13, ink);
            break;
        case Picto::CounterKhz:
            c.TextCentred(cx + 1, a.t + 1, "1KHZ", ink);
            c.TextCentred(cx + 1, a.t + 11, "<=>", ink);
            break;
        case Picto::RtcClock:
            // The radius is half the face height, capped at 9. The RTC caption pushes the face top
            // to 16 against a bottom of 43, so (43-16)/2 = 13 and the cap gives 9.
            ClockFace(c, cx, cy, std::min(9, (a.b - a.t) / 2), ink, true);
            break;
        case Picto::HighLevel:
            c.TextCentred(cx + 1, a.t, "HIGH", ink);
            break;
        case Picto::LowLevel:
            c.TextCentred(cx + 1, a.t, "LOW", ink);
            break;
        case Picto::Register:
            c.Frame(a.l + 1, a.t, a.r - 1, a.t + 10, ink);
            c.TextCentred(cx + 1, a.t + 2, "REG", ink);
            break;
        case Picto::AddSub:
            c.TextCentred(cx + 1, a.t, "ADD", ink);
            c.TextCentred(cx + 1, a.t + 9, "SUB", ink);
            break;
        case Picto::MulDiv:
            c.TextCentred(cx + 1, a.t, "MUL", ink);
            c.TextCentred(cx + 1, a.t + 9, "DIV", ink);
            break;
        case Picto::PidResponse: {
            // Set value line and a damped step response.
            int l = a.l + 2, r = a.r - 2, base = a.t + 26, sv = a.t + 8;
            c.VLine(l, a.t, base, ink);
            c.HLine(l, r, base, ink);
            // Dots every second pixel mark the set-value line.
            for (int x = l + 2; x <= r; x += 2)
                c.Set(x, sv, ink);
            // The curve starts on the baseline, because the response is 0 at x = l. Each later
            // column is joined to the previous one with Line.
            int prev = base;
            for (int x = l + 1; x <= r; ++x) {
                double t = (x - l) / 4.0;
                // Four pixels make one unit of t. The term 1 - e^(-t/2)·cos t starts at 0,
                // overshoots above 1 and settles. A value of 1 maps to the set-value row, so the
                // overshoot is drawn above the dotted line.
                double y = 1.0 - std::exp(-t / 2.0) * std::cos(t);
                int py = base - static_cast<int>(std::lround(y * (base - sv)));
                c.Line(x - 1, prev, x, py, ink);
                prev = py;
            }
            c.TextCentred(a.cx() + 1, a.t + 32, "SV", ink);
            c.TextCentred(a.cx() + 1, a.t + 42, "PV", ink);
            break;
        }
        case Picto::Mux: {
            // A trapezoid: the left side spans the full 38 rows and the right side is cut ten rows
            // short at each end. Inputs 1 to 4 are labelled on a nine-row pitch, and a selector
            // line runs from near input 1 to the middle of the right side.
            int top = a.t + 2, bottom = a.t + 40;
            c.Line(a.l + 3, top, a.r - 3, top + 10, ink);
            c.Line(a.l + 3, bottom, a.r - 3, bottom - 10, ink);
            c.VLine(a.l + 3, top, bottom, ink);
            c.VLine(a.r - 3, top + 10, bottom - 10, ink);
            for (int i = 0; i < 4; ++i)
                c.Text(a.l + 6, top + 4 + i * 9, std::string(1, static_cast<char>('1' + i)), ink);
            c.Line(a.l + 12, top + 7, a.r - 5, (top + bottom) / 2, ink);
            break;
        }
        case Picto::RampTwoLevel: {
            // Rise, hold and fall between rows t+20 and t+4, each slope seven pixels wide with
            // three-pixel flat lead-in and lead-out.
            int l = a.l + 1, r = a.r - 1, low = a.t + 20, high = a.t + 4;
            c.HLine(l, l + 3, low, ink);
            c.Line(l + 3, low, l + 10, high, ink);
            c.HLine(l + 10, r - 10, high, ink);
            c.Line(r - 10, high, r - 3, low, ink);
            c.HLine(r - 3, r, low, ink);
            break;
        }
        case Picto::RampFourLevel: {
            int l = a.l + 1, r = a.r - 1, y = a.t + 22;
            // Four equal steps, each rising five rows. With l 13 and r 35, step is 22/4 = 5, so
            // the treads start at 13, 18, 23 and 28.
            int step = (r - l) / 4;
            for (int i = 0; i < 4; ++i) {
                int x0 = l + i * step;
                c.Line(x0, y, x0 + 3, y - 5, ink);
                c.HLine(x0 + 3, x0 + step, y - 5, ink);
                y -= 5;
            }
            break;
        }
        case Picto::Modbus:
            c.TextCentred(cx + 1, a.t, "BUS", ink);
            // A bus line at t+13 with drops every six pixels, each ending in a 3 x 3 node from
            // t+18 to t+20.
            c.HLine(a.l + 2, a.r - 2, a.t + 13, ink);
            for (int x = a.l + 4; x <= a.r - 4; x += 6) {
                c.VLine(x, a.t + 13, a.t + 17, ink);
                c.Fill(x - 1, a.t + 18, x + 1, a.t + 20, ink);
            }
            break;
        case Picto::TruthTable:
            // Five horizontal lines make four five-row rows. Three vertical lines split off a
            // narrow output column at the right.
            for (int j = 0; j <= 4; ++j)
                c.HLine(a.l + 3, a.r - 3, a.t + j * 5, ink);
            c.VLine(a.l + 3, a.t, a.t + 20, ink);
            c.VLine(a.r - 8, a.t, a.t + 20, ink);
            c.VLine(a.r - 3, a.t, a.t + 20, ink);
            // Only rows 1 and 3 get their output cell filled, which shows the alternating results
            // of the table.
            for (int j = 0; j < 4; ++j)
                if (j % 2 == 1)
                    c.Fill(a.r - 7, a.t + j * 5 + 1, a.r - 4, a.t + j * 5 + 4, ink);
            break;
        case Picto::SplitArrow:
        case Picto::SplitNotch:
            break; // split items are painted whole by PaintSplit
    }
}

// The split item: a tag of 48 x 24 pixels. Mode 0 ends the upstream half: an arrow tag pointing right with
// the wire coming in on the left. Mode 1 starts the downstream half: a tag with a notch on its left and the
// wire leaving on the right.
Canvas PaintSplit(const SymbolDef& def, State state) {
    // Split symbols are 48 x 24 instead of the square body, and they ignore the pin lists and the
    // caption.
    Canvas c(48, 24);
    const Rgb accent = kAccent[static_cast<int>(state)];
    const Rgb tint = kTint[static_cast<int>(state)];
    const int mid = 12;
    // Rows 2 to 21 belong to the tag, and dy is the distance from row 12. The arrow's left side is
    // x 11 and its right side slants as 47-dy, so the tip is at (47, 12) and the top row ends at
    // 37. The notch keeps a right side at x 39 and cuts its left side as 11-dy, deepest at x 11 on
    // row 12 and reaching x 1 at the top and bottom.
    auto inside = [&](int x, int y) {
        if (y < 2 || y > 21)
            return false;
        int dy = y < mid ? mid - y : y - mid;
        if (def.picto == Picto::SplitArrow)
            return x >= 11 && x <= 47 - dy && x <= 47;
        return x <= 39 && x >= (11 - dy);
    };
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            if (inside(x, y)) {
                // Any pixel with a left, right, upper or lower neighbour outside the shape gets
                // the accent, which gives a one-pixel frame that follows the slants.
                bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                c.Set(x, y, edge ? accent : tint);
            }
    if (def.picto == Picto::SplitArrow) {
        // The incoming wire ends at x 10, just short of the tag's left side at x 11.
        c.HLine(0, 10, mid, kStub);
        c.Fill(15, mid - 2, 31, mid + 2, kInk);
        // The arrow is drawn after the filled bar, so its head at x 36 sticks out beyond the bar's
        // end at 31.
        HArrow(c, 15, 36, mid, kInk);
    } else {
        // The outgoing wire starts at x 40, just right of the notch tag's right side at x 39.
        c.HLine(40, 47, mid, kStub);
        HArrow(c, 16, 35, mid, kInk);
        // Here the bar is drawn after the arrow and covers its shaft. The head at x 35, with barbs
        // back to 33, lies beyond the bar's end at 30 and stays visible.
        c.Fill(16, mid - 2, 30, mid + 2, kInk);
    }
    return c;
}

} // namespace

// A function-local static, built once on first call; C++ makes that first initialisation
// thread-safe. Rows are positional SymbolDef aggregates in field order: type, variant, ids, body,
// inputs, outputs, caption, captionScale, picto, negated, and optional inputLabels. A row with
// three equal ids, such as 206, serves every state with one picture.
const std::vector<SymbolDef>& SymbolDefinitions() {
    using B = Body;
    using P = Picto;
    static const std::vector<SymbolDef> defs = {
        // Operand kinds: inputs feed one output, outputs and markers take one input and pass it on.
        {2, "", {205, 534, 601}, B::Square, {}, {30}, "I", 2, P::Contact, false},
        {3, "", {206, 206, 206}, B::Square, {}, {30}, "AI", 2, P::AnalogWave, false},
        {4, "", {517, 517, 517}, B::Square, {}, {30}, "HSI", 1, P::PulseTrain, false},
        {5, "", {207, 210, 618}, B::Square, {30}, {30}, "Q", 2, P::Coil, false},
        {6, "", {219, 552, 628}, B::Square, {}, {30}, "X", 2, P::Contact, false},
        {7, "", {221, 222, 629}, B::Square, {30}, {30}, "Y", 2, P::Coil, false},
        {8, "", {212, 214, 612}, B::Square, {30}, {30}, "M", 2, P::Coil, false},
        {9, "", {743, 745, 744}, B::Square, {30}, {30}, "N", 2, P::Coil, false},
        {10, "", {225, 532, 610}, B::Square, {30}, {}, "HMI", 1, P::Screen, false},
        {11, "mode 1", {230, 543, 619}, B::Square, {12, 24, 36, 48}, {}, "PWM", 1, P::PwmWave, false},
        {11, "mode 2", {3037, 3039, 3038}, B::Square, {12, 24, 36, 48}, {}, "PTO", 1, P::PulseTrain, false},
        {12, "", {781, 782, 783}, B::Square, {20, 40}, {}, "SHF", 1, P::ShiftArrows, false},
        {13, "", {577, 535, 611}, B::Square, {30}, {}, "LNK", 1, P::LinkArrows, false},
        {14, "", {630, 631, 632}, B::Square, {}, {30}, "1", 2, P::HighLevel, false},
        {15, "", {633, 633, 633}, B::Square, {}, {30}, "0", 2, P::LowLevel, false},
        {16, "", {195, 544, 620}, B::Square, {30}, {30}, "", 1, P::PulseRelay, false},
        {17, "", {597, 598, 621}, B::Square, {20, 40}, {30}, "RS", 2, P::None, false},
        {18, "", {198, 531, 609}, B::Square, {30}, {30}, "", 1, P::RisingEdge, false},
        {19, "", {199, 530, 608}, B::Square, {30}, {30}, "", 1, P::FallingEdge, false},
        // Timer: the pin layout follows the mode group of its bitmap.
        {20, "modes 0, 4, 7", {200, 550, 625}, B::Square, {20, 40}, {20, 40}, "", 1, P::TimerOnDelay, false},
        {20, "mode 6", {950, 951, 952}, B::Square, {15, 30, 45}, {15, 30, 45}, "", 1, P::TimerFlash, false},
        {20,
         "modes 1, 2, 3, 5",
         {234, 551, 626},
         B::Square,
         {15, 30, 45},
         {20, 40},
         "",
         1,
         P::TimerOffDelay,
         false},
        {21,
         "modes 0-6, 8",
         {201, 528, 606},
         B::Square,
         {12, 24, 36, 48},
         {20, 40},
         "CNT",
         1,
         P::CounterDigits,
         false},
        {21,
         "mode 7",
         {515, 529, 607},
         B::Square,
         {3, 15, 27, 40, 52},
         {20, 40},
         "CNT",
         1,
         P::CounterKhz,
         false},
        {22, "", {202, 546, 622}, B::Square, {30}, {30}, "RTC", 1, P::RtcClock, false},
        // Comparator: input 1 enables it (a bit), Ax and Ay (or the reference) follow; each input is named.
        {23,
         "modes 3, 4, 6, 7",
         {245, 525, 603},
         B::Square,
         {15, 30, 45},
         {30},
         "",
         1,
         P::None,
         false,
         {"EN", "AX", "REF"}},
        {23,
         "modes 0, 1, 2, 5",
         {203, 523, 602},
         B::Square,
         {12, 24, 36, 48},
         {30},
         "",
         1,
         P::None,
         false,
         {"EN", "AX", "AY", "REF"}},
        // Logic gates in the IEC manner.
        {24, "", {231, 526, 604}, B::Square, {15, 30, 45}, {30}, "&", 2, P::None, false},
        {25, "", {188, 527, 605}, B::Square, {15, 30, 45}, {30}, "&", 2, P::SmallRisingEdge, false},
        {26, "", {189, 537, 614}, B::Square, {15, 30, 45}, {30}, "&", 2, P::None, true},
        {27, "", {190, 538, 613}, B::Square, {15, 30, 45}, {30}, "&", 2, P::SmallFallingEdge, true},
        {28,
         "",
         {191, 541, 617},
         B::Square,
         {15, 30, 45},
         {30},
         std::string(1, kGreaterEqual) + "1",
         2,
         P::None,
         false},
        {29,
         "",
         {192, 539, 615},
         B::Square,
         {15, 30, 45},
         {30},
         std::string(1, kGreaterEqual) + "1",
         2,
         P::None,
         true},
        {30, "", {193, 553, 627}, B::Square, {20, 40}, {30}, "=1", 2, P::None, false},
        {31, "", {194, 540, 616}, B::Square, {30}, {30}, "1", 2, P::None, true},
        {32, "", {227, 251, 252}, B::Square, {}, {30}, "Z", 2, P::Keypad, false},
        {33, "", {3007, 3007, 3007}, B::Square, {}, {30}, "V", 2, P::AnalogWave, false},
        {36, "mode 0", {574, 548, 623}, B::Split, {12}, {}, "", 1, P::SplitArrow, false},
        {36, "mode 1", {575, 549, 624}, B::Split, {}, {12}, "", 1, P::SplitNotch, false},
        {37, "", {3012, 3036, 3035}, B::Square, {}, {30}, "AT", 2, P::Thermometer, false},
        {38, "", {3010, 3034, 3033}, B::Square, {30}, {30}, "AQ", 2, P::AnalogWave, false},
        {39, "", {3011, 3032, 3031}, B::Square, {20, 40}, {20, 40}, "DR", 2, P::Register, false},
        {50, "", {882, 3022, 3021}, B::Square, {12, 24, 36, 48}, {20, 40}, "+-", 2, P::AddSub, false},
        {51, "", {888, 3024, 3023}, B::Square, {12, 24, 36, 48}, {20, 40}, "*/", 2, P::MulDiv, false},
        {52,
         "",
         {3008, 3028, 3027},
         B::Tall,
         {15, 30, 45, 60, 75, 90, 105},
         {45, 75},
         "PID",
         1,
         P::PidResponse,
         false},
        {53,
         "",
         {908, 3026, 3025},
         B::Tall,
         {15, 30, 45, 60, 75, 90, 105},
         {45, 75},
         "MUX",
         1,
         P::Mux,
         false},
        {54,
         "mode 1",
         {3009, 3030, 3029},
         B::Tall,
         {11, 22, 33, 44, 55, 66, 77, 88, 99, 110},
         {45, 75},
         "RAMP",
         1,
         P::RampTwoLevel,
         false},
        {54,
         "modes 2 and above",
         {3040, 3042, 3041},
         B::Tall,
         {12, 24, 36, 48, 60, 72, 84, 96, 108},
         {45, 75},
         "RAMP",
         1,
         P::RampFourLevel,
         false},
        {57, "", {934, 936, 935}, B::Square, {30}, {30}, "MOD", 1, P::Modbus, false},
        {58, "", {937, 939, 938}, B::Square, {12, 24, 36, 48}, {30}, "BL", 1, P::TruthTable, false},
    };
    return defs;
}

// Split rows leave at once for PaintSplit. Every other symbol is 48 wide and 48 or 96 tall, with
// one free pixel above and below the frame, since top is 1 and bottom is height-2.
Canvas PaintSymbol(const SymbolDef& def, State state) {
    if (def.body == Body::Split)
        return PaintSplit(def, state);
    const int height = def.body == Body::Tall ? 96 : 48;
    Canvas c(48, height);
    const Rgb accent = kAccent[static_cast<int>(state)];
    const Rgb tint = kTint[static_cast<int>(state)];
    const int top = 1, bottom = height - 2;

    // Stubs end at x 8, so they touch the two-pixel frame that starts at kLeft.
    for (int y : def.inputs)
        c.HLine(0, kLeft - 1, PinPixel(y), kStub);
    for (int y : def.outputs) {
        int py = PinPixel(y);
        // The radius-2 circle centred at x 42 covers x 40 to 44, so the stub starts at 45 and the
        // circle sits between the frame and the wire.
        if (def.negated) {
            c.Circle(kRight + 3, py, 2, accent);
            c.HLine(kRight + 6, 47, py, kStub);
        } else {
            c.HLine(kRight + 1, 47, py, kStub);
        }
    }
    // The fill comes first so that the frame, drawn over it, keeps its full accent colour at the
    // edge.
    c.Fill(kLeft, top, kRight, bottom, tint);
    c.Frame(kLeft, top, kRight, bottom, accent, 2);

    // Labelled rows skip the caption and pictogram and return early. Each label starts three
    // pixels inside the frame, and raising it three rows centres the 7-row glyphs on the pin. The
    // loop stops at the shorter of the two lists, so extra labels or extra pins are ignored.
    if (!def.inputLabels.empty()) {
        for (std::size_t i = 0; i < def.inputLabels.size() && i < def.inputs.size(); ++i)
            c.Text(kLeft + 3, PinPixel(def.inputs[i]) - 3, def.inputLabels[i], kInk);
        return c;
    }
    // The face is inset three pixels from the body: two for the frame and one as a margin. For a
    // square body that gives x 12 to 36 and y 4 to 43.
    Box face{kLeft + 3, top + 3, kRight - 3, bottom - 3};
    if (!def.caption.empty()) {
        c.TextCentred(face.cx() + 1, face.t + 2, def.caption, kInk, def.captionScale);
        // The face top moves past the caption: 2 rows of margin, 7 rows of font per scale step,
        // and 3 rows of gap. Scale 1 moves it from 4 to 16, and scale 2 moves it to 23.
        face.t += 2 + 7 * def.captionScale + 3;
    }
    DrawPicto(c, def.picto, face, kInk);
    return c;
}

// The entries are bitmap ids, each the normal-state id (ids[0]) of one row, not indices into
// SymbolDefinitions. Rows not listed here, such as the flash timer 950, the four-level ramp 3040
// and the split items 574 and 575, do not appear in the strip.
const std::vector<int>& StripOrder() {
    // Index order of the picture strip: timer 0/1, counter 2/3, clock 4, comparator 5/6, pulse 7, RS 8,
    // input 9, analog input 10, high-speed input 11, output 12, marker 13, N 14, High 15, Low 16, X 17, Y 18,
    // HMI 19, PWM 20, link 21, AND 22, AND edge 23, NAND 24, NAND edge 25, OR 26, NOR 27, XOR 28, NOT 29,
    // shift 30, Z 31, V 32, AS 33, MD 34, PID 35, MX 36, AR 37, DR 38, AT 39, AQ 40, MU 41, truth table 42.
    static const std::vector<int> order = {200, 234, 201,  515, 202,  203,  245,  195,  597, 205, 206,
                                           517, 207, 212,  743, 630,  633,  219,  221,  225, 230, 577,
                                           231, 188, 189,  190, 191,  192,  193,  194,  781, 227, 3007,
                                           882, 888, 3008, 908, 3009, 3011, 3012, 3010, 934, 937};
    return order;
}

} // namespace symbolgen
