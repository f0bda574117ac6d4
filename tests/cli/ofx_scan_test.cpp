// The OFX text scan beside libofx: the lines it gives whatever the line
// ends, the empty elements it lists, and the statements' structure it
// notes for the import to read past.
#include <gtest/gtest.h>

#include <string>

#include "cli/ofx_scan.h"

namespace {

std::string Sgml(const std::string& end) {
  const char* lines[] = {"OFXHEADER:100", "",          "<OFX>",           "<BANKMSGSRSV1>", "<STMTTRNRS>",
                         "<STMTRS>",      "<BANKTRANLIST>", "<STMTTRN>",  "<TRNAMT>-12.50", "<CHECKNUM>",
                         "<NAME>CHECK 101", "</STMTTRN>", "</BANKTRANLIST>", "</STMTRS>",     "</STMTTRNRS>",
                         "</BANKMSGSRSV1>", "</OFX>"};
  std::string text;
  for (const char* l : lines) text += std::string(l) + end;
  return text;
}

TEST(ScanOfx, LinesAreCountedWhateverTheirEnds) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const OfxRawStatement raw = ScanOfx(Sgml(end));
    ASSERT_EQ(raw.Transactions.size(), 1u);
    EXPECT_EQ(raw.Transactions[0].Line, 8);
    EXPECT_EQ(raw.Transactions[0].Amount.Line, 9);
    EXPECT_EQ(raw.Transactions[0].Name.Line, 11);
    EXPECT_EQ(raw.LinesBeforeOfx, 2);
  }
}

TEST(ScanOfx, EmptyElementsAreListedAndAbsent) {
  const OfxRawStatement sgml = ScanOfx(Sgml("\r\n"));
  ASSERT_EQ(sgml.Empty.size(), 1u);  // the value's CHECKNUM; no aggregate
  EXPECT_EQ(sgml.Empty[0].Name, "CHECKNUM");
  EXPECT_EQ(sgml.Empty[0].Line, 10);
  EXPECT_EQ(sgml.Transactions[0].CheckNumber.Line, 0);
  // XML closes its elements: one open without text is no empty one.
  const OfxRawStatement xml = ScanOfx("<?xml version=\"1.0\"?>\n<OFX><STMTRS><BANKTRANLIST><STMTTRN>"
                                      "<MEMO>x</MEMO><CHECKNUM></CHECKNUM>\n<FITID><FITID>T1</FITID></STMTTRN>");
  ASSERT_EQ(xml.Empty.size(), 1u);
  EXPECT_EQ(xml.Empty[0].Name, "CHECKNUM");
  EXPECT_EQ(xml.Empty[0].Line, 2);
  EXPECT_EQ(xml.Transactions[0].FitId.Text, "T1");
}

TEST(ScanOfx, NotesWhatTheStructureLacks) {
  const OfxRawStatement whole = ScanOfx(Sgml("\n"));
  ASSERT_EQ(whole.Accounts.size(), 1u);
  EXPECT_FALSE(whole.Accounts[0].Ledger);
  EXPECT_FALSE(whole.Accounts[0].ListUnended);
  EXPECT_FALSE(whole.Accounts[0].SharedResponse);
  std::string text = Sgml("\n");
  text.replace(text.find("</BANKTRANLIST>"), 15, "<LEDGERBAL><BALAMT>5.00");
  text.replace(text.find("</STMTTRNRS>"), 12, "<STMTRS></STMTRS></STMTTRNRS>");
  const OfxRawStatement gaps = ScanOfx(text);
  ASSERT_EQ(gaps.Accounts.size(), 2u);
  EXPECT_TRUE(gaps.Accounts[0].Ledger);
  EXPECT_TRUE(gaps.Accounts[0].ListUnended);
  EXPECT_EQ(gaps.Accounts[0].LedgerAmount.Text, "5.00");
  EXPECT_FALSE(gaps.Accounts[0].SharedResponse);
  EXPECT_TRUE(gaps.Accounts[1].SharedResponse);
  EXPECT_EQ(gaps.Accounts[1].Count, 0u);
}

}  // namespace
