/*
 * Loads numbered texts into TextCatalogue and looks them up by id with a linear search. Loading
 * replaces the earlier contents and must come before any lookup that is to find a text.
 */
#include "frame/text_catalogue.h"

#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"
#include "platform/textfile.h"

TTextCatalogue TextCatalogue;

void LoadTextCatalogue() {
  const std::string file = ProgramDir + LangDir + "teksty.txt";
  platform::LineReader r;
  if (!r.Open(file)) throw EInOutError("Cannot open file \"" + file + "\"");

  TextCatalogue = TTextCatalogue();
  while (!r.AtEnd() && TextCatalogue.Count < TextCatalogueCapacity) {
    const std::string s = r.Next();
    const int p1 = PosEx(1, s, "=");
    // The second "=" closes a field that is not used; without it nothing is
    // cut off and the whole line is the text.
    const int p2 = p1 < 0 ? -1 : PosEx(p1 + 1, s, "=");
    TTextEntry e;
    try {
      // Without any "=" the count is -2 and Copy gives an empty string, so a blank line also
      // raises the error.
      e.Id = StrToInt(Copy(s, 1, p1 - 1));
    } catch (const EConvertError& err) {
      throw EConvertError(LineErrorText(file, r.LineNumber(), err.what()));
    }
    e.Text = p2 > 0 ? s.substr(static_cast<std::size_t>(p2)) : s;
    TextCatalogue.Items[++TextCatalogue.Count] = std::move(e);
  }
}

// The first entry wins when an id is repeated; an unmatched id leaves out empty.
void GetText(int id, std::string& out) {
  out.clear();
  for (int i = 1; i <= TextCatalogueCapacity; ++i) {
    if (TextCatalogue.Items[i].Id == id) {
      out = TextCatalogue.Items[i].Text;
      return;
    }
  }
}

std::string GetText(int id) {
  std::string s;
  GetText(id, s);
  return s;
}
