// Fixtures shared by the sheet editor tests.
#include "EditorTestSupport.h"

#include "platform/os/Resource.h"

#include <map>
#include <sstream>
#include <set>

namespace fbd::test {

namespace {

// The tests' clipboard: its clones are released once all tests have run.
class ClipboardEnvironment : public testing::Environment {
public:
    void TearDown() override { TestClipboard().Clear(); }
};
// Registering the environment from a namespace-scope initializer hands it to gtest, which owns it
// and calls its TearDown after the last test, so main needs no extra call.
testing::Environment* const kClipboardEnvironment =
    testing::AddGlobalTestEnvironment(new ClipboardEnvironment);

} // namespace

// One clipboard is shared by every TestEditor and is built on first use, so anything copied in one
// test stays on it for later tests unless a test clears it.
CSheetClipboard& TestClipboard() {
    static CSheetClipboard clip;
    return clip;
}

// The model TestEditor is usually built with; its counts set the room a test diagram has, for
// example 16 timers, 16 counters and 250 MU records.
CModelTypeRec TestModel() {
    CModelTypeRec m;
    m.m_strName = "TEST-12";
    m.m_nInput = 12;
    m.m_nAnalogInput = 8;
    m.m_nOutput = 8;
    m.m_nX = 16;
    m.m_nY = 16;
    m.m_nZ = 4;
    m.m_nL = 8;
    m.m_nH = 16;
    m.m_nMarker = 15;
    m.m_nNMarker = 16;
    m.m_nPWM = 2;
    m.m_nShift = 1;
    m.m_nRTC = 16;
    m.m_nTimer = 16;
    m.m_nCounter = 16;
    m.m_nComparator = 16;
    m.m_nAS = 16;
    m.m_nMD = 16;
    m.m_nHsInput = 2;
    m.m_nPID = 8;
    m.m_nMX = 8;
    m.m_nMuCount = 250;
    m.m_nAR = 8;
    m.m_nAT = 8;
    m.m_nAQ = 8;
    m.m_nDR = 16;
    return m;
}

// The library handle is kept in a static, so a success loads it only once per process; a failed
// load leaves the handle null and every later call tries again. AfxSetResourceHandle runs on every
// successful call, so a test that changed the resource handle gets this one back.
bool UseFbdResources() {
    static HINSTANCE pack = nullptr;
    if (pack == nullptr) {
        g_strAppDir = QUARN_BIN_DIR;
        pack = ::LoadLibrary(g_strAppDir + "\\VEVuvu.dll");
    }
    if (pack == nullptr)
        return false;
    AfxSetResourceHandle(pack);
    return true;
}

// Installs the given model as the only one at index 0, sets the global page size, zoom and a
// viewport at the origin, and resets the undo history after all of these.
TestEditor::TestEditor(const CModelTypeRec& model) : CSheetEditor(program, *this, TestClipboard()) {
    g_nPageWidth = kDefaultPageWidth;
    g_nPageHeight = kDefaultPageHeight;
    doc.m_pModels.push_back(model);
    doc.m_nModelCount = 1;
    doc.SetModel(0, 1);
    m_pDoc = &doc;
    m_fZoom = 1.0f;
    m_viewport.client = CSize(kDefaultPageWidth, kDefaultPageHeight);
    m_viewport.scroll = CPoint(0, 0);
    ResetUndoHistory();
}

TestEditor::~TestEditor() = default;

// Without a placeDialog hook the placing dialog counts as confirmed and returns 1; with a hook,
// the hook's return value stands.
INT_PTR TestEditor::RunPlacingDialog(PlaceDialogData& data) {
    return placeDialog ? placeDialog(data) : 1;
}

// An empty commentText answers 2 and leaves strText unchanged; otherwise the text is handed back
// with 1, the values of IDCANCEL and IDOK.
INT_PTR TestEditor::RunCommentTextDialog(CString& strText, CPoint) {
    if (commentText.IsEmpty())
        return 2;
    strText = commentText;
    return 1;
}

void TestEditor::Move(int x, int y, UINT flags) {
    OnSheetMouseMove(flags, CPoint(x, y));
}

void TestEditor::Press(int x, int y, UINT flags) {
    OnSheetLButtonDown(flags, CPoint(x, y));
}

void TestEditor::Release(int x, int y, UINT flags) {
    OnSheetLButtonUp(flags, CPoint(x, y));
}

void TestEditor::Click(int x, int y) {
    Press(x, y);
    Release(x, y);
}

// The move carries MK_LBUTTON, so the editor sees the button held down between the press and the
// release.
void TestEditor::DragTo(CPoint from, CPoint to) {
    Press(from.x, from.y);
    Move(to.x, to.y, MK_LBUTTON);
    Release(to.x, to.y);
}

// The helper hovers the point before clicking it. A block that was added is taken to be the last
// one in the list, and nullptr means the click placed nothing.
CItemBase* TestEditor::PlaceWithMouse(UINT nToolCmd, int x, int y) {
    OnEditorCommand(nToolCmd);
    Move(x, y);
    const int before = m_blockList.Size();
    Click(x, y);
    return m_blockList.Size() > before ? BlockAt(m_blockList.Size() - 1) : nullptr;
}

// The connect tool is chosen only when it is not already active. Each end is hovered and then
// clicked, source end first.
void TestEditor::ConnectWithMouse(CPoint a, CPoint b) {
    if (m_nCurTool != kToolConnect)
        OnEditorCommand(ID_TOOL_CONNECT);
    Move(a.x, a.y);
    Click(a.x, a.y);
    Move(b.x, b.y);
    Click(b.x, b.y);
}

// Timers, counters, comparators and kind 36 get their pin count from their mode: a timer in mode 6
// has 6 pins and a timer in mode 3 has 5. Every other kind takes the count from its tool row when
// that count is positive, or 1 when it is not.
int PinCountFor(int nType, int nMode) {
    switch (nType) {
        case 20:
            if (nMode == 0 || nMode == 4 || nMode == 7)
                return 4;
            return nMode == 6 ? 6 : 5;
        case 21:
            return nMode == 7 ? 7 : 6;
        case 23:
            return (nMode <= 2 || nMode == 5) ? 5 : 4;
        case 36:
            return 1;
        default:
            break;
    }
    int n = 0;
    const ToolRow* rows = ToolRows(&n);
    for (int i = 0; i < n; ++i)
        if (rows[i].nTool == nType && rows[i].nPins > 0)
            return rows[i].nPins;
    return 1;
}

// The mode goes into whichever of these classes the new block turns out to be, and into
// m_nParam[0] for a link block. The pin count is set before the block is appended and its pins are
// made.
CItemBase* TestEditor::Add(int nType, const char* pszSymbol, int x, int y, int nMode) {
    CItemBase* b = CreateBlock(nType);
    if (auto* t = dynamic_cast<CTimer*>(b))
        t->m_nMode = nMode;
    if (auto* c = dynamic_cast<CCounter*>(b))
        c->m_nMode = nMode;
    if (auto* a = dynamic_cast<CAnalogCompare*>(b))
        a->m_nMode = nMode;
    if (auto* s = dynamic_cast<CSplitBlock*>(b))
        s->m_nMode = nMode;
    if (auto* l = dynamic_cast<CLink*>(b))
        l->m_nParam[0] = nMode;
    b->m_nPinCount = PinCountFor(nType, nMode);
    b->m_strSymbol = pszSymbol;
    b->m_ptPos = CPoint(x, y);
    AppendBlock(b);
    CreateBlockPins(b);
    return b;
}

int TestEditor::Pin(const char* pszSymbol, const char* pszNo, int nKind) const {
    return FindPinIndex(pszSymbol, pszNo, nKind);
}

// A pin that cannot be found yields a shared default record instead of a failure, so callers see
// its default fields.
const PinRecord& TestEditor::PinOf(const char* pszSymbol, const char* pszNo, int nKind) const {
    static PinRecord none;
    const int i = Pin(pszSymbol, pszNo, nKind);
    return i >= 0 ? m_pinTable.m_pins[(size_t)i] : none;
}

// The link runs from an output pin (kind 1) of pszFrom to an input pin (kind 0) of pszTo; if
// either pin is missing, the test fails and no link is made.
void TestEditor::Link(const char* pszFrom, const char* pszFromNo, const char* pszTo, const char* pszToNo) {
    const int s = Pin(pszFrom, pszFromNo, 1), d = Pin(pszTo, pszToNo, 0);
    EXPECT_GE(s, 0) << pszFrom << "/" << pszFromNo;
    EXPECT_GE(d, 0) << pszTo << "/" << pszToNo;
    if (s >= 0 && d >= 0)
        UpdatePinsAndLinks(PinAt(s), PinAt(d), 1);
}

// Matches links by block symbols only, not by pin numbers, and returns the first match or -1.
int TestEditor::LinkIndex(const char* pszFrom, const char* pszTo) const {
    for (int l = 0; l < m_linkTable.Size(); ++l)
        if (m_linkTable.m_links[(size_t)l].m_strFrom == pszFrom &&
            m_linkTable.m_links[(size_t)l].m_strTo == pszTo)
            return l;
    return -1;
}

// Checks that block symbols and pin ids are unique and that every pin belongs to a block. Each
// link must end at existing pins of the blocks it names, and its destination must name the
// source's symbol and id. No input may be fed twice, and each pin's link count must equal the
// links leaving it. The first rule that fails is returned with its text.
testing::AssertionResult TestEditor::Consistent() const {
    std::set<int> ids;
    std::set<std::string> symbols;
    for (int b = 0; b < m_blockList.Size(); ++b)
        if (!symbols.insert(BlockAt(b)->m_strSymbol.StdString()).second)
            return testing::AssertionFailure() << "block symbol twice: " << BlockAt(b)->m_strSymbol;
    std::map<int, int> sources, destinations;
    for (const PinRecord& p : m_pinTable.m_pins) {
        if (!ids.insert(p.m_nPinId).second)
            return testing::AssertionFailure() << "pin id twice: " << p.m_nPinId;
        if (!symbols.count(p.m_strBlockSymbol.StdString()))
            return testing::AssertionFailure()
                   << "pin " << p.m_nPinId << " of no block " << p.m_strBlockSymbol;
    }
    for (const LinkRecord& l : m_linkTable.m_links) {
        const PinRecord* f = m_pinTable.FindById(l.m_nFromId);
        const PinRecord* t = m_pinTable.FindById(l.m_nToId);
        if (!f || !t)
            return testing::AssertionFailure()
                   << "link " << l.m_strFrom << "->" << l.m_strTo << " ends at no pin";
        if (f->m_strBlockSymbol != l.m_strFrom || t->m_strBlockSymbol != l.m_strTo)
            return testing::AssertionFailure() << "link names " << l.m_strFrom << "->" << l.m_strTo;
        if (!t->m_bConnected || t->m_strConnection != l.m_strFrom || t->m_nSourceId != l.m_nFromId)
            return testing::AssertionFailure()
                   << "destination of " << l.m_strFrom << "->" << l.m_strTo << " does not name its source";
        // `sources` counts the links leaving each pin id; the later lookup with operator[] reads 0
        // for a pin no link leaves, so such a pin must count 0 links.
        ++sources[l.m_nFromId];
        if (t->m_nPinKind == 0 && ++destinations[l.m_nToId] > 1)
            return testing::AssertionFailure() << "input " << l.m_nToId << " fed twice";
    }
    for (const PinRecord& p : m_pinTable.m_pins)
        if (p.m_nLinkCount != sources[p.m_nPinId])
            return testing::AssertionFailure()
                   << "pin " << p.m_strBlockSymbol << "/" << p.m_strPinNo << " counts " << p.m_nLinkCount
                   << " links, has " << sources[p.m_nPinId];
    return testing::AssertionSuccess();
}

// Draws, all by mouse, two inputs feeding an AND block, which feeds a timer, which feeds an
// output, and then returns to the select tool.
void DrawSmallProgram(TestEditor& e) {
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 100);
    e.PlaceWithMouse(ID_TOOL_INPUT, 100, 250);
    e.PlaceWithMouse(ID_TOOL_AND, 300, 100);
    e.PlaceWithMouse(ID_TOOL_TIMER, 500, 100);
    e.PlaceWithMouse(ID_TOOL_OUTPUT, 700, 100);
    e.ConnectWithMouse({160, 130}, {300, 115});
    e.ConnectWithMouse({160, 280}, {300, 130});
    e.ConnectWithMouse({360, 130}, {500, 120});
    e.ConnectWithMouse({560, 120}, {700, 130});
    e.OnEditorCommand(ID_TOOL_SELECT);
}

// Writes every block, pin, link with its bend points, and comment in table order, then the page
// grid, so that two diagrams can be compared as plain strings.
std::string DumpDiagram(const TestEditor& e) {
    std::ostringstream os;
    for (const CItemBase* b : e.m_blockList.m_blocks)
        os << "B " << b->m_nType << " " << b->m_strSymbol << " '" << b->m_strLabel << "' " << b->m_ptPos.x
           << "," << b->m_ptPos.y << " pins " << b->m_nPinCount << " mode " << RuleMode(b) << "\n";
    for (const PinRecord& p : e.m_pinTable.m_pins)
        os << "P " << p.m_nPinId << " " << p.m_strBlockSymbol << "/" << p.m_strPinNo << " k" << p.m_nPinKind
           << " " << p.m_ptPin.x << "," << p.m_ptPin.y << " c" << p.m_bConnected << " '" << p.m_strConnection
           << "' s" << p.m_nSourceId << " n" << p.m_nLinkCount << "\n";
    for (const LinkRecord& l : e.m_linkTable.m_links) {
        os << "L " << l.m_strFrom << ":" << l.m_nFromId << " -> " << l.m_strTo << ":" << l.m_nToId;
        for (const CPoint& pt : l.m_points)
            os << " " << pt.x << "," << pt.y;
        os << "\n";
    }
    for (const CommentRecord& c : e.m_commentTable.m_comments)
        os << "C '" << c.m_strText << "' " << c.m_ptPos.x << "," << c.m_ptPos.y << "\n";
    os << "pages " << e.m_nPagesAcross << "x" << e.m_nPagesDown << "\n";
    return os.str();
}

// For each operand kind writes the free count and then one digit per slot, 1 for used; kind 2 with
// three slots and only the middle one used gives "2:2:010 ". The line ends with the document's
// high-mode counter count.
std::string DumpPool(const TestEditor& e) {
    std::ostringstream os;
    const COperandPool& pool = *e.doc.m_pOperandPool;
    for (int k = 0; k < kOperandKinds; ++k) {
        os << k << ":" << pool.FreeCount((OperandKind)k) << ":";
        for (int i = 0; i < pool.Count((OperandKind)k); ++i)
            os << (pool.IsUsed((OperandKind)k, i) ? '1' : '0');
        os << " ";
    }
    os << "hs " << e.doc.m_nHighModeCounters;
    return os.str();
}

} // namespace fbd::test
