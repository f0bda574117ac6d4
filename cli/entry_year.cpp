/*
 * Decides which year a date typed without one gets. Dates from months 1 to 12 are tallied, the
 * most named year wins, and a fallback covers the case of none. EntryYearCounter groups equal date
 * texts in slots and passes them on with their count; flushed_ takes what a slot gives up.
 */
#include "cli/entry_year.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "cli/text.h"

int RegisterYear(const NamedYears& named, int fallback) { return named.Most().value_or(fallback); }

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order, int fallback) {
  NamedYears years;
  for (const YearEntry& e : entries)
    if (e.Month != 0) years.Add(e.Date(), order);
  return RegisterYear(years, fallback);
}

int TodaysYear() { return YearOf(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())); }

int YearOfEntries(const std::vector<YearEntry>& entries, DayOrder order) { return YearOfEntries(entries, order, TodaysYear()); }

bool ReadYearEntryDate(const YearEntry& entry, DayOrder order, int registerYear, Day& day) {
  return ReadEntryDate(Trim(entry.Date()), order, YearForMonth(registerYear, entry.Month), day);
}

void EntryYearCounter::Add(const YearEntry& entry) {
  if (entry.Month == 0) return;
  const std::string_view text = entry.Date();
  if (text.size() > sizeof(std::uint64_t)) {
    flushed_.Add(text, order_);
    return;
  }
  std::uint64_t key = 0;
  std::memcpy(&key, text.data(), text.size());
  // The shift leaves the top 10 of 64 bits, 0 to 1023, which must match the 1024 slots.
  Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> 54];
  if (slot.Count > 0 && (slot.Key != key || slot.Size != text.size())) {
    // Two texts share this slot: the old one's count moves to flushed_ before its key is
    // overwritten, so no date is lost.
    flushed_.Add(TextOf(slot), order_, slot.Count);
    slot.Count = 0;
  }
  slot.Key = key;
  slot.Size = static_cast<std::uint8_t>(text.size());
  ++slot.Count;
}

std::string_view EntryYearCounter::TextOf(const Slot& slot) {
  return std::string_view(reinterpret_cast<const char*>(&slot.Key), slot.Size);
}

NamedYears EntryYearCounter::Years() const {
  NamedYears years = flushed_;
  for (const Slot& slot : slots_)
    if (slot.Count > 0) years.Add(TextOf(slot), order_, slot.Count);
  return years;
}

EntryFilter CountingNamedYears(EntryFilter keep, EntryYearCounter& counter) {
  // counter is held by reference and must outlive the filter.
  return [keep = std::move(keep), &counter](const YearEntry& e) {
    counter.Add(e);
    return !keep || keep(e);
  };
}
