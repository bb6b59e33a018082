#include "f_VstGridView.h"

#include "Common/Framework/BusinessObject.h"
#include "Common/Framework/TraceHelpers.h"

// The footer: its tree shows one row of the summary texts, which the summary
// computes over the data list by each footer column's kind.

TVSTFooterViewer::TVSTFooterViewer(TVSTGridViewer* viewer, TVirtualStringTree* tree) : FViewer(viewer), FTree(tree) {
  tree->OnGetText = [this](TVirtualStringTree*, TVirtualNode*, int column, TVSTTextType, QString& text) {
    const QList<Variant>& values = FViewer->SummaryValues();
    text = column >= 0 && column < values.size() ? values[column].AsString() : QString();
  };
}

// --- the summary

void TVSTDataSummary::Execute() {
  QList<Variant>& values = FViewer->SummaryValues();
  TVSTColumns* columns = FViewer->Columns();
  values.clear();
  for (int i = 0; i < columns->Count(); ++i) values.append(Variant(QStringLiteral("--")));
  TVSTEvents* events = FViewer->Events();
  const int rows = FViewer->DataList()->Count();
  for (int i = 0; i < columns->Count(); ++i) {
    TVSTFooterColumn* footer = columns->GetColumn(i)->FooterColumn();
    const uint8_t kind = footer->SummaryKind();
    if (kind < skSum || kind > skAverage) continue;
    if (events->OnSummary) {
      Variant value;
      bool handled = false;
      events->OnSummary(footer, value, handled);
      if (handled) {
        values[i] = Variant(footer->FormatValue(value));
        continue;
      }
    }
    const QString& field = columns->GetColumn(i)->FieldName();
    Variant result;
    switch (kind) {
      case skSum:
        result = DoSum(field);
        // Nothing summed is a sum of 0.
        if (result.IsClear()) result = Variant(0.0);
        break;
      case skCount:
        result = Variant(int32_t{rows});
        break;
      case skAverage: {
        // An average over no rows is none: "--" rather than a division by zero.
        if (rows == 0) continue;
        const Variant sum = DoSum(field);
        if (sum.IsClear()) continue;
        result =
            sum.Type() == varCurrency ? Variant(sum.AsCurrency() / Currency(rows)) : Variant(sum.AsDouble() / rows);
        break;
      }
      default:
        result = Extreme(field, kind == skMin);
        // A column without any value has no minimum or maximum.
        if (result.IsClear()) continue;
    }
    try {
      values[i] = Variant(footer->FormatValue(result));
    } catch (const Exception& e) {
      LogMessage(QStringLiteral("[TVSTDataSummary.Execute]字段[") + field + QStringLiteral("]") + e.Message());
    }
  }
}

Variant TVSTDataSummary::DoSum(const QString& fieldName) {
  TList* list = FViewer->DataList();
  IPropValueObject* values = FViewer->PropValueObject();
  Variant total;
  for (int i = 0; i < list->Count(); ++i) {
    auto* row = static_cast<TObject*>(list->Get(i));
    try {
      Variant value = values->GetPropValue(row, fieldName);
      if (value.IsNull()) {
        // The row's own text access by name, for rows the value object cannot read.
        auto* bo = dynamic_cast<IBusinessObject*>(row);
        if (!bo) continue;
        const QString text = bo->GetValue(fieldName);
        if (text.isEmpty()) continue;
        value = Variant(text);
      }
      // Texts add as numbers, not joined.
      if (value.Type() == varString) value = Variant(value.AsDouble());
      total = total + value;
    } catch (const Exception& e) {
      LogMessage(QStringLiteral("[TVSTDataSummary.DoSum]字段[") + fieldName + QStringLiteral("]") + e.Message());
    }
  }
  return total;
}

Variant TVSTDataSummary::Extreme(const QString& fieldName, bool minimum) {
  TList* list = FViewer->DataList();
  IPropValueObject* values = FViewer->PropValueObject();
  // The first value found starts the run, so all-positive values do not give 0.
  Variant best;
  for (int i = 0; i < list->Count(); ++i) {
    const Variant value = values->GetPropValue(static_cast<TObject*>(list->Get(i)), fieldName);
    if (value.IsClear()) continue;
    try {
      const int order = best.IsClear() ? 0 : Variant::Compare(value, best);
      if (best.IsClear() || (minimum ? order < 0 : order > 0)) best = value;
    } catch (const Exception&) {
    }
  }
  return best;
}
