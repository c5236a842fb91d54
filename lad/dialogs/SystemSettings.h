// The relay's station number and system settings as the system settings dialog edits them, without a window:
// the form the controls show (inverted checks, 0-based radio indexes, the option value's switch, setting 8 as
// group and choice), taken from the program and stored back, the preview character of setting 8, the data
// register constants converted when the signed-value choice changes, and the frames that write the settings
// into a linked relay (IW, SW, SWM, SWU, XW).
#pragma once

#include "lad/program/LadProgram.h"

#include "platform/core/String.h"

namespace lad {

struct SystemSettingsForm {
    int nOldStation = 0;    // edit 1194 (shown only)
    int nStation = 0;       // edit 1195, 0-99
    int bSetting5Off = 0;   // check 1199 (setting 5 inverted)
    int nSetting1Index = 0; // radio group 1200 (setting 1 - 1)
    int bSetting3Off = 0;   // check 1203 (setting 3 inverted)
    int bSetting4 = 0;      // check 1204
    int bSetting2 = 0;      // check 1205
    int bSetting0 = 0;      // check 1206
    int nSetting6 = 0;      // combo 1197
    int nOptA = 0;          // combo 1235
    int nOptB = 3;          // combo 1237
    int nOptC = 0;          // radio group 1011
    int nOptD = 0;          // radio group 1241
    int nSignedIndex = 0;   // radio group 1244
    int nOptValueOn = 0;    // radio group 1294 (0 off, 1 on)
    int nOptValue = 6;      // edit 1242, 6-90
    int nSetting8Group = 0; // radio group 1324 (0 none, 1 first group, 2 second group)
    int nSetting8Choice = 0; // combo 1327
};

// The form of the program's settings and the document's station number. An option value of 0 or outside
// 6-90 shows off with 6; setting 8 of 1-4 is group 1 with choice value - 1, 5 and above group 2 with value - 5.
SystemSettingsForm SystemFormOf(const CLadProgram& program, int nStation);
// Stores the form's settings into the program (the station number is the caller's): the option value only
// while switched on (else 0), setting 8 from group and choice.
void StoreSystemForm(CLadProgram& program, const SystemSettingsForm& form);
// The fill character of the setting 8 preview: 0 in group 0, else 0x10, 0x20, 0x30, 0x3F by the choice (0 for
// another choice).
int Setting8PreviewChar(int nGroup, int nChoice);

// The data register constants when the signed-value choice changes: to unsigned every negative constant
// becomes 0; to signed every constant above 32767 becomes 32767. References stay.
void ConvertDrConstants(CLadProgram& program, bool bToSigned);

// The display language the settings frames send: 0 for language 8 on a relay below firmware 3.2 that is not
// of the "YPT" variant.
int SettingsFrameLanguage(int nLanguage, float fFirmware, const CString& strVariant);
// The XW frame's flags: setting 5 + 2 x setting 0 above firmware 1.6, else setting 5 alone.
int XwFlags(const CLadProgram& program, float fFirmware);

} // namespace lad
