// The document's model: reading the model files, choosing and replacing the current model, and the operand
// pool built from it. The current record and the pool always exist (empty until a model is chosen), so no
// caller ever meets a document without them.
#include "fbd/app/DocData.h"

#include "common/app/Brands.h"
#include "fbd/app/Globals.h"

#include <algorithm>

namespace fbd {

namespace {

std::vector<CModelTypeRec> Records(const CapacityFileResult& typ) {
    std::vector<CModelTypeRec> list;
    list.reserve((size_t)typ.nModels);
    for (int i = 0; i < typ.nModels; ++i)
        list.emplace_back(typ.pModels[(size_t)i]);
    return list;
}

} // namespace

CFbdDocData::CFbdDocData()
    : m_pModel(std::make_unique<CModelTypeRec>()),
      m_pOperandPool(std::make_unique<COperandPool>(OperandCounts{})) {
    // The header starts as string 62323; SaveProject loads it again before writing, and a project
    // read replaces it with the file's header.
    m_strHeader.LoadString(IDS_PROJECT_HEADER);
}

CFbdDocData::~CFbdDocData() = default;

// The document's own sink gets only the string id; without one the text goes through
// ShowProgramMessage.
void CFbdDocData::ShowMessage(UINT nTextId) {
    if (m_pMessageSink)
        m_pMessageSink->ShowString(nTextId, nullptr);
    else
        ShowProgramMessage(nTextId);
}

BOOL CFbdDocData::ReadModelFiles() {
    CString strList = ProgramModelListPath();
    // An empty path skips the read, and the default-constructed result goes straight to the status
    // test.
    ModelListResult list = strList.IsEmpty() ? ModelListResult{} : ReadModelList(strList);
    if (list.status != ModelFileStatus::Ok) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    // The names and count are taken before the capacity file is checked, so a failed capacity read
    // leaves them updated while m_pModels keeps its earlier records.
    m_strModelNames.Copy(list.strDescriptions);
    m_nModelCount = list.nModels;
    CapacityFileResult typ =
        ReadCapacityFile(ProgramCapacityFilePath(m_bUseTyp2), list.nModels, MuRule::FromL);
    if (typ.status != ModelFileStatus::Ok) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    m_pModels = Records(typ);
    // After a successful read, no model is current until SetModel, MakeCurrentModel or a New
    // project picks one.
    m_pModel = std::make_unique<CModelTypeRec>();
    m_pOperandPool = std::make_unique<COperandPool>(OperandCounts{});
    return TRUE;
}

// There is no range check here: ReloadModelFiles and SwitchToSecondCapacityFile clamp the index,
// and NewProjectFromChoice tests it first. The clone becomes current, so edits to it leave the
// list entry unchanged, and the pool is built from that copy.
void CFbdDocData::MakeCurrentModel(int nIndex) {
    m_pModel = m_pModels[(size_t)nIndex].Clone();
    m_pModel->m_nIndex = nIndex;
    m_pOperandPool = std::make_unique<COperandPool>(*m_pModel);
}

// Unlike MakeCurrentModel, this keeps the clone's m_nIndex as the list entry holds it and leaves
// m_nModelIndex alone.
BOOL CFbdDocData::SetModel(int n, int nStationId) {
    if (n < 0 || n >= (int)m_pModels.size())
        return FALSE;
    m_pModel = m_pModels[(size_t)n].Clone();
    m_pOperandPool = std::make_unique<COperandPool>(*m_pModel);
    m_nStationId = nStationId;
    OnModelNameChanged();
    return TRUE;
}

std::unique_ptr<CModelTypeRec> CFbdDocData::ReplaceModelRecord(std::unique_ptr<CModelTypeRec> pNew) {
    // The copy is taken before the replacement destroys the old record; a null pNew installs an
    // empty record, and the pool is left as it was.
    std::unique_ptr<CModelTypeRec> pCopy = m_pModel->Clone();
    m_pModel = pNew ? std::move(pNew) : std::make_unique<CModelTypeRec>();
    return pCopy;
}

BOOL CFbdDocData::ReloadModelFiles() {
    CString strList = ProgramModelListPath();
    ModelListResult list = strList.IsEmpty() ? ModelListResult{} : ReadModelList(strList);
    // A list without models leaves nothing to make current: it counts as missing.
    if (list.status != ModelFileStatus::Ok || list.nModels <= 0) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    int nModels = list.nModels;
    // For example, a stored index of 5 with a list of 3 models becomes 0.
    if (m_nModelIndex >= nModels || m_nModelIndex < 0)
        m_nModelIndex = 0;
    m_strModelNames.Copy(list.strDescriptions);
    CapacityFileResult typ = ReadCapacityFile(ProgramCapacityFilePath(m_bUseTyp2), nModels, MuRule::FromL);
    if (typ.status != ModelFileStatus::Ok) {
        ShowMessage(IDS_MISSING_FILES);
        return FALSE;
    }
    m_pModels = Records(typ);
    m_nModelCount = nModels;
    // Clearing the untitled flag means the next Save no longer works as Save As.
    m_bUntitled = 0;
    MakeCurrentModel(m_nModelIndex);
    return TRUE;
}

// The new pool is derived from the current one, using the counts of the old record and of
// m_pModel, so m_pModel must already be the new model. A null pOldModel counts as a
// default-constructed record.
void CFbdDocData::RebuildOperandPool(const CModelTypeRec* pOldModel) {
    CModelTypeRec empty;
    const CModelTypeRec& old = pOldModel ? *pOldModel : empty;
    m_pOperandPool = std::make_unique<COperandPool>(
        COperandPool::Rebuilt(*m_pOperandPool, OperandCountsOf(old), OperandCountsOf(*m_pModel)));
}

int CFbdDocData::MapModelIndex(const CString& strFileWord, int nStoredIndex) const {
    // LoadWholeProject treats a result of -1 as a type error.
    return MapModelIndexFor(strFileWord.View(), nStoredIndex, BuildBrandWord().View());
}

void CFbdDocData::NewProjectPreset() {
    // An index outside the list, including an empty list, gives an empty record and an all-zero
    // pool rather than a failure.
    if (m_nModelIndex < 0 || m_nModelIndex >= (int)m_pModels.size()) {
        m_pModel = std::make_unique<CModelTypeRec>();
        m_pOperandPool = std::make_unique<COperandPool>(OperandCounts{});
        return;
    }
    m_pModel = m_pModels[(size_t)m_nModelIndex].Clone();
    m_pOperandPool = std::make_unique<COperandPool>(*m_pModel);
}

BOOL CFbdDocData::NewProjectFromChoice(const CModelFileRec* pModels, int nModels, int nModel, int nTypFile) {
    // Only the CModelFileRec part of at most min(nModels, list size) entries is overwritten, and
    // each entry keeps its m_nIndex. For example, 5 records over a list of 3 copy 3. This copy
    // happens even when nModel is refused below.
    int nCopy = std::min(nModels, (int)m_pModels.size());
    for (int i = 0; pModels != nullptr && i < nCopy; ++i) {
        int nIndex = m_pModels[(size_t)i].m_nIndex;
        static_cast<CModelFileRec&>(m_pModels[(size_t)i]) = pModels[i];
        m_pModels[(size_t)i].m_nIndex = nIndex;
    }
    // The dialog's OK needs a selected model; an index outside the list makes no project.
    if (nModel < 0 || nModel >= (int)m_pModels.size())
        return FALSE;
    // Any nTypFile other than 1 selects the plain capacity file.
    m_bUseTyp2 = nTypFile == 1 ? 1 : 0;
    m_nModelIndex = nModel;
    m_nModelCode = BuildModelCode((unsigned)nModel);
    MakeCurrentModel(nModel);
    return TRUE;
}

int CFbdDocData::BlockLimit() const {
    // Any m_bUseTyp2 other than 1 counts as the plain file.
    return BlockLimitForTypFile(m_bUseTyp2 == 1 ? 1 : 0);
}

void CFbdDocData::AdoptProjectFrom(CFbdDocData& o) {
    m_bUseTyp2 = o.m_bUseTyp2;
    m_bUntitled = o.m_bUntitled;
    m_nStationId = o.m_nStationId;
    m_bHeaderOk = o.m_bHeaderOk;
    m_nHighModeCounters = o.m_nHighModeCounters;
    // The swaps leave o holding this document's earlier record, pool and list. m_bReadFromModule
    // and m_pMessageSink keep their own values.
    std::swap(m_pModel, o.m_pModel);
    std::swap(m_pOperandPool, o.m_pOperandPool);
    std::swap(m_pModels, o.m_pModels);
    m_strModelNames.Copy(o.m_strModelNames);
    m_nModelCount = o.m_nModelCount;
    m_nModelIndex = o.m_nModelIndex;
    m_nModelCode = o.m_nModelCode;
    m_strHeader = o.m_strHeader;
}

BYTE BuildModelCode(unsigned nIndex) {
    return ModelCodeFor(BuildBrandWord().View(), nIndex);
}

} // namespace fbd
