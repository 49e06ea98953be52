// The topic control-file reader of the topic chooser and the results screen,
// and the list arithmetic over what it read. The first byte picks the
// install language (escape decoding) and the capacity; the rest is the file.
// Reading may fail only with the program's own exception; no row past the
// capacity, every row laid out once.
#include "frame/globals.h"
#include "frame/data/topic_rows.h"
#include "platform/dialogs.h"
#include "platform/exception.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/lexavo-fuzz-topics-XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    platform::SetMessageHandler([](const platform::Message&) { return true; });
    return std::string(made) + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  InstallLanguage = 1 + data[0] % 6;
  const int capacity = (data[0] & 0x80) ? TopicChooserCapacity : ResultsTopicCapacity;
  const std::string path = Folder() + "topic.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  try {
    std::vector<TTopicRow> rows = ReadTopicControlFile(path, capacity);
    if (static_cast<int>(rows.size()) > capacity) std::abort();
    const TTopicListLayout layout = LayoutTopicList(rows, 4, 16, 18);
    if (layout.RowY.size() != rows.size() || layout.Headings.size() > rows.size()) std::abort();
    for (size_t k = 0; k < rows.size(); ++k) rows[k].SetRect(static_cast<int>(k), layout.RowY[k], 10, 16);
    (void)HitTopicRow(rows, 5, 20);
    // The bytes again as (type code, percent) results.
    std::vector<TResultPair> pairs;
    for (size_t i = 1; i + 1 < size && pairs.size() < ResultsPairCapacity; i += 2)
      pairs.push_back({data[i], data[i + 1]});
    (void)TopicRowPercent(pairs);
    (void)TopicRowDetail(pairs);
    (void)LessonPercent(pairs);
    (void)LessonDetail(pairs);
  } catch (const Exception&) {
  }
  return 0;
}
