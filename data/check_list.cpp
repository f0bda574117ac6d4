// The open month's entries: a singly linked list in entry order.
#include "data/check_list.h"

#include <cstring>

CheckRec* CheckHead = nullptr;
CheckRec* CheckTail = nullptr;
std::int16_t CheckCount = 0;

bool IsDeposit(const char* number) { return std::strcmp(number, DepositNumber) == 0; }

void AppendCheck(CheckRec* check) {
  check->Next = nullptr;
  if (CheckHead == nullptr) {
    CheckHead = check;
  } else {
    CheckTail->Next = check;
  }
  CheckTail = check;
}

void ClearCheckList() {
  CheckRec* check = CheckHead;
  while (check != nullptr) {
    CheckRec* next = check->Next;
    delete check;
    check = next;
  }
  CheckHead = nullptr;
  CheckTail = nullptr;
  CheckCount = 0;
}

CheckRec* CheckAt(std::int16_t n) {
  CheckRec* check = CheckHead;
  for (std::int16_t i = 1; i < n && check != nullptr; ++i) check = check->Next;
  return check;
}
