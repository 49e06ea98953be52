// The rows of a topic's control file as the topic chooser and the results
// screen list them, and the list arithmetic both screens share: where the
// group headings and the rows go, which row a point hits, and the results'
// percents and detail texts.
#pragma once
#include <string>
#include <utility>
#include <vector>

// How many rows each screen keeps of a control file; lines past that are
// not read.
constexpr int TopicChooserCapacity = 70;
constexpr int ResultsTopicCapacity = 60;
// How many (type code, percent) results the results screen keeps per row.
constexpr int ResultsPairCapacity = 6;

struct TTopicRow {
  std::string Group;  // the text before the first "="
  std::string Id;     // between the first and the second "="
  std::string Title;  // the rest, trimmed and decoded (interface bytes)
  // The hit rectangle recorded by the paint (bounds inclusive).
  // A row that has not been painted yet has no rectangle and is never hit.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Recorded = false;
  void SetRect(int left, int top, int width, int height) {
    Left = left, Top = top, Width = width, Height = height, Recorded = true;
  }
  bool Contains(int x, int y) const {
    return Recorded && x >= Left && x <= Left + Width && y >= Top && y <= Top + Height;
  }
};

// The control file of a topic 1..15, relative to the program folder
// ("Sterujace\14_podroz.txt" for 1); "" for another number.
std::string TopicControlFile(int topic);

// Reads a control file: the first line is a header; every further non-empty
// line is a row, up to `capacity` rows. Throws EInOutError when the file
// cannot be opened.
std::vector<TTopicRow> ReadTopicControlFile(const std::string& path, int capacity);
// The same with another reading of a line.
std::vector<TTopicRow> ReadControlRows(const std::string& path, int capacity,
                                       TTopicRow (*parse)(const std::string& line));

// The text-catalogue number of a group's heading ("D" 19, "P" 20, "S" 21,
// "Z" 22, "K" 23, "R" 24, "T" 101); 0 for a group without one.
int GroupHeadingText(const std::string& group);

// Where a grouped list draws its lines. Before the first row and whenever
// the group changes: y += headingGap, a heading (a group without a heading
// of its own repeats the last one; before any, text 0), y += headingStep.
// Each row then takes rowStep.
struct TListHeading {
  int Y = 0;
  int TextId = 0;
};
struct TTopicListLayout {
  std::vector<TListHeading> Headings;
  std::vector<int> RowY;  // one per row
};
TTopicListLayout LayoutTopicList(const std::vector<TTopicRow>& rows, int headingGap, int headingStep,
                                 int rowStep);

// The first row whose rectangle holds the point; -1 for none.
int HitTopicRow(const std::vector<TTopicRow>& rows, int x, int y);

// One result of an exercise on the results screen.
struct TResultPair {
  int TypeCode = 0;
  int Percent = 0;
};

// The results of the catalogue records with this id, in catalogue order,
// at most `capacity` of them.
std::vector<TResultPair> CatalogueResults(const std::string& id, int capacity);
// The percent of the last catalogue record with this id (any type code); 0
// when there is none.
int LastCataloguePercent(const std::string& id);

// A topic row's percent: the sum of all its results divided (whole
// division) by the number of results whose type code is not 70, 71, 60,
// 200 or 205; the plain sum when there is no such result.
int TopicRowPercent(const std::vector<TResultPair>& pairs);
// A topic row's detail text: empty with fewer than two results; otherwise,
// for each result except types 70, 71, 60, 200, 205 and 220, its name (or
// nothing), "wynik " + percent + " %" and a carriage return.
std::string TopicRowDetail(const std::vector<TResultPair>& pairs);

// A lesson's percent: the whole-division mean of its steps of types 13, 15,
// 18, 60, 211 and 212; 0 when it has none.
int LessonPercent(const std::vector<TResultPair>& steps);
// A lesson's detail text: every step except types 20, 48 and 99.
std::string LessonDetail(const std::vector<TResultPair>& steps);
