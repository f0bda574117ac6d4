// The Search Parameters dialog (template 150): eight edit controls bound to
// SearchData. OK checks the parameters, runs the search and closes the
// dialog however the search ended; Cancel searches nothing.
#pragma once

#include "platform/dialog.h"

class SearchDialog : public Dialog {
 public:
  explicit SearchDialog(Window* parent);
  void Ok() override;
};
