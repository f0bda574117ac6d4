// The line ends of the 128 bytes from an entry's first byte, found at once:
// where the CRs and where the LFs stand, as bit masks (bit i for byte i).
// An entry of the month files takes at most 93 bytes, so the six lines of
// the common one are all in the masks; the reader then takes its line ends
// one by one without a branch on where they fall.
//
// Does not: look at more or fewer than 128 bytes (the caller sees that they
// are there), or tell which line end belongs to what.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using EndMask = unsigned __int128;

struct EntryEnds {
  EndMask Cr = 0;
  EndMask Lf = 0;
};

// Reads bytes[0, 128).
inline EntryEnds FindEntryEnds(const char* bytes) {
  std::uint64_t cr[2] = {}, lf[2] = {};
#if defined(__SSE2__)
  const __m128i crs = _mm_set1_epi8('\r'), lfs = _mm_set1_epi8('\n');
  for (int k = 0; k < 8; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    const auto shift = 16 * (k % 4);
    cr[k / 4] |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, crs)))} << shift;
    lf[k / 4] |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)))} << shift;
  }
#else
  static_assert(std::endian::native == std::endian::little, "bytes are counted from the low end of a word");
  constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7Full;
  // Bit i set where byte i of the word equals all of ones' byte.
  const auto equal = [](std::uint64_t word, std::uint64_t ones) {
    const std::uint64_t x = word ^ ones;
    const std::uint64_t zero = ~(((x & lows) + lows) | x | lows);  // exact: no borrow between bytes
    return ((zero >> 7) * 0x0102040810204080ull) >> 56;
  };
  for (int k = 0; k < 16; ++k) {
    std::uint64_t word;
    std::memcpy(&word, bytes + 8 * k, sizeof word);
    cr[k / 8] |= equal(word, 0x0D0D0D0D0D0D0D0Dull) << (8 * (k % 8));
    lf[k / 8] |= equal(word, 0x0A0A0A0A0A0A0A0Aull) << (8 * (k % 8));
  }
#endif
  return {EndMask{cr[0]} | EndMask{cr[1]} << 64, EndMask{lf[0]} | EndMask{lf[1]} << 64};
}

// The lowest set bit's place (128 for none).
inline unsigned LowestEnd(EndMask mask) {
  const auto low = static_cast<std::uint64_t>(mask), high = static_cast<std::uint64_t>(mask >> 64);
  return low != 0 ? static_cast<unsigned>(std::countr_zero(low)) : 64u + static_cast<unsigned>(std::countr_zero(high));
}
