/*
 * Overlays a Read pass's scratch program onto the open project: the line width, both cell planes,
 * each table entry the coverage marks used, the glyphs read and the system settings. Only a newer
 * image also brings the extended settings, the daylight-saving mode and rule, and the stored
 * registers.
 */
#include "lad/link/transfer/ReadResult.h"

#include <algorithm>
#include <cstring>

namespace lad::transfer {

void TakeReadProgram(CLadProgram& project, const CLadProgram& read, const ReadCoverage& coverage,
                     const ReadExtras& extras) {
    // The grid geometry is recomputed before the row count, which counts the new grid's lines plus
    // the comment rows and is capped at kDisplayRows.
    if (project.m_bWideLines != read.m_bWideLines) {
        project.m_bWideLines = read.m_bWideLines;
        project.SetGridGeometry();
        project.m_nLineCount = std::min(kDisplayRows, project.m_nGridLines + project.CommentRowCount());
    }
    std::memcpy(project.m_cells, read.m_cells, sizeof project.m_cells);
    std::memcpy(project.m_links, read.m_links, sizeof project.m_links);

    // Tables T through MU are walked in enum order, and entries are numbered from 1.
    for (int t = (int)LadTable::T; t <= (int)LadTable::MU; ++t) {
        const LadTable table = (LadTable)t;
        const int stride = image::TableStride(table);
        for (int n = 1; n <= image::TableEntries(table); ++n) {
            if (!coverage.entries.Used(table, n))
                continue;
            BYTE* to = image::EntryBytes(project, table, n);
            const BYTE* from = image::EntryBytes(read, table, n);
            // When EntryBytes gives null on either side, the entry's bytes are skipped, but its
            // HMI page or counter extra byte is still copied.
            if (to && from)
                std::memcpy(to, from, (size_t)stride);
            if (table == LadTable::H && n < kHmiPages)
                std::memcpy(project.m_hmiPages[n], read.m_hmiPages[n], sizeof project.m_hmiPages[n]);
            if (table == LadTable::C)
                project.m_tblC[kCounterExtraBase + n] = read.m_tblC[kCounterExtraBase + n];
        }
    }
    // A negative count copies no glyphs, and a count above kUserGlyphs copies only kUserGlyphs.
    const int glyphs = std::clamp(coverage.nGlyphs, 0, kUserGlyphs);
    std::memcpy(project.m_tbl60x32, read.m_tbl60x32, (size_t)glyphs * sizeof project.m_tbl60x32[0]);

    std::copy(std::begin(read.m_sysSettings), std::end(read.m_sysSettings), project.m_sysSettings);
    if (coverage.bNewerImage) {
        // The "SRM" digits but the line width's place, which the relay does not carry.
        for (int k = 0; k < kSwmSettings; ++k)
            if (k != 3)
                project.m_swmSettings[k] = extras.extSettings[(size_t)k];
        project.m_nDstMode = read.m_nDstMode;
        std::copy(std::begin(read.m_dstRuleUser), std::end(read.m_dstRuleUser), project.m_dstRuleUser);
        // Its data registers 208-227 too: the analog outputs' modes and raw values, the panel's menu entries
        // mask.
        for (size_t k = 0; k < extras.sysRegs.size(); ++k)
            project.SetStoredRegister(kReadRegisterFirst + (int)k, extras.sysRegs[k]);
    }
}

} // namespace lad::transfer
