#include "app/dispatch.h"

#include <gtest/gtest.h>

namespace {

using K = TScreenKind;

std::string Show(const std::vector<TDispatchStep>& steps) {
  std::string s;
  for (const auto& st : steps) s += std::to_string(static_cast<int>(st.screen)) + ":" + std::to_string(st.typeCode) + ":" + st.item + " ";
  return s;
}

TEST(Dispatch, PrefixRulesPickTheScreensAndTypeCodes) {
  struct Case {
    const char* id;
    bool sentenceSet;
    std::vector<TDispatchStep> want;
  };
  const Case cases[] = {
      {"Po_have_got.htm", false, {{K::Textbook, 209, "Po_have_got.htm"}}},
      {"P_dom", false, {{K::Presentation, 60, "dom"}}},
      // "P_" stands alone: the rest of the id goes on through the chain.
      {"P_D_3", false, {{K::Presentation, 60, "D_3"}, {K::Dialogue, 70, "3"}}},
      {"P_cw_test1.bc3", false, {{K::Presentation, 60, "cw_test1.bc3"}, {K::DefinitionsTest, 220, "cw_test1.bc3"}}},
      // So does "Po_": a page name with "test" in it also opens the test.
      {"Po_test.htm", false, {{K::Textbook, 209, "Po_test.htm"}, {K::DefinitionsTest, 220, "Po_test.htm"}}},
      {"D_14", false, {{K::Dialogue, 70, "14"}}},
      {"D_x", false, {{K::Dialogue, 70, "x"}}},  // the number is read when the screen opens
      // "R_" shows the screen with only an exit label, keeps the type code,
      // and the chain goes on.
      {"R_zdania", false, {{K::ExitOnly, -1, "R_zdania"}}},
      {"R_test", false, {{K::ExitOnly, -1, "R_test"}, {K::DefinitionsTest, 220, "R_test"}}},
      {"K_dom", false, {{K::Crossword, 208, "dom"}}},
      {"K_test", false, {{K::Crossword, 208, "test"}}},  // first match wins
      {"S_dom", false, {{K::Comprehension, 213, "dom"}}},
      {"cw_zestawy\\cw_test_dom.bc3", false, {{K::DefinitionsTest, 220, "cw_zestawy\\cw_test_dom.bc3"}}},
      {"xtestx", false, {{K::DefinitionsTest, 220, "xtestx"}}},
      {"cw_grz\\teksty\\cw_grz_dom.txt", false, {{K::GrammarTyping, -1, "cw_grz\\teksty\\cw_grz_dom.txt"}}},
      {"cw_zestawy\\cw_dom_slowka.bc3", false, {{K::WordEngine, 200, "cw_zestawy\\cw_dom_slowka.bc3"}}},
      {"cw_zestawy\\cw_dom_zdania.bc3", true, {{K::WordEngine, 205, "cw_zestawy\\cw_dom_zdania.bc3"}}},
      // Nothing: no rule matches; every test is case-sensitive.
      {"", false, {}},
      {"abc", false, {}},
      {"po_page.htm", false, {}},
      {"d_1", false, {}},
      {"CW_zestawy\\x.bc3", false, {}},
      {"TEST", false, {}},
      {"x_cw_grz", false, {}},
  };
  for (const auto& c : cases) {
    const auto got = PlanExercise(c.id, c.sentenceSet);
    EXPECT_EQ(Show(got), Show(c.want)) << c.id;
  }
}

TEST(Dispatch, GrammarControlValueChoosesTheTypingScreen) {
  const std::pair<int, int> cases[] = {{30, 210}, {31, 211}, {35, 212}, {0, 0}, {32, 0}, {3, 0}, {300, 0}, {-30, 0}};
  for (const auto& [value, code] : cases) EXPECT_EQ(GrammarTypeCode(value), code) << value;
}

}  // namespace
