// The resource packer: reads a library's text sources and BMP images (and manifests generated at build
// time) and lays them out as one pack file. It is strict: an unknown word, a duplicate id or a damaged
// image is an error with its file and line, and no pack is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace respack {

struct Options {
    std::filesystem::path sourceDir;                   // resources/<library>/
    std::vector<std::filesystem::path> extraManifests; // generated *.txt files, paths relative to each
};

struct Result {
    bool ok = false;
    std::vector<std::uint8_t> pack;  // the pack bytes when ok
    std::vector<std::string> errors; // "file:line: message"
    std::vector<std::string> warnings;
    std::vector<std::filesystem::path> inputs; // every file read, for the build's dependency file
};

Result BuildPack(const Options& options);

// One line of a library's command list (a source whose name starts with "command"): the command's name, its
// id, whether the name is the framework's (defined in platform/ui/CommandIds.h, only checked against the
// list) and whether it is meant to share its id with a name above it.
struct CommandName {
    std::string name;
    std::uint32_t id = 0;
    bool framework = false;
    bool alias = false;
    int line = 0;
};

// Reads and checks a command list: names are upper-case identifiers, each named once; ids 1-65535, each
// named once unless the later name says `alias`. Errors read "file:line: message"; nothing when any.
std::optional<std::vector<CommandName>> ReadCommandList(const std::filesystem::path& file,
                                                        std::vector<std::string>* errors);

// The C++ header of a command list: the program's own names as constants of `nameSpace`, the framework's
// names checked by static_assert against platform/ui/CommandIds.h, and a table of every name with its id.
std::string CommandHeader(const std::vector<CommandName>& names, const std::string& nameSpace,
                          const std::string& listName);

// Reads a .bmp file's bytes and returns the packed DIB (BITMAPINFOHEADER, colour table, bits): the file
// header is dropped, a V4/V5 header is reduced to the 40-byte one, and the result is checked.
std::optional<std::vector<std::uint8_t>> PackedDibFromBmp(const std::vector<std::uint8_t>& file,
                                                          std::string* why);

// Converts UTF-8 source text to the programs' code page (GB18030); nothing when the input is not UTF-8.
std::optional<std::string> Utf8ToGb18030(const std::string& utf8);

} // namespace respack
