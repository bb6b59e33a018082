#include "ExcelFiles.h"

#include "XlsReader.h"
#include "XlsWriter.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cstdio>

namespace {

// What a cell of either format holds at most.
constexpr qsizetype kMaxCellText = 32767;

void CheckCellTexts(const TExcelWorkbookData& book) {
  const std::vector<QString> names = book.FileSheetNames();
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    for (const auto& [r, cells] : book.sheets[s]->Rows()) {
      for (const TExcelCellEntry& entry : cells) {
        const auto* text = std::get_if<QString>(&entry.value);
        if (text && text->size() > kMaxCellText)
          throw EExcelFileError(QStringLiteral("工作表[%1]第%2行第%3列的文字超过%4个字符，无法保存。")
                                    .arg(names[s])
                                    .arg(r + 1)
                                    .arg(entry.column + 1)
                                    .arg(kMaxCellText));
      }
    }
  }
}

}  // namespace

void RaiseUnreadableWorkbook(const QString& fileName, const QString& detail) {
  throw EExcelFileError(QStringLiteral("文件[%1]不是有效的Excel文件或已损坏（%2）。").arg(fileName, detail));
}

std::shared_ptr<TExcelWorkbookData> ReadWorkbookFile(const QString& fileName, const TExcelLimits& limits) {
  QFile file(fileName);
  if (!QFileInfo(fileName).isFile()) throw EExcelFileError(QStringLiteral("文件[%1]不存在。").arg(fileName));
  if (!file.open(QIODevice::ReadOnly))
    throw EExcelFileError(QStringLiteral("无法打开文件[%1]：%2").arg(fileName, file.errorString()));
  const QByteArray magic = file.read(8);
  file.close();
  auto book = std::make_shared<TExcelWorkbookData>();
  // Users' files often carry the other format's extension, so the content decides.
  if (magic.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    ReadXls(fileName, *book, limits);
  else if (magic.startsWith("PK\x03\x04"))
    ReadXlsx(fileName, *book, limits);
  else
    RaiseUnreadableWorkbook(fileName, QStringLiteral("无法识别的文件格式"));
  return book;
}

void WriteWorkbookFile(const TExcelWorkbookData& book, const QString& fileName) {
  if (fileName.trimmed().isEmpty()) throw EExcelFileError(QStringLiteral("没有指定保存的文件名。"));
  const QFileInfo target(fileName);
  if (!target.absoluteDir().exists())
    throw EExcelFileError(QStringLiteral("无法写入文件[%1]：文件夹不存在。").arg(fileName));
  if (target.isDir()) throw EExcelFileError(QStringLiteral("无法写入文件[%1]：已有同名的文件夹。").arg(fileName));
  CheckCellTexts(book);
  if (fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
    // Written beside the target under a hidden name, then moved over it.
    const QString partial = target.absolutePath() + u'/' + u'.' + target.fileName() + u'.' +
                            QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    try {
      WriteXlsx(book, partial);
    } catch (const EExcelFileError& e) {
      QFile::remove(partial);
      throw EExcelFileError(QStringLiteral("无法写入文件[%1]：%2").arg(fileName, e.Message()));
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(fileName).constData()) != 0) {
      QFile::remove(partial);
      throw EExcelFileError(QStringLiteral("无法写入文件[%1]：文件可能正在被使用或没有写入权限。").arg(fileName));
    }
    return;
  }
  const QByteArray bytes = WriteXls(book);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EExcelFileError(QStringLiteral("无法写入文件[%1]：%2").arg(fileName, file.errorString()));
}
