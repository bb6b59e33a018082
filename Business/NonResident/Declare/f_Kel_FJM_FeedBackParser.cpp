/*
 * Turns a feedback package of the authority into changes of the declaration record and a text for
 * the user. Parse checks the package name, unpacks the files and hands them to DoParseFile, which
 * has each one dispatched by the name of a node under its root. The handlers work on a copy of the
 * record, gather their text in FMessage and save changes through the manager; the caller's record
 * is overwritten only when all went well. Void feedback waits until every file is read.
 * CheckFileName must run first, since it sets the FDigest that is later stored in the record.
 */
#include "f_Kel_FJM_FeedBackParser.h"

#include "f_Kel_FJM_DeclareImpl.h"

#include "Common/Framework/GlobalVarsGetters.h"
#include "Common/Framework/HostObjects.h"
#include "Common/Framework/TraceHelpers.h"
#include "Platform/Conversions.h"
#include "Platform/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const char16_t* const kSeparator = u"------------------------------------------------------------------";
const char16_t* const kIllegalFile = u"处理反馈信息出错！具体信息：申报反馈文件非法！";
const char16_t* const kNumberMismatch = u"校验出错，反馈和本地WYSBH不匹配。";

QString Illegal() { return QString::fromUtf16(kIllegalFile); }

// The trimmed text of a child element; empty when it is missing.
QString ChildText(const TXmlNode& node, const QString& name) {
  const TXmlNode child = node.ChildNode(name);
  return child ? child.Text().trimmed() : QString();
}

// The result codes of the authority are small whole numbers; anything else
// in a result field is no code of it.
constexpr int kMaxResultCode = 99;

// The result code of the child element; false when it is missing, not a
// whole number or out of range.
bool ReadResultCode(const TXmlNode& node, const QString& name, int& code) {
  // A missing element gives an empty text, which is no number. So "0" and "99" pass, while "",
  // "-1" and "100" are refused.
  return TryStrToInt(ChildText(node, name), code) && code >= 0 && code <= kMaxResultCode;
}

// The amount of the child element, 0 when it is missing or empty; false when
// it is not an amount or below zero.
bool ReadAmount(const TXmlNode& node, const QString& name, Currency& amount) {
  const QString text = ChildText(node, name);
  // Reset first, so that a missing element yields 0 and not what the caller's variable held
  // before.
  amount = Currency();
  if (text.isEmpty()) return true;
  return Currency::TryParse(text, amount) && amount >= Currency();
}

// The message of a result field that cannot be read.
QString UnreadableField(const TXmlNode& node, const QString& name) {
  // The value comes from the file and may be of any length, so the message quotes at most 64
  // characters of it.
  return QStringLiteral("%1（反馈项%2的值“%3”无法识别）").arg(Illegal(), name, ChildText(node, name).left(64));
}

QString MonthLine(IFJMDeclareInfo& info) {
  const QString sdyf = info.GetSDYF();
  // For the month "202403" the line shows 2024 as the year and 03 as the month.
  return QStringLiteral("所得月份：") + sdyf.left(4) + QStringLiteral("年") + sdyf.mid(4, 2) + QStringLiteral("月\r\n");
}

// The texts between the brackets 【 and 】, in order.
QStringList Bracketed(const QString& text) {
  QStringList parts;
  // The search resumes behind each closing bracket, and a bracket left open ends it: "【a】x【b"
  // gives only "a".
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = text.indexOf(u'【', from);
    if (open < 0) break;
    const qsizetype close = text.indexOf(u'】', open + 1);
    if (close < 0) break;
    parts << text.mid(open + 1, close - open - 1);
    from = close + 1;
  }
  return parts;
}

// Removes the folder with everything in it when the scope ends; links in it
// are removed, not followed.
struct TFolderRemoval {
  QString Folder;
  explicit TFolderRemoval(QString folder) : Folder(std::move(folder)) {}
  // Runs on every way out of the scope, early returns and exceptions included.
  ~TFolderRemoval() { QDir(Folder).removeRecursively(); }
  // A copy would remove the folder a second time, possibly while the other object still needs it.
  TFolderRemoval(const TFolderRemoval&) = delete;
  TFolderRemoval& operator=(const TFolderRemoval&) = delete;
};

// Whether the file is a plain file that lies inside the folder, the path
// resolved and no link followed out of it.
bool IsUnpackedFile(const QString& folder, const QString& file) {
  // The canonical path has links and ".." resolved, and is empty when the folder does not exist.
  const QString root = QFileInfo(folder).canonicalFilePath();
  const QFileInfo info(file);
  // An empty root must be refused here: the prefix tested below would then be a mere "/", which
  // every absolute path on a Unix-like system begins with.
  if (root.isEmpty() || info.isSymLink() || !info.isFile()) return false;
  // The added slash keeps out neighbours whose names merely begin alike, such as "/work/12/a.xml"
  // for the folder "/work/1".
  return info.canonicalFilePath().startsWith(root + QLatin1Char('/'));
}

// The system setting under which small amounts need no deduction.
constexpr const char16_t* kSmallTaxSection = u"SysConfig";
constexpr const char16_t* kSmallTaxKey = u"95";

}  // namespace

TFeedbackOptions CurrentFeedbackOptions() {
  TFeedbackOptions options;
  options.RegionCode = GetSubAppInfo()->ReadConfigText(QStringLiteral("Platform"), QStringLiteral("XZQHDM"), QString());
  // When the setting is absent the default is false, and a small amount then does not change the
  // deduction state.
  options.SmallTaxNeedsNoDeduction =
      GetSysConfig()->ReadBool(QString::fromUtf16(kSmallTaxSection), QString::fromUtf16(kSmallTaxKey), false);
  return options;
}

// The codes are searched for anywhere in the text, and the first one found decides. A message with
// none of them is returned unchanged.
QString RewriteServerMessage(const QString& fkxx, const QString& regionCode) {
  const QStringList parts = Bracketed(fkxx);
  // value() gives an empty text when the message has too few brackets, so an unexpected wording
  // leaves a gap in the sentence instead of failing.
  const QString first = parts.value(0);
  if (fkxx.contains(QLatin1String("3666821"))) {
    if (regionCode.startsWith(QLatin1String("51")))
      return Format(
          QStringLiteral("只允许更正【%s】属期之后的申报数据，如需更正早期数据，请导出介质申报文件到税务大厅办理"),
          {first});
    if (regionCode.startsWith(QLatin1String("3502")))
      return Format(QStringLiteral("只允许更正【%s】属期之后的申报数据，如需更正早期数据，请与税管员联系"), {first});
    return Format(QStringLiteral("只允许更正【%s】属期之后的申报数据，如需更正早期数据，请到税务大厅办理"), {first});
  }
  if (fkxx.contains(QLatin1String("3666822"))) {
    // The order of the brackets matters: with 【1】 before 【3】 the sentence says that one correction
    // is allowed and three have been made.
    const QString second = parts.value(1);
    if (regionCode.startsWith(QLatin1String("51")))
      return Format(
          QStringLiteral(
              "当前属期只允许更正【%s】次，已经更正过【%s】次，如需再次更正，请导出介质申报文件到税务大厅办理"),
          {first, second});
    return Format(QStringLiteral("当前属期只允许更正【%s】次，已经更正过【%s】次。如需再次更正，请到税务大厅办理"),
                  {first, second});
  }
  if (fkxx.contains(QLatin1String("36661014"))) return QStringLiteral("该税款所属期已申报，请不要重复申报");
  return fkxx;
}

// The manager is used by reference for every save, so it must outlive the parser.
TFJMFeedbackParser::TFJMFeedbackParser(IKel_DeclareManager& manager, TFeedbackOptions options)
    : FManager(manager), FOptions(std::move(options)) {
  CreateErrorInfo(FErrorInfo);
}

bool TFJMFeedbackParser::Parse(IFJMDeclareInfo* info, const QString& packagePath, IProgressView*) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.Parse"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    if (!info) throw Exception(QStringLiteral("未指定申报信息。"));
    // Done before unpacking, so a package that belongs to another declaration is refused without
    // writing anything to disk.
    if (!CheckFileName(*info, packagePath)) return false;
    const IntfPtr<IBaseFuncs> baseFuncs = GetBaseFuncs();
    const QString folder = GetSubAppInfo()->GetWorkPath() + baseFuncs->NewID() + QStringLiteral("1/");
    QDir().mkpath(folder);
    // The unpacked files are read here only: the folder goes when the parse ends.
    const TFolderRemoval removal(folder);
    QString fileList;
    if (!baseFuncs->DecompressFile(packagePath, folder, fileList)) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("解析反馈文件失败。原因：解压缩失败。"));
      LogMessageFmt(QStringLiteral("TFJMFeedbackParser.Parse 解压缩反馈报文异常，提示：%s。"),
                    {baseFuncs->GetLastError()});
      return false;
    }
    // Splitting at runs of line breaks accepts both kinds of line ends, and blank lines give no
    // entries.
    const QStringList files = fileList.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    // All paths are checked before any file is read; a single one outside the folder refuses the
    // whole package, so no part of it reaches the record.
    for (const QString& file : files) {
      if (!IsUnpackedFile(folder, file)) {
        FErrorInfo->Add(kMessageErrorCode, QStringLiteral("解析反馈文件失败。原因：反馈文件不在解压文件夹中。"));
        LogMessageFmt(QStringLiteral("TFJMFeedbackParser.Parse 反馈报文中的文件【%s】不在解压文件夹【%s】中。"),
                      {file, folder});
        return false;
      }
    }
    // An empty list passes the loop above untouched, and DoParseFile would take it for a success,
    // so it is refused here.
    if (files.isEmpty()) {
      FErrorInfo->Add(kMessageErrorCode, QStringLiteral("解析反馈文件失败。原因：反馈文为空。"));
      LogMessageFmt(QStringLiteral("TFJMFeedbackParser.Parse 反馈报文文件数量为0，提示：%s。"),
                    {FErrorInfo->GetText()});
      return false;
    }
    return DoParseFile(*info, files);
  });
}

bool TFJMFeedbackParser::CheckFileName(IFJMDeclareInfo& info, const QString& packagePath) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.CheckFileName"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const QString name = QFileInfo(packagePath).fileName();
    // The number has underscores of its own, so only the first one separates it from the digest.
    // "9F_SB0703_91A_20240315101530123_0_01.zip" gives the digest "9F" and the number
    // "SB0703_91A_20240315101530123_0_01".
    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    if (underscore < 0) {
      FErrorInfo->Add(kMessageErrorCode,
                      QStringLiteral("\r\n非居民代扣代缴报表申报\r\n本地校验信息：局端反馈信息异常，请联系服务商！"));
      LogMessageFmt(QStringLiteral("TFJMFeedbackParser.CheckFileName %s不是有效的反馈报文文件名。"), {name});
      return false;
    }
    FDigest = name.left(underscore);
    QString number = name.mid(underscore + 1);
    // Drops the extension, taken to be a dot and three characters; one of another length would
    // make the comparison below fail.
    number.chop(4);
    // Case is ignored for the file name, while the declaration, deduction and void handlers
    // compare the number inside the XML exactly.
    if (number.compare(info.GetWYSBH(), Qt::CaseInsensitive) != 0) {
      FErrorInfo->Add(
          kMessageErrorCode,
          QStringLiteral("\r\n非居民代扣代缴报表申报\r\n本地校验信息：局端反馈信息与本次申报信息不符，请联系服务商！"));
      LogMessageFmt(QStringLiteral("TFJMFeedbackParser.CheckFileName 反馈的识别号【%s】与本月识别号【%s】不一致。"),
                    {number, info.GetWYSBH()});
      return false;
    }
    return true;
  });
}

bool TFJMFeedbackParser::DoParseFile(IFJMDeclareInfo& info, const QStringList& files) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.DoParseFile"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // The handlers change this copy, so a failure in a later file leaves the caller's object as it
    // was.
    const IntfPtr<IFJMDeclareInfo> copy(new TFJMDeclareInfo());
    copy->AssignFrom(&info);
    // Left from an earlier package, the flag would reset this record and the old text would show
    // up in the new message.
    FVoided = false;
    FMessage.clear();
    TXmlDocument voidDocument;
    bool haveVoid = false;
    bool result = true;
    for (const QString& file : files) {
      bool isVoid = false;
      // The first file that fails ends the loop, and the files after it are not read.
      if (!ParseBussinessFile(*copy, file, voidDocument, isVoid)) {
        result = false;
        break;
      }
      haveVoid = haveVoid || isVoid;
    }
    if (result) {
      // Decided only after the loop, so the order of the files in the package does not matter. A
      // void document comes first. Without one, a record that waits for its void takes the absence
      // as the answer. Only then does the result code 6, noted in FVoided, count.
      if (haveVoid) {
        result = DealWithInvalidNode(*copy, voidDocument);
      } else if (copy->GetZFBZ() == ZFBZ_Processing) {
        // The authority has not received the void. The record keeps "no void
        // feedback", which allows voiding again, and the user is told why.
        result = DealWithNoInvalidFile(*copy);
        if (result) FErrorInfo->Add(kMessageErrorCode, FMessage);
      } else if (FVoided) {
        result = DealWithInvalidDecalreWithoutNode(*copy);
      }
    }
    // Only here does the caller's record take over the changes. On failure the text gathered so
    // far becomes an entry in the error list instead; it is empty when the reason was already
    // added there.
    if (result)
      info.AssignFrom(copy.get());
    else if (!FMessage.isEmpty())
      FErrorInfo->Add(kMessageErrorCode, FMessage);
    return result;
  });
}

bool TFJMFeedbackParser::ParseBussinessFile(IFJMDeclareInfo& copy, const QString& file, TXmlDocument& voidDocument,
                                            bool& isVoid) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.ParseBussinessFile"));
  TXmlDocument document;
  // Loading has its own handler, so an unreadable file is reported as illegal feedback and its
  // path is logged.
  try {
    document.LoadFromFile(file);
  } catch (const Exception& error) {
    FErrorInfo->Add(kMessageErrorCode, Illegal());
    LogMessageFmt(QStringLiteral("TFJMFeedbackParser.ParseBussinessFile 报文【%s】无法读取，提示：%s。"),
                  {file, error.Message()});
    return false;
  }
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    const TXmlNode root = document.DocumentElement();
    // The first child with a known name decides how the file is treated, and its later siblings
    // are not looked at. Without a root the loop is skipped, and the file is refused below like
    // one with no known node.
    for (int i = 0; root && i < root.ChildCount(); ++i) {
      const TXmlNode node = root.Child(i);
      const QString name = node.NodeName();
      if (name.compare(QLatin1String("sbfkbody"), Qt::CaseInsensitive) == 0) return DealWithFeedBackNode(copy, node);
      if (name.compare(QLatin1String("kkfkbody"), Qt::CaseInsensitive) == 0) return DealWhithPayTaxNode(copy, node);
      if (name.compare(QLatin1String("fkxxbody"), Qt::CaseInsensitive) == 0) {
        // The summary only writes the message and changes no field of the record, so it returns no
        // result.
        PackageFeedBackMsg(copy, node);
        return true;
      }
      if (name.compare(QLatin1String("zffk"), Qt::CaseInsensitive) == 0) {
        // Handed back to DoParseFile instead of being handled here, because the void is worked
        // into the copy after all other files.
        voidDocument = document;
        isVoid = true;
        return true;
      }
    }
    // Replaces what earlier files added, so the user sees only the reason for the refusal.
    FMessage = Illegal();
    LogMessageFmt(QStringLiteral("TFJMFeedbackParser.ParseBussinessFile 报文【%s】无子节点%s或%s，提示：%s。"),
                  {file, QStringLiteral("sbfkbody"), QStringLiteral("kkfkbody"), FMessage});
    return false;
  });
}

bool TFJMFeedbackParser::DealWithFeedBackNode(IFJMDeclareInfo& copy, const TXmlNode& node) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.DealWithFeedBackNode"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    FMessage += QString::fromUtf16(kSeparator) + QStringLiteral("\r\n申报反馈信息如下：\r\n");
    if (node.ChildCount() == 0) {
      FMessage += QStringLiteral("处理申报反馈信息出错！具体信息：申报反馈文件非法！");
      LogMessage(QStringLiteral("TFJMFeedbackParser.DealWithFeedBackNode 报文无自节点。"));
      return false;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
      const TXmlNode entry = node.Child(i);
      const QString fkxx = RewriteServerMessage(ChildText(entry, QStringLiteral("fkxx")), FOptions.RegionCode);
      const QString jywysbh = ChildText(entry, QStringLiteral("jywysbh"));
      if (jywysbh != copy.GetWYSBH()) {
        FMessage += QString::fromUtf16(kNumberMismatch);
        LogMessageFmt(
            QStringLiteral("TFJMFeedbackParser.DealWithFeedBackNode 反馈报文交易唯一识别号【%s】与本地【%s】不一致。"),
            {jywysbh, copy.GetWYSBH()});
        return false;
      }
      int sfcg = 0;
      // Read before the first setter is called, so an unreadable code leaves this entry without
      // effect on the copy.
      if (!ReadResultCode(entry, QStringLiteral("sfcg"), sfcg)) {
        FMessage += UnreadableField(entry, QStringLiteral("sfcg"));
        LogMessageFmt(QStringLiteral("TFJMFeedbackParser.DealWithFeedBackNode 反馈结果sfcg【%s】无法识别。"),
                      {ChildText(entry, QStringLiteral("sfcg"))});
        return false;
      }
      FMessage += MonthLine(copy);
      switch (sfcg) {
        // Both codes count as a failed declaration: the record goes back to not declared and gets
        // a new number for the next attempt.
        case 0:
        case 7:
          copy.SetSBBZ(SBBZ_NotDeclared);
          copy.SetSBFKBZ(SBFKBZ_Failed);
          RenewNumber(copy);
          break;
        case 1:
          copy.SetSBFKBZ(SBFKBZ_Accepted);
          // With the option on, a tax of 0.80 or exactly 1.00 needs no deduction, while 1.01
          // leaves the deduction state alone.
          if (copy.GetYINGKJSE() <= Currency(1) && FOptions.SmallTaxNeedsNoDeduction) copy.SetKKFKBZ(KKFKBZ_NotNeeded);
          break;
        case 2:
          copy.SetSBFKBZ(SBFKBZ_Processing);
          break;
        case 3:
          // Here nothing is to be deducted whatever the amount and the option say.
          copy.SetSBFKBZ(SBFKBZ_Accepted);
          copy.SetKKFKBZ(KKFKBZ_NotNeeded);
          break;
        default:
          break;
      }
      // Other codes, such as 4 or 5, leave the time, the text and the digest of the last feedback
      // in place. Except for 6 the record is still saved below.
      if (sfcg == 0 || sfcg == 1 || sfcg == 2 || sfcg == 3 || sfcg == 7) {
        copy.SetFKSJ(Now());
        copy.SetSBFKXX(fkxx);
        copy.SetMD5BM(FDigest);
      }
      // A declaration that is void at the authority is not saved here. The flag lets DoParseFile
      // reset the record after the last file, and the text is stored because
      // DealWithInvalidDecalreWithoutNode puts it into the message.
      if (sfcg == 6) {
        FVoided = true;
        copy.SetSBFKXX(fkxx);
      } else if (!Save(copy)) {
        return false;
      }
      FMessage += QStringLiteral("申报反馈信息：") + fkxx + QStringLiteral("\r\n");
    }
    return true;
  });
}

bool TFJMFeedbackParser::DealWhithPayTaxNode(IFJMDeclareInfo& copy, const TXmlNode& node) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.DealWhithPayTaxNode"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    FMessage += QString::fromUtf16(kSeparator) + QStringLiteral("\r\n扣款反馈信息如下：\r\n");
    if (node.ChildCount() == 0) {
      FMessage += QStringLiteral("处理申报反馈信息出错！具体信息：申报反馈文件非法！");
      LogMessage(QStringLiteral("TFJMFeedbackParser.DealWhithPayTaxNode 反馈文件异常，扣款反馈报文汇总无子节点。"));
      return false;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
      const TXmlNode entry = node.Child(i);
      if (ChildText(entry, QStringLiteral("jywysbh")) != copy.GetWYSBH()) {
        FMessage += QString::fromUtf16(kNumberMismatch);
        return false;
      }
      int sfcg = 0;
      Currency due;
      Currency deducted;
      // The chain stops at the first field that cannot be read and keeps its name for the message;
      // an empty name means all three were read. The code is required, whereas an amount fails
      // only when it is malformed or negative, since a missing one counts as 0. Nothing in the
      // copy has changed up to here.
      const QString unreadable = !ReadResultCode(entry, QStringLiteral("sfcg"), sfcg)   ? QStringLiteral("sfcg")
                                 : !ReadAmount(entry, QStringLiteral("ykkhj"), due)     ? QStringLiteral("ykkhj")
                                 : !ReadAmount(entry, QStringLiteral("ykje"), deducted) ? QStringLiteral("ykje")
                                                                                        : QString();
      if (!unreadable.isEmpty()) {
        FMessage += UnreadableField(entry, unreadable);
        LogMessageFmt(QStringLiteral("TFJMFeedbackParser.DealWhithPayTaxNode 扣款反馈%s【%s】无法识别。"),
                      {unreadable, ChildText(entry, unreadable)});
        return false;
      }
      FMessage += MonthLine(copy);
      // The code is stored as it came, without a mapping; the two rules below correct it and the
      // amount where needed.
      copy.SetKKFKBZ(sfcg);
      copy.SetFKSJ(Now());
      copy.SetYBTSE(due);
      copy.SetYKJSE(deducted);
      copy.SetKKFKXX(ChildText(entry, QStringLiteral("fkxx")));
      // This rule must precede the next one, which takes the state away from KKFKBZ_Deducted. With
      // 0.50 deducted and nothing due, the amount first becomes 0 and then the state becomes
      // KKFKBZ_NotNeeded; the other way round the 0.50 would stay.
      if (copy.GetYKJSE() < Currency(1) && copy.GetKKFKBZ() == KKFKBZ_Deducted) copy.SetYKJSE(Currency());
      if (copy.GetYBTSE() == Currency() && copy.GetKKFKBZ() == KKFKBZ_Deducted) copy.SetKKFKBZ(KKFKBZ_NotNeeded);
      // Each entry is saved on its own and overwrites the fields of the one before, so the last
      // entry's values remain.
      if (!Save(copy)) return false;
    }
    return true;
  });
}

void TFJMFeedbackParser::PackageFeedBackMsg(IFJMDeclareInfo& copy, const TXmlNode& node) {
  // The node is looked up separately from its text, so that a missing number and a wrong one get
  // different messages.
  const TXmlNode number = node.ChildNode(QStringLiteral("jywysbh"));
  if (!number) {
    FMessage = QStringLiteral("本地校验信息：反馈文件非法。");
    LogMessageFmt(QStringLiteral("TFJMFeedbackParser.PackageFeedBackMsg 报文无【%s】节点，提示：%s。"),
                  {QStringLiteral("jywysbh"), FMessage});
    return;
  }
  if (number.Text().trimmed().compare(copy.GetWYSBH(), Qt::CaseInsensitive) != 0) {
    FMessage = QStringLiteral("本地校验信息：局端反馈信息与本次申报信息不符，请联系服务商！");
    LogMessageFmt(QStringLiteral("TFJMFeedbackParser.PackageFeedBackMsg %s。"), {FMessage});
    return;
  }
  const QString sdyf = copy.GetSDYF();
  // The figures are those of the copy at this moment, so files handled earlier in the same package
  // are already counted.
  const Currency due = copy.GetYINGKJSE();
  const Currency paid = copy.GetYKJSE();
  // Assigned, not appended: the summary takes the place of the texts of earlier files. The open
  // amount stops at 0, so 100 due and 120 paid shows 0, not -20.
  FMessage = Format(
      QStringLiteral("所得月份：%s年%s月%s申报结果：%s%s扣款结果：应扣款金额：%f，已扣款金额：%f，未扣款金额：%f%s"),
      {sdyf.left(4), sdyf.mid(4, 2), QStringLiteral("\r\n"), copy.GetSBZTText(), QStringLiteral("\r\n"), due, paid,
       std::max(Currency(), due - paid), QStringLiteral("\r\n")});
}

bool TFJMFeedbackParser::DealWithInvalidNode(IFJMDeclareInfo& copy, const TXmlDocument& document) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.DealWithInvalidNode"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    FMessage += QString::fromUtf16(kSeparator) + QStringLiteral("\r\n作废反馈信息如下：\r\n");
    const TXmlNode root = document.DocumentElement();
    const TXmlNode entry = root ? root.Child(0) : TXmlNode();
    if (!entry || entry.ChildCount() == 0) {
      FMessage += Illegal();
      LogMessage(QStringLiteral("TFJMFeedbackParser.DealWithInvalidNode 作废反馈报文子节点数量为0。"));
      return false;
    }
    const QString wysbh = ChildText(entry, QStringLiteral("WYSBH"));
    if (wysbh != copy.GetWYSBH()) {
      FMessage += QString::fromUtf16(kNumberMismatch);
      LogMessageFmt(
          QStringLiteral(
              "TFJMFeedbackParser.DealWithInvalidNode 作废反馈报文的交易唯一识别号【%s】与本地【%s】不一致。"),
          {wysbh, copy.GetWYSBH()});
      return false;
    }
    // The declaration number alone is not enough: a reply that carries another ZFPCH than the
    // record's is refused even when WYSBH matches.
    const QString zfpch = ChildText(entry, QStringLiteral("ZFPCH"));
    if (zfpch != copy.GetZFPCH()) {
      FMessage += QStringLiteral("校验出错，反馈和本地ZFPCH不匹配。");
      LogMessageFmt(
          QStringLiteral("TFJMFeedbackParser.DealWithInvalidNode 作废反馈报文的作废批次号【%s】与本地不一致【%s】。"),
          {zfpch, copy.GetZFPCH()});
      return false;
    }
    int sfcg = 0;
    if (!ReadResultCode(entry, QStringLiteral("SFCG"), sfcg)) {
      FMessage += UnreadableField(entry, QStringLiteral("SFCG"));
      LogMessageFmt(QStringLiteral("TFJMFeedbackParser.DealWithInvalidNode 作废反馈结果SFCG【%s】无法识别。"),
                    {ChildText(entry, QStringLiteral("SFCG"))});
      return false;
    }
    copy.SetSBFKXX(ChildText(entry, QStringLiteral("FKXX")));
    // The result code becomes the void state directly, so a reply other than "voided" is kept and
    // saved as it is.
    copy.SetZFBZ(sfcg);
    // A confirmed void makes the record a new first declaration under a new number, even if it was
    // a correction. ZFBZ_Voided is held only for this test; what gets saved is ZFBZ_NotVoided.
    if (copy.GetZFBZ() == ZFBZ_Voided) {
      RenewNumber(copy);
      copy.SetSBBZ(SBBZ_New);
      copy.SetSBLX(SBLX_First);
      copy.SetSBFKBZ(SBFKBZ_None);
      copy.SetZFBZ(ZFBZ_NotVoided);
      copy.SetKKFKBZ(KKFKBZ_NotDeducted);
    }
    copy.SetFKSJ(Now());
    // Here the manager's errors go into the error list one by one instead of into the message
    // text.
    if (!Save(copy, true)) return false;
    FMessage += MonthLine(copy) + QStringLiteral("作废反馈信息：") + copy.GetSBFKXX() + QStringLiteral("\r\n");
    return true;
  });
}

bool TFJMFeedbackParser::DealWithNoInvalidFile(IFJMDeclareInfo& copy) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.DealWithNoInvalidFile"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    LogMessageFmt(QStringLiteral("TFJMFeedbackParser.DealWithNoInvalidFile "
                                 "编号【%s】申报标志【%d】反馈标志【%d】作废时未接受到作废反馈文件。"),
                  {copy.GetWYSBH(), copy.GetSBBZ(), copy.GetSBFKBZ()});
    copy.SetZFBZ(ZFBZ_NoFeedback);
    // A feedback text that is already there is kept; the fixed sentence only fills an empty field.
    if (copy.GetSBFKXX().isEmpty()) copy.SetSBFKXX(QStringLiteral("未接受到局端反馈的作废文件。"));
    // Drops the texts of the files read before. The explanation is set only after the save, so a
    // failed save reports the manager's errors alone.
    FMessage.clear();
    if (!Save(copy)) return false;
    FMessage = QString::fromUtf16(kSeparator) +
               QStringLiteral(
                   "\r\n作废反馈信息如下：\r\n作废反馈信息：由于网络原因，税局尚未收到您的作废请求，本次作废失败。");
    return true;
  });
}

bool TFJMFeedbackParser::DealWithInvalidDecalreWithoutNode(IFJMDeclareInfo& copy) {
  TLogScope scope(QStringLiteral("TFJMFeedbackParser.DealWithInvalidDecalreWithoutNode"));
  return Guarded(scope, FErrorInfo.get(), false, [&] {
    // Starts the record over as DealWithInvalidNode does, but SBLX and KKFKBZ keep their values.
    RenewNumber(copy);
    copy.SetSBBZ(SBBZ_New);
    copy.SetSBFKBZ(SBFKBZ_None);
    copy.SetZFBZ(ZFBZ_NotVoided);
    copy.SetFKSJ(Now());
    if (!Save(copy)) return false;
    // This is the text DealWithFeedBackNode stored when it met the code 6.
    FMessage += copy.GetSBFKXX();
    return true;
  });
}

// The manager answers 0 for success. Otherwise its errors are added to FMessage, which DoParseFile
// passes on as one entry, or with mergeErrors go straight into this parser's list.
bool TFJMFeedbackParser::Save(IFJMDeclareInfo& copy, bool mergeErrors) {
  if (FManager.SaveDeclareInfo(&copy) == 0) return true;
  const IntfPtr<IErrorInfo> errors = FManager.GetErrorInfo();
  if (mergeErrors)
    FErrorInfo->AddErrors(errors.get());
  else
    FMessage += errors->GetText();
  return false;
}

void TFJMFeedbackParser::RenewNumber(IFJMDeclareInfo& copy) {
  QString number = copy.GetWYSBH();
  // Counted from 0, the third part of the number is its time. The taxpayer number before it holds
  // only digits and capital letters, so it adds no underscore that would shift the count. In
  // "SB0703_91A_20240315101530123_0_01" the part is "20240315101530123"; the prefix, the taxpayer
  // number, the kind and the count stay.
  const QString part = number.section(QLatin1Char('_'), 2, 2);
  // A number with fewer than three parts has nothing to exchange and is kept as it is.
  if (!part.isEmpty()) number.replace(part, GetBaseFuncs()->NewSerialNo());
  copy.SetWYSBH(number);
}
