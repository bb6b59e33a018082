#include "CompoundDocument.h"

#include "ExcelFiles.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <iterator>

#include <dlfcn.h>

namespace {

// Initialises the library once. Its warnings about damaged documents are not
// shown: the caller reports the failure itself.
//
// The library registers its types with GLib, which stays loaded as long as
// the process does; so the library stays loaded too, once initialised, or the
// service library loaded anew would register them again over names no longer
// mapped. The silencing handlers live in this library and go with it.
constexpr const char* kGsfDomains[] = {"libgsf", "libgsf:msole"};

void UseGsf() {
  static const struct TGsf {
    TGsf() {
      Dl_info info{};
      if (dladdr(reinterpret_cast<void*>(&gsf_init), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
      gsf_init();
      const auto flags = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO);
      const GLogFunc silent = [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {};
      for (size_t i = 0; i < std::size(kGsfDomains); ++i)
        Handlers[i] = g_log_set_handler(kGsfDomains[i], flags, silent, nullptr);
    }
    ~TGsf() {
      for (size_t i = 0; i < std::size(kGsfDomains); ++i) g_log_remove_handler(kGsfDomains[i], Handlers[i]);
    }
    guint Handlers[std::size(kGsfDomains)] = {};
  } gsf;
  (void)gsf;
}

// Holds one reference of a library object.
template <class T>
struct TGObject {
  T* p = nullptr;
  ~TGObject() {
    if (p) g_object_unref(p);
  }
};

}  // namespace

QByteArray ReadCompoundStream(const QString& fileName, std::initializer_list<QStringView> names, qint64 maxSize) {
  UseGsf();
  GError* error = nullptr;
  TGObject<GsfInput> file{gsf_input_stdio_new(QFile::encodeName(fileName).constData(), &error)};
  if (error) g_error_free(error);
  if (!file.p) throw EExcelFileError(QStringLiteral("无法打开文件[%1]。").arg(fileName));
  error = nullptr;
  TGObject<GsfInfile> document{gsf_infile_msole_new(file.p, &error)};
  if (error) g_error_free(error);
  if (!document.p) RaiseUnreadableWorkbook(fileName, QStringLiteral("文件头无效"));
  TGObject<GsfInput> stream;
  bool encryptedPackage = false;
  const int count = gsf_infile_num_children(document.p);
  for (int i = 0; i < count && !stream.p; ++i) {
    const QString name = QString::fromUtf8(gsf_infile_name_by_index(document.p, i));
    if (std::any_of(names.begin(), names.end(),
                    [&](QStringView n) { return name.compare(n, Qt::CaseInsensitive) == 0; }))
      stream.p = gsf_infile_child_by_index(document.p, i);
    // A newer workbook with a password is kept in a compound document too.
    encryptedPackage = encryptedPackage || name == u"EncryptedPackage";
  }
  if (!stream.p) {
    if (encryptedPackage)
      throw EExcelFileError(QStringLiteral("文件[%1]设有密码保护，请取消密码后再打开。").arg(fileName));
    RaiseUnreadableWorkbook(fileName, QStringLiteral("找不到工作簿数据"));
  }
  const gsf_off_t size = gsf_input_size(stream.p);
  if (size <= 0 || size > maxSize) RaiseUnreadableWorkbook(fileName, QStringLiteral("工作簿数据大小错误"));
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  if (!gsf_input_read(stream.p, static_cast<size_t>(size), reinterpret_cast<guint8*>(bytes.data())))
    RaiseUnreadableWorkbook(fileName, QStringLiteral("读取工作簿数据失败"));
  return bytes;
}

QByteArray WriteCompoundDocument(const char* streamName, const QByteArray& data) {
  UseGsf();
  TGObject<GsfOutput> memory{gsf_output_memory_new()};
  bool written = false;
  {
    TGObject<GsfOutfile> document{gsf_outfile_msole_new(memory.p)};
    TGObject<GsfOutput> stream{gsf_outfile_new_child(document.p, streamName, FALSE)};
    written = stream.p && gsf_output_write(stream.p, static_cast<size_t>(data.size()),
                                           reinterpret_cast<const guint8*>(data.constData()));
    if (stream.p) written = gsf_output_close(stream.p) && written;
    written = gsf_output_close(reinterpret_cast<GsfOutput*>(document.p)) && written;
  }
  if (!written) throw EExcelFileError(QStringLiteral("生成.xls文件结构失败。"));
  const guint8* bytes = gsf_output_memory_get_bytes(reinterpret_cast<GsfOutputMemory*>(memory.p));
  return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(gsf_output_size(memory.p)));
}
