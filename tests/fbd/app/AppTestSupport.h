// Fixtures of the application shell tests: the FBD resource library as the resource handle, a scratch program
// folder with model files of chosen capacities, a recorder of the program's messages, a little-endian byte
// builder for hand-made project files, and saving and reading a project through memory files.
#pragma once

#include "fbd/app/DocData.h"
#include "fbd/app/Globals.h"
#include "fbd/program/ProgramData.h"

#include "platform/core/String.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fbd::test {

// Loads "VEVuvu.dll" of the program folder and makes it the resource handle; false when it is missing.
bool UseFbdResources();

// Capacities of one fixture model (the 25 counts of a capacity record and a name).
struct FixtureModel {
    std::string name = "Test-Big";
    int input = 12, analogInput = 4, output = 8, marker = 63, nMarker = 63, x = 12, y = 12, l = 1, h = 31,
        pwm = 2, shift = 1, rtc = 31, timer = 31, counter = 31, comparator = 31, hsInput = 2, as = 31,
        md = 31, pid = 15, mx = 15, ar = 15, z = 4, at = 4, aq = 4, dr = 240;
};

// A scratch program folder holding "LORVO.spe", "LORVO.typ" and "LORVO2.typ" of the given models; g_strAppDir
// points at it while the object lives. The second capacity file holds the same models with name suffix "-2".
class ModelFolder {
public:
    explicit ModelFolder(const std::vector<FixtureModel>& models);
    ~ModelFolder();
    std::filesystem::path Path() const { return m_path; }
    void Remove(const char* name) const;

private:
    std::filesystem::path m_path;
    CString m_strOldAppDir;
};

// The build's program folder (its model files, font file and resource library) as g_strAppDir while the
// object lives.
class ProgramFolderScope {
public:
    ProgramFolderScope() : m_strOldAppDir(g_strAppDir) { g_strAppDir = QUARN_BIN_DIR; }
    ~ProgramFolderScope() { g_strAppDir = m_strOldAppDir; }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    CString m_strOldAppDir;
};

// Records the texts shown through it; a test gives it to the object that reports.
class MessageRecorder : public IMessageSink {
public:
    void ShowMessage(const CString& strText, const CString&, CWnd*) override { texts.push_back(strText); }
    std::vector<CString> texts;
};

// Little-endian bytes of a hand-made project file.
struct Bytes {
    std::string s;
    Bytes& dw(int v);
    Bytes& f(float v);
    Bytes& byte(int v);
    Bytes& str(const std::string& text); // the archive's string: length byte (texts below 255 here), bytes
    Bytes& pt(int x, int y) { return dw(x).dw(y); }
    Bytes& rect(int l, int t, int r, int b) { return dw(l).dw(t).dw(r).dw(b); }
    Bytes& raw(const std::string& bytes) {
        s += bytes;
        return *this;
    }
    Bytes& zeros(size_t n) {
        s.append(n, '\0');
        return *this;
    }
};

// Section 1 (header and nine DWORDs), sections 2 and 3 with zero calibration and glyphs.
Bytes Head(const std::string& header, int nModelIndex = 0, int nPagesDown = 1);
// The common part of a block record.
Bytes& Common(Bytes& b, int nType, int nPins, const std::string& symbol, int x = 100, int y = 60);
// Section 8 with empty titles, then (current layout) section 9 without stimuli and one page across.
Bytes& Section8(Bytes& b);
Bytes& Section9(Bytes& b);

// The bytes of a save.
std::string SaveToBytes(CFbdDocData& doc, CFbdProgramData& view, std::vector<int>* pLost = nullptr);
// Reads bytes as a project file into doc and view (through ReadProject).
ProjectReadStatus ReadFromBytes(const std::string& bytes, CFbdDocData& doc, CFbdProgramData& view);
// A saved file with its stored panel language (the first word of the 13 trailing words) set to nLanguage.
std::string WithStoredLanguage(std::string saved, int nLanguage);

// A diagram that holds every block kind, links with bend points, split points, comments, user glyphs,
// stimuli, title texts and non-default settings.
void BuildEveryKindDiagram(CFbdProgramData& view);

} // namespace fbd::test
