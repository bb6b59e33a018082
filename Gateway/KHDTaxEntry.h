#pragma once

// The tax entry of the gateway's salary-item requests: the income items
// served, one row each with the manager that keeps them, and the members of a
// "taxList" element, one row each with the item property behind it and the
// item kinds that read and write it (KHDTaxEntry.cpp).

#include "Common/Framework/YKYJTaxItemManagerIntf.h"

#include <QString>

// The kinds of resident items, told apart by the interface an item answers.
enum TTaxItemKind : uint8_t {
  tkSalary = 1,
  tkBonus = 2,
  tkLabour = 4,
};

// An income item ("sdxm") and the category manager's getter of its items.
struct TTaxIncomeItem {
  const char16_t* Sdxm;
  IntfPtr<IKel_YKYJ_TaxItemManager> (IKel_YKYJ_CategoryManager::*Manager)();
  bool Written;  // kind 8 writes it; kind 7 reads every row
};

// The row of an income item; null for one neither kind serves.
const TTaxIncomeItem* FindTaxIncomeItem(const QString& sdxm);

enum TTaxValue {
  tvText,     // the property's text
  tvCaption,  // the document type's caption
  tvAmount,   // money, shown "0.00"
};

struct TTaxMember {
  const char16_t* Member;
  const char* Path;  // the item property, "BQZXKC.ZFGJJ" for a deduction
  TTaxValue Value;
  uint8_t Read;     // the item kinds kind 7 shows it for
  uint8_t Written;  // the item kinds kind 8 writes it for
};

// Every member, in the order kind 7 writes them.
const std::vector<TTaxMember>& TaxMembers();

// The kind of an item: salary, bonus or labour; 0 for another.
uint8_t TaxItemKindOf(IKel_YKYJ_TaxItem& item);
