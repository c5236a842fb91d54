// The memory of the block records. A scan reads every block's record once (the values a person or the relay may
// have switched since the last one), so a large program's records are read through the cache every 400 ms.
// Taken from the general heap they lie among the program's strings, pins and links, a few to a 4 KB page, and
// the processor looks up a page for almost every one of them; here they lie side by side in 2 MB regions that the
// system is asked to back with large pages, so the records of a program of thousands of blocks share a handful
// of page entries and arrive in the order a scan reads them.
//
// Only the block records lie here: the pins' and links' records (written only where a value changed) would
// spread them apart again if they were mixed in.
//
// Records are kept in size classes of 16 bytes up to kLargest; a freed record's place is taken by the next
// record of its class. Larger requests go to the general heap. The regions stay for the life of the process.
// In builds with the address sanitizer every record comes from the general heap, so its checks see each one.
#pragma once

#include <cstddef>

namespace fbd::arena {

inline constexpr std::size_t kRegionBytes = std::size_t{2} << 20;
inline constexpr std::size_t kLargest = 1024;

// At least n bytes aligned to 16; throws std::bad_alloc when no memory is left.
void* Allocate(std::size_t n);
// Gives back what Allocate(n) returned, with the same n; null does nothing.
void Free(void* p, std::size_t n) noexcept;

// For tests: whether the records have their own memory in this build (not with the address sanitizer),
// whether p lies in one of the regions, and how many regions there are.
bool Active();
bool InRegion(const void* p);
std::size_t RegionCount();

} // namespace fbd::arena
