// The lines of one month file record in file order, for the readers that
// take them from a file's view or from a text held whole: one order and
// one set of limits for all of them.
#pragma once

#include "data/check_list.h"
#include "data/line_reader.h"
#include "data/month_file.h"

namespace record_fields {

// Fields from a file's view, refilled from the file.
struct FromFile {
  HFILE file;
  platform::ReadView& view;
  template <int Limit>
  void Read(char* buffer) {
    ReadFieldFromView<Limit>(file, view, buffer);
  }
};

// Fields from a text held whole: its end is the file's.
struct FromText {
  platform::ReadView& text;
  template <int Limit>
  void Read(char* buffer) {
    ReadFieldInText<Limit>(text, buffer);
  }
};

// The five text fields a check list record and a month file record share.
template <typename Fields, typename Record>
void ReadTextFields(Fields& fields, Record& record) {
  fields.template Read<NumberLimit>(record.Number);
  fields.template Read<DateLimit>(record.Date);
  fields.template Read<PayeeLimit>(record.Payee);
  fields.template Read<AmountLimit>(record.Amount);
  fields.template Read<MemoLimit>(record.Memo);
}

// A month file record: its flag line as text.
template <typename Fields>
void ReadMonthRecord(Fields& fields, MonthFileRecord& record) {
  ReadTextFields(fields, record);
  fields.template Read<FlagLimit>(record.Flag);
}

// A check list record: its cancel flag line read as the flag.
template <typename Fields>
void ReadCheckRecord(Fields& fields, CheckRec& check) {
  ReadTextFields(fields, check);
  char flag[FlagLimit + 1];
  fields.template Read<FlagLimit>(flag);
  check.Cancelled = flag[0] == '1';
}

}  // namespace record_fields
