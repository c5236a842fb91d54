// The parts of the LAD view besides the program value, each with the narrow host interface it reaches the
// window through. The view owns them and implements the hosts. Until the subsystems that fill them are built,
// each part is a seat: it holds the state the shell reads and writes and answers the shell as a part with
// nothing to do would (the program check passes, a mode asked to stop stops, the panel lays out nothing).
//
//   CLadderEditor     grid cursor, tools, line range, undo ring, view options  --> ILadderHost
//   CLadSimulator     the simulation and pause flags, the program check        --> (none yet)
//   CLadRelaySession  monitoring, transfer and link flags, the monitor worker --> ILadRelayHost
//   CLadPanel         the run screen, its layout and glyph map                 --> ILadPanelHost
//   CLadPrintJob      the printout (lad/view/print)                            --> ILadPrintHost
#pragma once

#include "lad/view/MonitorWorker.h"
#include "lad/view/ProgramSeat.h"
#include "lad/view/print/LadPrintJob.h"

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CDC;

namespace lad {

// ---- ladder editor

class ILadderHost {
public:
    virtual ~ILadderHost() = default;
    virtual void InvalidateLadderArea() {}
    // Scrolls so that display row nRow is visible.
    virtual void ScrollViewToRow(int nRow) {}
    virtual void ShowModelName(int nModelIndex) {}
    // The document takes the model and the station (SetDocModel) and pane 4 shows the model.
    virtual void WriteDocModel(int nModelIndex, int nStationId) {}
};

inline constexpr int kSelColumns = 11;
// A ladder row is 62 pixels high; the grid starts 20 pixels below the top.
inline constexpr int kRowPixels = 62;
inline constexpr int kGridTop = 20;

class CLadderEditor {
public:
    CLadderEditor(CLadProgram& program, ILadderHost& host) : m_program(program), m_host(host) { Reset(); }

    // The editing state of a new project: cursor on the first cell, no tool, no range, empty undo ring.
    void Reset();
    // Records the program after an edit in the undo ring (the editor's share; the seat counts the steps).
    void TakeUndoSnapshot();
    void ScrollToLine(int nRow) { m_host.ScrollViewToRow(nRow); }
    void SetDocModel(int nModelIndex, int nStationId);
    // The grid's left edge for a ladder area [left, right): a third of the width in, less a twelfth of it for
    // six-cell lines (a third when the area is narrower than 800 pixels).
    int GridLeft(int left, int right) const;
    // The editor's painters; the seat draws the rails and the line numbers of the visible rows.
    void PaintLadder(CDC* pDC, int nFirstRow, int nRows);

    int m_nTool = 0;
    int m_bMoveMode = 1;
    int m_bSelStartSet = 0, m_bSelEndSet = 0;
    int m_nSelStart = -1, m_nSelEnd = -1;
    int m_nCurLine = 0;
    int m_bLinesCopied = 0, m_bLinesCut = 0;
    int m_nUndoLevels = -1, m_nRedoLevels = 0, m_nUndoSlot = -1;
    int m_cellSel[kSelColumns][kDisplayRows] = {};
    int m_blockHover[kDisplayRows] = {};
    int m_bViewOpt1 = 1, m_bViewOpt2 = 1, m_bViewOpt3 = 1;
    int m_nModelIndex = 0;
    int m_nFreeCells = 4 * kNarrowGridLines;
    int m_bShiftDown = 0;
    CRect m_rcLadder{0, 0, 1024, 700};

private:
    CLadProgram& m_program;
    ILadderHost& m_host;
};

// ---- simulation

class CLadSimulator {
public:
    // Run before the run screen, simulation, monitoring, transfer, every save and the close question's Yes;
    // FALSE after the check has shown why. The seat's program always passes.
    BOOL CheckProgram() { return TRUE; }
    // Command 32777: called while the simulation runs, it ends it.
    void OnSimulation();
    void Reset() { m_bSimulation = 0, m_bSimPaused = 0; }

    int m_bSimulation = 0;
    int m_bSimPaused = 0;
    int m_bCounterClock = 0; // kept by File New
};

// ---- relay session

class ILadRelayHost {
public:
    virtual ~ILadRelayHost() = default;
    virtual void SetStatusPane(int nPane, const CString& strText) {}
    virtual void RepaintView() {}
    // The poll's exchanges run for this window (the failure post goes to the main frame).
    virtual HWND PollWindow() { return nullptr; }
};

class CLadRelaySession {
public:
    explicit CLadRelaySession(ILadRelayHost& host) : m_host(host) {}
    ~CLadRelaySession() { m_worker.Stop(); }

    // Command 32775: called while monitoring, it ends the monitor: the running worker is joined and its
    // result dropped.
    void OnMonitor();
    // The monitor tick of the link poll: joins a finished worker and applies its result on this (the window)
    // thread, then starts the next worker unless one still runs. FALSE when nothing was started.
    BOOL MonitorTick();
    // The plan a worker polls from: what the window thread knows now.
    MonitorPlan MakePlan() const;
    // The link state text of status pane 3 (61587 with the link poll on, else 61525).
    UINT LinkStateText() const { return m_bCommPoll ? 61587u : 61525u; }

    int m_bMonitor = 0;
    int m_bMonitorStarting = 0; // kept by File New
    BYTE m_bCommPoll = 0;
    int m_bReading = 0, m_bWriting = 0;
    int m_bPollEnabled = 1;
    int m_bMonitorFailed = 0; // an exchange failed while monitoring: later workers send nothing
    float m_fFirmwareVersion = 3.0f;
    CString m_strRelayBrand; // kept by File New
    int m_nStationId = 1;
    // The last result applied, and how many were.
    MonitorResult m_lastResult;
    int m_nResultsApplied = 0;
    CMonitorWorkerStarter m_worker;

private:
    void ApplyResult(const MonitorResult& result);
    ILadRelayHost& m_host;
};

// ---- the relay panel

class ILadPanelHost {
public:
    virtual ~ILadPanelHost() = default;
    virtual void RepaintView() {}
};

class CLadPanel {
public:
    explicit CLadPanel(ILadPanelHost& host) : m_host(host) { Reset(1024, 768); }

    // Construction and File New: the panel state of a new view on a screen of the given size (the panel
    // picture is 1020 x 612 on a 1024-pixel screen, 795 x 445 on an 800-pixel one, else the screen).
    void Reset(int nScreenWidth, int nScreenHeight);
    // Lays the relay picture out for the current model (the seat keeps the arguments).
    void LayoutPanel(int a, int b, int c);
    // Character code -> LCD glyph id: 16-122 give code + 247, 123-127 code + 384, the rest 279 (blank).
    void BuildGlyphMap();
    void BuildLcdScreen() {}
    void PaintRunScreen(CDC* pDC, const CRect& rc);

    int m_bRunScreen = 0;
    int m_bPanelOpt = 0; // kept by File New
    int m_nPanelLevel = 1;
    int m_nPanelHotKey = -1;
    int m_nPanelEditMode = -1;
    int m_nPanelMarkKey = -1;
    int m_nLayoutCalls = 0;
    CSize m_sizePanel;
    int m_glyphMap[256] = {};

private:
    ILadPanelHost& m_host;
};

// ---- printing: CLadPrintJob (lad/view/print/LadPrintJob.h) with its host ILadPrintHost

} // namespace lad
