// The checked use of resource texts as formats: every conversion is matched with its argument's kind, then
// formatted on its own, so no conversion ever reaches an argument of another kind.
#include "common/dialogs/ResourceFormat.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// One conversion of a format: its full text ("%-04.2X") and the argument kind it takes.
struct Conversion {
    std::string spec;
    FormatArg::Kind kind;
};

// The format split into literal text and conversions; nothing when it holds a conversion of another kind than
// int, char or text, a '*' or a stray '%'. Literal pieces keep "%%" as one '%'.
struct Piece {
    std::string text;                 // literal text, when conversion is empty
    std::optional<Conversion> conversion;
};

std::optional<std::vector<Piece>> Parse(const char* p) {
    std::vector<Piece> pieces;
    std::string literal;
    while (*p) {
        if (*p != '%') {
            literal += *p++;
            continue;
        }
        if (p[1] == '%') {
            literal += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        FormatArg::Kind kind;
        if (*p && std::strchr("diuxX", *p))
            kind = FormatArg::Kind::Int;
        else if (*p == 'c')
            kind = FormatArg::Kind::Char;
        else if (*p == 's')
            kind = FormatArg::Kind::Text;
        else
            return std::nullopt;
        ++p;
        if (!literal.empty())
            pieces.push_back({std::move(literal), std::nullopt});
        literal.clear();
        pieces.push_back({{}, Conversion{std::string(start, p), kind}});
    }
    if (!literal.empty())
        pieces.push_back({std::move(literal), std::nullopt});
    return pieces;
}

// The pieces formatted with args when they fit them exactly.
std::optional<CString> Apply(const char* pszFormat, std::initializer_list<FormatArg> args) {
    const auto pieces = Parse(pszFormat);
    if (!pieces)
        return std::nullopt;
    size_t conversions = 0;
    for (const Piece& piece : *pieces)
        conversions += piece.conversion ? 1 : 0;
    if (conversions != args.size())
        return std::nullopt;
    std::string out;
    const FormatArg* arg = args.begin();
    for (const Piece& piece : *pieces) {
        if (!piece.conversion) {
            out += piece.text;
            continue;
        }
        if (piece.conversion->kind != arg->kind)
            return std::nullopt;
        const char* spec = piece.conversion->spec.c_str();
        const int size = arg->kind == FormatArg::Kind::Text ? std::snprintf(nullptr, 0, spec, arg->psz)
                                                             : std::snprintf(nullptr, 0, spec, arg->n);
        if (size < 0)
            return std::nullopt;
        std::string field((size_t)size + 1, '\0');
        if (arg->kind == FormatArg::Kind::Text)
            std::snprintf(field.data(), field.size(), spec, arg->psz);
        else
            std::snprintf(field.data(), field.size(), spec, arg->n);
        field.resize((size_t)size);
        out += field;
        ++arg;
    }
    return CString(out.c_str());
}

} // namespace

CString FormatChecked(const CString& strFormat, const char* pszFallback, std::initializer_list<FormatArg> args) {
    if (auto s = Apply(strFormat, args))
        return *s;
    if (auto s = Apply(pszFallback, args))
        return *s;
    return CString(pszFallback);
}

CString FormatResourceChecked(UINT nId, const char* pszFallback, std::initializer_list<FormatArg> args) {
    CString format;
    format.LoadString(nId);
    return FormatChecked(format, pszFallback, args);
}

CString FormatIntsChecked(const CString& strFormat, const char* pszFallback, int nArgs, int a, int b) {
    if (nArgs <= 0)
        return FormatChecked(strFormat, pszFallback, {});
    if (nArgs == 1)
        return FormatChecked(strFormat, pszFallback, {a});
    return FormatChecked(strFormat, pszFallback, {a, b});
}

CString FormatResourceInts(UINT nId, const char* pszFallback, int nArgs, int a, int b) {
    CString format;
    format.LoadString(nId);
    return FormatIntsChecked(format, pszFallback, nArgs, a, b);
}
