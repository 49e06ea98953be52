// The engine's comment label: its Polish lines are drawn in code page 1250
// whatever the course's code page, the foreign text in the course's, and
// the learner's own comment as it was typed.
#include "lessons/engine/screen_parts.h"

#include "frame/globals.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CommentLabelTest, EachLineIsDrawnInItsOwnScript) {
  testing_support::Kept<int> charset(CourseCharset);
  const std::string typed = reinterpret_cast<const char*>(u8"xpociąg łóżko");
  struct Case {
    int charset;          // the course's
    std::string foreign;  // in the course's code page
    QString shownForeign;
  };
  const Case cases[] = {
      {204, "\xEC\xE0\xF8\xE8\xED\xE0", QStringLiteral(u"машина")},  // Russian, 1251
      {0, "gar\xE7on", QStringLiteral(u"garçon")},                   // French, 1252
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    CourseCharset = c.charset;
    const TCommentLines lines = {{TCommentScript::Polish, "poci\xB9g"},
                                 {TCommentScript::Course, c.foreign},
                                 {TCommentScript::Polish,
                                  "samoch\xF3"
                                  "d\n\rl\xB9"
                                  "d"},
                                 {TCommentScript::Typed, typed}};
    EXPECT_EQ(CommentLabelText(lines),
              QStringLiteral(u"pociąg\n") + c.shownForeign + QStringLiteral(u"\nsamochód\nląd\nxpociąg łóżko"));
  }
  EXPECT_EQ(CommentLabelText({}), QString());
}

}  // namespace
