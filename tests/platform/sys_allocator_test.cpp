// The process keeps the memory it frees: main() of the tests sets the allocator as the
// program's does (sys::KeepFreedMemory), so blocks of a megabyte come from the heap and the
// heap is not handed back when they are freed.

#include "platform/sys/Allocator.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>

TEST(KeepFreedMemory, FreedBlocksStayWithTheProcess)
{
    const struct mallinfo2 before = mallinfo2();
    std::vector<void*> blocks;
    for (int i = 0; i < 16; ++i) {
        blocks.push_back(std::malloc(1 << 20));
        std::memset(blocks.back(), 1, 1 << 20);
    }
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblks, before.hblks) << "a block of a megabyte got a mapping of its own";
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, held.arena) << "the freed heap was handed back";
    EXPECT_GE(after.fordblks, size_t(16) << 20);
}
#endif
