// Reading the text picture files.
#include "tools/panelgen/ArtFile.h"

#include <sstream>
#include <stdexcept>

namespace panelgen {

using toolbargen::Art;
using toolbargen::Raster;

std::vector<ArtEntry> ParseArtFile(const std::string& text, const std::string& fileName) {
    std::vector<ArtEntry> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Drops a trailing CR so that files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream head(line);
        std::string kind;
        ArtEntry entry;
        // A cursor's hot spot or a bitmap's ground letter follows these three fields; a missing
        // field leaves the stream failed.
        head >> kind >> entry.id >> entry.name;
        if (!head || (kind != "bitmap" && kind != "cursor"))
            fail("expected \"bitmap <id> <name> <ground>\" or \"cursor <id> <name> <x> <y>\"");
        entry.bCursor = kind == "cursor";
        char ground = 'w';
        if (entry.bCursor)
            head >> entry.hotX >> entry.hotY;
        else
            head >> ground;
        if (!head)
            fail("the head line lacks a field");
        Art art;
        bool closed = false;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == "end") {
                closed = true;
                break;
            }
            // The first row fixes the width; for example, "kw.." followed by "kw" fails here.
            if (!art.empty() && line.size() != art.front().size())
                fail("a row of another width");
            art.push_back(line);
        }
        if (!closed)
            fail("entry " + std::to_string(entry.id) + " lacks its \"end\"");
        if (art.empty() || art.front().empty())
            fail("entry " + std::to_string(entry.id) + " has no rows");
        const int w = static_cast<int>(art.front().size()), h = static_cast<int>(art.size());
        try {
            if (entry.bCursor) {
                // A cursor is always drawn on a 32 x 32 fuchsia canvas, so smaller rows leave the
                // rest transparent.
                if (w > 32 || h > 32)
                    fail("a cursor is at most 32 x 32");
                if (entry.hotX < 0 || entry.hotY < 0 || entry.hotX >= 32 || entry.hotY >= 32)
                    fail("the hot spot lies outside the cursor");
                entry.image = Raster(32, 32, toolbargen::kFuchsia);
            } else {
                entry.image = Raster(w, h, toolbargen::ArtColour(ground));
            }
            entry.image.Draw(0, 0, art);
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            // A starts-with test: faults that fail() raised inside the try already carry the
            // prefix and pass through unchanged. Raster's own faults, such as an unknown letter,
            // get the prefix added.
            if (what.rfind(fileName, 0) == 0)
                throw;
            fail(what);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace panelgen
