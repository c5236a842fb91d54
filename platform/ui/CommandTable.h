// Command tables: one row per command a target handles, {id (or range or set), handler, enabled, checked}.
// One ON_COMMAND_TABLE entry of a message map reads the table to run a command, to set its command-UI and to
// answer whether a handler exists, so a command is offered only where a row handles it and its rule is
// written once.
//
//     using E = CSheetEditor;
//     using Row = platform::CommandRow<E>;
//     constexpr Row kRows[] = {
//         Row(ID_EDIT_UNDO, &E::OnEditUndo).Enabled(&E::CanUndo),
//         Row(ID_VIEW_ZOOM_IN, &E::OnZoomIn).Enabled(&E::CanZoomIn).RunsAlways(),
//         Row(ID_PALETTE_ALL, &E::OnToggleMode33069).Checked([](const E& e, UINT) { return ... }),
//         Row::Set(&IsBlockTool, &E::OnToolCommand).Enabled(&E::IsToolEnabled).Checked(&E::IsToolChecked),
//     };
//     constexpr platform::CommandTable<E> kTable(kRows);
//
// A row without an enabled rule is always enabled; without a checked rule never checked. The handler runs
// only when the row is enabled, unless the row says RunsAlways (a handler that checks for itself, or a
// command that code sends while its item is greyed). The first row that takes an id wins.
#pragma once

#include "platform/ui/CmdTarget.h"

#include <cstddef>
#include <type_traits>

namespace platform {

template <class T> struct CommandRow {
    using Handler = void (T::*)();
    using IdHandler = BOOL (T::*)(UINT nID); // FALSE: the command was not taken after all
    using Rule = BOOL (T::*)() const;
    using IdRule = BOOL (T::*)(UINT nID) const;
    using RuleFn = BOOL (*)(const T& target, UINT nID);
    using Takes = bool (*)(UINT nID);

    UINT nID = 0;
    UINT nLastID = 0;
    Takes pfnTakes = nullptr; // a set of ids instead of nID..nLastID
    Handler pfnHandler = nullptr;
    IdHandler pfnIdHandler = nullptr;
    Rule pfnEnabled = nullptr;
    IdRule pfnIdEnabled = nullptr;
    RuleFn pfnEnabledFn = nullptr;
    Rule pfnChecked = nullptr;
    IdRule pfnIdChecked = nullptr;
    RuleFn pfnCheckedFn = nullptr;
    bool bRunsAlways = false;

    constexpr CommandRow(UINT id, Handler handler) : nID(id), nLastID(id), pfnHandler(handler) {}
    constexpr CommandRow(UINT id, IdHandler handler) : nID(id), nLastID(id), pfnIdHandler(handler) {}
    constexpr CommandRow(UINT id, UINT idLast, IdHandler handler)
        : nID(id), nLastID(idLast), pfnIdHandler(handler) {}
    // The ids takes() says yes to.
    static constexpr CommandRow Set(Takes takes, IdHandler handler) {
        CommandRow row(0, handler);
        row.pfnTakes = takes;
        return row;
    }

    constexpr CommandRow Enabled(Rule rule) const {
        CommandRow row = *this;
        row.pfnEnabled = rule;
        return row;
    }
    constexpr CommandRow Enabled(IdRule rule) const {
        CommandRow row = *this;
        row.pfnIdEnabled = rule;
        return row;
    }
    constexpr CommandRow Enabled(RuleFn rule) const {
        CommandRow row = *this;
        row.pfnEnabledFn = rule;
        return row;
    }
    constexpr CommandRow Checked(Rule rule) const {
        CommandRow row = *this;
        row.pfnChecked = rule;
        return row;
    }
    constexpr CommandRow Checked(IdRule rule) const {
        CommandRow row = *this;
        row.pfnIdChecked = rule;
        return row;
    }
    constexpr CommandRow Checked(RuleFn rule) const {
        CommandRow row = *this;
        row.pfnCheckedFn = rule;
        return row;
    }
    constexpr CommandRow RunsAlways() const {
        CommandRow row = *this;
        row.bRunsAlways = true;
        return row;
    }

    bool TakesId(UINT id) const { return pfnTakes ? pfnTakes(id) : id >= nID && id <= nLastID; }
    BOOL IsEnabled(const T& target, UINT id) const {
        if (pfnEnabled)
            return (target.*pfnEnabled)();
        if (pfnIdEnabled)
            return (target.*pfnIdEnabled)(id);
        if (pfnEnabledFn)
            return pfnEnabledFn(target, id);
        return TRUE;
    }
    BOOL IsChecked(const T& target, UINT id) const {
        if (pfnChecked)
            return (target.*pfnChecked)();
        if (pfnIdChecked)
            return (target.*pfnIdChecked)(id);
        if (pfnCheckedFn)
            return pfnCheckedFn(target, id);
        return FALSE;
    }
};

template <class T> class CommandTable {
public:
    template <std::size_t N>
    constexpr explicit CommandTable(const CommandRow<T> (&rows)[N]) : m_rows(rows), m_count(N) {}

    const CommandRow<T>* begin() const { return m_rows; }
    const CommandRow<T>* end() const { return m_rows + m_count; }

    // The row that takes nID (the first one), nullptr when none.
    const CommandRow<T>* Find(UINT nID) const {
        for (const CommandRow<T>& row : *this)
            if (row.TakesId(nID))
                return &row;
        return nullptr;
    }

    // The row's rules for nID; FALSE in *pHandled (and disabled) when no row takes it.
    BOOL State(const T& target, UINT nID, BOOL* pCheck = nullptr, BOOL* pHandled = nullptr) const {
        const CommandRow<T>* row = Find(nID);
        if (pHandled)
            *pHandled = row != nullptr;
        if (pCheck)
            *pCheck = row ? row->IsChecked(target, nID) : FALSE;
        return row ? row->IsEnabled(target, nID) : FALSE;
    }

    // Runs nID's handler when its row enables it (or runs always). FALSE when no row takes the id, so routing
    // goes on; otherwise TRUE (or what an id handler answers).
    BOOL Run(T& target, UINT nID) const {
        const CommandRow<T>* row = Find(nID);
        if (row == nullptr)
            return FALSE;
        if (!row->bRunsAlways && !row->IsEnabled(target, nID))
            return TRUE;
        if (row->pfnHandler) {
            (target.*(row->pfnHandler))();
            return TRUE;
        }
        return (target.*(row->pfnIdHandler))(nID);
    }

    // Sets the item's enabled state and check mark from its row. FALSE when no row takes the id, so the
    // command-UI routes on to the next target.
    BOOL Update(const T& target, CCmdUI* pCmdUI) const {
        BOOL bCheck = FALSE, bHandled = FALSE;
        const BOOL bEnable = State(target, pCmdUI->m_nID, &bCheck, &bHandled);
        if (!bHandled)
            return FALSE;
        pCmdUI->Enable(bEnable);
        pCmdUI->SetCheck(bCheck ? 1 : 0);
        return TRUE;
    }

private:
    const CommandRow<T>* m_rows;
    std::size_t m_count;
};

// The thunks of ON_COMMAND_TABLE: a command (or only the question whether a row takes it) and its update.
template <class T>
BOOL RunCommandTable(const CommandTable<T>& table, std::type_identity_t<T>& target, MessageCall& call) {
    if (call.query)
        return table.Find(call.nID) != nullptr;
    return table.Run(target, call.nID);
}
template <class T>
BOOL UpdateCommandTable(const CommandTable<T>& table, const std::type_identity_t<T>& target,
                        MessageCall& call) {
    return table.Update(target, static_cast<CCmdUI*>(call.pExtra));
}

} // namespace platform

// The ids id..idLast of a message map go to a command table: tableFxn() gives the table, whose rows work on
// the map's own object (or a base class of it). Running, the command-UI and the question whether a handler
// exists all read the rows; an id without a row routes on to the next target, so nobody's command is greyed.
#define ON_COMMAND_TABLE(id, idLast, tableFxn)                                                               \
    QUARN_QUERY_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast,                                                \
                          return ::platform::RunCommandTable(tableFxn(), *self, call);)                      \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast,                                            \
                    return ::platform::UpdateCommandTable(tableFxn(), *self, call);)
// The same for a table whose rows work on a part of the map's object: partFxn() is a member of the map's
// class that returns the part.
#define ON_COMMAND_TABLE_PART(id, idLast, tableFxn, partFxn)                                                 \
    QUARN_QUERY_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast,                                                \
                          return ::platform::RunCommandTable(tableFxn(), self->partFxn(), call);)            \
    QUARN_MAP_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast,                                            \
                    return ::platform::UpdateCommandTable(tableFxn(), self->partFxn(), call);)
