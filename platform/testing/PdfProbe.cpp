#include "platform/testing/PdfProbe.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace {

// The standard output of a command line made of our own fixed arguments and file names we made.
std::string Capture(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool Inflate(const std::string& in, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char buf[1 << 15];
    int ret;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        ret = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (ret == Z_OK);
    inflateEnd(&z);
    return ret == Z_STREAM_END;
}

} // namespace

std::string PopplerTool(const char* name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

std::string PdfPageText(const std::string& pdf, int page) {
    const std::string tool = PopplerTool("pdftotext");
    if (tool.empty())
        return {};
    const std::string n = std::to_string(page);
    return Capture(tool + " -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " - 2>/dev/null");
}

std::vector<PdfWord> PdfPageWords(const std::string& pdf, int page) {
    std::vector<PdfWord> words;
    const std::string tool = PopplerTool("pdftotext");
    if (tool.empty())
        return words;
    const std::string n = std::to_string(page);
    const std::string html =
        Capture(tool + " -bbox -f " + n + " -l " + n + " " + Quoted(pdf) + " - 2>/dev/null");
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>, the text with &amp; &lt; &gt; &quot;.
    auto number = [&html](std::size_t from, std::size_t to, const char* name) {
        const std::size_t at = html.find(std::string(name) + "=\"", from);
        return at < to ? std::atof(html.c_str() + at + std::strlen(name) + 2) : 0.0;
    };
    for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        const std::size_t open = html.find('>', at), close = html.find("</word>", at);
        if (open == std::string::npos || close == std::string::npos || close < open)
            break;
        PdfWord w;
        w.xMin = number(at, open, "xMin");
        w.yMin = number(at, open, "yMin");
        w.xMax = number(at, open, "xMax");
        w.yMax = number(at, open, "yMax");
        const std::string raw = html.substr(open + 1, close - open - 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '&') {
                const std::size_t semi = raw.find(';', i);
                const std::string entity = semi == std::string::npos ? "" : raw.substr(i, semi - i + 1);
                const char c = entity == "&amp;"    ? '&'
                               : entity == "&lt;"   ? '<'
                               : entity == "&gt;"   ? '>'
                               : entity == "&quot;" ? '"'
                                                    : 0;
                if (c != 0) {
                    w.text += c;
                    i = semi;
                    continue;
                }
            }
            w.text += raw[i];
        }
        words.push_back(std::move(w));
    }
    return words;
}

std::optional<Surface> RenderPdfPage(const std::string& pdf, int page, int dpi, bool antialias,
                                     const std::string& pngPrefix) {
    const std::string tool = PopplerTool("pdftoppm");
    if (tool.empty())
        return std::nullopt;
    const std::string n = std::to_string(page);
    const std::string aa = antialias ? "" : " -aa no -aaVector no";
    const std::string cmd = tool + " -r " + std::to_string(dpi) + aa + " -f " + n + " -l " + n +
                            " -singlefile -png " + Quoted(pdf) + " " + Quoted(pngPrefix + "-" + n);
    if (std::system(cmd.c_str()) != 0)
        return std::nullopt;
    return Surface::LoadPng(pngPrefix + "-" + n + ".png");
}

std::vector<std::string> PdfStreams(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = bytes.find("stream", at)) != std::string::npos) {
        if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0) {
            at += 6;
            continue;
        }
        std::size_t start = at + 6;
        if (start < bytes.size() && bytes[start] == '\r')
            ++start;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
        const std::size_t end = bytes.find("endstream", start);
        if (end == std::string::npos)
            break;
        const std::string raw = bytes.substr(start, end - start);
        std::string inflated;
        out.push_back(Inflate(raw, inflated) ? inflated : raw);
        at = end + 9;
    }
    return out;
}

PdfContentCounts CountPdfContent(const std::string& bytes) {
    PdfContentCounts c;
    for (std::size_t at = 0; (at = bytes.find("/Subtype /Image", at)) != std::string::npos; ++at)
        ++c.images;
    for (const std::string& s : PdfStreams(bytes)) {
        // Path operators stand between white space; a text show may follow its operand directly ("]TJ").
        std::istringstream in(s);
        std::string word;
        while (in >> word) {
            if (word == "f" || word == "f*" || word == "S" || word == "s" || word == "B" || word == "B*" ||
                word == "b" || word == "b*")
                ++c.paths;
            else if (word.size() >= 2 && word[word.size() - 2] == 'T' &&
                     (word.back() == 'J' || word.back() == 'j') &&
                     (word.size() == 2 || word[word.size() - 3] == ']' || word[word.size() - 3] == ')' ||
                      word[word.size() - 3] == '>'))
                ++c.textShows;
        }
    }
    return c;
}

} // namespace platform
