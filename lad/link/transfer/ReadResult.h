// What a Read that went through brings into the open project, without any window. The pass decodes the
// relay's program into a scratch program of its own (a Read that breaks off leaves the project as it was);
// the project then takes exactly what the relay sent: the line width and the two cell planes, every table
// entry the pass read (an HMI page with its entry, a counter's extra byte with its counter), the user glyphs
// read, the system settings and, from the newer relays, the extended settings, the daylight-saving mode and
// rule and the data registers 208-227 (the analog outputs' modes and raw values, the panel's menu entries
// mask). Everything else stays the project's: the comment rows and their texts, the operand comments, the
// title block, the entries of blocks the relay's lines do not use, the stimuli, the passwords and the panel's
// language settings.
#pragma once

#include "lad/link/image/LadImage.h"
#include "lad/link/transfer/LadTransfer.h"
#include "lad/program/LadProgram.h"

namespace lad::transfer {

// What a pass read besides the settings: the table entries it filled and the user glyphs 0 to nGlyphs - 1.
struct ReadCoverage {
    image::BlockUsage entries;
    int nGlyphs = 0;
    bool bNewerImage = true; // the newer relay's settings (extended, daylight saving) came with it
};

// Takes the read program into the project. When the line width changed, the rows in use are the new grid's
// lines and the comment rows (none is dropped).
void TakeReadProgram(CLadProgram& project, const CLadProgram& read, const ReadCoverage& coverage,
                     const ReadExtras& extras);

} // namespace lad::transfer
