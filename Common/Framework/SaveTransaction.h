#pragma once

// The transaction a business save runs in: its own unless the caller holds
// one open, and a save that stores nothing leaves the items it was given as
// they were.

#include "ErrorInfo.h"
#include "Items.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Gives back what a save changed on its items when it stores nothing.
using TSaveUndo = std::function<void()>;

// Runs save in a transaction of its own, or inside the caller's when one is
// open. keep is called before the own transaction begins and returns what
// gives the items back their state. A save that stores nothing (a result
// other than 0, a failed commit, an exception, which passes on) is rolled
// back and undone. A transaction that cannot begin or commit adds the reason
// to the list and gives -1.
int32_t RunInSaveTransaction(IErrorInfo& errors, const std::function<int32_t()>& save,
                             const std::function<TSaveUndo()>& keep);

// The same for a list of items offering I (GetTag, SetTag), whose tags are
// given back; items may be none.
template <class I>
int32_t RunInSaveTransaction(IErrorInfo& errors, IItems* items, const std::function<int32_t()>& save) {
  return RunInSaveTransaction(errors, save, [items]() -> TSaveUndo {
    // What the items carried before, given back when nothing is stored.
    std::vector<std::pair<IntfPtr<I>, QString>> before;
    if (items) {
      before.reserve(static_cast<size_t>(items->GetCount()));
      for (int i = 0; i < items->GetCount(); ++i)
        if (IntfPtr<I> item = ItemAs<I>(*items, i)) before.emplace_back(item, item->GetTag());
    }
    return [before = std::move(before)] {
      for (const auto& [item, tag] : before) item->SetTag(tag);
    };
  });
}
