// Window-free rules of QuarnLAD's shell: the status pane texts, the element help topic of a selected cell,
// the project path check of Open, the launcher's hand-over, the desktop registration of ".cli", and
// the close question's outcome. The window classes call these and stay thin.
#pragma once

#include "lad/view/ProgramSeat.h"

#include "common/app/DesktopRegistration.h"
#include "common/controls/ModelFiles.h"
#include "common/handover/HandOver.h"

#include "platform/core/String.h"

namespace lad {

// The text of status pane 0-5 for a value: panes 0, 1, 2 and 4 a blank, the indicator text up to and with its
// last ':' and the value; pane 3 a blank and the value; pane 5 the label and the value without the blank. Any
// other pane gives "".
CString LadStatusPaneText(int nPane, const CString& strIndicator, const CString& strValue);

// The element key of the selected cell for the element help: column 0, 2 or 4 a contact's letter (bytes 0,
// 4, 8 of the line), column 6 the coil's (byte 13, with byte 12 for the two-letter families AS, MD, PI, MX,
// AR, DR, MU); "" for any other column, a comment row or a row past the grid.
CString ElementHelpKey(const CLadProgram& program, int nColumn, int nRow);
// The help topic of an element key ("::/FunctionBlock.htm#T" ...), or nullptr for a key without one.
const char* ElementHelpTopic(const CString& strKey);

// The File Open test of a project path: its extension is CLI (any case) and a regular file is there.
using LadPathCheck = handover::ProjectPathCheck;
LadPathCheck CheckLadProjectPath(const CString& strPath);

// QuarnLAD's project type for the desktop registration both editors share (common/app/DesktopRegistration.h).
inline constexpr EditorDocumentType kLadDocumentType = {".cli", "application/x-quarn-lad", "LAD Document"};

// Both model files (the program folder + 61503 + ".spe" and ".typ") can be read.
bool LadModelFilesPresent(const CString& strProgramDir);

// The launcher's hand-over file, read by the shared reader (common/handover): the path it names opens with
// the document opening when it is a full path to a regular file, whatever its name.
using handover::HandOverAction;
using LadHandOver = handover::HandOver;
using handover::ParseHandOverText;
using handover::ReadHandOverFile;

} // namespace lad
