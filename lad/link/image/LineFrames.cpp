/*
 * Turns the program's cell plane into line frames and turns a line frame's reply back into cell
 * and link planes. WriteLineFrames takes four grid lines at a time, skips groups that are blank,
 * and lays out text in frame order: the frame number, then for each contact column the chosen
 * bytes of its four cells and a link value, then the four coils with their function code.
 * ReadLineFrame reads text at the same LineFrameShape positions into a plane of the shape's own
 * layout. It hands each column's link digit to DecodeLinkDigitAt, which rebuilds the link bytes
 * and the connector runs.
 */
#include "lad/link/image/LineFrames.h"

#include "lad/link/image/ImageChars.h"

#include <algorithm>
#include <cstdio>

namespace lad::image {

using namespace chars;

std::vector<ImageFrame> WriteLineFrames(const CLadProgram& program, const ImageTarget& target,
                                        const LineFrameWriting& w) {
    const LineFrameShape& s = w.shape;
    // One frame holds four lines of nLineBytes each. The loop also stops once frame k would run
    // past kCellPlaneBytes, so s.nFrames is only an upper limit.
    const int frameBytes = 4 * w.nLineBytes;
    std::vector<ImageFrame> frames;
    for (int k = 1; k <= s.nFrames && frameBytes * k <= kCellPlaneBytes; ++k) {
        const char* plane = program.m_cells + frameBytes * (k - 1);
        // A group of lines holding only spaces and zeros gives no frame, but k still counts it, so
        // frame numbers and nEntry can have gaps.
        if (std::all_of(plane, plane + frameBytes, [](char c) { return c == ' ' || c == 0; }))
            continue;
        FrameText f(w.nLength, target, w.letters);
        char number[8];
        // Only the last two digits are kept, with a leading zero: k = 3 gives "03".
        std::snprintf(number, sizeof number, "%02d", k % 100);
        f.Put(7, number);
        for (int c = 0; c < s.nColumns; ++c) {
            int link = 0;
            for (int row = 0; row < 4; ++row) {
                const char* cell = plane + row * w.nLineBytes + c * kCellBytes;
                for (int i = 0; i < s.nChars; ++i)
                    f.Put(s.CellPos(c, row) + i, cell[w.contactBytes[i]]);
                // A row links when cell byte 3 is 13 or 5. Row 0 adds 8 and row 3 adds 1, so links
                // on rows 0 and 2 give link = 10, which is passed to H.
                if (cell[3] == 13 || cell[3] == 5)
                    link |= 8 >> row;
            }
            f.Put(s.LinkPos(c), H(link));
        }
        for (int row = 0; row < 4; ++row) {
            // The coil is the cell after the nColumns contact cells of the line.
            const char* cell = plane + row * w.nLineBytes + s.nColumns * kCellBytes;
            const int at = s.CoilPos(row);
            // coilCode is given the cell and the character already at the code's place in the
            // frame.
            f.Put(at, w.coilCode(cell, f.At(at)));
            for (int i = 0; i < s.nChars; ++i)
                f.Put(at + 1 + i, cell[w.coilBytes[i]]);
        }
        frames.push_back(f.Finish(w.nCommand));
        // Because blank groups are skipped, nEntry records which group of four lines this frame
        // holds.
        frames.back().nEntry = k;
    }
    return frames;
}

void DecodeLinkDigitAt(char digit, int pos, int nLineBytes, int nConnector, char* pCells, char* pLinks) {
    // Only '0'-'9' and 'A'-'F' are accepted; any other character, lowercase included, leaves both
    // planes untouched.
    int bits = -1;
    if (digit >= '0' && digit <= '9')
        bits = digit - '0';
    else if (digit >= 'A' && digit <= 'F')
        bits = digit - 'A' + 10;
    if (bits < 0)
        return;
    const int L = nLineBytes;
    const int at = pos + nConnector;
    auto set = [&](int line) { return (bits & (8 >> line)) != 0; };
    // Each of the four lines first gets link byte 3 if its bit is set, else 0.
    for (int k = 0; k < 4; ++k)
        pLinks[pos + k * L] = set(k) ? 3 : 0;
    // Walks runs of set bits from row 0 down. Each run marks the connector above its first row
    // with 3, its middle rows with 5 and its last row with 0x0D. For digit '6' (bits 0110) the run
    // is rows 1-2: row 0 gets 3, row 1 gets 5, row 2 gets 0x0D.
    for (int k = 0; k < 4;) {
        if (!set(k)) {
            ++k;
            continue;
        }
        int last = k;
        while (last + 1 < 4 && set(last + 1))
            ++last;
        if (k == 0) {
            // A run starting at row 0 marks the line above the frame, but only when that line
            // exists in the plane. A 0x0D already there becomes 5, which joins both runs.
            if (pos >= L) {
                char& above = pCells[at - L];
                above = above == 0x0D ? 5 : 3;
            }
        } else {
            pCells[at + (k - 1) * L] = 3;
        }
        for (int i = k; i < last; ++i)
            pCells[at + i * L] = 5;
        pCells[at + last * L] = 0x0D;
        k = last + 1;
    }
}

void ReadLineFrame(std::string_view reply, int nFrame, const LineFrameShape& s, bool bKeepUnknownCoil,
                   char* pCells, char* pLinks) {
    // The reply must reach CoilPos(4), the end of the fourth coil, and nFrame must be 1 to
    // nFrames; otherwise nothing is written.
    if ((int)reply.size() < s.CoilPos(4) || nFrame < 1 || nFrame > s.nFrames)
        return;
    // These are the shape's plane sizes (nChars + 1 bytes per cell, nColumns + 1 cells per line),
    // not the nLineBytes layout that the write side reads.
    const int L = s.PlaneLineBytes(), cellBytes = s.PlaneCellBytes();
    const int base = 4 * L * (nFrame - 1);
    auto nonBlank = [](char c) { return c != ' ' && c != 0; };
    for (int c = 0; c < s.nColumns; ++c) {
        for (int row = 0; row < 4; ++row) {
            char* cell = pCells + base + row * L + c * cellBytes;
            const char* src = reply.data() + s.CellPos(c, row);
            std::copy(src, src + s.nChars, cell);
            // With nChars 3, a cell reading "X01" gets '-' at byte 3; a cell with any blank keeps
            // whatever connector byte it had.
            if (std::all_of(src, src + s.nChars, nonBlank))
                cell[s.nChars] = '-';
        }
        // The link byte of a cell is its byte 2; the connector follows the cell's characters.
        DecodeLinkDigitAt(reply[(size_t)s.LinkPos(c)], base + c * cellBytes + 2, L, s.nChars - 2, pCells,
                          pLinks);
    }
    for (int row = 0; row < 4; ++row) {
        char* cell = pCells + base + row * L + s.nColumns * cellBytes;
        const char* src = reply.data() + s.CoilPos(row);
        // cell[0] is read as the fallback before it is overwritten.
        cell[0] = CoilOfCode(src[0], bKeepUnknownCoil ? cell[0] : src[0]);
        std::copy(src + 1, src + 1 + s.nChars, cell + 1);
    }
}

} // namespace lad::image
