// The three schedules of the declaration: reductions, tax treaties and
// equity transfers. Each is listed for packing only when it holds rows.

#include "f_Kel_FJM_GenerateDeclareFile.h"

#include "DeclareFileText.h"

#include "Platform/DateTimeText.h"

namespace {

constexpr int kFlushRows = 1000;

QLatin1String L(const char* text) { return QLatin1String(text); }

void AddMoney(QString& out, const char* name, Currency value) { AddElement(out, L(name), MoneyText(value)); }

}  // namespace

// The rows of a schedule being written, flushed every 1000 rows.
struct TReportFileGenerator::TScheduleRows {
  // Borrowed from WriteSchedule, whose writer must live as long as this object.
  TTaxMLFileWriter& File;
  // Counts all rows added so far and is not reset by a flush. The builders use it for the next row
  // number, and WriteSchedule uses it to see whether the schedule holds anything.
  int32_t Count = 0;
  QString Pending;

  void Add(const QString& row) {
    ++Count;
    Pending += row;
    // True at rows 1000, 2000 and so on, which keeps the pending text from growing with the size
    // of the schedule.
    if (Count % kFlushRows == 0) {
      File.Write(Pending);
      Pending.clear();
    }
  }
};

// Shared frame of the three schedules: it opens the file, writes the root and list tags, lets the
// callback add the rows and closes both tags. When the callback returns false the file stays
// unfinished and unlisted, though its path is already among the intermediates.
bool TReportFileGenerator::WriteSchedule(QLatin1String fileName, QLatin1String type, QLatin1String schema,
                                         QLatin1String listElement, const std::function<bool(TScheduleRows&)>& rows) {
  TTaxMLFileWriter file(WorkFile(fileName));
  FIntermediates << file.Path();
  file.Write(TaxMLRootText(type, schema, 1) + QLatin1Char('<') + listElement + QLatin1Char('>'));
  TScheduleRows collected{file, 0, {}};
  if (!rows(collected)) return false;
  // The closing tags join the rows not yet flushed. With 2500 rows, two flushes have written 2000
  // and this last write brings the other 500 and the tags.
  collected.Pending += QLatin1String("</") + listElement + QLatin1String("></taxML>");
  file.Write(collected.Pending);
  // A schedule without rows is still written as a complete document, but stays out of the
  // declaration's package.
  if (collected.Count > 0) FFileList << file.Path();
  return true;
}

// The data is loaded before the file is opened, so a failed load leaves no file behind.
bool TReportFileGenerator::DoGenerateJMSX() {
  return Step("DoGenerateJMSX", [&] {
    TReductionSchedule schedule;
    if (!FSource.LoadReductions(FDeclareInfo.SDYF, schedule, FErrorInfo.get())) return false;
    return WriteSchedule(ReductionsFileName(), L("jmssxbgbYwbw"), L("TaxMLBd_A061001054_v1.1.xsd"), L("jmsxxlb"),
                         [&](TScheduleRows& rows) {
                           // Serves both lists, which share one row layout and differ only in the
                           // ssyhlx value.
                           const auto addList = [&](const QList<TReductionMatter>& matters, const char* kind) {
                             for (const TReductionMatter& m : matters) {
                               QString row = QStringLiteral("<jmssxMx>");
                               // Add raises the count afterwards, hence the 1. The numbering runs
                               // on through both lists: 3 reductions and 2 tax-free matters get 1
                               // to 3 and 4 to 5.
                               AddElement(row, L("xh"), rows.Count + 1);
                               AddElement(row, L("xm"), m.Person.XM.trimmed());
                               AddPersonElements(row, m.Person);
                               AddElement(row, L("ssyhlx"), QLatin1String(kind));
                               AddElement(row, L("sdxmdm"), FSource.IncomeItemCode(m.SDXM));
                               AddElement(row, L("sdxmmc"), FSource.IncomeItemCaption(m.SDXM));
                               AddElement(row, L("jmsxDm"), m.JMSX);
                               AddElement(row, L("jmsxmc"), FSource.ReductionMatterCaption(m.JMSX));
                               AddElement(row, L("jmxzDm"), m.JMXZ);
                               AddElement(row, L("jmxzmc"),
                                          FSource.ReductionNatureCaption(m.JMFS, m.SDXM, m.JMXZ, m.JMSX));
                               AddMoney(row, "jmse", m.JMJE);
                               row += QStringLiteral("</jmssxMx>");
                               rows.Add(row);
                             }
                           };
                           // The order decides the numbering: reductions first, marked 1, then the
                           // tax-free matters, marked 2.
                           addList(schedule.TaxReductions, "1");
                           addList(schedule.TaxFree, "2");
                           return true;
                         });
  });
}

// One row per treaty matter, in the order the source delivers them. As in the other schedules, the
// callback captures local data by reference, which holds because WriteSchedule runs it before
// returning.
bool TReportFileGenerator::DoGenerateSSXD() {
  return Step("DoGenerateSSXD", [&] {
    QList<TTreatyMatter> matters;
    if (!FSource.LoadTreaties(FDeclareInfo.SDYF, matters, FErrorInfo.get())) return false;
    return WriteSchedule(TreatyFileName(), L("ssxdbgbYwbw"), L("TaxMLBd_A061001055_v1.1.xsd"), L("ssxdlb"),
                         [&](TScheduleRows& rows) {
                           for (const TTreatyMatter& m : matters) {
                             QString row = QStringLiteral("<ssxdMx>");
                             AddElement(row, L("xh"), rows.Count + 1);
                             AddElement(row, L("xm"), m.Person.XM.trimmed());
                             AddPersonElements(row, m.Person);
                             AddElement(row, L("sdxmdm"), FSource.IncomeItemCode(m.SDXM));
                             AddElement(row, L("sdxmmc"), FSource.IncomeItemCaption(m.SDXM));
                             AddElement(row, L("sdlxDm"), m.XDNR);
                             AddElement(row, L("sdlxmc"), FSource.TreatyIncomeCaption(m.XDNR));
                             AddElement(row, L("xdgjhdqDm"), m.XDGJDM);
                             AddElement(row, L("xdgjhdqmc"), FSource.CountryCaption(m.XDGJDM));
                             AddElement(row, L("ssxdDm"), m.SSXDDM);
                             // Name and clause of the treaty come from the matter itself, while
                             // the other captions of the row are looked up from their codes.
                             AddElement(row, L("ssxdmc"), m.SSXDMCJTK);
                             AddElement(row, L("ssxdtk"), m.SSXDTK);
                             AddMoney(row, "jmse", m.JMSE);
                             row += QStringLiteral("</ssxdMx>");
                             rows.Add(row);
                           }
                           return true;
                         });
  });
}

// Joins the two sides of each equity transfer within its schedule: every transferor is paired with
// every transferee that has the same contract number. A transferor under contract A with
// transferees under A, A and B gives two rows.
bool TReportFileGenerator::DoGenerateGQZRFB() {
  return Step("DoGenerateGQZRFB", [&] {
    QList<TEquitySchedule> schedules;
    if (!FSource.LoadEquityTransfers(schedules, FErrorInfo.get())) return false;
    return WriteSchedule(
        EquityTransferFileName(), L("grgdgqzrYwbw"), L("TaxMLBd_A061001056_v1.1.xsd"), L("grgdgqzrmxlb"),
        [&](TScheduleRows& rows) {
          for (const TEquitySchedule& s : schedules) {
            for (const TEquityTransferor& t : s.Transferors) {
              // Reset for each transferor, so that a match found for one cannot cover for another.
              bool matched = false;
              for (const TEquityTransferee& r : s.Transferees) {
                if (r.ZRHTBH != t.ZRHTBH) continue;
                matched = true;
                TDeclarePerson transferee;
                // Only a transferee with SRFLX 1 is looked up as a person. In the other cases, and
                // when the lookup fails, the record is emptied, so srfdjxh and srfdah are written
                // without a value and the row is still kept.
                if (r.SRFLX != 1 || !FSource.FindPersonByCode(r.KJYWRBM, transferee)) transferee = {};
                QString row = QStringLiteral("<grgdgqzrmx>");
                AddElement(row, L("mxxh"), rows.Count + 1);
                // SBLX 0 is reported as 2 and every other value as 3.
                AddElement(row, L("gqzrgrsdssblx"), s.SBLX == 0 ? 2 : 3);
                AddElement(row, L("zrhtbh"), t.ZRHTBH);
                // The values taken from the schedule are repeated in each of its rows; only those
                // of the two parties change from pair to pair.
                AddElement(row, L("btzqynsrsbh"), s.BTZQYKJYWRBM);
                AddElement(row, L("btzqymc"), s.BTZQYMC);
                AddElement(row, L("btzqydjxh"), s.BTZQYDJXH);
                AddMoney(row, "btzqyzczbtze", s.BTZQYZCZB);
                AddElement(row, L("gqbdsj"), FormatDateTime(u"yyyy-mm-dd", s.GQZRSJ));
                AddMoney(row, "zrsqyzmjzcje", s.ZRSQYZMJZCJE);
                AddMoney(row, "sszb", s.SSZB);
                AddMoney(row, "zbgj", s.ZBGJ);
                AddMoney(row, "yygj", s.YYGJ);
                AddMoney(row, "wfplr", s.WFPLR);
                AddMoney(row, "qt", s.QTZCJE);
                AddMoney(row, "yygdzcdqyzrsjzcgyjz", s.YYGDZCDQYZRSJZCGYJZ);
                AddElement(row, L("crfxm"), s.XM.trimmed());
                AddElement(row, L("crfsfzjlxdm"), s.ZZLXDM);
                AddElement(row, L("crfsfzjlxmc"), s.ZZLXMC);
                AddElement(row, L("crfsfzjhm"), s.ZZHM);
                // Name and document above come from the schedule itself, while country, DJXH and
                // ZRRDAH come from the person attached to it.
                AddElement(row, L("crfgjhdqdm"), s.Person.GJDM);
                AddElement(row, L("crfgjhdqmc"), s.Person.GJMC);
                AddElement(row, L("crfdjxh"), s.Person.DJXH);
                AddElement(row, L("crfdah"), s.Person.ZRRDAH);
                AddMoney(row, "gqzrfe", t.GQZRFE);
                AddMoney(row, "zrgqzqyzgfbz", t.ZRGQZQYZGFBZ);
                AddMoney(row, "gqzrhtxyjg", t.GQZRHTXYJG);
                AddMoney(row, "gqyz", t.GQYZ);
                AddMoney(row, "xghlsf", t.XGHLSF);
                AddElement(row, L("sffqdyns"), t.SFFQDYNS ? 1 : 0);
                AddElement(row, L("babh"), t.BABH);
                AddElement(row, L("crfbz"), t.BZ);
                AddElement(row, L("srflx"), r.SRFLX);
                AddElement(row, L("srfnsrsbh"), r.KJYWRBM);
                AddElement(row, L("srfmc"), r.KJYWRMC);
                AddElement(row, L("srfdjxh"), transferee.DJXH);
                AddElement(row, L("srfdah"), transferee.ZRRDAH);
                // Padded with zeros to two digits: 1 becomes 01 and 12 stays 12.
                AddElement(row, L("ygqcrfgx"), QStringLiteral("%1").arg(r.YGQCRFGX, 2, 10, QLatin1Char('0')));
                AddElement(row, L("srfbz"), r.BZ);
                row += QStringLiteral("</grgdgqzrmx>");
                rows.Add(row);
              }
              // A transferor without a transferee under its contract number ends the schedule with
              // an error that names the person and the contract. Rows flushed earlier remain in
              // the file, but WriteSchedule then returns before listing it.
              if (!matched) {
                FErrorInfo->Add(kMessageErrorCode,
                                QStringLiteral("股权转让附表中姓名【%1】证照类型【%2】证照号码【%3】转让合同编号【%4】"
                                               "未填写对应的受让方信息。")
                                    .arg(s.XM, s.ZZLXMC, s.ZZHM, t.ZRHTBH));
                return false;
              }
            }
          }
          // Also reached when there are no transfers at all; the empty schedule is then simply not
          // listed.
          return true;
        });
  });
}
