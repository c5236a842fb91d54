// The program check before a simulation, a monitor, a write, a save or a close: the blocks the relay model
// lacks (PWM, data link, MU) and blocks driven by two coils; the used flag of every block; and the check that
// a block's parameter references do not chain through analog outputs and data registers too deep. Window-free:
// the view shows the message a problem names.
#pragma once

#include "lad/program/LadProgram.h"
#include "lad/program/Usage.h"

#include "platform/core/String.h"

#include <array>
#include <functional>

namespace lad {

// Message ids of the resource library.
inline constexpr UINT kIdsModelLacksBlocks = 61626; // "%c": 'P', 'L' or 'M' (MU: a 'U' follows the 'M')
inline constexpr UINT kIdsDoubleCoil = 61518;       // "%s": the coil text
inline constexpr UINT kIdsRefChainTooDeep = 61684;  // "%s%.2d"-like: the block's name and number
// An operand outside its kind's elements: "The operand " (61537), the operand's text, " is invalid" (61538), as
// the Find window says of a typed operand outside the ranges.
inline constexpr UINT kIdsOperandInvalid = 61537;
inline constexpr UINT kIdsOperandInvalidEnd = 61538;

struct ProgramProblem {
    UINT nStringId = 0; // 0: the program passes
    char cLetter = 0;   // 61626: the letter of the missing kind
    bool bMu = false;   // 61626 for MU: the 'U' goes after the first 'M' of the text
    CString strCoil;    // 61518: the coil's text (" T01", "AS03")
    CString strOperand; // 61537: the operand's text ("L09", "i0D", "AS20"; a byte outside ASCII shows as '?')
    explicit operator bool() const { return nStringId != 0; }
};

// The first problem of the program on a model of the code, or none. In this order: blocks the model lacks
// (61626), blocks driven by two coils (61518), then an operand of a grid line outside its kind's elements
// (61537): a contact letter or coil that names an element kind with a number that is no pair of hex digits or
// lies outside 1 to the kind's element count (ElementKinds), which only a damaged file holds. The program is not
// changed.
ProgramProblem CheckProgramValue(const CLadProgram& program, const LadUsage& usage, int nModelCode);
// The message of a problem from the format of its string (61626, 61518).
CString ProblemText(const ProgramProblem& problem, const CString& strFormat);
// The message of any problem from the resource library's texts by id.
CString ProblemText(const ProgramProblem& problem, const std::function<CString(UINT)>& text);

// The used flags of every block by element kind code and number (index = number - 1), and the SHIFT block's.
struct LadBlockUsed {
    std::array<std::array<BYTE, 240>, kMaxKindCode + 1> flags{};
    bool Used(int nKind, int nNumber) const {
        return nKind >= 0 && nKind <= kMaxKindCode && nNumber >= 1 && nNumber <= 240 && flags[(size_t)nKind][(size_t)nNumber - 1];
    }
    bool operator==(const LadBlockUsed&) const = default;
};
// Recomputes the flags from the coil cells of every grid line (a T coil with function 'P', the pulse
// generator, marks its timer and the next).
void MarkUsedBlocks(const CLadProgram& program, LadBlockUsed& used);

// The deepest chain of analog outputs and data registers a parameter may pass through.
inline constexpr int kMaxRefChain = 6;
// Nonzero when a parameter reference of the block a coil names (its cell's bytes 0-1 and number) chains
// deeper than kMaxRefChain; a circle of references fails.
bool BlockRefChainTooDeep(const CLadProgram& program, int prefix, int letter, int nNumber);
// The name of the block a coil names, as 61684 shows it ("AS", "T").
CString CoilBlockName(int prefix, int letter);

} // namespace lad
