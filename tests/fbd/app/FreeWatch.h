// Watches the release of chosen heap objects: the test binary's operator delete notes when a watched address
// is freed, so a test can show that the receiver of a handed-over object deleted it. The same operators count
// the bytes allocated through new and not yet deleted, so a test can show that closing gives memory back.
#pragma once

namespace fbd::test {

// Starts watching the addresses (up to two); earlier ones are forgotten.
void WatchFrees(const void* a, const void* b);
// How many watched addresses have been freed since WatchFrees.
int WatchedFrees();

// Bytes allocated through operator new and not yet deleted (as the allocator sized the blocks).
long long LiveHeapBytes();

} // namespace fbd::test
