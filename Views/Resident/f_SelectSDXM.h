#pragma once

// The income-item selection view of the workspace's first step: the ten
// resident income kinds of the month with their persons, income and fill state.

#include "YKYJSelectView.h"

namespace Wendle {

class Tfrm_SelectSDXM final : public TYKYJSelectView {
 public:
  explicit Tfrm_SelectSDXM(TComponent* owner);

 protected:
  void BuildItems() override;
  QString ClickParams(const TShowItem& item) override;
  bool HasChildRow(const TShowItem& item) const override;
};

}  // namespace Wendle
