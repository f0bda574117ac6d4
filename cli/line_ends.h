// The CR bytes of a run of bytes, in order, for readers of files whose
// lines end in CR LF: each 64 bytes are looked at once, to a mask of where
// their CRs stand, and the CRs are then taken one by one from the mask, so
// that finding a line's end does not wait on finding the previous one's.
//
// Does not: look at the byte after a CR, or beyond the run it is given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class LineEnds {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Starts at offset from of bytes [0, size).
  void Seek(const char* bytes, std::size_t size, std::size_t from) {
    bytes_ = bytes;
    size_ = size;
    block_ = from / 64 * 64;
    bits_ = Mask(block_) & (~std::uint64_t{0} << (from % 64));
  }
  // The offset of the next CR, kNone when the bytes hold no more.
  std::size_t Next() {
    while (bits_ == 0) {
      block_ += 64;
      if (block_ >= size_) return kNone;
      bits_ = Mask(block_);
    }
    const std::size_t at = block_ + static_cast<std::size_t>(std::countr_zero(bits_));
    bits_ &= bits_ - 1;
    return at;
  }

 private:
  // Bit i set where byte block + i is a CR.
  std::uint64_t Mask(std::size_t block) const {
    if (block + 64 > size_) {
      std::uint64_t mask = 0;
      for (std::size_t i = block; i < size_; ++i) mask |= std::uint64_t{bytes_[i] == '\r'} << (i - block);
      return mask;
    }
    const char* p = bytes_ + block;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))))
              << (16 * k);
    }
    return mask;
#else
    static_assert(std::endian::native == std::endian::little, "bytes are counted from the low end of a word");
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Full;
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) {
      std::uint64_t word;
      std::memcpy(&word, p + 8 * k, sizeof word);
      const std::uint64_t x = word ^ 0x0D0D0D0D0D0D0D0Dull;
      // The high bit of each byte that is zero, exactly (no borrow between bytes).
      const std::uint64_t zero = ~(((x & lows) + lows) | x | lows);
      mask |= (((zero >> 7) * 0x0102040810204080ull) >> 56) << (8 * k);
    }
    return mask;
#endif
  }

  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t block_ = 0;
  std::uint64_t bits_ = 0;
};
