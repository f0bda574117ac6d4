// Random steps and their text form.
#include "tests/model/sequence.h"

#include <cerrno>
#include <sstream>

#include "platform/file_calls.h"

namespace model {

// Makes random user sessions from a seed and turns whole sequences into lines of tab-split text
// and back. Generator takes its choices from one engine, so each draw shifts the ones after it:
// adding, dropping or moving one changes what a seed makes. Next reads the model's state to choose
// a fitting command but does not change it. ToText and FromText agree by position, by counts and
// by the words of OpName, so a change to one needs the same change to the other.
const char* OpName(Op op) {
  // Indexed by the value of Op, so the words stand in the order of its enumerators. They are also
  // the words in kept files: changing one makes FromText refuse the files that hold it.
  static const char* names[] = {"open",   "newmonth", "enter",     "edit",         "cancelmarks", "save",
                                "close",  "exit",     "search",    "reconcile",    "startnewyear", "newaccount"};
  return names[static_cast<int>(op)];
}

namespace {

// The number of Op values and of words in OpName's table; a larger number would make Next and
// FromText index past that table.
constexpr int kOps = 12;
const int kMonths[] = {0, 1, 1, 2, 2, 3, 12};

// Pieces a person types: plain letters and signs, letters code page 1252
// holds beyond ASCII, and some it cannot hold (the edit box refuses them).
const char* const kPlain[] = {"a", "b", "k", "M", "Z", "0", "7", " ", ".", ",", "-", "'", "&", "/", "#"};
const char* const kWide[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xC2\xA3", "\xE2\x82\xAC", "\xE2\x84\xA2"};
const char* const kUnheld[] = {"\xC5\x81", "\xCE\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};

}  // namespace

Generator::Generator(std::uint64_t seed, Options options) : rng_(seed), options_(options) {}

// A number from 0 to n - 1; n must be above zero, since a remainder by zero is undefined.
int Generator::Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
bool Generator::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

// Length counts pieces, not bytes, and may be zero. Of the 20 kinds drawn for a wide text, 0 to 14
// give a plain piece, 18 one the box refuses, and 15, 16, 17 and 19 a wide one, so 18 has to be
// tested before the range.
std::string Generator::Text(int longest, bool wide) {
  std::string out;
  const int length = Chance(0.15) ? longest : Pick(longest + 1);
  for (int i = 0; i < length; ++i) {
    const int kind = wide ? Pick(20) : 0;
    if (kind == 18) out += kUnheld[Pick(4)];
    else if (kind >= 15) out += kWide[Pick(6)];
    else out += kPlain[Pick(15)];
  }
  return out;
}

TypedEntry Generator::RandomEntry() {
  TypedEntry e;
  const int n = Pick(20);
  if (n < 4) e.number = "9999";
  else if (n < 16) e.number = std::to_string(1000 + Pick(9000));
  else if (n < 19) e.number = std::to_string(Pick(999));
  else e.number = "ab";
  const int d = Pick(10);
  e.date = d < 6 ? std::to_string(1 + Pick(12)) + "/" + std::to_string(1 + Pick(28)) + "/26"
         : d < 9 ? "12/31/26"
                 : "123456789";  // one more than the box holds
  static const char* const amounts[] = {"12", "12.5", "12.50", "12.", ".5", "99999.99", "0.01", "1.2.3", "7", "300.00"};
  e.amount = Pick(3) == 0 ? std::to_string(Pick(100000)) + "." + std::to_string(10 + Pick(90)) : amounts[Pick(10)];
  e.payee = Text(33, true);
  // A payee of which the box keeps nothing is replaced, so a generated entry lacks its payee only
  // in the press that refuse 1 spoils.
  if (Typed(e.payee, 30).empty()) e.payee = "Grocer";
  e.memo = Text(33, true);
  e.cancelled = Pick(4) == 0;
  e.refuse = Pick(4) == 0 ? 1 + Pick(5) : 0;
  return e;
}

Account Generator::StartAccount() {
  Account a;
  a.name = Typed(Text(30, true), 30);
  if (a.name.empty()) a.name = "Jane Doe";
  a.street = "1 Main St";
  a.city = "Springfield IL 62701";
  a.balance = Pick(2) ? std::to_string(Pick(100000)) + ".00" : std::to_string(static_cast<int>(Pick(2000000)) - 1000000);
  for (int m : {0, 1, 2, 3}) {
    const int count = Pick(5);
    for (int i = 0; i < count; ++i) {
      TypedEntry t = RandomEntry();
      Entry e{Typed(t.number, 4), Typed(t.date, 8), Typed(t.payee, 30), "", Typed(t.memo, 30), t.cancelled};
      e.amount = CompleteDecimals(t.amount);
      // These entries go into the account without passing the dialog, so the limit of eight
      // characters that Kept sets for a completed amount is applied here as well.
      if (e.amount.size() > 8) e.amount = "1.00";
      a.months[m].push_back(e);
    }
  }
  return a;
}

Step Generator::Next(const State& state) {
  const Program& p = state.program;
  Step s;
  static const Op closedOps[] = {Op::Open, Op::Open, Op::Open, Op::Open, Op::Open, Op::Open,
                                 Op::StartNewYear, Op::NewAccount, Op::Exit, Op::Search};
  static const Op openOps[] = {Op::Enter, Op::Enter, Op::Enter, Op::Enter, Op::Enter, Op::Edit, Op::Edit, Op::Edit,
                               Op::CancelMarks, Op::CancelMarks, Op::Save, Op::Save, Op::NewMonth, Op::NewMonth,
                               Op::NewMonth, Op::Close, Op::Close, Op::Exit, Op::Reconcile, Op::Search};
  // Repeats in the tables are weights, and the numbers picked are the tables' lengths: with no
  // month open 6 of 10 picks are Open, with one open 5 of 20 are Enter.
  s.op = p.open ? openOps[Pick(20)] : closedOps[Pick(10)];
  if (Pick(50) == 0) s.op = static_cast<Op>(Pick(kOps));  // now and then one the state does not allow
  s.month = kMonths[Pick(7)];
  const int a = Pick(20);
  s.answer = a < 9 ? Yes : a < 15 ? No : a < 19 ? Cancel : Escape;
  // Replaced after the draw, not left out of it, so the option does not change how many numbers
  // this step takes from the engine.
  if (s.answer == Escape && !options_.escapeInQuestions) s.answer = Yes;
  s.ending = Pick(5) == 0 ? 1 : 0;
  switch (s.op) {
    case Op::Enter:
      for (int i = 0, n = 1 + Pick(3); i < n; ++i) s.entries.push_back(RandomEntry());
      break;
    case Op::Edit:
      s.entries.push_back(RandomEntry());
      s.mask = Pick(64);
      s.rows.push_back(Pick(12));
      break;
    case Op::CancelMarks:
      for (int i = 0, n = 1 + Pick(4); i < n; ++i) s.rows.push_back(Pick(12));
      break;
    case Op::StartNewYear:
      s.answer = Pick(6) == 0 ? 1 + Pick(4) : 0;
      break;
    case Op::NewAccount: {
      // The order is that of the ids and limits in PlanNewAccount. Place 5, the balance, is left
      // empty here and filled just below.
      s.texts = {Text(30, true), Text(30, true), Text(20, false), Text(10, false), Text(10, false), "", Pick(4) ? "HOME" : "home"};
      static const char* const balances[] = {"250", "250.", "250.5", "1.234", ".", "2147483647", "-5", "5,00", "", "99999.99"};
      s.texts[5] = balances[Pick(10)];
      if (Pick(5) == 0) s.texts[Pick(5)] = "";
      break;
    }
    case Op::Reconcile: {
      static const char* const endings[] = {"1000", "12.5", ".", "1.2.3", "99999.99", "0"};
      s.texts = {endings[Pick(6)]};
      break;
    }
    default: break;
  }
  // The kill is drawn only when no failing call was: with both chances at 0.04 a step fails a call
  // in 4 of 100 cases and is killed in 0.96 * 0.04, about 3.8 of 100.
  if (Chance(options_.failChance)) {
    static const platform::calls::Kind kinds[] = {platform::calls::Kind::Open, platform::calls::Kind::Write,
                                                  platform::calls::Kind::Sync, platform::calls::Kind::Rename,
                                                  platform::calls::Kind::Close};
    s.fault = {Fault::Fail, static_cast<int>(kinds[Pick(5)]), 1 + Pick(6), Pick(2) ? ENOSPC : EIO};
  } else if (Chance(options_.crashChance)) {
    s.fault = {Fault::Crash, 0, 1 + Pick(60), 0};
  }
  return s;
}

// Text form: one line per item, fields split by tabs (no generated text
// holds a tab or a line end); the account's texts as UTF-8.
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // getline yields nothing after a last tab: "a", tab, "b", tab gives two fields, and the third,
  // empty one is added here. Without it a line ending in an empty text would fail FromText's field
  // counts.
  if (!line.empty() && line.back() == '\t') fields.push_back("");
  return fields;
}

}  // namespace

std::string ToText(const Sequence& s) {
  std::ostringstream out;
  out << "quillfen-model-sequence 1\nseed\t" << s.seed << "\n";
  out << "account\t" << ToUtf8(s.start.name) << "\t" << ToUtf8(s.start.street) << "\t" << ToUtf8(s.start.city) << "\t"
      << s.start.balance << "\n";
  for (int m = 0; m <= 12; ++m)
    for (const Entry& e : s.start.months[m])
      out << "entry\t" << m << "\t" << ToUtf8(e.number) << "\t" << ToUtf8(e.date) << "\t" << ToUtf8(e.payee) << "\t"
          << e.amount << "\t" << ToUtf8(e.memo) << "\t" << e.cancelled << "\n";
  for (const Step& st : s.steps) {
    out << "step\t" << OpName(st.op) << "\t" << st.month << "\t" << st.answer << "\t" << st.ending << "\t" << st.mask
        << "\t";
    for (std::size_t i = 0; i < st.rows.size(); ++i) out << (i ? "," : "") << st.rows[i];
    out << "\t" << st.fault.kind << "\t" << st.fault.call << "\t" << st.fault.nth << "\t" << st.fault.error << "\t"
        << st.texts.size();
    for (const std::string& t : st.texts) out << "\t" << t;
    out << "\t" << st.entries.size();
    for (const TypedEntry& e : st.entries)
      out << "\t" << e.number << "\t" << e.date << "\t" << e.payee << "\t" << e.amount << "\t" << e.memo << "\t"
          << e.cancelled << "\t" << e.refuse;
    out << "\n";
  }
  return out.str();
}

// False for a wrong first line, an unknown item, too few fields or a number that does not parse
// (the exception is caught below); out then holds what was read so far. Empty lines and lines
// starting with # are skipped.
bool FromText(const std::string& text, Sequence& out) {
  out = Sequence{};
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "quillfen-model-sequence 1") return false;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Split(line);
    if (f.empty() || f[0].empty() || f[0][0] == '#') continue;
    try {
      if (f[0] == "seed" && f.size() == 2) {
        out.seed = std::stoull(f[1]);
      } else if (f[0] == "account" && f.size() == 5) {
        // Turns the UTF-8 of the file back into the account's own bytes, as ToUtf8 did the other
        // way; the limit is far above any field's length, so that a stored text is not cut.
        out.start.name = Typed(f[1], 1000);
        out.start.street = Typed(f[2], 1000);
        out.start.city = Typed(f[3], 1000);
        out.start.balance = f[4];
      } else if (f[0] == "entry" && f.size() == 8) {
        const int m = std::stoi(f[1]);
        if (m < 0 || m > 12) return false;
        out.start.months[m].push_back({Typed(f[2], 1000), Typed(f[3], 1000), Typed(f[4], 1000), f[5], Typed(f[6], 1000), f[7] == "1"});
      } else if (f[0] == "step" && f.size() >= 13) {
        // Thirteen fields are the least a step has: with no texts and no entries, f[11] is the
        // text count 0 and f[12] the entry count 0. Anything longer is measured by these two
        // counts.
        Step st;
        int op = -1;
        for (int i = 0; i < kOps; ++i)
          if (f[1] == OpName(static_cast<Op>(i))) op = i;
        if (op < 0) return false;
        st.op = static_cast<Op>(op);
        st.month = std::stoi(f[2]);
        st.answer = std::stoi(f[3]);
        st.ending = std::stoi(f[4]);
        st.mask = std::stoi(f[5]);
        std::istringstream rows(f[6]);
        for (std::string r; std::getline(rows, r, ',');) st.rows.push_back(std::stoi(r));
        st.fault.kind = static_cast<Fault::Kind>(std::stoi(f[7]));
        st.fault.call = std::stoi(f[8]);
        st.fault.nth = std::stol(f[9]);
        st.fault.error = std::stoi(f[10]);
        std::size_t i = 11;
        const std::size_t texts = std::stoul(f[i++]);
        for (std::size_t k = 0; k < texts && i < f.size(); ++k) st.texts.push_back(f[i++]);
        if (i >= f.size()) return false;
        const std::size_t entries = std::stoul(f[i++]);
        for (std::size_t k = 0; k < entries; ++k) {
          // An entry takes seven fields, so one starting at field 13 needs a line of at least 20.
          if (i + 7 > f.size()) return false;
          TypedEntry e{f[i], f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5] == "1", std::stoi(f[i + 6])};
          st.entries.push_back(e);
          i += 7;
        }
        out.steps.push_back(st);
      } else {
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

}  // namespace model
