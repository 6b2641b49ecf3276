#include "platform/sys/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sys {

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Free memory at the top of the heap is given back only above 256 MB, and blocks below
    // 32 MB (the most glibc takes) come from the heap instead of their own mapping. Setting
    // either fixes both (glibc's sliding thresholds stop), so the two are set together.
    constexpr int kTrimAbove = 256 * 1024 * 1024;
    constexpr int kMapAbove = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
#endif
}

} // namespace sys
