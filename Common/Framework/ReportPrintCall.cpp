// The call into the report library: texts narrowed to GBK, lists ended by a
// null, the message through a fixed buffer.

#include "ReportPrintCall.h"

#include "DataSetIntf.h"
#include "f_ServiceIntf.h"

#include "Platform/TextCodec.h"
#include "Platform/Windows.h"

#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

// Texts owns the bytes that Pointers points into, so the object has to live until the library call
// returns. A null list gives just the closing null; two texts give three pointers, the last one
// null.
struct TNarrowList {
  std::vector<QByteArray> Texts;
  std::vector<const char*> Pointers;
  explicit TNarrowList(IStringList* list) {
    for (int i = 0; list && i < list->GetCount(); ++i) Texts.push_back(EncodeText(list->GetString(i), "GBK"));
    for (const QByteArray& text : Texts) Pointers.push_back(text.constData());
    Pointers.push_back(nullptr);
  }
};

}  // namespace

bool CallReportLibrary(const QString& libraryPath, const QString& templatePath, const QString& dataPath,
                       const QString& printerPath, bool firstFlag, bool secondFlag, intptr_t windowHandle,
                       IInterface* dataSet, IStringList* params, QString& message, IStringList* pictures) {
  const TNarrowList paramTexts(params);
  const TNarrowList pictureTexts(pictures);
  const IntfPtr<IDataSet> data = Supports<IDataSet>(dataSet);
  const int32_t dataSetNumber = data ? data->GetHandle() : 0;
  const HMODULE module = QFileInfo(libraryPath).isFile() ? LoadLibrary(libraryPath) : nullptr;
  if (!module) return false;
  // Frees the library on every way out from here, also when PrintReport is not found.
  struct TFree {
    HMODULE Module;
    ~TFree() { FreeLibrary(Module); }
  } unload{module};
  const auto print = reinterpret_cast<TPelmoraPrintReportProc>(GetProcAddress(module, "PrintReport"));
  if (!print) return false;
  std::vector<char> buffer(kPrintMessageSize, '\0');
  // Cut to 4095 bytes, so that at least one zero of the buffer stays behind the text.
  const QByteArray narrow = EncodeText(message, "GBK").left(kPrintMessageSize - 1);
  std::memcpy(buffer.data(), narrow.constData(), size_t(narrow.size()));
  // The encoded paths are temporaries that live until the whole call expression ends, so their
  // pointers hold while the library runs.
  const bool printed =
      print(EncodeText(templatePath, "GBK").constData(), EncodeText(dataPath, "GBK").constData(),
            EncodeText(printerPath, "GBK").constData(), firstFlag ? 1 : 0, secondFlag ? 1 : 0, windowHandle,
            dataSetNumber, paramTexts.Pointers.data(), buffer.data(), pictureTexts.Pointers.data());
  // Ends the text inside the buffer even if the library filled all 4096 bytes.
  buffer.back() = '\0';
  // The message is replaced whether or not printing succeeded.
  message = DecodeText(QByteArray(buffer.data()), "GBK");
  return printed;
}
