// The window-free rules of QuarnLAD's shell.
#include "lad/app/AppRules.h"

#include "common/controls/ModelSelectDlg.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"
#include "platform/os/Folders.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lad {

CString LadStatusPaneText(int nPane, const CString& strIndicator, const CString& strValue) {
    if (nPane < 0 || nPane > 5)
        return CString();
    if (nPane == 3)
        return " " + strValue;
    const int nColon = strIndicator.ReverseFind(':');
    const CString strLabel = nColon < 0 ? CString() : strIndicator.Left(nColon + 1);
    return (nPane == 5 ? CString() : CString(" ")) + strLabel + strValue;
}

CString ElementHelpKey(const CLadProgram& program, int nColumn, int nRow) {
    const int nLine = program.LineOfRow(nRow);
    if (nLine == kNoLine)
        return CString();
    const char* line = program.m_cells + nLine * program.m_nLineBytes;
    switch (nColumn) {
        case 0:
            return CString(line[0], 1);
        case 2:
            return CString(line[4], 1);
        case 4:
            return CString(line[8], 1);
        case 6: {
            const char a = line[12], b = line[13];
            static constexpr const char* kPairs[] = {"AS", "MD", "PI", "MX", "AR", "DR", "MU"};
            for (const char* pair : kPairs)
                if (a == pair[0] && b == pair[1])
                    return CString(pair);
            return CString(b, 1);
        }
        default:
            return CString();
    }
}

const char* ElementHelpTopic(const CString& strKey) {
    struct Topic {
        const char* key;
        const char* topic;
    };
    // In the order the keys are tested.
    static constexpr Topic kTopics[] = {
        {"I", "::/LadderToolsBar.htm#I"},   {"X", "::/LadderToolsBar.htm#X"},
        {"Z", "::/LadderToolsBar.htm#Z"},   {"Q", "::/LadderToolsBar.htm#Q"},
        {"Y", "::/LadderToolsBar.htm#Y"},   {"M", "::/LadderToolsBar.htm#M"},
        {"T", "::/FunctionBlock.htm#T"},    {"C", "::/FunctionBlock.htm#C"},
        {"R", "::/FunctionBlock.htm#R"},    {"G", "::/FunctionBlock.htm#G"},
        {"N", "::/LadderToolsBar.htm#N"},   {"D", "::/LadderToolsBar.htm#D"},
        {"H", "::/FunctionBlock.htm#HMI"},  {"P", "::/FunctionBlock.htm#PWM"},
        {"L", "::/FunctionBlock.htm#link"}, {"AS", "::/FunctionBlock.htm#AS"},
        {"MD", "::/FunctionBlock.htm#MD"},  {"PI", "::/FunctionBlock.htm#PID"},
        {"MX", "::/FunctionBlock.htm#MX"},  {"AR", "::/FunctionBlock.htm#AR"},
        {"S", "::/FunctionBlock.htm#shift"}, {"DR", "::/FunctionBlock.htm#DR"},
        {"MU", "::/FunctionBlock.htm#MU"},
    };
    for (const Topic& t : kTopics)
        if (strKey == t.key)
            return t.topic;
    return nullptr;
}

LadPathCheck CheckLadProjectPath(const CString& strPath) {
    return handover::CheckProjectFile(strPath, {"CLI"});
}

bool LadModelFilesPresent(const CString& strProgramDir) {
    CString strBase;
    strBase.LoadString(61503);
    if (strBase.IsEmpty())
        return false;
    const CString strStem = strProgramDir + strBase;
    CFile list, typ;
    return list.OpenDataFile(strStem + ".spe", kMaxModelListBytes) &&
           typ.OpenDataFile(strStem + ".typ", kMaxCapacityFileBytes);
}


} // namespace lad
