// The model selection dialog without its window: which files it reads, which entries it lists and what it
// hands back. A selection that stands for no model (an empty list, an index outside it) never reaches a
// record.
#include "common/controls/ModelSelect.h"

namespace {

// Both rows fill ModelSelectIds in field order. The zeros in the FBD row are its expansion combo
// and ranges text, which the FBD template does not have.
constexpr ModelSelectIds kLadModelSelectIds = {132, 1001, 1003, 1310, 1209, 1303, 61502, 1269, 1292, 1293};
constexpr ModelSelectIds kFbdModelSelectIds = {153, 1000, 1001, 1415, 0, 0, 62104, 1269, 1292, 1293};

// View timers that the FBD dialog's Cancel starts again.
constexpr UINT kTimerSimulation = 1;
constexpr UINT kTimerSimTimers = 2;
constexpr UINT kTimerLinkPoll = 6;
// The period in milliseconds for SetTimer. All three timers that Cancel returns use it.
constexpr UINT kTimerPeriod = 400;

} // namespace

// Any build other than Fbd gets the LAD ids.
const ModelSelectIds& ModelSelectIdsFor(EditorBuild build) {
    return build == EditorBuild::Fbd ? kFbdModelSelectIds : kLadModelSelectIds;
}

CModelSelectCore::CModelSelectCore(EditorBuild build, CModelFiles files)
    : m_build(build), m_files(std::move(files)) {}

// The rule chosen here sets m_nMuCount. With None, every record's MU count stays 0, so FitsModel
// rejects any diagram whose nMu is above 0.
MuRule CModelSelectCore::MuRuleFor(int nTypFile) const {
    // Only the FBD records carry MODBUS operands, and not when the dialog reads the second file.
    return (m_build == EditorBuild::Fbd && nTypFile == 0) ? MuRule::FromL : MuRule::None;
}

// The number of records comes from m_nModels, so the model list must be read first. On failure
// m_pModels and m_nRecords stay as they were. On success the old array is freed and replaced.
BOOL CModelSelectCore::ReadRecords(int nTypFile) {
    CapacityFileResult result = ReadCapacityFile(
        CapacityFilePath(m_files.strFolder, m_files.strTypBase, nTypFile), m_nModels, MuRuleFor(nTypFile));
    if (result.status != ModelFileStatus::Ok)
        return FALSE;
    m_pModels = std::move(result.pModels);
    m_nRecords = result.nModels;
    return TRUE;
}

// The list is read before the capacity file because its N bounds how many records are read. Every
// failure path leaves no entry selected and an empty description and name.
CModelSelectCore::OpenResult CModelSelectCore::Open() {
    m_entries.clear();
    m_nSelEntry = -1;

    ModelListResult list = ReadModelList(ModelListPath(m_files.strFolder, m_files.strListName));
    if (list.status != ModelFileStatus::Ok) {
        m_nModels = 0;
        m_strDescriptions.RemoveAll();
        SelectEntry(-1);
        return OpenResult::ListMissing;
    }
    m_nModels = list.nModels;
    m_strDescriptions.Copy(list.strDescriptions);

    if (m_bFilter) {
        // The caller handed in the records; queue entries that name no record are not offered.
        std::deque<int> offered;
        // Example: the filter {3, 7, -1} with 5 records keeps only {3}. The queue is rewritten so
        // that entry i and m_filter[i] stay aligned, which ModelIndexOfEntry relies on.
        for (int nIndex : m_filter)
            if (m_pModels && nIndex >= 0 && nIndex < m_nRecords)
                offered.push_back(nIndex);
        m_filter = std::move(offered);
        for (int nIndex : m_filter)
            m_entries.push_back(m_pModels[nIndex].m_strName);
    } else {
        // The FBD build reads no capacity file for a choice other than 0 and 1.
        bool bRead = m_build == EditorBuild::Lad || m_nTypFile == 0 || m_nTypFile == 1;
        // When nothing is read, m_entries stays empty, the records already held are kept and the
        // opening still returns Ok.
        if (bRead) {
            // Any nonzero choice reads the second file, so LAD with choice 2 reads "2.typ".
            if (!ReadRecords(m_nTypFile == 0 ? 0 : 1)) {
                m_pModels.reset();
                m_nRecords = 0;
                SelectEntry(-1);
                return OpenResult::CapacityMissing;
            }
            for (int i = 0; i < m_nRecords; i++)
                m_entries.push_back(m_pModels[i].m_strName);
        }
    }

    // Without a caller record, FBD starts at entry 0 and LAD at m_nModel. With a filter, the start
    // is the queue position of m_nModel, or 0 when m_nModel is not in the queue. An out-of-range
    // start becomes -1.
    int nInitial = -1;
    if (!m_pSelModel) {
        nInitial = m_build == EditorBuild::Fbd ? 0 : m_nModel;
    } else if (m_bFilter) {
        nInitial = 0;
        for (size_t i = 0; i < m_filter.size(); i++)
            if (m_filter[i] == m_nModel) {
                nInitial = (int)i;
                break;
            }
    } else {
        nInitial = m_nModel;
    }
    if (nInitial < 0 || nInitial >= (int)m_entries.size())
        nInitial = -1;
    SelectEntry(nInitial);
    return OpenResult::Ok;
}

int CModelSelectCore::ModelIndexOfEntry(int nEntry) const {
    if (nEntry < 0 || nEntry >= (int)m_entries.size())
        return -1;
    // In a filtered list, entry i stands for model m_filter[i]; otherwise entry i is model i.
    return m_bFilter ? m_filter[(size_t)nEntry] : nEntry;
}

void CModelSelectCore::SelectEntry(int nEntry) {
    // A non-empty filtered list never ends without a selection: -1 moves to entry 0.
    if (m_bFilter && nEntry < 0 && !m_entries.empty())
        nEntry = 0;
    if (nEntry >= (int)m_entries.size())
        nEntry = -1;
    m_nSelEntry = nEntry;
    int nIndex = ModelIndexOfEntry(nEntry);
    // The description is looked up by model index and the name by entry. For example, entry 0 with
    // the filter {5} shows description 5 under the name of record 5.
    m_strDescription =
        (nIndex >= 0 && nIndex < m_strDescriptions.GetSize()) ? m_strDescriptions[nIndex] : CString();
    m_strModelName = nEntry >= 0 ? m_entries[(size_t)nEntry] : CString();
}

UINT CModelSelectCore::PictureSource(int nLogPixelsX) const {
    const ModelSelectIds& ids = Ids();
    return (m_build == EditorBuild::Lad || nLogPixelsX > 96) ? ids.nPictureHighDpi : ids.nPictureNormalDpi;
}

CString CModelSelectCore::ExpansionRangesText(int nExpansion) {
    // Example: nExpansion 2 gives nLast 8 and the text "X:01-08\r\nY:01-08". nExpansion 0 gives
    // "X:00-00\r\nY:00-00".
    int nLast = nExpansion == 0 ? 0 : 4 * nExpansion;
    int nFirst = nExpansion == 0 ? 0 : 1;
    CString s;
    s.Format("X:%.2X-%.2X\r\nY:%.2X-%.2X", nFirst, nLast, nFirst, nLast);
    return s;
}

BOOL CModelSelectCore::ChangeTypFile(int nTypFile) {
    // The choice is stored even when the read is skipped or fails. m_entries is not rebuilt.
    m_nTypFile = nTypFile;
    BOOL bRead = FALSE;
    if (nTypFile == 0 || nTypFile == 1)
        bRead = ReadRecords(nTypFile);
    return bRead;
}

BOOL CModelSelectCore::Ok(int nEntry, int nExpansionEntry) {
    int nIndex = ModelIndexOfEntry(nEntry);
    // An entry with no record behind it, or an empty record array, refuses OK.
    if (nIndex < 0 || !m_pModels || nIndex >= m_nRecords)
        return FALSE;
    m_nModel = nIndex;
    // m_pSelModel points into m_pModels and is valid only while that array lives. The LAD build
    // frees the array below and clears the pointer with it.
    m_pSelModel = &m_pModels[nIndex];
    m_nExpansion = nExpansionEntry;
    if (m_build == EditorBuild::Lad) {
        m_pModels.reset();
        m_nRecords = 0;
        m_pSelModel = nullptr;
    }
    return TRUE;
}

std::vector<std::pair<UINT, UINT>> CModelSelectCore::Cancel(BOOL bViewSimulating, BOOL bViewMonitoring) {
    std::vector<std::pair<UINT, UINT>> timers;
    // LAD restarts no timers and returns an empty list.
    if (m_build == EditorBuild::Lad) {
        m_pModels.reset();
        m_nRecords = 0;
        m_pSelModel = nullptr;
        return timers;
    }
    if (bViewSimulating) {
        timers.emplace_back(kTimerSimulation, kTimerPeriod);
        timers.emplace_back(kTimerSimTimers, kTimerPeriod);
    }
    if (bViewMonitoring)
        timers.emplace_back(kTimerLinkPoll, kTimerPeriod);
    return timers;
}
