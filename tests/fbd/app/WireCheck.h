// What the sheet shows of the links: each link's wire from its source pin through its bend points to its
// destination pin, as the points of the sheet it covers. Two wires of different nets (different source pins)
// read as joined when they share a point, unless there one runs straight across and the other straight down:
// a crossing. The check walks the covered points, not the routes' segments.
#pragma once

#include "fbd/app/shell/LorvoPCView.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fbd::test {

// For each point a wire covers: 'h' where it runs straight across, 'v' straight down, '+' where it turns,
// starts or ends.
inline std::map<std::pair<int, int>, char> WirePoints(const CSheetEditor& e, const LinkRecord& l) {
    std::map<std::pair<int, int>, char> out;
    const int f = e.FindPinIndexById(l.m_nFromId), t = e.FindPinIndexById(l.m_nToId);
    if (f < 0 || t < 0)
        return out;
    const auto& pins = e.m_pinTable.m_pins;
    std::vector<CPoint> line{pins[(size_t)f].m_ptPin};
    for (const CPoint& p : l.m_points)
        if (p != line.back())
            line.push_back(p);
    if (pins[(size_t)t].m_ptPin != line.back())
        line.push_back(pins[(size_t)t].m_ptPin);
    for (size_t k = 1; k < line.size(); ++k) {
        const CPoint a = line[k - 1], b = line[k];
        const int dx = (b.x > a.x) - (b.x < a.x), dy = (b.y > a.y) - (b.y < a.y);
        for (CPoint p = a;; p.x += dx, p.y += dy) {
            auto [it, fresh] = out.emplace(std::make_pair(p.x, p.y), dy == 0 ? 'h' : 'v');
            if (!fresh && it->second != (dy == 0 ? 'h' : 'v'))
                it->second = '+';
            if (p == a || p == b)
                it->second = '+';
            if (p == b || (dx == 0 && dy == 0))
                break;
        }
    }
    return out;
}

// The pairs of links of different nets whose wires read as joined, each told as "FROM>TO / FROM>TO at x,y".
inline std::vector<std::string> WiresThatMeet(const CSheetEditor& e) {
    const auto& links = e.m_linkTable.m_links;
    std::vector<std::map<std::pair<int, int>, char>> covered;
    for (const LinkRecord& l : links)
        covered.push_back(WirePoints(e, l));
    std::vector<std::string> out;
    for (size_t i = 0; i < links.size(); ++i)
        for (size_t j = i + 1; j < links.size(); ++j) {
            if (links[i].m_nFromId == links[j].m_nFromId)
                continue;
            for (const auto& [p, how] : covered[i]) {
                auto it = covered[j].find(p);
                if (it == covered[j].end())
                    continue;
                if ((how == 'h' && it->second == 'v') || (how == 'v' && it->second == 'h'))
                    continue;
                const LinkRecord &a = links[i], &b = links[j];
                out.push_back(std::string(a.m_strFrom) + ">" + std::string(a.m_strTo) + " / " +
                              std::string(b.m_strFrom) + ">" + std::string(b.m_strTo) + " at " +
                              std::to_string(p.first) + "," + std::to_string(p.second));
                break;
            }
        }
    return out;
}

} // namespace fbd::test
