// Watches the release of chosen heap objects: the test binary's operator delete notes when a watched address
// is freed, so a test can show that the receiver of a handed-over object deleted it.
#pragma once

namespace fbd::test {

// Starts watching the addresses (up to two); earlier ones are forgotten.
void WatchFrees(const void* a, const void* b);
// How many watched addresses have been freed since WatchFrees.
int WatchedFrees();

} // namespace fbd::test
