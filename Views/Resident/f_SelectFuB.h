#pragma once

// The schedule selection view of the workspace's third step: the relief,
// health insurance and pension insurance schedules of the month.

#include "YKYJSelectView.h"

namespace Wendle {

class Tfrm_SelectFuB final : public TYKYJSelectView {
 public:
  explicit Tfrm_SelectFuB(TComponent* owner);

  TLabel* lblNote1 = nullptr;
  TLabel* lblNote2 = nullptr;

 protected:
  void BuildItems() override;
  QString ClickParams(const TShowItem& item) override;
  bool IsWarningState(const QString& state) const override;
};

}  // namespace Wendle
