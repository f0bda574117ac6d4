// Every control of every dialog template shows its longest content whole in
// the system font: a figure of the report its twelve characters, an amount
// box eight digits, a text box its limit of typical text, and every label,
// button, check box, radio button and group box its own text. The text is
// measured as the control renders it, against the room the control gives
// it; a control stays inside its dialog and inside the group box around it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QHeaderView>
#include <QTableView>
#include <map>
#include <memory>
#include <string>

#include "platform/dialog.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/dialog_session.h"
#include "platform/qt/mnemonic.h"
#include "resources/resources.h"

namespace {

// Typical text: words of mixed case, as names, streets and payees are typed.
std::string Typical(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "Springfield Water and Power Co. of Evergreen Terrace ";
  return text.substr(0, length);
}

const std::string Figure = "-21474836.48";  // the report's longest figure
const std::string Amount = "88888888";      // eight digits, as an amount box takes them

// The longest content of each control the program fills or the user types
// into, by template and id; every other control shows its template text.
const std::map<std::pair<int, int>, std::string>& LongestContents() {
  static const std::map<std::pair<int, int>, std::string> contents = {
      // Check Entry: the address lines as the account file gives them (30, 30
      // and 39 characters), number, date, payee, amount and memo.
      {{110, 101}, Typical(30)}, {{110, 102}, Typical(30)}, {{110, 103}, Typical(39)},
      {{110, 108}, "8888"}, {{110, 110}, "12/28/88"}, {{110, 106}, Typical(30)},
      {{110, 112}, Amount}, {{110, 114}, Typical(30)},
      // New Account: name, street, city, state, zip, balance, file name.
      {{130, 101}, Typical(30)}, {{130, 104}, Typical(30)}, {{130, 107}, Typical(20)},
      {{130, 109}, Typical(10)}, {{130, 111}, "62701-8888"}, {{130, 113}, "8888888888"},
      {{130, 115}, "HOMEWW"},
      // Reconcile: the ending balance, ten characters.
      {{140, 100}, "8888888888"},
      // Search: months, numbers, amounts, payee and memo patterns.
      {{150, 100}, "88"}, {{150, 102}, "88"}, {{150, 104}, "8888"}, {{150, 106}, "8888"},
      {{150, 108}, Amount}, {{150, 110}, Amount}, {{150, 112}, Typical(30)}, {{150, 114}, Typical(30)},
      // The report's seven figures.
      {{160, 100}, Figure}, {{160, 110}, Figure}, {{160, 120}, Figure}, {{160, 130}, Figure},
      {{160, 140}, Figure}, {{160, 150}, Figure}, {{160, 160}, Figure},
      // Import Statement: the statement in two lines, the reconciliation in four.
      {{180, 101}, "Statement january-checking.ofx of 123456789012 CHECKING: 20000 transactions,\n"
                   "2024-01-01 to 2024-12-31; ledger balance " + Figure + " on 2024-12-31"},
      {{180, 103}, "Ending balance " + Figure + ",\noutstanding checks " + Figure + ", outstanding deposits " + Figure +
                   ":\nyour balance should be " + Figure + "; your balance is " + Figure + ".\nThe difference is " +
                   Figure + "."},
      // CSV Layout: the header's names, three lines of the file cut to 80
      // characters, the names of the columns, the date format, the delimiter.
      {{190, 101}, Typical(70)}, {{190, 102}, Typical(80) + "\n" + Typical(80) + "\n" + Typical(80)},
      {{190, 120}, Typical(24)}, {{190, 121}, Typical(24)}, {{190, 122}, Typical(24)}, {{190, 123}, Typical(24)}, {{190, 127}, Typical(24)},
      {{190, 124}, Typical(24)}, {{190, 125}, Typical(24)}, {{190, 126}, Typical(24)}, {{190, 130}, Typical(20)},
      {{190, 131}, "tab"},
  };
  return contents;
}

struct Fit {
  int needed;     // pixels the text takes across
  int room;       // pixels the control gives it
  bool tallEnough;
};

// A label draws its text from the top of its box: the ink of one line must
// lie inside the box (a rule of dashes needs only the dashes' height).
Fit LabelFit(QLabel& label, const QString& shown) {
  QFontMetrics fm(label.font());
  QRect room = label.contentsRect();
  if (shown.contains(u'\n')) {
    QSize size = fm.size(0, shown);
    return {size.width(), room.width(), size.height() <= room.height()};
  }
  QRect ink = fm.tightBoundingRect(shown).translated(0, fm.ascent());
  return {fm.horizontalAdvance(shown), room.width(), ink.top() >= 0 && ink.bottom() < room.height()};
}

// An edit that scrolls its text keeps its caret at the text's end without
// scrolling only when the whole text fits.
Fit EditFit(QLineEdit& edit, const QString& content) {
  auto caretX = [&edit] {
    edit.grab();  // laid out and painted as it shows
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
  };
  edit.setText(QString());
  const int start = caretX();
  edit.setText(content);
  edit.end(false);
  const int width = QFontMetrics(edit.font()).horizontalAdvance(content);
  const int shownTo = caretX() - start;  // less than width: scrolled
  return {width, shownTo, QFontMetrics(edit.font()).height() + 2 <= edit.height()};
}

Fit ButtonFit(QAbstractButton& button) {
  QFontMetrics fm(button.font());
  QSize text = fm.size(Qt::TextShowMnemonic, button.text());
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = button.rect();
  option.text = button.text();
  if (qobject_cast<QPushButton*>(&button)) {
    element = QStyle::SE_PushButtonContents;
  } else {
    element = button.inherits("QRadioButton") ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
  }
  QRect room = button.style()->subElementRect(element, &option, &button);
  return {text.width(), room.width(), text.height() <= room.height()};
}

Fit GroupBoxFit(QGroupBox& box) {
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.rect = box.rect();
  option.text = box.title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  option.textAlignment = box.alignment();
  option.lineWidth = 1;
  QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  QFontMetrics fm(box.font());
  int width = fm.size(Qt::TextShowMnemonic, box.title()).width();
  bool inside = box.rect().contains(label);
  return {width, inside ? label.width() : 0, true};
}

// The dialog of the template GetParam(), built and shown.
class DialogFit : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    RegisterResources();
    t = FindDialogResource(GetParam());
    ASSERT_NE(t, nullptr);
    dialog = std::make_unique<Dialog>(nullptr, GetParam());
    session = std::make_unique<platform::DialogSession>(*dialog);
    ASSERT_NE(session->Window(), nullptr);
    session->Window()->Widget()->show();
    ASSERT_EQ(session->Window()->Controls().size(), t->controls.size());
  }
  void TearDown() override {
    session.reset();
    dialog.reset();
  }
  const DialogTemplate* t = nullptr;
  std::unique_ptr<Dialog> dialog;
  std::unique_ptr<platform::DialogSession> session;
};

TEST_P(DialogFit, EveryControlShowsItsLongestContent) {
  const int id = GetParam();
  platform::DialogWidget& widget = *session->Window()->Widget();
  const auto& controls = session->Window()->Controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    platform::ControlWindow& control = *controls[i];
    const ControlTemplate& c = t->controls[i];
    auto given = LongestContents().find({id, c.id});
    const bool filled = given != LongestContents().end();
    QString content = platform::FromAnsi(filled ? given->second.c_str() : c.text);
    std::string what = "dialog " + std::to_string(id) + " control " + std::to_string(i) + " (id " +
                       std::to_string(c.id) + ") \"" + content.toStdString() + "\"";
    Fit fit{};
    QWidget* w = control.widget.data();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      EXPECT_TRUE(filled) << what << ": an edit needs its longest content in the table";
      fit = EditFit(*edit, content);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      control.SetText(content);
      fit = LabelFit(*label, platform::WithoutMnemonicMarks(content));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      fit = ButtonFit(*button);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      fit = GroupBoxFit(*box);
    } else if (auto* table = qobject_cast<QTableView*>(w)) {
      // Its headings and at least five rows show.
      const int five = table->horizontalHeader()->sizeHint().height() + 5 * table->verticalHeader()->defaultSectionSize();
      fit = {five, table->height(), true};
    } else {
      ADD_FAILURE() << what << ": a kind of control the test does not know";
      continue;
    }
    EXPECT_LE(fit.needed, fit.room) << what << " is cut across";
    EXPECT_TRUE(fit.tallEnough) << what << " is cut at the bottom";
    EXPECT_TRUE(widget.rect().contains(w->geometry())) << what << " reaches out of the dialog";
    for (const auto& other : controls) {
      auto* box = qobject_cast<QGroupBox*>(other->widget.data());
      if (!box || box == w || !box->geometry().intersects(w->geometry())) continue;
      EXPECT_TRUE(box->geometry().contains(w->geometry())) << what << " crosses the group box around it";
    }
  }
}

// A box that does not scroll takes no more than it shows whole, whatever
// the letters' widths.
TEST_P(DialogFit, ABoxThatDoesNotScrollTakesOnlyWhatItShows) {
  const int id = GetParam();
  for (std::size_t i = 0; i < t->controls.size(); ++i) {
    auto* edit = qobject_cast<QLineEdit*>(session->Window()->Controls()[i]->widget.data());
    if (!edit || (t->controls[i].style & ES_AUTOHSCROLL)) continue;
    for (QChar letter : {u'8', u'W', u'i'}) {
      edit->setText(QString());
      edit->insert(QString(40, letter));  // as a paste: the validator takes what fits
      const QString taken = edit->text();
      EXPECT_FALSE(taken.isEmpty());
      Fit fit = EditFit(*edit, taken);
      EXPECT_LE(fit.needed, fit.room) << "dialog " << id << " id " << t->controls[i].id << " took "
                                      << taken.toStdString();
    }
  }
}

// The dialog with its frame fits a screen of 1024 by 768 device pixels, at
// the scale the test runs with (1.5 gives 144 dpi).
TEST_P(DialogFit, TheWholeDialogFitsAScreenOf1024By768) {
  platform::DialogWidget& widget = *session->Window()->Widget();
  const double scale = widget.devicePixelRatioF();
  const QSize frame = widget.frameGeometry().size();
  EXPECT_LE(frame.width() * scale, 1024.0) << "dialog " << GetParam() << " at scale " << scale;
  EXPECT_LE(frame.height() * scale, 768.0) << "dialog " << GetParam() << " at scale " << scale;
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogFit, ::testing::Values(110, 120, 130, 140, 150, 160, 170, 180, 190));

}  // namespace
