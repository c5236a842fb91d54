#include "platform/testing/PdfProbe.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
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

namespace {

// The objects of a PDF by number: the text between "<n> 0 obj" and its "endobj".
std::map<long, std::string> PdfObjects(const std::string& bytes) {
    std::map<long, std::string> objects;
    for (std::size_t at = 0; (at = bytes.find(" 0 obj", at)) != std::string::npos; at += 6) {
        std::size_t begin = at;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(bytes[begin - 1])))
            --begin;
        if (begin == at || (begin > 0 && bytes[begin - 1] != '\n' && bytes[begin - 1] != '\r'))
            continue;
        const std::size_t body = at + 6, end = bytes.find("endobj", body);
        if (end == std::string::npos)
            break;
        objects[std::stol(bytes.substr(begin, at - begin))] = bytes.substr(body, end - body);
    }
    return objects;
}

// The object numbers of the references "<n> 0 R" in text.
std::vector<long> References(const std::string& text) {
    std::vector<long> out;
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    for (std::size_t i = 0; i + 2 < words.size(); ++i)
        if (words[i + 1] == "0" && (words[i + 2] == "R" || words[i + 2].rfind("R", 0) == 0) &&
            !words[i].empty() && std::isdigit(static_cast<unsigned char>(words[i][0])))
            out.push_back(std::stol(words[i]));
    return out;
}

// The text after a key up to the end of its value: a reference ("4 0 R") or an array ("[ ... ]").
std::string ValueOf(const std::string& dict, const std::string& key) {
    std::size_t at = dict.find(key);
    while (at != std::string::npos && at + key.size() < dict.size() &&
           std::isalpha(static_cast<unsigned char>(dict[at + key.size()])))
        at = dict.find(key, at + 1); // "/Page" is not "/Pages"
    if (at == std::string::npos)
        return {};
    at += key.size();
    while (at < dict.size() && std::isspace(static_cast<unsigned char>(dict[at])))
        ++at;
    if (at < dict.size() && dict[at] == '[') {
        const std::size_t end = dict.find(']', at);
        return end == std::string::npos ? std::string() : dict.substr(at + 1, end - at - 1);
    }
    const std::size_t end = dict.find('R', at);
    return end == std::string::npos ? std::string() : dict.substr(at, end - at + 1);
}

void CollectPages(const std::map<long, std::string>& objects, long node, int depth,
                  std::vector<std::string>& pages) {
    const auto it = objects.find(node);
    if (it == objects.end() || depth > 32)
        return;
    const std::string& dict = it->second;
    if (!ValueOf(dict, "/Kids").empty() || dict.find("/Type /Pages") != std::string::npos) {
        for (long kid : References(ValueOf(dict, "/Kids")))
            CollectPages(objects, kid, depth + 1, pages);
        return;
    }
    std::string content;
    for (long stream : References(ValueOf(dict, "/Contents"))) {
        const auto s = objects.find(stream);
        if (s == objects.end())
            continue;
        for (const std::string& part : PdfStreams(s->second))
            content += part;
    }
    pages.push_back(content);
}

} // namespace

std::vector<std::string> PdfPageContents(const std::string& bytes) {
    const std::map<long, std::string> objects = PdfObjects(bytes);
    for (const auto& [number, dict] : objects)
        if (dict.find("/Type /Catalog") != std::string::npos) {
            std::vector<std::string> pages;
            for (long root : References(ValueOf(dict, "/Pages")))
                CollectPages(objects, root, 0, pages);
            return pages;
        }
    return {};
}

std::string PdfWithoutDates(const std::string& bytes) {
    std::string out = bytes;
    for (const char* key : {"/CreationDate", "/ModDate"})
        for (std::size_t at = 0; (at = out.find(key, at)) != std::string::npos;) {
            at += std::strlen(key);
            const std::size_t open = out.find('(', at), close = out.find(')', at);
            if (open == std::string::npos || close == std::string::npos || close < open || open > at + 2)
                continue;
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(open + 1),
                      out.begin() + static_cast<std::ptrdiff_t>(close), '0');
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
