# Save writes the month but not the balance: the account file gets back the
# balance line as it was read.
set(MUTANT_SOURCE data/month_file_write.cpp)
set(MUTANT_FROM [=[  FormatBalanceText(Balance, BalanceText, sizeof BalanceText);
]=])
set(MUTANT_TO "")
