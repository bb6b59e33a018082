/*
 * Fetches the list service on each call and lets it fill the returned list.
 */
#include "StringLists.h"

#include <stdexcept>

IntfPtr<IStringList> NewStringList() {
  IntfPtr<IListService> lists;
  GetListService(lists);
  if (!lists) throw std::runtime_error("没有列表服务");
  IntfPtr<IStringList> list;
  lists->NewStringList(list);
  return list;
}
