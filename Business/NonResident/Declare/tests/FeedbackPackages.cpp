/*
 * Builds small feedback packages for the parser tests: three functions fill XML templates with the
 * values of a case, and WritePackage zips such contents under a given name. Names and values go in
 * unchecked, so a test can also make packages the parser must refuse.
 */
#include "FeedbackPackages.h"

#include <QDir>
#include <QFile>

#include <minizip/zip.h>

QString WritePackage(const QString& folder, const QString& fileName, const QList<TPackageEntry>& entries) {
  QDir().mkpath(folder);
  const QString path = folder + QLatin1Char('/') + fileName;
  // A test may write the same name several times, and each package has to start empty.
  QFile::remove(path);
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  for (const TPackageEntry& entry : entries) {
    zip_fileinfo info{};
    // The entry name is stored as given, even with ../ or a line break in it.
    zipOpenNewFileInZip64(zip, entry.first.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(zip, entry.second.constData(), static_cast<unsigned>(entry.second.size()));
    zipCloseFileInZip(zip);
  }
  // Writes the zip's central directory, without which the file cannot be opened as a zip.
  zipClose(zip, nullptr);
  return path;
}

// The blanks around the number and the XML comment are deliberate: the parser has to trim and skip
// them.
QByteArray DeclarationResult(const QString& wysbh, int sfcg, const QString& fkxx) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><!-- 申报反馈 --><sbfkbody><fk>"
             "<jywysbh> %1 </jywysbh><sfcg>%2</sfcg><fkxx>%3</fkxx></fk></sbfkbody></taxML>")
      .arg(wysbh)
      .arg(sfcg)
      .arg(fkxx)
      .toUtf8();
}

QByteArray DeductionResult(const QString& wysbh, int sfcg, const QString& ykkhj, const QString& ykje) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><kkfkbody><kk><jywysbh>%1</jywysbh>"
             "<sfcg>%2</sfcg><fkxx>扣款完成</fkxx><ykkhj>%3</ykkhj><ykje>%4</ykje></kk></kkfkbody></taxML>")
      .arg(wysbh)
      .arg(sfcg)
      .arg(ykkhj, ykje)
      .toUtf8();
}

QByteArray VoidResult(const QString& wysbh, const QString& zfpch, int sfcg, const QString& fkxx) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><zffk><WYSBH>%1</WYSBH><ZFPCH>%2</ZFPCH>"
             "<FKXX>%3</FKXX><SFCG>%4</SFCG></zffk></taxML>")
      .arg(wysbh, zfpch, fkxx)
      .arg(sfcg)
      .toUtf8();
}
