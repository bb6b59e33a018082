// The boundary of the user-interface layer: code outside Platform/ sees the
// layer's classes and the toolkit's value types only. This test walks the
// folders of the system's own code and fails on every include of a toolkit
// widget, painting, screen, window or dialog header, and of the layer's
// internal headers (those whose first line says they are internal).
//
// What is forbidden:
//   - every header of the toolkit's widget module (QtWidgets: widgets,
//     dialogs, QApplication, QToolTip, ...), found in that module's folder;
//   - the painting, screen and window headers of the GUI module (kForbiddenGui);
//   - the toolkit's input simulation (QTest): tests drive forms through TFormDriver;
//   - the layer's internal headers (ControlWidget.h, WidgetBackend.h, ...).
// Value types (QString, QList, QHash, QByteArray, QDate, QColor, QFont, ...) are fine.
// Test files (under a tests/ folder) drive forms through the test driver and
// may include QImage, the picture type the driver hands back; nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kWalkedFolders[] = {"CONTROLS", "Shell", "Views", "Business", "Deliverables", "DynamicPassword"};

const std::set<std::string> kForbiddenGui = {"QtGui",         "QPainter",
                                             "QPainterPath",  "QPaintDevice",
                                             "QPaintEngine",  "QPaintEvent",
                                             "QPixmap",       "QBitmap",
                                             "QImage",        "QImageReader",
                                             "QImageWriter",  "QPicture",
                                             "QIcon",         "QCursor",
                                             "QScreen",       "QWindow",
                                             "QBackingStore", "QGuiApplication",
                                             "QClipboard",    "QDrag",
                                             "QFontDatabase", "QFontMetrics",
                                             "QFontMetricsF", "QTextLayout",
                                             "QMovie",        "QOffscreenSurface",
                                             "QRasterWindow", "QPaintDeviceWindow",
                                             "QTest",         "QtTest"};

// What a test file may include beyond the rest.
const std::set<std::string> kAllowedInTests = {"QImage"};

struct TBoundary {
  fs::path WidgetHeaders;                 // the toolkit's widget module folder
  std::set<std::string> InternalHeaders;  // "Platform/UI/ControlWidget.h", ...
};

struct TViolation {
  std::string File;
  int Line;
  std::string Include;
};

bool IsTestFile(const fs::path& file) {
  for (const fs::path& part : file)
    if (part == "tests") return true;
  return false;
}

// The toolkit header an include names, without a module prefix ("QtGui/QPainter" -> "QPainter").
std::string ToolkitName(const std::string& include) {
  const auto slash = include.rfind('/');
  const std::string name = slash == std::string::npos ? include : include.substr(slash + 1);
  return name.size() > 1 && name[0] == 'Q' ? name : std::string();
}

bool Forbidden(const TBoundary& boundary, const std::string& include, bool testFile) {
  if (boundary.InternalHeaders.count(include)) return true;
  if (include.rfind("QtWidgets", 0) == 0) return true;
  const std::string name = ToolkitName(include);
  if (name.empty()) return false;
  if (testFile && kAllowedInTests.count(name)) return false;
  if (kForbiddenGui.count(name)) return true;
  return fs::exists(boundary.WidgetHeaders / name);
}

std::vector<TViolation> Scan(const fs::path& root, const fs::path& folder, const TBoundary& boundary) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<TViolation> found;
  if (!fs::is_directory(folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inl")) continue;
    const fs::path relative = fs::relative(entry.path(), root);
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, m, include) && Forbidden(boundary, m[1].str(), IsTestFile(relative)))
        found.push_back({relative.string(), n, m[1].str()});
  }
  return found;
}

// The layer's headers whose first line marks them internal.
std::set<std::string> InternalHeaders(const fs::path& root) {
  std::set<std::string> headers;
  for (const auto& entry : fs::directory_iterator(root / "Platform/UI")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string first;
    std::getline(in, first);
    if (first.rfind("// Internal to the user-interface layer", 0) == 0)
      headers.insert("Platform/UI/" + entry.path().filename().string());
  }
  return headers;
}

TBoundary Boundary() { return {BREVIK_QT_WIDGETS_INCLUDE_DIR, InternalHeaders(BREVIK_SOURCE_DIR)}; }

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

TEST(LayerBoundary, TheCheckFindsWhatItForbidsAndPassesWhatItAllows) {
  const TBoundary boundary = Boundary();
  ASSERT_TRUE(fs::exists(boundary.WidgetHeaders / "QWidget")) << boundary.WidgetHeaders;
  ASSERT_TRUE(boundary.InternalHeaders.count("Platform/UI/ControlWidget.h"));
  ASSERT_TRUE(boundary.InternalHeaders.count("Platform/UI/WidgetBackend.h"));

  const fs::path root = fs::temp_directory_path() / ("brevik-layer-boundary-" + std::to_string(::getpid()));
  fs::remove_all(root);
  Write(root / "Kit/Good.cpp",
        "#include \"Platform/UI/Form.h\"\n#include <QString>\n#include <QHash>\n#include <QDate>\n#include <QColor>\n");
  Write(root / "Kit/Bad.cpp",
        "#include <QWidget>\n  #  include <QtWidgets/QFileDialog>\n#include <QPainter>\n#include <QtGui/QScreen>\n"
        "#include <QGuiApplication>\n#include <QApplication>\n#include \"Platform/UI/ControlWidget.h\"\n"
        "#include <QComboBox>\n#include <QImage>\n");
  Write(root / "Kit/tests/PictureTest.cpp", "#include <QImage>\n#include <QTest>\n");
  const std::vector<TViolation> found = Scan(root, root / "Kit", boundary);
  std::multiset<std::string> includes;
  for (const TViolation& v : found) includes.insert(v.File + ":" + v.Include);
  const std::multiset<std::string> expected = {"Kit/Bad.cpp:QWidget",
                                               "Kit/Bad.cpp:QtWidgets/QFileDialog",
                                               "Kit/Bad.cpp:QPainter",
                                               "Kit/Bad.cpp:QtGui/QScreen",
                                               "Kit/Bad.cpp:QGuiApplication",
                                               "Kit/Bad.cpp:QApplication",
                                               "Kit/Bad.cpp:Platform/UI/ControlWidget.h",
                                               "Kit/Bad.cpp:QComboBox",
                                               "Kit/Bad.cpp:QImage",
                                               "Kit/tests/PictureTest.cpp:QTest"};
  EXPECT_EQ(includes, expected);
  fs::remove_all(root);
}

TEST(LayerBoundary, CodeOutsideThePlatformIncludesNoWidgetPaintingOrScreenHeader) {
  const fs::path root = BREVIK_SOURCE_DIR;
  const TBoundary boundary = Boundary();
  for (const char* folder : kWalkedFolders)
    for (const TViolation& v : Scan(root, root / folder, boundary))
      ADD_FAILURE() << v.File << ":" << v.Line << ": includes " << v.Include;
}
