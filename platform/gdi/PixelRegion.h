// A set of pixels kept as horizontal bands: rows with the same runs share one band, each run a half-open
// interval [x0, x1). Regions (CRgn), clip areas and the update areas of windows are all this one type, so a
// pixel is inside a region exactly when a fill of that region paints it.
#pragma once

#include "platform/core/WinTypes.h"

#include <utility>
#include <vector>

namespace platform {

class PixelRegion {
public:
    struct Span {
        int x0;
        int x1;
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top;
        int bottom; // exclusive
        std::vector<Span> spans;
        bool operator==(const Band&) const = default;
    };
    enum class Op { And, Or, Xor, Diff };

    PixelRegion() = default;
    // Pixels l..r-1 by t..b-1; empty when r <= l or b <= t.
    static PixelRegion FromRect(int left, int top, int right, int bottom);
    static PixelRegion FromRect(const RECT& rc) { return FromRect(rc.left, rc.top, rc.right, rc.bottom); }
    // Builds a region from the runs of each row; rows may come in any order and runs may overlap.
    class Builder {
    public:
        void Add(int y, int x0, int x1);
        PixelRegion Build();

    private:
        std::vector<std::pair<int, Span>> m_runs;
    };

    bool IsEmpty() const { return m_bands.empty(); }
    // One rectangle (or empty).
    bool IsRect() const { return m_bands.size() <= 1 && (m_bands.empty() || m_bands[0].spans.size() == 1); }
    // The bounding box; all zero when empty.
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    // True when some pixel of the rectangle is in the region.
    bool Intersects(const RECT& rc) const;
    const std::vector<Band>& Bands() const { return m_bands; }
    // The runs of row y (empty when the row has none).
    const std::vector<Span>* RowSpans(int y) const;
    std::size_t RectCount() const;

    static PixelRegion Combine(const PixelRegion& a, const PixelRegion& b, Op op);
    PixelRegion Intersect(const PixelRegion& other) const { return Combine(*this, other, Op::And); }
    PixelRegion Union(const PixelRegion& other) const { return Combine(*this, other, Op::Or); }
    PixelRegion Subtract(const PixelRegion& other) const { return Combine(*this, other, Op::Diff); }
    void Offset(int dx, int dy);

    bool operator==(const PixelRegion& other) const { return m_bands == other.m_bands; }

private:
    std::vector<Band> m_bands;
    void AppendBand(int top, int bottom, std::vector<Span>&& spans);
};

} // namespace platform
