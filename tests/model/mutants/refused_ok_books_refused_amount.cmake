# A change's OK books the balance from what the record holds, which after a
# refused OK is the refused text, not the check as it was.
set(MUTANT_SOURCE register/check_entry_dialog.cpp)
set(MUTANT_FROM [=[  if (!TakeEntry(!EditMode)) return;
  if (EditMode) ApplyEdit(IsDeposit(SelectedCheck->Number), AmountToCents(SelectedCheck->Amount));]=])
set(MUTANT_TO [=[  const bool oldWasDeposit = IsDeposit(CheckEntryData.Number);
  const std::int32_t oldCents = AmountToCents(CheckEntryData.Amount);
  if (!TakeEntry(!EditMode)) return;
  if (EditMode) ApplyEdit(oldWasDeposit, oldCents);]=])
