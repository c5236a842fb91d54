// The sheet editor's construction: the program and the host it is given, and the first undo entry.
#include "fbd/view/editor/SheetEditor.h"

namespace fbd {

CSheetEditor::CSheetEditor(CFbdProgram& program, ISheetHost& host, CSheetClipboard& clip)
    : m_prog(program), m_host(host), m_clip(clip) {
    ResetUndoHistory();
}

CSheetEditor::~CSheetEditor() = default;

} // namespace fbd
