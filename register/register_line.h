// What a register line shows of an entry and where: the one table of the
// register's columns, in the register's pixels, that the line's paint, the
// rows told to assistive technology (and their hit tests) and the heading
// ribbon's lines and headings all read.
#pragma once

// Characters of the payee that fit its column.
inline constexpr int RegisterPayeeShown = 24;

// The columns in the order the rows tell them.
enum RegisterColumnIndex { RegisterNumber, RegisterDate, RegisterAmount, RegisterPayee, RegisterMemo, RegisterCleared };

struct RegisterColumn {
  const char* name;
  int left, right;  // the column's span; the heading ribbon draws its line at right
  int textX;        // where the field's text is drawn (Amount: its right end)
};

// The Cleared mark stands left of the number: its column ends where the
// number's begins, and the heading ribbon's Number heading covers both.
inline constexpr RegisterColumn RegisterColumns[] = {
    {"Number", 20, 67, 20},   {"Date", 69, 129, 72},   {"Amount", 131, 211, 205},
    {"Payee", 213, 411, 215}, {"Memo", 413, 599, 415}, {"Cleared", 0, 20, 5},
};

// Where the heading ribbon's frame begins inside, left of every column.
inline constexpr int RegisterHeadingLeft = 5;
// Two blanks drawn just left of the memo, over the end of a payee drawn wider.
inline constexpr int RegisterMemoWipeX = RegisterColumns[RegisterPayee].right - 1;
