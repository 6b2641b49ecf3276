#pragma once
// The C library's allocator, set once at the start of a process (the program, its tests and
// its benchmarks) so that memory freed after a statement stays with the process for the next
// one. By default glibc hands the top of its heap back to the system whenever more than a
// little is free, and serves large blocks (a statement's sorter, a page cache's chunk) from
// fresh mappings that it unmaps again at free: a save of a few hundred statements then spends
// about as long in the kernel mapping, unmapping and faulting in pages as in the database.

namespace sys {

// Keeps freed memory in the process (up to a bound) and serves blocks up to the bound from
// the heap. Call first thing in main(), before threads start. Does nothing where the C
// library has no such setting.
void KeepFreedMemory();

} // namespace sys
