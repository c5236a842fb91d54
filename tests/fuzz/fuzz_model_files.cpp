// The model files' readers: the model list (.spe) and the capacity file (.typ), read from a file as the
// editors read them (through the layer's text-mode stream). Input: byte 0 chooses the reader (bit 0: capacity
// file) and, for the capacity file, byte 1 (plus 256 with bit 1 of byte 0) is the model count the list gave;
// the rest is the file. Seeds: the brand's generated model list and both capacity files.
#include "FuzzSupport.h"

#include "common/controls/ModelFiles.h"
#include "tools/datagen/ModelFiles.h"

#include <span>

namespace {

std::string Header(bool capacity, int models) {
    std::string h(1, char(capacity ? 1 | (models >= 256 ? 2 : 0) : 0));
    if (capacity)
        h += char(models & 0xFF);
    return h;
}

quarnfuzz::Seeds MakeSeeds() {
    const auto& codes = datagen::kDravikModelCodes;
    std::vector<datagen::ModelRecord> plain, older;
    for (std::uint8_t code : codes) {
        plain.push_back(datagen::PlainCapacity(code));
        older.push_back(datagen::OlderFirmwareCapacity(plain.back()));
    }
    const int n = int(codes.size());
    return {
        {"list.spe", Header(false, 0) + datagen::ModelListText(std::span<const std::uint8_t>(codes))},
        {"plain.typ", Header(true, n) + datagen::CapacityFileText(plain)},
        {"older.typ", Header(true, n) + datagen::CapacityFileText(older)},
        // More models than the file holds: the last record repeats.
        {"short.typ", Header(true, n + 3) + datagen::CapacityFileText(plain)},
    };
}

void CheckList(const ModelListResult& r) {
    if (r.status != ModelFileStatus::Ok)
        quarnfuzz::Fail("an existing model list is reported missing");
    if (r.nModels < 0 || r.nModels > kMaxModels || r.strDescriptions.GetSize() != r.nModels)
        quarnfuzz::Fail("the model count is out of bounds or does not match the descriptions");
    for (int i = 0; i < r.nModels; ++i)
        if (r.strDescriptions[i].GetLength() > kModelDescriptionLines * kModelLineChars)
            quarnfuzz::Fail("a description is longer than its eleven lines");
}

void CheckCapacities(const CapacityFileResult& r, int nAsked) {
    if (r.status != ModelFileStatus::Ok)
        quarnfuzz::Fail("an existing capacity file is reported missing");
    const int expected = nAsked < 0 || nAsked > kMaxModels ? 0 : nAsked;
    if (r.nModels != expected || (expected > 0) != bool(r.pModels) || r.nCompleteRecords < 0 ||
        r.nCompleteRecords > r.nModels)
        quarnfuzz::Fail("the record count is not the bounded model count");
    for (int i = 0; i < r.nModels; ++i) {
        const CModelFileRec& m = r.pModels[i];
        if (m.m_nIndex != i || m.m_strName.GetLength() > kMaxModelNameChars)
            quarnfuzz::Fail("a record's index or name is wrong");
        const int counts[] = {m.m_nInput,      m.m_nAnalogInput, m.m_nOutput, m.m_nX,       m.m_nY,
                              m.m_nZ,          m.m_nL,           m.m_nH,      m.m_nMarker,  m.m_nNMarker,
                              m.m_nPWM,        m.m_nShift,       m.m_nRTC,    m.m_nTimer,   m.m_nCounter,
                              m.m_nComparator, m.m_nAS,          m.m_nMD,     m.m_nHsInput, m.m_nPID,
                              m.m_nMX,         m.m_nAR,          m.m_nAT,     m.m_nAQ,      m.m_nDR};
        for (int c : counts)
            if (c < 0 || c > kMaxModelCapacity)
                quarnfuzz::Fail("a capacity is outside 0..255");
        if (m.m_nMuCount != MuCountFor(m, MuRule::FromL))
            quarnfuzz::Fail("the MU count does not follow the rule");
    }
    // What the model dialog does with the records.
    CModelNeeds needs;
    needs.nInput = 4;
    needs.nTimer = 2;
    for (int i : FittingModels(r.pModels.get(), r.nModels, needs))
        if (i < 0 || i >= r.nModels)
            quarnfuzz::Fail("a fitting model index is out of range");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    quarnfuzz::SeedEmptyCorpusFolders(*argc, *argv, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quarnfuzz::ByteReader in(data, size);
    const uint8_t mode = in.Byte();
    const bool capacity = mode & 1;
    const int nModels = capacity ? in.Byte() + ((mode & 2) ? 256 : 0) : 0;
    const std::filesystem::path file = quarnfuzz::ScratchFolder() / (capacity ? "LORVO.typ" : "LORVO.spe");
    if (!quarnfuzz::WriteFileBytes(file, in.Rest()))
        quarnfuzz::Fail("cannot write the input file");
    if (capacity)
        CheckCapacities(ReadCapacityFile(file.c_str(), nModels, MuRule::FromL), nModels);
    else
        CheckList(ReadModelList(file.c_str()));
    return 0;
}
