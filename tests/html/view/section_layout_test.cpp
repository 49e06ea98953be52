#include "html/reader/html_reader.h"
#include "html/view/blocks.h"
#include "html/view/model_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<TSection*> Sections(TCellBasic& c) {
  std::vector<TSection*> out;
  std::function<void(TCellBasic&)> walk = [&](TCellBasic& cell) {
    for (auto& item : cell.Items) {
      if (auto* s = dynamic_cast<TSection*>(item.get())) out.push_back(s);
      if (auto* b = dynamic_cast<TBlock*>(item.get())) walk(*b->MyCell);
    }
  };
  walk(c);
  return out;
}

TEST(SectionLayoutSmoke, ParagraphBreaksIntoLines) {
  TFixedMeasurer m;
  TModelBuilder model;
  model.Document().SetMeasurer(&m);
  ReadHtmlDocument("<body style=\"margin:0\"><p style=\"margin:0\">aaaa bbbb cccc dddd</p>", model);
  int w = 0, curs = 0;
  const int h = model.Document().LayoutDocument(0, 100, 400, w, curs);
  auto s = Sections(model.Document());
  ASSERT_EQ(s.size(), 1u);
  ASSERT_EQ(s[0]->Lines.size(), 2u);
  EXPECT_EQ(s[0]->Lines[0].Ln, 10);
  EXPECT_EQ(s[0]->Lines[1].Start, 10);
  EXPECT_EQ(s[0]->SectionHeight, 30);
  EXPECT_GE(h, 30);
}

}  // namespace
