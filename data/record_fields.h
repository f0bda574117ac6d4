// The lines of one month file record in file order, for the readers that
// take them from a file's view or from a text held whole: one order and
// one set of limits for all of them. The common record's lines are found
// at once (month_format::FindRecordLines); any other's one by one.
#pragma once

#include "data/check_list.h"
#include "data/line_reader.h"
#include "data/month_file.h"
#include "data/month_format.h"

namespace record_fields {

// Fields from a file's view, refilled from the file.
struct FromFile {
  HFILE file;
  platform::ReadView& view;
  template <int Limit>
  void Read(char* buffer) {
    ReadFieldFromView<Limit>(file, view, buffer);
  }
  // The common record's lines at once, when they lie in the view.
  bool Take(month_format::RecordSpan& span) { return TakeRecord(view, span); }
};

// Fields from a text held whole: its end is the file's.
struct FromText {
  platform::ReadView& text;
  template <int Limit>
  void Read(char* buffer) {
    ReadFieldInText<Limit>(text, buffer);
  }
  bool Take(month_format::RecordSpan& span) { return TakeRecord(text, span); }
};

// The five text fields a check list record and a month file record share;
// the flag line into flag (FlagLimit + 1 bytes).
template <typename Fields, typename Record>
void ReadRecordLines(Fields& fields, Record& record, char* flag) {
  month_format::RecordSpan span;
  if (fields.Take(span)) {
    using month_format::CopyField;
    CopyField(record.Number, span.Line[0], span.Size[0], NumberLimit);
    CopyField(record.Date, span.Line[1], span.Size[1], DateLimit);
    CopyField(record.Payee, span.Line[2], span.Size[2], PayeeLimit);
    CopyField(record.Amount, span.Line[3], span.Size[3], AmountLimit);
    CopyField(record.Memo, span.Line[4], span.Size[4], MemoLimit);
    CopyField(flag, span.Line[5], span.Size[5], FlagLimit);
    return;
  }
  fields.template Read<NumberLimit>(record.Number);
  fields.template Read<DateLimit>(record.Date);
  fields.template Read<PayeeLimit>(record.Payee);
  fields.template Read<AmountLimit>(record.Amount);
  fields.template Read<MemoLimit>(record.Memo);
  fields.template Read<FlagLimit>(flag);
}

// A month file record: its flag line as text.
template <typename Fields>
void ReadMonthRecord(Fields& fields, MonthFileRecord& record) {
  ReadRecordLines(fields, record, record.Flag);
}

// A check list record: its cancel flag line read as the flag.
template <typename Fields>
void ReadCheckRecord(Fields& fields, CheckRec& check) {
  char flag[FlagLimit + 1];
  ReadRecordLines(fields, check, flag);
  check.Cancelled = flag[0] == '1';
}

}  // namespace record_fields
