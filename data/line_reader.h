// The line reader on a file's read view, for the data layer's readers that
// read many lines from one handle (the month reader): ReadLine's rule (the
// format's, month_format.h) without looking the handle up for every line,
// and with the common line and the common record (wholly inside the read
// buffer, within their limits) taken inline.
#pragma once

#include <cstddef>

#include "data/month_file.h"
#include "data/month_format.h"
#include "platform/files.h"

// Any line, however it ends.
void ReadLineFromView(HFILE file, platform::ReadView& view, char* buffer, int limit);
// The same rule on a text held whole in memory: its end is the file's end.
void ReadLineInText(platform::ReadView& text, char* buffer, int limit);

// The common field on a view (month_format::TakeField); false, the view
// unchanged, for any other line.
inline bool TakeWholeLine(platform::ReadView& view, char* buffer, std::size_t room) {
  const char* next = month_format::TakeField(view.next, view.end, buffer, room);
  if (next == nullptr) return false;
  view.next = next;
  return true;
}

// The common record's lines on a view (month_format::FindRecordLines), the
// view moved past it; false, the view unchanged, for any other.
inline bool TakeRecord(platform::ReadView& view, month_format::RecordSpan& span) {
  if (!month_format::FindRecordLines(view.next, view.end, span)) return false;
  view.next = span.Next;
  return true;
}

// ReadLine on the view: the common line inline, any other through
// ReadLineFromView.
template <int Limit>
inline void ReadFieldFromView(HFILE file, platform::ReadView& view, char* buffer) {
  static_assert(Limit >= 0);
  if (!TakeWholeLine(view, buffer, Limit)) ReadLineFromView(file, view, buffer, Limit);
}

// ReadFieldFromView on a text held whole.
template <int Limit>
inline void ReadFieldInText(platform::ReadView& text, char* buffer) {
  static_assert(Limit >= 0);
  if (!TakeWholeLine(text, buffer, Limit)) ReadLineInText(text, buffer, Limit);
}

// ReadMonthFileRecord (month_file.h) on the view: a pass over many records
// looks the handle up once, not once a record.
void ReadMonthFileRecordFromView(HFILE file, platform::ReadView& view, MonthFileRecord& record);

// True when the view has no byte left and the file none to give.
inline bool ViewAtEnd(HFILE file, const platform::ReadView& view) {
  return view.next == view.end && !platform::RefillRead(file);
}
