// Every reader of course and learner files takes plain files only: a named
// pipe, a device or a folder under a file's name is refused at once (as a
// file that cannot be read), never waited on; a link to a plain file reads
// as the file.
#include "platform/paths.h"
#include "platform/picture.h"
#include "platform/textfile.h"

#include "support/testsupport.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

namespace {

std::string PlainBmp() {
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(QColor(10, 200, 30));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "BMP");
  return bytes.toStdString();
}

// Each reader says whether it read the file at `path`.
struct Reader {
  const char* name;
  std::function<bool(const std::string& path)> reads;
};

const Reader kReaders[] = {
    {"OpenPlainFile",
     [](const std::string& p) {
       uint64_t size = 0;
       const int fd = platform::OpenPlainFile(p, &size);
       if (fd >= 0) ::close(fd);
       return fd >= 0 && size > 0;
     }},
    {"ReadFileBytes", [](const std::string& p) { return platform::ReadFileBytes(p).has_value(); }},
    {"ReadFileBuffer",
     [](const std::string& p) {
       platform::FileBuffer b;
       return platform::ReadFileBuffer(p, b);
     }},
    {"ReadLines", [](const std::string& p) { return platform::ReadLines(p).has_value(); }},
    {"LineReader", [](const std::string& p) { return platform::LineReader().Open(p); }},
    {"PlainBmpSize", [](const std::string& p) { return platform::PlainBmpSize(p) == QSize(6, 4); }},
    {"LoadPicture",
     [](const std::string& p) {
       std::string error;
       const bool read = !platform::LoadPicture(p, &error).isNull();
       // What cannot be read is named as a file that cannot be opened.
       if (!read) EXPECT_EQ(error, "Nie można otworzyć obrazka: " + platform::ToSlashes(p));
       return read;
     }},
};

TEST(PlainFiles, APipeADeviceOrAFolderIsRefusedAtOnceAndALinkToAFileReads) {
  testing_support::TempDir dir;
  dir.Write("Ikony/plain.bmp", PlainBmp());
  dir.MakePipe("Ikony/pipe.bmp");
  dir.Write("Ikony/folder.bmp/inside.txt", "x");
  ASSERT_EQ(::symlink((dir.path() + "Ikony/plain.bmp").c_str(), (dir.path() + "Ikony/link.bmp").c_str()), 0);
  ASSERT_EQ(::symlink((dir.path() + "Ikony/pipe.bmp").c_str(), (dir.path() + "Ikony/linkpipe.bmp").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir.path() + "Ikony/null.bmp").c_str()), 0);
  struct Case {
    const char* name;  // as a course file names it
    bool reads;
    const char* what;
  };
  const Case cases[] = {
      {"Ikony\\plain.bmp", true, "a plain file"},
      {"IKONY\\Plain.BMP", true, "a plain file found without regard to case"},
      {"Ikony\\link.bmp", true, "a link to a plain file"},
      {"Ikony\\pipe.bmp", false, "a named pipe"},
      {"ikony\\PIPE.bmp", false, "a named pipe found without regard to case"},
      {"Ikony\\linkpipe.bmp", false, "a link to a named pipe"},
      {"Ikony\\null.bmp", false, "a link to a device"},
      {"Ikony\\folder.bmp", false, "a folder"},
  };
  for (const Reader& r : kReaders)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(r.name) + ", " + c.what);
      testing_support::HangGuard guard(std::string(r.name) + " on " + c.name);
      EXPECT_EQ(r.reads(dir.path() + c.name), c.reads);
    }
  // The device that never ends, under its own name (every reader opens
  // through here: one that read it would fill the memory).
  testing_support::HangGuard guard("OpenPlainFile on /dev/zero");
  EXPECT_EQ(platform::OpenPlainFile("/dev/zero"), -1);
}

}  // namespace
