// What the program and the companion command tell the user about an
// account a sync tool has changed: the conflict copies and what each would
// take in, and a set of files not written by one commit.
//
// Does: word the findings, one line per copy and per entry.
// Does not: find anything, or ask (the callers do).
#pragma once

#include <cstdint>
#include <string>

struct BalanceFinding;
struct MergePlan;

// The file name of a path (the system's text), for the messages.
std::string FileNameOf(const char* path);
// Cents as dollars and cents: "920.00", "-0.50".
std::string Dollars(std::int64_t cents);
// One line per copy, and under each the entries it takes in (at most
// shown of them, then how many more); unreadable copies named.
std::string DescribeCopies(const MergePlan& plan, std::size_t shown);
// The files of a torn set and the two balances.
std::string DescribeTornSet(const BalanceFinding& finding, const std::string& accountName);
