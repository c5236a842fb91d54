// The relay model files beside the programs: the model list (".spe": "Total=N" and 11 description lines per
// model) and the capacity files (".typ", "2.typ": one 26-field record per model). The readers keep the quirks
// both editors rely on (42-character lines, the one formatted scan per record with its carry-over) but treat
// the files as outside input: every count is bounded where it is read, so a damaged file gives fewer models
// or repeated records, never a huge allocation or a negative count.
#pragma once

#include "common/controls/EditorBuild.h"

#include "platform/core/Collections.h"
#include "platform/core/String.h"

#include <memory>
#include <vector>

// One model of the capacity file: its name and the count of every operand and block kind, named as the FBD
// model record names them. Both editors' model records (fbd::CModelTypeRec, lad::CModelTypeRec) take their
// counts from this record; m_nIndex and m_nMuCount are set by the reader, not read from the file.
struct CModelFileRec {
    CString m_strName;      // "Mode"
    int m_nInput = 0;       // "Input"
    int m_nAnalogInput = 0; // "Analog input"
    int m_nOutput = 0;      // "Output"
    int m_nX = 0;           // "X"
    int m_nY = 0;           // "Y"
    int m_nZ = 0;           // "Z"
    int m_nL = 0;           // "L"
    int m_nH = 0;           // "H"
    int m_nMarker = 0;      // "Marker"
    int m_nNMarker = 0;     // "N Marker"
    int m_nPWM = 0;         // "PWM"
    int m_nShift = 0;       // "Shift"
    int m_nRTC = 0;         // "RTC"
    int m_nTimer = 0;       // "Timer"
    int m_nCounter = 0;     // "Counter"
    int m_nComparator = 0;  // "Comparator Analog"
    int m_nAS = 0;          // "AS"
    int m_nMD = 0;          // "MD"
    int m_nHsInput = 0;     // "1KHz Input"
    int m_nIndex = 0;       // position in the model files
    int m_nPID = 0;         // "PID"
    int m_nMX = 0;          // "MX"
    int m_nMuCount = 0;     // MODBUS operands: no line of its own (see MuCountFor)
    int m_nAR = 0;          // "AR"
    int m_nAT = 0;          // "AT"
    int m_nAQ = 0;          // "AQ"
    int m_nDR = 0;          // "DR"

    bool operator==(const CModelFileRec&) const = default;
};

// A description line is cut after this many characters; the rest of the file line is the next line.
constexpr int kModelLineChars = 42;
constexpr int kModelDescriptionLines = 11;
// A model index stands for a one-byte model code, so no list holds more models; a larger "Total=" gives none.
constexpr int kMaxModels = 256;
// Longest model name the scan takes ("%19s").
constexpr int kMaxModelNameChars = 19;
// Largest count a capacity may have: operands are named with two hex digits. A value outside 0..255 is read
// as a field that does not match, so the scan of that record stops there.
constexpr int kMaxModelCapacity = 255;
// MODBUS operands of a model with a data link.
constexpr int kMuOperands = 250;
// Function blocks one diagram may hold with the plain and with the second capacity file.
constexpr int kBlockLimitPlain = 260;
constexpr int kBlockLimitSecond = 99;

// Largest files the readers open. A full list (256 models of 11 lines of 42 characters) is about 118 KB and a
// full capacity file about 90 KB; anything larger, and anything that is no regular file (a FIFO, a device),
// is read as a missing file.
constexpr unsigned long long kMaxModelListBytes = 1024 * 1024;
constexpr unsigned long long kMaxCapacityFileBytes = 1024 * 1024;

// Missing: the file is not there, cannot be read, is no regular file or is larger than its bound.
enum class ModelFileStatus { Ok, Missing };

struct ModelListResult {
    ModelFileStatus status = ModelFileStatus::Missing;
    int nModels = 0;              // N, 0 when "Total=" is missing, negative or above kMaxModels
    CStringArray strDescriptions; // N texts of 11 lines, each line keeping its line feed
};

struct CapacityFileResult {
    ModelFileStatus status = ModelFileStatus::Missing;
    std::unique_ptr<CModelFileRec[]> pModels; // N records, element i = model index i (null when N is 0)
    int nModels = 0;
    int nCompleteRecords = 0; // records whose 26 fields were all read; the others repeat earlier values
};

// How a reader sets m_nMuCount: the FBD rule (250 when L >= 1) or none (LAD records, and the FBD model
// dialog's reading of the second capacity file).
enum class MuRule { None, FromL };

int MuCountFor(const CModelFileRec& rec, MuRule rule);
// 260 for the plain capacity file (choice 0), 99 for the second (any other choice).
int BlockLimitForTypFile(int nTypFile);

// Paths: the program folder (no trailing separator) + "\" + base + ".spe"; the folder + the capacity base
// (which brings its own separator, as the resource strings give it) + ".typ" or "2.typ".
CString ModelListPath(const CString& strFolder, const CString& strListName);
CString CapacityFilePath(const CString& strFolder, const CString& strTypBase, int nTypFile);

// Reads the model list file at strPath (text mode).
ModelListResult ReadModelList(const CString& strPath);
// Reads nModels records of the capacity file at strPath (text mode). nModels is the model list's N; it is
// bounded like "Total=". Records are numbered 0..N-1 (m_nIndex) and given their MU count by `rule`.
CapacityFileResult ReadCapacityFile(const CString& strPath, int nModels, MuRule rule);

// Scans one capacity record from an open text stream into `work` (the working record that is not cleared
// between models); returns how many of the 26 fields were read.
int ScanCapacityRecord(FILE* pFile, CModelFileRec& work);

// What a diagram needs of a model: counts of blocks per kind and, where kept, the highest operand number
// used. The sheet editor fills it; FitsModel compares it with a model's capacities.
struct CModelNeeds {
    int nAnalogInput = 0, nAnalogInputMax = 0;
    int nAT = 0, nATMax = 0;
    int nAQ = 0, nDR = 0;
    int nInput = 0, nInputMax = 0;
    int nL = 0, nLMax = 0;
    int nOutput = 0, nOutputMax = 0;
    int nPWM = 0, nPWMMax = 0;
    int nHsInput = 0, nHsInputMax = 0;
    int nCounter = 0, nComparator = 0, nAS = 0, nMD = 0, nPID = 0, nMX = 0, nAR = 0, nRTC = 0, nTimer = 0;
    int nX = 0, nY = 0, nZ = 0, nMu = 0;
};

// True when every capacity of the model is at least the diagram's count of that kind and, where a highest
// number is kept, at least that number.
bool FitsModel(const CModelFileRec& rec, const CModelNeeds& needs);
// The model indexes, in list order, of the models the diagram fits into.
std::vector<int> FittingModels(const CModelFileRec* pModels, int nModels, const CModelNeeds& needs);
