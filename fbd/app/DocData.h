// The project as a whole, apart from the diagram: the relay model (model list, current record, operand pool,
// model index and code), the station number, the file header and the flags of New, Open and Save; and the
// .gfb project file, written from and read into the view's data (CFbdProgramData). CLorvoPCDoc derives from
// this and adds the document's windows and commands. A project file is outside input: it is read into fresh
// objects, every count, index and size is checked where it is read, and the open project is replaced only
// when the whole file was read.
#pragma once

#include "fbd/program/ModelTypeRec.h"
#include "fbd/program/OperandPool.h"
#include "fbd/program/ProgramData.h"

#include "common/controls/MessageSink.h"

#include "platform/core/Archive.h"
#include "platform/core/Collections.h"
#include "platform/core/String.h"

#include <memory>
#include <vector>

namespace fbd {

// The header a save writes when the resource library has none.
inline constexpr const char kDefaultProjectHeader[] = "DRAVIK Ver:3.6";

// The version tests of the project file. Most compare the version as a float; the choice of the reader and
// section 9 compare the double that atof returns.
struct ProjectVersion {
    float f = 0;
    double d = 0;
    bool bUlvo = false; // the header is exactly "Ulvo Ver:0.1": pins and blocks carry one more field

    explicit ProjectVersion(const CString& strHeader);
    bool HasSection8() const { return f > 1.5f; }
    bool IsCurrentLayout() const { return d > (double)2.5f; }
    bool HasSection9() const { return d > (double)2.5f; }
    bool HasComparePreValues() const { return f > 3.0f; }
    bool HasPwmModes() const { return f >= 3.1f; }
    bool HasHmiFourthLine() const { return f > 3.2f; }
    bool HasSection10() const { return f > 3.3f; }
    bool HasRampMode() const { return f > 3.5f; }
};
// The number after the header's first colon (the whole header when it has none), as atof reads it.
double HeaderVersion(const CString& strHeader);

enum class ProjectReadStatus {
    Ok,
    TypeError,         // the file's model has no model in this build ("Zeph type error!")
    ModelFilesMissing, // the model files cannot be read: the project has no model to open with
    Damaged,           // the file ends early or holds a count, index or size that cannot be right
};

class CFbdDocData {
public:
    CFbdDocData();
    virtual ~CFbdDocData();
    CFbdDocData(const CFbdDocData&) = delete;
    CFbdDocData& operator=(const CFbdDocData&) = delete;

    // ---- model (construction, New and the model operations)

    // Reads the model list and the capacity file the document's construction reads; shows string 62104 and
    // returns FALSE when either is missing (the document then has an empty model record and pool).
    BOOL ReadModelFiles();
    // Switches to list entry n: a copy becomes the current record, a new pool with every operand free, and
    // the station number. Out-of-range entries are refused.
    BOOL SetModel(int n, int nStationId);
    // The document takes the new record and hands back a copy of the one it replaced.
    std::unique_ptr<CModelTypeRec> ReplaceModelRecord(std::unique_ptr<CModelTypeRec> pNew);
    // Re-reads both model files with the current capacity-file choice and makes entry m_nModelIndex (0 when
    // beyond the list) the current model with a new pool. FALSE, with string 62104 shown, when a file is
    // missing or lists no model; the model then stays as it was.
    BOOL ReloadModelFiles();
    void RebuildOperandPool(const CModelTypeRec* pOldModel);
    int MapModelIndex(const CString& strFileWord, int nStoredIndex) const;
    // New project for the model the link code chose (entry m_nModelIndex).
    void NewProjectPreset();
    // New project for the model dialog's choice: its records over the model list, the capacity-file choice,
    // the model index and code, and the current record and pool. FALSE for a choice outside the list.
    BOOL NewProjectFromChoice(const CModelFileRec* pModels, int nModels, int nModel, int nTypFile);
    // Blocks one diagram may hold: 99 with the second capacity file, else 260 (per project).
    int BlockLimit() const;

    // ---- project file

    // Writes the whole file in the current layout (header string 62323). Returns the numbers of the user
    // glyphs (41-60) that hold dots: the file cannot keep them. A diagram with a block no file can hold
    // (FirstUnwritableBlock) is refused with a CArchiveException before anything is written.
    std::vector<int> SaveProject(CArchive& ar, CFbdProgramData& view);
    // Reads a whole file into this document and view, which must be fresh (no project yet). Throws the
    // archive's exception on a damaged file; the caller (ReadProject) keeps the open project out of reach.
    ProjectReadStatus LoadWholeProject(CArchive& ar, CFbdProgramData& view);
    // Reads a whole file into fresh objects and, when it was read to its end and validated, makes it this
    // document's and view's project. On any failure both stay as they were and the reason is returned.
    ProjectReadStatus ReadProject(CArchive& ar, CFbdProgramData& view);
    // Takes over the project of a document that has just read a file.
    void AdoptProjectFrom(CFbdDocData& other);

    // Section writers and readers of the current layout.
    void SaveComments(CArchive& ar, CFbdProgramData& view);
    void SaveBlocks(CArchive& ar, CFbdProgramData& view);
    void SaveLinks(CArchive& ar, CFbdProgramData& view);
    void SavePins(CArchive& ar, CFbdProgramData& view);
    void LoadProject(CArchive& ar, CFbdProgramData& view);
    void LoadComments(CArchive& ar, CFbdProgramData& view);
    void LoadBlocks(CArchive& ar, CFbdProgramData& view);
    void LoadLinks(CArchive& ar, CFbdProgramData& view);
    void LoadPins(CArchive& ar, CFbdProgramData& view);
    // Files of version 2.5 and below.
    void LoadProjectOld(CArchive& ar, CFbdProgramData& view);
    void LoadBlocksOld(CArchive& ar, CFbdProgramData& view);
    void LoadLinksOld(CArchive& ar, CFbdProgramData& view);
    void RebuildOldLinkPoints(CFbdProgramData& view);
    // Turns the two-digit block names of the diagram (B01) into the three-digit form (B001).
    void WidenBlockNumbers(CFbdProgramData& view);
    static CString WidenName(const CString& strName);

    // ---- members
    int m_bUseTyp2 = 0;          // capacity file of the project: 0 plain, 1 the second ("2.typ")
    int m_bUntitled = 1;         // no file of its own yet: Save works as Save As
    int m_bReadFromModule = 0;   // Online > Read replaced the diagram: Save asks for a file name as Save As
    int m_nStationId = 1;        // station number of the relay (0-99)
    int m_bHeaderOk = 1;         // 0 after the reader found no model of this build for the file's model
    int m_nHighModeCounters = 0; // counters in mode 6 or 7
    std::unique_ptr<CModelTypeRec> m_pModel;      // the current model's own copy
    std::unique_ptr<COperandPool> m_pOperandPool; // built from m_pModel
    std::vector<CModelTypeRec> m_pModels;         // the model list, element i = model index i
    CStringArray m_strModelNames;                 // one description per model index
    int m_nModelCount = 0;
    int m_nModelIndex = 0;
    int m_nModelCode = 8; // low byte used
    CString m_strHeader;
    // Where the document data reports (a model or capacity file missing): null for the program's default.
    IMessageSink* m_pMessageSink = nullptr;

protected:
    // Shows a string of the resource library through m_pMessageSink (the window's document shows its own
    // message dialog).
    virtual void ShowMessage(UINT nTextId);
    // The current model changed (the window side shows its name in status pane 4).
    virtual void OnModelNameChanged() {}

private:
    void ReadProjectBody(CArchive& ar, CFbdProgramData& view, bool bOld);
    void LoadSection8(CArchive& ar, CFbdProgramData& view);
    void LoadTrailingGroups(CArchive& ar, CFbdProgramData& view);
    BOOL SwitchToSecondCapacityFile(CFbdProgramData& view);
    CItemBase* LoadBlockRecord(CArchive& ar, CFbdProgramData& view, const ProjectVersion& version, bool bOld);
    void MakeCurrentModel(int nIndex);
};

// Model index of this build to the relay's model code, by the build's brand word (string 62283).
BYTE BuildModelCode(unsigned nIndex);

// Index of the first block of the diagram that a project file cannot hold (its type code has no class, or the
// object is not of that class), or -1. SaveProject writes nothing for such a diagram and throws.
int FirstUnwritableBlock(const CFbdProgramData& view);
// The message of a save refused for that block.
CString UnwritableBlockMessage(const CFbdProgramData& view, int nBlock);

// The message that names the user glyphs a save could not keep, or "" when there are none.
CString UnstorableGlyphsMessage(const std::vector<int>& glyphs);
// The message of a refused project file.
CString ProjectReadMessage(ProjectReadStatus status);

} // namespace fbd
