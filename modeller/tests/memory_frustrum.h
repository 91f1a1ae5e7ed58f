// A frustrum that keeps its files in memory, for tests and benchmarks of the modeller. Written files get
// a short header of their own, which a read with the skip flag passes over.
#pragma once

#include <map>
#include <string>

namespace memory_frustrum {

// Files by key, header included.
std::map<std::string, std::string>& files();
// Writes fail once this many bytes have gone to one file; negative: never.
void fail_writes_after(long bytes);
// fstart fails while set.
void fail_start(bool fail);
// The header that written files begin with.
std::string header(const std::string& key);

// Registers the frustrum and starts the session; stops it.
void start_session();
void stop_session();

} // namespace memory_frustrum
