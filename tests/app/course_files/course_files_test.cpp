// Every file the three demo courses name lies in their built program
// folders. The names come from the course's own files as the program reads
// them: the start-up loaders' tables, the exercise lists of the topics and
// of the grammar menu planned as opening them plans them, the word sets,
// presentations, grammar controls, dialogues, comprehension items and
// lesson steps read by their readers, and the textbook pages (from the
// exercise lists and the help page, then link by link) as the viewer asks
// for their pictures and style sheets. Each name is turned into a path by
// the rule of the screen that opens it.
#include "app/dispatch.h"
#include "app/startup.h"
#include "frame/data/course_items.h"
#include "frame/strings.h"
#include "frame/data/settings.h"
#include "frame/data/topic_rows.h"
#include "frame/data/word_bank.h"
#include "frame/data/word_sets.h"
#include "frame/globals.h"
#include "frame/navigation.h"
#include "frame/sound/sound.h"
#include "frame/type_codes.h"
#include "html/reader/html_reader.h"
#include "html/reader/tree_recorder.h"
#include "html/view/viewer.h"
#include "lessons/comprehension/comprehension_session.h"
#include "lessons/dialogues/dialogue_data.h"
#include "lessons/grammar/gap_text.h"
#include "lessons/grammar/grammar_sheet.h"
#include "lessons/grammar/wpisywanie_form.h"
#include "lessons/intro/intro_content.h"
#include "lessons/keyboard/keyboard_rules.h"
#include "lessons/presentations/presentation_file.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/testsupport.h"
#include "textbook/grammar_lists.h"
#include "textbook/page_history.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace {

// The files a course names: path (as the program builds it) -> what named
// it first.
class TNamedFiles {
 public:
  void Add(const std::string& path, const std::string& by) {
    if (!path.empty()) files_.emplace(path, by);
  }
  // The named files that are not there, one "path (named by ...)" a line.
  std::string Missing() const {
    std::string out;
    for (const auto& [path, by] : files_)
      if (!platform::FileExists(path)) out += path + "  (" + by + ")\n";
    return out;
  }
  size_t Count() const { return files_.size(); }

 private:
  std::map<std::string, std::string> files_;
};

// The links of a page as the reader builds its tree.
std::vector<std::string> LinksOf(const std::string& page) {
  std::vector<std::string> out;
  const auto text = platform::ReadFileBytes(page);
  if (!text) return out;
  TTreeRecorder doc(238);
  ReadHtmlDocument(*text, doc);
  std::istringstream in(doc.Dump());
  const std::string prefix = "link \"";
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, prefix.size(), prefix) != 0) continue;
    const std::string rest = line.substr(at + prefix.size());
    if (rest.rfind('"') != std::string::npos) out.push_back(rest.substr(0, rest.rfind('"')));
  }
  return out;
}

// A page's folder joined with a name written on it ("../x/y.htm", "a\b.gif").
std::string Beside(const std::string& page, std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  const QString real = QString::fromStdString(platform::Resolve(page));
  return QDir::cleanPath(QFileInfo(real).absolutePath() + "/" + QString::fromStdString(name)).toStdString();
}

// The textbook pages reached from `start` (real paths): each page, the
// pictures and style sheets the viewer asks for as it shows it, its sound
// links, and the pages its links lead to.
void AddTextbook(const std::vector<std::pair<std::string, std::string>>& start, TNamedFiles& files) {
  std::deque<std::pair<std::string, std::string>> queue(start.begin(), start.end());
  std::set<std::string> seen;
  while (!queue.empty()) {
    const auto [page, by] = queue.front();
    queue.pop_front();
    files.Add(page, by);
    const std::string real = platform::Resolve(page);
    if (real.empty() || !seen.insert(real).second) continue;
    // A link may lead to a picture or another file the window shows as it is.
    const QString suffix = QFileInfo(QString::fromStdString(real)).suffix().toLower();
    if (suffix != QLatin1String("htm") && suffix != QLatin1String("html")) continue;
    THTMLViewer viewer;
    viewer.SetCharSet(238);
    viewer.resize(993, 613);
    viewer.OnImageRequest = [&](const std::string& src, TImageStream&) { files.Add(Beside(real, src), page); };
    viewer.OnhtStreamRequest = [&](const std::string& src, std::optional<std::string>&) {
      files.Add(Beside(real, src), page);
    };
    viewer.LoadHtmlFile(real);
    for (const std::string& link : LinksOf(real)) {
      switch (ClassifyTextbookLink(link)) {
        case TTextbookLink::Sound: files.Add(DataDir + "podrecznik_wav\\" + link, page); break;
        case TTextbookLink::Catalogue: files.Add(DataDir + "info\\index.htm", page); break;
        case TTextbookLink::Program:  // a program of its own, outside the course
          break;
        case TTextbookLink::Page: {
          const std::string file = link.substr(0, link.find('#'));
          if (!file.empty() && file.find(':') == std::string::npos) queue.emplace_back(Beside(real, file), page);
          break;
        }
      }
    }
  }
}

// A word set's picture and the recordings of its items.
void AddWordSet(const std::string& id, TNamedFiles& files) {
  ReadExerciseFile(ExeDir + id);
  MapSelectedItems();
  if (!WordSetPicture.empty()) files.Add(DataDir + "cw_tla\\" + WordSetPicture, id);
  for (int i = 1; i <= SelectedItems.Count; ++i) files.Add(RecordingPath(ExerciseItemList[static_cast<size_t>(i)]), id);
}

// A grammar control's background (in a lesson the lesson's own shows
// instead), its rows' sounds and the sound spots of its gap text.
void AddGrammarControl(const std::string& id, bool inLesson, TNamedFiles& files) {
  ReadGrammarControl(ExeDir + id);
  const TGrammarSheet sheet = TGrammarSheet::From(GrammarControl);
  if (!inLesson && !sheet.Picture.empty()) files.Add(DataDir + "cw_tla_g\\" + sheet.Picture, id);
  TGapText text;
  for (int item : sheet.ItemIds) {
    const TGrammarItem* g = FindGrammarItem(item);
    if (!g) continue;
    const TGrammarRow row = GrammarRowOf(g);
    if (!row.Sound.empty()) files.Add(DataDir + "Bsgram\\" + row.Sound, id);
    text.Parse(GrammarTextOf(*g), sheet.HideGaps);
  }
  const auto width = [](const std::string& s, const TGapStyle&) { return static_cast<int>(s.size()) * 7; };
  for (const TGapBox& b : LayoutGapText(text.Words(), 944, width))
    if (b.kind == TGapBox::Spot) files.Add(TCW_Wpisywanie1Form::SpotPath(b.Text), id);
}

// What opening an exercise id opens, as the dispatch plans it.
void AddExercise(const std::string& id, const std::string& by, bool inLesson, TNamedFiles& files,
                 std::vector<std::pair<std::string, std::string>>& pages) {
  const std::string from = by + ": " + id;
  for (const TDispatchStep& step : PlanExercise(id, false)) {
    switch (step.screen) {
      case TScreenKind::Textbook: pages.emplace_back(ProgramDir + "Podrecz\\" + step.item, from); break;
      case TScreenKind::Presentation: {
        const std::string path = ProgramDir + "Prezent\\" + step.item;
        files.Add(path, from);
        const auto lines = platform::ReadLines(path);
        if (!lines) break;
        std::vector<std::string> problems;
        TPresentation p = ParsePresentation(*lines, "Prezent\\" + step.item, problems);
        LookUpPresentationSounds(p, problems);
        files.Add(DataDir + "Prezent_gfx\\" + p.Picture, from);
        for (const TPresentationItem& it : p.Items)
          files.Add(DataDir + "bsslow3\\" + WordAudioFolder(it.SoundName) + it.SoundName + ".wav", from);
        break;
      }
      case TScreenKind::Dialogue:
        files.Add(DataDir + "Gfx\\Dial_tlo\\tlo_" + std::to_string(StrToInt(step.item)) + ".jpg", from);
        break;
      case TScreenKind::Comprehension: {
        TComprehensionSession session;
        session.Load(ComprehensionTable, step.item);
        for (int q = 1; q <= session.Count(); ++q)
          files.Add(DataDir + "Rozumienie\\" + step.item + "\\Sample\\" + session.Question(q).Sound, from);
        break;
      }
      case TScreenKind::DefinitionsTest:
      case TScreenKind::WordEngine:
        files.Add(ExeDir + step.item, from);
        if (platform::FileExists(ExeDir + step.item)) AddWordSet(step.item, files);
        break;
      case TScreenKind::GrammarTyping:
        files.Add(ExeDir + step.item, from);
        if (platform::FileExists(ExeDir + step.item)) AddGrammarControl(step.item, inLesson, files);
        break;
      case TScreenKind::Crossword:
      case TScreenKind::ExitOnly: break;
    }
  }
}

// The files of a lesson step, by the screen its type code opens.
void AddLessonStep(int type, const std::string& id, const std::string& by, TNamedFiles& files,
                   std::vector<std::pair<std::string, std::string>>& pages) {
  const std::string from = by + ": " + id;
  if (type == TypeCode::IntroGapText || type == TypeCode::IntroGapTextToo) {
    AddExercise(id, by, true, files, pages);
    return;
  }
  for (int r = FirstIntroRecord(id); r >= 1 && r <= LastIntroRecord(id); ++r) {
    const TIntroRecord& rec = IntroTable.Items[static_cast<size_t>(r)];
    if (rec.Id != id) continue;
    switch (type) {
      case TypeCode::IntroDialogue:
        for (const TIntroLine& l : ParseIntroDialogue(rec.Content))
          files.Add(DataDir + "Dialogi\\" + l.Sound + ".wav", from);
        break;
      case TypeCode::IntroText: {
        const std::string file = ProgramDir + "Teksty\\" + Trim(rec.Content);
        files.Add(file, from);
        const auto lines = platform::ReadLines(file);
        if (!lines) break;
        const auto width = [](std::string_view s, const TTextStyle&) { return static_cast<int>(s.size()) * 7; };
        for (const THotSpot& h : LayoutIntroText(*lines, 500, 16, 16, width).Icons)
          files.Add(DataDir + "sample_wstep\\" + h.SoundFile, from);
        break;
      }
      case TypeCode::IntroKeyboard:
        for (const TKeyboardWord& w : ParseKeyboardWords(rec.Content)) {
          if (!w.Prompt.empty()) files.Add(DataDir + "sample_wstep\\" + w.Prompt + ".wav", from);
          if (!w.Confirmation.empty()) files.Add(DataDir + "sample_wstep\\" + w.Confirmation + ".wav", from);
        }
        break;
      case TypeCode::IntroSentences: {
        std::string_view rest = rec.Content;
        while (!rest.empty()) {
          const size_t eq = rest.find('=');
          const std::string sid = Trim(rest.substr(0, eq));
          rest = eq == std::string_view::npos ? std::string_view() : rest.substr(eq + 1);
          for (int i = 1; i <= IntroSentenceTable.Count && !sid.empty(); ++i)
            if (IntroSentenceTable.Items[static_cast<size_t>(i)].Id == sid)
              files.Add(DataDir + "zdania_wstep\\" + sid + ".wav", from);
        }
        break;
      }
      default: break;
    }
  }
}

// Every file the course in `folder` names.
TNamedFiles NamedFilesOf(const std::string& folder) {
  TNamedFiles files;
  StartUpSettings(folder);
  LangDir = "Lang_lum\\0\\";
  LoadCourseData();

  std::vector<std::pair<std::string, std::string>> pages;
  for (int topic = 1; topic <= 15; ++topic) {
    const std::string list = TopicControlFile(topic);
    for (const TTopicRow& r : ReadTopicControlFile(ProgramDir + list, TopicChooserCapacity))
      AddExercise(r.Id, list, false, files, pages);
  }
  const std::string grammar = "Sterujace\\16_gramatyka.txt";
  for (const TTopicRow& r : ReadGrammarList(ProgramDir + grammar, GrammarExerciseCapacity))
    AddExercise(r.Id, grammar, false, files, pages);
  const std::string chapters = "Sterujace\\15_podrecznik.txt";
  for (const TTopicRow& r : ReadGrammarList(ProgramDir + chapters, GrammarChapterCapacity))
    if (r.Id.rfind("Po_", 0) == 0) pages.emplace_back(ProgramDir + "Podrecz\\" + r.Id, chapters + ": " + r.Id);
  pages.emplace_back(DataDir + "Htm\\Pomoc.htm", "the help page");
  AddTextbook(pages, files);

  for (int l = 1; l <= IntroLessonTable.Count; ++l) {
    const TIntroLesson& lesson = IntroLessonTable.Lessons[static_cast<size_t>(l)];
    for (int s = 1; s <= lesson.StepCount; ++s)
      AddLessonStep(lesson.StepTypes[static_cast<size_t>(s)], lesson.StepIds[static_cast<size_t>(s)],
                    "lesson " + std::to_string(l) + ", step " + std::to_string(s), files, pages);
  }
  // Pages the lesson steps open.
  AddTextbook(pages, files);

  // Every line of every dialogue of "dialogi.txt".
  for (int d = 1; d <= DialogueCount; ++d) {
    const TDialogue& dialogue = DialogueTable[static_cast<size_t>(d)];
    for (int k = 1; k <= dialogue.LineCount; ++k) {
      const std::string name(dialogue.SoundNames[static_cast<size_t>(k)]);
      files.Add(DataDir + "Dialogi\\" + name + ".wav", "dialogi.txt, dialogue " + std::to_string(d));
    }
  }
  // The animated characters of "lum_40.ini".
  for (int i = 1; i <= 2; ++i) {
    const std::string base = ExeDir + "Anim\\" + AnimationFolders[static_cast<size_t>(i)] + "\\";
    files.Add(base + "full.bmp", "lum_40.ini");
    for (const char* half : {"up_", "dn_"})
      for (int k = 1; k <= 3; ++k) files.Add(base + half + std::to_string(k) + ".bmp", "lum_40.ini");
  }
  return files;
}

class CourseFiles : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf)) cwd_ = buf;
  }
  void TearDown() override {
    if (!cwd_.empty()) EXPECT_EQ(::chdir(cwd_.c_str()), 0);
  }
  std::string cwd_;
};

TEST_P(CourseFiles, EveryFileTheCourseNamesIsThere) {
  const std::string folder = testing_support::CourseProgramDir(GetParam());
  ASSERT_TRUE(platform::FileExists(folder + "lum_40.ini")) << folder;
  testing_support::MessageCatcher messages;
  TNamedFiles files;
  ASSERT_NO_THROW(files = NamedFilesOf(folder));
  for (const auto& m : messages.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
  // Pictures, pages, recordings of words and lines, samples: many of each.
  EXPECT_GT(files.Count(), 60u);
  EXPECT_EQ(files.Missing(), "");
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseFiles, ::testing::Values("", "-fr", "-ru"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string s = info.param;
                           return s.empty()    ? std::string("English")
                                  : s == "-fr" ? std::string("French")
                                               : std::string("Russian");
                         });

}  // namespace
