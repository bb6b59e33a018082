/*
 * Works as a chain of guards: each failing step shows its own message and returns -1, and the
 * template is checked before the user is asked for a target.
 */
#include "TemplateDownload.h"

#include "BaseFuncsIntf.h"
#include "GlobalVarsGetters.h"
#include "ServiceAccessors.h"
#include "UIServiceIntf.h"

#include <QFile>
#include <QFileInfo>

int32_t DownloadTemplateFile(const QString& templet, const QString& proposed) {
  const IntfPtr<IUIService> ui = UIService();
  const QString caption = QStringLiteral("提示");
  if (!QFileInfo::exists(templet)) {
    ui->ShowInfo(QStringLiteral("模板文件不存在！"), caption);
    return -1;
  }
  QString fileName = proposed;
  if (!ui->SaveFileDialog(fileName, QStringLiteral("保存"), QStringLiteral("导出EXCEL文件（*.xls）|*.xls"))) return 0;
  // The filter alone does not ensure the suffix: "list" becomes "list.xls", while "LIST.XLS" stays
  // as typed.
  if (!fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) fileName += QStringLiteral(".xls");
  const IntfPtr<IBaseFuncs> funcs = GetBaseFuncs();
  if (!funcs->PrepareFilePath(fileName)) {
    ui->ShowInfo(QStringLiteral("重命名已存在文件出错。"), caption);
    return -1;
  }
  if (funcs->IsFileInUse(fileName)) {
    ui->ShowInfo(QLatin1Char('"') + fileName + QStringLiteral("\"文件正在被使用，请先关闭该文件，再进行本操作。"),
                 caption);
    return -1;
  }
  // QFile::copy never overwrites, so an old file must go first; if its removal fails, the copy
  // fails and reports it.
  if (QFile::exists(fileName)) QFile::remove(fileName);
  if (!QFile::copy(templet, fileName)) {
    ui->ShowInfo(QStringLiteral("模板下载失败：文件保存到目标路径失败。"), caption);
    return -1;
  }
  ui->ShowInfo(QStringLiteral("模板下载成功"), caption);
  return 0;
}
