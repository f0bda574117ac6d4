// What short texts read as, each text read about once: a year's entries
// repeat their dates and their check numbers, tens of thousands of times.
//
// Does: keep, in a fixed table of slots, the value last read for a text of
// at most eight bytes (and a tag, for a text that reads differently in two
// places: a date of month 0 and the same date of another month).
// Does not: keep every text (a slot holds the last text that came to it),
// or keep a longer text at all: read is then asked every time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// SlotBits: the table holds 2^SlotBits slots; more than the texts met.
template <class Value, int SlotBits = 12>
class ShortTextMemo {
 public:
  static constexpr std::size_t kLongest = sizeof(std::uint64_t);

  // The value of text under tag: read() the first time it comes to its slot.
  template <class Read>
  Value Get(std::string_view text, bool tag, const Read& read) {
    if (text.size() > kLongest) return read();
    std::uint64_t key = 0;
    std::memcpy(&key, text.data(), text.size());
    Slot& slot = slots_[Hash(key, text.size(), tag)];
    if (!slot.Used || slot.Key != key || slot.Size != text.size() || slot.Tag != tag)
      slot = {key, static_cast<std::uint8_t>(text.size()), tag, true, read()};
    return slot.Result;
  }

 private:
  struct Slot {
    std::uint64_t Key = 0;
    std::uint8_t Size = 0;
    bool Tag = false;
    bool Used = false;
    Value Result{};
  };
  static std::size_t Hash(std::uint64_t key, std::size_t size, bool tag) {
    return static_cast<std::size_t>(((key ^ (size << 1 | tag)) * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
  }
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << SlotBits);
};
