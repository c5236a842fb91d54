// Readers of the model list and the capacity files. Both read through the layer's text-mode streams over a
// regular file of bounded size (a FIFO, a device or an oversized file reads as a missing file), so a copy of
// the files with CR LF line ends reads the same, and the capacity record is one formatted scan as the
// files' format was defined by it. Counts are scanned wide and bounded here, before anything is sized by
// them.
#include "common/controls/ModelFiles.h"

#include "platform/core/File.h"
#include "platform/core/SafeFile.h"

#include <cstdio>

namespace {

// One record of the capacity file. Every blank and line feed of the format matches any run of whitespace, an
// empty one included; the counts are scanned as long long so that no value overflows before it is checked.
constexpr const char kCapacityFormat[] = "Mode=%19s\n"
                                         "Input=%lld\n"
                                         "Analog input=%lld\n"
                                         "Output=%lld\n"
                                         "Marker=%lld\n"
                                         "N Marker=%lld\n"
                                         "X=%lld\n"
                                         "Y=%lld\n"
                                         "L=%lld\n"
                                         "H=%lld\n"
                                         "PWM=%lld\n"
                                         "Shift=%lld\n"
                                         "RTC=%lld\n"
                                         "Timer=%lld\n"
                                         "Counter=%lld\n"
                                         "Comparator Analog=%lld\n"
                                         "1KHz Input=%lld\n"
                                         "AS=%lld\n"
                                         "MD=%lld\n"
                                         "PID=%lld\n"
                                         "MX=%lld\n"
                                         "AR=%lld\n"
                                         "Z=%lld\n"
                                         "AT=%lld\n"
                                         "AQ=%lld\n"
                                         "DR=%lld\n";

constexpr int kCapacityFields = 26;

// The counts of the record in the order of the format (field 2 .. 26).
int* CountField(CModelFileRec& rec, int nField) {
    switch (nField) {
        case 1:
            return &rec.m_nInput;
        case 2:
            return &rec.m_nAnalogInput;
        case 3:
            return &rec.m_nOutput;
        case 4:
            return &rec.m_nMarker;
        case 5:
            return &rec.m_nNMarker;
        case 6:
            return &rec.m_nX;
        case 7:
            return &rec.m_nY;
        case 8:
            return &rec.m_nL;
        case 9:
            return &rec.m_nH;
        case 10:
            return &rec.m_nPWM;
        case 11:
            return &rec.m_nShift;
        case 12:
            return &rec.m_nRTC;
        case 13:
            return &rec.m_nTimer;
        case 14:
            return &rec.m_nCounter;
        case 15:
            return &rec.m_nComparator;
        case 16:
            return &rec.m_nHsInput;
        case 17:
            return &rec.m_nAS;
        case 18:
            return &rec.m_nMD;
        case 19:
            return &rec.m_nPID;
        case 20:
            return &rec.m_nMX;
        case 21:
            return &rec.m_nAR;
        case 22:
            return &rec.m_nZ;
        case 23:
            return &rec.m_nAT;
        case 24:
            return &rec.m_nAQ;
        case 25:
            return &rec.m_nDR;
        default:
            return nullptr;
    }
}

int BoundedModelCount(long long n) {
    return (n < 0 || n > kMaxModels) ? 0 : (int)n;
}

bool EndsWithSeparator(const CString& s) {
    int n = s.GetLength();
    return n == 0 || s[n - 1] == '\\' || s[n - 1] == '/';
}

} // namespace

int MuCountFor(const CModelFileRec& rec, MuRule rule) {
    return (rule == MuRule::FromL && rec.m_nL >= 1) ? kMuOperands : 0;
}

int BlockLimitForTypFile(int nTypFile) {
    return nTypFile == 0 ? kBlockLimitPlain : kBlockLimitSecond;
}

CString ModelListPath(const CString& strFolder, const CString& strListName) {
    return strFolder + "\\" + strListName;
}

CString CapacityFilePath(const CString& strFolder, const CString& strTypBase, int nTypFile) {
    return strFolder + strTypBase + (nTypFile == 0 ? ".typ" : "2.typ");
}

ModelListResult ReadModelList(const CString& strPath) {
    ModelListResult result;
    // An empty file name (an unknown resource library) names the folder itself: the list is missing.
    if (EndsWithSeparator(strPath))
        return result;
    FILE* pFile = platform::OpenRegularFileStream(platform::NativePath(strPath), kMaxModelListBytes);
    if (!pFile)
        return result;
    result.status = ModelFileStatus::Ok;

    long long nTotal = 0;
    if (fscanf(pFile, "Total=%lld\n", &nTotal) != 1)
        nTotal = 0;
    result.nModels = BoundedModelCount(nTotal);
    result.strDescriptions.SetSize(result.nModels);

    bool bEnd = false;
    for (int i = 0; i < result.nModels; i++) {
        CString strText;
        for (int nLine = 0; nLine < kModelDescriptionLines && !bEnd; nLine++) {
            // A line ends with its line feed or after 42 characters, whichever comes first.
            for (int nChars = 0; nChars < kModelLineChars; nChars++) {
                int ch = fgetc(pFile);
                if (ch == EOF) {
                    bEnd = true;
                    break;
                }
                strText += (char)ch;
                if (ch == '\n')
                    break;
            }
        }
        result.strDescriptions[i] = strText;
    }
    fclose(pFile);
    return result;
}

int ScanCapacityRecord(FILE* pFile, CModelFileRec& work) {
    char szName[kMaxModelNameChars + 1] = {};
    long long v[kCapacityFields - 1] = {};
    int nRead = fscanf(pFile, kCapacityFormat, szName, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                       &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18],
                       &v[19], &v[20], &v[21], &v[22], &v[23], &v[24]);
    if (nRead <= 0)
        return 0;
    work.m_strName = szName;
    // Fields behind the first unreadable or out-of-range one keep the values of the previous model.
    for (int nField = 1; nField < nRead; nField++) {
        long long value = v[nField - 1];
        if (value < 0 || value > kMaxModelCapacity)
            return nField;
        *CountField(work, nField) = (int)value;
    }
    return nRead;
}

CapacityFileResult ReadCapacityFile(const CString& strPath, int nModels, MuRule rule) {
    CapacityFileResult result;
    if (EndsWithSeparator(strPath))
        return result;
    FILE* pFile = platform::OpenRegularFileStream(platform::NativePath(strPath), kMaxCapacityFileBytes);
    if (!pFile)
        return result;
    result.status = ModelFileStatus::Ok;
    result.nModels = BoundedModelCount(nModels);
    if (result.nModels > 0)
        result.pModels = std::make_unique<CModelFileRec[]>((size_t)result.nModels);

    CModelFileRec work; // not cleared between models: a short scan repeats the previous model's values
    for (int i = 0; i < result.nModels; i++) {
        if (ScanCapacityRecord(pFile, work) == kCapacityFields)
            result.nCompleteRecords++;
        CModelFileRec& rec = result.pModels[i];
        rec = work;
        rec.m_nIndex = i;
        rec.m_nMuCount = MuCountFor(rec, rule);
    }
    fclose(pFile);
    return result;
}

bool FitsModel(const CModelFileRec& rec, const CModelNeeds& n) {
    auto atLeast = [](int capacity, int count, int highest) {
        return capacity >= count && capacity >= highest;
    };
    return atLeast(rec.m_nAnalogInput, n.nAnalogInput, n.nAnalogInputMax) &&
           atLeast(rec.m_nAT, n.nAT, n.nATMax) && rec.m_nAQ >= n.nAQ && rec.m_nDR >= n.nDR &&
           atLeast(rec.m_nInput, n.nInput, n.nInputMax) && atLeast(rec.m_nL, n.nL, n.nLMax) &&
           atLeast(rec.m_nOutput, n.nOutput, n.nOutputMax) && atLeast(rec.m_nPWM, n.nPWM, n.nPWMMax) &&
           atLeast(rec.m_nHsInput, n.nHsInput, n.nHsInputMax) && rec.m_nCounter >= n.nCounter &&
           rec.m_nComparator >= n.nComparator && rec.m_nAS >= n.nAS && rec.m_nMD >= n.nMD &&
           rec.m_nPID >= n.nPID && rec.m_nMX >= n.nMX && rec.m_nAR >= n.nAR && rec.m_nRTC >= n.nRTC &&
           rec.m_nTimer >= n.nTimer && rec.m_nX >= n.nX && rec.m_nY >= n.nY && rec.m_nZ >= n.nZ &&
           rec.m_nMuCount >= n.nMu;
}

std::vector<int> FittingModels(const CModelFileRec* pModels, int nModels, const CModelNeeds& needs) {
    std::vector<int> fitting;
    for (int i = 0; pModels && i < nModels; i++)
        if (FitsModel(pModels[i], needs))
            fitting.push_back(i);
    return fitting;
}
