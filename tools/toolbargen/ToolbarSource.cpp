// The toolbar source reader: a small tokenizer over words and braces, and the one statement kind.
#include "tools/toolbargen/ToolbarSource.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace toolbargen {

namespace {

// line is where the token starts, carried only for error messages.
struct Token {
    std::string text;
    int line = 0;
};

// '#' starts a comment to the end of the line, leaving the newline for the next pass so line
// counts stay right. Braces are tokens of their own even when touching words: "{a}" gives "{",
// "a", "}"; a word ends at whitespace, a brace or '#'.
std::vector<Token> Tokenize(const std::string& text) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '{' || c == '}') {
            tokens.push_back({std::string(1, c), line});
            ++i;
        } else {
            std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '{' &&
                   text[i] != '}' && text[i] != '#')
                ++i;
            tokens.push_back({text.substr(start, i - start), line});
        }
    }
    return tokens;
}

[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::invalid_argument("toolbars, line " + std::to_string(line) + ": " + what);
}

// Base 0 lets stoul take decimal, 0x hexadecimal and leading-zero octal. The whole token must be
// used, so "12ab" fails, as does any value above max.
std::uint32_t Number(const Token& t, std::uint32_t max) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(t.text, &used, 0);
    } catch (const std::exception&) {
        Fail(t.line, "\"" + t.text + "\" is not a number");
    }
    if (used != t.text.size() || value > max)
        Fail(t.line, "\"" + t.text + "\" is not a number up to " + std::to_string(max));
    return static_cast<std::uint32_t>(value);
}

} // namespace

// Reads statements of the form toolbar id width height [bitmap id] { items }, where each item is
// "separator" (stored as 0), a name from commandIds or a number up to 65535. The bitmap id
// defaults to the toolbar id.
std::vector<ToolbarSource> ParseToolbars(const std::string& text,
                                         const std::map<std::string, std::uint32_t>& commandIds) {
    std::vector<Token> tokens = Tokenize(text);
    std::vector<ToolbarSource> bars;
    std::size_t i = 0;
    auto next = [&](const char* what) -> const Token& {
        if (i >= tokens.size())
            Fail(tokens.empty() ? 1 : tokens.back().line, std::string("the file ends before ") + what);
        return tokens[i++];
    };
    while (i < tokens.size()) {
        const Token& keyword = next("a statement");
        if (keyword.text != "toolbar")
            Fail(keyword.line, "\"" + keyword.text + "\" where \"toolbar\" was expected");
        ToolbarSource bar;
        bar.id = Number(next("the toolbar id"), 65535);
        bar.buttonWidth = static_cast<int>(Number(next("the button width"), 256));
        bar.buttonHeight = static_cast<int>(Number(next("the button height"), 256));
        bar.bitmapId = bar.id;
        const Token* t = &next("the button list");
        if (t->text == "bitmap") {
            bar.bitmapId = Number(next("the bitmap id"), 65535);
            t = &next("the button list");
        }
        if (t->text != "{")
            Fail(t->line, "\"{\" expected");
        for (;;) {
            const Token& item = next("\"}\"");
            if (item.text == "}")
                break;
            if (item.text == "separator")
                bar.buttons.push_back(0);
            else {
                auto named = commandIds.find(item.text);
                // A name in commandIds is looked up before the token is tried as a number.
                std::uint32_t command = named != commandIds.end() ? named->second : Number(item, 65535);
                // 0 stands for a separator in buttons, so a command that resolves to 0, named or
                // numeric, is rejected.
                if (command == 0)
                    Fail(item.line, "command id 0");
                bar.buttons.push_back(command);
            }
        }
        bars.push_back(bar);
    }
    return bars;
}

} // namespace toolbargen
