/*
 * Exercises the pool with random allocations and releases, then checks that a released block is
 * handed out again. Each block is filled with a byte derived from its index, and release compares
 * the contents before giving the block back, so a write from an overlapping block shows up.
 */
#include "platform/kel/Pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

namespace {

// The process's own pool stands aside under AddressSanitizer, so this takes one of its own.
TEST(PoolTest, BlocksAreAlignedNeverOverlapAndAreUsedAgain) {
  Kel::Pool pool(Kel::Pool::largestBlock);
  std::mt19937 random(1);
  std::vector<std::span<unsigned char>> blocks(500);
  auto const release = [&](std::size_t index) {
    auto const block = blocks[index];
    EXPECT_EQ(std::count(block.begin(), block.end(), index % 256), std::ssize(block));
    // A slot not used yet is an empty span, which passes the count with 0 and has nothing to give
    // back.
    if (!block.empty()) pool.release(block.data(), block.size());
  };
  for (int step = 0; step < 5000; ++step) {
    std::size_t const index = random() % blocks.size();
    // Sizes run up to 100 bytes past the largest block, so requests beyond that limit are covered
    // too.
    std::size_t const size = 1 + random() % (Kel::Pool::largestBlock + 100);
    release(index);
    blocks[index] = {static_cast<unsigned char*>(pool.allocate(size)), size};
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks[index].data()) % Kel::Pool::alignment, 0U);
    std::fill(blocks[index].begin(), blocks[index].end(), index % 256);
  }
  for (std::size_t index = 0; index < blocks.size(); ++index) release(index);
  EXPECT_EQ(pool.bytesInUse(), 0U);

  void* const block = pool.allocate(40);
  pool.release(block, 40);
  EXPECT_EQ(pool.allocate(33), block);
}

}  // namespace
