// The window-free part of the model selection dialog: reading the model files when the dialog opens, the
// entries of the model list (all models, or a caller's filter queue of the models a diagram fits into), the
// description of the selected model, the expansion ranges text, the change of capacity file and what OK and
// Cancel hand back. CModelSelectDlg (templates 132 in the LAD build, 153 in the FBD build) is this plus the
// controls.
#pragma once

#include "common/controls/ModelFiles.h"

#include <deque>
#include <utility>
#include <vector>

// Control and template ids of one build of the dialog.
struct ModelSelectIds {
    UINT nTemplate;
    UINT nModelCombo;     // model names
    UINT nDescription;    // description text
    UINT nTypFileCombo;   // plain or second capacity file
    UINT nExpansionCombo; // expansion units (LAD only; 0 in FBD)
    UINT nRangesText;     // expansion ranges (LAD only; 0 in FBD)
    UINT nMissingMessage; // string shown when a model file is missing
    UINT nPicture;        // picture control that shows the image of one of the two below
    UINT nPictureHighDpi;
    UINT nPictureNormalDpi;
};
const ModelSelectIds& ModelSelectIdsFor(EditorBuild build);

// Where the model files of one editor are: the program folder and the names the resource library gives.
struct CModelFiles {
    CString strFolder;   // program folder without a trailing separator
    CString strListName; // file name of the model list, ".spe" included ("" when the library has none)
    CString strTypBase;  // separator and base name of the capacity files ("\\LORVO")
};

class CModelSelectCore {
public:
    CModelSelectCore(EditorBuild build, CModelFiles files);
    virtual ~CModelSelectCore() = default;

    // What the opening found.
    enum class OpenResult { Ok, ListMissing, CapacityMissing };

    // The dialog's data, as the callers read and write it.
    int m_nTypFile = 0; // 0 plain capacity file, 1 second
    CString m_strModelName;
    int m_nExpansion = 0;                       // expansion units entry (LAD)
    std::unique_ptr<CModelFileRec[]> m_pModels; // one record per model, owned by the dialog
    int m_nRecords = 0; // number of records in m_pModels (a filtering caller sets it with the records)
    CStringArray m_strDescriptions;
    CModelFileRec* m_pSelModel =
        nullptr;              // in: the caller's current record (only tested for null); out: chosen
    int m_nModel = 0;         // in: the current model index; out: the chosen one (-1: none)
    int m_nModels = 0;        // N of the model list
    std::deque<int> m_filter; // with m_bFilter: the model indexes offered, in this order
    int m_bFilter = 0;
    int m_bTypFileEnabled = 1;
    CString m_strDescription; // description of the selected model

    // Entries of the model list in combo order, and the selected entry (-1: none).
    std::vector<CString> m_entries;
    int m_nSelEntry = -1;

    EditorBuild GetBuild() const { return m_build; }
    const ModelSelectIds& Ids() const { return ModelSelectIdsFor(m_build); }

    // Opening: reads the model list and (without a filter) the capacity file, builds the entries and selects
    // the initial one. A missing file ends the opening with an empty list; the dialog shows
    // Ids().nMissingMessage.
    OpenResult Open();
    // Selection of a model list entry (-1: none): description and name of the selected model.
    void SelectEntry(int nEntry);
    // The model index of a list entry, or -1 when the entry stands for no model.
    int ModelIndexOfEntry(int nEntry) const;
    // The picture control whose image the dialog shows in its picture: the LAD build always the high-DPI one,
    // the FBD build that one only on a screen of more than 96 dots per inch.
    UINT PictureSource(int nLogPixelsX) const;
    // The text of the expansion ranges for expansion entry e: "X:%.2X-%.2X\r\nY:%.2X-%.2X".
    static CString ExpansionRangesText(int nExpansion);
    // Change of the capacity-file choice: the records are read again (the names of the first reading stay).
    // Returns FALSE when the file could not be read (records unchanged, no message).
    BOOL ChangeTypFile(int nTypFile);
    // OK with the selected entry and expansion entry: FALSE (the dialog stays open) when no model is
    // selected; otherwise sets m_nModel, m_pSelModel and m_nExpansion. The LAD build releases the records.
    BOOL Ok(int nEntry, int nExpansionEntry);
    // Cancel: the LAD build releases the records. The FBD build returns the timers to start again on the
    // current view: timers 1 and 2 (400 ms) while it simulates, timer 6 (400 ms) while it monitors.
    std::vector<std::pair<UINT, UINT>> Cancel(BOOL bViewSimulating, BOOL bViewMonitoring);

private:
    MuRule MuRuleFor(int nTypFile) const;
    BOOL ReadRecords(int nTypFile);

    EditorBuild m_build;
    CModelFiles m_files;
};
