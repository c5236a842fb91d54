// Text output and measurement: TextOut, ExtTextOut, DrawText with its format flags, tabbed text, extents and
// metrics. Texts arrive as GB18030 bytes and are decoded before anything is measured; a character the faces
// lack comes from the 16x16 glyph file. Layout happens in device pixels, so DT_CALCRECT measures exactly what
// the same call then draws. Positions and widths are summed in 64 bits and saturate to the int range, so far
// coordinates, huge spacings or advances never overflow; drawing steps only over the rows in the visible
// area.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/PdfPages.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace platform;
using namespace platform::gdi;

namespace {

// The three vectors are index-aligned, one entry per decoded character, so Slice, WidthOf and
// DrawRun can read all of them at the same position. width is the saturated sum of adv. It is
// valid only after Measure, TabbedRun or Slice has filled adv.
struct Run {
    std::vector<text::Char> chars;
    std::vector<bool> underline; // mnemonic underline under this character
    std::vector<int> adv;        // device pixels, character spacing included
    int width = 0;
};

int Sat(long long v) {
    return raster::SaturateInt(v);
}

// Only the single-byte ASCII space counts, so a double-byte space is treated like any other wide
// character when wrapping and ellipsizing.
bool IsSpace(const text::Char& c) {
    return c.length == 1 && c.code == ' ';
}
// Any character decoded from more than one byte counts as wide, and WrapParagraph may break on
// either side of one.
bool IsWide(const text::Char& c) {
    return c.length > 1;
}

// The result is tabChars average widths and never less than 1 pixel, so Measure and TabbedRun can
// divide by it. For example, 8 chars at tmAveCharWidth 7 gives 56; a zero average width gives 1.
int TabStopWidth(const TEXTMETRIC& tm, int tabChars) {
    return std::max(1, tabChars * tm.tmAveCharWidth);
}

// Advances of a run; tabs jump to the next multiple of tabWidth (0: tabs take no room).
void Measure(text::RealizedFont& f, Run& run, int extra, int tabWidth, int startX = 0) {
    // underline is padded with false, so runs built without mnemonics (TextOut, extents, dots) can
    // still be read by DrawRun. Entries already set by StripPrefixes keep their values.
    run.adv.resize(run.chars.size());
    run.underline.resize(run.chars.size(), false);
    // Tab stops are taken from the absolute position x, which starts at startX. With tabWidth 56,
    // a tab at x=20 advances 36. A tab at exactly x=56 advances a full 56, so a tab never has zero
    // width.
    long long x = startX;
    for (std::size_t i = 0; i < run.chars.size(); ++i) {
        const text::Char& c = run.chars[i];
        long long a;
        if (c.length == 1 && c.code == '\t')
            a = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth - x : 0;
        else
            a = static_cast<long long>(f.Advance(c)) + extra;
        // Each advance is clamped before it is added, and x is 64-bit. The running sum therefore
        // cannot wrap, and the total is clamped once more into width.
        run.adv[i] = Sat(a);
        x += run.adv[i];
    }
    run.width = Sat(x - startX);
}

// Sums adv over the half-open range [from, to), so from == to gives 0. adv must already be filled.
int WidthOf(const Run& run, std::size_t from, std::size_t to) {
    long long w = 0;
    for (std::size_t i = from; i < to; ++i)
        w += run.adv[i];
    return Sat(w);
}

// Copies the half-open range [from, to) from all three vectors. This needs from <= to <=
// chars.size(), with underline and adv as long as chars. The width is recomputed from the copied
// advances.
Run Slice(const Run& run, std::size_t from, std::size_t to) {
    Run out;
    out.chars.assign(run.chars.begin() + static_cast<std::ptrdiff_t>(from),
                     run.chars.begin() + static_cast<std::ptrdiff_t>(to));
    out.underline.assign(run.underline.begin() + static_cast<std::ptrdiff_t>(from),
                         run.underline.begin() + static_cast<std::ptrdiff_t>(to));
    out.adv.assign(run.adv.begin() + static_cast<std::ptrdiff_t>(from),
                   run.adv.begin() + static_cast<std::ptrdiff_t>(to));
    out.width = WidthOf(run, from, to);
    return out;
}

// Draws a measured run with its cell's top-left at device (left, top). Characters wholly left or right of the
// visible area are passed over without rendering their glyphs.
void DrawRun(DcObj& dc, const raster::Canvas& c, text::RealizedFont& f, const Run& run, long long left,
             long long top, bool opaque, bool glyphs = true, bool mnemonics = true) {
    // The cell spans tmHeight rows from top, and the baseline sits tmAscent below top.
    const TEXTMETRIC& tm = f.Metrics();
    // On a printer's page the same run goes out as text in the font's outlines.
    PdfPages* vec = PageVectors(dc);
    // Every background, underline and strikeout rectangle goes to the raster and, on a printer
    // page, also to the page vectors, so both outputs match.
    auto fillRect = [&](const raster::Ink& ink, long long l, long long t, long long r, long long b) {
        raster::FillRect(c, ink, l, t, r, b);
        if (vec)
            vec->FillRect(c, ink, l, t, r, b);
    };
    // The background covers exactly the run's width by the cell height. It is filled before the
    // glyphs so they draw over it.
    if (opaque) {
        raster::Ink bk;
        bk.color = PixelFromColor(dc.st.bkColor);
        fillRect(bk, left, top, left + run.width, top + tm.tmHeight);
    }
    const std::uint32_t color = PixelFromColor(dc.st.textColor);
    raster::Ink line;
    line.color = color;
    const RECT box = c.DeviceBounds();
    const long long baseline = top + tm.tmAscent;
    long long x = left;
    for (std::size_t i = 0; i < run.chars.size(); ++i) {
        const text::Char& ch = run.chars[i];
        // A glyph's ink stays well within a few cells of its advance.
        const long long reach = 2 * (static_cast<long long>(tm.tmHeight) + tm.tmMaxCharWidth) + 16;
        // A character counts as off-screen only when x+adv+reach <= box.left or x-reach >=
        // box.right. Skipped characters still move x, so later ones keep their positions.
        const bool nearBox = x + run.adv[i] + reach > box.left && x - reach < box.right;
        // Tab, LF and CR are never rendered, but they still take their measured advance.
        if (glyphs && nearBox &&
            !(ch.length == 1 && (ch.code == '\t' || ch.code == '\n' || ch.code == '\r'))) {
            const text::Glyph& g = f.GlyphFor(ch);
            // A glyph with no bitmap, such as a blank, adds nothing to the raster but is still
            // handed to the page vectors.
            if (!g.bits.empty())
                raster::DrawMask(c, x + g.left, baseline - g.top, g.bits.data(), g.width, g.height, g.pitch,
                                 g.oneBit, color);
            if (vec)
                vec->Glyph(c, f, ch, x, baseline, g, color);
        }
        // A mnemonic underline spans only its own character's advance. It is drawn even when
        // glyphs is false, which is how DT_PREFIXONLY shows underlines alone.
        if (mnemonics && run.underline[i]) {
            const long long y = baseline + f.UnderlinePosition();
            fillRect(line, x, y, x + run.adv[i], y + f.UnderlineThickness());
        }
        x += run.adv[i];
    }
    // Queued text is flushed after the last glyph, before the whole-run lines are added.
    if (vec)
        vec->FlushText();
    // The font's underline and strikeout span the whole run width. Strikeout is measured upward
    // from the baseline and reuses the underline thickness. Both are skipped when glyphs is false.
    if (glyphs && f.Underline()) {
        const long long y = baseline + f.UnderlinePosition();
        fillRect(line, left, y, left + run.width, y + f.UnderlineThickness());
    }
    if (glyphs && f.StrikeOut()) {
        const long long y = baseline - f.StrikeoutPosition();
        fillRect(line, left, y, left + run.width, y + f.UnderlineThickness());
    }
}

// A negative n means the text is NUL-terminated. Otherwise n is taken as the byte count as given.
std::size_t Length(LPCTSTR s, int n) {
    return n < 0 ? std::strlen(s) : static_cast<std::size_t>(n);
}

// Cell top-left of a run by the text alignment; (x, y) is the reference point in device pixels.
struct Origin {
    long long x;
    long long y;
};
// With TA_RIGHT, x is the run's right edge. With TA_CENTER, half the width is subtracted,
// truncating: reference 100 with width 41 gives 80. TA_LEFT is zero, so it falls to the default.
Origin AlignedOrigin(UINT align, long long x, long long y, int width, const TEXTMETRIC& tm) {
    Origin p{x, y};
    switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
        case TA_RIGHT:
            p.x = x - width;
            break;
        case TA_CENTER:
            p.x = x - width / 2;
            break;
        default:
            break;
    }
    // TA_BASELINE's value includes the TA_BOTTOM bit, so it must be tested first as an exact
    // match. Otherwise baseline text would be placed as bottom-aligned.
    if ((align & TA_BASELINE) == TA_BASELINE)
        p.y = y - tm.tmAscent;
    else if (align & TA_BOTTOM)
        p.y = y - tm.tmHeight;
    return p;
}

// In MM_TEXT one device pixel is one logical unit, so the value is only clamped. Other modes
// divide by the absolute scale and round half away from zero: 15 pixels at scale 2 gives 8. The
// sign of the scale is dropped here, and callers reapply it.
int ToLogical(DcObj& dc, long long device, double scale) {
    if (dc.st.mapMode == MM_TEXT)
        return Sat(device);
    return raster::ClampToInt(std::round(static_cast<double>(device) / std::abs(scale)), INT_MIN, INT_MAX);
}
int ToLogicalX(DcObj& dc, long long device) {
    return ToLogical(dc, device, dc.ScaleX());
}
int ToLogicalY(DcObj& dc, long long device) {
    return ToLogical(dc, device, dc.ScaleY());
}

// Moves the current position after a TA_UPDATECP output of the given device width.
void AdvanceCurrent(DcObj& dc, int width) {
    UINT h = dc.st.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER);
    const long long w = static_cast<long long>(ToLogicalX(dc, width)) * (dc.ScaleX() < 0 ? -1 : 1);
    if (h == TA_LEFT)
        dc.st.current.x = Sat(dc.st.current.x + w);
    else if (h == TA_RIGHT)
        dc.st.current.x = Sat(dc.st.current.x - w);
}

// TextOut and ExtTextOut share this path: decode n bytes, measure, optionally replace advances
// from dx, align at the reference point, apply rc, draw, then move the current position. It
// returns TRUE even when nothing is visible.
BOOL TextOutImpl(DcObj& dc, int x, int y, LPCTSTR s, std::size_t n, const INT* dx, UINT options,
                 const RECT* rc) {
    auto font = dc.Font();
    const TEXTMETRIC& tm = font->Metrics();
    Run run;
    run.chars = text::Decode(s, n);
    // charExtra is converted to device pixels once and added to every non-tab advance. Tabs use
    // 8-character stops.
    Measure(*font, run, dc.DeviceLengthX(dc.st.charExtra), TabStopWidth(tm, 8));
    if (dx) {
        // One advance per byte; a character moves by the sum over its bytes.
        std::size_t b = 0;
        long long width = 0;
        for (std::size_t i = 0; i < run.chars.size(); ++i) {
            long long a = 0;
            // For example, a double-byte character with dx {10, 12} moves 22. The b < n test keeps
            // reads within the n supplied entries. Tabs also take their width from dx here, not
            // from tab stops.
            for (int k = 0; k < run.chars[i].length && b < n; ++k, ++b)
                a += dx[b];
            // dx holds logical units, so each summed advance is converted to device pixels before
            // it replaces the measured one.
            run.adv[i] = dc.DeviceLengthX(Sat(a));
            width += run.adv[i];
        }
        run.width = Sat(width);
    }
    const bool updateCp = (dc.st.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored, and the current position is the
    // reference.
    POINT ref = updateCp ? dc.ToDevice(dc.st.current.x, dc.st.current.y) : dc.ToDevice(x, y);
    Origin at = AlignedOrigin(dc.st.textAlign, ref.x, ref.y, run.width, tm);
    raster::Canvas c = dc.Canvas();
    if (rc) {
        // The opaque fill covers the whole of rc, whatever the text width. DrawRun may add its own
        // cell background when bkMode is OPAQUE.
        RECT d = dc.ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom);
        if (options & ETO_OPAQUE) {
            raster::Ink bk;
            bk.color = PixelFromColor(dc.st.bkColor);
            raster::FillRect(c, bk, d.left, d.top, d.right, d.bottom);
            if (PdfPages* v = PageVectors(dc))
                v->FillRect(c, bk, d.left, d.top, d.right, d.bottom);
        }
        // Clipping narrows only this local Canvas copy. The rectangle is moved by the canvas
        // offset (ox, oy) before being intersected with its clip, as DrawTextImpl also does.
        if (options & ETO_CLIPPED) {
            PixelRegion r = PixelRegion::FromRect(d);
            r.Offset(c.ox, c.oy);
            c.SetClip(c.Clip().Intersect(r));
        }
    }
    // When the canvas is unusable nothing is drawn, yet the current position still advances below.
    if (c.IsUsable())
        DrawRun(dc, c, *font, run, at.x, at.y, dc.st.bkMode == OPAQUE);
    if (updateCp)
        AdvanceCurrent(dc, run.width);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------------------------
// DrawText

struct DrawTextJob {
    // format holds the DT_ flags. tabChars counts average characters per tab stop and matters only
    // with DT_EXPANDTABS. The margins are in logical units.
    UINT format = 0;
    int tabChars = 8;
    int leftMargin = 0;
    int rightMargin = 0;
};

// Removes '&' prefixes: "&&" is one '&', "&x" is x underlined.
Run StripPrefixes(const std::vector<text::Char>& in) {
    // "&&" keeps one '&', and "&x" keeps x underlined. A lone '&' at the very end is dropped,
    // because the continue skips it. For example, "A&&B&c&" becomes "A&Bc" with only c underlined.
    // adv stays empty until Measure.
    Run out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const text::Char& c = in[i];
        if (c.length == 1 && c.code == '&') {
            if (i + 1 < in.size() && in[i + 1].length == 1 && in[i + 1].code == '&') {
                out.chars.push_back(in[i + 1]);
                out.underline.push_back(false);
                ++i;
            } else if (i + 1 < in.size()) {
                out.chars.push_back(in[i + 1]);
                out.underline.push_back(true);
                ++i;
            }
            continue;
        }
        out.chars.push_back(c);
        out.underline.push_back(false);
    }
    return out;
}

bool IsNewline(const text::Char& c) {
    return c.length == 1 && (c.code == '\n' || c.code == '\r');
}

// In single-line mode, CR and LF are removed without leaving a space, so "a\nb" becomes "ab".
// Otherwise a CR LF pair is one break and a lone CR or LF is one break each, so "a\r\r\nb" gives
// "a", "", "b". Empty input still yields one empty line.
std::vector<Run> SplitParagraphs(const Run& all, bool singleLine) {
    std::vector<Run> out;
    if (singleLine) {
        Run r;
        for (std::size_t i = 0; i < all.chars.size(); ++i)
            if (!IsNewline(all.chars[i])) {
                r.chars.push_back(all.chars[i]);
                r.underline.push_back(all.underline[i]);
            }
        out.push_back(std::move(r));
        return out;
    }
    Run cur;
    for (std::size_t i = 0; i < all.chars.size(); ++i) {
        const text::Char& c = all.chars[i];
        if (IsNewline(c)) {
            if (c.code == '\r' && i + 1 < all.chars.size() && all.chars[i + 1].length == 1 &&
                all.chars[i + 1].code == '\n')
                ++i;
            out.push_back(std::move(cur));
            cur = Run();
            continue;
        }
        cur.chars.push_back(c);
        cur.underline.push_back(all.underline[i]);
    }
    // A final line break does not open another line.
    if (!cur.chars.empty() || out.empty())
        out.push_back(std::move(cur));
    return out;
}

// Breaks a measured paragraph into lines no wider than width: after spaces and around double-byte characters;
// a word longer than the width stays whole unless the format breaks inside words (DT_EDITCONTROL).
std::vector<Run> WrapParagraph(const Run& p, int width, bool breakWords) {
    // Each outer pass emits one line starting at pos. Because the first character is always taken
    // (i > pos), every pass advances. With width 0 or less, each line holds one character when
    // words break, or one word otherwise.
    std::vector<Run> lines;
    const std::size_t n = p.chars.size();
    std::size_t pos = 0;
    if (n == 0) {
        lines.push_back(p);
        return lines;
    }
    while (pos < n) {
        long long x = 0;
        std::size_t i = pos, lastBreak = pos;
        while (i < n) {
            // A space never forces a break, so trailing spaces may overhang the width. They are
            // trimmed from the drawn slice below.
            if (i > pos && x + p.adv[i] > width && !IsSpace(p.chars[i]))
                break;
            x += p.adv[i];
            // A break is allowed after a space, after a wide character and before a wide
            // character. In "ab" followed by a double-byte character, both the point before that
            // character and the point after it qualify.
            if (IsSpace(p.chars[i]) || IsWide(p.chars[i]) || (i + 1 < n && IsWide(p.chars[i + 1])))
                lastBreak = i + 1;
            ++i;
        }
        // If the rest fits, it all goes on this line. Otherwise the line is cut at the last break
        // point. Without one, DT_EDITCONTROL cuts before the overflowing character (at least one
        // character). Otherwise the line extends to the next space, leaving an overlong word whole
        // and wider than width.
        std::size_t end;
        if (i >= n) {
            end = n;
        } else if (lastBreak > pos) {
            end = lastBreak;
        } else if (breakWords) {
            end = std::max(i, pos + 1);
        } else {
            end = i;
            while (end < n && !IsSpace(p.chars[end]))
                ++end;
        }
        // Trailing spaces are left out of the slice and its width, so centered and right-aligned
        // lines ignore them.
        std::size_t visible = end;
        while (visible > pos && IsSpace(p.chars[visible - 1]))
            --visible;
        lines.push_back(Slice(p, pos, visible));
        pos = end;
        // Spaces after the cut are skipped, so a wrapped line never begins with spaces. An empty
        // paragraph still gives one empty line above, so blank lines keep their height.
        while (pos < n && IsSpace(p.chars[pos]))
            ++pos;
    }
    return lines;
}

// Shortens a line that is too wide, putting "..." where text was left out.
Run Ellipsize(text::RealizedFont& f, const Run& line, int width, UINT format, int extra) {
    // A line that fits is returned unchanged. The dots are measured with character extra and with
    // tabs taking no room.
    if (line.width <= width)
        return line;
    Run dots;
    for (int k = 0; k < 3; ++k) {
        text::Char c;
        c.code = '.';
        c.bytes[0] = '.';
        c.length = 1;
        dots.chars.push_back(c);
    }
    Measure(f, dots, extra, 0);
    // join concatenates the parallel vectors and adds the two widths instead of re-summing the
    // advances.
    auto join = [&](const Run& a, const Run& b) {
        Run r = a;
        r.chars.insert(r.chars.end(), b.chars.begin(), b.chars.end());
        r.underline.insert(r.underline.end(), b.underline.begin(), b.underline.end());
        r.adv.insert(r.adv.end(), b.adv.begin(), b.adv.end());
        r.width = Sat(static_cast<long long>(a.width) + b.width);
        return r;
    };
    const std::size_t n = line.chars.size();
    // The tail from the last '\' or '/' (separator included) is kept, and the longest head that
    // still fits goes before the dots. For example, "C:\dir\file.txt" may become
    // "C:\d...\file.txt". If even the tail alone is too wide, the end ellipsis below applies.
    if (format & DT_PATH_ELLIPSIS) {
        std::size_t sep = n;
        for (std::size_t i = n; i-- > 0;)
            if (line.chars[i].length == 1 && (line.chars[i].code == '\\' || line.chars[i].code == '/')) {
                sep = i;
                break;
            }
        if (sep < n) {
            Run tail = Slice(line, sep, n);
            for (std::size_t k = sep; k-- > 0;) {
                Run head = Slice(line, 0, k);
                if (static_cast<long long>(head.width) + dots.width + tail.width <= width)
                    return join(join(head, dots), tail);
            }
            if (static_cast<long long>(dots.width) + tail.width <= width)
                return join(dots, tail);
        }
    }
    // This keeps the longest prefix that fits together with the dots. It may shrink to nothing,
    // leaving "..." alone, which can itself exceed the width.
    std::size_t k = n;
    while (k > 0 && static_cast<long long>(WidthOf(line, 0, k)) + dots.width > width)
        --k;
    // The cut backs up to the start of the word being cut, but only if a space precedes it.
    // Otherwise the character-level cut stands.
    if (format & DT_WORD_ELLIPSIS) {
        std::size_t w = k;
        while (w > 0 && !IsSpace(line.chars[w - 1]))
            --w;
        if (w > 0)
            k = w;
    }
    // Spaces before the dots are dropped, so a cut at "ab " gives "ab...".
    while (k > 0 && IsSpace(line.chars[k - 1]))
        --k;
    return join(Slice(line, 0, k), dots);
}

int DrawTextImpl(DcObj& dc, LPCTSTR s, int count, LPRECT rect, DrawTextJob job) {
    UINT format = job.format;
    // With DT_TABSTOP, bits 8-15 of the format give the tab length in characters; for example, (4
    // << 8) | DT_TABSTOP gives 4. Those bits are then cleared so no later flag test reads them.
    // This also overrides DrawTextEx's iTabLength.
    if (format & DT_TABSTOP) {
        job.tabChars = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u;
    }
    auto font = dc.Font();
    const TEXTMETRIC& tm = font->Metrics();
    const int extra = dc.DeviceLengthX(dc.st.charExtra);
    // Without DT_EXPANDTABS, tabWidth is 0, and Measure gives tabs no width.
    const int tabWidth = (format & DT_EXPANDTABS) ? TabStopWidth(tm, job.tabChars) : 0;
    const bool single = (format & DT_SINGLELINE) != 0;

    RECT d = dc.ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // Margins are applied in device pixels. If they exceed the rectangle, width becomes zero or
    // negative, and wrapping then puts one character or one word on each line.
    const long long left = static_cast<long long>(d.left) + dc.DeviceLengthX(job.leftMargin);
    const long long right = static_cast<long long>(d.right) - dc.DeviceLengthX(job.rightMargin);
    const int width = Sat(right - left);

    std::vector<text::Char> chars = text::Decode(s, Length(s, count));
    Run all;
    if (format & DT_NOPREFIX) {
        all.chars = std::move(chars);
        all.underline.assign(all.chars.size(), false);
    } else {
        all = StripPrefixes(chars);
    }
    std::vector<Run> lines;
    // Each paragraph is measured from x = 0 before wrapping. Wrapped lines keep those advances, so
    // a tab after a wrap keeps the width it had in the unwrapped paragraph.
    for (Run& p : SplitParagraphs(all, single)) {
        Measure(*font, p, extra, tabWidth);
        if ((format & DT_WORDBREAK) && !single) {
            for (Run& l : WrapParagraph(p, width, (format & DT_EDITCONTROL) != 0))
                lines.push_back(std::move(l));
        } else {
            lines.push_back(std::move(p));
        }
    }
    // The ellipsis is applied to every line after wrapping, so wrapped lines that are still too
    // wide are shortened too.
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (Run& l : lines)
            l = Ellipsize(*font, l, width, format, extra);

    const long long lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int maxWidth = 0;
    for (const Run& l : lines)
        maxWidth = std::max(maxWidth, l.width);
    // For example, three lines at a line height of 16 give 48 device pixels.
    const long long total = static_cast<long long>(lines.size()) * lineHeight;

    // DT_CALCRECT draws nothing and uses the same lines and widths that drawing would. right grows
    // from left by the widest line plus both margins. bottom moves by the total height, with the
    // direction following the y axis. The logical height is returned, even with DT_VCENTER.
    if (format & DT_CALCRECT) {
        const long long margins =
            static_cast<long long>(dc.DeviceLengthX(job.leftMargin)) + dc.DeviceLengthX(job.rightMargin);
        rect->right = Sat(rect->left + static_cast<long long>(ToLogicalX(dc, maxWidth + margins)));
        rect->bottom =
            Sat(rect->top + static_cast<long long>(ToLogicalY(dc, total)) * (dc.ScaleY() < 0 ? -1 : 1));
        return ToLogicalY(dc, total);
    }

    long long y = d.top;
    // Vertical placement applies only to a single line. For example, top 0, bottom 40 and line
    // height 16 give y = 12 when centered.
    if (single) {
        if (format & DT_VCENTER)
            y = d.top + (static_cast<long long>(d.bottom) - d.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = d.bottom - lineHeight;
    }
    raster::Canvas c = dc.Canvas();
    // Unless DT_NOCLIP is set, drawing is clipped to the device rectangle on this local canvas
    // copy only.
    if (!(format & DT_NOCLIP)) {
        PixelRegion r = PixelRegion::FromRect(d);
        r.Offset(c.ox, c.oy);
        c.SetClip(c.Clip().Intersect(r));
    }
    if (c.IsUsable()) {
        // DT_PREFIXONLY turns off glyphs, background, font underline and strikeout, so only the
        // mnemonic underlines appear. DT_HIDEPREFIX does the opposite.
        const bool glyphs = !(format & DT_PREFIXONLY);
        const bool mnemonics = !(format & DT_HIDEPREFIX);
        const RECT box = c.DeviceBounds();
        long long ly = y;
        for (const Run& l : lines) {
            long long x = left;
            // Centering uses the space between the margins: width 100 with a line of 41 gives left
            // + 29. DT_RIGHT aligns the line's end to the right margin.
            if (format & DT_CENTER)
                x = left + (static_cast<long long>(width) - l.width) / 2;
            else if (format & DT_RIGHT)
                x = right - l.width;
            // Lines wholly above or below the visible area are passed over.
            if (ly + lineHeight > box.top && ly < box.bottom)
                DrawRun(dc, c, *font, l, x, ly, glyphs && dc.st.bkMode == OPAQUE, glyphs, mnemonics);
            ly += lineHeight;
        }
    }
    // A single line placed with DT_VCENTER or DT_BOTTOM reports the distance from the rectangle's
    // top to the bottom of the line; the centered example above gives 12 + 16 = 28. Otherwise the
    // total height is returned.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return ToLogicalY(dc, y - d.top + lineHeight);
    return ToLogicalY(dc, total);
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCTSTR s, int n) {
    auto dc = FindDC(hdc);
    // A null string is accepted only with n = 0, in which case the call does nothing and succeeds.
    // A negative n means the text is NUL-terminated.
    if (!dc || (!s && n != 0))
        return FALSE;
    if (!s)
        return TRUE;
    QUARN_RECORD(*dc, "TextOut", x, y, FormatText(s, n));
    return TextOutImpl(*dc, x, y, s, Length(s, n), nullptr, 0, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCTSTR s, UINT n, const INT* dx) {
    auto dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    QUARN_RECORD(*dc, "ExtTextOut", x, y, options, rc, FormatText(s ? s : "", s ? static_cast<int>(n) : 0));
    // An empty or null string still fills rc with the background colour when ETO_OPAQUE is given,
    // then succeeds. Because n is unsigned, the text is never read as NUL-terminated here.
    if (!s || n == 0) {
        if (rc && (options & ETO_OPAQUE)) {
            RECT d = dc->ToDeviceRect(rc->left, rc->top, rc->right, rc->bottom);
            raster::Ink bk;
            bk.color = PixelFromColor(dc->st.bkColor);
            raster::FillRect(dc->Canvas(), bk, d.left, d.top, d.right, d.bottom);
        }
        return TRUE;
    }
    return TextOutImpl(*dc, x, y, s, n, dx, options, rc);
}

int DrawText(HDC hDC, LPCTSTR s, int n, LPRECT rect, UINT format) {
    auto dc = FindDC(hDC);
    // Without a DC, a rectangle or a string, the call returns 0 and the rectangle is untouched.
    if (!dc || !rect || !s)
        return 0;
    QUARN_RECORD(*dc, "DrawText", FormatText(s, n), static_cast<const RECT*>(rect), format);
    DrawTextJob job;
    job.format = format;
    return DrawTextImpl(*dc, s, n, rect, job);
}

int DrawTextEx(HDC hdc, LPTSTR s, int n, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
    auto dc = FindDC(hdc);
    if (!dc || !rect || !s)
        return 0;
    QUARN_RECORD(*dc, "DrawTextEx", FormatText(s, n), static_cast<const RECT*>(rect), format);
    DrawTextJob job;
    job.format = format;
    // An iTabLength of zero or less keeps the default of 8 characters. The margins are logical
    // units. uiLengthDrawn is set to the whole input length in bytes before any drawing or
    // ellipsizing.
    if (params) {
        if (params->iTabLength > 0)
            job.tabChars = params->iTabLength;
        job.leftMargin = params->iLeftMargin;
        job.rightMargin = params->iRightMargin;
        params->uiLengthDrawn = static_cast<UINT>(Length(s, n));
    }
    return DrawTextImpl(*dc, s, n, rect, job);
}

namespace {
// Advances with explicit tab stops (logical positions relative to the origin).
Run TabbedRun(DcObj& dc, text::RealizedFont& f, LPCTSTR s, int n, int nTabs, const INT* tabs,
              int originOffset) {
    // originOffset is the device distance from the tab origin to the reference point, so stops are
    // measured from the origin. With no stops, the default is 8 average widths. With one stop, it
    // repeats every |tabs[0]| (at least 1 pixel). With several, the first listed stop beyond pos
    // is used; for example, {40, 100} at pos 50 gives an advance of 50.
    Run run;
    run.chars = text::Decode(s, Length(s, n));
    run.underline.assign(run.chars.size(), false);
    run.adv.resize(run.chars.size());
    const int extra = dc.DeviceLengthX(dc.st.charExtra);
    const int defaultTab = TabStopWidth(f.Metrics(), 8);
    long long x = 0;
    for (std::size_t i = 0; i < run.chars.size(); ++i) {
        const text::Char& c = run.chars[i];
        long long a;
        if (c.length == 1 && c.code == '\t') {
            const long long pos = x + originOffset;
            long long next = LLONG_MIN;
            // Negative stop values are taken by absolute value and converted from logical to
            // device lengths.
            if (nTabs <= 0 || !tabs) {
                next = (pos / defaultTab + 1) * defaultTab;
            } else if (nTabs == 1) {
                const long long step = std::max(1, dc.DeviceLengthX(Sat(std::llabs(tabs[0]))));
                next = (pos / step + 1) * step;
            } else {
                for (int k = 0; k < nTabs; ++k) {
                    const long long t = dc.DeviceLengthX(Sat(std::llabs(tabs[k])));
                    if (t > pos) {
                        next = t;
                        break;
                    }
                }
                if (next == LLONG_MIN)
                    next = pos + f.Advance(c);
            }
            a = next - pos;
        } else {
            a = static_cast<long long>(f.Advance(c)) + extra;
        }
        run.adv[i] = Sat(a);
        x += run.adv[i];
    }
    run.width = Sat(x);
    return run;
}
} // namespace

LONG TabbedTextOut(HDC hDC, int x, int y, LPCTSTR s, int n, int nTabs, const INT* tabs, int origin) {
    auto dc = FindDC(hDC);
    if (!dc || !s)
        return 0;
    QUARN_RECORD(*dc, "TabbedTextOut", x, y, FormatText(s, n));
    auto font = dc->Font();
    const TEXTMETRIC& tm = font->Metrics();
    // Only the horizontal device distance between origin and x matters, so the origin is converted
    // on the same y.
    POINT ref = dc->ToDevice(x, y);
    Run run = TabbedRun(*dc, *font, s, n, nTabs, tabs,
                        Sat(static_cast<long long>(ref.x) - dc->ToDevice(origin, y).x));
    // TA_UPDATECP is not consulted here, and the current position stays unchanged.
    Origin at = AlignedOrigin(dc->st.textAlign, ref.x, ref.y, run.width, tm);
    const raster::Canvas& c = dc->Canvas();
    if (c.IsUsable())
        DrawRun(*dc, c, *font, run, at.x, at.y, dc->st.bkMode == OPAQUE);
    // The logical width goes in the low word and the font height in the high word.
    return MAKELONG(ToLogicalX(*dc, run.width), ToLogicalY(*dc, tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC hDC, LPCTSTR s, int n, int nTabs, const INT* tabs) {
    auto dc = FindDC(hDC);
    if (!dc || !s)
        return 0;
    auto font = dc->Font();
    // Tab stops are measured from the start of the string, since the origin offset is 0.
    Run run = TabbedRun(*dc, *font, s, n, nTabs, tabs, 0);
    return static_cast<DWORD>(
        MAKELONG(ToLogicalX(*dc, run.width), ToLogicalY(*dc, font->Metrics().tmHeight)));
}

BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR s, int n, LPSIZE size) {
    auto dc = FindDC(hdc);
    // A null string with n <= 0 measures as zero width, but the height is still the font's height.
    if (!dc || !size || (!s && n > 0))
        return FALSE;
    auto font = dc->Font();
    Run run;
    if (s)
        run.chars = text::Decode(s, Length(s, n));
    Measure(*font, run, dc->DeviceLengthX(dc->st.charExtra), TabStopWidth(font->Metrics(), 8));
    size->cx = ToLogicalX(*dc, run.width);
    size->cy = ToLogicalY(*dc, font->Metrics().tmHeight);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCTSTR s, int n, LPSIZE size) {
    return GetTextExtentPoint32(hdc, s, n, size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCTSTR s, int n, int maxExtent, LPINT fit, LPINT dxOut, LPSIZE size) {
    auto dc = FindDC(hdc);
    if (!dc || !s || n < 0)
        return FALSE;
    auto font = dc->Font();
    Run run;
    // n counts bytes and is never treated as NUL-terminated here.
    run.chars = text::Decode(s, static_cast<std::size_t>(n));
    Measure(*font, run, dc->DeviceLengthX(dc->st.charExtra), TabStopWidth(font->Metrics(), 8));
    long long x = 0;
    int bytes = 0, fitBytes = 0;
    bool fitting = true;
    // Both fit and dxOut count bytes. Every byte of a character gets the cumulative logical extent
    // at that character's end. Fitting stops at the first character past maxExtent, and a negative
    // maxExtent means no limit. For example, advances 7, 7 and 14 (double-byte) with a limit of 20
    // give extents 7, 14, 28, so fit = 2 and dxOut = {7, 14, 28, 28}.
    for (std::size_t i = 0; i < run.chars.size(); ++i) {
        x += run.adv[i];
        const int logical = ToLogicalX(*dc, x);
        for (int k = 0; k < run.chars[i].length; ++k) {
            if (dxOut)
                dxOut[bytes] = logical;
            ++bytes;
        }
        if (fitting && (maxExtent < 0 || logical <= maxExtent))
            fitBytes = bytes;
        else
            fitting = false;
    }
    if (fit)
        *fit = fitBytes;
    if (size) {
        size->cx = ToLogicalX(*dc, run.width);
        size->cy = ToLogicalY(*dc, font->Metrics().tmHeight);
    }
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
    auto dc = FindDC(hdc);
    if (!dc || !tm)
        return FALSE;
    *tm = dc->Font()->Metrics();
    // Metrics are stored in device pixels. Outside MM_TEXT, the vertical fields are converted by
    // the y scale and the horizontal ones by the x scale. All other fields are copied unchanged.
    if (dc->st.mapMode != MM_TEXT) {
        for (LONG* v :
             {&tm->tmHeight, &tm->tmAscent, &tm->tmDescent, &tm->tmInternalLeading, &tm->tmExternalLeading})
            *v = ToLogicalY(*dc, *v);
        for (LONG* v : {&tm->tmAveCharWidth, &tm->tmMaxCharWidth, &tm->tmOverhang})
            *v = ToLogicalX(*dc, *v);
    }
    return TRUE;
}

int GetTextFace(HDC hdc, int n, LPTSTR face) {
    auto dc = FindDC(hdc);
    if (!dc)
        return 0;
    dc->Font();
    const char* name = dc->st.font->lf.lfFaceName;
    const int len = static_cast<int>(strnlen(name, LF_FACESIZE));
    // With no buffer, the call returns the needed size including the terminator. Otherwise it
    // copies at most n-1 characters, always terminates the string, and returns the number copied
    // plus one: a 5-character name with n = 3 copies 2 and returns 3.
    if (!face)
        return len + 1;
    if (n <= 0)
        return 0;
    const int copy = std::min(len, n - 1);
    std::memcpy(face, name, static_cast<std::size_t>(copy));
    face[copy] = 0;
    return copy + 1;
}

namespace {
text::Char SingleByte(UINT code) {
    text::Char c;
    // Codes of 0x80 or above get the replacement code 0xFFFD. bytes[0] still keeps the low 8 bits
    // of the code.
    c.code = code < 0x80 ? code : 0xFFFD;
    c.bytes[0] = static_cast<std::uint8_t>(code);
    c.length = 1;
    return c;
}
} // namespace

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT buffer) {
    auto dc = FindDC(hdc);
    if (!dc || !buffer || last < first)
        return FALSE;
    auto font = dc->Font();
    // Codes below 0x80 report their measured advance, and all others report the average character
    // width. Both are in logical units. The buffer must hold last-first+1 entries.
    for (UINT code = first; code <= last; ++code)
        buffer[code - first] = code < 0x80 ? ToLogicalX(*dc, font->Advance(SingleByte(code)))
                                           : ToLogicalX(*dc, font->Metrics().tmAveCharWidth);
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT buffer) {
    return GetCharWidth32(hdc, first, last, buffer);
}

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC abc) {
    auto dc = FindDC(hdc);
    if (!dc || !abc || last < first)
        return FALSE;
    auto font = dc->Font();
    for (UINT code = first; code <= last; ++code) {
        const text::Glyph& g = font->GlyphFor(SingleByte(code));
        // A is the left bearing, B is the ink width (never negative), and C is the remainder, so
        // A+B+C equals the advance when the width is non-negative. All values come straight from
        // the glyph in device pixels.
        abc[code - first].abcA = g.left;
        abc[code - first].abcB = static_cast<UINT>(std::max(0, g.width));
        abc[code - first].abcC = g.advance - g.left - g.width;
    }
    return TRUE;
}
