// The sheet editor's construction: the program, host, clipboard and run modes it is given, and the first undo
// entry.
#include "fbd/view/editor/SheetEditor.h"

namespace fbd {

CSheetEditor::CSheetEditor(CFbdProgram& program, ISheetHost& host, CSheetClipboard& clip)
    : CSheetEditor(program, host, clip,
                   RunModeRefs{m_ownModes.m_bSimulation, m_ownModes.m_bMonitoring, m_ownModes.m_bKeyPad,
                               m_ownModes.m_bUploading, m_ownModes.m_bDownloading, m_ownModes.m_bLinked}) {}

CSheetEditor::CSheetEditor(CFbdProgram& program, ISheetHost& host, CSheetClipboard& clip,
                           const RunModeRefs& modes)
    : m_prog(program), m_host(host), m_clip(clip), m_bSimulation(modes.simulation),
      m_bMonitoring(modes.monitoring), m_bKeyPad(modes.keyPad), m_bUploading(modes.uploading),
      m_bDownloading(modes.downloading), m_bLinked(modes.linked) {
    StartUndoHistory(); // the host is still being made: it hears of no reset
}

CSheetEditor::~CSheetEditor() = default;

} // namespace fbd
