// Line ends found 64 bytes at a time: a mask of the CRs, of which every one
// ends a line unless it follows a CR that did (rare: the fast test says so).
#include "data/month_text_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace month_text {
namespace {

constexpr std::size_t kBlock = 64;

// Bit i set when byte i of the 64 at p is a CR.
std::uint64_t CrBits(const char* p) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  std::uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))) << (16 * i);
  }
  return bits;
#else
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < kBlock; ++i) bits |= static_cast<std::uint64_t>(p[i] == '\r') << i;
  return bits;
#endif
}

// Which of the CRs end lines, byte by byte; afterEnd: the byte before the
// first was a CR that ended a line.
std::uint64_t EndsOneByOne(std::uint64_t crs, bool afterEnd) {
  std::uint64_t ends = 0;
  for (unsigned i = 0; i < kBlock; ++i) {
    const bool end = ((crs >> i) & 1) != 0 && !afterEnd;
    ends |= static_cast<std::uint64_t>(end) << i;
    afterEnd = end;
  }
  return ends;
}

// The bits set, without a call where the machine's baseline has no popcount.
unsigned Bits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

void Count(std::uint64_t ends, const char* block, LineEnds& found) {
  if (ends == 0) return;
  found.count += Bits(ends);
  found.after = block + (63 - std::countl_zero(ends)) + 2;
}

}  // namespace

const char* LineStartFrom(const char* begin, const char* from, const char* end) {
  if (from <= begin) return begin;
  // A CR ending a line at from - 2 begins the next at from.
  for (const char* p = std::max(begin, from - 2); p < end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
    if (p == nullptr) return end;
    std::size_t before = 0;  // CRs running up to this one
    for (const char* q = p; q > begin && q[-1] == '\r'; --q) ++before;
    if (before % 2 == 0) return std::min(p + 2, end);
  }
  return end;
}

LineEnds CountLineEnds(const char* begin, const char* end) {
  LineEnds found;
  found.after = begin;
  bool afterEnd = false;
  const char* p = begin;
  for (; static_cast<std::size_t>(end - p) >= kBlock; p += kBlock) {
    const std::uint64_t crs = CrBits(p);
    const std::uint64_t ends = (crs & ((crs << 1) | afterEnd)) == 0 ? crs : EndsOneByOne(crs, afterEnd);
    Count(ends, p, found);
    afterEnd = (ends >> 63) != 0;
  }
  for (; p < end; ++p) {
    const bool lineEnd = *p == '\r' && !afterEnd;
    if (lineEnd) {
      ++found.count;
      found.after = p + 2;
    }
    afterEnd = lineEnd;
  }
  found.after = std::min(found.after, end);
  return found;
}

const char* SkipLines(const char* at, std::size_t n, const char* end) {
  for (; n > 0 && at < end; --n) {
    const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
    at = cr == nullptr ? end : std::min(static_cast<const char*>(cr) + 2, end);
  }
  return at;
}

}  // namespace month_text
