// Source parsing and pack building. Each source file is tokenised (numbers, quoted strings, words, braces,
// '#' comments) and parsed by the grammar its name selects (strings*.txt, dialog*.txt, menu*.txt, ...);
// docs/resources.md describes the grammars. Parse errors are thrown as SourceError and reported per file.

#include "tools/respack/Packer.h"

#include "platform/os/ResourceFormat.h"
#include "platform/os/ResourceStyles.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace respack {

namespace fs = std::filesystem;
using platform::ResourceType;

namespace {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// ---------------------------------------------------------------------------------------------------------
// Tokens

enum class TokenKind { Number, String, Word, LBrace, RBrace, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // Word and Number: as written; String: the resource bytes (GB18030)
    std::string raw;  // String: the UTF-8 text with escapes applied (used for file names)
    std::int64_t number = 0;
    int line = 0;
};

std::optional<std::int64_t> ParseNumber(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size())
        return std::nullopt;
    int base = 10;
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        int digit;
        char c = s[i];
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFll)
            return std::nullopt;
    }
    return negative ? -value : value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Lexer {
public:
    Lexer(const std::string& text, std::string fileName) : m_text(text), m_file(std::move(fileName)) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        for (;;) {
            SkipSpaceAndComments();
            Token t;
            t.line = m_line;
            if (m_pos >= m_text.size()) {
                tokens.push_back(t);
                return tokens;
            }
            char c = m_text[m_pos];
            if (c == '{' || c == '}') {
                t.kind = c == '{' ? TokenKind::LBrace : TokenKind::RBrace;
                t.text = std::string(1, c);
                ++m_pos;
            } else if (c == '"') {
                ReadString(t);
            } else {
                std::size_t start = m_pos;
                while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])) &&
                       m_text[m_pos] != '#' && m_text[m_pos] != '"' && m_text[m_pos] != '{' &&
                       m_text[m_pos] != '}')
                    ++m_pos;
                t.text = m_text.substr(start, m_pos - start);
                if (auto n = ParseNumber(t.text)) {
                    t.kind = TokenKind::Number;
                    t.number = *n;
                } else {
                    t.kind = TokenKind::Word;
                }
            }
            tokens.push_back(std::move(t));
        }
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw SourceError(m_file + ":" + std::to_string(m_line) + ": " + message);
    }

    void SkipSpaceAndComments() {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '#') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    // A C-style quoted string. Literal text is UTF-8 and converted to GB18030; \xNN escapes are bytes
    // already in the target code page and are kept as they are.
    void ReadString(Token& t) {
        t.kind = TokenKind::String;
        ++m_pos;
        std::string literal;
        auto flush = [&] {
            if (literal.empty())
                return;
            auto converted = Utf8ToGb18030(literal);
            if (!converted)
                Fail("text is not valid UTF-8 or has no GB18030 form");
            t.text += *converted;
            t.raw += literal;
            literal.clear();
        };
        for (;;) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                Fail("string not closed on its line");
            char c = m_text[m_pos++];
            if (c == '"')
                break;
            if (c != '\\') {
                literal += c;
                continue;
            }
            if (m_pos >= m_text.size())
                Fail("string not closed on its line");
            char e = m_text[m_pos++];
            switch (e) {
                case 'n':
                    literal += '\n';
                    break;
                case 'r':
                    literal += '\r';
                    break;
                case 't':
                    literal += '\t';
                    break;
                case '\\':
                    literal += '\\';
                    break;
                case '"':
                    literal += '"';
                    break;
                case '\'':
                    literal += '\'';
                    break;
                case 'x': {
                    int hi = m_pos < m_text.size() ? HexDigit(m_text[m_pos]) : -1;
                    int lo = m_pos + 1 < m_text.size() ? HexDigit(m_text[m_pos + 1]) : -1;
                    if (hi < 0 || lo < 0)
                        Fail("\\x needs exactly two hex digits");
                    m_pos += 2;
                    flush();
                    char byte = static_cast<char>(hi * 16 + lo);
                    t.text += byte;
                    t.raw += byte;
                    break;
                }
                default:
                    Fail(std::string("unknown escape \\") + e);
            }
        }
        flush();
    }

    const std::string& m_text;
    std::string m_file;
    std::size_t m_pos = 0;
    int m_line = 1;
};

// ---------------------------------------------------------------------------------------------------------
// The pack under construction, with where each resource came from.

struct Collected {
    platform::PackWriter writer;
    std::map<std::pair<int, std::uint32_t>, std::string> origin;
    std::map<std::uint32_t, platform::ToolbarTemplate> toolbars;
    std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> bitmapSizes;
    std::vector<std::pair<std::string, std::uint32_t>> imageRefs; // where, bitmap or icon id used by dialogs
    std::vector<fs::path> inputs;
    // The library's command list, when it has one: menus, accelerators and toolbars then name their
    // commands instead of numbering them.
    bool hasCommandList = false;
    std::map<std::string, std::uint32_t> commandIds;
    std::map<std::uint32_t, std::string> commandNames; // the first name of each id
};

const char* TypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Cursor:
            return "cursor";
        case ResourceType::Bitmap:
            return "bitmap";
        case ResourceType::Icon:
            return "icon";
        case ResourceType::Menu:
            return "menu";
        case ResourceType::Dialog:
            return "dialog";
        case ResourceType::String:
            return "string";
        case ResourceType::Accelerator:
            return "accelerator table";
        case ResourceType::Toolbar:
            return "toolbar";
        default:
            return "resource";
    }
}

class Parser {
public:
    Parser(std::vector<Token> tokens, fs::path file, Collected& out)
        : m_tokens(std::move(tokens)), m_file(std::move(file)), m_name(m_file.string()), m_out(out) {}

    void Strings() {
        while (!AtEnd()) {
            Token idToken = Peek();
            std::uint32_t id = Id("string id");
            if (Peek().kind != TokenKind::String)
                Fail("string " + std::to_string(id) + " needs a quoted text");
            std::string text;
            while (Peek().kind == TokenKind::String)
                text += Next().text;
            Add(ResourceType::String, id, std::vector<std::uint8_t>(text.begin(), text.end()), idToken.line);
        }
    }

    void Dialogs() {
        while (!AtEnd()) {
            ExpectWord("dialog");
            int line = Peek().line;
            std::uint32_t id = Id("dialog id");
            platform::DialogTemplate d;
            d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
            bool haveRect = false;
            Expect(TokenKind::LBrace, "'{'");
            while (Peek().kind != TokenKind::RBrace) {
                std::string key = ExpectAnyWord("a dialog statement");
                if (key == "caption") {
                    d.caption = ExpectString("caption text");
                } else if (key == "style") {
                    d.style = Style(0);
                } else if (key == "exstyle") {
                    d.exStyle = Style(0);
                } else if (key == "font") {
                    d.fontSize = static_cast<std::int32_t>(Int("font size", 1, 72));
                    d.fontFace = ExpectString("font face");
                } else if (key == "rect") {
                    d.x = Coordinate();
                    d.y = Coordinate();
                    d.cx = Extent();
                    d.cy = Extent();
                    haveRect = true;
                } else if (key == "control") {
                    d.controls.push_back(Control(id));
                } else {
                    FailPrevious("unknown dialog statement '" + key + "'");
                }
            }
            Next();
            if (!haveRect)
                Fail("dialog " + std::to_string(id) + " has no rect", line);
            std::vector<std::int32_t> seen;
            for (const auto& c : d.controls) {
                if (c.id == -1)
                    continue;
                if (std::find(seen.begin(), seen.end(), c.id) != seen.end())
                    Fail("dialog " + std::to_string(id) + " holds control id " + std::to_string(c.id) +
                             " twice",
                         line);
                seen.push_back(c.id);
            }
            Add(ResourceType::Dialog, id, platform::EncodeDialog(d), line);
        }
    }

    void Menus() {
        while (!AtEnd()) {
            ExpectWord("menu");
            int line = Peek().line;
            std::uint32_t id = Id("menu id");
            platform::MenuTemplate menu;
            MenuBody(menu.items, 1);
            Add(ResourceType::Menu, id, platform::EncodeMenu(menu), line);
        }
    }

    void Accelerators() {
        while (!AtEnd()) {
            ExpectWord("accelerators");
            int line = Peek().line;
            std::uint32_t id = Id("accelerator table id");
            platform::AcceleratorTable table;
            Expect(TokenKind::LBrace, "'{'");
            while (Peek().kind != TokenKind::RBrace) {
                platform::AcceleratorEntry e = Key();
                e.command = static_cast<std::uint16_t>(CommandId("command id"));
                for (const auto& other : table.entries)
                    if (other.key == e.key && other.flags == e.flags)
                        FailPrevious("the same key appears twice in accelerator table " + std::to_string(id));
                table.entries.push_back(e);
            }
            Next();
            Add(ResourceType::Accelerator, id, platform::EncodeAccelerators(table), line);
        }
    }

    void Toolbars() {
        while (!AtEnd()) {
            ExpectWord("toolbar");
            int line = Peek().line;
            std::uint32_t id = Id("toolbar id");
            platform::ToolbarTemplate t;
            t.buttonWidth = static_cast<std::int32_t>(Int("button width", 1, 256));
            t.buttonHeight = static_cast<std::int32_t>(Int("button height", 1, 256));
            t.bitmapId = id;
            if (IsWord("bitmap")) {
                Next();
                t.bitmapId = Id("bitmap id");
            }
            Expect(TokenKind::LBrace, "'{'");
            while (Peek().kind != TokenKind::RBrace) {
                if (IsWord("separator")) {
                    Next();
                    t.buttons.push_back(0);
                } else {
                    std::uint32_t command = CommandId("button command id");
                    if (command == 0)
                        FailPrevious("command id 0 is reserved for separators");
                    t.buttons.push_back(command);
                }
            }
            Next();
            Add(ResourceType::Toolbar, id, platform::EncodeToolbar(t), line);
            m_out.toolbars[id] = t;
        }
    }

    void Bitmaps() {
        while (!AtEnd()) {
            int line = Peek().line;
            std::uint32_t id = Id("bitmap id");
            fs::path path = Path("bitmap file");
            std::vector<std::uint8_t> dib = LoadDib(path, line);
            auto info = platform::ParsePackedDib(dib);
            m_out.bitmapSizes[id] = {info->width, info->height};
            Add(ResourceType::Bitmap, id, std::move(dib), line);
        }
    }

    void Cursors() {
        while (!AtEnd()) {
            int line = Peek().line;
            std::uint32_t id = Id("cursor id");
            fs::path path = Path("cursor image");
            platform::CursorData cursor;
            cursor.hotspotX = static_cast<std::int32_t>(Int("hot spot x", 0, 255));
            cursor.hotspotY = static_cast<std::int32_t>(Int("hot spot y", 0, 255));
            std::optional<std::uint32_t> key = TransparentOption();
            cursor.picture = Picture(path, key, line);
            auto info = platform::ParsePackedDib(cursor.picture.image);
            if (cursor.hotspotX >= info->width || cursor.hotspotY >= info->height)
                Fail("hot spot outside the cursor image", line);
            Add(ResourceType::Cursor, id, platform::EncodeCursor(cursor), line);
        }
    }

    void Icons() {
        while (!AtEnd()) {
            int line = Peek().line;
            std::uint32_t id = Id("icon id");
            std::vector<fs::path> paths;
            while (Peek().kind == TokenKind::String ||
                   (Peek().kind == TokenKind::Word && !IsWord("transparent")))
                paths.push_back(Path("icon image"));
            if (paths.empty())
                Fail("icon " + std::to_string(id) + " needs at least one image", line);
            std::optional<std::uint32_t> key = TransparentOption();
            platform::IconData icon;
            for (const auto& path : paths)
                icon.images.push_back(Picture(path, key, line));
            Add(ResourceType::Icon, id, platform::EncodeIcon(icon), line);
        }
    }

private:
    // An error at the token about to be read, or at the given line.
    [[noreturn]] void Fail(const std::string& message, int line = -1) const {
        int at = line >= 0 ? line : Peek().line;
        throw SourceError(m_name + ":" + std::to_string(at) + ": " + message);
    }
    // An error in the token just read.
    [[noreturn]] void FailPrevious(const std::string& message) const { Fail(message, m_lastLine); }

    const Token& Peek() const { return m_tokens[m_pos]; }
    Token Next() {
        Token t = m_tokens[m_pos];
        m_lastLine = t.line;
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
        return t;
    }
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    bool IsWord(const char* word) const { return Peek().kind == TokenKind::Word && Peek().text == word; }

    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case TokenKind::End:
                return "end of file";
            case TokenKind::String:
                return "a quoted text";
            default:
                return "'" + t.text + "'";
        }
    }

    void Expect(TokenKind kind, const char* what) {
        if (Peek().kind != kind)
            Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
        Next();
    }
    void ExpectWord(const char* word) {
        if (!IsWord(word))
            Fail(std::string("expected '") + word + "', found " + Describe(Peek()));
        Next();
    }
    std::string ExpectAnyWord(const char* what) {
        if (Peek().kind != TokenKind::Word)
            Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
        return Next().text;
    }
    std::string ExpectString(const char* what) {
        if (Peek().kind != TokenKind::String)
            Fail(std::string("expected ") + what + " (a quoted text), found " + Describe(Peek()));
        return Next().text;
    }
    std::int64_t Int(const char* what, std::int64_t lo, std::int64_t hi) {
        if (Peek().kind != TokenKind::Number)
            Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
        std::int64_t v = Peek().number;
        if (v < lo || v > hi)
            Fail(std::string(what) + " " + Peek().text + " is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
        Next();
        return v;
    }
    std::uint32_t Id(const char* what) { return static_cast<std::uint32_t>(Int(what, 0, 0xFFFF)); }
    // A command of a menu item, accelerator or toolbar button: its name from the library's command list, or
    // a number in a library without one.
    std::uint32_t CommandId(const char* what) {
        if (Peek().kind == TokenKind::Word) {
            auto it = m_out.commandIds.find(Peek().text);
            if (it == m_out.commandIds.end())
                Fail("unknown command name '" + Peek().text + "'" +
                     (m_out.hasCommandList ? " (not in the command list)"
                                           : " (this library has no command list)"));
            Next();
            return it->second;
        }
        if (m_out.hasCommandList && Peek().kind == TokenKind::Number) {
            auto it = m_out.commandNames.find(static_cast<std::uint32_t>(Peek().number));
            if (it != m_out.commandNames.end())
                Fail("command " + Peek().text + " is written as a number; write its name " + it->second);
            if (Peek().number != 0)
                Fail("command " + Peek().text + " has no name; add it to the command list");
        }
        return Id(what);
    }
    std::int32_t Coordinate() { return static_cast<std::int32_t>(Int("coordinate", -32768, 32767)); }
    std::int32_t Extent() { return static_cast<std::int32_t>(Int("width or height", 0, 32767)); }

    // A style expression: names or numbers joined by '|'; "~NAME" removes bits (from the implied ones).
    std::uint32_t Style(std::uint32_t implied) {
        if (Peek().kind != TokenKind::Word && Peek().kind != TokenKind::Number)
            Fail("expected a style expression, found " + Describe(Peek()));
        return EvaluateStyle(Next().text, implied);
    }
    std::uint32_t EvaluateStyle(const std::string& expr, std::uint32_t implied) {
        std::uint32_t set = 0, clear = 0;
        std::size_t start = 0;
        while (start <= expr.size()) {
            std::size_t bar = expr.find('|', start);
            std::string term = expr.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            bool negate = !term.empty() && term[0] == '~';
            if (negate)
                term.erase(0, 1);
            std::uint32_t value;
            if (auto n = ParseNumber(term); n && *n >= 0)
                value = static_cast<std::uint32_t>(*n);
            else if (auto v = platform::LookupResourceConstant(term))
                value = *v;
            else
                FailPrevious("unknown style constant '" + term + "' in '" + expr + "'");
            (negate ? clear : set) |= value;
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        return (implied | set) & ~clear;
    }

    platform::DialogControl Control(std::uint32_t dialogId) {
        platform::DialogControl c;
        int line = Peek().line;
        if (Peek().kind == TokenKind::Word || Peek().kind == TokenKind::String)
            c.className = Next().text;
        else
            Fail("expected a control class name, found " + Describe(Peek()));
        if (c.className.empty())
            FailPrevious("empty control class name");
        c.id = static_cast<std::int32_t>(Int("control id", -1, 0xFFFF));
        c.text = ExpectString("control text");
        c.x = Coordinate();
        c.y = Coordinate();
        c.cx = Extent();
        c.cy = Extent();
        c.style = WS_CHILD | WS_VISIBLE;
        static const char* const keywords[] = {"control", "caption", "style", "exstyle",
                                               "font",    "rect",    "image", "items"};
        auto isKeyword = [&] {
            return Peek().kind == TokenKind::Word &&
                   std::find_if(std::begin(keywords), std::end(keywords),
                                [&](const char* k) { return Peek().text == k; }) != std::end(keywords);
        };
        if ((Peek().kind == TokenKind::Word && !isKeyword()) || Peek().kind == TokenKind::Number)
            c.style = Style(WS_CHILD | WS_VISIBLE);
        for (;;) {
            if (IsWord("exstyle")) {
                Next();
                c.exStyle = Style(0);
            } else if (IsWord("image")) {
                Next();
                c.imageId = Id("image id");
                if (c.imageId == 0)
                    FailPrevious("image id 0 means no image");
                m_out.imageRefs.push_back(
                    {m_name + ":" + std::to_string(line) + ": dialog " + std::to_string(dialogId),
                     c.imageId});
            } else if (IsWord("items")) {
                Next();
                if (Peek().kind != TokenKind::String)
                    Fail("'items' needs at least one quoted text");
                while (Peek().kind == TokenKind::String)
                    c.items.push_back(Next().text);
            } else {
                break;
            }
        }
        return c;
    }

    std::vector<std::string> ItemFlags(platform::MenuItem& item) {
        std::vector<std::string> flags;
        for (;;) {
            if (IsWord("grayed")) {
                item.grayed = true;
            } else if (IsWord("checked")) {
                item.checked = true;
            } else if (IsWord("disabled")) {
                item.disabled = true;
            } else {
                return flags;
            }
            flags.push_back(Next().text);
        }
    }

    void MenuBody(std::vector<platform::MenuItem>& items, int depth) {
        if (depth > platform::kMaxMenuDepth)
            Fail("menu nested too deeply");
        Expect(TokenKind::LBrace, "'{'");
        while (Peek().kind != TokenKind::RBrace) {
            std::string key = ExpectAnyWord("'popup', 'item' or 'separator'");
            platform::MenuItem item;
            if (key == "separator") {
                item.separator = true;
            } else if (key == "item") {
                item.text = ExpectString("menu item text");
                item.id = CommandId("command id");
                if (item.id == 0)
                    FailPrevious("menu item with command id 0");
                ItemFlags(item);
            } else if (key == "popup") {
                item.popup = true;
                item.text = ExpectString("popup text");
                ItemFlags(item);
                MenuBody(item.children, depth + 1);
            } else {
                FailPrevious("unknown menu statement '" + key + "'");
            }
            items.push_back(std::move(item));
        }
        Next();
    }

    platform::AcceleratorEntry Key() {
        platform::AcceleratorEntry e;
        if (Peek().kind == TokenKind::String) {
            std::string ch = Next().text;
            if (ch.size() != 1)
                FailPrevious("a character accelerator is exactly one character");
            e.flags = 0;
            e.key = static_cast<unsigned char>(ch[0]);
            return e;
        }
        if (Peek().kind != TokenKind::Word && Peek().kind != TokenKind::Number)
            Fail("expected a key, found " + Describe(Peek()));
        std::string spec = Next().text;
        e.flags = platform::kAccelVirtKey;
        std::string rest = spec;
        for (;;) {
            std::size_t plus = rest.find('+');
            if (plus == std::string::npos || plus + 1 == rest.size())
                break;
            std::string mod = rest.substr(0, plus);
            if (mod == "Ctrl")
                e.flags |= platform::kAccelControl;
            else if (mod == "Shift")
                e.flags |= platform::kAccelShift;
            else if (mod == "Alt")
                e.flags |= platform::kAccelAlt;
            else
                FailPrevious("unknown key modifier '" + mod + "' in '" + spec + "'");
            rest = rest.substr(plus + 1);
        }
        auto code = VirtualKey(rest);
        if (!code)
            FailPrevious("unknown key '" + rest + "' in '" + spec + "'");
        e.key = *code;
        return e;
    }

    static std::optional<std::uint16_t> VirtualKey(const std::string& name) {
        if (name.size() == 1) {
            char c = name[0];
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                return static_cast<std::uint16_t>(c);
            if (c >= 'a' && c <= 'z')
                return static_cast<std::uint16_t>(c - 'a' + 'A');
        }
        if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
            auto n = ParseNumber(name.substr(1));
            if (n && *n >= 1 && *n <= 24)
                return static_cast<std::uint16_t>(0x70 + *n - 1);
        }
        static const std::pair<const char*, std::uint16_t> named[] = {
            {"Backspace", 0x08}, {"Tab", 0x09},      {"Enter", 0x0D},   {"Return", 0x0D}, {"Escape", 0x1B},
            {"Esc", 0x1B},       {"Space", 0x20},    {"PageUp", 0x21},  {"Prior", 0x21},  {"PageDown", 0x22},
            {"Next", 0x22},      {"End", 0x23},      {"Home", 0x24},    {"Left", 0x25},   {"Up", 0x26},
            {"Right", 0x27},     {"Down", 0x28},     {"Insert", 0x2D},  {"Delete", 0x2E}, {"Multiply", 0x6A},
            {"Add", 0x6B},       {"Subtract", 0x6D}, {"Decimal", 0x6E}, {"Divide", 0x6F},
        };
        for (const auto& [n, code] : named)
            if (name == n)
                return code;
        if (name.rfind("Numpad", 0) == 0 && name.size() == 7 &&
            std::isdigit(static_cast<unsigned char>(name[6])))
            return static_cast<std::uint16_t>(0x60 + (name[6] - '0'));
        return std::nullopt;
    }

    fs::path Path(const char* what) {
        std::string name;
        if (Peek().kind == TokenKind::String)
            name = Peek().raw;
        else if (Peek().kind == TokenKind::Word)
            name = Peek().text;
        else
            Fail(std::string("expected ") + what + " (a file name), found " + Describe(Peek()));
        Next();
        fs::path p(name);
        if (p.is_absolute())
            return p;
        return m_file.parent_path() / p;
    }

    std::optional<std::uint32_t> TransparentOption() {
        if (!IsWord("transparent"))
            return std::nullopt;
        Next();
        if (Peek().kind != TokenKind::Word && Peek().kind != TokenKind::Number)
            Fail("'transparent' needs a colour RRGGBB");
        std::string hex = Next().text;
        if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](char c) { return HexDigit(c) >= 0; }))
            FailPrevious("colour '" + hex + "' is not six hex digits RRGGBB");
        return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    }

    std::vector<std::uint8_t> LoadDib(const fs::path& path, int line) {
        m_out.inputs.push_back(path);
        auto bytes = ReadFileBytes(path);
        if (!bytes)
            Fail("cannot read " + path.string(), line);
        std::string why;
        auto dib = PackedDibFromBmp(*bytes, &why);
        if (!dib)
            Fail(path.string() + ": " + why, line);
        return *dib;
    }

    platform::IconImage Picture(const fs::path& path, std::optional<std::uint32_t> key, int line) {
        platform::IconImage picture;
        picture.image = LoadDib(path, line);
        if (key) {
            auto info = platform::ParsePackedDib(picture.image);
            std::vector<bool> transparent(static_cast<std::size_t>(info->width) * info->height);
            for (std::int32_t y = 0; y < info->height; ++y)
                for (std::int32_t x = 0; x < info->width; ++x)
                    transparent[static_cast<std::size_t>(y) * info->width + x] =
                        platform::DibPixel(picture.image, *info, x, y) == *key;
            picture.mask = platform::MakeMaskDib(info->width, info->height, transparent);
        }
        return picture;
    }

    void Add(ResourceType type, std::uint32_t id, std::vector<std::uint8_t> data, int line) {
        auto key = std::make_pair(static_cast<int>(type), id);
        std::string here = m_name + ":" + std::to_string(line);
        auto it = m_out.origin.find(key);
        if (it != m_out.origin.end())
            Fail(std::string(TypeName(type)) + " " + std::to_string(id) + " is already defined at " +
                     it->second,
                 line);
        m_out.origin[key] = here;
        m_out.writer.Add(type, id, std::move(data));
    }

    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_lastLine = 1;
    fs::path m_file;
    std::string m_name;
    Collected& m_out;
};

enum class SourceKind { Strings, Dialogs, Menus, Accelerators, Toolbars, Bitmaps, Cursors, Icons, Commands };

std::optional<SourceKind> KindOfFile(const fs::path& path) {
    std::string name = path.filename().string();
    static const std::pair<const char*, SourceKind> prefixes[] = {
        {"strings", SourceKind::Strings},  {"dialog", SourceKind::Dialogs},
        {"menu", SourceKind::Menus},       {"accelerator", SourceKind::Accelerators},
        {"toolbar", SourceKind::Toolbars}, {"bitmap", SourceKind::Bitmaps},
        {"cursor", SourceKind::Cursors},   {"icon", SourceKind::Icons},
        {"command", SourceKind::Commands},
    };
    for (const auto& [prefix, kind] : prefixes)
        if (name.rfind(prefix, 0) == 0)
            return kind;
    return std::nullopt;
}

void ParseFile(const fs::path& path, SourceKind kind, Collected& out) {
    out.inputs.push_back(path);
    auto bytes = ReadFileBytes(path);
    if (!bytes)
        throw SourceError(path.string() + ": cannot read");
    std::string text(bytes->begin(), bytes->end());
    Parser parser(Lexer(text, path.string()).Run(), path, out);
    switch (kind) {
        case SourceKind::Strings:
            parser.Strings();
            break;
        case SourceKind::Dialogs:
            parser.Dialogs();
            break;
        case SourceKind::Menus:
            parser.Menus();
            break;
        case SourceKind::Accelerators:
            parser.Accelerators();
            break;
        case SourceKind::Toolbars:
            parser.Toolbars();
            break;
        case SourceKind::Bitmaps:
            parser.Bitmaps();
            break;
        case SourceKind::Cursors:
            parser.Cursors();
            break;
        case SourceKind::Icons:
            parser.Icons();
            break;
        case SourceKind::Commands:
            break; // read before the other sources (ReadCommandList)
    }
}

bool IsCommandName(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::uint32_t ReadLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void WriteLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------

std::optional<std::string> Utf8ToGb18030(const std::string& utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8;
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    std::size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::optional<std::vector<std::uint8_t>> PackedDibFromBmp(const std::vector<std::uint8_t>& file,
                                                          std::string* why) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::vector<std::uint8_t>> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M')
        return refuse("not a BMP file");
    std::uint32_t offBits = ReadLE32(file.data() + 10);
    const std::uint8_t* h = file.data() + 14;
    std::uint32_t headerSize = ReadLE32(h);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return refuse("unsupported BMP header size " + std::to_string(headerSize));
    if (14ull + headerSize > file.size())
        return refuse("BMP header runs past the end of the file");
    std::int32_t width = static_cast<std::int32_t>(ReadLE32(h + 4));
    std::int32_t height = static_cast<std::int32_t>(ReadLE32(h + 8));
    std::uint16_t bitCount = static_cast<std::uint16_t>(h[14] | (h[15] << 8));
    std::uint32_t compression = ReadLE32(h + 16);
    std::uint32_t clrUsed = ReadLE32(h + 32);

    std::size_t cursor = 14 + headerSize;
    std::uint32_t masks[3] = {0, 0, 0};
    if (compression == 3) {
        if (headerSize == 40) {
            if (cursor + 12 > file.size())
                return refuse("BI_BITFIELDS masks missing");
            for (int i = 0; i < 3; ++i)
                masks[i] = ReadLE32(file.data() + cursor + 4 * i);
            cursor += 12;
        } else {
            for (int i = 0; i < 3; ++i)
                masks[i] = ReadLE32(h + 40 + 4 * i);
        }
    } else if (compression != 0) {
        return refuse("compressed BMP files are not supported (save uncompressed)");
    }
    std::uint32_t colours = 0;
    if (bitCount <= 8 && bitCount > 0)
        colours = clrUsed == 0 ? (1u << bitCount) : clrUsed;
    else if (bitCount > 8)
        colours = clrUsed;
    if (colours > 256)
        return refuse("colour table too large");
    if (cursor + colours * 4ull > file.size())
        return refuse("colour table runs past the end of the file");

    // Plain masks are the same as no masks; other masks stay as BI_BITFIELDS.
    bool keepMasks = false;
    if (compression == 3) {
        bool plain32 = bitCount == 32 && masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF;
        bool plain16 = bitCount == 16 && masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F;
        keepMasks = !(plain32 || plain16);
    }
    if (width < 1 || height == 0 || bitCount == 0)
        return refuse("empty bitmap");
    std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    std::uint64_t bitsSize = stride * rows;
    if (offBits < cursor || offBits + bitsSize > file.size())
        return refuse("pixel data runs past the end of the file");

    std::vector<std::uint8_t> dib(40, 0);
    std::memcpy(dib.data(), h, 40);
    WriteLE32(dib.data(), 40);
    WriteLE32(dib.data() + 16, keepMasks ? 3 : 0);
    WriteLE32(dib.data() + 20, static_cast<std::uint32_t>(bitsSize));
    WriteLE32(dib.data() + 32, colours);
    WriteLE32(dib.data() + 36, 0);
    if (keepMasks)
        for (int i = 0; i < 3; ++i) {
            std::uint8_t b[4];
            WriteLE32(b, masks[i]);
            dib.insert(dib.end(), b, b + 4);
        }
    dib.insert(dib.end(), file.begin() + static_cast<std::ptrdiff_t>(cursor),
               file.begin() + static_cast<std::ptrdiff_t>(cursor + colours * 4));
    dib.insert(dib.end(), file.begin() + offBits,
               file.begin() + static_cast<std::ptrdiff_t>(offBits + bitsSize));
    std::string reason;
    if (!platform::ParsePackedDib(dib, &reason))
        return refuse(reason);
    return dib;
}

Result BuildPack(const Options& options) {
    Result result;
    Collected out;
    std::vector<std::pair<fs::path, SourceKind>> files;

    std::error_code ec;
    if (!fs::is_directory(options.sourceDir, ec)) {
        result.errors.push_back(options.sourceDir.string() + ": not a folder");
        return result;
    }
    auto collect = [&](const fs::path& dir, bool dialogsOnly) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        for (const auto& path : found) {
            if (dialogsOnly) {
                files.push_back({path, SourceKind::Dialogs});
            } else if (auto kind = KindOfFile(path)) {
                files.push_back({path, *kind});
            } else {
                result.errors.push_back(path.string() +
                                        ": not a resource source name (strings, dialog, menu, accelerator, "
                                        "toolbar, bitmap, cursor, icon, command)");
            }
        }
    };
    collect(options.sourceDir, false);
    if (fs::is_directory(options.sourceDir / "dialogs", ec))
        collect(options.sourceDir / "dialogs", true);
    for (const auto& manifest : options.extraManifests) {
        if (auto kind = KindOfFile(manifest))
            files.push_back({manifest, *kind});
        else
            result.errors.push_back(manifest.string() + ": not a resource source name");
    }

    // The command list first, so every source may name its commands.
    for (const auto& [path, kind] : files) {
        if (kind != SourceKind::Commands)
            continue;
        out.inputs.push_back(path);
        auto names = ReadCommandList(path, &result.errors);
        if (!names)
            continue;
        out.hasCommandList = true;
        for (const auto& c : *names) {
            if (out.commandIds.count(c.name)) {
                result.errors.push_back(path.string() + ":" + std::to_string(c.line) + ": command " + c.name +
                                        " is named in two command lists");
                continue;
            }
            out.commandIds[c.name] = c.id;
            out.commandNames.emplace(c.id, c.name);
        }
    }
    for (const auto& [path, kind] : files) {
        if (kind == SourceKind::Commands)
            continue;
        try {
            ParseFile(path, kind, out);
        } catch (const SourceError& e) {
            result.errors.push_back(e.what());
        } catch (const std::exception& e) {
            result.errors.push_back(path.string() + ": " + e.what());
        }
    }

    // Toolbars against their button strips, where the strip is in this pack.
    for (const auto& [id, toolbar] : out.toolbars) {
        auto it = out.bitmapSizes.find(toolbar.bitmapId);
        std::size_t buttons = static_cast<std::size_t>(std::count_if(
            toolbar.buttons.begin(), toolbar.buttons.end(), [](std::uint32_t b) { return b != 0; }));
        if (it == out.bitmapSizes.end()) {
            result.warnings.push_back("toolbar " + std::to_string(id) + ": its button strip, bitmap " +
                                      std::to_string(toolbar.bitmapId) + ", is not in this pack");
            continue;
        }
        auto [w, hgt] = it->second;
        if (hgt != toolbar.buttonHeight || w % toolbar.buttonWidth != 0 ||
            static_cast<std::size_t>(w / toolbar.buttonWidth) < buttons)
            result.errors.push_back("toolbar " + std::to_string(id) + ": bitmap " +
                                    std::to_string(toolbar.bitmapId) + " is " + std::to_string(w) + "x" +
                                    std::to_string(hgt) + ", not " + std::to_string(buttons) +
                                    " buttons of " + std::to_string(toolbar.buttonWidth) + "x" +
                                    std::to_string(toolbar.buttonHeight));
    }
    for (const auto& [where, imageId] : out.imageRefs)
        if (!out.writer.Contains(ResourceType::Bitmap, imageId) &&
            !out.writer.Contains(ResourceType::Icon, imageId))
            result.warnings.push_back(where + ": image " + std::to_string(imageId) + " is not in this pack");

    result.inputs = out.inputs;
    if (result.errors.empty()) {
        result.pack = out.writer.Build();
        result.ok = true;
    }
    return result;
}

std::optional<std::vector<CommandName>> ReadCommandList(const fs::path& file,
                                                        std::vector<std::string>* errors) {
    auto fail = [&](const std::string& message) {
        if (errors)
            errors->push_back(message);
        return std::nullopt;
    };
    auto bytes = ReadFileBytes(file);
    if (!bytes)
        return fail(file.string() + ": cannot read");
    std::string text(bytes->begin(), bytes->end());
    std::vector<CommandName> names;
    std::vector<std::string> found;
    try {
        std::vector<Token> tokens = Lexer(text, file.string()).Run();
        std::map<std::string, int> nameLines;
        std::map<std::uint32_t, const CommandName*> byId;
        auto here = [&](int line) { return file.string() + ":" + std::to_string(line) + ": "; };
        std::size_t i = 0;
        while (tokens[i].kind != TokenKind::End) {
            const Token& nameToken = tokens[i++];
            CommandName c;
            c.line = nameToken.line;
            if (nameToken.kind != TokenKind::Word || !IsCommandName(nameToken.text))
                throw SourceError(here(nameToken.line) + "expected a command name (A-Z, 0-9, _), found '" +
                                  nameToken.text + "'");
            c.name = nameToken.text;
            const Token& idToken = tokens[i];
            if (idToken.kind != TokenKind::Number || idToken.number < 1 || idToken.number > 0xFFFF)
                throw SourceError(here(idToken.line) + "command " + c.name + " needs an id 1-65535");
            c.id = static_cast<std::uint32_t>(idToken.number);
            ++i;
            while (tokens[i].kind == TokenKind::Word &&
                   (tokens[i].text == "framework" || tokens[i].text == "alias")) {
                (tokens[i].text == "framework" ? c.framework : c.alias) = true;
                ++i;
            }
            if (auto it = nameLines.find(c.name); it != nameLines.end()) {
                found.push_back(here(c.line) + "command " + c.name + " is already named at line " +
                                std::to_string(it->second));
                continue;
            }
            nameLines[c.name] = c.line;
            names.push_back(c);
        }
        for (const auto& c : names) {
            auto it = byId.find(c.id);
            if (it == byId.end()) {
                byId[c.id] = &c;
            } else if (!c.alias) {
                found.push_back(here(c.line) + "id " + std::to_string(c.id) + " of " + c.name +
                                " is already named " + it->second->name + " at line " +
                                std::to_string(it->second->line) + " (say 'alias' if meant)");
            }
        }
    } catch (const SourceError& e) {
        return fail(e.what());
    }
    if (!found.empty()) {
        if (errors)
            errors->insert(errors->end(), found.begin(), found.end());
        return std::nullopt;
    }
    return names;
}

std::string CommandHeader(const std::vector<CommandName>& names, const std::string& nameSpace,
                          const std::string& listName) {
    std::ostringstream h;
    h << "// Generated at build time by respack from " << listName << ": the command ids of this program by\n"
      << "// name. Do not edit; change the list, which the resource packer reads too.\n"
      << "#pragma once\n\n#include \"platform/ui/CommandIds.h\"\n\nnamespace " << nameSpace << " {\n\n";
    for (const auto& c : names)
        if (!c.framework)
            h << "inline constexpr UINT " << c.name << " = " << c.id << ";\n";
    h << "\n// Every name of the list with its id, the framework's names included, in the list's order.\n"
      << "struct CommandIdName {\n    const char* pszName;\n    UINT nID;\n};\n"
      << "inline constexpr CommandIdName kCommandIdNames[] = {\n";
    for (const auto& c : names)
        h << "    {\"" << c.name << "\", " << c.name << "},\n";
    h << "};\n\n} // namespace " << nameSpace << "\n\n";
    for (const auto& c : names)
        if (c.framework)
            h << "static_assert(::" << c.name << " == " << c.id << ", \"" << c.name << ": " << listName
              << " and platform/ui/CommandIds.h differ\");\n";
    return h.str();
}

} // namespace respack
