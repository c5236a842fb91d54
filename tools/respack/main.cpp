// respack: packs one resource library folder into a pack file, or lists what a pack holds.
//   respack --source DIR --output FILE [--extra MANIFEST]... [--depfile FILE]
//   respack --dump FILE
//   respack --command-header LIST --namespace NS --output FILE
// The pack is written to a temporary name and renamed, so a failed run never leaves a half-written pack.

#include "tools/respack/Packer.h"

#include "platform/os/ResourceFormat.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Returns 2 so that a bad command line can be told apart from a failed run, which returns 1.
int Usage() {
    std::cerr << "usage: respack --source DIR --output FILE [--extra MANIFEST]... [--depfile FILE]\n"
                 "       respack --dump FILE\n"
                 "       respack --command-header LIST --namespace NS --output FILE\n";
    return 2;
}

// Make-style escaping of a path in a dependency file.
std::string DepEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// Maps a pack entry's type to the word printed by --dump. Any type not listed here prints as
// "other".
const char* TypeWord(platform::ResourceType type) {
    switch (type) {
        case platform::ResourceType::Cursor:
            return "cursor";
        case platform::ResourceType::Bitmap:
            return "bitmap";
        case platform::ResourceType::Icon:
            return "icon";
        case platform::ResourceType::Menu:
            return "menu";
        case platform::ResourceType::Dialog:
            return "dialog";
        case platform::ResourceType::String:
            return "string";
        case platform::ResourceType::Accelerator:
            return "accelerators";
        case platform::ResourceType::Toolbar:
            return "toolbar";
        default:
            return "other";
    }
}

int Dump(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading up to end of file sets failbit together with eof, so that case is not an error. A
    // file that cannot be opened fails without reaching eof.
    if (!in && !in.eof()) {
        std::cerr << file.string() << ": cannot read\n";
        return 1;
    }
    std::string why;
    // When Parse fails it leaves its reason in why, and that reason is printed after the file
    // name.
    auto view = platform::PackView::Parse(bytes, &why);
    if (!view) {
        std::cerr << file.string() << ": " << why << "\n";
        return 1;
    }
    for (const auto& e : view->Entries()) {
        std::cout << TypeWord(e.type) << " " << e.id << " (" << e.size << " bytes)";
        // Only string entries have their bytes shown. Newline, CR, tab, quote and backslash are
        // escaped and every other byte is written as it is.
        if (e.type == platform::ResourceType::String) {
            auto data = view->Data(e);
            std::cout << " \"";
            for (std::uint8_t b : data) {
                if (b == '\n')
                    std::cout << "\\n";
                else if (b == '\r')
                    std::cout << "\\r";
                else if (b == '\t')
                    std::cout << "\\t";
                else if (b == '"' || b == '\\')
                    std::cout << '\\' << static_cast<char>(b);
                else
                    std::cout << static_cast<char>(b);
            }
            std::cout << "\"";
        }
        std::cout << "\n";
    }
    return 0;
}

// Writes the header of a command list; an unchanged header is left alone, so nothing rebuilds for nothing.
int CommandHeader(const fs::path& list, const std::string& nameSpace, const fs::path& output) {
    std::vector<std::string> errors;
    // Every error is printed before the result is checked, so a failed list reports all its
    // problems in one run.
    auto names = respack::ReadCommandList(list, &errors);
    for (const auto& e : errors)
        std::cerr << "respack: error: " << e << "\n";
    if (!names)
        return 1;
    // Only the list's file name is passed on, not the directory it sits in.
    std::string header = respack::CommandHeader(*names, nameSpace, list.filename().string());
    {
        std::ifstream in(output, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing output reads as an empty string, so is_open is checked as well. Without it, an
        // empty header would count as unchanged and no file would be written.
        if (in.is_open() && old == header)
            return 0;
    }
    fs::path temp = output;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << header;
        if (!out) {
            std::cerr << "respack: error: cannot write " << temp.string() << "\n";
            return 1;
        }
    }
    std::error_code ec;
    // Renaming the finished temporary file over the output means a failed write never replaces a
    // good header.
    fs::rename(temp, output, ec);
    if (ec) {
        std::cerr << "respack: error: cannot write " << output.string() << ": " << ec.message() << "\n";
        // Removes the leftover temporary file after a failed rename. It reuses ec because its
        // error has already been reported.
        fs::remove(temp, ec);
        return 1;
    }
    return 0;
}

} // namespace

// Options may come in any order. A repeated option replaces the earlier value, except --extra,
// which collects every manifest.
int main(int argc, char** argv) {
    respack::Options options;
    fs::path output, depfile, dump, commandList;
    std::string nameSpace;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as this option's value by advancing i. An option that is last on
        // the line yields nullptr, which falls through to Usage.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--source" && (v = value()))
            options.sourceDir = v;
        else if (arg == "--output" && (v = value()))
            output = v;
        else if (arg == "--extra" && (v = value()))
            options.extraManifests.emplace_back(v);
        else if (arg == "--depfile" && (v = value()))
            depfile = v;
        else if (arg == "--dump" && (v = value()))
            dump = v;
        else if (arg == "--command-header" && (v = value()))
            commandList = v;
        else if (arg == "--namespace" && (v = value()))
            nameSpace = v;
        else
            return Usage();
    }
    // --dump is checked first, so it ignores every other option. --command-header comes next, and
    // only then the pack build.
    if (!dump.empty())
        return Dump(dump);
    if (!commandList.empty()) {
        if (nameSpace.empty() || output.empty())
            return Usage();
        return CommandHeader(commandList, nameSpace, output);
    }
    if (options.sourceDir.empty() || output.empty())
        return Usage();

    respack::Result result = respack::BuildPack(options);
    // Warnings and errors are printed before ok is checked, so a failed build still shows every
    // message.
    for (const auto& w : result.warnings)
        std::cerr << "respack: warning: " << w << "\n";
    for (const auto& e : result.errors)
        std::cerr << "respack: error: " << e << "\n";
    if (!result.ok)
        return 1;

    fs::path temp = output;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.pack.data()),
                  static_cast<std::streamsize>(result.pack.size()));
        if (!out) {
            std::cerr << "respack: error: cannot write " << temp.string() << "\n";
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(temp, output, ec);
    if (ec) {
        std::cerr << "respack: error: cannot write " << output.string() << ": " << ec.message() << "\n";
        fs::remove(temp, ec);
        return 1;
    }
    // The dependency file is written only after the pack has been renamed into place. Its target
    // is the output path as given, and each input is made absolute and normalised so that it does
    // not depend on the directory respack ran in.
    if (!depfile.empty()) {
        std::ofstream dep(depfile, std::ios::trunc);
        dep << DepEscape(output.string()) << ":";
        for (const auto& input : result.inputs)
            dep << " \\\n  " << DepEscape(fs::absolute(input).lexically_normal().string());
        dep << "\n";
    }
    return 0;
}
