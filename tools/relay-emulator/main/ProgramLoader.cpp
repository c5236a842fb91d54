#include "tools/relay-emulator/main/ProgramLoader.h"

#include "fbd/app/DocData.h"
#include "fbd/app/Globals.h"
#include "fbd/blocks/BlockView.h"
#include "fbd/link/image/ProgramImage.h"
#include "fbd/link/image/ProgramImageOld.h"
#include "lad/link/image/LadImageOld.h"
#include "lad/link/transfer/OnlineCommands.h"
#include "lad/program/CliFile.h"
#include "platform/core/File.h"
#include "platform/os/Resource.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace relayemu {

namespace {

// The records through the relay as a Write sends them; false at the first it does not take.
bool Feed(Relay& relay, const std::vector<std::string>& frames, std::string& error) {
    for (const std::string& f : frames) {
        const Outgoing out = relay.HandleFrame(f);
        if (out.bytes.size() < 8 || out.bytes[1] != kReplyMark) {
            error = "the relay refused the record " + FrameForLog(f);
            return false;
        }
    }
    return true;
}

bool LoadProject(Relay& relay, std::vector<BYTE>& bytes, const std::string& programFolder,
                 std::vector<std::string>& frames, std::string& error) {
    // The project reader takes its model files and message texts from the program folder.
    static HINSTANCE pack = nullptr;
    if (pack == nullptr)
        pack = ::LoadLibrary(CString(programFolder.c_str()) + "\\" + fbd::g_strResourceDll);
    if (pack == nullptr) {
        error = "the resource library " + std::string(fbd::g_strResourceDll.GetString()) + " is not in " +
                programFolder;
        return false;
    }
    AfxSetResourceHandle(pack);
    fbd::g_strAppDir = programFolder.c_str();
    // What the reader would show the user becomes the loader's error text.
    struct KeepText : IMessageSink {
        CString text;
        void ShowMessage(const CString& strText, const CString&, CWnd*) override { text = strText; }
    } shown;

    fbd::CFbdDocData doc;
    doc.m_pMessageSink = &shown;
    fbd::CFbdProgramData program;
    fbd::ProjectReadStatus status = fbd::ProjectReadStatus::ModelFilesMissing;
    if (doc.ReadModelFiles()) {
        CMemFile file(bytes.data(), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        status = doc.ReadProject(ar, program);
    }
    if (status != fbd::ProjectReadStatus::Ok) {
        error = std::string(fbd::ProjectReadMessage(status).GetString());
        if (error.empty())
            error = shown.text.GetString();
        for (char& c : error)
            if (c == '\n')
                c = ' ';
        return false;
    }

    const RelayConfig config = relay.With([](RelayState& s) { return s.config; });
    fbd::image::ImageTarget target;
    target.nStation = config.station;
    target.chBrand = config.brand;
    target.fFirmware = (float)std::atof(config.firmware.c_str());
    target.strFirmwareText = config.firmware.c_str();
    // The relay keeps its own station number.
    target.nDocStation = config.station;
    std::vector<fbd::image::ImageFrame> records;
    fbd::image::ImageError imageError;
    const bool built = target.fFirmware > 2.5f
                           ? fbd::image::CProgramImage(program, target).BuildRecords(records, imageError)
                           : fbd::image::CProgramImageOld(program, target).BuildRecords(records, imageError);
    if (!built) {
        error = std::string("the program cannot be written to this relay: ") + imageError.strText.GetString();
        if (!imageError.strBlock.IsEmpty())
            error += std::string(" (") + imageError.strBlock.GetString() + ")";
        return false;
    }
    for (const auto& r : records)
        frames.push_back(r.bytes);
    return true;
}

// A QuarnLAD project (.cli): its program as the ladder records a Write sends to this relay's generation; the
// relay takes them in ladder edit mode.
bool LoadLadderProject(Relay& relay, std::vector<BYTE>& bytes, std::vector<std::string>& frames, std::string& error) {
    lad::CLadProgram program;
    lad::CliDocFields doc;
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    const lad::CliReadResult read = lad::ReadCliProject(ar, program, doc);
    if (!read.Ok()) {
        error = std::string(lad::CliReadMessage(read.status).GetString());
        for (char& c : error)
            if (c == '\n')
                c = ' ';
        return false;
    }
    const RelayConfig config = relay.With([](RelayState& s) { return s.config; });
    lad::image::ImageTarget target;
    target.nStation = config.station;
    target.cBrand = config.brand;
    target.strFirmware = config.firmware.c_str();
    target.nModelCode = config.modelCode;
    target.used = lad::transfer::UsageOfProgram(program);
    const std::vector<lad::image::ImageFrame> records =
        lad::image::TakesOlderImage(target.strFirmware) ? lad::image::CLadOldImageWriter(program, target).BuildAll()
                                                        : lad::image::CLadImageWriter(program, target).BuildAll();
    for (const auto& r : records)
        frames.push_back(r.bytes);
    relay.SetLadderMode(true);
    return true;
}

bool IsLadderProject(const std::vector<BYTE>& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "QUARNLAD", 8) == 0;
}

} // namespace

bool LoadProgramFile(Relay& relay, const std::string& path, const std::string& programFolder,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = path + " is empty";
        return false;
    }
    std::vector<std::string> frames;
    if (bytes[0] == (BYTE)kStx) {
        // A saved image: whole request frames and nothing else.
        FrameAssembler assembler;
        frames = assembler.Add((const char*)bytes.data(), bytes.size());
        if (assembler.NoiseBytes() != 0 || !assembler.Empty()) {
            error = path + " is damaged: it holds bytes that belong to no record";
            return false;
        }
        // Program records only: an image does not start, stop or clear the relay.
        static const char* const kRecords[] = {"DW", "OW", "PW", "HW", "UW", "EW", "IW", "AW", "PA", "LW", "lW", "FW", "GW"};
        for (const std::string& f : frames) {
            bool record = false;
            for (const char* letters : kRecords)
                record = record || (f.size() > 7 && f.compare(5, 2, letters) == 0);
            if (!record) {
                error = path + " is damaged: " + FrameForLog(f) + " is no program record";
                return false;
            }
        }
    } else if (IsLadderProject(bytes)) {
        if (!LoadLadderProject(relay, bytes, frames, error)) {
            error = path + ": " + error;
            return false;
        }
    } else if (!LoadProject(relay, bytes, programFolder, frames, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!Feed(relay, frames, error)) {
        relay.With([](RelayState& s) {
            s.image.clear();
            s.programEnded = false;
        });
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace relayemu
