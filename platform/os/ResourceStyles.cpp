// Name-to-value lookup over the style list of ResourceStyles.h, for the packer's style expressions.

#include "platform/os/ResourceStyles.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

#define QUARN_STYLE_ENTRY(name, value) std::pair<std::string_view, std::uint32_t>{#name, value},
constexpr std::pair<std::string_view, std::uint32_t> kStyles[] = {
    QUARN_RESOURCE_STYLE_LIST(QUARN_STYLE_ENTRY)};
#undef QUARN_STYLE_ENTRY

} // namespace

std::optional<std::uint32_t> LookupResourceConstant(std::string_view name) {
    auto it =
        std::find_if(std::begin(kStyles), std::end(kStyles), [&](const auto& e) { return e.first == name; });
    if (it == std::end(kStyles))
        return std::nullopt;
    return it->second;
}

} // namespace platform
