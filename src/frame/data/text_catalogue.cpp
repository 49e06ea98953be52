#include "frame/data/text_catalogue.h"

#include "frame/data/course_items.h"
#include "frame/globals.h"
#include "frame/strings.h"
#include "platform/exception.h"
#include "platform/textfile.h"

TTextCatalogue TextCatalogue;

void LoadTextCatalogue() {
  const std::string file = ProgramDir + LangDir + "teksty.txt";
  TCourseTextLines r;
  if (!r.Open(file)) throw CannotOpenFile(file);

  // Emptied in place: the entries keep their storage for the next reading.
  TextCatalogue.Count = 0;
  for (TTextEntry& e : TextCatalogue.Items) {
    e.Id = 0;
    e.Text.clear();
  }
  while (!r.AtEnd() && TextCatalogue.Count < TextCatalogueCapacity) {
    const std::string_view s = r.Next();
    const std::size_t p1 = s.find('=');
    // The second "=" closes a field that is not used; without it nothing is
    // cut off and the whole line is the text.
    const std::size_t p2 = p1 == std::string_view::npos ? p1 : s.find('=', p1 + 1);
    TTextEntry& e = TextCatalogue.Items[static_cast<std::size_t>(TextCatalogue.Count + 1)];
    try {
      e.Id = StrToInt(p1 == std::string_view::npos ? std::string_view() : s.substr(0, p1));
    } catch (const EConvertError& err) {
      throw EConvertError(LineErrorText(file, r.LineNumber(), err.what()));
    }
    e.Text.assign(p2 == std::string_view::npos ? s : s.substr(p2 + 1));
    ++TextCatalogue.Count;
  }
}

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
