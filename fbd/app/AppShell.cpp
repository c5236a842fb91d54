// Application and document rules that need no window.
#include "fbd/app/AppShell.h"

#include "fbd/app/Globals.h"
#include "fbd/blocks/BlockView.h"

#include "common/controls/ModelFiles.h"
#include "platform/core/File.h"

namespace fbd {

bool ModelFilesPresent() {
    CString strBase;
    strBase.LoadString(IDS_TYP_BASE);
    // An empty resource string gives false without opening any file.
    if (strBase.IsEmpty())
        return false;
    CString strStem = g_strAppDir + strBase;
    // Present means readable: a FIFO or a device under a model file's name counts as missing (and is never
    // waited on).
    CFile list, typ;
    // The .typ file is opened only once the .spe file has opened, and both must open for true.
    return list.OpenDataFile(strStem + ".spe", kMaxModelListBytes) &&
           typ.OpenDataFile(strStem + ".typ", kMaxCapacityFileBytes);
}

// Yes closes only when save is set and returns true; an empty function gives false and is never
// called.
bool CloseAfterSavePrompt(int nChoice, const std::function<bool()>& save) {
    if (nChoice == kChoiceNo)
        return true;
    if (nChoice == kChoiceYes)
        return save && save();
    // Cancel and any value other than No or Yes keep the project open.
    return false;
}

const char* HelpTopicForType(int nType) {
    struct Topic {
        int nType;
        const char* pszTopic;
    };
    // Kinds not listed here, such as 0, 1, 18, 19, 34, 35, 40-49, 55 and 56, have no topic.
    static constexpr Topic kTopics[] = {
        {2, "::/contact/contact.htm#input"},
        {3, "::/contact/contact.htm#analog"},
        {4, "::/contact/contact.htm#hsinput"},
        {5, "::/contact/contact.htm#output"},
        {6, "::/contact/contact.htm#x"},
        {7, "::/contact/contact.htm#y"},
        {8, "::/contact/contact.htm#marker"},
        {9, "::/contact/contact.htm#n"},
        {10, "::/contact/contact.htm#hmi"},
        {11, "::/contact/contact.htm#pwm"},
        {12, "::/contact/contact.htm#Shift"},
        {13, "::/contact/contact.htm#data"},
        {14, "::/contact/contact.htm#hi"},
        {15, "::/contact/contact.htm#lo"},
        {16, "::/Logic Block/logicblock.htm#pulse"},
        {17, "::/Logic Block/logicblock.htm#rs"},
        {20, "::/Function Block/timer.htm"},
        {21, "::/Function Block/counter.htm"},
        {22, "::/Function Block/rtc.htm"},
        {23, "::/Function Block/analog.htm"},
        {24, "::/Logic Block/logicblock.htm#and"},
        {25, "::/Logic Block/logicblock.htm#ande"},
        {26, "::/Logic Block/logicblock.htm#nand"},
        {27, "::/Logic Block/logicblock.htm#nande"},
        {28, "::/Logic Block/logicblock.htm#or"},
        {29, "::/Logic Block/logicblock.htm#nor"},
        {30, "::/Logic Block/logicblock.htm#xor"},
        {31, "::/Logic Block/logicblock.htm#not"},
        {32, "::/contact/contact.htm#z"},
        {33, "::/contact/contact.htm#v"},
        {36, "::/edit/FBD.htm#splitline"},
        {37, "::/contact/contact.htm#at"},
        {38, "::/contact/contact.htm#aq"},
        {39, "::/Function Block/dr.htm"},
        {50, "::/Function Block/add-subtract.htm"},
        {51, "::/Function Block/md.htm"},
        {52, "::/Function Block/pid.htm"},
        {53, "::/Function Block/mx.htm"},
        {54, "::/Function Block/ar.htm"},
        {57, "::/Function Block/mu.htm"},
        {58, "::/Logic Block/logicblock.htm#bl"},
    };
    // Linear search; the first matching row wins, and the rows' order does not matter to it.
    for (const Topic& t : kTopics)
        if (t.nType == nType)
            return t.pszTopic;
    // Callers must handle null for a kind with no topic.
    return nullptr;
}

} // namespace fbd
